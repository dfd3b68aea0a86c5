// The frames held back until their sound is heard: the delay follows the sound's lead, every
// frame is shown once and in order at the display's pace, a pause holds them, and the figures
// measure what the display did.
#include "platform/picturedelay.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int64_t SYNC_MICROS = 16'667;
constexpr int64_t BLOCK_UNITS = 4096;  // the music clock moves one PCM buffer at a time
constexpr int64_t JITTER_UNITS[5] = {0, 400, -300, 700, -800};

// A page whose first pixel names the frame.
struct Pages {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(PAGE_PIXELS);
  const uint16_t* frame(long n) {
    pixels[0] = static_cast<uint16_t>(n);
    return pixels.data();
  }
};

long shownFrame(const PictureDelay& d) { return d.shown() ? d.shown()[0] : -1; }

int64_t heardAt(int64_t t) { return t * MUSIC_UNITS_PER_SECOND / 1'000'000; }

// A display at 60 a second over a sound heard `leadUnits` after the music clock hands it out,
// the clock moving in whole buffers. At each sync the board shows what is due, then the show
// draws the next frame and flips it. Returns the frame on show after each sync.
// A display sync at missedSync does not happen (the machine was busy). The sound plays at
// ratePerMille of its nominal rate by the board's clock.
std::vector<long> play(PictureDelay& d, int syncs, int64_t leadUnits, int64_t pauseAt = -1, int64_t pauseMicros = 0,
                       int missedSync = -1, int64_t ratePerMille = 1000) {
  Pages pages;
  std::vector<long> shown;
  int64_t shift = 0;  // the board's clock runs on through a pause; the sound does not
  for (int k = 0; k < syncs; ++k) {
    if (k == pauseAt) {
      shift += pauseMicros;
      d.paused(pauseMicros);
    }
    const int64_t t = k * SYNC_MICROS;  // the sound's own time
    const int64_t heard = heardAt(t) * ratePerMille / 1000;
    // The device's readings jitter: up to a few milliseconds behind the sound, either side of it.
    d.soundHeard(t + shift, heard - JITTER_UNITS[k % 5]);
    if (k != missedSync) d.advance(t + shift);
    shown.push_back(shownFrame(d));
    // The next frame is drawn as long after the sync as the delay asks: its position is read then.
    const int64_t wait = d.drawWait();
    const int64_t drawn = heardAt(t + wait) * ratePerMille / 1000;
    const uint32_t position = static_cast<uint32_t>((drawn + leadUnits) / BLOCK_UNITS * BLOCK_UNITS);
    d.flipped(pages.frame(k + 1), position, t + shift + wait);
  }
  return shown;
}

