#include "platform/frontend/videoframe.h"

#include <cstring>

#include "platform/picture.h"

int VideoLayout::left() const { return (width - PICTURE_WIDTH * scale) / 2; }
int VideoLayout::top() const { return (height - PICTURE_HEIGHT * scale) / 2; }
bool VideoLayout::exactIn420() const { return scale % 2 == 0 && left() % 2 == 0 && top() % 2 == 0; }

VideoLayout videoLayout(int scale, bool pad1080) {
  if (pad1080) return {4, 1440, 1080};
  return {scale, PICTURE_WIDTH * scale, PICTURE_HEIGHT * scale};
}

void rgb565ToYuv(uint16_t p, uint8_t yuv[3]) {
  uint8_t rgb[3];
  widenPixel(p, rgb);
  const int r = rgb[0], g = rgb[1], b = rgb[2];
  // Kr 0.2126 and Kb 0.0722 in 1/256 steps, scaled to 219 luma and 224 chroma levels; each
  // chroma row sums to 0, so greys have no colour.
  yuv[0] = static_cast<uint8_t>(((47 * r + 157 * g + 16 * b + 128) >> 8) + 16);
  yuv[1] = static_cast<uint8_t>(((-26 * r - 86 * g + 112 * b + 128) >> 8) + 128);
  yuv[2] = static_cast<uint8_t>(((112 * r - 102 * g - 10 * b + 128) >> 8) + 128);
}

VideoFrame::VideoFrame(const VideoLayout& layout, bool chroma420) : layout_(layout), shift_(chroma420 ? 1 : 0) {
  const size_t luma = static_cast<size_t>(layout.width) * layout.height;
  const size_t chroma = static_cast<size_t>(layout.width >> shift_) * (layout.height >> shift_);
  planes_.assign(luma, 16);  // black border: Y 16, Cb and Cr 128
  planes_.resize(luma + 2 * chroma, 128);
}

void VideoFrame::convert(const uint16_t* page) {
  const int w = layout_.width;
  const size_t luma = static_cast<size_t>(w) * layout_.height;
  const size_t chroma = static_cast<size_t>(w >> shift_) * (layout_.height >> shift_);
  uint8_t* const plane[3] = {planes_.data(), planes_.data() + luma, planes_.data() + luma + chroma};
  // Per plane: its width, and the side of the square one picture pixel covers in it.
  const int planeWidth[3] = {w, w >> shift_, w >> shift_};
  const int side[3] = {layout_.scale, layout_.scale >> shift_, layout_.scale >> shift_};
  const int left[3] = {layout_.left(), layout_.left() >> shift_, layout_.left() >> shift_};
  const int top[3] = {layout_.top(), layout_.top() >> shift_, layout_.top() >> shift_};
  for (int y = 0; y < PICTURE_HEIGHT; ++y) {
    uint8_t* row[3];
    for (int c = 0; c < 3; ++c) row[c] = plane[c] + static_cast<size_t>(top[c] + y * side[c]) * planeWidth[c] + left[c];
    for (int x = 0; x < PICTURE_WIDTH; ++x) {  // the first row of each square
      uint8_t yuv[3];
      rgb565ToYuv(page ? page[y * PICTURE_WIDTH + x] : 0, yuv);
      for (int c = 0; c < 3; ++c) std::memset(row[c] + x * side[c], yuv[c], side[c]);
    }
    for (int c = 0; c < 3; ++c) {  // its other rows repeat the first
      for (int r = 1; r < side[c]; ++r) std::memcpy(row[c] + r * planeWidth[c], row[c], PICTURE_WIDTH * side[c]);
    }
  }
}

std::string y4mHeader(const VideoLayout& layout, bool chroma420) {
  return "YUV4MPEG2 W" + std::to_string(layout.width) + " H" + std::to_string(layout.height) + " F60:1 Ip A1:1 " +
         (chroma420 ? "C420jpeg" : "C444") + " XCOLORRANGE=LIMITED\n";
}
