// The decoder loop over the music block: restart, output, open, decode. The integer Ogg Vorbis
// decoder reads the stream in the window as a seekable memory file. The same source is the PC
// boards' decoder agent and the co-processor's firmware (src/firmware/).
#include "audio/decoder.h"

#include <tremor/ivorbisfile.h>

#include <cstring>

#include "audio/decodermemory.h"
#include "audio/musicblock.h"
#include "board/board.h"

namespace {

constexpr uint32_t RING_READY_SAMPLES = 25'000;
constexpr int DECODE_BYTES = 2048;  // at most 1,024 samples a call

// The stream as a seekable memory file: reads clipped at the end, seeks clamped to 0..length.
struct MemoryFile {
  const uint8_t* data;
  int64_t length;
  int64_t position;
};

size_t memoryRead(void* out, size_t size, size_t count, void* source) {
  MemoryFile& f = *static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const int64_t left = f.length - f.position;
  int64_t n = static_cast<int64_t>(count);
  if (n > left / static_cast<int64_t>(size)) n = left / static_cast<int64_t>(size);
  if (n <= 0) return 0;
  std::memcpy(out, f.data + f.position, static_cast<size_t>(n) * size);
  f.position += n * static_cast<int64_t>(size);
  return static_cast<size_t>(n);
}

int memorySeek(void* source, ogg_int64_t offset, int whence) {
  MemoryFile& f = *static_cast<MemoryFile*>(source);
  int64_t base = 0;
  if (whence == SEEK_CUR) base = f.position;
  if (whence == SEEK_END) base = f.length;
  if (offset < -base) f.position = 0;
  else if (offset > f.length - base) f.position = f.length;
  else f.position = base + offset;
  return 0;
}

int memoryClose(void*) { return 0; }

long memoryTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

const ov_callbacks memoryCallbacks = {memoryRead, memorySeek, memoryClose, memoryTell};

// Private state of the decoder side.
struct DecoderState {
  bool stopped;  // quit was set: the loop has ended
  bool open;
  bool handleValid;  // the decoder handle is open on the stream
  bool decodedSinceOpen;
  uint32_t written;  // samples put in the ring since the stream was opened
  MemoryFile file;
  OggVorbis_File handle;
};
DecoderState dec;
uint32_t skipBefore = 0;  // setDecoderSkip's sample, until it is reached

int16_t* ring() { return reinterpret_cast<int16_t*>(windowAt(RING_OFFSET)); }

uint32_t ringFill() {
  const uint32_t r = decoderRing.readIndex, w = decoderRing.writeIndex;
  if (r < w) return w - r;
  if (r > w) return RING_SAMPLES - (r - w);
  return 0;
}

// Closes the decoder and empties its working memory: the next open starts from a blank arena.
void closeHandle() {
  if (dec.handleValid) ov_clear(&dec.handle);
  dec.handleValid = false;
  std::memset(&dec.handle, 0, sizeof dec.handle);
  resetDecoderMemory();
}

// Fills one PCM buffer slot by slot; a slot with no sample available keeps what it held.
void fillBuffer(MusicBlock& b, int16_t* pcm) {
  const int16_t* samples = ring();
  uint32_t position = loadWord(b.position);
  for (int i = 0; i < PCM_SAMPLES; ++i) {
    if (loadWord(b.play) == 0 || !decoderRing.ready || decoderRing.readIndex == decoderRing.writeIndex) continue;
    const int64_t scaled = (static_cast<int64_t>(samples[decoderRing.readIndex]) * loadWord(b.volume)) >> 8;
    pcm[i] = static_cast<int16_t>(static_cast<uint16_t>(scaled));
    if (++decoderRing.readIndex == RING_SAMPLES) decoderRing.readIndex = 0;
    ++position;
  }
  storeWord(b.position, position);
}

}  // namespace

DecoderRing decoderRing;

void resetDecoder() {
  closeHandle();
  decoderRing.started = 0;
  dec.stopped = false;
}

uint32_t decoderRingFill() { return ringFill(); }

void setDecoderSkip(uint32_t sample) { skipBefore = sample & ~1u; }

