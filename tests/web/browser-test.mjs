// The web page against the native show, in Debian's Chromium (headless, over the DevTools protocol):
//  - lock-step (?headless): the page's trace of the whole show equals the native headless trace
//    line for line, and the canvas at one frame of every part equals the native screenshot;
//  - a normal visit: the link's preview tags and pictures, no console error; in real time, with
//    sound allowed by a flag, the music clock advances with the audio callback, the picture
//    changes and comes with its sound (the lead within a frame, median, and two, worst); Space
//    and a hidden tab pause it; Enter ends on a black frame that offers to play again, and a few
//    plays again in the same page keep its memory within 10 % (WEB_REPLAYS sets how many);
//  - a slow line: the .wasm's bytes are counted, and a click while loading starts the show;
//  - a page opened from a file and a browser without Web Audio get a clear word; a phone gets
//    hints for taps; a double-click on "click to start" does not go fullscreen, the button does;
//  - sharp whole-number scaling at desktop, laptop and phone viewports and pixel ratios;
//  - meeting everyone: the warning before anything flashes (start screen, link preview), the
//    softened view (lock-step: the canvas equals the native --soften-flashes screenshot, the trace
//    stays the show's; the switch and F; on under prefers-reduced-motion, where the pulse stops),
//    Enter and Space on a focused control, visible focus, text contrast of 4.5:1 or more, text of
//    12 CSS px or more on a phone, the canvas's text alternative, and a note on an address that
//    names no moment (WEB_SCREENSHOTS=DIR keeps the start screen on a desktop and a phone there);
//  - started elsewhere: #part8 (lock-step, and in real time after the loading screen) shows part
//    8's first frame equal to the native screenshot and, lock-step, the native trace from there
//    on; the key 3 jumps to part 3's first frame; #part10 gives the catch-up time of the last part;
//  - the seek bar: the pointer (or a tap, on a phone) brings it up with the parts numbered, and a
//    drag on it, Left and Right land on the native frames.
// It prints the figures of the run: the page's size, the lead of the pictures over their sound
// (and what it would be with each frame shown at its flip), the memory over the plays, the time
// from the click to the first frame, the frame rate, the show's work per frame and the catch-up
// times, and ends with "web: N passed, N failed".
//
// The same checks run in Firefox ESR (over WebDriver BiDi) where it can make them; what only
// Chromium's DevTools protocol can do (forced garbage collection for the memory check, a slowed
// network) is said as skipped there. Two more checks time what Firefox's sound is known to make
// slow: ten first plays that each must have sound without a click on any notice, and ten
// resumes after a pause that each must take one press.
//
// Usage: node browser-test.mjs NATIVE_PROGRAM PAGE_FOLDER [BROWSER [chromium|firefox]]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer, { KnownDevices } from 'puppeteer-core';

const [nativeProgram, pageFolder, browserPath = '/usr/bin/chromium', kindArg] = process.argv.slice(2);
if (!nativeProgram || !pageFolder) {
  console.error('usage: node browser-test.mjs NATIVE_PROGRAM PAGE_FOLDER [BROWSER [chromium|firefox]]');
  process.exit(2);
}
const KIND = kindArg || (/firefox/.test(path.basename(browserPath)) ? 'firefox' : 'chromium');
const CHROMIUM = KIND === 'chromium';
const TRIES = Number(process.env.WEB_TRIES || 10);  // first plays and resumes timed one by one
const PAGE_FILES = ['index.html', 'page.css', 'page.js', 'soundworklet.js', 'afterglow.js', 'afterglow.wasm', 'favicon.png', 'preview.png'];
const VISITOR_FILES = PAGE_FILES.filter((name) => name !== 'preview.png');  // the preview goes to link previews only
const PAGE_BUDGET = 5 * 1024 * 1024;  // bytes over the wire, compressed
const SHOW_TIMEOUT_MS = 300000;       // the whole lock-step show (about 6 s here)
const REAL_TIME_MS = 8000;            // played in real time before the pause
const FRAME_MS = 1000 / 60;
const REPLAYS = Number(process.env.WEB_REPLAYS || 4);  // plays again in one page, for its memory
const SCALING_FRAME = 700;            // a detailed picture of part 1
const SOFTENED_FRAME = 5476;          // part 6, in its most rapid flashes: softened, it differs

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed += 1;
  else failed += 1;
  console.log(`${ok ? 'ok  ' : 'FAIL'} [${KIND}] ${name}${detail ? ': ' + detail : ''}`);
}
function skipped(name, why) {
  console.log(`skip [${KIND}] ${name}: ${why}`);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// FNV-1a 64 of the all-black picture: the trace hash of the show's last frame.
function blackHash() {
  let h = 0xcbf29ce484222325n;
  for (let i = 0; i < 320 * 240 * 2; i++) h = (h * 0x100000001b3n) & 0xffffffffffffffffn;
  return h.toString(16).padStart(16, '0');
}

// The page folder over HTTP on a free loopback port, as a static host would serve it.
function serve(folder) {
  const types = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png' };
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://x').pathname) || 'index.html';
    const file = path.join(folder, name);
    if (!PAGE_FILES.includes(name) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)], 'Content-Length': fs.statSync(file).size });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The native show: its whole trace, and screenshots at the middle frame of every part.
function nativeRun(work) {
  const tracePath = path.join(work, 'native-trace.txt');
  execFileSync(nativeProgram, ['--headless', '--trace', tracePath]);
  const trace = fs.readFileSync(tracePath, 'utf8').trimEnd().split('\n');
  const framesOfPart = new Map();
  for (const line of trace) {
    const [frame, , part] = line.split(' ').map(Number);
    if (!framesOfPart.has(part)) framesOfPart.set(part, []);
    framesOfPart.get(part).push(frame);
  }
  const shots = [...framesOfPart.values()].map((frames) => frames[Math.floor(frames.length / 2)]);
  // The first frame each part draws: its first line at cue 0 (the frame before, which switched to
  // it, was still drawn by the part before).
  const firstOfPart = {};
  for (const line of trace) {
    const [frame, , part, cue] = line.split(' ').map(Number);
    if (cue === 0 && !(part in firstOfPart)) firstOfPart[part] = frame;
  }
  const args = ['--headless'];
  for (const f of [...shots, firstOfPart[8]]) args.push('--screenshot', `${f}:${path.join(work, `frame${f}.png`)}`);
  execFileSync(nativeProgram, args);
  const pngs = Object.fromEntries([...shots, firstOfPart[8]].map((f) =>
    [f, fs.readFileSync(path.join(work, `frame${f}.png`)).toString('base64')]));
  return { trace, parts: [...framesOfPart.keys()], shots, pngs, firstOfPart };
}

