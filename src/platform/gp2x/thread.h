// Threads on the console's kernel: clone with a static stack, and a join that polls.
//
// A thread waits by sleeping (nanosleep, 1 ms asked, one 10 ms tick on 2.4) and looking again.
// 2.4 has no futex, and a blocking wake-up through a pipe or a signal would need every flag
// that a thread waits for to send it; each wait here has tens of milliseconds of slack (a ring
// of a quarter second, a device that holds two fragments), so polling costs nothing that shows.
#pragma once

#include <cstddef>
#include <cstdint>

struct ConsoleThread {
  void (*entry)(void*);  // offsets 0, 4, 8 are read by start.S
  void* argument;
  volatile int32_t finished;  // set by the thread's last instruction that touches memory
  bool started;
  alignas(8) uint8_t stack[256 * 1024];  // the decoder's calls need a few tens of KiB
};

// Starts entry(argument) on the record's stack; false if the kernel refuses.
bool startThread(ConsoleThread& thread, void (*entry)(void*), void* argument);
// Waits until the thread has ended (at once if it never started).
void joinThread(ConsoleThread& thread);
// True when called from the thread itself (its stack holds the caller's frame).
bool runsOnThread(const ConsoleThread& thread);
