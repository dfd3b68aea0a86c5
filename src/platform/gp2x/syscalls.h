// The console kernel's system calls. Its 2.4 kernel takes the old ARM convention: `swi 0x900000 + n`
// with the arguments in r0..r6 and the result in r0, where -4095..-1 is a failure (-errno). The
// numbers and constants are the kernel's own, not newlib's (whose O_CREAT, struct timespec and
// errno values differ). Only calls that 2.4 has are used: gettimeofday, not clock_gettime; exit,
// and exit_group only where it may fail harmlessly. (QEMU's user mode tells the conventions apart
// by the swi immediate, as a kernel with old-convention support does, not by the ELF's EABI flags,
// so the ELF is left as the linker writes it.)
#pragma once

#include <cstdint>
#include <type_traits>

namespace kernel {

// Call numbers (the same on ARM in both conventions).
constexpr unsigned NR_EXIT = 1;
constexpr unsigned NR_READ = 3;
constexpr unsigned NR_WRITE = 4;
constexpr unsigned NR_OPEN = 5;
constexpr unsigned NR_CLOSE = 6;
constexpr unsigned NR_EXECVE = 11;
constexpr unsigned NR_CHDIR = 12;
constexpr unsigned NR_LSEEK = 19;
constexpr unsigned NR_GETPID = 20;
constexpr unsigned NR_KILL = 37;
constexpr unsigned NR_IOCTL = 54;
constexpr unsigned NR_GETTIMEOFDAY = 78;
constexpr unsigned NR_MUNMAP = 91;
constexpr unsigned NR_CLONE = 120;
constexpr unsigned NR_NANOSLEEP = 162;
constexpr unsigned NR_MMAP2 = 192;
constexpr unsigned NR_EXIT_GROUP = 248;  // 2.6 and later; 2.4 answers -ENOSYS

// open flags, mmap protections and flags, ioctl requests, errno values.
constexpr int OPEN_READ = 0, OPEN_WRITE = 1, OPEN_READ_WRITE = 2;
constexpr int OPEN_CREATE = 0100, OPEN_TRUNCATE = 01000, OPEN_APPEND = 02000, OPEN_SYNC = 010000;
constexpr int PROT_READ_WRITE = 3;
constexpr int MAP_SHARED_PAGES = 1;
constexpr unsigned PAGE_SHIFT = 12;             // mmap2 takes its file offset in 4 KiB pages
constexpr unsigned long TERMINAL_GET = 0x5401;  // TCGETS: succeeds only on a terminal
constexpr int ERROR_INTERRUPTED = 4;            // EINTR
constexpr int ERROR_NO_MEMORY = 12;             // ENOMEM
constexpr int ERROR_INVALID = 22;               // EINVAL

// The kernel's time records: 32-bit fields on this kernel.
struct TimeSpec {
  int32_t seconds;
  int32_t nanoseconds;
};
struct TimeVal {
  int32_t seconds;
  int32_t microseconds;
};

// Clone flags of a thread: one address space, file table, signal handlers and thread group.
// CLONE_SYSVSEM is unknown to 2.4 (which ignores it); QEMU's user mode wants the whole set.
constexpr unsigned long CLONE_THREAD_FLAGS = 0x100 | 0x200 | 0x400 | 0x800 | 0x10000 | 0x40000;

inline bool failed(long result) { return static_cast<unsigned long>(result) > -4096ul; }

template <unsigned N>
inline long call(long a = 0, long b = 0, long c = 0, long d = 0, long e = 0, long f = 0) {
  register long r0 asm("r0") = a;
  register long r1 asm("r1") = b;
  register long r2 asm("r2") = c;
  register long r3 asm("r3") = d;
  register long r4 asm("r4") = e;
  register long r5 asm("r5") = f;
  asm volatile("swi %[n]"
               : "+r"(r0)
               : [n] "i"(0x900000 + N), "r"(r1), "r"(r2), "r"(r3), "r"(r4), "r"(r5)
               : "memory", "cc");
  return r0;
}

template <typename T>
inline long word(T v) {  // pointers and integers as register values
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<long>(v);
  } else {
    return static_cast<long>(v);
  }
}

inline long read(int fd, void* data, unsigned long bytes) { return call<NR_READ>(fd, word(data), word(bytes)); }
inline long write(int fd, const void* data, unsigned long bytes) { return call<NR_WRITE>(fd, word(data), word(bytes)); }
inline long open(const char* path, int flags, int mode = 0) { return call<NR_OPEN>(word(path), flags, mode); }
inline long close(int fd) { return call<NR_CLOSE>(fd); }
inline long lseek(int fd, long offset, int whence) { return call<NR_LSEEK>(fd, offset, whence); }
inline long ioctl(int fd, unsigned long request, void* argument) {
  return call<NR_IOCTL>(fd, word(request), word(argument));
}
// offset in bytes; it must be a multiple of 4 KiB.
inline long mmap(void* address, unsigned long bytes, int protection, int flags, int fd, unsigned long offset) {
  return call<NR_MMAP2>(word(address), word(bytes), protection, flags, fd, word(offset >> PAGE_SHIFT));
}
inline long munmap(void* address, unsigned long bytes) { return call<NR_MUNMAP>(word(address), word(bytes)); }
inline long nanosleep(const TimeSpec* wanted, TimeSpec* left) { return call<NR_NANOSLEEP>(word(wanted), word(left)); }
inline long gettimeofday(TimeVal* now) { return call<NR_GETTIMEOFDAY>(word(now), 0); }
inline long chdir(const char* path) { return call<NR_CHDIR>(word(path)); }
inline long execve(const char* path, char* const argv[], char* const envp[]) {
  return call<NR_EXECVE>(word(path), word(argv), word(envp));
}
inline long getpid() { return call<NR_GETPID>(); }
inline long kill(long pid, int signal) { return call<NR_KILL>(pid, signal); }

// Ends the process: exit_group where the kernel has it, else exit (on 2.4 the other threads
// must have ended already, which the board sees to).
[[noreturn]] inline void exitProcess(int status) {
  call<NR_EXIT_GROUP>(status);
  for (;;) call<NR_EXIT>(status);
}

// Sleeps about ms milliseconds; 2.4 rounds up to its 10 ms tick.
inline void sleepMilliseconds(unsigned ms) {
  TimeSpec wanted = {static_cast<int32_t>(ms / 1000), static_cast<int32_t>(ms % 1000 * 1000000)};
  TimeSpec left;
  while (nanosleep(&wanted, &left) == -ERROR_INTERRUPTED) wanted = left;
}

}  // namespace kernel
