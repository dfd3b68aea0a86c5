// The lock-step sound device: 735 stereo samples a frame, writes taken whole only while the
// queue holds no more than its fragments, silence where it runs dry, and the WAV of it all.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>
#include <vector>

#include "platform/headless/virtualsound.h"
#include "platform/frontend/outputfile.h"

TEST(VirtualSound, TakesBlocksAsABlockingDeviceWouldAndRecordsWhatItPlayed) {
  const std::string path = ::testing::TempDir() + "audio_virtualsound_test.wav";
  OutputFile out;
  std::string error;
  ASSERT_TRUE(out.open(path, error)) << error;
  ASSERT_TRUE(recordVirtualSound(&out));
  SoundDevice* dev = openVirtualSound();
  int fragments = 0x0002000B;
  dev->configure(0xC004500A, &fragments);
  int space[4] = {};
  dev->configure(0x8010500C, space);
  EXPECT_EQ(space[3], 4096);  // two fragments of 2,048 bytes, all free

  virtualSoundPlayFrame();  // nothing written yet: nothing played, nothing recorded
  std::vector<int16_t> block(4096);
  std::iota(block.begin(), block.end(), int16_t{1});
  EXPECT_EQ(dev->write(block.data(), 8192), 8192);
  EXPECT_EQ(dev->write(block.data(), 8192), 0);  // more than the fragments queued: not yet
  virtualSoundPlayFrame();                        // 2,940 bytes played, 5,252 queued
  EXPECT_EQ(dev->write(block.data(), 8192), 0);
  virtualSoundPlayFrame();                        // 2,312 queued
  EXPECT_EQ(dev->write(block.data(), 8192), 8192);
  for (int f = 0; f < 4; ++f) virtualSoundPlayFrame();  // 6 frames in all: runs dry in the last
  dev->close();
  closeVirtualSound();
  ASSERT_TRUE(out.commit(error)) << error;

  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> wav{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::remove(path.c_str());
  ASSERT_EQ(wav.size(), 44u + 6u * 2940u);
  std::vector<int16_t> played((wav.size() - 44) / 2);
  for (size_t i = 0; i < played.size(); ++i) played[i] = static_cast<int16_t>(wav[44 + 2 * i] | wav[45 + 2 * i] << 8);
  std::vector<int16_t> want(block);
  want.insert(want.end(), block.begin(), block.end());
  want.resize(played.size(), 0);  // then silence
  EXPECT_EQ(played, want);
  const uint32_t dataBytes = wav[40] | wav[41] << 8 | wav[42] << 16 | static_cast<uint32_t>(wav[43]) << 24;
  EXPECT_EQ(dataBytes, 6u * 2940u);
}
