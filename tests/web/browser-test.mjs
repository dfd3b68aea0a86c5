// The web page against the native show, in Debian's Chromium (headless, over the DevTools protocol):
//  - lock-step (?headless): the page's trace of the whole show equals the native headless trace
//    line for line, and the canvas at one frame of every part equals the native screenshot;
//  - real time, with sound allowed by a flag: after a click the music clock advances with the
//    audio callback and the picture changes; Enter ends the show on a black frame that offers to
//    play again, and a click plays it again.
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
  const args = ['--headless'];
  for (const f of shots) args.push('--screenshot', `${f}:${path.join(work, `frame${f}.png`)}`);
  execFileSync(nativeProgram, args);
  const pngs = Object.fromEntries(shots.map((f) => [f, fs.readFileSync(path.join(work, `frame${f}.png`)).toString('base64')]));
  return { trace, parts: [...framesOfPart.keys()], shots, pngs };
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
    const same = await page.evaluate(async (png, frame) => {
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
    }, native.pngs[frame], frame);
    if (!same) differing.push(frame);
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
  console.log(`figures: first frame ${live.first.toFixed(0)} ms after the click; ` +
    `${live.fps ? live.fps.toFixed(1) : '?'} frames/s in real time, ${live.work.toFixed(2)} ms of work a frame; ` +
    `lock-step show ${(steps.elapsedMs / 1000).toFixed(1)} s (${steps.workMsPerFrame.toFixed(2)} ms a frame)`);
} catch (e) {
  check('browser test ran', false, e.stack || String(e));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
