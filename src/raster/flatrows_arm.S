@ fillFlat's rows in ARMv4T code (ARM mode), for the console build; the portable fillFlatRows and
@ fillFlatOnPage (flatfill.cpp) are the references, and these give the same pixels.
@
@ void fillFlatRowsArm(uint16_t* row, FlatRows* s)
@ void fillFlatOnPageArm(int32_t* const corners[6], uint16_t* pixels, uint32_t colour)
@
@ Both walk a half through fillFlatHalfArm, which keeps everything in registers for the whole
@ half. A span is a halfword up to a word boundary, then pairs of words, a word and a halfword as
@ its length asks. No rows (row == end) draw nothing, as in the portable loop.

        .syntax unified
        .arch armv4t
        .arm
        .text

#include "base/armlayout.h"

@ The rows from r0 up to r5 (page row pointers): in each, columns r1 >> 8 .. r2 >> 8 (from column
@ 0 when left of it) take the colour r6; r1 and r2 move on by r3 and r4 after each row. r7 and
@ r12 hold the colour twice. Leaves r0 at r5; uses r8-r10. Local, but a symbol of its own so that
@ the console benchmark names its work.
        .type   fillFlatHalfArm, %function
fillFlatHalfArm:
        cmp     r0, r5
        bxeq    lr
.Lrow:
        movs    r10, r1, asr #8                 @ l, or 0 left of the page
        movmi   r10, #0
        rsbs    r9, r10, r2, asr #8             @ r - l
        blt     .Lnext
        add     r8, r0, r10, lsl #1
        add     r9, r9, #1                      @ pixels
        tst     r8, #2                          @ a halfword up to a word boundary
        strhne  r6, [r8], #2
        subne   r9, r9, #1
        movs    r10, r9, lsr #2
        beq     .Lpair
.Lquad:
        stmia   r8!, {r7, r12}
        subs    r10, r10, #1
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
        bx      lr
        .size   fillFlatHalfArm, . - fillFlatHalfArm

        .global fillFlatRowsArm
        .type   fillFlatRowsArm, %function
fillFlatRowsArm:
        push    {r4-r11, lr}
        mov     r11, r1
        ldmia   r1, {r1-r6}                     @ left, right, leftStep, rightStep, end, colour
                                                @ (ASM_FLAT_ROWS_END, ASM_FLAT_ROWS_COLOUR)
        mov     r6, r6, lsl #16
        mov     r6, r6, lsr #16                 @ r6: the colour
        orr     r7, r6, r6, lsl #16             @ r7 and r12: two pixels of it
        mov     r12, r7
        bl      fillFlatHalfArm
        stmia   r11, {r1, r2}
        pop     {r4-r11, lr}
        bx      lr
        .size   fillFlatRowsArm, . - fillFlatRowsArm

@ Swaps corners a and b (x and y words) when the flags say gt.
.macro SWAPGT xa, ya, xb, yb
        eorgt   \xa, \xa, \xb
        eorgt   \xb, \xb, \xa
        eorgt   \xa, \xa, \xb
        eorgt   \ya, \ya, \yb
        eorgt   \yb, \yb, \ya
        eorgt   \ya, \ya, \yb
.endm

