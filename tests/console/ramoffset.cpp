// Preloaded into qemu-system-arm (LD_PRELOAD) so that the co-processor's RAM, a memory backend on
// the stand-in's memory file, starts AFTERGLOW_RAM_OFFSET bytes into that file rather than at its
// start: QEMU 7.2's file backend has no offset of its own. With the offset 0x03000000 the
// co-processor's address 0 and the console program's physical 0x03000000 are the same pages.
// Only a mapping of that one file (the same device and inode as AFTERGLOW_RAM_FILE) at offset 0
// is moved; every other mmap goes through unchanged. Each moved mapping is told on stderr, and a
// variable that is missing or malformed stops QEMU at its first mapping rather than letting it run
// on a RAM of its own.
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using MmapFunction = void* (*)(void*, size_t, int, int, int, off_t);

struct Target {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t offset = 0;
};

const Target& target() {
  static const Target t = [] {
    Target found;
    const char* path = std::getenv("AFTERGLOW_RAM_FILE");
    const char* offset = std::getenv("AFTERGLOW_RAM_OFFSET");
    char* end = nullptr;
    const long long value = offset ? std::strtoll(offset, &end, 0) : -1;
    struct stat s {};
    if (!path || !offset || *end != '\0' || value < 0 || value % 4096 != 0 || stat(path, &s) != 0) {
      std::fputs(
          "ramoffset: AFTERGLOW_RAM_FILE must name the memory file and AFTERGLOW_RAM_OFFSET a page "
          "multiple\n",
          stderr);
      std::_Exit(70);
    }
    found.known = true;
    found.device = s.st_dev;
    found.inode = s.st_ino;
    found.offset = static_cast<off_t>(value);
    return found;
  }();
  return t;
}

bool isTarget(int fd, off_t offset) {
  if (fd < 0 || offset != 0) return false;
  struct stat s {};
  if (fstat(fd, &s) != 0) return false;
  const Target& t = target();
  return s.st_dev == t.device && s.st_ino == t.inode;
}

void* moved(const char* name, void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  static const MmapFunction real = reinterpret_cast<MmapFunction>(dlsym(RTLD_NEXT, name));
  if (!isTarget(fd, offset)) return real(address, length, protection, flags, fd, offset);
  const off_t to = target().offset;
  void* p = real(address, length, protection, flags, fd, to);
  std::fprintf(stderr, "ramoffset: %zu bytes of the memory file mapped from offset 0x%llx\n", length,
               static_cast<unsigned long long>(to));
  return p;
}

}  // namespace

extern "C" {
void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  return moved("mmap", address, length, protection, flags, fd, offset);
}
void* mmap64(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  return moved("mmap64", address, length, protection, flags, fd, offset);
}
}
