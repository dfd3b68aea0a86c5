// The recording's frame: the displayed picture scaled up by a whole number with nearest-neighbour
// pixels, centred on a black frame that may be larger, as 8-bit BT.709 studio-range YCbCr.
// Each picture pixel becomes a square of identical samples, so its edges stay sharp. At an even
// scale on an even offset, each 2x2 block of a 4:2:0 frame lies inside one picture pixel, so
// its one chroma sample is exact: 4:2:0 loses nothing there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VideoLayout {
  int scale = 1;    // each picture pixel becomes scale x scale samples
  int width = 320;  // the whole frame; the scaled picture is centred in it
  int height = 240;
  int left() const;  // where the scaled picture starts
  int top() const;
  // True when 4:2:0 chroma holds every picture pixel exactly (even scale and offsets).
  bool exactIn420() const;
};

// The layout for --record-scale: scale N on a frame of the same size, or with pad1080 scale 4
// (1280x960) centred on 1440x1080.
VideoLayout videoLayout(int scale, bool pad1080);

// The three planes (Y, Cb, Cr) of one frame, row after row: full-size chroma (4:4:4), or chroma
// at half the width and height (4:2:0, only for layouts exact in it).
class VideoFrame {
 public:
  VideoFrame(const VideoLayout& layout, bool chroma420);
  void convert(const uint16_t* page);  // a null page is black
  const uint8_t* data() const { return planes_.data(); }
  size_t bytes() const { return planes_.size(); }

 private:
  VideoLayout layout_;
  int shift_;  // chroma subsampling: 0 (4:4:4) or 1 (4:2:0)
  std::vector<uint8_t> planes_;
};

// BT.709 studio-range Y, Cb, Cr of an RGB565 pixel, in integers.
void rgb565ToYuv(uint16_t p, uint8_t yuv[3]);

// The stream header of a y4m stream of this frame (60 frames a second, square pixels).
std::string y4mHeader(const VideoLayout& layout, bool chroma420);
