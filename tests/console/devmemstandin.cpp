// Stands in for the console's hardware while the real console program runs under qemu-arm with
// its opens redirected: /dev/mem is an ordinary sparse file, of which this maps the register
// window too, and /dev/dsp a FIFO, which this drains. Every 1/60 s it raises the vertical-sync
// signal for a moment, notes whether the RGB layer shows another page, and takes SPEED frames'
// worth of sound (735 stereo samples each), so the music clock runs SPEED times as fast as on the
// console and writes block as they would. The buttons stay released. It also plays the
// co-processor: while the reset register (0x3B48) and the clock enable (0x0904) have it released,
// a thread runs the PC decoder side (src/audio/decoder.cpp with Debian's libvorbisidec) over the
// file's co-processor window, as the firmware would, afresh at each release. On SIGTERM it prints
// "FLIPS SOUNDBYTES NONZEROBYTES".
//   devmemstandin MEMFILE DSPFIFO SPEED
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "audio/decoder.h"
#include "audio/musicblock.h"
#include "platform/board.h"
#include "runtime/registers.h"

uint8_t* coprocessorWindowPointer = nullptr;
MusicBlock* musicBlock = nullptr;

namespace {
volatile sig_atomic_t stop = 0;
void onTerm(int) { stop = 1; }
constexpr long FRAME_BYTES = 735 * 4;
std::atomic<bool> ending{false};

// The co-processor: runs while released and clocked, from a fresh start at each release.
void coprocessor(volatile uint16_t* regs) {
  bool running = false;
  while (!ending.load()) {
    const bool released =
        !(regs[REG_COPROCESSOR_RESET / 2] & COPROCESSOR_HELD) && (regs[REG_CLOCK_ENABLE / 2] & COPROCESSOR_CLOCK);
    if (released && !running) resetDecoder();
    running = released;
    if (!running || !decoderStep()) usleep(200);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: devmemstandin MEMFILE DSPFIFO SPEED\n");
    return 2;
  }
  signal(SIGTERM, onTerm);
  const long speed = std::atol(argv[3]);
  const int mem = open(argv[1], O_RDWR);
  void* p = mem < 0 ? MAP_FAILED : mmap(nullptr, 0x10000, PROT_READ | PROT_WRITE, MAP_SHARED, mem, 0xC0000000);
  void* w = mem < 0 ? MAP_FAILED
                    : mmap(nullptr, COPROCESSOR_WINDOW_BYTES, PROT_READ | PROT_WRITE, MAP_SHARED, mem, COPROCESSOR_WINDOW_PHYSICAL);
  const int dsp = open(argv[2], O_RDONLY | O_NONBLOCK);
  if (p == MAP_FAILED || w == MAP_FAILED || dsp < 0 || speed < 1) {
    std::perror("devmemstandin");
    return 1;
  }
  volatile uint16_t* regs = static_cast<volatile uint16_t*>(p);
  regs[0x1184 / 2] = 0xFFFF;  // GPIO C and D: every button released (active low)
  regs[0x1186 / 2] = 0xFFFF;
  coprocessorWindowPointer = static_cast<uint8_t*>(w);
  musicBlock = reinterpret_cast<MusicBlock*>(windowAt(MUSIC_BLOCK_OFFSET));
  std::thread copro(coprocessor, regs);
  long flips = 0, sound = 0, nonzero = 0;
  uint16_t shown = regs[0x2914 / 2];
  static uint8_t buffer[1 << 16];
  while (!stop) {
    regs[0x1182 / 2] = 0x0010;  // vertical sync
    usleep(300);
    regs[0x1182 / 2] = 0;
    const uint16_t now = regs[0x2914 / 2];
    if (now != shown) ++flips;
    shown = now;
    for (long want = speed * FRAME_BYTES; want > 0;) {
      const long n = read(dsp, buffer, want < long{sizeof buffer} ? want : sizeof buffer);
      if (n <= 0) break;
      for (long i = 0; i < n; ++i) nonzero += buffer[i] != 0;
      sound += n;
      want -= n;
    }
    usleep(16367);
  }
  ending.store(true);
  copro.join();
  std::printf("%ld %ld %ld\n", flips, sound, nonzero);
  return 0;
}
