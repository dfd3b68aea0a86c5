// Stands in for the console around the real console program, which runs under qemu-arm with
// /dev/mem and /dev/dsp bound to a sparse file and a FIFO in a mount namespace of its own
// (scripts/console-system.sh). This maps the same file and serves, at SPEED times real time:
//   - the vertical-sync signal (GPIO B bit 4), a pulse of 0.3 ms 60 * SPEED times a second;
//   - the buttons, as GPIO C and D levels (0 = pressed), held while the music clock is in the
//     ranges given, or START from a number of page flips on;
//   - the sound device: the FIFO holds 4,096 bytes, as the console's device does, and is drained
//     continuously at 176,400 * SPEED bytes a second into a file, and read to its end at the end;
//   - the co-processor: the real firmware, in qemu-system-arm on the same file, which this starts
//     ("cont" over QMP) when the reset register and the clock enable release it, and stops and
//     resets (reset state: address 0, supervisor mode) when they hold it; at each hold it notes
//     where the core stood, which must not be the firmware's fault handler.
// It also watches the display: the page flips, that the displayed address is always one of the
// two display pages, the hash of each page shown while the music clock stands at 0 (the loading
// screen and part 1's first frames, which the PC draws alike), and saves the displayed page as
// PNG when the music clock passes the positions given or at a page flip, saying whether it holds
// one of the console's notices (src/platform/gp2x/notice.h). And it watches the hand-over in the
// music block and the firmware's ring (its decoderRing, at the address given): the music
// positions at which, while playing, the ring held less than a buffer or both buffers were
// empty, where play was switched off, and whether the firmware's loop ever started.
// It ends on SIGTERM or SIGINT and prints what it saw, one "key value" a line.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "audio/decoder.h"
#include "audio/musicblock.h"
#include "board/board.h"
#include "hardware/registers.h"
#include "platform/frontend/picturepng.h"
#include "platform/gp2x/notice.h"
#include "platform/picture.h"
#include "qmp.h"

namespace {

volatile sig_atomic_t stopRequested = 0;
void onStop(int) { stopRequested = 1; }

constexpr uint32_t PAGE0_ADDRESS = DISPLAY_WINDOW_PHYSICAL + DISPLAY_PAGE0_OFFSET;
constexpr uint32_t PAGE1_ADDRESS = DISPLAY_WINDOW_PHYSICAL + DISPLAY_PAGE1_OFFSET;
constexpr long DEVICE_BYTES = 4096;            // what the console's device holds: two fragments of 2,048
constexpr long BYTES_PER_SECOND = 44'100 * 4;  // 16-bit stereo
constexpr uint32_t NO_END = UINT32_MAX;
constexpr int64_t SYNC_PULSE_NS = 300'000;

struct Button {
  const char* name;
  uint32_t offset;  // REG_GPIO_C or REG_GPIO_D
  uint16_t bit;
};
constexpr Button BUTTONS[] = {
    {"start", REG_GPIO_C, 0x0100},   {"select", REG_GPIO_C, 0x0200}, {"volup", REG_GPIO_D, 0x0080},
    {"voldown", REG_GPIO_D, 0x0040}, {"stick", REG_GPIO_D, 0x0800},
};

struct Hold {
  const Button* button;
  uint32_t from, to;  // music clock, to excluded
};

struct Picture {
  uint32_t position;  // or, with atFlip, a page flip
  std::string path;
  bool atFlip = false;
  bool taken = false;
};

struct Options {
  std::string memory, dsp, sound, qmp;
  long speed = 2;
  uint32_t faultAddress = 0;
  uint32_t ringAddress = 0;  // the firmware's decoderRing; 0: not watched
  long startAfterFlips = -1;
  std::vector<Hold> holds;
  std::vector<Picture> pictures;
};

[[noreturn]] void usage(const char* what) {
  std::fprintf(stderr,
               "standin: %s\nusage: standin --mem FILE [--dsp FIFO --sound FILE] [--speed N] [--qmp SOCKET "
               "--fault-address A] [--ring-address A] [--hold BUTTON:FROM-[TO]]... [--start-after-flips N] "
               "[--picture POSITION:FILE]... [--picture-at-flip FLIP:FILE]...\n",
               what);
  std::exit(2);
}

uint32_t number(const std::string& text) {
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (text.empty() || *end != '\0' || v > UINT32_MAX) usage(("not a number: " + text).c_str());
  return static_cast<uint32_t>(v);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (i + 1 >= argc) usage(("missing value of " + name).c_str());
    const std::string value = argv[++i];
    if (name == "--mem") o.memory = value;
    else if (name == "--dsp") o.dsp = value;
    else if (name == "--sound") o.sound = value;
    else if (name == "--qmp") o.qmp = value;
    else if (name == "--speed") o.speed = number(value);
    else if (name == "--fault-address") o.faultAddress = number(value);
    else if (name == "--ring-address") o.ringAddress = number(value);
    else if (name == "--start-after-flips") o.startAfterFlips = number(value);
    else if (name == "--hold") {
      const size_t colon = value.find(':'), dash = value.find('-', colon);
      if (colon == std::string::npos || dash == std::string::npos) usage(("bad hold: " + value).c_str());
      const std::string button = value.substr(0, colon);
      const Button* b = nullptr;
      for (const Button& candidate : BUTTONS) b = button == candidate.name ? &candidate : b;
      if (!b) usage(("no such button: " + button).c_str());
      const std::string to = value.substr(dash + 1);
      o.holds.push_back({b, number(value.substr(colon + 1, dash - colon - 1)), to.empty() ? NO_END : number(to)});
    } else if (name == "--picture" || name == "--picture-at-flip") {
      const size_t colon = value.find(':');
      if (colon == std::string::npos) usage(("bad picture: " + value).c_str());
      o.pictures.push_back({number(value.substr(0, colon)), value.substr(colon + 1), name == "--picture-at-flip"});
    } else {
      usage(("unknown option " + name).c_str());
    }
  }
  if (o.memory.empty() || o.speed < 1 || o.dsp.empty() != o.sound.empty()) usage("bad arguments");
  return o;
}

