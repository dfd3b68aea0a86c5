// Pictures on the beat for the boards whose sound is heard later than the music clock says: the
// window and the browser. The clock the show draws by counts the samples the decoder has handed
// out; they are heard only after the two PCM buffers, the device's queue and its latency. So
// the board keeps the frames that time covers and shows each one when its sound is heard: a
// frame is due the lead after its flip that the recent frames had over the sound heard at their
// flips (their average, since the clock moves in steps of a whole buffer while the sound moves
// smoothly), and each display shows the newest frame due within half a display frame. Flips
// are timed by the display sync they were drawn after, so frames keep their places on the
// display's beat however long each took to draw. A delay of whole display frames alone could
// leave every frame up to half a frame off its sound, on top of the clock's steps (which spread
// the leads 23 ms either way): so the board draws each frame a moment after its sync (its music
// position read then), a moment as long as puts the frame due on a display sync. The frames
// themselves and the music clock stay exactly as they are: only the moment each frame is shown
// changes.
//
// Times are the board's own clock in microseconds; positions are the music clock's units
// (88,200 a second). The figures are taken from the same timestamps: for each frame shown, its
// music position less the position heard when it was shown (and, for comparison, when it was
// flipped, which is when a board without the delay shows it), from two seconds after the sound
// began (or came back after a stall) on, once the delay has settled. A frame shown at a display sync
// that came more than one and a half frames after the last is counted apart: the display
// missed a frame there (the machine was busy), which no delay can mend.
#pragma once

#include <cstdint>

#include "base/page.h"

constexpr int64_t NOTHING_HEARD = INT64_MIN;  // no sound device open: nothing to wait for
constexpr int64_t MUSIC_UNITS_PER_SECOND = 88'200;

// The music position heard now: the music clock less what the decoder has handed out and the
// device has not played yet, in the PCM buffers still to be written and in the device
// (`unheardBytes`: its queue and latency, -1 with no device open: NOTHING_HEARD). The audio
// side may move on meanwhile on another thread, so the reads are taken again until they agree.
int64_t heardMusicPosition(long (*unheardBytes)());

// Lead of the picture over its sound: positive when the picture comes first.
struct LeadFigures {
  long frames = 0;  // frames measured (with music playing)
  int64_t medianMicros = 0;
  int64_t worstMicros = 0;  // the largest lead either way, with its sign
  long late = 0;            // shown after a display frame was missed (a busy machine): left out
};

class PictureDelay {
 public:
  static constexpr int CAPACITY = 40;                            // frames kept: two thirds of a second at 60 a second
  static constexpr int LEAD_WINDOW = 64;                         // flips averaged for the delay: a second
  static constexpr int MEASURED_FRAMES = 1 << 14;                // a whole show and then some
  static constexpr int64_t HALF_FRAME_MICROS = 1'000'000 / 120;  // of a display at 60 a second
  static constexpr int64_t LATE_MICROS = 3 * HALF_FRAME_MICROS;  // a display sync missed
  static constexpr int HEARD_WINDOW = 32;                 // readings of the sound averaged: about a quarter second
  static constexpr int64_t HEARD_JUMP_UNITS = 8192;       // farther than jitter can take a reading
  static constexpr int64_t RATE_SPAN_MICROS = 1'000'000;  // the line's travel before its rate is trusted
  static constexpr int64_t MAX_DRIFT_UNITS = MUSIC_UNITS_PER_SECOND / 10;  // a device 10 % off at most
  static constexpr int SETTLED_FLIPS = 2 * LEAD_WINDOW;                    // flips with music before the figures count

  // The sound device's reading at `at`: the position heard (NOTHING_HEARD: no device open). The
  // device plays at a steady rate, while its readings jitter (its queue moves a block at a time,
  // threads run late): the position heard is taken as the steady line through the recent
  // readings. Its rate is the device's own, which may be a little off the board's clock (SDL's
  // dummy device plays some 4 % fast): measured over the seconds since the line began.
  void soundHeard(int64_t at, int64_t position);
  // A page flip after the display sync at `now`: the page (null: black) drawn at music position
  // `position`.
  void flipped(const uint16_t* page, uint32_t position, int64_t now);
  // How long after a display sync the next frame should be drawn (its music position read and
  // its flip timed from then) so that it falls due on a display sync rather than between two:
  // the picture then follows the sound's own lead instead of that lead rounded to whole display
  // frames, which could leave every frame up to half a display frame off.
  int64_t drawWait();
  // Moves on to the newest frame due at the display sync at `now`; true when that changes what
  // is shown.
  bool advance(int64_t now);
  // The page shown now: null before the first flip or for a black frame.
  const uint16_t* shown() const {
    return shownIndex_ < 0 || !frames_[shownIndex_].drawn ? nullptr : frames_[shownIndex_].pixels;
  }
  // The music position of the page shown now (0 before the first flip).
  uint32_t shownPosition() const { return shownIndex_ < 0 ? 0 : frames_[shownIndex_].position; }
  // The board was paused for `micros`: every frame waiting waits that much longer.
  void paused(int64_t micros);
  // Every frame flipped becomes due at once (the show has ended: nothing more will come).
  void flush();

  LeadFigures shownLead() const {
    LeadFigures f = figures(shownLeads_, shownCount_);
    f.late = late_;
    return f;
  }
  LeadFigures flipLead() const { return figures(flipLeads_, flipCount_); }

 private:
  struct Frame {
    uint16_t pixels[PAGE_PIXELS];
    bool drawn;
    uint32_t position;
    int64_t due;
  };

  int64_t heardAt(int64_t now) const;
  int64_t delayMicros() const;
  void restartLine();
  static LeadFigures figures(const int32_t* leads, long count);
  void record(int32_t* leads, long& count, uint32_t position, int64_t heard) const;

  Frame frames_[CAPACITY];
  int oldest_ = 0;  // the ring of frames flipped and not yet passed by: oldest_ .. + count_
  int count_ = 0;
  int shownIndex_ = -1;
  int64_t leads_[LEAD_WINDOW] = {};
  int leadCount_ = 0;
  int leadNext_ = 0;
  int64_t leadSum_ = 0;
  int64_t lead_ = 0;  // the recent average; kept when the device closes, so the last frames keep pace
  int64_t heardOffsets_[HEARD_WINDOW] = {};  // each reading less the steady rate's part of its time
  int heardCount_ = 0;
  long settled_ = 0;  // flips with music heard since the sound began or came back
  int heardNext_ = 0;
  int64_t heardSum_ = 0;
  int64_t heardTimes_[HEARD_WINDOW] = {};  // when each was taken
  int64_t heardTimeSum_ = 0;
  bool anchored_ = false;  // the line's mean when it first filled, to measure the rate from
  int64_t anchorAt_ = 0;
  int64_t anchorOffset_ = 0;
  int64_t drift_ = 0;  // the device's rate less the nominal one, in units a second; kept across restarts
  int64_t lastDisplay_ = INT64_MIN / 2;
  long late_ = 0;
  bool waitHalf_ = true;  // drawWait's choice where the wait on a sync would be too long
  int32_t shownLeads_[MEASURED_FRAMES];
  long shownCount_ = 0;
  int32_t flipLeads_[MEASURED_FRAMES];
  long flipCount_ = 0;
};