function pageSize() {
  let raw = 0, gzip = 0, brotli = 0;
  for (const name of VISITOR_FILES) {
    const data = fs.readFileSync(path.join(pageFolder, name));
    raw += data.length;
    gzip += zlib.gzipSync(data, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return { raw, gzip, brotli };
}

const mb = (bytes) => (bytes / 1048576).toFixed(2) + ' MiB';

// Whether the page kept the canvas after `frame` and it equals the native screenshot (base64 PNG).
function shotEquals(page, png, frame) {
  return page.evaluate(async (png, frame) => {
    const blob = new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], { type: 'image/png' });
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(320, 240);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const want = context.getImageData(0, 0, 320, 240).data;
    const shot = afterglow.shots[frame];
    if (!shot) return false;
    const got = Uint8Array.from(atob(shot), (c) => c.charCodeAt(0));
    return got.length === want.length && got.every((v, i) => v === want[i]);
  }, png, frame);
}

async function lockStep(browser, base, native) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${base}/index.html?headless&shots=${native.shots.join(',')}`);
  await page.waitForFunction(() => ['ended', 'failed'].includes(window.afterglow.state),
    { timeout: SHOW_TIMEOUT_MS, polling: 250 });
  const run = await page.evaluate(() => ({ state: afterglow.state, error: afterglow.error, trace: afterglow.trace,
    elapsedMs: afterglow.elapsedMs, workMsPerFrame: afterglow.workMsPerFrame }));
  check('lock-step run ends by itself', run.state === 'ended' && errors.length === 0,
    run.error || errors.join('; ') || `${run.trace.length} frames in ${(run.elapsedMs / 1000).toFixed(1)} s`);

  let firstDifference = -1;
  const lines = Math.max(run.trace.length, native.trace.length);
  for (let i = 0; i < lines && firstDifference < 0; i++) if (run.trace[i] !== native.trace[i]) firstDifference = i;
  check('lock-step trace equals the native headless trace', firstDifference < 0,
    firstDifference < 0 ? `${lines} frames, parts ${native.parts.join(' ')}`
      : `line ${firstDifference + 1}: page '${run.trace[firstDifference]}', native '${native.trace[firstDifference]}'`);

  const differing = [];
  for (const frame of native.shots) {
    if (!(await shotEquals(page, native.pngs[frame], frame))) differing.push(frame);
  }
  check('canvas equals the native screenshots', differing.length === 0,
    differing.length ? `frames ${differing.join(' ')} differ` : `frames ${native.shots.join(' ')}`);
  await page.close();
  return run;
}

// What a visitor's browser complains about: console errors, failed requests, page errors.
function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  page.on('requestfailed', (r) => errors.push(`failed: ${r.url()}`));
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`${r.status()}: ${r.url()}`); });
  return errors;
}

const position = (line) => Number((line || '0 0').split(' ')[1]);
const frameOf = (line) => Number((line || '0').split(' ')[0]);
const state = (page) => page.evaluate(() => ({ state: afterglow.state, paused: afterglow.paused, frames: afterglow.frames,
  last: afterglow.trace.at(-1), blocks: afterglow.musicBlocks, audio: window.afterglowAudioState && window.afterglowAudioState() }));

// The browser's renderer processes and their resident memory in bytes (WebAssembly memories
// live outside the JavaScript heap, so the heap's own figures do not show them).
function renderers(browser) {
  const rows = [];
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const ppid = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
      const args = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const rss = Number((/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8')) || [0, 0])[1]) * 1024;
      rows.push({ pid, ppid, rss, args });
    } catch (e) {
      // the process has gone meanwhile
    }
  }
  const family = new Set([String(browser.process().pid)]);
  for (let grew = true; grew;) {
    grew = false;
    for (const row of rows) if (family.has(row.ppid) && !family.has(row.pid)) { family.add(row.pid); grew = true; }
  }
  return new Map(rows.filter((row) => family.has(row.pid) && row.args.includes('--type=renderer')).map((row) => [row.pid, row.rss]));
}

// The page's memory once garbage is collected: its renderer's resident memory.
async function pageMemory(session, browser, pid) {
  await session.send('HeapProfiler.collectGarbage');
  return renderers(browser).get(pid) || 0;
}

// The lead of the pictures over their sound in REAL_TIME_MS of a play in a fresh page.
async function leadOfAPlay(browser, base) {
  const page = await browser.newPage();
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 30000 });
  await page.click('#panel');
  await sleep(REAL_TIME_MS);
  const lead = await page.evaluate(() => afterglow.lead);
  await page.close();
  return lead || { frames: 0 };
}

// A normal visit, as a visitor makes it: the link's preview tags, no console error, the show in
// real time with its sound and its pictures on the beat, pause (Space and a hidden tab), the end
// and as many plays again in the same page as REPLAYS, with the page's memory after each.
async function realTime(browser, base) {
  const page = await browser.newPage();
  const errors = watchErrors(page);
  const session = CHROMIUM ? await page.createCDPSession() : null;
  const before = CHROMIUM ? renderers(browser) : null;
  await page.goto(`${base}/index.html`);
  const head = await page.evaluate(async () => {
    const meta = (key) => {
      const e = document.querySelector(`meta[name="${key}"], meta[property="${key}"]`);
      return e ? e.content : '';
    };
    const picture = async (url) => {
      const response = await fetch(url);
      if (!response.ok || response.headers.get('Content-Type') !== 'image/png') return null;
      const bitmap = await createImageBitmap(await response.blob());
      return `${bitmap.width}x${bitmap.height}`;
    };
    const icon = document.querySelector('link[rel="icon"]');
    return { title: document.title, description: meta('description'), ogTitle: meta('og:title'),
      ogDescription: meta('og:description'), ogImage: meta('og:image'), card: meta('twitter:card'),
      twitterImage: meta('twitter:image'), preview: await picture(meta('og:image')),
      icon: icon && await picture(icon.href), noscript: (document.querySelector('noscript') || {}).textContent || '' };
  });
  check('the link previews: title, description, Open Graph and Twitter tags, preview picture, favicon, <noscript>',
    head.title === 'Afterglow' && head.description.length > 40 && head.ogTitle && head.ogDescription &&
      head.card === 'summary_large_image' && head.twitterImage === head.ogImage && head.preview === '1200x630' &&
      head.icon === '64x64' && head.noscript.includes('JavaScript'),
    `preview ${head.preview}, favicon ${head.icon}, "${head.description.slice(0, 50)}..."`);

  await page.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 30000 });
  // The page's renderer: the one that grew most while the page loaded and compiled its .wasm.
  const grown = CHROMIUM ? [...renderers(browser)].map(([pid, rss]) => [pid, rss - (before.get(pid) || 0)]) : [[0, 0]];
  const renderer = grown.sort((a, b) => b[1] - a[1])[0][0];
  const memoryNow = () => (CHROMIUM ? pageMemory(session, browser, renderer) : 0);
  const start = await page.evaluate(() => ({ go: document.querySelector('#panel .go').textContent,
    hint: document.querySelector('#panel .hint').textContent, loaded: afterglow.loadedBytes, total: afterglow.totalBytes }));
  const wasmBytes = fs.statSync(path.join(pageFolder, 'afterglow.wasm')).size;
  check('the start screen: a click starts, the keys are told, the .wasm counted as it came',
    start.go === 'click to start' && start.hint.includes('Space pauses') && !start.hint.includes('tap') &&
      start.loaded === wasmBytes && start.total === wasmBytes,
    `"${start.go}", "${start.hint}", ${start.loaded} of ${start.total} bytes`);

  await page.click('#panel');
  await sleep(1000);
  const early = await page.evaluate(() => afterglow.trace.at(-1));
  await sleep(REAL_TIME_MS - 1000);
  const run = await page.evaluate(() => {
    const a = afterglow;
    return { state: a.state, trace: a.trace, first: a.clickToFirstFrameMs, fps: a.framesPerSecond,
      work: a.workMsPerFrame, audio: a.audio, musicBlocks: a.musicBlocks, underruns: a.underruns, lead: a.lead };
  });
  const hashes = new Set(run.trace.map((line) => line.split(' ')[4]));
  const seconds = (position(run.trace.at(-1)) - position(early)) / 88200;
  check('real time: the music clock advances with the audio callback',
    run.state === 'playing' && seconds > 1 && run.audio && run.audio.sampleRate === 44100 && run.musicBlocks > 0,
    `${seconds.toFixed(2)} s of music in ${((REAL_TIME_MS - 1000) / 1000).toFixed(1)} s, ${run.musicBlocks} blocks ` +
      `of ${run.audio && run.audio.blockFrames} frames at ${run.audio && run.audio.sampleRate} Hz, ${run.underruns} short`);
  check('real time: the picture changes', hashes.size > 60, `${hashes.size} different pictures in ${run.trace.length} frames`);
  // The music clock moves in steps of 46 ms, so the frames' leads spread 23 ms either side of
  // their median, which the picture delay keeps within a quarter of a display frame of 0: the
  // worst sits a few milliseconds of the browser's own timing inside two frames, and now and then
  // outside. A run whose worst is outside gets one more try, and the check says so.
  const worstBound = 2 * FRAME_MS;
  const leadFine = (lead) => lead.frames > 150 && Math.abs(lead.medianMs) <= FRAME_MS && Math.abs(lead.worstMs) <= worstBound;
  const leadText = (lead) => `lead ${lead.medianMs} ms median, ${lead.worstMs} ms worst over ${lead.frames} frames ` +
    `(${lead.late} more after a missed display frame) (shown at their flips: ${lead.atFlipMedianMs} ms, worst ${lead.atFlipWorstMs} ms)`;
  // The second try plays in a page of its own once this one is done with (opened now, it would
  // hide this page and pause it).
  const firstLead = run.lead || { frames: 0 };

  // Space pauses: no frame, no music; Space again goes on from there.
  await page.keyboard.press(' ');
  await sleep(300);
  const held = await state(page);
  await sleep(1000);
  const still = await state(page);
  // Firefox takes a second or more to start its sound again; the picture waits for it.
  await page.keyboard.press(' ');
  await page.waitForFunction(() => !afterglow.paused, { timeout: 10000, polling: 10 }).catch(() => {});
  await sleep(500);
  const on = await state(page);
  const onTrace = await page.evaluate((from) => afterglow.trace.slice(from - 1, from + 2), frameOf(still.last));
  const step = position(onTrace[1]) - position(onTrace[0]);
  check('Space pauses the frames and the music and goes on where it stopped',
    held.paused && still.paused && still.last === held.last && still.blocks === held.blocks &&
      !on.paused && on.frames > still.frames + 10 && step >= 0 && step <= 8192,
    `held at '${held.last}' for 1 s; then ${on.frames - still.frames} frames in 0.5 s, the clock moving ${step} on`);

  // A hidden tab pauses, and showing it again goes on.
  const other = await browser.newPage();
  await page.waitForFunction(() => document.visibilityState === 'hidden' && afterglow.paused, { timeout: 5000, polling: 10 })
    .catch(() => {});
  const hidden = await page.evaluate(() => ({ visibility: document.visibilityState, paused: afterglow.paused,
    blocks: afterglow.musicBlocks, last: afterglow.trace.at(-1) }));
  await sleep(800);
  const hiddenLater = await page.evaluate(() => ({ blocks: afterglow.musicBlocks, last: afterglow.trace.at(-1) }));
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => !afterglow.paused, { timeout: 10000, polling: 10 }).catch(() => {});
  await sleep(800);
  const shown = await state(page);
  check('a hidden tab pauses the show, music too, and showing it again goes on',
    hidden.visibility === 'hidden' && hidden.paused && hiddenLater.blocks === hidden.blocks &&
      hiddenLater.last === hidden.last && !shown.paused && shown.frames > frameOf(hidden.last) + 10,
    `${hidden.visibility}: held at '${hidden.last}'; shown again: ${shown.frames - frameOf(hidden.last)} frames on`);

  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 30000 });
  const end = await page.evaluate(() => {
    const pixels = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 240).data;
    const black = pixels.every((v, i) => i % 4 === 3 || v === 0);
    return { last: afterglow.trace.at(-1), black, offer: document.querySelector('#panel .go').textContent,
      hint: document.querySelector('#panel .hint').textContent, shown: !document.getElementById('panel').hidden };
  });
  const memory = [await memoryNow()];
  let again = null;
  for (let play = 2; play <= REPLAYS + 1; play++) {
    await page.click('#panel');
    await sleep(1200);
    again = again || await page.evaluate(() => ({ state: afterglow.state, frames: afterglow.frames }));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 30000 });
    memory.push(await memoryNow());
  }
  check('Enter ends on a black frame that offers to play again, and it plays again',
    end.last.endsWith(blackHash()) && end.black && end.shown && end.offer === 'play again' &&
      !end.hint.includes('ends') && again.state === 'playing' && again.frames > 10,
    `ended at '${end.last}' ("${end.hint}"), then ${again.frames} frames in 1.2 s`);
  const growth = memory.at(-1) / memory[0];
  if (CHROMIUM) {
    check(`${REPLAYS + 1} plays in one page keep its memory within 10 % of the first`, growth <= 1.1,
      `${memory.map((m) => (m / 1048576).toFixed(0)).join(' ')} MiB after each play`);
  } else {
    skipped(`${REPLAYS + 1} plays in one page keep its memory`, 'Firefox cannot be made to collect its garbage from here');
  }
  check('a normal visit: no console error', errors.length === 0, errors.join('; ') || 'none');
  await page.close();
  let lead = firstLead;
  let tries = '';
  if (!leadFine(lead)) {
    tries = ` (a second try; the first: ${lead.medianMs} ms median, ${lead.worstMs} ms worst over ${lead.frames} frames)`;
    lead = await leadOfAPlay(browser, base);
  }
  check(`real time: each picture on its sound (median within 1 frame, worst within ${worstBound.toFixed(1)} ms)`, leadFine(lead),
    leadText(lead) + tries);
  return { ...run, lead, memory };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const spread = (values) => values.length ? `${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)} ms, median ` +
  `${median(values).toFixed(0)} ms` : 'none';

// What the page says of its sound, for a check that found none.
const soundState = (page) => page.evaluate(() => JSON.stringify({ sound: afterglow.sound, audio: afterglow.audio,
  startedMs: afterglow.soundStartedMs, firstMs: afterglow.firstSoundMs, blocks: afterglow.musicBlocks, frames: afterglow.frames,
  notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent }));

// First plays, each in a fresh page: every one has its sound without a click on any notice, however
// long the browser takes to start it.
async function firstPlays(browser, base) {
  const started = [], heard = [];
  const silent = [];
  for (let i = 0; i < TRIES; i++) {
    const page = await browser.newPage();
    await page.goto(`${base}/index.html`);
    await page.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 30000 });
    await page.click('#panel');
    try {
      await page.waitForFunction(() => afterglow.firstSoundMs !== null, { timeout: 10000, polling: 20 });
      const run = await page.evaluate(() => ({ started: afterglow.soundStartedMs, heard: afterglow.firstSoundMs }));
      started.push(run.started);
      heard.push(run.heard);
    } catch (e) {
      silent.push(await soundState(page));
    }
    await page.close();
  }
  check(`${TRIES} first plays: each has sound without a click`, silent.length === 0,
    `the browser started its sound ${spread(started)} after the click; the first music block was heard ` +
    `${spread(heard)} after it${silent.length ? `; silent: ${silent.join(', ')}` : ''}`);
  return { started, heard };
}

// Pause and resume, one after the other in one page: Space resumes in one press every time, the
// music stands while the picture does, and Enter while paused ends the show as it does playing.
async function resumes(browser, base) {
  const page = await browser.newPage();
  const errors = watchErrors(page);
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 30000 });
  await page.click('#panel');
  const playing = await page.waitForFunction(() => afterglow.musicBlocks > 40, { timeout: 15000, polling: 50 })
    .then(() => true, () => false);
  if (!playing) {
    check(`Space after a pause resumes in one press, ${TRIES} of ${TRIES}`, false, `the first play had no sound: ${await soundState(page)}`);
    await page.close();
    return [];
  }
  const times = [], stuck = [], ranOn = [];
  for (let i = 0; i < TRIES; i++) {
    await page.keyboard.press(' ');
    await sleep(150);
    const held = await state(page);
    await sleep(400);
    const still = await state(page);
    if (!held.paused || still.blocks !== held.blocks || still.last !== held.last) ranOn.push(i + 1);
    const pressed = Date.now();
    await page.keyboard.press(' ');
    try {
      await page.waitForFunction((blocks) => !afterglow.paused && afterglow.musicBlocks > blocks + 2,
        { timeout: 10000, polling: 10 }, still.blocks);
      times.push(Date.now() - pressed);
    } catch (e) {
      stuck.push(i + 1);
      await page.keyboard.press(' ');  // as a visitor would: once more
      await sleep(2000);
    }
    await sleep(300);
  }
  check(`Space after a pause resumes in one press, ${TRIES} of ${TRIES}, and nothing plays while paused`,
    stuck.length === 0 && ranOn.length === 0 && errors.length === 0,
    `picture and sound again ${spread(times)} after the press` +
      (stuck.length ? `; no resume at tries ${stuck.join(' ')}` : '') +
      (ranOn.length ? `; music or picture moved while paused at tries ${ranOn.join(' ')}` : '') +
      (errors.length ? `; ${errors.join('; ')}` : ''));
  await page.keyboard.press(' ');
  await sleep(300);
  await page.keyboard.press('Enter');
  let ended = true;
  await page.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 10000 }).catch(() => { ended = false; });
  check('Enter while paused ends the show, as it does while it plays', ended,
    await page.evaluate(() => `${afterglow.state}, "${document.querySelector('#panel .go').textContent}"`));
  await page.close();
  return times;
}

// Loading over a slow line: the page counts the .wasm's bytes, and a click while it loads starts
// the show once it has.
async function slowLoad(browser, base) {
  if (!CHROMIUM) {
    skipped('while it loads: the bytes of the .wasm come in', 'only Chromium slows its network for a page');
    return;
  }
  const page = await browser.newPage();
  const errors = watchErrors(page);
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions',
    { offline: false, latency: 20, downloadThroughput: 1.5e6, uploadThroughput: 1e6 });
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => afterglow.loadedBytes > 0, { timeout: 30000 });
  const loading = await page.evaluate(() => ({ state: afterglow.state, go: document.querySelector('#panel .go').textContent }));
  await page.click('#panel');
  const hint = await page.evaluate(() => document.querySelector('#panel .hint').textContent);
  await page.waitForFunction(() => afterglow.state === 'playing' && afterglow.frames > 30, { timeout: 60000 });
  check('while it loads: the bytes of the .wasm come in, and a click then starts the show',
    loading.state === 'loading' && /loading\u2026 [0-9.]+ MB of [0-9.]+ MB/.test(loading.go) &&
      hint.includes('as soon as') && errors.length === 0,
    errors.join('; ') || `"${loading.go}", then "${hint}"`);
  await page.close();
}

// What a visitor meets when it cannot play: a page opened from a file, a browser without Web
// Audio; and on a phone, hints for taps; a double-click on "click to start" stays in the window,
// and the fullscreen button goes fullscreen.
async function visitors(browser, base) {
  let page = await browser.newPage();
  await page.goto(`file://${path.resolve(pageFolder)}/index.html`);
  await page.waitForFunction(() => window.afterglow && window.afterglow.state === 'failed', { timeout: 30000 });
  const file = await page.evaluate(() => document.getElementById('panel').innerText);
  check('opened from a file: a screen says why and what to do', /web server/.test(file) && /http\.server/.test(file),
    file.replace(/\s+/g, ' '));
  await page.close();

  page = await browser.newPage();
  let errors = watchErrors(page);
  await page.evaluateOnNewDocument(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => afterglow.state === 'ready', { timeout: 30000 });
  await page.click('#panel');
  await sleep(2500);
  const mute = await page.evaluate(() => ({ sound: afterglow.sound, notice: document.getElementById('notice').hidden ? '' :
    document.getElementById('notice').textContent, last: afterglow.trace.at(-1) }));
  check('without Web Audio: a notice says the sound is off, and the show plays on', mute.notice.includes('sound off') &&
    position(mute.last) > 88200 && errors.length === 0, errors.join('; ') || `"${mute.notice}", at '${mute.last}'`);
  await page.close();

  if (!CHROMIUM) {
    skipped('on a touch screen: hints for taps, and a tap pauses', 'Firefox over WebDriver BiDi cannot emulate a touch screen');
  } else {
  page = await browser.newPage();
  errors = watchErrors(page);
  await page.emulate(KnownDevices['iPhone 13 landscape']);
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => afterglow.state === 'ready', { timeout: 30000 });
  const phone = await page.evaluate(() => ({ go: document.querySelector('#panel .go').textContent,
    hint: document.querySelector('#panel .hint').textContent }));
  await page.tap('#panel');
  await sleep(800);
  await page.tap('#screen');
  await sleep(300);
  const tapped = await page.evaluate(() => ({ paused: afterglow.paused, go: document.querySelector('#panel .go').textContent }));
  check('on a touch screen: hints for taps, and a tap pauses', phone.go === 'tap to start' && phone.hint.includes('tap') &&
    !phone.hint.includes('Enter') && tapped.paused && errors.length === 0,
    errors.join('; ') || `"${phone.go}", "${phone.hint}"; paused: "${tapped.go}"`);
  await page.close();
  }

  page = await browser.newPage();
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => afterglow.state === 'ready', { timeout: 30000 });
  await page.click('#panel', { count: 2 });
  await sleep(500);
  const doubled = await page.evaluate(() => ({ state: afterglow.state, full: !!document.fullscreenElement }));
  await page.mouse.move(100, 100);
  await page.click('#fullscreen');
  await sleep(500);
  const full = await page.evaluate(() => !!document.fullscreenElement);
  check('a double-click on "click to start" starts in the window; the fullscreen button goes fullscreen',
    doubled.state === 'playing' && !doubled.full && full, `after the double-click: ${doubled.state}, ` +
      `${doubled.full ? 'fullscreen' : 'in the window'}; the button: ${full ? 'fullscreen' : 'nothing'}`);
  await page.close();
}