void* mapFile(int fd, size_t bytes, off_t at) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, at);
  if (p == MAP_FAILED) {
    std::perror("standin: mmap");
    std::exit(1);
  }
  return p;
}

// The emulated co-processor: running while the registers release it.
class Coprocessor {
 public:
  explicit Coprocessor(const Options& o) : faultAddress_(o.faultAddress) {
    if (o.qmp.empty()) return;
    if (!qmp_.connect(o.qmp)) {
      std::fprintf(stderr, "standin: cannot reach QEMU's machine protocol at %s\n", o.qmp.c_str());
      std::exit(1);
    }
    present_ = true;
  }
  void follow(bool released) {
    if (!present_ || released == running_) return;
    if (released) {
      qmp_.run("cont");
      ++releases_;
    } else {
      halt();
      qmp_.run("system_reset");  // the next release starts at the reset vector
    }
    running_ = released;
  }
  // At the end: a core still running is stopped and looked at too; then QEMU quits.
  void finish() {
    if (!present_) return;
    runningAtEnd_ = running_;
    if (running_) halt();
    qmp_.run("quit");
  }
  void report() const {
    if (!present_) return;
    std::printf("releases %ld\nholds %ld\nfaults %ld\nrunning-at-end %d\n", releases_, holds_, faults_,
                runningAtEnd_ ? 1 : 0);
    for (const std::string& s : stops_) std::printf("stopped %s\n", s.c_str());
  }

 private:
  void halt() {
    qmp_.run("stop");
    ++holds_;
    const std::string text = qmp_.human("info registers");
    const size_t pc = text.find("R15="), psr = text.find("PSR=");
    if (pc == std::string::npos || psr == std::string::npos) {
      ++faults_;
      stops_.push_back("unreadable");
      return;
    }
    const uint32_t address = static_cast<uint32_t>(std::strtoul(text.c_str() + pc + 4, nullptr, 16));
    const uint32_t status = static_cast<uint32_t>(std::strtoul(text.c_str() + psr + 4, nullptr, 16));
    // The firmware runs in supervisor mode (0x13); an exception would have changed the mode and
    // ended in the handler's loop.
    const bool fault = address == faultAddress_ || (status & 0x1F) != 0x13;
    faults_ += fault;
    char line[96];
    std::snprintf(line, sizeof line, "pc=0x%08x psr=0x%08x%s", address, status, fault ? " fault" : "");
    stops_.push_back(line);
  }
  Qmp qmp_;
  uint32_t faultAddress_;
  bool present_ = false, running_ = false, runningAtEnd_ = false;
  long releases_ = 0, holds_ = 0, faults_ = 0;
  std::vector<std::string> stops_;
};

