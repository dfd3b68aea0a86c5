// What GCC asks of the library for atomics on ARMv4T, which has no exclusive loads and stores and
// no barrier instruction: it compiles an atomic load or store of a word as a plain ldr/str
// between calls to __sync_synchronize. The console has one core, so an aligned word access is
// atomic by itself and the barrier only has to stop the compiler from moving memory accesses
// across it, which an opaque call already does. Read-modify-write atomics (__atomic_fetch_add_4
// and the like) are left out on purpose: nothing uses them, and a new use fails to link instead of
// running unlocked.
extern "C" void __sync_synchronize() { asm volatile("" ::: "memory"); }