// Sharp whole-number scaling at every size: the screenshot of the page, in device pixels, is the
// canvas's picture with each pixel a square of scale x scale, at whole device pixels, on black.
async function scaling(browser, base) {
  const VIEWPORTS = [
    { width: 320, height: 240, deviceScaleFactor: 1 },
    { width: 1280, height: 720, deviceScaleFactor: 1 },
    { width: 1366, height: 768, deviceScaleFactor: 1.25 },
    { width: 844, height: 390, deviceScaleFactor: 3 },
    { width: 390, height: 844, deviceScaleFactor: 3 },
    { width: 915, height: 412, deviceScaleFactor: 2.625 },
  ];
  const wrong = [];
  for (const viewport of VIEWPORTS) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.goto(`${base}/index.html?headless&frames=${SCALING_FRAME}`);
    await page.waitForFunction(() => afterglow.state === 'ended', { timeout: 30000 });
    const shot = await page.screenshot({ encoding: 'base64' });
    const result = await page.evaluate(async (png) => {
      const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], { type: 'image/png' }));
      const screen = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      screen.drawImage(bitmap, 0, 0);
      const seen = screen.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const picture = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 240).data;
      const { scale, left, top } = afterglow.picture;
      let bad = 0;
      for (let y = 0; y < bitmap.height; y++) {
        for (let x = 0; x < bitmap.width; x++) {
          const px = Math.floor((x - left) / scale), py = Math.floor((y - top) / scale);
          const inside = x >= left && y >= top && px < 320 && py < 240;
          const i = (y * bitmap.width + x) * 4, j = (py * 320 + px) * 4;
          for (let c = 0; c < 3; c++) if (seen[i + c] !== (inside ? picture[j + c] : 0)) { bad++; break; }
        }
      }
      return { bad, scale, size: `${bitmap.width}x${bitmap.height}` };
    }, shot);
    if (result.bad) wrong.push(`${viewport.width}x${viewport.height}@${viewport.deviceScaleFactor}: ${result.bad} device pixels off at scale ${result.scale}`);
    await page.close();
  }
  check('sharp whole-number scaling at every viewport', wrong.length === 0,
    wrong.join('; ') || VIEWPORTS.map((v) => `${v.width}x${v.height}@${v.deviceScaleFactor}`).join(' '));
}

