// The page's sound on the audio thread: plays the blocks the page posts (1,024 stereo frames
// each), one after the other, and tells the page when each one begins on the audio clock, so that
// it can tell which music position is being heard. With no block at hand it plays silence and
// says so; while held (the show is paused) it plays silence and keeps its blocks.
'use strict';

const QUIET_QUANTA = 100;  // 128 frames each: 0.29 s

class AfterglowOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];      // { id, frames, left, right }: posted, not yet begun
    this.block = null;    // the block being played
    this.offset = 0;      // its next frame
    this.holding = false;
    this.starved = false;  // the last quantum found no block: said once until one comes
    this.ended = false;    // the play is over: the processor ends, and its node can go
    // Quiet for the sound's first moments: Firefox can hang the page when the worklet messages it
    // while its sound is starting. Then the block being played is told, with when it began.
    this.quiet = QUIET_QUANTA;
    this.blockAt = 0;
    this.port.onmessage = (event) => {
      const message = event.data;
      if (message.block) this.queue.push(message.block);
      if ('hold' in message) this.holding = message.hold;
      if (message.end) this.ended = true;
    };
  }

  process(inputs, outputs) {
    if (this.ended) return false;
    if (this.quiet > 0 && --this.quiet === 0 && this.block) this.port.postMessage({ begun: this.block.id, at: this.blockAt });
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    if (this.holding) return true;  // the outputs come zeroed: silence
    for (let i = 0; i < left.length;) {
      if (!this.block) {
        this.block = this.queue.shift() || null;
        this.offset = 0;
        if (!this.block) {
          if (!this.starved && !this.quiet) this.port.postMessage({ starved: true });
          this.starved = true;
          break;
        }
        this.starved = false;
        this.blockAt = currentTime + i / sampleRate;
        if (!this.quiet) this.port.postMessage({ begun: this.block.id, at: this.blockAt });
      }
      const n = Math.min(left.length - i, this.block.frames - this.offset);
      left.set(this.block.left.subarray(this.offset, this.offset + n), i);
      right.set(this.block.right.subarray(this.offset, this.offset + n), i);
      i += n;
      this.offset += n;
      if (this.offset >= this.block.frames) this.block = null;
    }
    return true;
  }
}

registerProcessor('afterglow-output', AfterglowOutput);
