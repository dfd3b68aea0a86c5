#include "platform/softenflashes.h"

#include <cstring>

// The sRGB curve at each code, widened to 8 bits (c << 3 | c >> 2, c << 2 | c >> 4), in linear
// light: 65,535 is full intensity.
const uint16_t LINEAR_OF_5BIT[32] = {0,     159,   340,   599,   997,   1453,  2013,  2681,  3570,  4488,  5530,
                                     6700,  8177,  9635,  11235, 12980, 15122, 17187, 19407, 21787, 24658, 27386,
                                     30282, 33350, 37008, 40449, 44069, 47871, 52369, 56567, 60955, 65535};
const uint16_t LINEAR_OF_6BIT[64] = {
    0,     80,    159,   241,   340,   458,   599,   761,   947,   1156,  1391,  1651,  1937,  2250,  2592,  2961,
    3464,  3900,  4366,  4864,  5392,  5953,  6547,  7174,  7834,  8528,  9258,  10022, 10822, 11658, 12530, 13440,
    14629, 15623, 16656, 17727, 18837, 19987, 21177, 22407, 23678, 24990, 26344, 27739, 29176, 30656, 32179, 33745,
    35764, 37429, 39138, 40891, 42690, 44534, 46423, 48359, 50341, 52369, 54445, 56567, 58737, 60955, 63221, 65535};

namespace {

// Relative luminance's weights (0.2126, 0.7152, 0.0722) in 1/65,536.
constexpr uint32_t WEIGHT_RED = 13933, WEIGHT_GREEN = 46871, WEIGHT_BLUE = 4732;

template <int N>
struct Weighted {
  int32_t of[N];
};

template <int N>
constexpr Weighted<N> weighted(const uint16_t (&linear)[N], uint32_t weight) {
  Weighted<N> w{};
  for (int c = 0; c < N; ++c) w.of[c] = static_cast<int32_t>((linear[c] * weight + 32768) >> 16);
  return w;
}

const Weighted<32> RED = weighted(LINEAR_OF_5BIT, WEIGHT_RED);
const Weighted<64> GREEN = weighted(LINEAR_OF_6BIT, WEIGHT_GREEN);
const Weighted<32> BLUE = weighted(LINEAR_OF_5BIT, WEIGHT_BLUE);

constexpr int QUARTER_WIDTH = PAGE_WIDTH / 2, QUARTER_HEIGHT = PAGE_HEIGHT / 2;
constexpr uint32_t QUARTER_PIXELS = QUARTER_WIDTH * QUARTER_HEIGHT;

uint16_t blackPicture[PAGE_PIXELS];  // what a null picture shows

inline int32_t luminance(uint16_t p) { return RED.of[p >> 11] + GREEN.of[(p >> 5) & 0x3F] + BLUE.of[p & 0x1F]; }

// The code whose linear light is nearest to each 16th of the 16-bit range's steps.
template <int N>
void nearestCodes(const uint16_t (&linear)[N], uint8_t (&codes)[4096]) {
  int c = 0;
  for (int step = 0; step < 4096; ++step) {
    const int32_t v = step * 16 + 8;
    while (c + 1 < N && linear[c + 1] - v < v - linear[c]) ++c;
    codes[step] = static_cast<uint8_t>(c);
  }
}

// One channel of the blend, in linear light: from a towards b by fraction/256.
inline int32_t mix(int32_t a, int32_t b, int fraction) { return a + (((b - a) * fraction + 128) >> 8); }

}  // namespace

int32_t pixelLuminance(uint16_t pixel) { return luminance(pixel); }

FlashSoftener::FlashSoftener() {
  nearestCodes(LINEAR_OF_5BIT, code5_);
  nearestCodes(LINEAR_OF_6BIT, code6_);
}