// The page's colours as it composites them: text over its backing (if any) over what is behind.
function contrastFigures(page) {
  return page.evaluate(() => {
    const parse = (text) => {
      const v = text.match(/[\d.]+/g).map(Number);
      return { r: v[0], g: v[1], b: v[2], a: v.length > 3 ? v[3] : 1 };
    };
    const over = (top, under) => ({ r: top.r * top.a + under.r * (1 - top.a), g: top.g * top.a + under.g * (1 - top.a),
      b: top.b * top.a + under.b * (1 - top.a), a: 1 });
    const luminance = (c) => {
      const f = (v) => (v /= 255) <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      return 0.2126 * f(c.r) + 0.7152 * f(c.g) + 0.0722 * f(c.b);
    };
    const ratio = (x, y) => {
      const [hi, lo] = [luminance(x), luminance(y)].sort((p, q) => q - p);
      return (hi + 0.05) / (lo + 0.05);
    };
    // Behind a backing may be any picture of the show, white or black; behind the bare title, the
    // start screen's gradient.
    const anything = ['rgb(255,255,255)', 'rgb(0,0,0)'].map(parse);
    const gradient = ['rgb(2,3,15)', 'rgb(10,7,38)', 'rgb(27,11,54)'].map(parse);
    const faintest = (element) => {  // the pulse's lowest opacity, if it pulses
      let least = Number(getComputedStyle(element).opacity);
      for (const a of element.getAnimations()) {
        for (const k of a.effect.getKeyframes()) if (k.opacity !== undefined) least = Math.min(least, Number(k.opacity));
      }
      return least;
    };
    const figures = {};
    const texts = ['h1', '.warning', '.warning strong', '.go', '#soften', '.address', '.hint', '#notice', '#note', '#moment'];
    for (const selector of texts) {
      const element = document.querySelector(selector);
      let backing = null;
      for (let e = element; e && e.id !== 'panel' && e !== document.body; e = e.parentElement) {
        const b = parse(getComputedStyle(e).backgroundColor);
        if (b.a > 0) { backing = b; break; }
      }
      const colour = parse(getComputedStyle(element).color);
      colour.a *= faintest(element);
      figures[selector] = Math.min(...(backing ? anything : gradient).map((behind) => {
        const ground = backing ? over(backing, behind) : behind;
        return ratio(over(colour, ground), ground);
      }));
    }
    return figures;
  });
}

