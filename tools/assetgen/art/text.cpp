// Text and ornaments: the title logo, captions, tickers, strips, the band and the loading
// mask, rendered with FreeType from the DejaVu fonts at build time.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "art/canvas.h"

namespace art {
namespace {

const char* const kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kCondensedBold = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
const char* const kCondensed = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf";

// Ink coverage 0..1 of a rendered text, on a canvas of the asset's size.
struct Ink {
  int width, height;
  std::vector<double> a;
  Ink(int w, int h) : width(w), height(h), a(size_t(w) * size_t(h), 0.0) {}
  double at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return a[size_t(y) * size_t(width) + size_t(x)];
  }
  double& ref(int x, int y) { return a[size_t(y) * size_t(width) + size_t(x)]; }
};

class Font {
 public:
  Font(const char* path, int pixelWidth, int pixelHeight) {
    if (FT_Init_FreeType(&lib_) || FT_New_Face(lib_, path, 0, &face_))
      throw std::runtime_error(std::string("cannot open font ") + path);
    FT_Set_Pixel_Sizes(face_, FT_UInt(pixelWidth), FT_UInt(pixelHeight));
  }
  ~Font() {
    FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Width in pixels of the text with kerning and extra spacing per glyph.
  int measure(const std::string& text, int spacing = 0, long spaceExtra = 0) {
    return draw(nullptr, text, 0, 0, spacing, spaceExtra);
  }

  // Draws text with its pen starting at x and its baseline at row y; returns the pen's end.
  // spaceExtra (in 1/64 pixel) widens every space, to justify a line.
  int draw(Ink* ink, const std::string& text, int x, int y, int spacing = 0, long spaceExtra = 0) {
    FT_UInt prev = 0;
    long pen = long(x) * 64;
    for (unsigned char ch : text) {
      FT_UInt gi = FT_Get_Char_Index(face_, ch);
      if (prev && gi) {
        FT_Vector k;
        FT_Get_Kerning(face_, prev, gi, FT_KERNING_DEFAULT, &k);
        pen += k.x;
      }
      FT_Load_Glyph(face_, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
      FT_GlyphSlot g = face_->glyph;
      if (ink) {
        int gx = int((pen + 32) >> 6) + g->bitmap_left, gy = y - g->bitmap_top;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
          for (unsigned c = 0; c < g->bitmap.width; ++c) {
            int px = gx + int(c), py = gy + int(r);
            if (px < 0 || py < 0 || px >= ink->width || py >= ink->height) continue;
            double v = g->bitmap.buffer[r * unsigned(g->bitmap.pitch) + c] / 255.0;
            ink->ref(px, py) = std::max(ink->ref(px, py), v);
          }
      }
      pen += g->advance.x + spacing * 64 + (ch == ' ' ? spaceExtra : 0);
      prev = gi;
    }
    return int((pen + 32) >> 6);
  }
  int capHeight() {
    FT_Load_Char(face_, 'H', FT_LOAD_DEFAULT);
    return int(face_->glyph->metrics.height >> 6);
  }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

// A grey ramp: index i has brightness i * 62 / 255 as the show measures it.
Palette greyRamp() {
  Palette p{};
  for (int i = 0; i < 256; ++i) p.colour[i] = to565(Vec3{i / 255.0, i / 255.0, i / 255.0});
  return p;
}

Indexed fromValues(const Ink& v) {
  Indexed img;
  img.width = v.width;
  img.height = v.height;
  img.pixels.resize(v.a.size());
  for (size_t i = 0; i < v.a.size(); ++i) img.pixels[i] = uint8_t(std::lround(clamp01(v.a[i]) * 255));
  return img;
}

// Separable box blur, run three times (close to a Gaussian); wraps in x when asked.
Ink blur(const Ink& src, int radius, bool wrapX) {
  Ink a = src, b = src;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        double s = 0;
        for (int d = -radius; d <= radius; ++d) {
          int xx = x + d;
          if (wrapX) xx = (xx % a.width + a.width) % a.width;
          s += a.at(xx, y);
        }
        b.ref(x, y) = s / (2 * radius + 1);
      }
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        double s = 0;
        for (int d = -radius; d <= radius; ++d) s += b.at(x, y + d);
        a.ref(x, y) = s / (2 * radius + 1);
      }
  }
  return a;
}

// Text in its own scale of brightness: a bevelled face lit from the upper left and a
// soft glow around it.
Ink bevelled(const Ink& ink, int glowRadius, double glow, bool wrapX) {
  Ink soft = blur(ink, 1, wrapX);
  Ink halo = blur(ink, glowRadius, wrapX);
  Ink out(ink.width, ink.height);
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x) {
      double gx = soft.at(x + 1, y) - soft.at(x - 1, y), gy = soft.at(x, y + 1) - soft.at(x, y - 1);
      double light = clamp01(0.5 - 1.2 * (gx + gy));  // 1 where the edge faces the upper left
      double vertical = 1.0 - 0.35 * double(y) / ink.height;
      double face = (0.62 + 0.38 * light) * vertical;
      double a = ink.at(x, y);
      double v = a * face + (1 - a) * std::min(1.0, halo.at(x, y) * glow) * 0.32;
      out.ref(x, y) = v;
    }
  return out;
}