const uint16_t* FlashSoftener::soften(const uint16_t* picture) {
  const uint16_t* in = picture ? picture : blackPicture;
  int32_t incoming[REGIONS];
  measure(in, incoming);
  int fraction = BLEND_ONE;
  for (const Region& r : regions_) {
    const int allowed = allowedBlend(r, incoming[&r - regions_]);
    if (allowed < fraction) fraction = allowed;
  }
  int32_t shown[REGIONS];
  if (fraction == BLEND_ONE) {
    std::memcpy(out_, in, sizeof out_);
    std::memcpy(shown, incoming, sizeof shown);
  } else if (fraction > 0) {
    blend(in, fraction);
    measure(out_, shown);
  } else {
    for (int r = 0; r < REGIONS; ++r) shown[r] = regions_[r].shown;
  }
  for (int r = 0; r < REGIONS; ++r) noteShown(regions_[r], shown[r]);
  ++frames_;
  lastBlend_ = fraction;
  return out_;
}

void FlashSoftener::measure(const uint16_t* picture, int32_t means[REGIONS]) {
  uint32_t sums[4] = {};
  for (int y = 0; y < PAGE_HEIGHT; ++y) {
    const uint16_t* row = picture + y * PAGE_WIDTH;
    uint32_t left = 0, right = 0;
    for (int x = 0; x < QUARTER_WIDTH; ++x) left += luminance(row[x]);
    for (int x = QUARTER_WIDTH; x < PAGE_WIDTH; ++x) right += luminance(row[x]);
    const int q = y < QUARTER_HEIGHT ? 0 : 2;
    sums[q] += left;
    sums[q + 1] += right;
  }
  uint64_t whole = 0;
  for (int q = 0; q < 4; ++q) {
    means[1 + q] = static_cast<int32_t>(sums[q] / QUARTER_PIXELS);
    whole += sums[q];
  }
  means[0] = static_cast<int32_t>(whole / (4 * QUARTER_PIXELS));
}

// The largest fraction of the incoming picture that keeps the region from swinging back too
// soon: its mean moves linearly with the fraction, since the blend is in linear light.
int FlashSoftener::allowedBlend(const Region& r, int32_t incoming) const {
  if (r.direction == 0 || frames_ - r.lastSwing >= SPACING_FRAMES) return BLEND_ONE;
  const int32_t from = r.shown;
  if (r.direction > 0) {
    const int32_t bound = r.peak - HOLD_STEP;
    if (incoming >= bound) return BLEND_ONE;
    return from <= bound ? 0 : (from - bound) * BLEND_ONE / (from - incoming);
  }
  const int32_t bound = r.peak + HOLD_STEP;
  if (incoming <= bound) return BLEND_ONE;
  return from >= bound ? 0 : (bound - from) * BLEND_ONE / (incoming - from);
}

void FlashSoftener::blend(const uint16_t* picture, int fraction) {
  for (int i = 0; i < PAGE_PIXELS; ++i) {
    const uint16_t a = out_[i], b = picture[i];
    if (a == b) continue;
    const int32_t red = mix(LINEAR_OF_5BIT[a >> 11], LINEAR_OF_5BIT[b >> 11], fraction);
    const int32_t green = mix(LINEAR_OF_6BIT[(a >> 5) & 0x3F], LINEAR_OF_6BIT[(b >> 5) & 0x3F], fraction);
    const int32_t blue = mix(LINEAR_OF_5BIT[a & 0x1F], LINEAR_OF_5BIT[b & 0x1F], fraction);
    out_[i] = static_cast<uint16_t>(code5_[red >> 4] << 11 | code6_[green >> 4] << 5 | code5_[blue >> 4]);
  }
}

// The swings of the region's mean, as a viewer would count them: a move of FLASH_STEP or more
// back from the extreme since the last swing is the next one.
void FlashSoftener::noteShown(Region& r, int32_t mean) {
  r.shown = mean;
  int turn = 0;
  if (r.direction == 0) {
    if (mean < r.low) r.low = mean;
    if (mean > r.high) r.high = mean;
    turn = mean - r.low >= FLASH_STEP ? 1 : r.high - mean >= FLASH_STEP ? -1 : 0;
  } else if (r.direction > 0) {
    if (mean > r.peak) r.peak = mean;
    turn = r.peak - mean >= FLASH_STEP ? -1 : 0;
  } else {
    if (mean < r.peak) r.peak = mean;
    turn = mean - r.peak >= FLASH_STEP ? 1 : 0;
  }
  if (turn == 0) return;
  r.direction = turn;
  r.peak = mean;
  r.lastSwing = frames_;
}
