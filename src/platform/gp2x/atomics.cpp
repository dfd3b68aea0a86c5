// What GCC asks of the library for atomics on ARMv4T, which has no exclusive loads and stores and
// no barrier instruction. The console has one core: an aligned word load or store is atomic by
// itself, and a barrier only has to keep the compiler from moving memory accesses across it.
#include <cstdint>

extern "C" {

void __sync_synchronize() { asm volatile("" ::: "memory"); }

}  // extern "C"
