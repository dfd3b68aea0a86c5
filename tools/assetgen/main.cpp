// assetgen: writes the asset bank, or previews of it.
//   assetgen --bank DIR --firmware FILE
//                            bank.bin and bank_index.cpp into DIR, with FILE as the firmware image
//   assetgen --preview DIR   PNG previews of meshes, camera paths, textures and pictures
//   assetgen --wav FILE      the score as a WAV file
//   assetgen --stems DIR     the lead and the rest of the mix as DIR/lead.wav and DIR/rest.wav
//   assetgen --report meshes a table of the meshes: counts, closedness, winding
#include <cstdio>
#include <cstring>
#include <string>

#include "bankcontents.h"
#include "preview.h"
#include "report.h"

#if __has_include("music/wav.h")
#include "music/wav.h"
#define ASSETGEN_HAS_WAV 1
#endif

namespace {

int usage() {
  std::fprintf(
      stderr,
      "usage: assetgen --bank DIR --firmware FILE | --preview DIR | --wav FILE | --stems DIR | --report meshes\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) return usage();
  std::string mode = argv[1], target = argv[2];
  try {
    if (mode == "--bank") {
      if (argc != 5 || std::strcmp(argv[3], "--firmware") != 0) return usage();
      if (!buildBank(argv[4]).write(target)) {
        std::fprintf(stderr, "assetgen: cannot write the bank into %s\n", target.c_str());
        return 1;
      }
      return 0;
    }
    if (argc != 3) return usage();
    if (mode == "--preview") return writePreviews(target) ? 0 : 1;
    if (mode == "--report" && target == "meshes") {
      std::fputs(meshReport(buildGeometry().meshes).c_str(), stdout);
      return 0;
    }
#ifdef ASSETGEN_HAS_WAV
    if (mode == "--wav") {
      writeScoreWav(target);
      return 0;
    }
    if (mode == "--stems") {
      writeStemWavs(target);
      return 0;
    }
#endif
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return usage();
}