bool decoderStep() {
  MusicBlock& b = *musicBlock;
  if (!decoderRing.started) {
    decoderRing.started = 1;
    storeWord(b.position, 0u);
    decoderRing.readIndex = decoderRing.writeIndex = 0;
    decoderRing.ready = 0;
    dec.open = false;
    closeHandle();
  }
  if (dec.stopped || loadWord(b.quit) != 0) {
    dec.stopped = true;
    return false;
  }
  bool worked = false;

  // Restart: a new stream has been loaded.
  if (loadWord(b.restart) != 0) {
    decoderRing.ready = 0;
    storeWord(b.restart, 0);
    storeWord(b.position, 0u);
    dec.open = false;
    closeHandle();
    decoderRing.readIndex = decoderRing.writeIndex = 0;
    worked = true;
  }

  // Output: fill whichever buffers the audio side has emptied.
  if (loadWord(b.play) != 0 && decoderRing.ready) {
    if (loadWord(b.full1) == 0) {
      fillBuffer(b, b.pcm1);
      storeWord(b.full1, 1);
      worked = true;
      if (loadWord(b.full2) == 0) {
        fillBuffer(b, b.pcm2);
        storeWord(b.full2, 1);
      }
    } else if (loadWord(b.full2) == 0) {
      fillBuffer(b, b.pcm2);
      storeWord(b.full2, 1);
      worked = true;
    }
  }

  if (loadWord(b.loaded) == 0) return worked;

  // Open the stream as a memory file (again after its end: the music repeats).
  if (!dec.open) {
    dec.open = true;
    closeHandle();
    const int32_t length = loadWord(b.dataLength);
    const uint32_t offset = loadWord(b.dataOffset);
    const bool inWindow = length > 0 && offset <= COPROCESSOR_WINDOW_BYTES - static_cast<uint32_t>(length);
    dec.file = {windowAt(offset), inWindow ? length : 0, 0};
    dec.handleValid = inWindow && ov_open_callbacks(&dec.file, &dec.handle, nullptr, 0, memoryCallbacks) == 0;
    dec.decodedSinceOpen = false;
    dec.written = 0;
    return worked || dec.handleValid;
  }

  // Decode: top the ring up to half full; from then on the buffers may be filled.
  const uint32_t fill = ringFill();
  if (fill >= RING_READY_SAMPLES) {
    const bool wasReady = decoderRing.ready != 0;
    decoderRing.ready = 1;
    return worked || !wasReady;
  }
  int16_t* scratch = reinterpret_cast<int16_t*>(windowAt(SCRATCH_OFFSET));
  long n = 0;
  if (dec.handleValid && dec.written < skipBefore) {
    // Never heard: silence in their place, as many as a decode gives at most, up to the sample
    // the stream is then sought to.
    const uint32_t left = skipBefore - dec.written;
    n = 2 * static_cast<long>(left < DECODE_BYTES / 2 ? left : DECODE_BYTES / 2);
    std::memset(scratch, 0, static_cast<size_t>(n));
    if (static_cast<uint32_t>(n / 2) == left) {
      if (ov_pcm_seek(&dec.handle, skipBefore / 2) != 0) dec.handleValid = false;  // an unreadable stream
      skipBefore = 0;
    }
  } else if (dec.handleValid) {
    int bitstream = 0;
    n = ov_read(&dec.handle, reinterpret_cast<char*>(scratch), DECODE_BYTES, &bitstream);
  }
  if (n <= 0) {
    // End of the stream (or a stream that cannot be read): close, and open it again next step.
    const bool progress = dec.decodedSinceOpen;
    dec.open = false;
    closeHandle();
    return worked || progress;
  }
  // The ring is below half full here, so a chunk of at most 1,024 samples always fits.
  int16_t* samples = ring();
  const long count = n / 2;
  for (long i = 0; i < count; ++i) {
    samples[decoderRing.writeIndex] = scratch[i];
    if (++decoderRing.writeIndex == RING_SAMPLES) decoderRing.writeIndex = 0;
  }
  dec.written += static_cast<uint32_t>(count);
  dec.decodedSinceOpen = true;
  return true;
}
