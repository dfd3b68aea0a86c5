// The main side of the co-processor: register steps, block set-up, firmware and stream loading.
#include "audio/musicblock.h"

#include <cstring>

#include "audio/decoder.h"
#include "fx2d/bank.h"
#include "platform/board.h"
#include "runtime/registers.h"

namespace {
// What the block pointer shows before the window is mapped.
MusicBlock blankBlock = {
    .quit = 0,
    .play = 0,
    .restart = 0,
    .loaded = 0,
    .volume = START_VOLUME,
    .position = 0,
    .dataOffset = STREAM_OFFSET,
    .dataLength = 0,
    .full1 = 0,
    .pcm1 = {},
    .full2 = 0,
    .pcm2 = {},
};
}  // namespace

uint8_t* coprocessorWindowPointer = nullptr;
MusicBlock* musicBlock = &blankBlock;

void holdCoprocessor() {
  RegisterBus& r = board().registers();
  r.write16(REG_COPROCESSOR_RESET, 0x0083);
  r.write16(REG_CLOCK_ENABLE, static_cast<uint16_t>(r.read16(REG_CLOCK_ENABLE) & ~COPROCESSOR_CLOCK));
}

void releaseCoprocessor() {
  RegisterBus& r = board().registers();
  r.write16(REG_COPROCESSOR_RESET, 0x0003);
  r.write16(REG_CLOCK_ENABLE, static_cast<uint16_t>(r.read16(REG_CLOCK_ENABLE) | COPROCESSOR_CLOCK));
}

void mapCoprocessorWindow() {
  holdCoprocessor();
  coprocessorWindowPointer = board().coprocessorWindow();
  musicBlock = reinterpret_cast<MusicBlock*>(coprocessorWindowPointer + MUSIC_BLOCK_OFFSET);
}

void unmapCoprocessorWindow() {
  if (!coprocessorWindowPointer) return;
  musicBlock = &blankBlock;
  coprocessorWindowPointer = nullptr;
  board().unmapCoprocessorWindow();
}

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

void bootCoprocessor() {
  holdCoprocessor();
  RegisterBus& r = board().registers();
  r.write16(REG_DUAL_INT_PENDING1, 0xFFFF);
  r.write16(REG_DUAL_INT_ENABLE0, 0);
  r.write16(REG_DUAL_INT_ENABLE1, 0);
  r.write16(REG_DUAL_INT_PENDING0, 0xFFFF);
  const uint32_t size = bankFirmware.size < FIRMWARE_MAX_BYTES ? bankFirmware.size : FIRMWARE_MAX_BYTES;
  if (size) std::memcpy(coprocessorWindowPointer + FIRMWARE_OFFSET, bankFirmware.data, size);
  // Where the decoder side is not the co-processor, loading its firmware is this: it starts
  // afresh when it is released.
  resetDecoder();
  releaseCoprocessor();
  board().sleepMilliseconds(10);
}

void loadStreamBytes(const uint8_t* data, uint32_t length) {
  MusicBlock& b = *musicBlock;
  if (length > STREAM_MAX_BYTES) length = STREAM_MAX_BYTES;
  storeWord(b.loaded, 0);
  const uint32_t offset = loadWord(b.dataOffset);
  if (length && offset <= COPROCESSOR_WINDOW_BYTES - length) {
    std::memcpy(coprocessorWindowPointer + offset, data, length);
  }
  storeWord(b.loaded, 1);
  storeWord(b.dataLength, static_cast<int32_t>(length));
  storeWord(b.restart, 1);
}

void loadStream() { loadStreamBytes(bankMusicStream.data, bankMusicStream.size); }

void setPlay(int32_t play) { storeWord(musicBlock->play, play); }
