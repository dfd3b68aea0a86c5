// The displayed picture as an 8-bit RGB PNG (libpng: the PC program's, not the console's or the web's).
#pragma once

#include <cstdint>
#include <string>

class OutputFile;

// The picture into an open output; false if it cannot be written (the output keeps the reason).
bool writePicturePng(OutputFile& out, const uint16_t* page);
// The same into a file of its own, put in place only when complete; false with a one-line message.
bool writePicturePng(const char* path, const uint16_t* page, std::string& error);
