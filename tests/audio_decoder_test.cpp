// The decoder side over the music block: readiness, volume, the repeat at the stream's end,
// play = 0, and streams it cannot read.
#include <gtest/gtest.h>

#include "audio/decoder.h"
#include "audio/musicblock.h"
#include "audio_fakeboard.h"
#include "audio_reference.h"

namespace {

// The product is formed as an int, so it cannot overflow 16 bits before the shift. At volume 180 a
// sample of 1000 becomes 180000 >> 8 = 703; even 255 stays just below full level.
int16_t scaled(int16_t s, int volume) { return static_cast<int16_t>((s * volume) >> 8); }

class DecoderTest : public ::testing::Test {
 protected:
  FakeBoard fake;
  std::vector<uint8_t> stream = readTestFile("audio_tone1s.ogg");
  std::vector<int16_t> reference = decodeAll(stream);

  // The order matters: the board must be set before its window is mapped, and fakeBoard before the
  // boot, because the reset register's write starts the decoder agent through it.
  void SetUp() override {
    ASSERT_EQ(reference.size(), 88'200u);
    setBoard(&fake);
    fakeBoard = &fake;
    mapCoprocessorWindow();
    initMusicBlock();
    bootCoprocessor();
    ASSERT_EQ(fake.agents[AGENT_DECODER], &decoderStep);
  }
  // The board is destroyed with the fixture, so register writes must no longer reach it through
  // this pointer.
  void TearDown() override { fakeBoard = nullptr; }

  MusicBlock& block() { return *musicBlock; }
  void stepsUntilIdle() {
    // The step limit turns a decoder that never goes idle into a failure instead of a hang.
    for (int n = 0; decoderStep(); ++n) ASSERT_LT(n, 1'000'000);
  }
  // The audio side's share, in strict turn: both buffers out, then the decoder runs until idle.
  std::vector<int16_t> play(size_t samples) {
    std::vector<int16_t> out;
    // Buffers go out whole and in pairs, so more can come back than was asked: 5000 samples give
    // 8192.
    while (out.size() < samples) {
      while (decoderStep()) {
      }
      for (auto [full, pcm] : {std::pair{&block().full1, block().pcm1}, {&block().full2, block().pcm2}}) {
        // An empty buffer on its turn means the decoder has nothing more, so the result is short
        // and callers check its size.
        if (!*full) return out;
        out.insert(out.end(), pcm, pcm + PCM_SAMPLES);
        *full = 0;
      }
    }
    return out;
  }
};

TEST_F(DecoderTest, NothingIsHandedOutUntilTheRingIsHalfFullThenBuffersCarryScaledSamples) {
  for (int volume : {180, 0, 255, 1}) {
    SCOPED_TRACE(volume);
    loadStreamBytes(stream.data(), static_cast<uint32_t>(stream.size()));
    setPlay(1);
    block().volume = volume;
    while (decoderRingFill() < 25'000) {
      ASSERT_TRUE(decoderStep());
      ASSERT_EQ(block().position, 0u);
      ASSERT_EQ(block().full1, 0);
      ASSERT_EQ(block().full2, 0);
    }
    // The loop ends at the first fill of 25,000 or more, so the excess is what a single step
    // added.
    EXPECT_LT(decoderRingFill(), 25'000u + 1024u);
    decoderStep();  // sees the ring half full: ready
    EXPECT_EQ(block().full1, 0);
    decoderStep();  // fills both buffers
    ASSERT_EQ(block().full1, 1);
    ASSERT_EQ(block().full2, 1);
    // The clock counts samples put into the buffers, 2 x 4096, before any of them is played.
    EXPECT_EQ(block().position, 8192u);
    for (int i = 0; i < PCM_SAMPLES; ++i) {
      ASSERT_EQ(block().pcm1[i], scaled(reference[i], volume)) << i;
      ASSERT_EQ(block().pcm2[i], scaled(reference[PCM_SAMPLES + i], volume)) << i;
    }
    // Emptied by hand, as the audio side would, so that the next volume starts with no buffer
    // waiting.
    block().full1 = block().full2 = 0;
  }
}

TEST_F(DecoderTest, AtTheStreamsEndTheMusicRepeatsAndTheClockKeepsCounting) {
  loadStreamBytes(stream.data(), static_cast<uint32_t>(stream.size()));
  setPlay(1);
  const std::vector<int16_t> out = play(3 * reference.size() + 5000);
  ASSERT_GE(out.size(), 3 * reference.size() + 5000);
  EXPECT_EQ(block().position, out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    // The modulo puts the seam to the test: output sample 88,200 must be the reference's sample 0
    // again, with no gap or lost sample.
    ASSERT_EQ(out[i], scaled(reference[i % reference.size()], 180)) << i;
  }
}

TEST_F(DecoderTest, WithPlayZeroTheRingFillsToHalfAndTheClockStandsStill) {
  loadStreamBytes(stream.data(), static_cast<uint32_t>(stream.size()));
  stepsUntilIdle();
  EXPECT_GE(decoderRingFill(), 25'000u);
  EXPECT_LT(decoderRingFill(), 25'000u + 1024u);
  EXPECT_FALSE(decoderStep());
  EXPECT_EQ(block().position, 0u);
  EXPECT_EQ(block().full1, 0);
  EXPECT_EQ(block().full2, 0);

  // Playing, then stopping part-way: the clock stops with it.
  setPlay(1);
  play(20'000);
  const uint32_t at = block().position;
  setPlay(0);
  // With both buffers free again, only play = 0 can be what holds the decoder back.
  block().full1 = block().full2 = 0;
  stepsUntilIdle();
  EXPECT_EQ(block().position, at);
}

TEST_F(DecoderTest, ANewStreamRestartsTheClockAndRing) {
  loadStreamBytes(stream.data(), static_cast<uint32_t>(stream.size()));
  setPlay(1);
  play(30'000);
  ASSERT_GT(block().position, 0u);
  block().full1 = block().full2 = 0;
  loadStreamBytes(stream.data(), static_cast<uint32_t>(stream.size()));
  // A single step must take up the restart request and set the clock back.
  decoderStep();
  EXPECT_EQ(block().restart, 0);
  EXPECT_EQ(block().position, 0u);
  const std::vector<int16_t> out = play(8192);
  ASSERT_GE(out.size(), 8192u);
  // Starting from reference sample 0 shows that nothing of the old ring is played first.
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], scaled(reference[i], 180)) << i;
}

TEST_F(DecoderTest, AStreamThatCannotBeReadStaysSilentAndLetsTheStepRest) {
  const std::vector<uint8_t> garbage(5000, 0x5A);
  // Begins like a proper stream but breaks off before the Vorbis headers are complete.
  const std::vector<uint8_t> truncated(stream.begin(), stream.begin() + 100);
  for (const auto* bytes : {&garbage, &truncated}) {
    loadStreamBytes(bytes->data(), static_cast<uint32_t>(bytes->size()));
    setPlay(1);
    stepsUntilIdle();
    // Steps must go on returning false, since a true would keep the agent's loop busy without a
    // pause.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(decoderStep());
    EXPECT_EQ(block().position, 0u);
    EXPECT_EQ(decoderRingFill(), 0u);
  }
}

TEST_F(DecoderTest, QuitEndsTheLoop) {
  block().quit = 1;
  loadStreamBytes(stream.data(), static_cast<uint32_t>(stream.size()));
  EXPECT_FALSE(decoderStep());
  block().quit = 0;
  EXPECT_FALSE(decoderStep());  // ended for good until the firmware is loaded again
  // The restart request is still standing, so the ended loop never looked at the new stream.
  EXPECT_EQ(block().restart, 1);
}

}  // namespace