TEST(PictureDelay, EachFrameWaitsForItsSoundAndAllAreShownInOrder) {
  struct Case {
    int64_t leadUnits;
    long waitSyncs;  // frames behind the newest flip, once settled
    int64_t ratePerMille = 1000;
  };
  // A device a little fast or slow by the board's clock (SDL's dummy device plays some 4 % fast)
  // is waited for at its own rate.
  for (const Case c :
       {Case{6'000, 3}, Case{12'000, 7}, Case{18'000, 11}, Case{18'000, 11, 1045}, Case{18'000, 11, 970}}) {
    SCOPED_TRACE(testing::Message() << c.leadUnits << " units, rate " << c.ratePerMille << " per mille");
    auto d = std::make_unique<PictureDelay>();
    const std::vector<long> shown = play(*d, 900, c.leadUnits, -1, 0, -1, c.ratePerMille);
    // Settled after the averaging window: each sync shows the next frame, waitSyncs behind.
    for (int k = 300; k < 900; ++k) {
      EXPECT_EQ(shown[k], k + 1 - c.waitSyncs) << "sync " << k;
    }
    const LeadFigures lead = d->shownLead(), atFlip = d->flipLead();
    EXPECT_GT(lead.frames, 700);  // from two seconds of sound on
    EXPECT_LE(std::abs(lead.medianMicros), SYNC_MICROS);
    // The clock's whole-buffer steps (46 ms) stay in the figure: half of one either way.
    EXPECT_LE(std::abs(lead.worstMicros), 2 * SYNC_MICROS);
    // Shown at their flips, the frames lead by the sound's lead less half a buffer on average.
    EXPECT_NEAR(atFlip.medianMicros, (c.leadUnits - BLOCK_UNITS / 2) * 1'000'000 / MUSIC_UNITS_PER_SECOND, 12'000);
  }
}

// The delay is whole display frames, but each frame is drawn as long after its sync as puts it
// due on one: over a whole frame's worth of leads the pictures stay centred on their sound, where
// rounding the delay alone would leave them up to half a frame off (and the worst 31 ms).
TEST(PictureDelay, TheDelayIsNotRoundedToWholeFrames) {
  constexpr int64_t FRAME_UNITS = MUSIC_UNITS_PER_SECOND / 60;
  for (int64_t leadUnits = 12'000; leadUnits < 12'000 + FRAME_UNITS; leadUnits += FRAME_UNITS / 10) {
    SCOPED_TRACE(leadUnits);
    auto d = std::make_unique<PictureDelay>();
    const std::vector<long> shown = play(*d, 600, leadUnits);
    for (int k = 300; k < 600; ++k) EXPECT_EQ(shown[k], shown[k - 1] + 1) << "sync " << k;  // none held or skipped
    const LeadFigures lead = d->shownLead();
    EXPECT_LE(std::abs(lead.medianMicros), SYNC_MICROS / 4);
    // Half a buffer, a quarter of a frame where the wait would be too long, and the readings' jitter.
    EXPECT_LE(std::abs(lead.worstMicros), 28'000);
  }
}

TEST(PictureDelay, WithoutSoundFramesShowAtTheNextSync) {
  PictureDelay d;
  Pages pages;
  EXPECT_EQ(d.shown(), nullptr);
  EXPECT_FALSE(d.advance(0));
  for (long k = 1; k <= 5; ++k) {
    d.flipped(pages.frame(k), 0, k * SYNC_MICROS);
    EXPECT_TRUE(d.advance((k + 1) * SYNC_MICROS));
    EXPECT_EQ(shownFrame(d), k);
  }
  d.flipped(nullptr, 0, 7 * SYNC_MICROS);  // a black frame
  EXPECT_TRUE(d.advance(8 * SYNC_MICROS));
  EXPECT_EQ(d.shown(), nullptr);
  EXPECT_EQ(d.shownLead().frames, 0);  // nothing heard: nothing measured
}

TEST(PictureDelay, PauseHoldsTheWaitingFrames) {
  auto d = std::make_unique<PictureDelay>();
  const std::vector<long> shown = play(*d, 600, 12'000, 400, 2'000'000);
  // The frame on show before the pause is the one after it, and the frames then go on in order.
  EXPECT_EQ(shown[400], shown[399] + 1);
  for (int k = 401; k < 600; ++k) EXPECT_EQ(shown[k], shown[k - 1] + 1) << "sync " << k;
  EXPECT_LE(std::abs(d->shownLead().medianMicros), SYNC_MICROS);
}

TEST(PictureDelay, AFrameShownAfterAMissedDisplayFrameIsCountedApart) {
  auto all = std::make_unique<PictureDelay>();
  auto missed = std::make_unique<PictureDelay>();
  play(*all, 600, 12'000);
  const std::vector<long> shown = play(*missed, 600, 12'000, -1, 0, 400);
  EXPECT_EQ(shown[401], shown[399] + 2);  // the next sync catches up
  EXPECT_EQ(all->shownLead().late, 0);
  EXPECT_EQ(missed->shownLead().late, 1);
  EXPECT_EQ(missed->shownLead().frames, all->shownLead().frames - 2);  // one missed, one late
}

TEST(PictureDelay, FullRingAndEndOfShow) {
  auto d = std::make_unique<PictureDelay>();
  Pages pages;
  const int64_t farAhead = 10 * MUSIC_UNITS_PER_SECOND;  // every frame would wait ten seconds
  for (long k = 1; k <= PictureDelay::CAPACITY + 5; ++k) {
    d->soundHeard(k * SYNC_MICROS, 1);
    d->flipped(pages.frame(k), static_cast<uint32_t>(farAhead + k), k * SYNC_MICROS);
    d->advance(k * SYNC_MICROS);
  }
  // The oldest frames gave way to the newest, each shown in turn as it went: the picture
  // moves on, the ring's length behind.
  EXPECT_EQ(shownFrame(*d), 6);
  d->flush();  // the show has ended: the last frame is due at once
  EXPECT_TRUE(d->advance(0));
  EXPECT_EQ(shownFrame(*d), PictureDelay::CAPACITY + 5);
}

}  // namespace
