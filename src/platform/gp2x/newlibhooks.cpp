// newlib's host hooks over the console kernel's calls, and the process's start and end. newlib
// reaches the system only through these; its flag values and records are translated here.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/gp2x/heap.h"
#include "platform/gp2x/syscalls.h"

extern "C" {

extern char** environ;
void __libc_init_array();
int main(int argc, char** argv, char** envp);

// Called by _start with what the kernel put on the stack.
[[noreturn]] void afterglowStartProcess(int argc, char** argv, char** envp) {
  environ = envp;
  __libc_init_array();  // static constructors
  exit(main(argc, argv, envp));
}

// The C++ start-up files are not linked (-nostartfiles): nothing to run before or after the
// init and fini arrays.
void _init() {}
void _fini() {}

}  // extern "C"

namespace {

// A kernel result as newlib wants it: the value, or -1 with errno set.
long result(long r) {
  if (!kernel::failed(r)) return r;
  errno = static_cast<int>(-r);
  return -1;
}

int kernelOpenFlags(int flags) {
  int k = flags & O_ACCMODE;
  if (flags & O_CREAT) k |= kernel::OPEN_CREATE;
  if (flags & O_TRUNC) k |= kernel::OPEN_TRUNCATE;
  if (flags & O_APPEND) k |= kernel::OPEN_APPEND;
  if (flags & O_SYNC) k |= kernel::OPEN_SYNC;
  return k;
}

bool isTerminal(int fd) {
  uint8_t record[64];  // struct termios, filled by the kernel and not read
  return !kernel::failed(kernel::ioctl(fd, kernel::TERMINAL_GET, record));
}

size_t heapUsed = 0;

}  // namespace

extern "C" {

int _open(const char* path, int flags, int mode) {
  return static_cast<int>(result(kernel::open(path, kernelOpenFlags(flags), mode)));
}
int _close(int fd) { return static_cast<int>(result(kernel::close(fd))); }
int _read(int fd, void* data, size_t bytes) { return static_cast<int>(result(kernel::read(fd, data, bytes))); }
int _write(int fd, const void* data, size_t bytes) { return static_cast<int>(result(kernel::write(fd, data, bytes))); }
off_t _lseek(int fd, off_t offset, int whence) {
  return static_cast<off_t>(result(kernel::lseek(fd, static_cast<long>(offset), whence)));
}
int _isatty(int fd) {
  if (isTerminal(fd)) return 1;
  errno = ENOTTY;
  return 0;
}
// Only what stdio asks: whether the file is a terminal (it then buffers by lines).
int _fstat(int fd, struct stat* st) {
  std::memset(st, 0, sizeof *st);
  st->st_mode = isTerminal(fd) ? S_IFCHR : S_IFREG;
  return 0;
}
int _getpid() { return static_cast<int>(kernel::getpid()); }
int _kill(int pid, int signal) { return static_cast<int>(result(kernel::kill(pid, signal))); }
[[noreturn]] void _exit(int status) { kernel::exitProcess(status); }

int _gettimeofday(struct timeval* now, void*) {
  kernel::TimeVal t;
  const long r = result(kernel::gettimeofday(&t));
  if (r == 0 && now) {
    now->tv_sec = t.seconds;
    now->tv_usec = t.microseconds;
  }
  return static_cast<int>(r);
}

int nanosleep(const struct timespec* wanted, struct timespec* left) {
  const kernel::TimeSpec w = {static_cast<int32_t>(wanted->tv_sec), static_cast<int32_t>(wanted->tv_nsec)};
  kernel::TimeSpec l = {0, 0};
  const long r = result(kernel::nanosleep(&w, &l));
  if (left) {
    left->tv_sec = l.seconds;
    left->tv_nsec = l.nanoseconds;
  }
  return static_cast<int>(r);
}

// malloc's memory: the program's static arena, never given back.
void* _sbrk(ptrdiff_t change) {
  const size_t old = heapUsed;
  if (change < 0 ? static_cast<size_t>(-change) > old : static_cast<size_t>(change) > heapArena.bytes - old) {
    errno = ENOMEM;
    return reinterpret_cast<void*>(-1);
  }
  heapUsed = old + change;
  return heapArena.start + old;
}

}  // extern "C"
