/*
 * Turns displayed frames into trace lines and writes them to a sink, either attached from outside
 * or a file opened here. With threads, a frame is copied into a ring, hashed by a worker and
 * written later by the thread that adds frames, so only that thread touches the sink. Finishing
 * drains the ring before the sink is let go. Changing the sink closes the old one first, so
 * waiting lines still reach the output they were added for.
 */
#include "platform/frontend/tracefile.h"

#include <cstring>

#include "platform/picture.h"
#include "platform/stdiosink.h"
#include "platform/stop.h"
#include "platform/traceline.h"
#include "script/demostate.h"
#include "script/timeline.h"

namespace {

struct Line {
  long frame;
  uint32_t position;
  int part, cue;
};

// A failure is not returned to the caller; it only asks the run to stop, and later lines are still
// tried.
void writeLine(ByteSink& f, const Line& l, uint64_t hash) {
  char line[TRACE_LINE_BYTES];
  formatTraceLine(line, l.frame, l.position, l.part, l.cue, hash);
  if (!f.write(line, std::strlen(line))) requestStop();
}

}  // namespace

#if defined(_GLIBCXX_HAS_GTHREADS) || defined(_LIBCPP_HAS_THREAD_API_PTHREAD)
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// A ring of picture slots. The board's thread copies each picture into the next free slot; the
// workers hash filled slots in any order; the board's thread writes the hashed slots' lines in
// frame order and frees them.
struct TraceFile::Workers {
  static constexpr int SLOTS = 32;
  enum class State { FREE, FILLED, HASHING, DONE };
  struct Slot {
    Line line{};
    uint16_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT];
    uint64_t hash = 0;
    State state = State::FREE;
  };

  std::vector<Slot> slots = std::vector<Slot>(SLOTS);
  std::mutex mutex;
  std::condition_variable work, hashed;
  // Running counts, never wrapped; a count modulo SLOTS gives its slot. Under the mutex, written
  // <= nextToHash <= added <= written + SLOTS.
  long added = 0, written = 0, nextToHash = 0;
  bool stopping = false;
  std::vector<std::thread> threads;

  Workers() {
    const unsigned cores = std::thread::hardware_concurrency();
    // Leaves a core for the board's thread where it can: 4 cores give 3 workers, 8 give 4. An
    // unknown count, reported as 0, gives 1.
    const unsigned count = cores > 5 ? 4 : cores > 1 ? cores - 1 : 1;
    for (unsigned i = 0; i < count; ++i) threads.emplace_back([this] { hashSlots(); });
  }
  // The flag is set under the mutex so that a worker about to wait cannot miss it. Workers hash
  // what is still queued before they leave, but write no lines.
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    work.notify_all();
    for (std::thread& t : threads) t.join();
  }

  void hashSlots() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      work.wait(lock, [this] { return stopping || nextToHash < added; });
      if (nextToHash >= added) return;  // stopping with nothing left
      Slot& s = slots[nextToHash++ % SLOTS];
      s.state = State::HASHING;
      // Hashing runs unlocked so that workers overlap; the slot is not reused until it is DONE and
      // written.
      lock.unlock();
      const uint64_t hash = pictureHash(s.pixels);
      lock.lock();
      s.hash = hash;
      s.state = State::DONE;
      hashed.notify_all();
    }
  }

  // Writes the lines whose hashes are in, in order; with `until`, waits for lines up to it.
  void writeDone(ByteSink& f, std::unique_lock<std::mutex>& lock, long until) {
    for (;;) {
      Slot& s = slots[written % SLOTS];
      if (written < added && s.state == State::DONE) {
        writeLine(f, s.line, s.hash);
        s.state = State::FREE;
        ++written;
      } else if (written < until) {
        // Any finished hash wakes this, perhaps a later frame's, so the loop checks the oldest
        // slot again.
        hashed.wait(lock);
      } else {
        return;
      }
    }
  }

  void add(ByteSink& f, const Line& line, const uint16_t* page) {
    std::unique_lock<std::mutex> lock(mutex);
    writeDone(f, lock, added - SLOTS + 1);  // the next slot must be free
    Slot& s = slots[added % SLOTS];
    // The copy needs no lock: workers take only slots below added, which is raised afterwards.
    // This relies on a single adding thread.
    lock.unlock();
    s.line = line;
    if (page) std::memcpy(s.pixels, page, sizeof s.pixels);
    else std::memset(s.pixels, 0, sizeof s.pixels);
    lock.lock();
    s.state = State::FILLED;
    ++added;
    work.notify_one();
    // Until 0 means no waiting: only lines already hashed, in order, go out.
    writeDone(f, lock, 0);
  }

  void finish(ByteSink& f) {
    std::unique_lock<std::mutex> lock(mutex);
    writeDone(f, lock, added);
  }
};

void TraceFile::add(long frame, uint32_t position, int part, int cue, const uint16_t* page) {
  if (!sink_) return;
  if (!workers_) workers_ = std::make_unique<Workers>();
  workers_->add(*sink_, Line{frame, position, part, cue}, page);
}

void TraceFile::finish() {
  // Workers exist only while sink_ is set, since close drains them before clearing it. A later add
  // starts new ones.
  if (workers_) workers_->finish(*sink_);
  workers_.reset();
}

#else

struct TraceFile::Workers {};

void TraceFile::add(long frame, uint32_t position, int part, int cue, const uint16_t* page) {
  if (sink_) writeLine(*sink_, Line{frame, position, part, cue}, pictureHash(page));
}

void TraceFile::finish() {}

#endif

void TraceFile::addShown(long frame, const uint16_t* page) {
  add(frame, timelinePosition(), demoState.part, demoState.cue, page);
}

TraceFile::TraceFile() = default;
// Waiting lines are written here, so an attached sink must still exist unless finish or close came
// first.
TraceFile::~TraceFile() { close(); }

void TraceFile::attach(ByteSink* out) {
  close();
  sink_ = out;
}

bool TraceFile::open(const char* path) {
  close();
  own_ = std::make_unique<StdioSink>();
  if (!own_->open(path)) {
    own_.reset();
    return false;
  }
  sink_ = own_.get();
  return true;
}

bool TraceFile::close() {
  finish();
  sink_ = nullptr;
  // An attached sink's errors are not reported here; its owner has to check them.
  if (!own_) return true;
  const bool ok = own_->close();
  own_.reset();
  return ok;
}
