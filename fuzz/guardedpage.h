// A page between guard rows, for the drawing fuzzers: a write outside the page shows in a guard.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "base/page.h"

struct GuardedPage {
  static constexpr uint16_t GUARD = 0xA5A5;
  uint16_t above[4 * PAGE_WIDTH];
  Page page;
  uint16_t below[4 * PAGE_WIDTH];

  void reset(uint16_t background) {
    for (uint16_t& g : above) g = GUARD;
    for (uint16_t& g : below) g = GUARD;
    for (uint16_t& p : page.pixels) p = background;
  }
  // Stops the fuzzer with a crash when something was written outside the page.
  void check() const {
    for (uint16_t g : above) {
      if (g != GUARD) std::abort();
    }
    for (uint16_t g : below) {
      if (g != GUARD) std::abort();
    }
  }
};

// Reads fuzz input as a stream of little-endian words; zeros past its end.
struct FuzzInput {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i, ++at) v |= static_cast<uint32_t>(at < size ? data[at] : 0) << (8 * i);
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  uint8_t u8() { return at < size ? data[at++] : 0; }
};
