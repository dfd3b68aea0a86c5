// The counting plugin's test program: a start-up, then five frames of known work with a
// decoder step in each. Its own entry and exit (old ARM system-call convention), no C library.
__attribute__((noinline)) void flip(void) { __asm__ volatile(""); }
volatile int sink;
__attribute__((noinline)) int decoderStep(void) { for (int i = 0; i < 5000; ++i) sink = i; return 0; }
__attribute__((noinline)) void runAgents(void) { decoderStep(); }
__attribute__((noinline)) void work(int n) { for (int i = 0; i < n; ++i) sink = i; }
__attribute__((noinline)) void runFrameLoop(void) {
  for (int f = 1; f <= 5; ++f) { work(100000 * f); runAgents(); flip(); }
}
void _start(void) {
  work(20000); flip();
  runFrameLoop();
  __asm__ volatile("mov r0, #0\n mov r7, #1\n swi #0x900001\n swi #0" ::: "r0", "r7");
  for (;;) {}
}