// Small text: full-brightness ink, slightly darker towards its foot, with a faint halo.
Ink plain(const Ink& ink) {
  Ink halo = blur(ink, 1, false);
  Ink out(ink.width, ink.height);
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x) {
      double a = ink.at(x, y);
      out.ref(x, y) = a * (1.0 - 0.2 * double(y) / ink.height) + (1 - a) * std::min(1.0, halo.at(x, y) * 1.5) * 0.25;
    }
  return out;
}

}  // namespace

Palette logoPalette() { return greyRamp(); }
Palette tickerPalette() { return greyRamp(); }
Palette stripPalette() { return greyRamp(); }

Palette captionPalette() {
  // Warm lettering that brightens to white; its brightness still rises with the index.
  Palette p{};
  for (int i = 0; i < 256; ++i) {
    double t = i / 255.0;
    p.colour[i] = to565(gradient(
        {{0.0, rgb(0, 0, 0)}, {0.4, rgb(140, 60, 20)}, {0.8, rgb(255, 180, 80)}, {1.0, rgb(255, 245, 220)}}, t));
  }
  return p;
}

Indexed logoImage() {
  const std::string title = "AFTERGLOW";
  int size = 60;
  for (; size > 10; --size) {
    Font f(kBold, size, size);
    if (f.measure(title, 1) <= 296 && f.capHeight() <= 44) break;
  }
  Font f(kBold, size, size);
  Ink ink(310, 63);
  int w = f.measure(title, 1), cap = f.capHeight();
  int baseline = (63 + cap) / 2;
  f.draw(&ink, title, (310 - w) / 2, baseline, 1);
  Ink out = bevelled(ink, 4, 1.8, false);
  // A thin horizon of light under the title.
  double mid = baseline + 5.5;
  for (int y = 0; y < 63; ++y)
    for (int x = 1; x < 309; ++x) {
      double streak = std::exp(-std::pow((y + 0.5 - mid) / 1.3, 2)) * std::exp(-std::abs(x + 0.5 - 155) / 70.0);
      double a = ink.at(x, y);
      out.ref(x, y) = std::max(out.at(x, y), (1 - a) * streak * 0.75);
    }
  return fromValues(out);
}

// The closing ticker shows a 320-column window that slides from column 0 to column 405 and
// stops there, so the line is laid out in two: the words that pass by on the left, and the
// closing phrase alone and centred in the last window (columns 405..724).
Indexed captionImage() {
  const int lastWindow = 405, window = 320;
  const std::string passing = "AFTERGLOW  -  every polygon drawn by software  -";
  const std::string closing = "light after dark";
  const int size = 14;
  Font f(kCondensedBold, size, size);
  Ink ink(724, 17);
  int baseline = (17 + f.capHeight()) / 2;
  int closingWidth = f.measure(closing);
  int closingX = lastWindow + (window - closingWidth) / 2;
  if (2 + f.measure(passing) > lastWindow - 8)
    throw std::runtime_error("caption: the passing words reach the last window");
  f.draw(&ink, passing, 2, baseline);
  f.draw(&ink, closing, closingX, baseline);
  return fromValues(plain(ink));
}

Indexed tickerImage() {
  const std::string text =
      "AFTERGLOW: light after dark.   Everything here is computed by the main processor in integer fixed "
      "point, frame after frame of 320 x 240 pixels: polygons are clipped, lit and filled span by span, "
      "tunnels and mirrors are read from tables, and every picture, object and note of music was made by "
      "the show's own generator before it began.   Thank you for watching.";
  int size = 14;
  for (; size > 8; --size) {
    Font f(kCondensed, size, size);
    if (f.measure(text) <= 2040) break;
  }
  Font f(kCondensed, size, size);
  Ink ink(2048, 16);
  // Justified across the strip, so that the last words are on screen when the ticker stops.
  long spaces = long(std::count(text.begin(), text.end(), ' '));
  long extra = (2040 - 4 - f.measure(text)) * 64 / spaces;
  f.draw(&ink, text, 4, (16 + f.capHeight()) / 2, 0, extra);
  return fromValues(plain(ink));
}

