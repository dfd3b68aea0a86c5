// The emulation build's host side: the driver in the firmware's idle loop, its samples written
// to a host file and its end reported through the emulator's semihosting calls (an SVC with
// 0x123456, operation in r0, argument block in r1).
#include <cstring>

#include "audio/musicblock.h"
#include "driver.h"
#include "firmware.h"

namespace {

enum : uint32_t { SYS_OPEN = 0x01, SYS_CLOSE = 0x02, SYS_WRITE0 = 0x04, SYS_WRITE = 0x05, SYS_EXIT = 0x18 };
constexpr uint32_t OPEN_WRITE_BINARY = 5;          // "wb"
constexpr uint32_t EXIT_SUCCESS_REASON = 0x20026;  // ADP_Stopped_ApplicationExit
constexpr uint32_t EXIT_FAILURE_REASON = 0x20023;  // ADP_Stopped_InternalError

uint32_t semihost(uint32_t operation, const void* argument) {
  register uint32_t r0 asm("r0") = operation;
  register const void* r1 asm("r1") = argument;
  asm volatile("svc 0x123456" : "+r"(r0) : "r"(r1) : "memory");
  return r0;
}

void print(const char* text) { semihost(SYS_WRITE0, text); }

void printNumber(const char* label, uint32_t value) {
  char line[64];
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  size_t at = std::strlen(label);
  std::memcpy(line, label, at);
  while (n) line[at++] = digits[--n];
  line[at++] = '\n';
  line[at] = 0;
  print(line);
}

[[noreturn]] void exitEmulator(uint32_t reason) {
  for (;;) semihost(SYS_EXIT, reinterpret_cast<const void*>(reason));
}

uint32_t output = 0;
bool failed = false;

void take(const int16_t* pcm, size_t samples) {
  const uint32_t args[3] = {output, reinterpret_cast<uint32_t>(pcm), samples * 2};
  if (semihost(SYS_WRITE, args) != 0) failed = true;
}

const DriveScript* script() { return reinterpret_cast<const DriveScript*>(EMULATION_SCRIPT_ADDRESS); }

Drive drive = {nullptr, nullptr, take, 0, 0, 0, 0};

// The stack's depth: its region is painted below the current frame at the first idle turn (before
// the decoder has opened a stream), and the deepest word changed is looked for at the end.
constexpr uint32_t PAINT = 0x57AC57AC;
uint32_t* stackBottom() { return reinterpret_cast<uint32_t*>(FIRMWARE_STACK_TOP - FIRMWARE_STACK_BYTES); }

void paintStack() {
  const uint32_t end = reinterpret_cast<uint32_t>(__builtin_frame_address(0)) - 256;
  for (uint32_t* p = stackBottom(); reinterpret_cast<uint32_t>(p) < end; ++p) *p = PAINT;
}

uint32_t stackUsed() {
  const uint32_t* p = stackBottom();
  while (*p == PAINT) ++p;
  return FIRMWARE_STACK_TOP - reinterpret_cast<uint32_t>(p);
}

}  // namespace

void firmwareIdle() {
  if (!drive.script) {
    const DriveScript* s = script();
    if (s->magic != DRIVE_SCRIPT_MAGIC) {
      print("firmware emulation: no drive script in memory\n");
      exitEmulator(EXIT_FAILURE_REASON);
    }
    const uint32_t args[3] = {reinterpret_cast<uint32_t>(s->output), OPEN_WRITE_BINARY, std::strlen(s->output)};
    output = semihost(SYS_OPEN, args);
    if (output == static_cast<uint32_t>(-1)) {
      print("firmware emulation: cannot open the output file\n");
      exitEmulator(EXIT_FAILURE_REASON);
    }
    paintStack();
    drive.script = s;
    drive.stream = reinterpret_cast<const uint8_t*>(s->streamAddress);
  }
  if (driveStep(drive)) return;
  semihost(SYS_CLOSE, &output);
  printNumber("music clock at the end: ", loadWord(musicBlock->position));
  printNumber("arena high water (bytes): ", static_cast<uint32_t>(decoderArenaHighWater()));
  printNumber("stack used (bytes): ", stackUsed());
  exitEmulator(failed ? EXIT_FAILURE_REASON : EXIT_SUCCESS_REASON);
}

// Any exception: report it and stop the emulator. No stack is used (the exception modes have none).
extern "C" [[gnu::naked]] void firmwareFault() {
  asm volatile(
      "mov r0, #0x18\n"
      "ldr r1, =0x20023\n"
      "svc 0x123456\n"
      "b firmwareFault\n");
}
