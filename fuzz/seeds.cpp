// Writes the fuzzers' seed corpora from the asset bank: DIR/<target>/<name>, one file per seed,
// each in the form its fuzzer reads.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fx2d/bank.h"

namespace {

// main() walks through the targets in turn, mesh, unpack, paths, polyjob, lines and options,
// builds each seed as a byte vector and passes it to put(), which writes it under root. root must
// therefore be set before the first put(). The byte order of a seed has to match the order in
// which its fuzzer reads its input; if a fuzzer's reads change, the seeds still load but mean
// something else.
std::string root;

void put(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string dir = root + "/" + target;
  // mkdir makes one level at a time, so root comes before dir. The results are ignored because the
  // directories usually exist already; a real failure shows when the file is opened.
  mkdir(root.c_str(), 0755);
  mkdir(dir.c_str(), 0755);
  FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  // fclose is checked too, since buffered bytes may fail to reach the disk only then.
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "fuzz_seeds: cannot write %s/%s\n", dir.c_str(), name.c_str());
    std::exit(1);
  }
}

std::vector<uint8_t> bytesOf(const BankAsset& a) { return std::vector<uint8_t>(a.data, a.data + a.size); }

void pushWord(std::vector<uint8_t>& out, uint32_t w) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
}

// A PolyJob seed: route, mode, perspective, colour, then fifteen words.
std::vector<uint8_t> jobSeed(uint8_t route, uint8_t mode, const int32_t (&w)[15]) {
  // The third byte is the perspective flag, off here. A whole seed is 3 + 4 + 60 = 67 bytes.
  std::vector<uint8_t> out = {route, mode, 0};
  pushWord(out, 0xFFFF);
  for (int32_t v : w) pushWord(out, static_cast<uint32_t>(v));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  root = argv[1];
  // Meshes go in unchanged, because the mesh fuzzer hands its whole input to the loader.
  for (int k = 0; k < 12; ++k) put("mesh", "slot" + std::to_string(k), bytesOf(bankSlotMesh[k]));
  put("mesh", "mesh6second", bytesOf(bankMesh6Second));

  auto packed = [](const BankAsset& a, uint32_t expanded) {
    // The length is stored in fours, low byte first: 65,536 becomes 16,384, bytes 0x00 0x40, and
    // 76,800 becomes 19,200, bytes 0x00 0x4B. It must be a multiple of 4 and at most 262,140 to
    // survive the two bytes.
    std::vector<uint8_t> out = {static_cast<uint8_t>(expanded / 4), static_cast<uint8_t>(expanded / 4 >> 8)};
    out.insert(out.end(), a.data, a.data + a.size);
    return out;
  };
  put("unpack", "texture0", packed(bankTextureIndex[0], 65536));
  put("unpack", "texture3", packed(bankTextureIndex[3], 65536));
  for (int k = 6; k <= 12; ++k) put("unpack", "picture" + std::to_string(k), packed(bankPicture[k], 76800));

  for (int k = 0; k < 11; ++k) {
    // An odd first byte selects the fuzzer's camera-path branch; an even one, as in the key-frame
    // seeds below, selects the other.
    std::vector<uint8_t> path = {1};
    path.insert(path.end(), bankCameraPath[k].data, bankCameraPath[k].data + bankCameraPath[k].size);
    put("paths", "camera" + std::to_string(k), path);
  }
  const BankAsset* keySets[] = {bankKeysPart7, bankKeysPart4A, bankKeysPart1};
  for (int s = 0; s < 3; ++s) {
    // The fuzzer adds 1 to each count after its modulo, so the bytes 1, 63 and 15 stand for 2, 64
    // and 16.
    std::vector<uint8_t> keys = {0, 1, 63, 15};     // key frames: two keys of 64 vertices, 16 frames a step
    pushWord(keys, 256);                            // multiplier
    keys.push_back(8);                              // shift
    for (int i = 0; i < 3; ++i) pushWord(keys, 0);  // offsets
    // 64 vertices of 8 bytes are 512 bytes, exactly what the fuzzer reads for each key.
    for (int k = 0; k < 2; ++k) keys.insert(keys.end(), keySets[s][k].data, keySets[s][k].data + 64 * 8);
    put("paths", "keys" + std::to_string(s), keys);
  }

  // Triangles of the kinds the rasterizer meets, and the ones its tests pin.
  const int32_t jobs[][15] = {
      {1, 0, 100, 0, 0, 319, 97, 100, 255, 40, 0, 194, 100, 9, 200},  // left edge down to column 0
      {10, 10, 100, 0, 0, 20, 10, 100, 9, 0, 15, 20, 100, 0, 9},
      {-40, -30, 100, 0, 0, 400, 120, 100, 255, 0, 100, 300, 100, 0, 255},   // off the page
      {160, 120, -60000, 0, 0, 100, 50, 100, 255, 0, 200, 50, 100, 0, 255},  // one corner behind
      {160, 120, 60000, 0, 0, 100, 50, 70000, 255, 0, 200, 50, 100, 0, 255},
  };
  int n = 0;
  for (const auto& j : jobs) {
    // Five triangles, three routes and five modes give 75 files, job0 to job74. Names follow loop
    // order, so a triangle added at the end leaves the earlier names alone.
    for (uint8_t route = 0; route < 3; ++route) {
      for (uint8_t mode : {0, 2, 3, 4, 5}) put("polyjob", "job" + std::to_string(n++), jobSeed(route, mode, j));
    }
  }
  // The mesh bank's vertex records as corner words.
  put("polyjob", "meshwords", bytesOf(bankSlotMesh[0]));

  // The first two lines run off the page at both ends; the last two lie inside it, one vertical
  // and one horizontal.
  const int32_t lines[][4] = {{-10, 100, 330, 100}, {-50, -50, 400, 400}, {5, 5, 5, 9}, {10, 20, 20, 20}};
  n = 0;
  for (const auto& l : lines) {
    for (uint8_t which = 0; which < 5; ++which) {
      std::vector<uint8_t> seed = {which};
      for (int32_t v : l) pushWord(seed, static_cast<uint32_t>(v));
      // These bytes scale to the clip rectangle in the order left, right, top, bottom: 0 and 255
      // give columns 0 to 319 and rows 0 to 239, the whole page.
      for (uint8_t c : {0, 255, 0, 255}) seed.push_back(c);
      pushWord(seed, 0x0841);
      seed.push_back(3);
      put("lines", "line" + std::to_string(n++), seed);
    }
  }
  // Edge lists of the bank as line ends.
  put("lines", "edges5", bytesOf(bankEdgeList5));

  const std::vector<std::vector<std::string>> commands = {
      {"--headless", "--frames", "600", "--screenshot", "300:frame300.png"},
      {"--headless", "--record", "show.mp4"},
      {"--headless", "--hold", "volup:100-200", "--trace", "trace.txt"},
      {"--scale=5", "--fullscreen", "--no-sound"},
      {"--headless", "--wav", "w.wav", "--screenshot", "3:.png"},
      {"--headless", "--record", "show.webm", "--record-scale", "1080p"},
      {"--headless", "--frames", "300", "--pause", "100:30", "--pause=200:1"},
  };
  n = 0;
  for (const auto& c : commands) {
    std::vector<uint8_t> seed;
    for (const std::string& a : c) {
      // Zero bytes go only between arguments, since the fuzzer splits there and adds the final
      // argument itself. It also supplies the program name, which is why no command lists one.
      if (!seed.empty()) seed.push_back(0);
      seed.insert(seed.end(), a.begin(), a.end());
    }
    put("options", "command" + std::to_string(n++), seed);
  }
  return 0;
}
