/*
 * Turns packed or indexed asset data into plain texel arrays and vertex tables in memory the
 * caller supplies. The functions keep no state and never call one another, so the caller chains
 * them, for instance unpacking an index image and then colouring it through a palette. Only
 * unpackImage checks where its source ends; the others rely on full-sized buffers.
 */
#include "fx2d/unpack.h"

#include <cstddef>
#include <cstring>

// Both passes at once: each byte is summed as the run pass writes it.
uint32_t unpackImage(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t length) {
  if (length < 2) return 0;
  uint32_t in = 0, out = 0;
  uint8_t sum = 0;
  while (out < length && in < sourceLength) {
    const uint32_t ctl = source[in++];
    if (ctl == 0) break;
    const uint32_t room = length - out;
    if (ctl >= 128) {
      if (in == sourceLength) break;
      const uint32_t count = ctl - 127;
      const uint32_t n = count < room ? count : room;
      const uint8_t value = source[in++];
      if (value == 0) {  // a run of zeros keeps the sum
        std::memset(destination + out, sum, n);
        out += n;
      } else {
        // With sum 10, a run of three 3s writes 13, 16, 19.
        for (const uint32_t stop = out + n; out != stop; ++out)
          destination[out] = sum = static_cast<uint8_t>(sum + value);
      }
    } else {
      // Clamped to the source bytes left as well as to the room, so a truncated stream ends the
      // loop instead of reading on.
      const uint32_t left = sourceLength - in;
      uint32_t n = ctl < room ? ctl : room;
      n = n < left ? n : left;
      for (const uint32_t stop = out + n; out != stop; ++out)
        destination[out] = sum = static_cast<uint8_t>(sum + source[in++]);
    }
  }
  std::memset(destination + out, sum, length - out);  // the bytes not reached are zeros: the sum stays
  return length;
}

void expandIndexed(const uint8_t* index, const uint16_t* palette, uint16_t* texture) {
  for (int i = 0; i < 256 * 256; ++i) texture[i] = palette[index[i]];
}

void copyTexels(const uint16_t* source, uint16_t* destination, int32_t count) {
  if (count > 0) std::memcpy(destination, source, static_cast<size_t>(count) * sizeof(uint16_t));
}

// The two textures must not overlap, since texels are overwritten before their mirror is read.
void transposeTexels(const uint16_t* source, uint16_t* destination) {
  for (int32_t v = 0; v < 256; ++v)
    for (int32_t u = 0; u < 256; ++u) destination[u * 256 + v] = source[v * 256 + u];
}

namespace {
// Built from single bytes, so the key data needs no alignment; the bytes FF FF give -1.
int32_t keyValue(const uint8_t* key, int32_t vertex, int32_t coord) {
  const uint8_t* p = key + 8 * vertex + 2 * coord;
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}
}  // namespace

void expandKeyFrames(const uint8_t* const* keys, int32_t keyCount, int32_t vertices, int32_t framesPerStep,
                     int16_t* table) {
  const int32_t frameValues = vertices * 3;
  for (int32_t step = 0; step < keyCount; ++step) {
    const uint8_t* a = keys[step];
    const uint8_t* b = keys[(step + 1) % keyCount];
    int16_t* first = table + step * framesPerStep * frameValues;
    for (int32_t v = 0; v < vertices; ++v) {
      for (int32_t c = 0; c < 3; ++c) {
        int32_t acc = keyValue(a, v, c) * 256;
        // From 10 to 13 in 4 frames inc is 192, giving 10, 10, 11, 12; the 13 itself is the next
        // step's first frame. framesPerStep must not be 0.
        const int32_t inc = (keyValue(b, v, c) * 256 - acc) / framesPerStep;
        int16_t* out = first + v * 3 + c;
        for (int32_t f = 0; f < framesPerStep; ++f) {
          *out = static_cast<int16_t>(acc >> 8);
          acc += inc;
          out += frameValues;
        }
      }
    }
  }
}

void scaleFrames(int16_t* table, int32_t triples, int32_t multiplier, int32_t shift, int32_t offsetX, int32_t offsetY,
                 int32_t offsetZ) {
  for (int16_t* t = table; t != table + static_cast<ptrdiff_t>(triples) * 3; t += 3) {
    // The offset is added after the shift, so it is in final units: 100 with multiplier 3, shift 1
    // and offset 5 gives 155.
    t[0] = static_cast<int16_t>(((t[0] * multiplier) >> shift) + offsetX);
    t[1] = static_cast<int16_t>(((t[1] * multiplier) >> shift) + offsetY);
    t[2] = static_cast<int16_t>(((t[2] * multiplier) >> shift) + offsetZ);
  }
}
