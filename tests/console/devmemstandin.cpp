// Stands in for the console's hardware while the real console program runs under qemu-arm with
// its opens redirected: /dev/mem is an ordinary sparse file, of which this maps the register
// window too, and /dev/dsp a FIFO, which this drains. Every 1/60 s it raises the vertical-sync
// signal for a moment, notes whether the RGB layer shows another page, and takes SPEED frames'
// worth of sound (735 stereo samples each), so the music clock runs SPEED times as fast as on the
// console and writes block as they would. The buttons stay released. On SIGTERM it prints
// "FLIPS SOUNDBYTES NONZEROBYTES".
//   devmemstandin MEMFILE DSPFIFO SPEED
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
volatile sig_atomic_t stop = 0;
void onTerm(int) { stop = 1; }
constexpr long FRAME_BYTES = 735 * 4;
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
  const int dsp = open(argv[2], O_RDONLY | O_NONBLOCK);
  if (p == MAP_FAILED || dsp < 0 || speed < 1) {
    std::perror("devmemstandin");
    return 1;
  }
  volatile uint16_t* regs = static_cast<volatile uint16_t*>(p);
  regs[0x1184 / 2] = 0xFFFF;  // GPIO C and D: every button released (active low)
  regs[0x1186 / 2] = 0xFFFF;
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
  std::printf("%ld %ld %ld\n", flips, sound, nonzero);
  return 0;
}
