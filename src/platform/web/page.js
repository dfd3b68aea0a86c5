// The page around the show: loads the WebAssembly build (showing how much of it has come),
// opens on a "click to start" screen (a browser starts sound only after a gesture), runs the
// show in real time with Web Audio, pauses (Space, a tap, a hidden tab) and offers to play it
// again at the end. Each play runs a fresh instance of the compiled module, since the show
// builds its static tables once per run.
//
// In real time each picture is shown when its sound is heard: the board keeps the frames the
// sound's way to the speaker covers (webAnimationFrame), and the page tells it, at each
// animation frame, which music position is being heard, from the audio blocks' playback times
// and the output's own timestamp (getOutputTimestamp, or outputLatency where that is missing).
//
// The address's hash chooses where the show starts and whether it loops: #part6 (or #p6), #t=83.5
// (or #t=1:23.5) and #loop, joined by '&' (#part6&loop). Up to the start point the show plays in
// lock-step, drawn but not shown, after the loading screen; a note shows how far it has come when
// that takes more than about half a second. Keys 1-9, 0 and Home jump to parts 1-9, part 10 and
// the start by the same catch-up, in a fresh instance; so do the seek bar, which the pointer over
// the picture (or a tap) brings up for a few seconds (a click or a drag on it seeks there), and
// Left and Right, 5 s back and on. "Link to this moment" offers the address
// of the music time on screen, while playing or paused and on the end screen.
//
// The softened view ("soften flashes" on the start screen, or F) keeps rapid flashes off the
// screen: the board filters each picture shown (src/platform/softenflashes.h); the show and its
// trace stay as they are. It is on from the start when the browser asks for reduced motion. An
// address that names no moment of the show gets a short note, and the show starts at its start.
//
// ?headless[&frames=N][&shots=F1,F2,...][&soften]: the deterministic mode. It starts at once, without sound,
// lock-step like the headless board, and reports every frame's trace line (and the canvas's pixels
// at the frames listed in shots) in window.afterglow for the browser test.
'use strict';

