/*
 * Encodes a page with libpng into an output file, row by row through a write callback instead of a
 * stdio stream. An error in the callback or in libpng jumps back to the encoder, which frees the
 * structs and leaves a reason in the output. The path version wraps this between opening the
 * output and committing it.
 */
#include "platform/frontend/picturepng.h"

#include <png.h>

#include "platform/frontend/outputfile.h"
#include "platform/picture.h"

namespace {
void writeToOutput(png_structp png, png_bytep data, png_size_t length) {
  // png_error does not return: it reaches quietError, which jumps to the setjmp in
  // writePicturePng.
  if (!static_cast<OutputFile*>(png_get_io_ptr(png))->write(data, length)) png_error(png, "write failed");
}
void flushNothing(png_structp) {}
// libpng's own handlers print; the output keeps the reason instead.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}
}  // namespace

bool writePicturePng(OutputFile& out, const uint16_t* page) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_set_write_fn(png, &out, writeToOutput, flushNothing);
    png_set_IHDR(png, info, PICTURE_WIDTH, PICTURE_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    uint8_t row[PICTURE_WIDTH * 3];
    for (int y = 0; y < PICTURE_HEIGHT; ++y) {
      for (int x = 0; x < PICTURE_WIDTH; ++x) widenPixel(picturePixel(page, x, y), row + 3 * x);
      png_write_row(png, row);
    }
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // A failed write has already left its reason; this covers the rest, such as no memory for
  // libpng's structs.
  if (!ok && !out.failed()) out.fail("afterglow: cannot make the PNG '" + out.name() + "'");
  return ok;
}

bool writePicturePng(const char* path, const uint16_t* page, std::string& error) {
  OutputFile out;
  if (!out.open(path, error)) return false;
  // The result can be dropped: a failure stays in out, and commit reports it.
  writePicturePng(out, page);
  return out.commit(error);
}
