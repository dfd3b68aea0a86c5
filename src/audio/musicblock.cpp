// The main side of the co-processor: the window, its register steps, booting the firmware and
// loading the built-in stream.
#include "audio/musicblock.h"

#include <cstring>

#include "board/board.h"
#include "fx2d/bank.h"
#include "hardware/registers.h"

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

// The clock register is read, masked and written back so that the other clock bits keep their
// values.
void holdCoprocessor() {
  RegisterBus& r = board().registers();
  r.write16(REG_COPROCESSOR_RESET, COPROCESSOR_HOLD);
  r.write16(REG_CLOCK_ENABLE, static_cast<uint16_t>(r.read16(REG_CLOCK_ENABLE) & ~COPROCESSOR_CLOCK));
}

void releaseCoprocessor() {
  RegisterBus& r = board().registers();
  r.write16(REG_COPROCESSOR_RESET, COPROCESSOR_RUN);
  r.write16(REG_CLOCK_ENABLE, static_cast<uint16_t>(r.read16(REG_CLOCK_ENABLE) | COPROCESSOR_CLOCK));
}

// Nothing is copied from the blank block, so a volume set before this call is lost; initMusicBlock
// must fill the mapped block before it is used.
void mapCoprocessorWindow() {
  holdCoprocessor();
  coprocessorWindowPointer = board().coprocessorWindow();
  musicBlock = reinterpret_cast<MusicBlock*>(coprocessorWindowPointer + MUSIC_BLOCK_OFFSET);
}

void unmapCoprocessorWindow() {
  if (!coprocessorWindowPointer) return;
  // Both pointers change before the board drops the window, so a later musicPosition or getVolume
  // reads the blank block instead of unmapped memory. A second call returns early on the null
  // pointer.
  musicBlock = &blankBlock;
  coprocessorWindowPointer = nullptr;
  board().unmapCoprocessorWindow();
}

// Needs the window mapped, since windowAt adds the offset even to a null pointer.
void bootCoprocessor() {
  holdCoprocessor();
  RegisterBus& r = board().registers();
  r.write16(REG_DUAL_INT_PENDING1, 0xFFFF);
  r.write16(REG_DUAL_INT_ENABLE0, 0);
  r.write16(REG_DUAL_INT_ENABLE1, 0);
  r.write16(REG_DUAL_INT_PENDING0, 0xFFFF);
  // An image over 0xF0000 bytes (983,040) is cut there, which keeps the copy below the stack's
  // region.
  const uint32_t size = bankFirmware.size < FIRMWARE_MAX_BYTES ? bankFirmware.size : FIRMWARE_MAX_BYTES;
  if (size) std::memcpy(windowAt(FIRMWARE_OFFSET), bankFirmware.data, size);
  // Released only after the copy, so the co-processor never runs a half-written image.
  releaseCoprocessor();
  board().sleepMilliseconds(10);
}

void loadStream() { loadStreamBytes(bankMusicStream.data, bankMusicStream.size); }
