// Starting and stopping the music, the music clock, the volume and its bar.
#include "audio/music.h"

#include "audio/audiothread.h"
#include "audio/musicblock.h"
#include "board/board.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"

uint8_t volumeBarPending = 0;

namespace {
void reach(void (*checkpoint)(int), int at) {
  if (checkpoint) checkpoint(at);
}
}  // namespace

void startMusic(void (*checkpoint)(int)) {
  mapCoprocessorWindow();
  prepareAudio();
  // Without an audio thread the show goes on as without a device: no music, the clock standing.
  if (!board().startAgent(AGENT_AUDIO, audioStep)) audioPhase.store(AUDIO_ENDED, std::memory_order_release);
  // Hand-shake instead of a fixed sleep: the stream may be loaded only once the audio side has
  // set up the block (or has given up for want of a device).
  while (audioPhase.load(std::memory_order_acquire) == AUDIO_OPENING) board().sleepMilliseconds(1);
  reach(checkpoint, 152);
  loadStream();
  reach(checkpoint, 165);
  setPlay(1);
  reach(checkpoint, 188);
  board().sleepMilliseconds(10);
  reach(checkpoint, 192);
}

void stopMusic() {
  setPlay(0);
  audioStopRequest.store(1);
  while (audioRunning.load() != 0) board().sleepMilliseconds(10);
  board().stopAgent(AGENT_AUDIO);
}

uint32_t musicPosition() { return loadWord(musicBlock->position); }

int getVolume() {
  const int32_t v = loadWord(musicBlock->volume);
  return v < 0 ? 0 : v > 255 ? 255 : v;
}

void setVolume(int volume) { storeWord(musicBlock->volume, static_cast<int32_t>(volume & 0xFF)); }

void volumeUp() {
  volumeBarPending = 1;
  const int v = getVolume() + 2;
  setVolume(v > 254 ? 255 : v);
}

void volumeDown() {
  volumeBarPending = 1;
  const int v = getVolume() - 2;
  setVolume(v <= 0 ? 0 : v);
}

void drawVolumeBar() {
  const int32_t e = getVolume() + 22;
  setColour(0x0CCF);
  for (int32_t x = 22; x < e; ++x) drawLine(x, 190, x, 200);
  setColour(0x0113);
  for (int32_t x = e; x <= 277; ++x) drawLine(x, 190, x, 200);
}
