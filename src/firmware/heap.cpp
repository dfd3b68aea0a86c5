// The C library's allocation calls, which the decoder library makes, served from the fixed arena
// in the window; the decoder side empties it whenever it closes the decoder handle.
#include <cstring>

#include "arena.h"
#include "audio/decodermemory.h"
#include "audio/musicblock.h"

namespace {
Arena arena;
bool ready = false;

Arena& decoderArena() {
  if (!ready) {
    arena.init(windowAt(DECODER_ARENA_OFFSET), DECODER_ARENA_BYTES);
    ready = true;
  }
  return arena;
}
}  // namespace

void resetDecoderMemory() { decoderArena().reset(); }

size_t decoderArenaHighWater() { return decoderArena().highWater(); }

extern "C" {
void* malloc(size_t bytes) { return decoderArena().allocate(bytes); }
void free(void* p) { decoderArena().release(p); }
void* realloc(void* p, size_t bytes) { return decoderArena().resize(p, bytes); }
void* calloc(size_t count, size_t size) {
  if (size && count > static_cast<size_t>(-1) / size) return nullptr;
  void* p = decoderArena().allocate(count * size);
  if (p) std::memset(p, 0, count * size);
  return p;
}
}