Indexed loadingMask() {
  const std::string text = "LOADING";
  // The mask is drawn at double height, so the letters are rendered at half their height.
  int w = 30;
  for (; w > 8; --w) {
    Font f(kCondensedBold, w, w * 11 / 20);
    if (f.measure(text, 1) <= 83) break;
  }
  Font f(kCondensedBold, w, w * 11 / 20);
  Ink ink(85, 23);
  int tw = f.measure(text, 1), cap = f.capHeight();
  f.draw(&ink, text, (85 - tw) / 2, (23 + cap) / 2, 1);
  Indexed m;
  m.width = 85;
  m.height = 23;
  m.pixels.resize(85 * 23);
  for (size_t i = 0; i < m.pixels.size(); ++i) m.pixels[i] = ink.a[i] >= 0.45 ? 1 : 0;
  return m;
}

Indexed stripImage() {
  // Two cells of 180 columns: a word between diamonds, on a rail of dashes. The turned
  // scrollers draw this strip transposed (its rows become screen columns), which mirrors
  // most letters; these words use only capitals that are symmetric about their middle line
  // (B C D E H I K O X), so they read the same along the strip and, turned, as text set
  // down the screen.
  Ink ink(360, 20);
  Font f(kBold, 13, 13);
  const std::string words[2] = {"ECHO", "DECODE"};
  int cap = f.capHeight();
  for (int cell = 0; cell < 2; ++cell) {
    int x0 = cell * 180;
    int tw = f.measure(words[cell], 2);
    f.draw(&ink, words[cell], x0 + (180 - tw) / 2, (20 + cap) / 2, 2);
  }
  Ink out = bevelled(ink, 1, 1.0, true);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 360; ++x) {
      int lx = x % 180;
      // Diamonds at the cell borders.
      double dx = std::abs(((lx + 90) % 180) - 90.0 + 0.5), dy = std::abs(y - 9.5);
      double diamond = clamp01(5.5 - (dx + dy));
      // Rails of dashes along the top and bottom edges.
      bool rail = (y == 1 || y == 18) && (x % 6) < 4;
      double v = std::max({out.at(x, y), diamond * 0.95, rail ? 0.45 : 0.0});
      out.ref(x, y) = v;
    }
  return fromValues(out);
}

Indexed thinStripImage() {
  // Dash, dot, dot on a period of 24 columns (15 repeats in 360), anti-aliased.
  Ink out(360, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 360; ++x) {
      double lx = (x % 24) + 0.5, cy = std::abs(y + 0.5 - 3.0);
      double dash = clamp01(std::min(lx - 1.0, 13.0 - lx)) * clamp01(1.6 - cy);
      double d1 = std::hypot(lx - 16.5, cy * 1.2), d2 = std::hypot(lx - 20.5, cy * 1.2);
      double dots = clamp01(1.8 - std::min(d1, d2));
      double edge = (y == 0 || y == 5) ? 0.18 : 0.0;
      out.ref(x, y) = std::max({dash * (0.7 + 0.3 * (y < 3)), dots, edge});
    }
  return fromValues(out);
}

namespace {

// The ornament band as colours: row 0 faces the picture, row 25 the screen edge.
Canvas bandCanvas() {
  Canvas c(320, 26);
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 320; ++x) {
      Vec3 col;
      double lx = (x % 32) + 0.5;
      if (y == 1) col = rgb(255, 190, 100);
      else if (y == 2) col = rgb(150, 80, 40);
      else if (y >= 4 && y <= 17) {
        // A chrome rail, light above and dark below, with gold diamonds every 32 columns.
        double t = (y - 4) / 13.0;
        col = gradient({{0.0, rgb(200, 200, 255)},
                        {0.3, rgb(90, 80, 170)},
                        {0.55, rgb(30, 20, 70)},
                        {0.8, rgb(120, 70, 120)},
                        {1.0, rgb(60, 30, 60)}},
                       t);
        double dx = std::abs(lx - 16), dy = std::abs(y - 10.5);
        double dm = dx + dy * 1.3;
        if (dm < 8) {
          double k = dm / 8;
          Vec3 gold = mix(rgb(255, 240, 180), rgb(200, 110, 40), clamp01((y - 10.5) / 8 + 0.5 + (lx - 16) / 32));
          col = mix(gold, col, smoothstep(0.8, 1.0, k));
        } else {
          double gl = std::exp(-(dm - 8) / 3);
          col = col + rgb(255, 150, 60) * (0.35 * gl);
        }
        // Small studs between the diamonds.
        double sd = std::hypot(std::abs(lx - 0.0) < 16 ? lx : 32 - lx, y - 10.5);
        col = mix(col, rgb(230, 230, 255), clamp01(1.8 - sd));
      } else if (y == 19) {
        col = rgb(120, 100, 200);
      } else if (y >= 21) {
        col = mix(rgb(40, 20, 60), rgb(8, 4, 20), (y - 21) / 4.0);
      }
      c.at(x, y) = col;
    }
  return c;
}

const Reduced& band() {
  static const Reduced r = reduce(bandCanvas(), 0.0);
  return r;
}

}  // namespace

Indexed bandPicture() { return band().image; }
Palette bandPalette() { return band().palette; }

}  // namespace art