// The sound device: a FIFO of the device's size, drained at the device's pace.
class Sound {
 public:
  Sound(const Options& o, long speed) : rate_(BYTES_PER_SECOND * speed) {
    if (o.dsp.empty()) return;
    fd_ = open(o.dsp.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    out_ = std::fopen(o.sound.c_str(), "wb");
    if (fd_ < 0 || !out_ || fcntl(fd_, F_SETPIPE_SZ, static_cast<int>(DEVICE_BYTES)) < 0) {
      std::perror("standin: the sound FIFO");
      std::exit(1);
    }
  }
  // Takes what the device would have played by `elapsedNs`; a writer that falls behind gets no
  // credit beyond what the device holds, as the device plays on without it.
  void drain(int64_t elapsedNs) {
    if (fd_ < 0) return;
    const int64_t due = elapsedNs * rate_ / 1'000'000'000;
    if (due - taken_ > DEVICE_BYTES) taken_ = due - DEVICE_BYTES;
    while (taken_ < due) {
      const long want = static_cast<long>(std::min<int64_t>(due - taken_, sizeof buffer_));
      const ssize_t n = read(fd_, buffer_, static_cast<size_t>(want));
      if (n <= 0) break;
      keep(n);
      taken_ += n;
    }
  }
  // After the program has ended: whatever is still in the FIFO.
  void finish() {
    if (fd_ < 0) return;
    for (ssize_t n; (n = read(fd_, buffer_, sizeof buffer_)) > 0;) keep(n);
    close(fd_);
    if (std::fclose(out_) != 0) {
      std::perror("standin: the sound file");
      std::exit(1);
    }
    std::printf("sound-bytes %lld\n", static_cast<long long>(bytes_));
  }

 private:
  void keep(ssize_t n) {
    if (std::fwrite(buffer_, 1, static_cast<size_t>(n), out_) != static_cast<size_t>(n)) {
      std::perror("standin: the sound file");
      std::exit(1);
    }
    bytes_ += n;
  }
  int64_t rate_;
  int fd_ = -1;
  std::FILE* out_ = nullptr;
  int64_t taken_ = 0, bytes_ = 0;
  uint8_t buffer_[1 << 16];
};

// The hand-over, watched on a thread of its own, more often than the main loop looks.
class HandOver {
 public:
  HandOver(const MusicBlock* block, const volatile DecoderRing* ring) : block_(block), ring_(ring) {}
  void start() {
    if (ring_) thread_ = std::thread([this] { watch(); });
  }
  void finish() {
    stop_ = true;
    if (!thread_.joinable()) return;
    thread_.join();
    for (uint32_t p : lowRing_) std::printf("low-ring %u\n", p);
    for (uint32_t p : bothEmpty_) std::printf("both-empty %u\n", p);
    if (playStopped_ != UINT32_MAX) std::printf("play-stopped %u\n", playStopped_);
    std::printf("decoder-started %u\n", ring_->started);
  }

 private:
  void watch() {
    bool played = false;
    while (!stop_) {
      const uint32_t position = __atomic_load_n(&block_->position, __ATOMIC_ACQUIRE);
      const int32_t play = __atomic_load_n(&block_->play, __ATOMIC_ACQUIRE);
      const uint32_t r = ring_->readIndex, w = ring_->writeIndex, ready = ring_->ready;
      const bool empty = __atomic_load_n(&block_->full1, __ATOMIC_ACQUIRE) == 0 &&
                         __atomic_load_n(&block_->full2, __ATOMIC_ACQUIRE) == 0;
      // Only a view in which no buffer was filled meanwhile counts.
      if (__atomic_load_n(&block_->position, __ATOMIC_ACQUIRE) == position) {
        const uint32_t fill = r <= w ? w - r : RING_SAMPLES - (r - w);
        if (play && ready && fill < PCM_SAMPLES) lowRing_.insert(position);
        if (play && ready && empty) bothEmpty_.insert(position);
        if (played && !play && playStopped_ == UINT32_MAX) playStopped_ = position;
      }
      played = played || play;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
  const MusicBlock* block_;
  const volatile DecoderRing* ring_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::set<uint32_t> lowRing_, bothEmpty_;
  uint32_t playStopped_ = UINT32_MAX;
};

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);
  signal(SIGTERM, onStop);
  signal(SIGINT, onStop);
  const int mem = open(o.memory.c_str(), O_RDWR | O_CLOEXEC);
  if (mem < 0) {
    std::perror("standin: the memory file");
    return 1;
  }
  volatile uint16_t* regs =
      static_cast<volatile uint16_t*>(mapFile(mem, REGISTER_WINDOW_BYTES, REGISTER_WINDOW_PHYSICAL));
  // The display window and the co-processor's bank, which follow each other.
  const size_t span = COPROCESSOR_WINDOW_PHYSICAL + COPROCESSOR_WINDOW_BYTES - DISPLAY_WINDOW_PHYSICAL;
  uint8_t* physical = static_cast<uint8_t*>(mapFile(mem, span, DISPLAY_WINDOW_PHYSICAL));
  auto at = [&](uint32_t address) { return physical + (address - DISPLAY_WINDOW_PHYSICAL); };
  const auto* block = reinterpret_cast<const MusicBlock*>(at(COPROCESSOR_WINDOW_PHYSICAL + MUSIC_BLOCK_OFFSET));

