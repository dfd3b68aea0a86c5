@ fillFlat's rows in ARMv4T code (ARM mode), for the console build; the portable fillFlatRows
@ (flatfill.cpp) is the reference, and this gives the same pixels.
@
@ void fillFlatRowsArm(uint16_t* row, FlatRows* s)
@
@ Everything stays in registers for the whole half. A span is a halfword up to a word boundary,
@ then pairs of words, a word and a halfword as its length asks. No rows (row == s->end) draw
@ nothing, as in the portable loop.

        .syntax unified
        .arch armv4t
        .arm
        .text

#include "base/armlayout.h"

        .global fillFlatRowsArm
        .type   fillFlatRowsArm, %function
fillFlatRowsArm:
        push    {r4-r10, lr}
        mov     r10, r1
        ldmia   r1, {r1-r6}                     @ left, right, leftStep, rightStep, end, colour
                                                @ (ASM_FLAT_ROWS_END, ASM_FLAT_ROWS_COLOUR)
        mov     r6, r6, lsl #16
        mov     r6, r6, lsr #16                 @ r6: the colour
        orr     r7, r6, r6, lsl #16             @ r7 and r12: two pixels of it
        mov     r12, r7
        cmp     r0, r5
        beq     .Ldone
.Lrow:
        movs    lr, r1, asr #8                  @ l, or 0 left of the page
        movmi   lr, #0
        rsbs    r9, lr, r2, asr #8              @ r - l
        blt     .Lnext
        add     r8, r0, lr, lsl #1
        add     r9, r9, #1                      @ pixels
        tst     r8, #2                          @ a halfword up to a word boundary
        strhne  r6, [r8], #2
        subne   r9, r9, #1
        movs    lr, r9, lsr #2
        beq     .Lpair
.Lquad:
        stmia   r8!, {r7, r12}
        subs    lr, lr, #1
        bne     .Lquad
.Lpair:
        tst     r9, #2
        strne   r7, [r8], #4
        tst     r9, #1
        strhne  r6, [r8]
.Lnext:
        add     r1, r1, r3
        add     r2, r2, r4
        add     r0, r0, #ASM_PAGE_STRIDE
        cmp     r0, r5
        bne     .Lrow
.Ldone:
        stmia   r10, {r1, r2}
        pop     {r4-r10, lr}
        bx      lr
        .size   fillFlatRowsArm, . - fillFlatRowsArm

        .section .note.GNU-stack, "", %progbits