// Meeting everyone: the warning, the softened view, the keyboard, focus, contrast, text sizes,
// the canvas's text alternative, reduced motion, and addresses that name no moment.
async function everyone(browser, base, native, work) {
  // Lock-step, softened: the canvas is the native --soften-flashes screenshot, and the trace the show's.
  const soft = path.join(work, 'softened.png'), raw = path.join(work, 'raw.png');
  execFileSync(nativeProgram, ['--headless', '--soften-flashes', '--frames', String(SOFTENED_FRAME),
    '--screenshot', `${SOFTENED_FRAME}:${soft}`]);
  execFileSync(nativeProgram, ['--headless', '--frames', String(SOFTENED_FRAME), '--screenshot', `${SOFTENED_FRAME}:${raw}`]);
  let page = await browser.newPage();
  await page.goto(`${base}/index.html?headless&soften&frames=${SOFTENED_FRAME}&shots=${SOFTENED_FRAME}`);
  await page.waitForFunction(() => ['ended', 'failed'].includes(window.afterglow.state), { timeout: SHOW_TIMEOUT_MS, polling: 250 });
  const softTrace = await page.evaluate(() => afterglow.trace);
  const softWork = await page.evaluate(() => afterglow.workMsPerFrame);
  const softEqual = await shotEquals(page, fs.readFileSync(soft).toString('base64'), SOFTENED_FRAME);
  const rawEqual = await shotEquals(page, fs.readFileSync(raw).toString('base64'), SOFTENED_FRAME);
  const sameTrace = softTrace.length === SOFTENED_FRAME && softTrace.every((line, i) => line === native.trace[i]);
  check('softened (lock-step): the canvas equals the native --soften-flashes screenshot, the trace the show\'s own',
    softEqual && !rawEqual && sameTrace, `frame ${SOFTENED_FRAME}: softened ${softEqual ? 'equal' : 'differs'}, ` +
      `as drawn ${rawEqual ? 'equal (not softened?)' : 'differs'}; trace ${sameTrace ? 'the same' : 'differs'}; ` +
      `${softWork.toFixed(2)} ms of work a frame, softened`);
  await page.close();

  // The start screen: the warning above "click to start", in the link's description too; the canvas named.
  page = await browser.newPage();
  let errors = watchErrors(page);
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => afterglow.state === 'ready', { timeout: 30000 });
  const start = await page.evaluate(() => {
    const box = (selector) => document.querySelector(selector).getBoundingClientRect();
    const meta = (key) => document.querySelector(`meta[name="${key}"], meta[property="${key}"]`).content;
    const canvas = document.getElementById('screen');
    return { warning: document.querySelector('#panel .warning').innerText, above: box('.warning').bottom <= box('.go').top,
      visible: box('.warning').height > 0, description: meta('description'), og: meta('og:description'),
      canvas: `${canvas.getAttribute('role')}: ${canvas.getAttribute('aria-label')}`,
      animation: getComputedStyle(document.querySelector('.go')).animationName, softened: afterglow.softened };
  });
  check('the warning: on the start screen above "click to start", and in the link\'s descriptions; the canvas named',
    /rapidly flashing images/.test(start.warning) && /photosensitive epilepsy/.test(start.warning) &&
      /soften/i.test(start.warning) && start.above && start.visible && /flashing/.test(start.description) &&
      /flashing/.test(start.og) && /^img: Afterglow/.test(start.canvas), `"${start.warning}"; ${start.canvas}`);
  if (process.env.WEB_SCREENSHOTS) await page.screenshot({ path: path.join(process.env.WEB_SCREENSHOTS, 'start-desktop.png') });

  // By keyboard: Tab to each control, with a visible outline; Enter and Space act on the one
  // focused (the switch, then fullscreen and the link while playing) and the show's keys otherwise.
  const focus = [];
  const tabTo = async (want) => {
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press('Tab');
      const at = await page.evaluate(() => {
        const e = document.activeElement;
        for (const a of e.getAnimations()) if (a instanceof CSSTransition) a.finish();  // as it settles
        const style = getComputedStyle(e);
        return { name: e.id || e.className,
          outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0 && Number(style.opacity) > 0.5 };
      });
      if (!focus.some((f) => f.name === at.name)) focus.push(at);
      if (at.name === want) return true;
    }
    return false;
  };
  await tabTo('soften');
  await page.keyboard.press('Enter');
  const onByEnter = await page.evaluate(() => ({ softened: afterglow.softened, state: afterglow.state }));
  await page.keyboard.press(' ');
  const offBySpace = await page.evaluate(() => ({ softened: afterglow.softened, state: afterglow.state }));
  await page.keyboard.press('f');
  const byF = await page.evaluate(() => afterglow.softened);
  await page.keyboard.press('F');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  await page.keyboard.press('Enter');  // on "click to start"
  await page.waitForFunction(() => afterglow.frames > 30, { timeout: 30000 });
  await page.waitForFunction(() => !document.getElementById('moment').hidden, { timeout: 30000 });
  await tabTo('fullscreen');
  await page.keyboard.press('Enter');
  await sleep(400);
  const fullByEnter = await page.evaluate(() => ({ full: !!document.fullscreenElement, state: afterglow.state }));
  await page.keyboard.press('Enter');
  await sleep(400);
  await tabTo('moment');
  await page.keyboard.press('Enter');
  const linkByEnter = await page.evaluate(() => ({ copied: document.getElementById('moment').classList.contains('copied'),
    state: afterglow.state, full: !!document.fullscreenElement }));
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('f');
  const playingF = await page.evaluate(() => afterglow.softened);
  await page.keyboard.press('Enter');  // no focus: START
  await page.waitForFunction(() => afterglow.state !== 'playing', { timeout: 10000 });
  const ended = await page.evaluate(() => afterglow.state);
  check('Enter and Space act on the focused control (the switch, fullscreen, the link), the show\'s keys otherwise',
    onByEnter.softened && onByEnter.state === 'ready' && !offBySpace.softened && offBySpace.state === 'ready' && byF &&
      fullByEnter.full && fullByEnter.state === 'playing' && linkByEnter.copied && linkByEnter.state === 'playing' &&
      !linkByEnter.full && playingF && ended !== 'playing' && errors.length === 0,
    errors.join('; ') || `switch by Enter ${onByEnter.softened}, by Space ${offBySpace.softened}, F ${byF}; fullscreen by Enter ` +
      `${fullByEnter.full} (${fullByEnter.state}); link ${linkByEnter.copied} (${linkByEnter.state}); F playing ` +
      `${playingF}; Enter without focus: ${ended}`);
  check('visible focus on every control', focus.length >= 4 && focus.every((f) => f.outline),
    focus.map((f) => `${f.name} ${f.outline ? 'outlined' : 'NOT outlined'}`).join(', '));
  const contrast = await contrastFigures(page);
  const low = Object.entries(contrast).filter(([, r]) => r < 4.5);
  check('every text at 4.5:1 or more against what is behind it', low.length === 0,
    Object.entries(contrast).map(([k, r]) => `${k} ${r.toFixed(1)}`).join(', '));
  await page.close();

  // Less motion asked for: the softened view is on, and the pulse stops. Chromium emulates the
  // setting for a page; Firefox takes it as a preference of a browser of its own.
  const reducedBrowser = CHROMIUM ? null : await launch({ 'ui.prefersReducedMotion': 1 });
  page = await (reducedBrowser || browser).newPage();
  if (CHROMIUM) await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => afterglow.state === 'ready', { timeout: 30000 });
  const reduced = await page.evaluate(() => ({ softened: afterglow.softened, pressed: document.getElementById('soften').getAttribute('aria-pressed'),
    animation: getComputedStyle(document.querySelector('.go')).animationName }));
  await page.click('#panel');  // and it plays, softened, in real time: its frame rate is a figure
  await sleep(3500);
  const softRate = await page.evaluate(() => afterglow.framesPerSecond);
  check('prefers-reduced-motion: the softened view is on and the pulse stops (without it: off, and it pulses)',
    reduced.softened && reduced.pressed === 'true' && reduced.animation === 'none' && !start.softened && start.animation === 'glow',
    `reduced: softened ${reduced.softened}, pulse '${reduced.animation}', playing at ${softRate ? softRate.toFixed(1) : '?'} ` +
      `frames/s; otherwise softened ${start.softened}, pulse '${start.animation}'`);
  await page.close();
  if (reducedBrowser) await reducedBrowser.close();

  // On a phone: no text under 12 CSS px.
  page = await browser.newPage();
  if (CHROMIUM) {
    await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      userAgent: KnownDevices['iPhone 13'].userAgent });
  } else {
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3 });  // no touch emulation over BiDi
  }
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => afterglow.state === 'ready', { timeout: 30000 });
  const sizes = await page.evaluate(() => {
    const dpr = window.devicePixelRatio;
    const out = {};
    for (const selector of ['.warning', '.go', '#soften', '.address', '.hint', '#notice', '#note']) {
      out[selector] = parseFloat(getComputedStyle(document.querySelector(selector)).fontSize) / dpr;  // the stage is scaled by 1/dpr
    }
    out['#moment'] = parseFloat(getComputedStyle(document.getElementById('moment')).fontSize);
    return out;
  });
  check('on a 390x844 phone every text is 12 CSS px or more', Object.values(sizes).every((px) => px >= 11.99),
    Object.entries(sizes).map(([k, px]) => `${k} ${px.toFixed(1)}`).join(', '));
  if (process.env.WEB_SCREENSHOTS) await page.screenshot({ path: path.join(process.env.WEB_SCREENSHOTS, 'start-phone.png') });
  await page.close();

  // Addresses that name no moment: one short note, and the show from its beginning.
  const notes = [];
  for (const [address, odd] of [['#part99', true], ['#t=abc', true], ['#t=145.2', true], ['#t=2:25.2', true], ['#part8', false]]) {
    page = await browser.newPage();
    errors = watchErrors(page);
    await page.goto(`${base}/index.html${address}`);
    await page.waitForFunction(() => afterglow.state === 'ready', { timeout: 30000 });
    const seen = await page.evaluate(() => ({ note: afterglow.addressNote, shown: !document.querySelector('#panel .address').hidden }));
    let first = null;
    if (odd) {
      await page.click('#panel');
      await page.waitForFunction(() => afterglow.trace.length > 0, { timeout: 30000 });
      first = await page.evaluate(() => afterglow.trace[0]);
    }
    const [frame, , part] = (first || '').split(' ').map(Number);  // real time: the position is the device's
    const fine = odd ? seen.shown && seen.note && seen.note.length < 90 && frame === 1 && part === 0 : !seen.shown && !seen.note;
    notes.push({ address, fine, text: odd ? `"${seen.note}", first frame '${first}'` : 'no note' });
    if (errors.length) notes.push({ address, fine: false, text: errors.join('; ') });
    await page.close();
  }
  check('an address that names no moment: one short note, and the show from its beginning', notes.every((n) => n.fine),
    notes.map((n) => `${n.address}: ${n.text}`).join('; '));
  return { contrast, sizes };
}

