// The lock-step sound device: 735 stereo samples a frame, writes taken whole only while the
// queue holds no more than its fragments, silence where it runs dry, and the WAV of it all.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>
#include <vector>

#include "platform/frontend/outputfile.h"
#include "platform/sound/catchupsound.h"
#include "platform/sound/virtualsound.h"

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
  virtualSoundPlayFrame();                       // 2,940 bytes played, 5,252 queued
  EXPECT_EQ(dev->write(block.data(), 8192), 0);
  virtualSoundPlayFrame();  // 2,312 queued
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

// A run that catches up: the lock-step device takes the writes, then the real device gets what
// it had not played yet, oldest first, and every write after that. Nothing is kept in the WAV
// while it is off.
TEST(VirtualSound, CatchingUpHandsTheUnplayedQueueToTheRealDevice) {
  struct Real : SoundDevice {
    std::vector<int16_t> got;
    bool closed = false;
    int configure(unsigned long, int*) override { return 0; }
    long write(const void* data, size_t bytes) override {
      const int16_t* s = static_cast<const int16_t*>(data);
      got.insert(got.end(), s, s + bytes / 2);
      return static_cast<long>(bytes);
    }
    void close() override { closed = true; }
  } real;
  keepVirtualSound(false);
  CatchUpSound sound;
  SoundDevice* dev = sound.open();
  ASSERT_TRUE(sound.isOpen());
  std::vector<int16_t> block(4096);
  std::iota(block.begin(), block.end(), int16_t{1});
  ASSERT_EQ(dev->write(block.data(), 8192), 8192);
  virtualSoundPlayFrame();  // 735 stereo samples played, unheard
  EXPECT_EQ(virtualSoundDiscardedBytes(), 2940u);
  sound.goLive(&real);
  keepVirtualSound(true);
  const std::vector<int16_t> rest(block.begin() + 1470, block.end());
  EXPECT_EQ(real.got, rest);
  ASSERT_EQ(dev->write(block.data(), 8), 8);  // from now on the real device's
  EXPECT_EQ(real.got.size(), rest.size() + 4);
  virtualSoundPlayFrame();  // the lock-step device is closed: it plays nothing
  dev->close();
  EXPECT_TRUE(real.closed);
  EXPECT_FALSE(sound.isOpen());
}
