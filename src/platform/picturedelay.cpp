#include "platform/picturedelay.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/musicblock.h"

namespace {

int64_t unitsToMicros(int64_t units) { return units * 1'000'000 / MUSIC_UNITS_PER_SECOND; }
int64_t microsToUnits(int64_t micros) { return micros * MUSIC_UNITS_PER_SECOND / 1'000'000; }

}  // namespace

int64_t heardMusicPosition(long (*unheardBytes)()) {
  MusicBlock& b = *musicBlock;
  for (int attempt = 0;; ++attempt) {
    const int32_t full1 = loadWord(b.full1), full2 = loadWord(b.full2);
    const uint32_t position = loadWord(b.position);
    const long unheard = unheardBytes();
    if (unheard < 0) return NOTHING_HEARD;
    const bool moved = full1 != loadWord(b.full1) || full2 != loadWord(b.full2) || position != loadWord(b.position);
    if (moved && attempt < 4) continue;
    const int64_t buffered = ((full1 != 0) + (full2 != 0)) * static_cast<int64_t>(PCM_SAMPLES);
    return static_cast<int64_t>(position) - buffered - unheard / 2;  // 4 bytes a stereo frame: 2 units
  }
}

// A lead is measured once the music plays (a position past 0) and the delay has settled on the
// sound's lead: some seconds after the sound began or came back.
void PictureDelay::record(int32_t* leads, long& count, uint32_t position, int64_t heard) const {
  if (position == 0 || heard == NOTHING_HEARD || heard <= 0 || settled_ < SETTLED_FLIPS || count >= MEASURED_FRAMES)
    return;
  const int64_t lead = static_cast<int64_t>(position) - heard;
  leads[count++] = static_cast<int32_t>(std::clamp<int64_t>(lead, INT32_MIN, INT32_MAX));
}

void PictureDelay::restartLine() {
  heardCount_ = heardNext_ = 0;
  heardSum_ = heardTimeSum_ = 0;
  anchored_ = false;
  settled_ = 0;
}

void PictureDelay::soundHeard(int64_t at, int64_t position) {
  if (position == NOTHING_HEARD) {
    restartLine();
    return;
  }
  const int64_t offset = position - microsToUnits(at);
  // Far off the line (the sound started, stalled or came back): the line starts again from here.
  if (heardCount_ > 0 && std::abs(offset - heardSum_ / heardCount_) > HEARD_JUMP_UNITS) restartLine();
  if (heardCount_ == HEARD_WINDOW) {
    heardSum_ -= heardOffsets_[heardNext_];
    heardTimeSum_ -= heardTimes_[heardNext_];
  } else {
    ++heardCount_;
  }
  heardOffsets_[heardNext_] = offset;
  heardTimes_[heardNext_] = at;
  heardSum_ += offset;
  heardTimeSum_ += at;
  heardNext_ = (heardNext_ + 1) % HEARD_WINDOW;
  if (heardCount_ < HEARD_WINDOW) return;
  // The device's rate: how far the line's mean has moved off the board's clock since it began.
  const int64_t meanAt = heardTimeSum_ / HEARD_WINDOW, meanOffset = heardSum_ / HEARD_WINDOW;
  if (!anchored_) {
    anchored_ = true;
    anchorAt_ = meanAt;
    anchorOffset_ = meanOffset;
  } else if (meanAt - anchorAt_ >= RATE_SPAN_MICROS) {
    drift_ = std::clamp<int64_t>((meanOffset - anchorOffset_) * 1'000'000 / (meanAt - anchorAt_), -MAX_DRIFT_UNITS,
                                 MAX_DRIFT_UNITS);
  }
}

int64_t PictureDelay::heardAt(int64_t now) const {
  if (heardCount_ == 0) return NOTHING_HEARD;
  const int64_t meanAt = heardTimeSum_ / heardCount_;
  return heardSum_ / heardCount_ + microsToUnits(now) + drift_ * (now - meanAt) / 1'000'000;
}

