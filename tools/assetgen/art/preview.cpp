#include "art/preview.h"

namespace art {

void writeArtPreviews(const std::string&) {}

}  // namespace art
