/*
 * Runs an entry function on a stack inside the caller's record and learns of its end by polling
 * that record, which must therefore outlive the thread.
 */
#include "platform/gp2x/thread.h"

#include <cstddef>

#include "platform/gp2x/syscalls.h"

static_assert(offsetof(ConsoleThread, entry) == 0 && offsetof(ConsoleThread, argument) == 4 &&
              offsetof(ConsoleThread, finished) == 8);

extern "C" long startThreadRaw(ConsoleThread* thread, void* stackTop, unsigned long cloneFlags);

bool startThread(ConsoleThread& thread, void (*entry)(void*), void* argument) {
  thread.entry = entry;
  thread.argument = argument;
  // A nonzero value left by an earlier run would end the next join while the new thread still uses
  // the stack.
  thread.finished = 0;
  asm volatile("" ::: "memory");  // the record is complete before the child can read it
  // The stack grows down, so the child gets the array's end.
  const long id = startThreadRaw(&thread, thread.stack + sizeof thread.stack, kernel::CLONE_THREAD_FLAGS);
  thread.started = !kernel::failed(id);
  return thread.started;
}

void joinThread(ConsoleThread& thread) {
  if (!thread.started) return;
  while (thread.finished == 0) kernel::sleepMilliseconds(1);
  thread.started = false;
}

bool runsOnThread(const ConsoleThread& thread) {
  const uint8_t here = 0;
  return &here >= thread.stack && &here < thread.stack + sizeof thread.stack;
}