@ One edge's step a row: ((dx * reciprocal(h)) >> 16), the low word of the 64-bit product's shift.
@ Uses r0 and r4; tab is the reciprocal table's centre.
.macro EDGE_STEP out, dx, h, tab
        ldr     r4, [\tab, \h, lsl #2]
        smull   \out, r0, \dx, r4
        mov     \out, \out, lsr #16
        orr     \out, \out, r0, lsl #16
.endm

        .global fillFlatOnPageArm
        .type   fillFlatOnPageArm, %function
fillFlatOnPageArm:
        push    {r4-r11, lr}
        sub     sp, sp, #20                     @ colour, s12, middle left, X1, end of the lower half
        str     r2, [sp]
        mov     lr, r1                          @ lr: the page's pixels
        ldmia   r0, {r1-r6}                     @ the six words' addresses
        ldr     r7, [r1]
        ldr     r8, [r2]
        ldr     r9, [r3]
        ldr     r10, [r4]
        ldr     r11, [r5]
        ldr     r12, [r6]
        @ Sorted by row in three compare-and-swaps (equal rows keep their order): x0 y0 r7 r8,
        @ x1 y1 r9 r10, x2 y2 r11 r12.
        cmp     r8, r10
        SWAPGT  r7, r8, r9, r10
        cmp     r8, r12
        SWAPGT  r7, r8, r11, r12
        cmp     r10, r12
        SWAPGT  r9, r10, r11, r12
        @ All six written back in 24.8 (value * 256 + 128); X0, X1, X2 stay in r7, r9, r11.
        mov     r7, r7, lsl #8
        add     r7, r7, #128
        str     r7, [r1]
        mov     r0, r8, lsl #8
        add     r0, r0, #128
        str     r0, [r2]
        mov     r9, r9, lsl #8
        add     r9, r9, #128
        str     r9, [r3]
        mov     r0, r10, lsl #8
        add     r0, r0, #128
        str     r0, [r4]
        mov     r11, r11, lsl #8
        add     r11, r11, #128
        str     r11, [r5]
        mov     r0, r12, lsl #8
        add     r0, r0, #128
        str     r0, [r6]
        ldr     r3, =reciprocalTable + 4 * ASM_RECIPROCAL_CENTRE
        sub     r1, r12, r8                     @ s02 in r6 (a height of 0 takes entry 0 too)
        sub     r5, r11, r7
        EDGE_STEP r6, r5, r1, r3
        sub     r2, r10, r8                     @ s01 in r1, 0 for a flat top
        sub     r5, r9, r7
        EDGE_STEP r1, r5, r2, r3
        cmp     r10, r8
        moveq   r1, #0
        sub     r2, r12, r10                    @ s12 in r2, 0 for a flat bottom
        sub     r5, r11, r9
        EDGE_STEP r2, r5, r2, r3
        cmp     r12, r10
        moveq   r2, #0
        @ r3: the middle corner on the left (s01 < s02; by X1 < X0 for a flat top, by X1 < X2 for a
        @ flat bottom, the latter deciding when both).
        mov     r3, #0
        cmp     r1, r6
        movlt   r3, #1
        cmp     r10, r8
        bne     1f
        cmp     r9, r7
        movlt   r3, #1
        movge   r3, #0
1:      cmp     r12, r10
        bne     2f
        cmp     r9, r11
        movlt   r3, #1
        movge   r3, #0
2:      mov     r4, #ASM_PAGE_STRIDE
        mla     r0, r8, r4, lr                  @ row y0
        mla     r5, r10, r4, lr                 @ row y1: the upper half's end
        mla     r11, r12, r4, lr                @ row y2: the lower half's end
        str     r2, [sp, #4]
        str     r3, [sp, #8]
        str     r9, [sp, #12]
        str     r11, [sp, #16]
        cmp     r3, #0                          @ upper half: left and right from X0
        movne   r3, r1                          @ middle left: s01 on the left, s02 on the right
        movne   r4, r6
        moveq   r3, r6                          @ otherwise s02 on the left, s01 on the right
        moveq   r4, r1
        mov     r1, r7
        mov     r2, r7
        ldr     r6, [sp]
        mov     r6, r6, lsl #16
        mov     r6, r6, lsr #16                 @ r6: the colour
        orr     r7, r6, r6, lsl #16             @ r7 and r12: two pixels of it
        mov     r12, r7
        bl      fillFlatHalfArm
        ldr     r8, [sp, #4]                    @ lower half: the short edge restarts at X1 with s12
        ldr     r9, [sp, #8]
        ldr     r10, [sp, #12]
        ldr     r5, [sp, #16]
        cmp     r9, #0
        movne   r1, r10
        movne   r3, r8
        moveq   r2, r10
        moveq   r4, r8
        bl      fillFlatHalfArm
        add     sp, sp, #20
        pop     {r4-r11, lr}
        bx      lr
        .size   fillFlatOnPageArm, . - fillFlatOnPageArm
        .ltorg

        .section .note.GNU-stack, "", %progbits