// Started elsewhere: #part8 lock-step and in real time, a jump by key, and the last part's
// catch-up time (the figure the page reports: from its first unshown frame to the first shown).
async function startAnywhere(browser, base, native) {
  const first8 = native.firstOfPart[8], first3 = native.firstOfPart[3];
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${base}/index.html?headless&shots=${first8}#part8`);
  await page.waitForFunction(() => ['ended', 'failed'].includes(window.afterglow.state), { timeout: SHOW_TIMEOUT_MS, polling: 250 });
  const run = await page.evaluate(() => ({ trace: afterglow.trace, catchUpMs: afterglow.catchUpMs }));
  const rest = native.trace.slice(first8 - 1);
  const same = run.trace.length === rest.length && run.trace.every((line, i) => line === rest[i]);
  check('#part8 (lock-step): the trace is the native trace from part 8\'s first frame on', same && errors.length === 0,
    errors.join('; ') || `first line '${run.trace[0]}', native '${rest[0]}', ${run.trace.length} lines`);
  check('#part8 (lock-step): its first frame equals the native screenshot', await shotEquals(page, native.pngs[first8], first8),
    `frame ${first8}`);
  await page.close();

  const live = await browser.newPage();
  live.on('pageerror', (e) => errors.push(e.message));
  await live.goto(`${base}/index.html#part8`);
  await live.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 30000 });
  await live.click('#panel');
  // In real time the canvas shows each picture when its sound is heard: its trace line (with the
  // picture's hash) is what the flip showed.
  const lineOf = (trace, frame) => trace.find((line) => line.startsWith(frame + ' '));
  await live.waitForFunction((f) => window.afterglow.trace.some((line) => line.startsWith(f + ' ')),
    { timeout: 60000, polling: 100 }, first8);
  const shown = await live.evaluate(() => ({ trace: afterglow.trace, catchUpMs: afterglow.catchUpMs, first: afterglow.clickToFirstFrameMs }));
  const loading = shown.trace.filter((line) => line.split(' ')[2] === '0').length;
  const after = shown.trace[loading];  // the first line after the loading screen's
  check('#part8 (real time): the loading screen, then part 8\'s first frame, the native one',
    lineOf(shown.trace, first8) === native.trace[first8 - 1] && after === native.trace[first8 - 1] && loading > 10 &&
      errors.length === 0,
    errors.join('; ') || `${loading} loading frames, then '${after}' after ${shown.catchUpMs.toFixed(0)} ms of catch-up`);
  await sleep(500);
  await live.keyboard.press('3');
  await live.waitForFunction((f) => window.afterglow.trace.some((line) => line.startsWith(f + ' ')),
    { timeout: 60000, polling: 100 }, first3);
  const jumped = await live.evaluate(() => afterglow.trace[0]);
  check('the key 3 jumps to part 3\'s first frame, the native one', jumped === native.trace[first3 - 1] && errors.length === 0,
    errors.join('; ') || `first line '${jumped}'`);
  await sleep(1000);
  const link = await live.evaluate(() => document.getElementById('moment').href);
  check('a link to this moment while playing', /#t=\d+\.\d$/.test(link), link);
  await seekBar(live, native, errors);
  await live.close();

  // #loop: a show that ends by itself plays again from its loading screen.
  const looped = await browser.newPage();
  looped.on('pageerror', (e) => errors.push(e.message));
  await looped.goto(`${base}/index.html#t=2:24.5&loop`);
  await looped.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 30000 });
  await looped.click('#panel');
  await looped.waitForFunction(() => window.afterglow.plays === 2 && window.afterglow.trace.length > 30,
    { timeout: 60000, polling: 100 });
  const again = await looped.evaluate(() => afterglow.trace.slice(0, 23));
  // The loading screen's lines are the native ones exactly; part 1's first line in real time has the
  // music position the device has reached by then, so only its frame, part, cue and picture are compared.
  const withoutPosition = (line) => (line || '').split(' ').filter((_, i) => i !== 1).join(' ');
  check('#loop: after the show ends by itself it plays again from the loading screen',
    again.slice(0, 22).every((line, i) => line === native.trace[i]) &&
      withoutPosition(again[22]) === withoutPosition(native.trace[22]) && errors.length === 0,
    errors.join('; ') || `'${again[0]}' ... '${again[22]}' (native '${native.trace[22]}')`);
  await looped.close();

  const last = await browser.newPage();
  await last.goto(`${base}/index.html?headless&frames=1#part10`);
  await last.waitForFunction(() => ['ended', 'failed'].includes(window.afterglow.state), { timeout: SHOW_TIMEOUT_MS, polling: 100 });
  const ten = await last.evaluate(() => ({ catchUpMs: afterglow.catchUpMs, first: afterglow.clickToFirstFrameMs, line: afterglow.trace[0] }));
  check('#part10 (lock-step) shows part 10\'s first frame', ten.line === native.trace[native.firstOfPart[10] - 1], ten.line);
  await last.close();
  return { part10: ten, part8: shown };
}

