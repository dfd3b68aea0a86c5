// The firmware under emulation: its emulation build (the bank's firmware less the ARM940T's own
// protection-unit and cache set-up) runs on qemu-system-arm's versatilepb machine, with the test
// driver playing the main side and the audio thread in its idle loop. The PCM buffers it hands
// out must be those of the PC decoder side, driven the same way, sample for sample: the bank's
// whole stream and 5 s of its repeat, then a restart with a short stream (the bank's stream cut
// at an Ogg page boundary) played a second past its end, so that it repeats too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/decoder.h"
#include "audio/musicblock.h"
#include "audio_reference.h"
#include "board/board.h"
#include "firmware/driver.h"
#include "fx2d/bank.h"

namespace {

constexpr uint32_t SAMPLES_PER_SECOND = 88'200;
constexpr uint32_t CUT_AT_BYTES = 30'000;  // about 2 s of the bank's music

// The end of the first Ogg page that ends at or after `bytes`.
uint32_t pageBoundaryAfter(const uint8_t* s, uint32_t length, uint32_t bytes) {
  uint32_t at = 0;
  while (at + 27 <= length && std::memcmp(s + at, "OggS", 4) == 0) {
    const uint32_t segments = s[at + 26];
    uint32_t size = 27 + segments;
    for (uint32_t k = 0; k < segments; ++k) size += s[at + 27 + k];
    at += size;
    if (at >= bytes) return at;
  }
  return 0;
}

std::vector<int16_t> taken;
void takeSamples(const int16_t* pcm, size_t samples) { taken.insert(taken.end(), pcm, pcm + samples); }

// The PC decoder side (Debian's libvorbisidec) under the same driver, in a window of plain memory.
std::vector<int16_t> pcDecoderSide(const DriveScript& script, const uint8_t* stream, uint32_t& position) {
  std::vector<uint8_t> window(COPROCESSOR_WINDOW_BYTES);
  coprocessorWindowPointer = window.data();
  musicBlock = reinterpret_cast<MusicBlock*>(windowAt(MUSIC_BLOCK_OFFSET));
  resetDecoder();
  taken.clear();
  Drive drive = {&script, stream, takeSamples, 0, 0, 0, 0};
  driveToEnd(drive, decoderStep);
  position = loadWord(musicBlock->position);
  coprocessorWindowPointer = nullptr;
  return taken;
}

bool writeFile(const std::string& path, const void* data, size_t bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
  return bool(out);
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FirmwareEmulation, HandsOutThePcDecoderSidesSamplesThroughARestartAndARepeat) {
  const uint8_t* stream = bankMusicStream.data;
  const std::vector<uint8_t> whole(stream, stream + bankMusicStream.size);
  const uint32_t streamSamples = static_cast<uint32_t>(decodeAll(whole).size());
  ASSERT_GT(streamSamples, 100 * SAMPLES_PER_SECOND);
  const uint32_t cut = pageBoundaryAfter(stream, bankMusicStream.size, CUT_AT_BYTES);
  ASSERT_GT(cut, 0u);
  const uint32_t cutSamples = static_cast<uint32_t>(decodeAll(std::vector<uint8_t>(stream, stream + cut)).size());
  ASSERT_GT(cutSamples, SAMPLES_PER_SECOND);

  DriveScript script = {};
  script.magic = DRIVE_SCRIPT_MAGIC;
  script.streamAddress = EMULATION_STREAM_ADDRESS;
  script.streamBytes = bankMusicStream.size;
  script.restartBytes = cut;
  script.volume = 180;
  script.firstSamples = streamSamples + 5 * SAMPLES_PER_SECOND;
  script.restartSamples = cutSamples + SAMPLES_PER_SECOND;  // through the end and a second more
  std::snprintf(script.output, sizeof script.output, "pcm.raw");

  uint32_t pcPosition = 0;
  const std::vector<int16_t> expected = pcDecoderSide(script, stream, pcPosition);
  ASSERT_GE(expected.size(), size_t{script.firstSamples} + script.restartSamples);
  // Music, not silence: only the score's last seconds, after its last chord has died away, are zeros.
  EXPECT_LT(std::count(expected.begin(), expected.end(), int16_t{0}), std::ssize(expected) / 20);

  const std::string dir = AFTERGLOW_FIRMWARE_TEST_DIR;
  std::remove((dir + "/pcm.raw").c_str());
  ASSERT_TRUE(writeFile(dir + "/script.bin", &script, sizeof script));
  ASSERT_TRUE(writeFile(dir + "/stream.ogg", stream, bankMusicStream.size));
  char command[1024];
  std::snprintf(command, sizeof command,
                "cd '%s' && timeout 600 qemu-system-arm -M versatilepb -cpu arm926 -m 128M -nographic"
                " -monitor none -serial none -audiodev none,id=snd -global pl041.audiodev=snd -semihosting"
                " -kernel '%s' -device loader,file=script.bin,addr=0x%x,force-raw=on"
                " -device loader,file=stream.ogg,addr=0x%x,force-raw=on > qemu.txt 2>&1",
                dir.c_str(), AFTERGLOW_FIRMWARE_EMULATION_ELF, EMULATION_SCRIPT_ADDRESS, EMULATION_STREAM_ADDRESS);
  const int status = std::system(command);
  const std::string report = readText(dir + "/qemu.txt");
  std::printf("%s", report.c_str());
  ASSERT_EQ(status, 0) << "qemu-system-arm (installed by scripts/deps.sh) failed:\n" << report;

  std::ifstream in(dir + "/pcm.raw", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<int16_t> emulated(bytes.size() / 2);
  std::memcpy(emulated.data(), bytes.data(), emulated.size() * 2);
  ASSERT_EQ(emulated.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(emulated[i], expected[i]) << "sample " << i << " (buffer " << i / PCM_SAMPLES << ")";
  EXPECT_NE(report.find("music clock at the end: " + std::to_string(pcPosition) + "\n"), std::string::npos);
}

}  // namespace
