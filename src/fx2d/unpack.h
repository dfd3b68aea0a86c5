// Building blocks of the asset preparation: packed-image expansion, index images to textures,
// texel copies and vertex-animation tables made from key frames.
#pragma once

#include <cstdint>

// Expands a packed image of sourceLength bytes into exactly `length` bytes of destination and
// returns length; when length < 2 nothing is written and 0 is returned.
// Run pass: control byte c >= 128 repeats the next byte c - 127 times, 1..127 copies the next c
// bytes, 0 ends the stream. The pass stops at `length` bytes, at a 0 control byte or at the end of
// the source, whichever comes first; bytes it did not reach are 0. Delta pass: every byte becomes
// the running sum (mod 256) of itself and all bytes before it.
uint32_t unpackImage(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t length);

// texture[i] = palette[index[i]] for the 65,536 texels of a 256x256 texture.
void expandIndexed(const uint8_t* index, const uint16_t* palette, uint16_t* texture);

// Copies count RGB565 values.
void copyTexels(const uint16_t* source, uint16_t* destination, int32_t count);

// destination[u * 256 + v] = source[v * 256 + u]: a 256x256 texture with rows and columns swapped.
void transposeTexels(const uint16_t* source, uint16_t* destination);

// Fills keyCount * framesPerStep frames of (x, y, z) per vertex, playing the keys as a cycle
// 1 -> 2 -> ... -> keyCount -> 1. keys[k] points at key k + 1: `vertices` records of four
// little-endian int16 (x, y, z, unused). Each frame steps linearly in 8 fractional bits.
void expandKeyFrames(const uint8_t* const* keys, int32_t keyCount, int32_t vertices, int32_t framesPerStep,
                     int16_t* table);

// values -> (value * multiplier) >> shift, plus offsetX/Y/Z on the x, y and z of each triple.
void scaleFrames(int16_t* table, int32_t triples, int32_t multiplier, int32_t shift, int32_t offsetX, int32_t offsetY,
                 int32_t offsetZ);
