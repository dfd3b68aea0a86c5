// Previews of the picture assets as the show draws them, written as PNG files.
#pragma once

#include <string>

namespace art {

// Writes one PNG per asset and shade level into dir (which must exist).
void writeArtPreviews(const std::string& dir);

}  // namespace art
