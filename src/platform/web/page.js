// The page around the show: loads the WebAssembly build, opens on a "click to start" screen (a
// browser starts sound only after a gesture), runs the show in real time with Web Audio, and offers
// to play it again at the end. Each play runs a fresh instance of the compiled module, since the
// show builds its static tables once per run.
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

  const params = new URLSearchParams(location.search);
  const lockStep = params.has('headless');
  const frameLimit = Math.max(0, parseInt(params.get('frames') || '0', 10) || 0);
  const shotFrames = new Set((params.get('shots') || '').split(',').filter((s) => s).map(Number));

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const panel = document.getElementById('panel');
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

  // Frame-time bookkeeping: the show's work between two waits, and the rate of shown frames.
  let resumedAt = 0;
  let workMs = 0;
  let workFrames = 0;
  let rateFrom = null;

  const hooks = {
    // The vertical sync: real time waits for the browser's next frame; lock-step only yields.
    waitForFrame(wake) {
      const now = performance.now();
      if (resumedAt) {
        workMs += now - resumedAt;
        workFrames += 1;
      }
      const resume = () => {
        resumedAt = performance.now();
        wake();
      };
      if (lockStep) {
        wakeAfterYield = resume;
        channel.port2.postMessage(0);
      } else {
        requestAnimationFrame(resume);
      }
    },

    frameShown(frame, rgba, line) {
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      const now = performance.now();
      report.frames = frame;
      report.trace.push(line.trimEnd());
      if (frame === 1) report.clickToFirstFrameMs = now - playStart;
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

  async function play() {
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
      resumedAt = workMs = workFrames = 0;
      rateFrom = null;
      await show.ccall('webRun', 'number', ['number', 'number'], [lockStep ? 1 : 0, frameLimit], { async: true });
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
    showPanel('end', 'play again');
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
  panel.addEventListener('click', play);
  window.addEventListener('keydown', (event) => {
    if (event.key === 'F11') {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (lockStep) return;
    if (!show) {
      if ((event.key === 'Enter' || event.key === ' ') && !event.repeat) play();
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
