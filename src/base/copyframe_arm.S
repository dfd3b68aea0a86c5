@ The per-frame copy in ARMv4T code (ARM mode), for the console build; the portable copyFrame
@ (pageutil.cpp) is the reference, and this copies the same bytes.
@
@ void copyFrameArm(void* dst, const void* src)
@
@ 32 bytes a step, loaded and stored as eight registers. The copy is bound by the bus, where a
@ line fill waits until the write buffer has drained and the core waits for the fill: so each
@ step first loads one word of the next step's last line (the fill, while the buffer drains
@ the step before), then stores the words it holds straight after the fill, and then loads
@ the next step's words, which are in the cache by then. Which line that word is in does not
@ depend on where src lies in a line.

        .syntax unified
        .arch armv4t
        .arm
        .text

#include "base/armlayout.h"

        .global copyFrameArm
        .type   copyFrameArm, %function
copyFrameArm:
        push    {r4-r10, lr}
        @ No literal: the console benchmark takes what this loads as the off-screen frame.
        mov     r10, #(ASM_FRAME_COPY_BYTES / 32 - 1) & 0xFF00
        orr     r10, r10, #(ASM_FRAME_COPY_BYTES / 32 - 1) & 0xFF  @ steps after the first
        ldmia   r1!, {r2-r9}
.Lstep:
        ldr     r12, [r1, #28]                  @ the next step's last word
        stmia   r0!, {r2-r9}
        ldmia   r1!, {r2-r9}
        subs    r10, r10, #1
        bne     .Lstep
        stmia   r0!, {r2-r9}
        pop     {r4-r10, lr}
        bx      lr
        .size   copyFrameArm, . - copyFrameArm

        .section .note.GNU-stack, "", %progbits
