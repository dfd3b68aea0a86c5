// The main side's control of the block itself: set-up, loading a stream, play. It touches only
// the block and the window, so the firmware's emulation test drives the decoder side with it too.
#include <cstring>

#include "audio/musicblock.h"
#include "board/board.h"

void initMusicBlock() {
  MusicBlock& b = *musicBlock;
  storeWord(b.dataOffset, STREAM_OFFSET);
  storeWord(b.full2, 0);
  storeWord(b.volume, START_VOLUME);
  storeWord(b.quit, 0);
  storeWord(b.play, 0);
  storeWord(b.restart, 0);
  storeWord(b.loaded, 0);
  storeWord(b.dataLength, 0);
  storeWord(b.full1, 0);
  std::memset(b.pcm1, 0, sizeof b.pcm1);
  std::memset(b.pcm2, 0, sizeof b.pcm2);
}

void loadStreamBytes(const uint8_t* data, uint32_t length) {
  MusicBlock& b = *musicBlock;
  if (length > STREAM_MAX_BYTES) length = STREAM_MAX_BYTES;
  storeWord(b.loaded, 0);
  const uint32_t offset = loadWord(b.dataOffset);
  if (length && offset <= COPROCESSOR_WINDOW_BYTES - length) {
    std::memcpy(windowAt(offset), data, length);
  }
  storeWord(b.loaded, 1);
  storeWord(b.dataLength, static_cast<int32_t>(length));
  storeWord(b.restart, 1);
}

void setPlay(int32_t play) { storeWord(musicBlock->play, play); }
