// The page around the show: loads the WebAssembly build, opens on a "click to start" screen (a
// browser starts sound only after a gesture), runs the show in real time with Web Audio, and offers
// to play it again at the end. Each play runs a fresh instance of the compiled module, since the
// show builds its static tables once per run.
//
// The address's hash chooses where the show starts and whether it loops: #part6 (or #p6), #t=83.5
// (or #t=1:23.5) and #loop, joined by '&' (#part6&loop). Up to the start point the show plays in
// lock-step, drawn but not shown, after the loading screen; a note shows how far it has come when
// that takes more than about half a second. Keys 1-9, 0 and Home jump to parts 1-9, part 10 and
// the start by the same catch-up, in a fresh instance. "Link to this moment" offers the address
// of the music time on screen, while playing or paused and on the end screen.
//
// ?headless[&frames=N][&shots=F1,F2,...]: the deterministic mode. It starts at once, without sound,
// lock-step like the headless board, and reports every frame's trace line (and the canvas's pixels
// at the frames listed in shots) in window.afterglow for the browser test.
'use strict';

(function () {
  const WIDTH = 320;
  const HEIGHT = 240;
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

  // The hash: its start point (in --start's words, '' for the start) and whether to loop.
  function readHash() {
    const out = { start: '', loop: false };
    for (const item of location.hash.replace(/^#/, '').split('&')) {
      if (item === 'loop') out.loop = true;
      else if (/^(part|p)\d+$/.test(item)) out.start = item;
      else if (item.startsWith('t=')) out.start = decodeURIComponent(item.slice(2));
    }
    return out;
  }

  const params = new URLSearchParams(location.search);
  const lockStep = params.has('headless');
  const frameLimit = Math.max(0, parseInt(params.get('frames') || '0', 10) || 0);
  const hash = readHash();
  window.addEventListener('hashchange', () => Object.assign(hash, readHash()));
  const shotFrames = new Set((params.get('shots') || '').split(',').filter((s) => s).map(Number));

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const panel = document.getElementById('panel');
  const note = document.getElementById('note');
  const moment = document.getElementById('moment');
  const context = canvas.getContext('2d', { alpha: false, willReadFrequently: lockStep });
  const image = context.createImageData(WIDTH, HEIGHT);

  // What the page reports; the browser test reads it.
  const report = window.afterglow = {
    mode: lockStep ? 'lock-step' : 'real time',
    state: 'loading',   // loading, ready, playing, ended, failed
    frames: 0,          // frames shown in this play
    trace: [],          // one trace line per frame: "frame position part cue hash"
    shots: {},          // lock-step: frame -> the canvas's RGBA pixels (base64) after that frame
    clickToFirstFrameMs: null,
    catchUpMs: null,    // the last catch-up: from its first unshown frame to the first shown
    framesPerSecond: null,
    workMsPerFrame: null,  // the show's own time per frame, between two waits
    audio: null,           // sample rate and block of the audio callback, or 'none'
    musicBlocks: 0,        // audio blocks that carried music
    underruns: 0,          // audio blocks that ran short after the music began
    elapsedMs: null,
    error: null,
  };

  let compiled = null;  // the WebAssembly module, compiled once
  let next = null;      // a promise of the instance for the next play
  let show = null;      // the running instance
  let audio = null;     // the AudioContext, made on the first click and kept
  let audioNode = null;
  let silentPump = null;
  let playStart = 0;
  const held = new Map();  // key code -> button
  let jumpTo = null;       // after a jump key: where the next instance starts
  let position = 0;        // the music position of the frame on screen

  // Integer scaling in device pixels, centred on black.
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min(innerWidth * dpr / WIDTH, innerHeight * dpr / HEIGHT)));
    stage.style.width = (WIDTH * scale / dpr) + 'px';
    stage.style.height = (HEIGHT * scale / dpr) + 'px';
    stage.style.setProperty('--unit', (scale / dpr) + 'px');
  }

  function showPanel(kind, text) {
    panel.className = kind;
    panel.querySelector('.go').textContent = text;
    panel.hidden = false;
  }

  function fail(message) {
    report.state = 'failed';
    report.error = String(message);
    showPanel('end', 'cannot play here: ' + report.error);
  }

  async function compile() {
    try {
      return await WebAssembly.compileStreaming(fetch('afterglow.wasm'));
    } catch (e) {  // a host that serves .wasm with another type
      const response = await fetch('afterglow.wasm');
      return WebAssembly.compile(await response.arrayBuffer());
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
      } else {
        requestAnimationFrame(resume);
      }
    },

    frameShown(frame, rgba, line) {
      if (jumpTo !== null) return;  // the end of a run a jump leaves: the picture stays
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      const now = performance.now();
      report.frames = frame;
      report.trace.push(line.trimEnd());
      position = Number(line.split(' ')[1]);
      if (frame % 15 === 0) updateMoment();
      if (report.trace.length === 1) report.clickToFirstFrameMs = now - playStart;
      if (frame === 60) rateFrom = { frame, now };
      if (rateFrom && frame % 60 === 0 && frame > rateFrom.frame) {
        report.framesPerSecond = (frame - rateFrom.frame) * 1000 / (now - rateFrom.now);
        report.workMsPerFrame = workMs / workFrames;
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

  // Without Web Audio the same blocks are taken, unheard, at the sound's own pace.
  function startSilentPump(instance, frames) {
    report.audio = 'none';
    const begun = performance.now();
    let taken = 0;
    silentPump = setInterval(() => {
      const due = Math.floor((performance.now() - begun) * 44.1 / frames);
      for (; taken < due; taken++) instance._webAudioRender();
    }, 10);
  }

  // Sound: a ScriptProcessor on the main thread, where the show lives. Each callback lets the
  // agents top the sound device up and takes one block of 16-bit stereo from it.
  function connectAudio(instance) {
    const frames = instance._webAudioBlockFrames();
    const blockAt = instance._webAudioBlock() >> 1;
    if (!audio) {
      startSilentPump(instance, frames);
      return;
    }
    report.audio = { sampleRate: audio.sampleRate, blockFrames: frames };
    let begun = false;
    audioNode = audio.createScriptProcessor(frames, 0, 2);
    audioNode.onaudioprocess = (event) => {
      const got = instance._webAudioRender();
      const block = instance.HEAP16;
      const left = event.outputBuffer.getChannelData(0);
      const right = event.outputBuffer.getChannelData(1);
      for (let i = 0, j = blockAt; i < frames; i++, j += 2) {
        left[i] = block[j] / 32768;
        right[i] = block[j + 1] / 32768;
      }
      if (got > 0) {
        begun = true;
        report.musicBlocks += 1;
      }
      if (begun && got < frames) report.underruns += 1;
    };
    audioNode.connect(audio.destination);
    // A browser that keeps the sound suspended would hold the music clock: play on unheard.
    setTimeout(() => {
      if (audio.state !== 'running' && show === instance && audioNode) {
        disconnectAudio();
        startSilentPump(instance, frames);
      }
    }, 1000);
  }

  function disconnectAudio() {
    if (audioNode) audioNode.disconnect();
    audioNode = null;
    clearInterval(silentPump);
    silentPump = null;
  }

  // Plays the show in the next instance, from `start` (in --start's words, '' for the start);
  // after a jump, without the loading screen.
  let ended = 0;  // 1 when the last play ended by itself
  async function play(start = hash.start, afterJump = false) {
    if (report.state !== 'ready') return;
    report.state = 'playing';
    playStart = performance.now();
    if (!lockStep && !audio) {
      try {
        audio = new AudioContext({ sampleRate: 44100, latencyHint: 'interactive' });
        audio.resume();
      } catch (e) {
        audio = null;
      }
    }
    panel.hidden = true;
    try {
      show = await next;
      if (!lockStep) connectAudio(show);
      report.frames = 0;
      report.trace = [];
      position = 0;
      resumedAt = workMs = workFrames = 0;
      rateFrom = null;
      ended = await show.ccall('webRun', 'number', ['number', 'number', 'string', 'number'],
        [lockStep ? 1 : 0, frameLimit, start, lockStep || afterJump ? 0 : 1], { async: true });
    } catch (e) {
      disconnectAudio();
      fail(e);
      return;
    }
    disconnectAudio();
    held.clear();
    show = null;
    report.elapsedMs = performance.now() - playStart;
    report.state = 'ended';
    if (lockStep) return;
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
    showPanel('end', 'play again');
  }

  // A jump key: the running show ends as START would, behind its last picture, and the next
  // instance catches up to the chosen part.
  function jump(start) {
    if (!show || jumpTo !== null) return;
    jumpTo = start;
    show._webButton(BUTTON.START, 1);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
  }

  function release(code) {
    const button = held.get(code);
    held.delete(code);
    if (show && button !== undefined && ![...held.values()].includes(button)) show._webButton(button, 0);
  }

  window.addEventListener('resize', fit);
  stage.addEventListener('dblclick', toggleFullscreen);
  panel.addEventListener('click', () => play());
  // A click copies the link (right-click offers the browser's own "copy link" too).
  moment.addEventListener('click', (event) => {
    event.preventDefault();
    if (navigator.clipboard) navigator.clipboard.writeText(moment.href).catch(() => {});
    moment.classList.add('copied');
    setTimeout(() => moment.classList.remove('copied'), 1500);
  });
  window.addEventListener('keydown', (event) => {
    if (event.key === 'F11') {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (lockStep) return;
    if (!show) {
      if ((event.key === 'Enter' || event.key === ' ') && !event.repeat) play();
      else if (event.key in JUMPS && !event.repeat && report.state === 'ready') play(JUMPS[event.key]);
      return;
    }
    if (event.key in JUMPS && !event.repeat) {
      event.preventDefault();
      jump(JUMPS[event.key]);
      return;
    }
    const button = KEYS[event.key];
    if (button === undefined) return;
    event.preventDefault();
    if (held.get(event.code) === button) return;
    held.set(event.code, button);
    show._webButton(button, 1);
  });
  window.addEventListener('keyup', (event) => release(event.code));
  window.addEventListener('blur', () => [...held.keys()].forEach(release));

  fit();
  if (lockStep) panel.hidden = true;
  compile().then((module) => {
    compiled = module;
    next = newInstance();
    return next;
  }).then(() => {
    report.state = 'ready';
    if (lockStep) play();
    else showPanel('start', 'click to start');
  }, fail);
})();
