// Running the built program headless from the show tests, and reading back its trace and screenshots.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace show {

// One line of the trace: the frame shown, the music position its timeline step ran on, the part
// and cue after that step, and the picture hash.
struct TraceLine {
  long frame;
  uint32_t position;
  int part, cue;
  std::string hash;
};

// A file name of its own for this process, so that parallel runs never share files. Every file
// so named is removed when the test program ends, whatever became of its tests.
inline std::string tempPath(const std::string& name) {
  struct Made {
    std::vector<std::string> paths;
    ~Made() {
      for (const std::string& p : paths) std::remove(p.c_str());
    }
  };
  static Made made;
  made.paths.push_back(testing::TempDir() + "show_" + std::to_string(getpid()) + "_" + name);
  return made.paths.back();
}

// Runs the program with --headless and the given arguments; the exit status, or -1.
inline int runHeadless(const std::string& args) {
  const std::string err = tempPath("stderr.txt");
  const std::string command = std::string(AFTERGLOW_BINARY) + " --headless " + args + " >/dev/null 2>" + err;
  const int raw = std::system(command.c_str());
  std::remove(err.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

inline std::vector<TraceLine> readTrace(const std::string& path) {
  std::ifstream f(path);
  std::vector<TraceLine> out;
  for (std::string l; std::getline(f, l);) {
    std::istringstream s(l);
    TraceLine t{};
    s >> t.frame >> t.position >> t.part >> t.cue >> t.hash;
    out.push_back(t);
  }
  return out;
}

// The 320x240 RGB565 picture of a screenshot, or an empty vector when it cannot be read.
inline std::vector<uint16_t> readPicture(const std::string& path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  std::vector<uint16_t> out(image.width * image.height);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* p = &rgb[3 * i];
    out[i] = static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
  }
  return out;
}

}  // namespace show
