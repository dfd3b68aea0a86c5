// The C++ runtime without exceptions: what would throw ends the program with one line instead, so
// none of libstdc++'s exception machinery (or the unwinder and type information it needs) is
// linked. Also what the C++ start-up files would bring, which are not linked.
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
// fputs, not fprintf: newlib's formatted output would bring its floating-point conversions along.
[[noreturn]] void fail(const char* what) {
  std::fputs("afterglow: ", stderr);
  std::fputs(what, stderr);
  std::fputs("\n", stderr);
  std::abort();
}
}  // namespace

extern "C" {
// The handle by which static destructors are registered with __cxa_atexit: this program's only
// module.
void* __dso_handle = &__dso_handle;
}

// std::string and std::vector (the headless twin's command line) report their limits here.
namespace std {
void __throw_bad_alloc() { fail("out of memory"); }
void __throw_bad_array_new_length() { fail("bad array length"); }
void __throw_logic_error(const char* what) { fail(what); }
void __throw_length_error(const char* what) { fail(what); }
void __throw_out_of_range(const char* what) { fail(what); }
void __throw_out_of_range_fmt(const char* what, ...) { fail(what); }
}  // namespace std

// The global allocation functions, without bad_alloc.
void* operator new(std::size_t bytes) {
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) fail("out of memory");
  return p;
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