// The seek bar: the pointer over the picture brings it up with the parts numbered; a drag on it
// lands on the native frame at the moment let go, and so do Left and Right, 5 s back and on
// (the first frame after each jump; the frames after it are real time).
async function seekBar(live, native, errors) {
  const rect = (selector) => live.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  }, selector);
  const screen = await rect('#screen');
  await live.mouse.move(screen.x + screen.w / 2, screen.y + screen.h / 2);
  await live.mouse.move(screen.x + screen.w / 2 + 8, screen.y + screen.h / 2 + 8);
  const bar = await live.evaluate(() => ({
    shown: !document.getElementById('seek').hidden,
    marks: [...document.querySelectorAll('#seek .mark span')].map((m) => m.textContent).join(' '),
  }));
  check('the pointer over the picture brings up the seek bar, the parts numbered on it',
    bar.shown && bar.marks === '1 2 3 4 5 6 7 8 9 10', `shown ${bar.shown}, marks '${bar.marks}'`);
  const nativeAt = (units) => native.trace.find((line) => Number(line.split(' ')[1]) >= units);
  const landed = async (what, act) => {
    const plays = await live.evaluate(() => afterglow.plays);
    await act();
    await live.waitForFunction((p) => window.afterglow.plays > p && window.afterglow.trace.length > 0,
      { timeout: 60000, polling: 50 }, plays);
    const got = await live.evaluate(() => ({ line: afterglow.trace[0], asked: afterglow.seekPosition }));
    check(`${what} lands on the native frame`, got.line === nativeAt(got.asked) && errors.length === 0,
      errors.join('; ') || `asked ${got.asked}: '${got.line}', native '${nativeAt(got.asked)}'`);
    return got.asked;
  };
  const track = await rect('#seek .track');
  const y = track.y + track.h / 2;
  const dragged = await landed('a drag on the seek bar', async () => {
    await live.mouse.move(track.x + track.w * 0.3, y);
    await live.mouse.down();
    await live.mouse.move(track.x + track.w * 0.5, y, { steps: 4 });
    await live.mouse.move(track.x + track.w * 0.62, y, { steps: 4 });
    await live.mouse.up();
  });
  check('the drag seeks where it was let go', Math.abs(dragged - 0.62 * 12800000) < 0.01 * 12800000, `${dragged}`);
  await sleep(1500);
  const back = await landed('Left', () => live.keyboard.press('ArrowLeft'));
  await sleep(1500);
  const on = await landed('Right', () => live.keyboard.press('ArrowRight'));
  check('Left and Right seek 5 s back and on from the frame on screen',
    back < dragged + 2.5 * 88200 - 5 * 88200 && on > back + 5 * 88200, `after ${dragged}: ${back}, then ${on}`);
}

