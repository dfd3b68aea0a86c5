@ The counting plugin's test program: small kernels of known instruction counts and cycles, one
@ to a frame, each twice (n and 2n times round its loop) so that the difference of the two
@ frames is n times the kernel's own cost. A frame loop, a "decoder" step in each frame, the
@ board's two window fills and a copy of the off-screen frame, named and shaped as the plugin
@ expects them from the show. Its own entry and exit (old ARM system-call convention), no C library.
        .syntax unified
        .arm
        .text

@ A function with its extent in the symbol table (the plugin takes some by address range).
        .macro  FUNCTION name
        .global \name
        .type   \name, %function
\name:
        .endm
        .macro  END name
        .size   \name, . - \name
        .endm

        .global _start
_start:
        ldr     sp, =stackTop
        bl      boardSetUp
        bl      runShow
        mov     r0, #0
        mov     r7, #1
        swi     #0x900001
        swi     #0
1:      b       1b

@ The board: fills the display window and the co-processor's window (through the fill below).
        FUNCTION boardSetUp
        push    {r4, lr}
        ldr     r0, =window
        mov     r1, #0
        mov     r2, #WINDOW_BYTES
        bl      memset
        ldr     r0, =coWindow
        mov     r1, #0
        mov     r2, #CO_WINDOW_BYTES
        bl      memset
        pop     {r4, lr}
        bx      lr
        END     boardSetUp

@ memset(r0 = to, r1 = byte, r2 = bytes, a multiple of 4): pushes first, as the C library's does.
        FUNCTION memset
        push    {r4, lr}
        orr     r1, r1, r1, lsl #8
        orr     r1, r1, r1, lsl #16
1:      subs    r2, r2, #4
        strge   r1, [r0], #4
        bgt     1b
        pop     {r4, lr}
        bx      lr
        END     memset

@ The show: a start-up (warm-up, the first present), the frame loop, the shutdown's two flips.
        FUNCTION runShow
        push    {r4, lr}
        ldr     r0, =warmUps
        mov     r1, #0
        bl      runTable
        bl      touchPages
        bl      readTable
        bl      present
        bl      runAgents
        bl      flip
        bl      runFrameLoop
        bl      shutDown
        pop     {r4, lr}
        bx      lr
        END     runShow

        .global runFrameLoop
runFrameLoop:
        push    {r4, lr}
        ldr     r0, =frames
        ldr     r1, =endFrame
        bl      runTable
        pop     {r4, lr}
        bx      lr

endFrame:
        push    {r4, lr}
        bl      runAgents
        bl      flip
        pop     {r4, lr}
        bx      lr

        .global shutDown
shutDown:
        push    {r4, lr}
        bl      flip
        bl      flip
        pop     {r4, lr}
        bx      lr

@ runTable(r0 = table of kernel, n, base; ends with 0; r1 = what to call after each, or 0).
runTable:
        push    {r4, r5, r6, lr}
        mov     r4, r0
        mov     r5, r1
