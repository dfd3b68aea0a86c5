// Makes the program's icon from a screenshot of the show's logo frame: the logo's "A", in grey,
// brightened into the page's warm glow on its night blue, at the sizes asked for. The desktop's
// icons and the web page's favicon are both this picture.
//   afterglow-icon LOGO.png SIZE OUT.png [SIZE OUT.png ...]
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Where the "A" stands in the 320x240 logo frame.
constexpr int CROP_X = 15, CROP_Y = 137, CROP_SIZE = 34;
// The glow's ends: night blue for the darkest grey, warm light for the brightest.
constexpr int DARK[3] = {0x02, 0x03, 0x0f}, LIGHT[3] = {0xff, 0xd0, 0x8a};
constexpr double BLACK_LEVEL = 0.12;  // greys below this are night blue

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top first
};

bool readPng(const char* path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

bool writePng(const char* path, const Picture& p) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(p.width);
  image.height = uint32_t(p.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path, 0, p.rgb.data(), 0, nullptr) != 0;
}

// The crop's greys (0..1), levelled and stretched to the whole range.
std::vector<double> greys(const Picture& logo) {
  std::vector<double> g(CROP_SIZE * CROP_SIZE);
  for (int y = 0; y < CROP_SIZE; ++y)
    for (int x = 0; x < CROP_SIZE; ++x) {
      const uint8_t* p = &logo.rgb[3 * size_t((CROP_Y + y) * logo.width + CROP_X + x)];
      const double luma = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
      g[size_t(y * CROP_SIZE + x)] = std::max(0.0, (luma - BLACK_LEVEL) / (1.0 - BLACK_LEVEL));
    }
  const auto [lo, hi] = std::minmax_element(g.begin(), g.end());
  const double low = *lo, range = *hi - *lo;
  for (double& v : g) v = range > 0 ? (v - low) / range : 0;
  return g;
}

// The greys at size x size, each pixel the mean of the crop's area under it, in the glow's colours.
Picture icon(const std::vector<double>& g, int size) {
  Picture out{size, size, std::vector<uint8_t>(3 * size_t(size) * size_t(size))};
  const double step = double(CROP_SIZE) / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double sum = 0, area = 0;
      for (int sy = int(y * step); sy < CROP_SIZE && sy < (y + 1) * step; ++sy)
        for (int sx = int(x * step); sx < CROP_SIZE && sx < (x + 1) * step; ++sx) {
          const double w = (std::min<double>(sx + 1, (x + 1) * step) - std::max<double>(sx, x * step)) *
                           (std::min<double>(sy + 1, (y + 1) * step) - std::max<double>(sy, y * step));
          sum += w * g[size_t(sy * CROP_SIZE + sx)];
          area += w;
        }
      const double v = area > 0 ? sum / area : 0;
      for (int c = 0; c < 3; ++c)
        out.rgb[3 * size_t(y * size + x) + size_t(c)] = uint8_t(DARK[c] + v * (LIGHT[c] - DARK[c]) + 0.5);
    }
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: afterglow-icon LOGO.png SIZE OUT.png [SIZE OUT.png ...]\n");
    return 2;
  }
  Picture logo;
  if (!readPng(argv[1], logo) || logo.width < CROP_X + CROP_SIZE || logo.height < CROP_Y + CROP_SIZE) {
    std::fprintf(stderr, "afterglow-icon: cannot read the logo frame %s\n", argv[1]);
    return 1;
  }
  const std::vector<double> g = greys(logo);
  for (int i = 2; i + 1 < argc; i += 2) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024 || !writePng(argv[i + 1], icon(g, size))) {
      std::fprintf(stderr, "afterglow-icon: cannot make %s at size %s\n", argv[i + 1], argv[i]);
      return 1;
    }
  }
  return 0;
}
