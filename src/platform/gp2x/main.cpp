// Afterglow on the console: the arguments are not read; the launcher takes over at the end.
#include <cstdio>

#include "main/entry.h"
#include "platform/gp2x/gp2xboard.h"
#include "platform/gp2x/heap.h"

// stdio's buffers. The decoder and its working memory are on the co-processor.
CONSOLE_HEAP_ARENA(1 << 16);

int main() {
  static Gp2xBoard gp2x;
  setBoard(&gp2x);
  if (!gp2x.open()) {
    // Not the console, or not allowed to map its hardware: back to the launcher at once.
    std::fputs("afterglow: cannot map the console's hardware through /dev/mem\n", stderr);
    startLauncher();
    return 1;
  }
  return runShow();
}
