#include "platform/frontend/process.h"

#include "platform/stop.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr int MAX_HOOKS = 4;
void (*hooks[MAX_HOOKS])() = {};
int hookCount = 0;

void runHooks() {
  while (hookCount > 0) hooks[--hookCount]();
}

volatile std::sig_atomic_t signalsReceived = 0;

void onStopSignal(int) {
  signalsReceived = signalsReceived + 1;
  requestStop();
}

}  // namespace

void makeStandardDescriptorsSafe() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {  // only if a lower one was closed too, which the loop opened
      dup2(null, fd);
      close(null);
    }
  }
}

void stopOnSignals() {
  struct sigaction action = {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a write in progress completes; the show stops at its next frame
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
}

long stopSignalsReceived() { return signalsReceived; }

void beforeExitTeardown(void (*hook)()) {
  static bool registered = false;
  if (!registered) std::atexit(runHooks);  // registered after every static: runs before their destructors
  registered = true;
  if (hookCount < MAX_HOOKS) hooks[hookCount++] = hook;
}
