// The recording's frames: sharp whole-number scaling, centring on black, the colour conversion,
// and 4:2:0 chroma that is exact where the layout allows it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/frontend/videoframe.h"
#include "platform/picture.h"

namespace {

// A picture where neighbouring pixels always differ, in colour as well as brightness.
std::vector<uint16_t> testPicture() {
  // Each channel steps by its own amount modulo its range: 7, 5 and 1 to the right, 13, 1 and 3
  // downwards, so no neighbour repeats a colour. Pixel (0, 0) is 0x0000 and (1, 0) is 7 << 11 | 5
  // << 5 | 1 = 0x38A1. A scaler that is off by one column or row therefore cannot match by chance.
  std::vector<uint16_t> page(PICTURE_WIDTH * PICTURE_HEIGHT);
  for (int y = 0; y < PICTURE_HEIGHT; ++y) {
    for (int x = 0; x < PICTURE_WIDTH; ++x)
      page[y * PICTURE_WIDTH + x] =
          static_cast<uint16_t>((x * 7 + y * 13) % 32 << 11 | (x * 5 + y) % 64 << 5 | (x + y * 3) % 32);
  }
  return page;
}

// The expected values also fit together: the luma of red, green and blue rises above black by 47 +
// 156 + 16 = 219, exactly the span from 16 to 235, and their chroma offsets from 128 add up to
// zero, which keeps white neutral.
TEST(VideoFrame, ColoursAreBt709StudioRange) {
  const struct {
    uint16_t pixel;
    uint8_t y, cb, cr;
  } cases[] = {
      {0x0000, 16, 128, 128}, {0xFFFF, 235, 128, 128},  // black and white have no colour
      {0xF800, 63, 102, 240},                           // BT.601 would give red luma 81, green 144, blue 41
      {0x07E0, 172, 42, 26},  {0x001F, 32, 240, 118},
  };
  for (const auto& c : cases) {
    uint8_t yuv[3];
    rgb565ToYuv(c.pixel, yuv);
    EXPECT_EQ(yuv[0], c.y) << std::hex << c.pixel;
    EXPECT_EQ(yuv[1], c.cb) << std::hex << c.pixel;
    EXPECT_EQ(yuv[2], c.cr) << std::hex << c.pixel;
  }
}

TEST(VideoFrame, EachPixelBecomesASquareCentredOnBlack) {
  const std::vector<uint16_t> page = testPicture();
  for (const VideoLayout& layout : {videoLayout(1, false), videoLayout(3, false), videoLayout(4, true)}) {
    VideoFrame frame(layout, false);
    frame.convert(page.data());
    // Three full-size planes, one byte a sample. The size is asserted first because the loops
    // below index the buffer up to its last byte.
    ASSERT_EQ(frame.bytes(), 3u * layout.width * layout.height);
    const size_t plane = static_cast<size_t>(layout.width) * layout.height;
    for (int v = 0; v < layout.height; ++v) {
      for (int u = 0; u < layout.width; ++u) {
        const int x = (u - layout.left()) / layout.scale, y = (v - layout.top()) / layout.scale;
        // The tests against left() and top() are needed because integer division rounds towards
        // zero: at scale 4, one column left of the picture gives -1 / 4 = 0, which would pass for
        // column 0.
        const bool inside = u >= layout.left() && v >= layout.top() && x < PICTURE_WIDTH && y < PICTURE_HEIGHT;
        uint8_t want[3] = {16, 128, 128};
        if (inside) rgb565ToYuv(page[y * PICTURE_WIDTH + x], want);
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(frame.data()[c * plane + static_cast<size_t>(v) * layout.width + u], want[c])
              << "scale " << layout.scale << " plane " << c << " at " << u << "," << v;
      }
    }
  }
}

TEST(VideoFrame, In420EachChromaSampleIsThatOfTheOnePixelItCovers) {
  const std::vector<uint16_t> page = testPicture();
  // At an odd scale a 2x2 block can straddle pixels: at scale 3, columns 2 and 3 belong to pixels
  // 0 and 1, so one chroma sample cannot stand for both.
  EXPECT_FALSE(videoLayout(1, false).exactIn420());
  EXPECT_FALSE(videoLayout(3, false).exactIn420());
  for (const VideoLayout& layout : {videoLayout(2, false), videoLayout(4, true)}) {
    ASSERT_TRUE(layout.exactIn420());
    // The 4:4:4 frame, checked against the picture in the test above, serves as the reference for
    // the 4:2:0 one.
    VideoFrame full(layout, false), half(layout, true);
    full.convert(page.data());
    half.convert(page.data());
    const int w = layout.width, h = layout.height;
    const size_t luma = static_cast<size_t>(w) * h, chroma = luma / 4;
    ASSERT_EQ(half.bytes(), luma + 2 * chroma);
    for (size_t i = 0; i < luma; ++i) ASSERT_EQ(half.data()[i], full.data()[i]) << "luma " << i;
    for (int c = 1; c < 3; ++c) {
      const uint8_t* f = full.data() + c * luma;
      // Chroma planes here are a quarter of the luma size, so the second starts at luma + chroma,
      // not at 2 * luma as in the full frame.
      const uint8_t* q = half.data() + luma + (c - 1) * chroma;
      for (int v = 0; v < h / 2; ++v) {
        for (int u = 0; u < w / 2; ++u) {
          const uint8_t s = q[v * (w / 2) + u];
          for (int d = 0; d < 4; ++d)  // all four samples of the 2x2 block are the one kept
            ASSERT_EQ(f[(2 * v + d / 2) * w + 2 * u + d % 2], s) << "plane " << c << " at " << u << "," << v;
        }
      }
    }
  }
}

// The chroma tag has to agree with the frames that follow, since it sets their length: 320x240
// takes 230,400 bytes in 4:4:4 but 115,200 in 4:2:0.
TEST(VideoFrame, Y4mHeaderNamesTheSizeAndTheChroma) {
  EXPECT_EQ(y4mHeader(videoLayout(1, false), false), "YUV4MPEG2 W320 H240 F60:1 Ip A1:1 C444 XCOLORRANGE=LIMITED\n");
  EXPECT_EQ(y4mHeader(videoLayout(4, true), true),
            "YUV4MPEG2 W1440 H1080 F60:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\n");
}

}  // namespace
