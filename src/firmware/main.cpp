// The firmware's program: the window is this processor's own address space from address 0, and
// the decoder side (src/audio/decoder.cpp, the same source as the PC boards' agent) runs on it.
#include "audio/decoder.h"
#include "audio/musicblock.h"
#include "firmware.h"

uint8_t* coprocessorWindowPointer = nullptr;  // address 0: windowAt works in plain integers
MusicBlock* musicBlock = nullptr;

extern "C" [[noreturn]] void firmwareMain() {
  musicBlock = reinterpret_cast<MusicBlock*>(windowAt(MUSIC_BLOCK_OFFSET));
  for (;;) {
    if (!decoderStep()) firmwareIdle();
  }
}

// A full barrier for the block's acquire and release words. The shared memory is uncached and
// unbuffered; draining the write buffer also orders the stores made through it.
extern "C" void __sync_synchronize() { asm volatile("mcr p15, 0, %0, c7, c10, 4" : : "r"(0) : "memory"); }