void PictureDelay::flipped(const uint16_t* page, uint32_t position, int64_t now) {
  const int64_t heard = heardAt(now);
  if (position > 0 && heard != NOTHING_HEARD) {
    const int64_t lead = static_cast<int64_t>(position) - heard;
    if (leadCount_ == LEAD_WINDOW) leadSum_ -= leads_[leadNext_];
    else ++leadCount_;
    leads_[leadNext_] = lead;
    leadSum_ += lead;
    leadNext_ = (leadNext_ + 1) % LEAD_WINDOW;
    lead_ = std::max<int64_t>(0, leadSum_ / leadCount_);
    ++settled_;
  }
  record(flipLeads_, flipCount_, position, heard);

  if (count_ == CAPACITY) {  // the oldest goes, and the picture moves on to the next one
    oldest_ = (oldest_ + 1) % CAPACITY;
    --count_;
    shownIndex_ = oldest_;
    record(shownLeads_, shownCount_, frames_[shownIndex_].position, heard);
  }
  Frame& f = frames_[(oldest_ + count_) % CAPACITY];
  ++count_;
  f.drawn = page != nullptr;
  if (page) std::memcpy(f.pixels, page, sizeof f.pixels);
  f.position = position;
  f.due = now + delayMicros();
}

int64_t PictureDelay::delayMicros() const {
  return lead_ * 1'000'000 / (MUSIC_UNITS_PER_SECOND + drift_);  // at the device's own rate
}

int64_t PictureDelay::drawWait() {
  constexpr int64_t FRAME = 2 * HALF_FRAME_MICROS;
  if (leadCount_ == 0) return 0;
  const int64_t onSync = (FRAME - delayMicros() % FRAME) % FRAME;
  // Waiting longer than half a frame would leave the drawing too little of its frame: then half
  // a frame or none, whichever is nearer (a quarter of a frame off at most). The choice changes
  // only once the other is clearly nearer, since each change holds or skips a picture.
  if (onSync < 3 * FRAME / 4 - FRAME / 16) waitHalf_ = true;
  else if (onSync > 3 * FRAME / 4 + FRAME / 16) waitHalf_ = false;
  if (onSync <= HALF_FRAME_MICROS) return onSync;
  return waitHalf_ ? HALF_FRAME_MICROS : 0;
}

bool PictureDelay::advance(int64_t now) {
  const int64_t heard = heardAt(now);
  const bool late = now - lastDisplay_ > LATE_MICROS;
  lastDisplay_ = now;
  int newest = -1;
  for (int i = 0; i < count_; ++i) {
    const int index = (oldest_ + i) % CAPACITY;
    if (frames_[index].due <= now + HALF_FRAME_MICROS) newest = i;
  }
  if (newest < 0 || (oldest_ + newest) % CAPACITY == shownIndex_) return false;
  oldest_ = (oldest_ + newest) % CAPACITY;
  count_ -= newest;
  shownIndex_ = oldest_;
  if (!late) record(shownLeads_, shownCount_, frames_[shownIndex_].position, heard);
  else if (shownCount_ > 0) ++late_;
  return true;
}

void PictureDelay::paused(int64_t micros) {
  lastDisplay_ += micros;
  // The sound stood still: the readings count as taken that much later.
  for (int i = 0; i < heardCount_; ++i) {
    heardOffsets_[i] -= microsToUnits(micros);
    heardTimes_[i] += micros;
  }
  heardSum_ -= heardCount_ * microsToUnits(micros);
  heardTimeSum_ += heardCount_ * micros;
  anchorOffset_ -= microsToUnits(micros);
  anchorAt_ += micros;
  for (int i = 0; i < count_; ++i) frames_[(oldest_ + i) % CAPACITY].due += micros;
}

void PictureDelay::flush() {
  for (int i = 0; i < count_; ++i) frames_[(oldest_ + i) % CAPACITY].due = INT64_MIN / 2;
}

LeadFigures PictureDelay::figures(const int32_t* leads, long count) {
  LeadFigures f;
  f.frames = count;
  if (count == 0) return f;
  std::vector<int32_t> sorted(leads, leads + count);
  std::nth_element(sorted.begin(), sorted.begin() + count / 2, sorted.end());
  f.medianMicros = unitsToMicros(sorted[count / 2]);
  int32_t worst = 0;
  for (long i = 0; i < count; ++i) {
    if (std::abs(static_cast<int64_t>(leads[i])) > std::abs(static_cast<int64_t>(worst))) worst = leads[i];
  }
  f.worstMicros = unitsToMicros(worst);
  return f;
}
