#include "firmware.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "audio/musicblock.h"

Bytes buildFirmware(const std::string& imagePath) {
  std::ifstream in(imagePath, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the firmware image " + imagePath);
  Bytes image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Eight vectors of four bytes need 32 bytes; the loop below reads up to index 31 and relies on
  // this check.
  if (image.size() < 32 || image.size() > FIRMWARE_MAX_BYTES)
    throw std::runtime_error("firmware image " + imagePath + " has " + std::to_string(image.size()) + " bytes");
  // Instruction words are little-endian, so the condition and opcode sit in the fourth byte.
  for (int vector = 0; vector < 8; ++vector)
    if (image[vector * 4 + 3] != 0xEA)  // b <label>, always
      throw std::runtime_error("firmware image " + imagePath + " does not start with its vectors");
  return image;
}
