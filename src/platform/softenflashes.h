// The softened view: a filter over the displayed pictures (never the show's frames) that keeps
// rapid flashes off the screen. It watches the relative luminance of the whole picture and of
// each quarter, as shown, and lets a swing of it (a change of FLASH_STEP or more against the
// swing before) happen at most once every SPACING_FRAMES pictures, so no second of the pictures
// shown holds more than four such swings, that is two flashes. Between two swings a region may
// move back from its last peak by HOLD_STEP at most: the new picture is then blended in linear
// light with the one on screen, as far as that allows, and comes in whole once the spacing has
// passed (a quarter of a second at most). Pictures that keep their brightness pass unchanged.
//
// Integer only, and nothing allocated after construction: the board keeps one for its stream.
#pragma once

#include <cstdint>

#include "base/page.h"

// The curve and the weights, in units of 1/65,535 of full white's relative luminance.
constexpr int32_t LUMINANCE_WHITE = 65535;
extern const uint16_t LINEAR_OF_5BIT[32];  // a 5-bit channel, widened as the screenshots widen it
extern const uint16_t LINEAR_OF_6BIT[64];

// The relative luminance of an RGB565 pixel (0 black .. LUMINANCE_WHITE).
int32_t pixelLuminance(uint16_t pixel);

class FlashSoftener {
 public:
  // The whole picture, then its quarters: top left, top right, bottom left, bottom right.
  static constexpr int REGIONS = 5;
  static constexpr int32_t FLASH_STEP = LUMINANCE_WHITE * 9 / 100;  // a swing, counted
  static constexpr int32_t HOLD_STEP = LUMINANCE_WHITE * 5 / 100;   // the way back allowed between swings
  static constexpr int SPACING_FRAMES = 15;                         // pictures from one swing to the next
  static constexpr int BLEND_ONE = 256;  // the blend's fraction: 256 is the new picture whole

  FlashSoftener();
  // The picture to show for the next displayed one (null: black): the picture itself, or the
  // one on screen blended towards it. It stays valid until the next call.
  const uint16_t* soften(const uint16_t* picture);
  // The last picture soften returned (black before the first).
  const uint16_t* shown() const { return out_; }
  // How much of the last picture came through (BLEND_ONE: all of it), and each region's mean
  // luminance as shown.
  int lastBlend() const { return lastBlend_; }
  int32_t shownLuminance(int region) const { return regions_[region].shown; }

 private:
  struct Region {
    int32_t shown = 0;  // mean luminance of the picture on screen
    int direction = 0;  // of the last swing: +1 up, -1 down, 0 none yet
    int32_t peak = 0;   // the extreme since the last swing (since the start: low and high)
    int32_t low = 0, high = 0;
    int64_t lastSwing = 0;
  };

  static void measure(const uint16_t* picture, int32_t means[REGIONS]);
  int allowedBlend(const Region& r, int32_t incoming) const;
  void blend(const uint16_t* picture, int fraction);
  void noteShown(Region& r, int32_t mean);

  uint16_t out_[PAGE_PIXELS] = {};
  uint8_t code5_[4096];  // linear light (16 bits, top 12) to the nearest 5-bit and 6-bit codes
  uint8_t code6_[4096];
  Region regions_[REGIONS];
  int64_t frames_ = 0;
  int lastBlend_ = BLEND_ONE;
};