// On a phone-sized page a tap brings the seek bar up over the picture (WEB_SCREENSHOTS=DIR keeps
// a screenshot of it).
async function seekBarOnPhone(browser, base) {
  if (!CHROMIUM) {
    skipped('a tap on a phone brings up the seek bar', 'Firefox over WebDriver BiDi cannot emulate a touch screen');
    return;
  }
  const page = await browser.newPage();
  await page.emulate(KnownDevices['iPhone 13']);
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 30000 });
  await page.tap('#panel');
  await page.waitForFunction(() => window.afterglow.frames > 900, { timeout: 60000, polling: 100 });
  await page.tap('#screen');
  await sleep(300);
  const shown = await page.evaluate(() => !document.getElementById('seek').hidden);
  if (process.env.WEB_SCREENSHOTS) await page.screenshot({ path: path.join(process.env.WEB_SCREENSHOTS, 'seek-bar-phone.png') });
  check('a tap on a phone brings up the seek bar', shown);
  await page.close();
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'afterglow-web-'));
const server = await serve(pageFolder);
const base = `http://127.0.0.1:${server.address().port}`;
// Sound is allowed without a gesture in both; it goes to the machine's sound server (the browser
// test starts a null sink), so the browsers' own timing is measured. Chromium is not muted (as
// puppeteer would have it headless), so that the sink gets the sound itself.
function launch(firefoxPrefs = {}) {
  return puppeteer.launch(CHROMIUM ? {
    executablePath: browserPath,
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
    ignoreDefaultArgs: ['--mute-audio'],
  } : {
    browser: 'firefox',
    executablePath: browserPath,
    headless: true,
    extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0, 'media.cubeb.backend': 'pulse',
      ...firefoxPrefs },
  });
}
const browser = await launch();
try {
  const size = pageSize();
  check('page within 5 MiB over the wire', size.gzip <= PAGE_BUDGET,
    `${mb(size.raw)} plain, ${mb(size.gzip)} gzip, ${mb(size.brotli)} brotli`);
  const native = nativeRun(work);
  const steps = await lockStep(browser, base, native);
  const live = await realTime(browser, base);
  const started = await startAnywhere(browser, base, native);
  await slowLoad(browser, base);
  await visitors(browser, base);
  await scaling(browser, base);
  await everyone(browser, base, native, work);
  await seekBarOnPhone(browser, base);
  const first = await firstPlays(browser, base);
  const resumed = await resumes(browser, base);
  console.log(`[${KIND}] sound: started ${spread(first.started)} after the click, first heard ${spread(first.heard)}; ` +
    `resumed ${spread(resumed)} after Space (node ${live.audio && live.audio.node})`);
  console.log(`[${KIND}] lead of the pictures over their sound: ${live.lead.medianMs.toFixed(1)} ms median, ` +
    `${live.lead.worstMs.toFixed(1)} ms worst (shown at their flips: ${live.lead.atFlipMedianMs.toFixed(1)} ms median, ` +
    `${live.lead.atFlipWorstMs.toFixed(1)} ms worst); memory after ${live.memory.length} plays ` +
    `${(live.memory.at(-1) / 1048576).toFixed(0)} MiB (first ${(live.memory[0] / 1048576).toFixed(0)} MiB)`);
  console.log(`[${KIND}] figures: first frame ${live.first.toFixed(0)} ms after the click; ` +
    `${live.fps ? live.fps.toFixed(1) : '?'} frames/s in real time, ${live.work.toFixed(2)} ms of work a frame; ` +
    `lock-step show ${(steps.elapsedMs / 1000).toFixed(1)} s (${steps.workMsPerFrame.toFixed(2)} ms a frame); ` +
    `catch-up to the last part ${(started.part10.catchUpMs / 1000).toFixed(2)} s (its first frame ` +
    `${(started.part10.first / 1000).toFixed(2)} s after the start, start-up included), to part 8 in real time ` +
    `${(started.part8.catchUpMs / 1000).toFixed(2)} s`);
} catch (e) {
  check('browser test ran', false, e.stack || String(e));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`web-${KIND}: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
