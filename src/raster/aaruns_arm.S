@ drawAALine's runs in ARMv4T code (ARM mode), for the console build; the portable horizontalRun
@ and verticalRun (aaruns.h) are the reference, and these give the same pixels.
@
@ void horizontalRunDownArm(uint16_t* p, int32_t row, int32_t columns, int32_t acc, int32_t f,
@                           const uint16_t* ramp)          (and horizontalRunUpArm)
@ int32_t verticalRunDownArm(uint16_t* p, int32_t x, int32_t last, int32_t rows, int32_t acc,
@                            int32_t f, const uint16_t* ramp)   (and verticalRunUpArm)
@
@ Everything stays in registers for the whole run; the ramp's byte offsets 2i and 2(63 - i) come
@ from acc with one shift and mask, and both halfword loads are read three instructions later.
@ The horizontal runs take acc >= 0 and 0 <= f < 4096, the vertical ones what the portable do.

        .syntax unified
        .arch armv4t
        .arm
        .text

#include "base/armlayout.h"
#include "raster/aahorizontal_arm.inc"

@ r0 p, r1 row, r2 columns, r3 acc << 20, r4 f << 20, r5 ramp, r6 126, r8 the page stride; r9 2i,
@ r10 2(63 - i). The fraction sits in the top 12 bits, so that adding the step wraps it and sets
@ the carry where the row moves: this needs f below 4096 (a horizontal line's step is below 4095).
@ dir: add for a line going down, sub for one going up; first and below: which offset the pixel
@ and the one below it take.
.macro HORIZONTAL name, dir, first, below
        .global \name
        .type   \name, %function
\name:
        push    {r4-r10, lr}
        cmp     r2, #0
        ble     9f
        add     r4, sp, #32
        ldmia   r4, {r4, r5}                    @ f, ramp
        mov     r4, r4, lsl #20
        mov     r6, #126
        mov     r8, #ASM_PAGE_STRIDE
        cmp     r3, #4096                       @ the first column's carry: acc >= 4096
        mov     r3, r3, lsl #20                 @ and acc & 4095 on top
        AA_HORIZONTAL_STEPS \dir, \first, \below
9:
        pop     {r4-r10, lr}
        bx      lr
        .size   \name, . - \name
.endm

@ r0 p, r1 x, r2 last, r3 rows, r4 acc, r5 f, r6 ramp, r7 126, r8 4095, r9 2i, r10 2(63 - i).
@ dir: add for a line going down, sub for one going up. Returns x.
.macro VERTICAL name, dir
        .global \name
        .type   \name, %function
\name:
        push    {r4-r10, lr}
        cmp     r3, #0
        ble     9f
        add     r4, sp, #32
        ldmia   r4, {r4, r5, r6}                @ acc, f, ramp
        mov     r7, #126
        mov     r8, #4096
        sub     r8, r8, #1
1:
        \dir    r0, r0, #ASM_PAGE_STRIDE
        cmp     r4, #4096                       @ a carry of the column fraction: one column on
        andge   r4, r4, r8
        addge   r1, r1, #1
        addge   r0, r0, #2
        and     r9, r7, r4, lsr #5
        rsb     r10, r9, #126
        ldrh    r12, [r6, r10]
        ldrh    lr, [r6, r9]
        cmp     r1, r2                          @ the right neighbour only left of `last`
        add     r4, r4, r5
        strh    r12, [r0]
        strhlt  lr, [r0, #2]
        subs    r3, r3, #1
        bne     1b
9:
        mov     r0, r1
        pop     {r4-r10, lr}
        bx      lr
        .size   \name, . - \name
.endm

        HORIZONTAL horizontalRunDownArm, add, r10, r9
        HORIZONTAL horizontalRunUpArm, sub, r9, r10
        VERTICAL verticalRunDownArm, add
        VERTICAL verticalRunUpArm, sub

        .section .note.GNU-stack, "", %progbits