  regs[REG_GPIO_C / 2] = 0xFFFF;  // every button released
  regs[REG_GPIO_D / 2] = 0xFFFF;
  // The vertical-blank wait waits for a whole edge of the pulse: one frame a sync at most.
  regs[REG_DISPLAY_MODE / 2] = static_cast<uint16_t>(regs[REG_DISPLAY_MODE / 2] | 1);
  Coprocessor coprocessor(o);
  Sound sound(o, o.speed);
  HandOver handOver(block, o.ringAddress ? reinterpret_cast<const volatile DecoderRing*>(
                                               at(COPROCESSOR_WINDOW_PHYSICAL + o.ringAddress))
                                         : nullptr);
  handOver.start();

  std::printf("ready\n");  // the program may start now
  std::fflush(stdout);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const int64_t syncPeriod = 1'000'000'000 / (60 * o.speed);
  int64_t syncIndex = -1, syncRaised = -1;
  long flips = 0, badAddresses = 0;
  uint32_t shown = 0;
  static uint16_t picture[PICTURE_WIDTH * PICTURE_HEIGHT];
  while (!stopRequested) {
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    // Each period begins with a short pulse, as the display's sync is short beside a frame.
    if (now / syncPeriod != syncIndex) {
      syncIndex = now / syncPeriod;
      syncRaised = now;
      regs[REG_GPIO_B / 2] = VSYNC_BIT;
    } else if (syncRaised >= 0 && now - syncRaised >= SYNC_PULSE_NS) {
      syncRaised = -1;
      regs[REG_GPIO_B / 2] = 0;
    }
    coprocessor.follow(!(regs[REG_COPROCESSOR_RESET / 2] & COPROCESSOR_HELD) &&
                       (regs[REG_CLOCK_ENABLE / 2] & COPROCESSOR_CLOCK));
    sound.drain(now);

    const uint32_t position = __atomic_load_n(&block->position, __ATOMIC_ACQUIRE);
    uint16_t c = 0xFFFF, d = 0xFFFF;
    for (const Hold& h : o.holds) {
      if (position < h.from || position >= h.to) continue;
      (h.button->offset == REG_GPIO_C ? c : d) &= static_cast<uint16_t>(~h.button->bit);
    }
    if (o.startAfterFlips >= 0 && flips >= o.startAfterFlips) c &= static_cast<uint16_t>(~BUTTONS[0].bit);
    regs[REG_GPIO_C / 2] = c;
    regs[REG_GPIO_D / 2] = d;

    // Both fields' addresses; before the first flip they hold what the registers held at start.
    const uint32_t even = uint32_t{regs[REG_RGB_EVEN_HIGH / 2]} << 16 | regs[REG_RGB_EVEN_LOW / 2];
    const uint32_t odd = uint32_t{regs[REG_RGB_ODD_HIGH / 2]} << 16 | regs[REG_RGB_ODD_LOW / 2];
    const bool flipped = even != shown;
    flips += flipped;
    shown = even;
    if (flipped && position == 0 && (even == PAGE0_ADDRESS || even == PAGE1_ADDRESS)) {
      std::printf("frame %ld %016llx\n", flips,
                  static_cast<unsigned long long>(pictureHash(reinterpret_cast<const uint16_t*>(at(even)))));
    }
    if (flips > 0) {
      for (uint32_t address : {even, odd}) badAddresses += address != PAGE0_ADDRESS && address != PAGE1_ADDRESS;
    }
    for (Picture& p : o.pictures) {
      if (p.taken || (p.atFlip ? flips < p.position : position < p.position) || flips == 0) continue;
      if (even != PAGE0_ADDRESS && even != PAGE1_ADDRESS) continue;
      std::memcpy(picture, at(even), sizeof picture);
      std::string error;
      if (!writePicturePng(p.path.c_str(), picture, error)) {
        std::fprintf(stderr, "standin: %s\n", error.c_str());
        return 1;
      }
      std::printf("picture %u %s %016llx notice %d\n", position, p.path.c_str(),
                  static_cast<unsigned long long>(pictureHash(picture)), static_cast<int>(noticeOn(picture)));
      p.taken = true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  coprocessor.finish();
  handOver.finish();
  sound.finish();
  coprocessor.report();
  std::printf("flips %ld\nbad-addresses %ld\n", flips, badAddresses);
  return 0;
}
