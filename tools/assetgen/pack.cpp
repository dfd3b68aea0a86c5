/*
 * Shrinks images by coding their byte differences as runs and literal blocks, and expands them
 * again. The packer builds the whole difference array before scanning it; the reader undoes the
 * runs first and then sums the differences in place. Both start from a previous byte of 0 and wrap
 * at 256, so the bytes come back exactly.
 */
#include "pack.h"

namespace {

constexpr size_t MAX_RUN = 128;      // control 128..255: next byte repeated 1..128 times
constexpr size_t MAX_LITERAL = 127;  // control 1..127: that many bytes as they are
constexpr size_t MIN_RUN = 3;        // shorter runs are cheaper inside a literal block

size_t runAt(const Bytes& d, size_t i) {
  size_t n = 1;
  while (i + n < d.size() && n < MAX_RUN && d[i + n] == d[i]) ++n;
  return n;
}

}  // namespace

Bytes packImage(const Bytes& image) {
  Bytes delta(image.size());
  uint8_t previous = 0;
  for (size_t i = 0; i < image.size(); ++i) {
    delta[i] = uint8_t(image[i] - previous);
    previous = image[i];
  }

  Bytes out;
  size_t i = 0;
  while (i < delta.size()) {
    size_t run = runAt(delta, i);
    if (run >= MIN_RUN) {
      // Bytes 10, 12, 14, 16 have the differences 10, 2, 2, 2: a literal block 1, 10 and then the
      // run 130, 2.
      out.push_back(uint8_t(128 + run - 1));
      out.push_back(delta[i]);
      i += run;
      continue;
    }
    // The run here is shorter than MIN_RUN, so the loop takes at least one byte and never emits
    // control 0, which would stop the reader.
    size_t start = i;
    while (i < delta.size() && i - start < MAX_LITERAL && runAt(delta, i) < MIN_RUN) ++i;
    out.push_back(uint8_t(i - start));
    out.insert(out.end(), delta.begin() + long(start), delta.begin() + long(i));
  }
  return out;
}

Bytes unpackImageReference(const Bytes& stream, size_t length) {
  Bytes out(length, 0);
  size_t s = 0, o = 0;
  while (o < length && s < stream.size()) {
    uint8_t ctl = stream[s++];
    if (ctl == 0) break;
    if (ctl >= 128) {
      if (s >= stream.size()) break;
      uint8_t v = stream[s++];
      for (size_t n = size_t(ctl - 128) + 1; n > 0 && o < length; --n) out[o++] = v;
    } else {
      for (size_t n = ctl; n > 0 && o < length && s < stream.size(); --n) out[o++] = stream[s++];
    }
  }
  uint8_t previous = 0;
  for (size_t k = 0; k < length; ++k) previous = out[k] = uint8_t(previous + out[k]);
  return out;
}
