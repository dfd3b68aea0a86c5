// The web page against the native show, in Debian's Chromium (headless, over the DevTools protocol):
//  - lock-step (?headless): the page's trace of the whole show equals the native headless trace
//    line for line, and the canvas at one frame of every part equals the native screenshot;
//  - real time, with sound allowed by a flag: after a click the music clock advances with the
//    audio callback and the picture changes; Enter ends the show on a black frame that offers to
//    play again, and a click plays it again;
//  - started elsewhere: #part8 (lock-step, and in real time after the loading screen) shows part
//    8's first frame equal to the native screenshot and, lock-step, the native trace from there
//    on; the key 3 jumps to part 3's first frame; #part10 gives the catch-up time of the last part.
// It prints the figures of the run: the page's size, the time from the click to the first frame,
// the frame rate and the show's work per frame, and ends with "web: N passed, N failed".
//
// Usage: node browser-test.mjs NATIVE_PROGRAM PAGE_FOLDER [CHROMIUM]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [nativeProgram, pageFolder, chromium = '/usr/bin/chromium'] = process.argv.slice(2);
if (!nativeProgram || !pageFolder) {
  console.error('usage: node browser-test.mjs NATIVE_PROGRAM PAGE_FOLDER [CHROMIUM]');
  process.exit(2);
}
const PAGE_FILES = ['index.html', 'page.css', 'page.js', 'afterglow.js', 'afterglow.wasm', 'favicon.png', 'preview.png'];
const VISITOR_FILES = PAGE_FILES.filter((name) => name !== 'preview.png');  // the preview goes to link previews only
const PAGE_BUDGET = 5 * 1024 * 1024;  // bytes over the wire, compressed
const SHOW_TIMEOUT_MS = 300000;       // the whole lock-step show (about 6 s here)
const REAL_TIME_MS = 4000;            // played in real time before Enter

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed += 1;
  else failed += 1;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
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
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] });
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

async function realTime(browser, base) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 30000 });
  await page.click('#panel');
  await sleep(1000);
  const early = await page.evaluate(() => afterglow.trace.at(-1));
  await sleep(REAL_TIME_MS - 1000);
  const run = await page.evaluate(() => {
    const a = afterglow;
    return { state: a.state, trace: a.trace, first: a.clickToFirstFrameMs, fps: a.framesPerSecond,
      work: a.workMsPerFrame, audio: a.audio, musicBlocks: a.musicBlocks, underruns: a.underruns };
  });
  const position = (line) => Number((line || '0 0').split(' ')[1]);
  const hashes = new Set(run.trace.map((line) => line.split(' ')[4]));
  const seconds = (position(run.trace.at(-1)) - position(early)) / 88200;
  check('real time: the music clock advances with the audio callback',
    run.state === 'playing' && seconds > 1 && run.audio && run.audio.sampleRate === 44100 && run.musicBlocks > 0,
    `${seconds.toFixed(2)} s of music in ${((REAL_TIME_MS - 1000) / 1000).toFixed(1)} s, ${run.musicBlocks} blocks ` +
      `of ${run.audio && run.audio.blockFrames} frames at ${run.audio && run.audio.sampleRate} Hz, ${run.underruns} short`);
  check('real time: the picture changes', hashes.size > 60, `${hashes.size} different pictures in ${run.trace.length} frames`);

  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.afterglow.state === 'ready', { timeout: 30000 });
  const end = await page.evaluate(() => {
    const pixels = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 240).data;
    const black = pixels.every((v, i) => i % 4 === 3 || v === 0);
    return { last: afterglow.trace.at(-1), black, offer: document.querySelector('#panel .go').textContent,
      shown: !document.getElementById('panel').hidden };
  });
  await page.click('#panel');
  await sleep(1000);
  const again = await page.evaluate(() => ({ state: afterglow.state, frames: afterglow.frames }));
  check('Enter ends on a black frame that offers to play again, and it plays again',
    end.last.endsWith(blackHash()) && end.black && end.shown && end.offer === 'play again' &&
      again.state === 'playing' && again.frames > 10 && errors.length === 0,
    errors.join('; ') || `ended at '${end.last}', then ${again.frames} frames in 1 s`);
  await page.close();
  return run;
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
  check('#loop: after the show ends by itself it plays again from the loading screen',
    again[0] === native.trace[0] && again[22] === native.trace[22] && errors.length === 0,
    errors.join('; ') || `'${again[0]}' ... '${again[22]}'`);
  await looped.close();

  const last = await browser.newPage();
  await last.goto(`${base}/index.html?headless&frames=1#part10`);
  await last.waitForFunction(() => ['ended', 'failed'].includes(window.afterglow.state), { timeout: SHOW_TIMEOUT_MS, polling: 100 });
  const ten = await last.evaluate(() => ({ catchUpMs: afterglow.catchUpMs, first: afterglow.clickToFirstFrameMs, line: afterglow.trace[0] }));
  check('#part10 (lock-step) shows part 10\'s first frame', ten.line === native.trace[native.firstOfPart[10] - 1], ten.line);
  await last.close();
  return { part10: ten, part8: shown };
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'afterglow-web-'));
const server = await serve(pageFolder);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
});
try {
  const size = pageSize();
  check('page within 5 MiB over the wire', size.gzip <= PAGE_BUDGET,
    `${mb(size.raw)} plain, ${mb(size.gzip)} gzip, ${mb(size.brotli)} brotli`);
  const native = nativeRun(work);
  const steps = await lockStep(browser, base, native);
  const live = await realTime(browser, base);
  const started = await startAnywhere(browser, base, native);
  console.log(`figures: first frame ${live.first.toFixed(0)} ms after the click; ` +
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
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