(function () {
  const WIDTH = 320;
  const HEIGHT = 240;
  const MUSIC_UNITS_PER_SECOND = 88200;  // the music clock: two a stereo frame at 44,100 Hz
  const NO_POSITION = -2147483648;       // webmain.cpp: no sound device open
  const BUTTON = { START: 0, VOLUP: 1, VOLDOWN: 2 };  // webmain.cpp's WebButton
  const KEYS = {
    Enter: BUTTON.START, Escape: BUTTON.START,
    '+': BUTTON.VOLUP, '=': BUTTON.VOLUP, PageUp: BUTTON.VOLUP,
    '-': BUTTON.VOLDOWN, PageDown: BUTTON.VOLDOWN,
  };
  // Jump keys: where each one starts the show, as the hash would say it.
  const JUMPS = { Home: '', 0: 'part10' };
  for (let n = 1; n <= 9; n++) JUMPS[n] = 'part' + n;
  const UNITS_PER_SECOND = 88200;  // the music clock
  const NOTE_AFTER_MS = 500;        // a catch-up this long gets a progress note
  const YIELD_EVERY_MS = 25;        // while catching up, the page yields to the browser this often
  const SEEK_SHOWN_MS = 3000;       // the seek bar stays up this long after the last touch
  const SEEK_STEP = 5 * UNITS_PER_SECOND;  // Left and Right

  // The hash: its start point (in --start's words, '' for the start), whether to loop, and what
  // in it names no moment (checked against the show's own rules once it has loaded).
  function readHash() {
    const out = { start: '', startItem: '', loop: false, odd: '' };
    for (const item of location.hash.replace(/^#/, '').split('&')) {
      if (item === 'loop' || item === '') {
        out.loop = out.loop || item === 'loop';
      } else if (/^(part|p)\d+$/.test(item) || item.startsWith('t=')) {
        out.start = item.startsWith('t=') ? safeDecode(item.slice(2)) : item;
        out.startItem = item;
      } else {
        out.odd = item;
      }
    }
    return out;
  }

  function safeDecode(text) {
    try {
      return decodeURIComponent(text);
    } catch (e) {
      return text;
    }
  }

  const params = new URLSearchParams(location.search);
  const lockStep = params.has('headless');
  const frameLimit = Math.max(0, parseInt(params.get('frames') || '0', 10) || 0);
  const hash = readHash();
  window.addEventListener('hashchange', () => {
    Object.assign(hash, readHash());
    if (next && report.state === 'ready') next.then(checkAddress);
  });
  const shotFrames = new Set((params.get('shots') || '').split(',').filter((s) => s).map(Number));
  // A touch screen without a mouse: taps rather than keys.
  const touch = matchMedia('(hover: none) and (pointer: coarse)').matches;

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const panel = document.getElementById('panel');
  const note = document.getElementById('note');
  const moment = document.getElementById('moment');
  const notice = document.getElementById('notice');
  const fullscreenButton = document.getElementById('fullscreen');
  const seekBar = document.getElementById('seek');
  const track = seekBar.querySelector('.track');
  const goButton = panel.querySelector('.go');
  const softenButton = document.getElementById('soften');
  const addressNote = panel.querySelector('.address');
  const context = canvas.getContext('2d', { alpha: false, willReadFrequently: lockStep });
  const image = context.createImageData(WIDTH, HEIGHT);

  const TEXT = touch ? {
    start: 'tap to start', again: 'play again', paused: 'paused', resume: 'tap to resume', resuming: 'resuming\u2026',
    hint: 'a tap pauses' + (document.documentElement.requestFullscreen ? ' \u00b7 the corner button: fullscreen' : ''),
    againHint: 'tap to play again', pausedHint: 'tap to go on',
  } : {
    start: 'click to start', again: 'play again', paused: 'paused', resume: 'click to resume', resuming: 'resuming\u2026',
    hint: 'Space pauses \u00b7 Enter or Esc ends \u00b7 + and \u2212 volume \u00b7 1\u20139, 0: parts \u00b7 Home: start \u00b7 \u2190 \u2192: 5 s \u00b7 F: soften flashes \u00b7 F11 or double-click: fullscreen',
    againHint: 'click or Enter to play again', pausedHint: 'Space or a click goes on \u00b7 Enter or Esc ends',
  };

  // What the page reports; the browser test reads it.
  const report = window.afterglow = {
    mode: lockStep ? 'lock-step' : 'real time',
    state: 'loading',   // loading, ready, playing, ended, failed
    paused: false,      // while playing: held by Space, a tap or a hidden tab
    frames: 0,          // frames shown in this play
    plays: 0,
    trace: [],          // one trace line per frame: "frame position part cue hash"
    shots: {},          // lock-step: frame -> the canvas's RGBA pixels (base64) after that frame
    loadedBytes: 0,     // of afterglow.wasm, and its size if the server says
    totalBytes: null,
    clickToFirstFrameMs: null,
    catchUpMs: null,    // the last catch-up: from its first unshown frame to the first shown
    soundStartedMs: null,  // from the click to the browser's sound running
    firstSoundMs: null,    // from the click to the first block of music going out
    framesPerSecond: null,
    workMsPerFrame: null,  // the show's own time per frame, between two waits
    audio: null,           // sample rate and block of the audio callback, or 'none'
    sound: null,           // null while it plays; otherwise why it is off
    musicBlocks: 0,        // audio blocks that carried music
    underruns: 0,          // audio blocks that ran short after the music began
    lead: null,            // ms the pictures came before their sound: as shown, and at their flips
    seekPosition: null,    // the music position the last seek asked for (the clock's units)
    elapsedMs: null,
    error: null,
    softened: false,       // the softened view is on
    addressNote: null,     // the note on an address that names no moment
  };

  let compiled = null;  // the WebAssembly module, compiled once
  let next = null;      // a promise of the instance for the next play
  let show = null;      // the running instance
  let audio = null;     // the AudioContext, made on the first gesture and kept
  let audioNode = null;  // the ScriptProcessor or the AudioWorklet's node, while a play has sound
  let silentPump = null;
  let worklet = null;    // the AudioWorklet's module, loading or loaded (a secure context only)
  let playStart = 0;
  let startWanted = false;  // a click while loading: play once loaded
  let lastPanelClick = -1e9;
  const held = new Map();  // key code -> button
  let jumpTo = null;       // after a jump key: where the next instance starts
  let position = 0;        // the music position of the frame on screen
  let softened = params.has('soften') || matchMedia('(prefers-reduced-motion: reduce)').matches;

  // Integer scaling in device pixels, centred on black. The stage is laid out in device pixels
  // and scaled down by the pixel ratio: CSS layout rounds sizes and places to 1/64 of a CSS
  // pixel, which at a ratio such as 3 or 1.25 puts a column of the picture out of register, while
  // a transform lands on whole device pixels.
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const across = Math.round(innerWidth * dpr), down = Math.round(innerHeight * dpr);
    const scale = Math.max(1, Math.floor(Math.min(across / WIDTH, down / HEIGHT)));
    const left = Math.max(0, Math.floor((across - WIDTH * scale) / 2));
    const top = Math.max(0, Math.floor((down - HEIGHT * scale) / 2));
    stage.style.width = (WIDTH * scale) + 'px';
    stage.style.height = (HEIGHT * scale) + 'px';
    stage.style.transform = `translate(${left / dpr}px, ${top / dpr}px) scale(${1 / dpr})`;
    stage.style.setProperty('--unit', scale + 'px');
    stage.style.setProperty('--dpr', dpr);
    report.scale = scale;
    report.picture = { left, top, scale };  // in device pixels
  }

  function showPanel(kind, text, hint) {
    panel.className = kind;
    goButton.textContent = text;
    goButton.disabled = kind === 'error';
    panel.querySelector('.hint').textContent = hint;
    panel.hidden = false;
  }

  // The panel goes while the show plays: the focus leaves it, so that the keys are the show's.
  function hidePanel() {
    if (panel.contains(document.activeElement)) document.activeElement.blur();
    panel.hidden = true;
  }

  // The softened view: the switch, the running show and every play after it.
  function setSoftened(on) {
    softened = on;
    report.softened = on;
    softenButton.setAttribute('aria-pressed', String(on));
    softenButton.textContent = 'soften flashes: ' + (on ? 'on' : 'off');
    if (show) show._webSoftenFlashes(on ? 1 : 0);
  }

  // An address that names no moment: one short note on the start screen, and the show starts at
  // its start.
  function checkAddress(instance) {
    const problem = hash.startItem ? instance.ccall('webStartProblem', 'string', ['string'], [hash.start]) : hash.odd;
    const odd = hash.startItem || hash.odd;
    report.addressNote = problem ? `\u201c#${safeDecode(odd)}\u201d names no moment of the show: it starts from the beginning.` : null;
    if (problem) hash.start = '';
    addressNote.textContent = report.addressNote || '';
    addressNote.hidden = !problem;
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }

  // A failure as the visitor should read it: what happened and what to do.
  function explain(error) {
    const message = String(error && error.message || error);
    if (location.protocol === 'file:') {
      return ['this page needs a web server',
        'Browsers load WebAssembly only over HTTP. In this folder run  python3 -m http.server 8000  ' +
        'and open http://localhost:8000/'];
    }
    if (typeof WebAssembly !== 'object') {
      return ['this browser cannot play it', 'It has no WebAssembly. A current Firefox, Chrome, Edge or Safari can.'];
    }
    if (error && error.loading) {
      return ['the show did not load', `${message}. Check the connection (and that every file of the page is on the server), then reload.`];
    }
    return ['the show stopped', `${message}. Reload the page to try again.`];
  }

  function fail(error) {
    report.state = 'failed';
    report.error = String(error && error.message || error);
    const [headline, detail] = explain(error);
    showPanel('error', headline, detail);
  }

  function loadError(text) {
    const e = new Error(text);
    e.loading = true;
    return e;
  }

  const megabytes = (n) => (n / 1048576).toFixed(1) + ' MB';

  function progress() {
    const { loadedBytes: loaded, totalBytes: total } = report;
    const amount = total && loaded <= total ? `${megabytes(loaded)} of ${megabytes(total)}` : megabytes(loaded);
    goButton.textContent = `loading\u2026 ${amount}`;
  }

  // The .wasm, counted as it comes, compiled while it loads (whatever type the host gives it).
  async function compile() {
    if (location.protocol === 'file:') throw loadError('opened from a file');
    let response;
    try {
      response = await fetch('afterglow.wasm');
    } catch (e) {
      throw loadError(`afterglow.wasm could not be fetched (${e.message})`);
    }
    if (!response.ok) throw loadError(`afterglow.wasm: the server answered ${response.status}`);
    const length = Number(response.headers.get('Content-Length'));
    report.totalBytes = response.headers.get('Content-Encoding') || !length ? null : length;
    const counted = response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        report.loadedBytes += chunk.byteLength;
        progress();
        controller.enqueue(chunk);
      },
    }));
    const wasm = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
    try {
      return WebAssembly.compileStreaming ? await WebAssembly.compileStreaming(wasm)
        : await WebAssembly.compile(await wasm.arrayBuffer());
    } catch (e) {
      throw e instanceof TypeError ? loadError(`afterglow.wasm did not arrive whole (${e.message})`) : e;
    }
  }

  // A yield that lets the browser do its work and then comes straight back (no timer clamping).
  const channel = new MessageChannel();
  let wakeAfterYield = null;
  channel.port1.onmessage = () => {
    const wake = wakeAfterYield;
    wakeAfterYield = null;
    wake();
  };

  // "Link to this moment": this page's address with the music time on screen, a tenth of a
  // second down so that it starts at or just before it.
  function updateMoment() {
    const tenths = Math.floor(position * 10 / UNITS_PER_SECOND);
    const link = location.href.replace(/#.*$/, '') + '#t=' + (tenths / 10).toFixed(1) + (hash.loop ? '&loop' : '');
    if (moment.href !== link) moment.href = link;
    moment.hidden = lockStep || position === 0;
  }

  // The seek bar (page.css): the parts' starts and the music's length are the show's own.
  let musicEnd = 0;
  let seekTimer = null;
  let dragging = false;
  let dragPosition = 0;
  const clock = (units) => {
    const s = Math.floor(units / UNITS_PER_SECOND);
    return Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0');
  };

  function setUpSeekBar(instance) {
    musicEnd = instance._webMusicEnd();
    seekBar.querySelector('.length').textContent = clock(musicEnd);
    // Part 0, the loading screen, plays before the music: it shares 0:00 with part 1.
    for (let p = 1; p <= 10; p++) {
      const mark = document.createElement('div');
      mark.className = 'mark';
      mark.style.left = (100 * instance._webPartStart(p) / musicEnd) + '%';
      const number = document.createElement('span');
      number.textContent = p;
      mark.append(number);
      track.append(mark);
    }
  }

  function drawSeekBar() {
    const at = dragging ? dragPosition : position;
    const share = Math.min(1, at / musicEnd) * 100 + '%';
    seekBar.querySelector('.played').style.width = share;
    seekBar.querySelector('.knob').style.left = share;
    seekBar.querySelector('.now').textContent = clock(at);
  }

  function touchSeekBar() {
    if (!show || lockStep || !musicEnd) return;
    seekBar.hidden = false;
    stage.classList.add('seeking');
    drawSeekBar();
    clearTimeout(seekTimer);
    seekTimer = setTimeout(() => {
      if (dragging) return;
      seekBar.hidden = true;
      stage.classList.remove('seeking');
    }, SEEK_SHOWN_MS);
  }

  function seekPositionAt(event) {
    const r = track.getBoundingClientRect();
    return Math.round(Math.min(1, Math.max(0, (event.clientX - r.left) / r.width)) * musicEnd);
  }

  // Seeks by a jump to the music time in ten-thousandths of a second, which --start's words
  // round up to the clock (the start of the show at 0, the music's end at most).
  function seek(units) {
    const tenThousandths = Math.floor(Math.max(0, Math.min(musicEnd, units)) * 10000 / UNITS_PER_SECOND);
    report.seekPosition = Math.ceil(tenThousandths * UNITS_PER_SECOND / 10000);
    jump(tenThousandths === 0 ? '' : (tenThousandths / 10000).toFixed(4));
  }

  // Catching up: yields only now and then, and after half a second says how far it has come.
  let catchUpFrom = null;
  let lastYield = 0;
  function catchingUp(progress, now, resume) {
    if (catchUpFrom === null) catchUpFrom = now;
    if (now - lastYield < YIELD_EVERY_MS) {
      resume();  // at once: no unwinding into the browser
      return;
    }
    lastYield = now;
    if (now - catchUpFrom > NOTE_AFTER_MS) {
      note.textContent = 'catching up\u2026 ' + Math.floor(progress / 10) + '%';
      note.hidden = false;
    }
    wakeAfterYield = resume;
    channel.port2.postMessage(0);
  }

  // Frame-time bookkeeping: the show's work between two waits, and the rate of shown frames.
  let resumedAt = 0;
  let workMs = 0;
  let workFrames = 0;
  let rateFrom = null;

  // Paused: the next animation frame is kept here, and the show waits in its vertical sync.
  let paused = false;
  let pausedBy = null;  // 'key', 'tap', 'hidden'
  let pausedAt = 0;
  let heldFrame = null;

  function draw(rgba) {
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
  }

  // The last audio blocks: when each is heard (seconds on the audio clock), and the music
  // position of its first sample and its stereo frames of music. The position heard at a moment
  // lies in the last block begun by then.
  const blocks = [];
  let soundOpen = false;  // the sound device is open: the blocks follow the music

  // The output's reading now: the audio clock's time being heard. It cannot be later than what
  // the context has rendered less the output's latency: Firefox's timestamp takes its latency
  // off both of its times, which cancels it (pulse's own figures give its stream the same 49 ms
  // here), so there the reading is the rendered time less the latency.
  function readOutput(now) {
    const rendered = audio.currentTime - (audio.outputLatency || audio.baseLatency || 0);
    const stamp = audio.getOutputTimestamp ? audio.getOutputTimestamp() : null;
    if (stamp && stamp.contextTime > 0 && stamp.performanceTime > 0) {
      return Math.min(rendered, stamp.contextTime + (now - stamp.performanceTime) / 1000);
    }
    return rendered;
  }

  // The audio clock now, from the output's readings of the last half second. A reading can be
  // stale by a whole callback of the audio thread (Firefox moves its clock only when a callback
  // of some 17-20 ms has been rendered), never early: so the clock is the freshest of them, each
  // carried on by the page's clock. The blocks are taken by this clock, and each jitter of it
  // would move the music clock's steps and the pictures with them. A reading far off (the sound
  // stood still, or started) starts it again.
  const CLOCK_SPAN_MS = 500;
  const CLOCK_JUMP_S = 0.05;  // farther off than a stale reading can be
  let clockReadings = [];     // { now, offset }: each reading less the page's clock
  function audioClockAt(now) {
    if (!audioNode) return now / 1000;  // the silent pump's blocks are timed on the page's clock
    const offset = readOutput(now) - now / 1000;
    let freshest = -Infinity;
    for (const r of clockReadings) freshest = Math.max(freshest, r.offset);
    if (clockReadings.length && Math.abs(offset - freshest) > CLOCK_JUMP_S) restartClock();
    clockReadings.push({ now, offset });
    while (now - clockReadings[0].now > CLOCK_SPAN_MS) clockReadings.shift();
    freshest = -Infinity;
    for (const r of clockReadings) freshest = Math.max(freshest, r.offset);
    return now / 1000 + freshest;
  }
  function restartClock() {
    clockReadings = [];
  }

  function heardAt(now) {
    const timed = blocks.filter((b) => b.at !== null);  // a worklet's block is timed as it begins
    if (!soundOpen || timed.length === 0) return null;
    const clock = audioClockAt(now);
    let block = timed[0];
    for (const b of timed) if (b.at <= clock) block = b;
    const played = Math.min((clock - block.at) * MUSIC_UNITS_PER_SECOND, 2 * block.frames);
    return Math.round(block.start + played);
  }

  // A block the sound took: `at` is when it is heard on the audio clock (null until the worklet
  // begins it). Returns its record, or null before the sound device opens.
  function blockTaken(instance, at, got) {
    const start = instance._webAudioBlockStart();
    soundOpen = start !== NO_POSITION;
    if (!soundOpen) return null;
    const block = { at, start, frames: got };
    blocks.push(block);
    if (blocks.length > 16) blocks.shift();
    return block;
  }

  // Real time: the picture due at this animation frame.
  function animationFrame(instance, now) {
    const heard = heardAt(now);
    const bytes = instance._webAnimationFrame(Math.round(now), heard === null ? 0 : heard, heard === null ? 0 : 1);
    if (bytes && jumpTo === null) draw(instance.HEAPU8.subarray(instance._webPicture(), instance._webPicture() + bytes));
  }

  function updateLead(instance) {
    const ms = (shown, field) => instance._webLead(shown, field) / 1000;
    report.lead = { frames: instance._webLead(1, 0), medianMs: ms(1, 1), worstMs: ms(1, 2), late: instance._webLead(1, 3),
      atFlipMedianMs: ms(0, 1), atFlipWorstMs: ms(0, 2) };
  }

  const hooks = {
    // The vertical sync: real time waits for the browser's next frame; lock-step only yields.
    waitForFrame(wake, catchUp) {
      const now = performance.now();
      if (resumedAt) {
        workMs += now - resumedAt;
        workFrames += 1;
      }
      const resume = () => {
        resumedAt = performance.now();
        wake();
      };
      if (catchUp >= 0) {
        catchingUp(catchUp, now, resume);
        return;
      }
      if (catchUpFrom !== null) {
        report.catchUpMs = now - catchUpFrom;
        catchUpFrom = null;
        note.hidden = true;
      }
      if (lockStep) {
        wakeAfterYield = resume;
        channel.port2.postMessage(0);
        return;
      }
      const instance = show;
      requestAnimationFrame(function frame(time) {
        if (paused) {
          heldFrame = frame;
          return;
        }
        animationFrame(instance, time);
        // The next frame is drawn a moment later when that puts it due on an animation frame.
        const wait = instance._webDrawWait();
        if (wait <= 0) {
          resume();
          return;
        }
        setTimeout(() => {
          instance._webDrawing(Math.round(performance.now()));
          resume();
        }, wait);
      });
    },

    frameShown(frame, rgba, line) {
      if (jumpTo !== null) return;  // the end of a run a jump leaves: the picture stays
      if (rgba) draw(rgba);
      const now = performance.now();
      report.frames = frame;
      report.trace.push(line.trimEnd());
      position = Number(line.split(' ')[1]);
      if (!seekBar.hidden) drawSeekBar();
      if (frame % 15 === 0) updateMoment();
      if (report.trace.length === 1) report.clickToFirstFrameMs = now - playStart;
      if (frame === 60) rateFrom = { frame, now };
      if (rateFrom && frame % 60 === 0 && frame > rateFrom.frame) {
        report.framesPerSecond = (frame - rateFrom.frame) * 1000 / (now - rateFrom.now);
        report.workMsPerFrame = workMs / workFrames;
        if (!lockStep) updateLead(show);
      }
      if (shotFrames.has(frame)) {
        const pixels = context.getImageData(0, 0, WIDTH, HEIGHT).data;
        let text = '';
        for (let i = 0; i < pixels.length; i += 0x8000) {
          text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
        }
        report.shots[frame] = btoa(text);
      }
    },
  };

  function newInstance() {
    return createAfterglow({
      page: hooks,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), fail);
        return {};
      },
    });
  }

  // Without Web Audio the same blocks are taken, unheard, at the sound's own pace; it stops
  // while paused and goes on from where it stopped.
  function startSilentPump(instance, frames, why) {
    report.audio = 'none';
    report.sound = why;
    showNotice(`sound off: ${why}`);
    const pump = { timer: null, begun: 0, taken: 0 };
    pump.start = () => {
      pump.begun = performance.now() - pump.taken * frames / 44.1;
      pump.timer = setInterval(() => {
        const now = performance.now();
        const due = Math.floor((now - pump.begun) * 44.1 / frames);
        for (; pump.taken < due; pump.taken++) blockTaken(instance, now / 1000, instance._webAudioRender());
      }, 10);
    };
    pump.stop = () => clearInterval(pump.timer);
    silentPump = pump;
    if (!paused) pump.start();
  }

  // Sound. In a secure context (https, or localhost) an AudioWorklet plays the blocks on the
  // audio thread from a short queue that the page keeps topped up, so a busy page does not starve
  // it; elsewhere a ScriptProcessor takes each block on the page's thread as the device asks. Each
  // block lets the agents top the sound device up and takes 1,024 stereo frames from it.
  // The first play waits for the browser to start the sound; if it has not within a few
  // seconds (no device, a policy), the show plays by the page's clock and the sound takes over as
  // soon as the browser starts it. Paused, the sound takes no block and plays nothing.
  const SOUND_WAIT_MS = 4000;  // Firefox takes up to about two seconds to start its sound
  const QUEUE_BLOCKS = 3;      // the worklet's blocks beyond the one it plays: 70 ms
  const MAX_AHEAD_BLOCKS = 6;  // the most the worklet is taken to run ahead of the speaker: 140 ms

  function connectAudio(instance) {
    const frames = instance._webAudioBlockFrames();
    if (!audio) {
      startSilentPump(instance, frames, 'this browser has no Web Audio');
      return;
    }
    report.audio = { sampleRate: audio.sampleRate, blockFrames: frames, node: null };
    report.sound = null;
    let waiting = null;
    const running = () => {
      if (report.soundStartedMs === null) report.soundStartedMs = performance.now() - playStart;
    };
    if (audio.state === 'running') running();
    const whenRunning = () => {
      if (show !== instance || !waiting) return;
      if (audio.state === 'running') {
        running();
        clearTimeout(waiting);
        waiting = null;
        audio.removeEventListener('statechange', whenRunning);
        if (silentPump) {
          soundBack();
        } else {
          showNotice('');
          openSoundNode(instance, frames);
        }
      }
    };
    // The sound's node is made once the sound runs: Firefox can hang the page when a worklet's
    // node is made while its sound is still starting.
    if (audio.state !== 'running') {
      showNotice('starting the sound\u2026');
      audio.addEventListener('statechange', whenRunning);
      // Not started in time: on by the page's clock, and the sound comes in when the browser starts it.
      waiting = setTimeout(() => {
        if (show !== instance || audio.state === 'running' || paused) return;
        disconnectAudio();
        startSilentPump(instance, frames, 'the browser has not started it; it comes in as soon as it does');
        waiting = -1;
      }, SOUND_WAIT_MS);
    } else {
      showNotice('');
      openSoundNode(instance, frames);
    }
  }

  function openSoundNode(instance, frames) {
    const blockAt = instance._webAudioBlock() >> 1;
    let begun = false;
    // One block from the sound device, as two channels of floats.
    const take = (at) => {
      const got = instance._webAudioRender();
      const block = blockTaken(instance, at, got);
      const left = new Float32Array(frames);
      const right = new Float32Array(frames);
      const pcm = instance.HEAP16;
      for (let i = 0, j = blockAt; i < frames; i++, j += 2) {
        left[i] = pcm[j] / 32768;
        right[i] = pcm[j + 1] / 32768;
      }
      if (got > 0) {
        begun = true;
        report.musicBlocks += 1;
      }
      if (begun && got < frames) report.underruns += 1;
      return { block, left, right, got };
    };
    if (worklet && worklet.ready) {
      const node = new AudioWorkletNode(audio, 'afterglow-output', { numberOfInputs: 0, outputChannelCount: [2] });
      let posted = 0;
      let playing = 0;  // blocks the worklet has begun
      const waitingForTime = new Map();
      // The blocks are taken by the sound that is heard, a block's time apart, not as the audio
      // thread asks (some browsers run it in bursts of several blocks): the music clock, and so
      // the pictures drawn, move in even steps, while a queue of QUEUE_BLOCKS beyond what the
      // worklet has been seen to run ahead of the speaker takes up the audio thread's unevenness.
      // A queue about to run dry takes a block at once.
      const blockSeconds = frames / audio.sampleRate;
      let anchor = null;  // a block's number and when it began on the audio clock (again after a pause)
      let ahead = 0;      // the most blocks the worklet has begun before they were heard
      let paced = { at: audio.currentTime, from: 0 };
      const topUp = () => {
        if (paused || audioNode !== node) return;
        // Until the worklet says where it is (it keeps quiet for its first moments, and after a
        // pause it speaks at its next block), the blocks go one a block's time apart on the audio
        // clock: Chromium's starts some 0.8 s after the node is made while the show starts up, and
        // blocks paced by the page's clock meanwhile had queued that much in the worklet.
        let due = playing + QUEUE_BLOCKS + 1;
        if (!anchor) due = paced.from + Math.floor((audio.currentTime - paced.at) / blockSeconds) + QUEUE_BLOCKS + 1;
        const heard = anchor ? anchor.block + (audioClockAt(performance.now()) - anchor.at) / blockSeconds : NaN;
        if (Number.isFinite(heard)) {
          // (A clock that jumps cannot make the queue grow past a few blocks.)
          ahead = Math.min(MAX_AHEAD_BLOCKS, Math.max(ahead, playing - heard));
          due = Math.min(Math.floor(heard + ahead) + QUEUE_BLOCKS + 1, playing + QUEUE_BLOCKS + 1 + Math.ceil(ahead));
        }
        while (posted < due || posted - playing <= 1) {
          const { block, left, right } = take(null);
          if (block) waitingForTime.set(posted, block);
          node.port.postMessage({ block: { id: posted, frames, left, right } }, [left.buffer, right.buffer]);
          posted += 1;
        }
        // Again when the next block is due (a millisecond after, as timers round), so that each
        // is taken on time rather than at a polling timer's next tick; at least every 20 ms.
        const next = Number.isFinite(heard) ? (1 - (heard + ahead) % 1) * blockSeconds * 1000 + 1 : 5;
        clearTimeout(node.feeder);
        node.feeder = setTimeout(topUp, Math.min(next, 20));
      };
      node.reanchor = () => {
        anchor = null;
        paced = { at: audio.currentTime, from: playing };
      };
      node.port.onmessage = (event) => {
        const message = event.data;
        if (message.starved && begun && !paused) report.underruns += 1;
        if (message.begun === undefined) return;
        playing = message.begun + 1;
        if (!anchor) anchor = { block: message.begun, at: message.at };
        // This block and those begun before it unsaid (the worklet keeps quiet for its first
        // moments), a block's time apart.
        for (const [id, block] of waitingForTime) {
          if (id > message.begun) break;
          waitingForTime.delete(id);
          const before = (message.begun - id) * blockSeconds;
          block.at = message.at - before;
          if (block.frames > 0 && report.firstSoundMs === null) report.firstSoundMs = performance.now() - playStart - before * 1000;
        }
        topUp();
      };
      node.topUp = topUp;
      node.feeder = null;
      node.connect(audio.destination);
      audioNode = node;
      report.audio.node = 'AudioWorklet';
      topUp();
      return;
    }
    const node = audio.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = (event) => {
      if (paused) {  // silence, and the music clock stands
        for (let c = 0; c < 2; c++) event.outputBuffer.getChannelData(c).fill(0);
        return;
      }
      const { left, right, got } = take(event.playbackTime || audio.currentTime);
      if (got > 0 && report.firstSoundMs === null) report.firstSoundMs = performance.now() - playStart;
      event.outputBuffer.copyToChannel(left, 0);
      event.outputBuffer.copyToChannel(right, 1);
    };
    node.connect(audio.destination);
    audioNode = node;
    report.audio.node = 'ScriptProcessor';
  }

  // The old node's handler holds the whole instance: clear it, or every play keeps its memory.
  function disconnectAudio() {
    restartClock();
    if (audioNode) {
      audioNode.onaudioprocess = null;
      if (audioNode.port) {
        audioNode.port.onmessage = null;
        audioNode.port.postMessage({ end: true });
        clearTimeout(audioNode.feeder);
        audioNode.topUp = audioNode.reanchor = null;
      }
      audioNode.disconnect();
    }
    audioNode = null;
    if (silentPump) silentPump.stop();
    silentPump = null;
    blocks.length = 0;
    soundOpen = false;
  }

  // The browser started the sound after the show went on without it (or a gesture did): the
  // blocks go to the speakers from here on.
  function soundBack() {
    if (!show || !silentPump || !audio || paused) return;
    audio.resume().then(() => {
      if (audio.state !== 'running' || !show || !silentPump || paused) return;
      const instance = show;
      disconnectAudio();
      connectAudio(instance);
    }, () => {});
  }

  function makeAudio() {
    if (lockStep || audio) return;
    try {
      audio = new AudioContext({ sampleRate: 44100, latencyHint: 'interactive' });
      audio.resume().catch(() => {});
    } catch (e) {
      audio = null;
      return;
    }
    // The worklet's module, where the page may have one; until it has loaded, the page plays
    // through a ScriptProcessor.
    if (window.isSecureContext && audio.audioWorklet && typeof AudioWorkletNode === 'function') {
      worklet = { ready: false };
      worklet.loaded = audio.audioWorklet.addModule('soundworklet.js').then(() => {
        worklet.ready = true;
      }, () => {
        worklet = null;
      });
    }
  }

  // Plays the show in the next instance, from `start` (in --start's words, '' for the start);
  // after a jump, without the loading screen.
  let ended = 0;  // 1 when the last play ended by itself
  async function play(start = hash.start, afterJump = false) {
    if (report.state !== 'ready') return;
    report.state = 'playing';
    report.plays += 1;
    playStart = performance.now();
    report.soundStartedMs = report.firstSoundMs = null;
    makeAudio();
    hidePanel();
    const instance = show = await next;
    if (worklet) await worklet.loaded;
    try {
      if (!lockStep) connectAudio(instance);
      instance._webSoftenFlashes(softened ? 1 : 0);
      report.frames = 0;
      report.trace = [];
      position = 0;
      report.lead = null;
      resumedAt = workMs = workFrames = 0;
      rateFrom = null;
      ended = await instance.ccall('webRun', 'number', ['number', 'number', 'string', 'number'],
        [lockStep ? 1 : 0, frameLimit, start, lockStep || afterJump ? 0 : 1], { async: true });
    } catch (e) {
      disconnectAudio();
      show = null;
      fail(e);
      return;
    }
    disconnectAudio();
    held.clear();
    show = null;
    seekBar.hidden = true;
    stage.classList.remove('seeking');
    report.elapsedMs = performance.now() - playStart;
    if (!lockStep) {
      updateLead(instance);
      // The frames still waiting for their sound: the last one is shown at the next frame.
      await new Promise(requestAnimationFrame);
      animationFrame(instance, performance.now());
    }
    report.state = 'ended';
    if (lockStep) return;
    showNotice('');
    next = newInstance();
    await next;
    report.state = 'ready';
    // A jump, or a loop after the show ended by itself: straight on in the next instance.
    const jumped = jumpTo !== null;
    const again = jumped ? jumpTo : hash.loop && ended ? '' : null;
    jumpTo = null;
    note.hidden = true;
    if (again !== null) {
      play(again, jumped);
      return;
    }
    updateMoment();
    showPanel('end', TEXT.again, TEXT.againHint);
  }

  function pause(by) {
    if (!show || paused || lockStep) return;
    paused = true;
    pausedBy = by;
    pausedAt = performance.now();
    report.paused = true;
    if (audioNode && audioNode.port) audioNode.port.postMessage({ hold: true });
    if (audioNode) audio.suspend().catch(() => {});
    if (silentPump) silentPump.stop();
    document.title = 'Afterglow (paused)';
    showPanel('pause', TEXT.paused, TEXT.pausedHint);
  }

  // Resumes where it stopped, picture and sound together: the picture stays paused until the
  // browser has really started the sound again, however long that takes. If it will not without
  // a gesture, the page asks for a click.
  let resuming = false;
  async function resume() {
    if (!paused || resuming) return;
    if (audioNode && audio.state !== 'running') {
      resuming = true;
      showPanel('pause', TEXT.resuming, TEXT.pausedHint);
      let refused = false;
      await audio.resume().catch(() => {
        refused = true;
      });
      resuming = false;
      if (document.hidden) {  // hidden meanwhile: it stays paused until the tab is shown again
        pausedBy = 'hidden';
        audio.suspend().catch(() => {});
        return;
      }
      if (refused || audio.state !== 'running') {
        pausedBy = 'gesture';
        showPanel('pause', TEXT.resume, TEXT.pausedHint);
        return;
      }
    }
    if (!paused || !show) return;
    paused = false;
    pausedBy = null;
    report.paused = false;
    show._webPaused(Math.round(performance.now() - pausedAt));
    if (audioNode && audioNode.port) {
      audioNode.port.postMessage({ hold: false });
      audioNode.reanchor();
      restartClock();
      audioNode.topUp();
    }
    if (silentPump) silentPump.start();
    document.title = 'Afterglow';
    hidePanel();
    if (heldFrame) {
      const frame = heldFrame;
      heldFrame = null;
      requestAnimationFrame(frame);
    }
  }

  function togglePause(by) {
    if (paused) resume();
    else pause(by);
  }

  // A jump key: the running show ends as START would, behind its last picture, and the next
  // instance catches up to the chosen part.
  function jump(start) {
    if (!show || jumpTo !== null) return;
    if (paused) resume();  // the show reads START only when it runs
    jumpTo = start;
    show._webButton(BUTTON.START, 1);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  }

  function release(code) {
    const button = held.get(code);
    held.delete(code);
    if (show && button !== undefined && ![...held.values()].includes(button)) show._webButton(button, 0);
  }

  // The panel: start, play again, resume; a click while loading starts the show once it has.
  function panelClicked() {
    lastPanelClick = performance.now();
    if (report.state === 'loading') {
      startWanted = true;
      makeAudio();  // inside the gesture, so the sound may start later
      panel.querySelector('.hint').textContent = 'it starts as soon as it has loaded';
      return;
    }
    if (paused) resume();
    else play();
  }

  // A click on the picture while it plays: a tap pauses; a click may turn the sound on.
  function stageClicked(event) {
    if (event.target !== canvas || !show) return;
    if (touch) togglePause('tap');
    else soundBack();
  }

  window.addEventListener('resize', fit);
  stage.addEventListener('dblclick', (event) => {
    // The second click of a double-click on "click to start" lands on the picture: not fullscreen.
    if (touch || performance.now() - lastPanelClick < 800 || event.target === fullscreenButton ||
        event.target === softenButton || seekBar.contains(event.target)) return;
    toggleFullscreen();
  });
  panel.addEventListener('click', panelClicked);
  stage.addEventListener('click', stageClicked);
  notice.addEventListener('click', soundBack);
  // A click copies the link (right-click offers the browser's own "copy link" too).
  moment.addEventListener('click', (event) => {
    event.preventDefault();
    if (event.detail > 0) moment.blur();
    if (navigator.clipboard) navigator.clipboard.writeText(moment.href).catch(() => {});
    moment.classList.add('copied');
    setTimeout(() => moment.classList.remove('copied'), 1500);
  });
  fullscreenButton.addEventListener('click', (event) => {
    event.stopPropagation();
    if (event.detail > 0) fullscreenButton.blur();  // clicked: Enter and Space stay the show's
    toggleFullscreen();
  });
  softenButton.addEventListener('click', (event) => {
    event.stopPropagation();
    if (event.detail > 0) softenButton.blur();
    setSoftened(!softened);
  });
  fullscreenButton.hidden = lockStep || !document.documentElement.requestFullscreen;
  // The button stays out of the picture while it plays, until the pointer moves.
  let awakeTimer = null;
  stage.addEventListener('pointermove', () => {
    stage.classList.add('awake');
    clearTimeout(awakeTimer);
    awakeTimer = setTimeout(() => stage.classList.remove('awake'), 2500);
  });
  stage.addEventListener('pointermove', touchSeekBar);
  stage.addEventListener('pointerdown', touchSeekBar);  // a tap
  seekBar.addEventListener('pointerdown', (event) => {
    if (!show) return;
    dragging = true;
    seekBar.setPointerCapture(event.pointerId);
    dragPosition = seekPositionAt(event);
    touchSeekBar();
  });
  seekBar.addEventListener('pointermove', (event) => {
    if (!dragging) return;
    dragPosition = seekPositionAt(event);
    drawSeekBar();
  });
  seekBar.addEventListener('pointerup', (event) => {
    if (!dragging) return;
    dragging = false;
    seek(seekPositionAt(event));
    touchSeekBar();
  });
  seekBar.addEventListener('pointercancel', () => {
    dragging = false;
  });
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) pause('hidden');
    else if (paused && pausedBy === 'hidden') resume();
  });
  window.addEventListener('keydown', (event) => {
    if (event.key === 'F11') {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (lockStep) return;
    // Enter and Space on a control that has the focus are that control's (Space on the link too).
    const focused = document.activeElement;
    if ((event.key === 'Enter' || event.key === ' ') && focused && focused.matches('button, a[href]')) {
      if (event.key === ' ' && focused.matches('a[href]')) {
        event.preventDefault();
        if (!event.repeat) focused.click();
      }
      return;
    }
    if ((event.key === 'f' || event.key === 'F') && !event.ctrlKey && !event.metaKey && !event.altKey) {
      if (!event.repeat) setSoftened(!softened);
      return;
    }
    if (!show) {
      if ((event.key === 'Enter' || event.key === ' ') && !event.repeat) {
        event.preventDefault();
        panelClicked();
      } else if (event.key in JUMPS && !event.repeat && report.state === 'ready') {
        play(JUMPS[event.key]);
      }
      return;
    }
    if (event.key in JUMPS && !event.repeat) {
      event.preventDefault();
      jump(JUMPS[event.key]);
      return;
    }
    if (event.key === ' ') {
      event.preventDefault();
      if (!event.repeat) togglePause('key');
      return;
    }
    if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
      event.preventDefault();
      touchSeekBar();
      if (!event.repeat) seek(position + (event.key === 'ArrowLeft' ? -SEEK_STEP : SEEK_STEP));
      return;
    }
    const button = KEYS[event.key];
    if (button === undefined) return;
    event.preventDefault();
    if (paused) resume();  // START and the volume act on the running show
    if (held.get(event.code) === button) return;
    held.set(event.code, button);
    show._webButton(button, 1);
  });
  window.addEventListener('keyup', (event) => release(event.code));
  window.addEventListener('blur', () => [...held.keys()].forEach(release));

  fit();
  setSoftened(softened);
  if (touch) panel.querySelector('.warning .key').hidden = true;
  if (lockStep) panel.hidden = true;
  else showPanel('start', 'loading\u2026', TEXT.hint);
  compile().then((module) => {
    compiled = module;
    next = newInstance();
    return next;
  }).then((instance) => {
    setUpSeekBar(instance);
    report.state = 'ready';
    checkAddress(instance);
    if (lockStep || startWanted) play();
    else showPanel('start', TEXT.start, TEXT.hint);
  }, fail);
})();
