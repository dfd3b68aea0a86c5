// Afterglow on the console: the arguments are not read; the launcher takes over at the end.
#include "platform/gp2x/gp2xboard.h"
#include "runtime/entry.h"

int main() {
  static Gp2xBoard gp2x;
  setBoard(&gp2x);
  return runShow();
}