1:      ldr     r3, [r4], #12
        cmp     r3, #0
        beq     2f
        ldr     r0, [r4, #-8]
        ldr     r1, [r4, #-4]
        mov     lr, pc
        bx      r3
        cmp     r5, #0
        movne   lr, pc
        bxne    r5
        b       1b
2:      pop     {r4, r5, r6, lr}
        bx      lr

@ One store into each 4 KiB page of the fresh regions: their TLB entries are loaded, their lines
@ not (stores do not allocate).
touchPages:
        ldr     r0, =fresh
        ldr     r1, =freshEnd
1:      str     r1, [r0]
        add     r0, r0, #4096
        cmp     r0, r1
        blo     1b
        bx      lr

@ Brings the frame table's lines into the D-cache.
readTable:
        ldr     r0, =frames
        ldr     r1, =framesEnd
1:      ldr     r2, [r0], #32
        cmp     r0, r1
        blo     1b
        bx      lr

        FUNCTION present
        ldr     r0, =window
        ldr     r1, =offscreen
        b       copyPage
        END     present
        FUNCTION copyPage
        push    {r4, r5, r6, r7, r8, lr}
        ldm     r1, {r2, r3, r4, r5, r6, r7, r8, ip}
        stm     r0, {r2, r3, r4, r5, r6, r7, r8, ip}
        pop     {r4, r5, r6, r7, r8, lr}
        bx      lr
        END     copyPage

        .global flip
flip:
        bx      lr

        FUNCTION runAgents
        push    {r4, lr}
        bl      decoderStep
        pop     {r4, lr}
        bx      lr
        END     runAgents

@ The decoder's step: a sweep of 8 KiB in 16-byte steps, twice the co-processor's D-cache, so
@ that every load fills a line.
        .global decoderStep
decoderStep:
        ldr     r1, =coBuffer
        mov     r0, #512
1:      ldr     r2, [r1], #16
        subs    r0, r0, #1
        bne     1b
        bx      lr

@ ---- the kernels: r0 = n (loop count), r1 = base address; r4 and up kept ----

kAlu:
1:      add     r2, r2, #1
        eor     r3, r3, r2
        subs    r0, r0, #1
        bne     1b
        bx      lr

kShiftByRegister:
        mov     r3, #3
1:      add     r2, r2, r3, lsl r3
        subs    r0, r0, #1
        bne     1b
        bx      lr

kLoadUse:
1:      ldr     r2, [r1]
        add     r3, r3, r2
        subs    r0, r0, #1
        bne     1b
        bx      lr

kByteUse:
1:      ldrb    r2, [r1]
        add     r3, r3, r2
        subs    r0, r0, #1
        bne     1b
        bx      lr

kByteUseAfterNext:
1:      ldrb    r2, [r1]
        subs    r0, r0, #1
        add     r3, r3, r2
        bne     1b
        bx      lr

kMultiply:
        push    {r4, r5}
1:      mul     r2, r3, r12
        mla     r2, r3, r12, r2
        smull   r4, r5, r3, r12
        umlal   r4, r5, r3, r12
        subs    r0, r0, #1
        bne     1b
        pop     {r4, r5}
        bx      lr

kHalfwordUse:
1:      ldrh    r2, [r1]
        add     r3, r3, r2
        subs    r0, r0, #1
        bne     1b
        bx      lr

kSignedHalfwordUse:
        mov     r12, #0
1:      ldrsh   r2, [r1, r12]
        add     r3, r3, r2
        subs    r0, r0, #1
        bne     1b
        bx      lr

kBlock:
        push    {r4, r5}
1:      ldm     r1, {r2, r3, r4, r5}
        stm     r1, {r2, r3, r4, r5}
        subs    r0, r0, #1
        bne     1b
        pop     {r4, r5}
        bx      lr

@ Conditional memory instructions whose condition fails: one cycle each, no interlock.
kFailedConditions:
        push    {r4, r5}
        cmp     r0, #0
1:      ldmeq   r1, {r2, r3, r4, r5}
        ldreq   r2, [r1]
        add     r3, r3, r2
        subs    r0, r0, #1
        bne     1b
        pop     {r4, r5}
        bx      lr

@ A byte load before a branch not taken, its value read by the next block: +1.
kFallThroughUse:
        cmp     r0, #0
1:      ldrb    r2, [r1]
        beq     2f
        add     r3, r3, r2
        subs    r0, r0, #1
        bne     1b
2:      bx      lr

kNotTaken:
1:      tst     r0, #0x80000000
        bne     2f
        subs    r0, r0, #1
        bne     1b
2:      bx      lr

kCall:
        push    {r4, lr}
1:      bl      leaf
        subs    r0, r0, #1
        bne     1b
        pop     {r4, lr}
        bx      lr
leaf:
        mov     pc, lr

kPopReturn:
        push    {r4, lr}
1:      bl      leafPop
        subs    r0, r0, #1
        bne     1b
        pop     {r4, lr}
        bx      lr
leafPop:
        push    {lr}
        pop     {pc}

@ A load into the PC, from a word that holds the loop's continuation (past the next instruction,
@ as a real jump is).
kLoadPc:
        adr     r2, 2f
        str     r2, [r1]
1:      ldr     pc, [r1]
        b       1b                              @ never: the load goes past it
2:      subs    r0, r0, #1
        bne     1b
        bx      lr

@ LDM and STM of one register each.
kSingleBlock:
1:      ldm     r1, {r2}
        stm     r1, {r3}
        subs    r0, r0, #1
        bne     1b
        bx      lr

@ A buffered store, four instructions, then an uncached read: the read waits for what is left of
@ the store's drain, so the cost tells when in the block each access was made.
kStoreThenRead:
1:      str     r2, [r1]
        add     r3, r3, #1
        add     r3, r3, #1
        add     r3, r3, #1
        add     r3, r3, #1
        ldr     r12, [r1, #4]
        subs    r0, r0, #1
        bne     1b
        bx      lr

kLineFill:
1:      ldr     r2, [r1], #32
        subs    r0, r0, #1
        bne     1b
        bx      lr

@ One load in each of 128 pages, twice the TLB: every load walks (the lines stay cached).
kTlbWalk:
1:      mov     r3, r1
        mov     r12, #128
2:      ldr     r2, [r3]
        add     r3, r3, #4096
        add     r3, r3, #32
        subs    r12, r12, #1
        bne     2b
        subs    r0, r0, #1
        bne     1b
        bx      lr

kStore:
1:      str     r2, [r1], #4
        subs    r0, r0, #1
        bne     1b
        b       drain

kStoreMultiple:
        push    {r4, r5}
1:      stm     r1!, {r2, r3, r4, r5}
        subs    r0, r0, #1
        bne     1b
        pop     {r4, r5}
        b       drain

@ Bursts of 16 words at 4 addresses, which the write buffer holds whole, then time to drain.
kBurst:
        push    {r4, r5}
1:      stm     r1, {r2, r3, r4, r5}
        stm     r1, {r2, r3, r4, r5}
        stm     r1, {r2, r3, r4, r5}
        stm     r1, {r2, r3, r4, r5}
        mov     r12, #40
2:      subs    r12, r12, #1
        bne     2b
        subs    r0, r0, #1
        bne     1b
        pop     {r4, r5}
        b       drain

@ An uncached read: it waits until the write buffer is empty.
drain:
        ldr     r2, =window
        ldr     r2, [r2]
        bx      lr

kUncachedLoad:
1:      ldr     r2, [r1]
        subs    r0, r0, #1
        bne     1b
        bx      lr

kCastout:
1:      ldr     r2, [r1]
        str     r2, [r1]
        add     r1, r1, #32
        subs    r0, r0, #1
        bne     1b
        bx      lr

        .ltorg

@ 32 KiB of straight-line code a round, twice the I-cache: every line is fetched anew.
        .align  5
kFetch:
1:      .rept   8190
        add     r3, r3, #1
        .endr
        subs    r0, r0, #1
        bne     1b
        bx      lr

        .data
        .align  5
@ Kernel, n, base. The frames' order is selftest.sh's table.
frames:
        .word   kAlu, 10, 0
        .word   kAlu, 1000, 0,                   kAlu, 2000, 0
        .word   kShiftByRegister, 1000, 0,       kShiftByRegister, 2000, 0
        .word   kLoadUse, 1000, cached,          kLoadUse, 2000, cached
        .word   kByteUse, 1000, cached,          kByteUse, 2000, cached
        .word   kByteUseAfterNext, 1000, cached, kByteUseAfterNext, 2000, cached
        .word   kMultiply, 1000, 0,              kMultiply, 2000, 0
        .word   kBlock, 1000, cached,            kBlock, 2000, cached
        .word   kNotTaken, 1000, 0,              kNotTaken, 2000, 0
        .word   kFallThroughUse, 1000, cached,   kFallThroughUse, 2000, cached
        .word   kFailedConditions, 1000, cached, kFailedConditions, 2000, cached
        .word   kCall, 1000, 0,                  kCall, 2000, 0
        .word   kPopReturn, 1000, 0,             kPopReturn, 2000, 0
        .word   kHalfwordUse, 1000, cached,      kHalfwordUse, 2000, cached
        .word   kSignedHalfwordUse, 1000, cached, kSignedHalfwordUse, 2000, cached
        .word   kUncachedLoad, 1000, window,     kUncachedLoad, 2000, window
        .word   kStore, 1024, window,            kStore, 2048, window
        .word   kStoreMultiple, 256, window,     kStoreMultiple, 512, window
        .word   kBurst, 100, window,             kBurst, 200, window
        .word   kStore, 1024, storeMisses,       kStore, 2048, storeMisses + 8192
        .word   kTlbWalk, 1, pages
        .word   kTlbWalk, 4, pages,              kTlbWalk, 8, pages
        .word   kAlu, 10, 0
        .word   kLineFill, 64, fills,            kLineFill, 128, fills + 8192
        .word   kAlu, 10, 0
        .word   kCastout, 512, castouts,         kCastout, 512, castouts + 32768
        .word   kCastout, 1024, castouts
        .word   kLoadPc, 1000, cached,           kLoadPc, 2000, cached
        .word   kSingleBlock, 1000, cached,      kSingleBlock, 2000, cached
        .word   kStoreThenRead, 1000, window,    kStoreThenRead, 2000, window
        .word   kFetch, 1, 0
        .word   kFetch, 256, 0,                  kFetch, 512, 0
        .word   0, 0, 0
framesEnd:
@ Each kernel once, for the caches and TLBs, on bases that the frames do not need fresh.
warmUps:
        .word   kAlu, 2, 0, kShiftByRegister, 2, 0, kLoadUse, 2, cached, kByteUse, 2, cached
        .word   kByteUseAfterNext, 2, cached, kMultiply, 2, 0, kBlock, 2, cached, kNotTaken, 2, 0
        .word   kFailedConditions, 2, cached, kFallThroughUse, 2, cached
        .word   kCall, 2, 0, kPopReturn, 2, 0, kHalfwordUse, 2, cached, kSignedHalfwordUse, 2, cached
        .word   kUncachedLoad, 2, window, kStore, 2, window, kStoreMultiple, 2, window
        .word   kBurst, 1, window, kTlbWalk, 1, pages
        .word   kLineFill, 2, cached, kCastout, 1, cached
        .word   kLoadPc, 2, cached, kSingleBlock, 2, cached, kStoreThenRead, 2, window
        .word   0, 0, 0
        .align  5
cached:
        .space  32

        .bss
        .align  12
        .equ    WINDOW_BYTES, 65536
        .equ    CO_WINDOW_BYTES, 4096
window:
        .space  WINDOW_BYTES
coWindow:
        .space  CO_WINDOW_BYTES
coBuffer:
        .space  8192
@ Lines no one has read: stores that miss, fills, and lines to dirty and cast out.
fresh:
storeMisses:
        .space  8192 + 16384
fills:
        .space  8192 + 16384
castouts:
        .space  32768 + 16384
freshEnd:
pages:
        .space  128 * 4096 + 4096
offscreen:
        .space  153600
        .space  4096
stackTop:
