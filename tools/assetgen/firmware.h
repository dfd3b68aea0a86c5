// The co-processor's firmware image: built from src/firmware/ by the normal build with the ARM
// compiler (firmware.bin), read here and put into the bank as it is.
#pragma once

#include <string>

#include "bytes.h"

// The image file's bytes, checked to be an image at all: eight exception vectors, each a branch
// (the co-processor starts at address 0), and no larger than its slot below the firmware's stack.
Bytes buildFirmware(const std::string& imagePath);
