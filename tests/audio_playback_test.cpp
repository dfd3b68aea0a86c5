// The audio side, start and stop, the volume and its bar, and the lock-step music clock.
#include <gtest/gtest.h>

#include "audio/audiothread.h"
#include "audio/music.h"
#include "audio/musicblock.h"
#include "audio_fakeboard.h"
#include "fx2d/drawstate.h"
#include "platform/sound/virtualsound.h"

namespace {

class PlaybackTest : public ::testing::Test {
 protected:
  FakeBoard fake;
  RecordingSound sound;
  void SetUp() override {
    fake.sound = &sound;
    setBoard(&fake);
    fakeBoard = &fake;
  }
  void TearDown() override { fakeBoard = nullptr; }
};

TEST_F(PlaybackTest, TheDeviceIsConfiguredInOrderAndBuffersGoOutStrictlyInTurn) {
  mapCoprocessorWindow();
  prepareAudio();
  fake.startAgent(AGENT_AUDIO, audioStep);  // its first step opens the device
  fake.stopAgent(AGENT_AUDIO);              // the rest is stepped here
  ASSERT_EQ(audioPhase.load(), AUDIO_COPYING);
  const std::vector<std::pair<unsigned long, int>> requests = {
      {0xC0045002, 44'100}, {0xC0045005, 16}, {0xC0045003, 1}, {0xC004500A, 0x0002000B}, {0x8010500C, 0}};
  EXPECT_EQ(sound.requests, requests);
  EXPECT_EQ(fake.agents[AGENT_DECODER], &decoderStep);  // the decoder side was released
  EXPECT_EQ(musicBlock->volume, 180);
  EXPECT_EQ(musicBlock->dataOffset, 0x700000u);

  MusicBlock& b = *musicBlock;
  std::fill(std::begin(b.pcm1), std::end(b.pcm1), int16_t{1});
  std::fill(std::begin(b.pcm2), std::end(b.pcm2), int16_t{2});
  b.full2 = 1;
  EXPECT_FALSE(audioStep());  // pcm2 is full, but pcm1 comes first
  EXPECT_TRUE(sound.blocks.empty());
  b.full1 = 1;
  EXPECT_TRUE(audioStep());
  EXPECT_TRUE(audioStep());
  EXPECT_FALSE(audioStep());
  b.full2 = 1;
  EXPECT_FALSE(audioStep());  // pcm1 again
  ASSERT_EQ(sound.blocks.size(), 2u);
  EXPECT_EQ(sound.blocks[0], std::vector<int16_t>(4096, 1));
  EXPECT_EQ(sound.blocks[1], std::vector<int16_t>(4096, 2));
  EXPECT_EQ(b.full1, 0);
  EXPECT_EQ(b.full2, 1);

  // A device that takes nothing keeps the buffer; a short write loses the rest of it.
  b.full1 = 1;
  sound.result = 0;
  EXPECT_FALSE(audioStep());
  EXPECT_EQ(b.full1, 1);
  sound.result = 100;
  EXPECT_TRUE(audioStep());
  EXPECT_EQ(b.full1, 0);
}

TEST_F(PlaybackTest, StopMusicReturnsOnlyOnceTheDeviceIsClosedAndTheDecoderHeld) {
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded);
    fake.threaded = threaded;
    sound.closed = false;
    sound.budget = threaded ? -1 : 4;  // lock-step: a device that fills up
    fake.regs.writes.clear();
    startMusic(nullptr);
    EXPECT_EQ(musicBlock->play, 1);
    EXPECT_EQ(musicBlock->loaded, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stopMusic();
    EXPECT_TRUE(sound.closed);
    EXPECT_EQ(audioRunning.load(), 0);
    EXPECT_EQ(musicBlock->play, 0);
    EXPECT_EQ(fake.agents[AGENT_AUDIO], nullptr);
    EXPECT_EQ(fake.agents[AGENT_DECODER], nullptr);
    ASSERT_FALSE(fake.regs.writes.empty());
    EXPECT_EQ(fake.regs.regs[0x3B48 / 2], 0x0083);
    EXPECT_EQ(fake.regs.regs[0x0904 / 2] & 1, 0);
  }
}

// No device, or no thread to write to it: start-up and shutdown still return, the co-processor
// is never released and the clock stands.
TEST_F(PlaybackTest, WithoutASoundDeviceOrAudioThreadStartAndStopStillReturn) {
  for (bool noThread : {false, true}) {
    SCOPED_TRACE(noThread ? "no audio thread" : "no device");
    fake.sound = noThread ? &sound : nullptr;
    fake.refuseAgents = noThread;
    fake.opens = 0;
    startMusic(nullptr);
    EXPECT_EQ(audioRunning.load(), 0);
    EXPECT_EQ(audioPhase.load(), AUDIO_ENDED);
    EXPECT_EQ(fake.opens, noThread ? 0 : 1);
    EXPECT_EQ(fake.agents[AGENT_DECODER], nullptr);  // never released
    stopMusic();
    EXPECT_EQ(musicPosition(), 0u);
  }
}

TEST_F(PlaybackTest, VolumeStepsClampAtTheEnds) {
  mapCoprocessorWindow();
  initMusicBlock();
  int presses = 0;
  while (getVolume() < 254) {
    volumeUp();
    ++presses;
  }
  EXPECT_EQ(presses, 37);  // 180 + 2 x 37 = 254; the next press gives 255
  volumeUp();
  EXPECT_EQ(getVolume(), 255);
  volumeUp();
  EXPECT_EQ(getVolume(), 255);
  volumeDown();
  EXPECT_EQ(getVolume(), 253);
  setVolume(1);
  volumeBarPending = 0;
  volumeDown();
  EXPECT_EQ(getVolume(), 0);
  EXPECT_EQ(volumeBarPending, 1);
  volumeDown();
  EXPECT_EQ(getVolume(), 0);
  setVolume(0x1FF);
  EXPECT_EQ(getVolume(), 255);
}

TEST_F(PlaybackTest, TheBarShowsTheVolumeInTwoColours) {
  mapCoprocessorWindow();
  initMusicBlock();
  static Page page;
  setTargetPage(&page);
  for (int volume : {0, 100, 255}) {
    SCOPED_TRACE(volume);
    std::fill(std::begin(page.pixels), std::end(page.pixels), uint16_t{0xFFFF});
    setVolume(volume);
    drawVolumeBar();
    for (int y = 185; y < 206; ++y) {
      for (int x = 0; x < PAGE_WIDTH; ++x) {
        uint16_t want = 0xFFFF;
        if (y >= 190 && y <= 200 && x >= 22 && x <= 277) want = x < 22 + volume ? 0x0CCF : 0x0113;
        ASSERT_EQ(page.pixels[y * PAGE_WIDTH + x], want) << x << "," << y;
      }
    }
    EXPECT_EQ(drawState.colour, 0x0113u);
  }
}

// The lock-step clock with the built-in stream: per frame the device plays 735 stereo samples,
// then every agent runs until none has work.
std::vector<uint32_t> headlessPositions(FakeBoard& fake, int frames) {
  fake.sound = openVirtualSound();
  startMusic(nullptr);
  std::vector<uint32_t> positions;
  for (int f = 0; f < frames; ++f) {
    virtualSoundPlayFrame();
    fake.runAgents();
    positions.push_back(musicPosition());
  }
  stopMusic();
  closeVirtualSound();
  return positions;
}

TEST_F(PlaybackTest, TheHeadlessClockIsTheSameEveryRunAndLeadsThePlayedSoundByTheBuffering) {
  const std::vector<uint32_t> first = headlessPositions(fake, 300);
  const std::vector<uint32_t> second = headlessPositions(fake, 300);
  EXPECT_EQ(first, second);
  // The sound starts during start-up; after frame k the device has played (k + 1) x 1,470
  // samples, and the clock leads that by what is queued in the device and the two buffers.
  for (size_t k = 0; k < first.size(); ++k) {
    const int64_t lead = static_cast<int64_t>(first[k]) - static_cast<int64_t>(k + 1) * 1470;
    ASSERT_GE(lead, 4096) << k;
    ASSERT_LE(lead, 16384) << k;  // under 0.1 s
  }
}

}  // namespace
