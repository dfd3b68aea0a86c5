#include "preview.h"

#include <filesystem>

#if __has_include("art/preview.h")
#include "art/preview.h"
#define ASSETGEN_HAS_ART_PREVIEW 1
#endif

bool writePreviews(const std::string& dir) {
  std::filesystem::create_directories(dir);
#ifdef ASSETGEN_HAS_ART_PREVIEW
  art::writeArtPreviews(dir);
#endif
  return true;
}
