// The control block shared with the decoder side, the co-processor window it lives in, and the
// main side's operations on both: mapping, set-up, boot, loading the stream, play.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Offsets in the co-processor window (its address 0 is the start of the window).
constexpr uint32_t FIRMWARE_OFFSET = 0x000000;
constexpr uint32_t FIRMWARE_STACK_TOP = 0x100000;   // the firmware's stack grows down from here
constexpr uint32_t FIRMWARE_STACK_BYTES = 0x10000;  // reserved below the top
// The image and its zeroed data must end below the stack's region.
constexpr uint32_t FIRMWARE_MAX_BYTES = FIRMWARE_STACK_TOP - FIRMWARE_STACK_BYTES;
constexpr uint32_t DECODER_ARENA_OFFSET = 0x14C000;  // the decoder library's working memory
constexpr uint32_t MUSIC_BLOCK_OFFSET = 0x200000;
constexpr uint32_t DECODER_ARENA_BYTES = MUSIC_BLOCK_OFFSET - DECODER_ARENA_OFFSET;
constexpr uint32_t SCRATCH_OFFSET = 0x3CC000;
constexpr uint32_t STREAM_OFFSET = 0x700000;
constexpr uint32_t RING_OFFSET = 0xE00000;
constexpr uint32_t RING_SAMPLES = 50'000;
constexpr uint32_t STREAM_MAX_BYTES = RING_OFFSET - STREAM_OFFSET;

constexpr int32_t START_VOLUME = 180;  // of 0..255
constexpr int PCM_SAMPLES = 4096;      // per buffer: 2,048 stereo frames, 8,192 bytes

// Every field is a naturally aligned little-endian 32-bit word, read and written whole.
struct MusicBlock {
  int32_t quit;
  int32_t play;
  int32_t restart;
  int32_t loaded;
  int32_t volume;
  uint32_t position;    // samples handed out since the last restart: the music clock
  uint32_t dataOffset;  // where the stream lies in the window
  int32_t dataLength;
  int32_t full1;
  int16_t pcm1[PCM_SAMPLES];
  int32_t full2;
  int16_t pcm2[PCM_SAMPLES];
};
static_assert(sizeof(MusicBlock) == 16'424);
static_assert(offsetof(MusicBlock, position) == 20);
static_assert(offsetof(MusicBlock, dataLength) == 28);
static_assert(offsetof(MusicBlock, full1) == 32 && offsetof(MusicBlock, pcm1) == 36);
static_assert(offsetof(MusicBlock, full2) == 8228 && offsetof(MusicBlock, pcm2) == 8232);

// The block's words are shared by three agents without locks. A word is stored with release and
// loaded with acquire, so data written before a flag is seen by whoever sees the flag. The
// compiler's atomic built-ins do what std::atomic_ref does; the web build's C++ library lacks it.
template <typename T>
inline T loadWord(T& word) {
  return __atomic_load_n(&word, __ATOMIC_ACQUIRE);
}
template <typename T>
inline void storeWord(T& word, std::type_identity_t<T> value) {
  __atomic_store_n(&word, value, __ATOMIC_RELEASE);
}

// The window (null while unmapped) and the block in it. Before the window is mapped the block
// pointer shows a blank block of static storage, so readers never see null. On the co-processor
// itself the window is its own address space, from address 0.
extern uint8_t* coprocessorWindowPointer;
extern MusicBlock* musicBlock;

// Where an offset of the window lies. Integer arithmetic, so that the co-processor's window at
// address 0 is reached as any other.
inline uint8_t* windowAt(uint32_t offset) {
  return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(coprocessorWindowPointer) + offset);
}

// Main side, over the registers and the bank (musicblock.cpp).
void holdCoprocessor();
void releaseCoprocessor();
void mapCoprocessorWindow();
// The audio side's last act: the board lets go of the window, and the block pointer shows the
// blank block again.
void unmapCoprocessorWindow();
void bootCoprocessor();
void loadStream();
// Main side, over the block and the window alone (blockcontrol.cpp; the firmware's emulation
// test plays the main side with these too).
void initMusicBlock();
// Copies a stream into the window and signals it; loadStream hands it the built-in stream.
void loadStreamBytes(const uint8_t* data, uint32_t length);
void setPlay(int32_t play);
