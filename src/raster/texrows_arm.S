@ fillTextured's and fillTexturedKeyed's rows in ARMv4T code (ARM mode), for the console build;
@ the portable fillTexturedRows and fillTexturedKeyedRows (texfill.cpp) are the reference, and
@ these give the same pixels.
@
@ void fillTexturedRowsArm(uint16_t* row, TexturedRows* s)
@ void fillTexturedKeyedRowsArm(uint16_t* row, TexturedRows* s)   (texel 0 is not stored)
@
@ The edges, the texture position and the steps along a row stay in registers for the whole
@ triangle; the steps a row and the end come from the stack once a row, in one load, and the
@ second half's replace them there. A span of up to eight pixels enters an eight-pixel unrolled
@ run part-way through (one computed jump) and falls through into the next row; a longer one
@ first takes whole passes of eight in a loop. A half of no rows draws nothing, as in the
@ portable loop.

        .syntax unified
        .arch armv4t
        .arm
        .text

#include "base/armlayout.h"

        @ TexturedRows: left, right, u, v; leftStep .. end from ASM_TEXTURED_ROWS_STEPS; du8, dv,
        @ texture from ASM_TEXTURED_ROWS_ALONG, right after them; the second half's leftStep2 ..
        @ end2, restart, u2, v2, restartLeft from ASM_TEXTURED_ROWS_SECOND.

        @ The stack frame: the current half's five words (leftStep .. end), then s, then end2
        @ while the second half is still to come (0 once it has begun, or when there is none);
        @ then room for a record of fillTexturedJobArm's own, whose words 16 .. 47, which the loop
        @ does not read, hold that set-up's scratch.
        .equ END, 16
        .equ RECORD, 20
        .equ PENDING, 24
        .equ OWN_RECORD, 32
        .equ FRAME, OWN_RECORD + ASM_TEXTURED_ROWS_SECOND + 36
        .equ SECOND, OWN_RECORD + ASM_TEXTURED_ROWS_SECOND
        .equ SC_PAGE, OWN_RECORD + 16                   @ page, texture, transposed
        .equ SC_TEX, SC_PAGE + 4
        .equ SC_TRANS, SC_PAGE + 8
        .equ SC_GRAD, SC_PAGE + 12                      @ dVdx, dVdy, dUdx, dUdy
        .equ SC_H12, SC_PAGE + 28

        @ A JobVertex: x, y, z, u, v.
        .equ CX, 0
        .equ CY, 4
        .equ CU, ASM_JOB_VERTEX_U
        .equ CV, ASM_JOB_VERTEX_U + 4

@ One pixel. Registers: r5 du8, r6 dv, r7 texture, r8 0xFF00, r9 destination, r11 u << 8,
@ r12 v, lr scratch.
        .macro TEXEL
        and     lr, r8, r12, lsr #8             @ texel row
        orr     lr, lr, r11, lsr #24            @ and column
        add     lr, r7, lr, lsl #1
        ldrh    lr, [lr]
        add     r11, r11, r5
        add     r12, r12, r6
        strh    lr, [r9], #2
        .endm

@ One pixel of the keyed member: the texel is stored unless it is 0.
        .macro KEYED_TEXEL
        and     lr, r8, r12, lsr #8
        orr     lr, lr, r11, lsr #24
        add     lr, r7, lr, lsl #1
        ldrh    lr, [lr]
        add     r11, r11, r5
        add     r12, r12, r6
        cmp     lr, #0
        strhne  lr, [r9]
        add     r9, r9, #2
        .endm

@ The rows loop of one member: name, its pixel macro and that macro's instructions (7 or 9).
        .macro ROWS name, texel, size
        .global \name
        .type   \name, %function
\name:
        push    {r4-r11, lr}
        sub     sp, sp, #FRAME
        str     r1, [sp, #RECORD]
        add     lr, r1, #ASM_TEXTURED_ROWS_STEPS
        ldmia   lr!, {r4-r8}
        stmia   sp, {r4-r8}                     @ leftStep, rightStep, rowDu, rowDv, end
        ldr     r9, [r1, #ASM_TEXTURED_ROWS_SECOND + 16]
        cmp     r0, r8
        ldmia   lr, {r5-r7}                     @ du8, dv, texture
        str     r9, [sp, #PENDING]              @ end2
        ldmia   r1, {r1-r4}                     @ left, right, u, v
        mov     r8, #0xFF00
        beq     .Lhalf_\name
        @ Rows: r0 row, r1 left, r2 right, r3 u, r4 v.
.Lrow_\name:
        movs    lr, r1, asr #8                  @ l
        mov     r11, r3, lsl #8
        mov     r12, r4
        bmi     .Lleft_\name
        rsbs    r10, lr, r2, asr #8             @ r - l
        blt     .Lnext_\name
.Lspan_\name:
        add     r9, r0, lr, lsl #1
        subs    r10, r10, #7                    @ r - l + 1 pixels, less the eight of a pass
        bgt     .Llong_\name
        @ At most eight left: the pass skips the first 8 - (r10 + 8) of its pixels, size
        @ instructions each.
.Ltail_\name:
        .if \size == 7
        rsb     lr, r10, r10, lsl #3
        .else
        add     lr, r10, r10, lsl #3
        .endif
        sub     pc, pc, lr, lsl #2
        nop
        .rept 8
        \texel
        .endr
.Lnext_\name:
        ldmia   sp, {r9-r12, lr}                @ leftStep, rightStep, rowDu, rowDv, end
        add     r1, r1, r9
        add     r2, r2, r10
        add     r3, r3, r11
        add     r4, r4, r12
        add     r0, r0, #ASM_PAGE_STRIDE
        cmp     r0, lr
        bne     .Lrow_\name
        @ The end of a half: the second, if it is still to come, from the record.
.Lhalf_\name:
        ldr     r9, [sp, #PENDING]
        cmp     r9, #0
        beq     .Ldone_\name
        ldr     lr, [sp, #RECORD]
        mov     r10, #0
        str     r10, [sp, #PENDING]
        add     lr, lr, #ASM_TEXTURED_ROWS_SECOND
        ldmia   lr!, {r9-r12}                   @ leftStep2, rightStep2, rowDu2, rowDv2
        stmia   sp, {r9-r12}
        ldmia   lr!, {r9-r12}                   @ end2, restart, u2, v2
        ldr     lr, [lr]                        @ restartLeft
        str     r9, [sp, #END]
        cmp     lr, #0
        movne   r1, r10                         @ the left edge starts again, with u2 and v2
        movne   r3, r11
        movne   r4, r12
        moveq   r2, r10                         @ or the right edge
        cmp     r0, r9
        bne     .Lrow_\name
.Ldone_\name:
        ldr     lr, [sp, #RECORD]
        stmia   lr, {r1-r4}
        mov     r0, #1                          @ fillTexturedJobArm's result
        add     sp, sp, #FRAME
        pop     {r4-r11, lr}
        bx      lr

        @ More than eight: whole passes of eight while more than eight are left, then the tail.
.Llong_\name:
        .rept 8
        \texel
        .endr
        subs    r10, r10, #8
        bgt     .Llong_\name
        b       .Ltail_\name

        @ The left edge lies left of column 0: start there, the texture moved on by -l pixels.
.Lleft_\name:
        rsb     lr, lr, #0
        mla     r11, lr, r5, r11
        mla     r12, lr, r6, r12
        mov     lr, #0
        movs    r10, r2, asr #8
        bpl     .Lspan_\name
        b       .Lnext_\name
        .size   \name, . - \name
        .endm

        ROWS fillTexturedRowsArm, TEXEL, 7
        ROWS fillTexturedKeyedRowsArm, KEYED_TEXEL, 9

@ int fillTexturedJobArm(const JobVertex* corners, uint16_t* page, const uint16_t* texture,
@                        const uint16_t* transposed)
@
@ fillTextured's set-up for a job with every corner on the page, as fillTexturedOnPage makes it
@ (texfill.cpp), its record in the frame and its first rows' in registers, then the plain rows
@ loop above. Returns 0, drawing nothing, when twice the triangle's area is ASM_SMALL_DIVISORS or
@ more (where that set-up divides), else 1.

@ Corner pointers pa, pb and their rows ya, yb exchanged when ya > yb.
        .macro SWAP_IF pa, pb, ya, yb
        cmp     \ya, \yb
        movgt   lr, \pa
        movgt   \pa, \pb
        movgt   \pb, lr
        movgt   lr, \ya
        movgt   \ya, \yb
        movgt   \yb, lr
        .endm

@ rd = the low word of (dx << 8) * reciprocal(h) >> 16 (edgeStep), the table entry from rtab;
@ t1, t2 scratch.
        .macro EDGE_STEP rd, dx, h, rtab, t1, t2
        ldr     \t1, [\rtab, \h, lsl #2]
        mov     \t2, \dx, lsl #8
        smull   \rd, \t1, \t2, \t1
        mov     \rd, \rd, lsr #16
        orr     \rd, \rd, \t1, lsl #16
        .endm

        .global fillTexturedJobArm
        .type   fillTexturedJobArm, %function
fillTexturedJobArm:
        push    {r4-r11, lr}
        sub     sp, sp, #FRAME
        add     ip, sp, #SC_PAGE
        stmia   ip, {r1-r3}                     @ page, texture, transposed
        mov     r4, r0
        add     r5, r0, #ASM_JOB_VERTEX_BYTES
        add     r6, r0, #2 * ASM_JOB_VERTEX_BYTES
        ldr     r7, [r4, #CY]
        ldr     r8, [r5, #CY]
        ldr     r9, [r6, #CY]
        ldr     r10, [r4, #CX]
        ldr     r11, [r5, #CX]
        ldr     r12, [r6, #CX]
        @ All corners on one row or on one column: nothing to fill.
        cmp     r7, r8
        cmpeq   r8, r9
        beq     .Ljobdrawn
        cmp     r10, r11
        cmpeq   r11, r12
        beq     .Ljobdrawn
        @ The corners sorted by row (r4, r5, r6; rows r7, r8, r9), equal rows keeping their order.
        SWAP_IF r4, r5, r7, r8
        SWAP_IF r4, r6, r7, r9
        SWAP_IF r5, r6, r8, r9
        @ Rows r0 h01, r1 h02 (h12 kept), columns r2 dx1, r3 dx2.
        sub     r0, r8, r7
        sub     r1, r9, r7
        sub     lr, r9, r8
        str     lr, [sp, #SC_H12]
        ldr     r7, [r4, #CX]
        ldr     r8, [r5, #CX]
        ldr     r9, [r6, #CX]
        sub     r2, r8, r7
        sub     r3, r9, r7
        @ d = dx2 h01 - dx1 h02, twice the area; none: nothing to fill.
        mul     r7, r3, r0
        mul     r8, r2, r1
        subs    r7, r7, r8
        beq     .Ljobdrawn
        @ w = 2^21 / d truncated (divTruncSmall): the high word of 2^21 times the table's inverse
        @ of |d|, one too many taken back, with d's sign.
        movs    r8, r7
        rsbmi   r8, r7, #0
        cmp     r8, #ASM_SMALL_DIVISORS
        bhs     .Ljobportable
        mov     r9, #0x200000
        cmp     r8, #1
        beq     1f
        ldr     r10, =smallDivisorInverse
        ldr     r10, [r10, r8, lsl #2]
        umull   r11, r12, r9, r10
        mul     r11, r12, r8
        cmp     r11, r9
        subhi   r12, r12, #1
        mov     r9, r12
1:      cmp     r7, #0
        rsblt   r9, r9, #0
        @ The gradients, w times corner differences >> 5: dUdx r12, dUdy lr, dVdx r7, dVdy r8.
        ldr     r7, [r4, #CU]
        ldr     r8, [r5, #CU]
        ldr     r10, [r6, #CU]
        sub     r8, r8, r7                      @ du1
        sub     r10, r10, r7                    @ du2
        mul     r11, r10, r0
        mul     r7, r8, r1
        sub     r11, r11, r7
        mul     r12, r11, r9
        mov     r12, r12, asr #5                @ dUdx = w (du2 h01 - du1 h02) >> 5
        mul     r11, r8, r3
        mul     r7, r10, r2
        sub     r11, r11, r7
        mul     lr, r11, r9
        mov     lr, lr, asr #5                  @ dUdy = w (du1 dx2 - du2 dx1) >> 5
        ldr     r7, [r4, #CV]
        ldr     r8, [r5, #CV]
        ldr     r10, [r6, #CV]
        sub     r8, r8, r7                      @ dv1
        sub     r10, r10, r7                    @ dv2
        mul     r11, r10, r0
        mul     r7, r8, r1
        sub     r11, r11, r7
        mul     r7, r11, r9
        mov     r7, r7, asr #5                  @ dVdx
        mul     r11, r8, r3
        mul     r8, r10, r2
        sub     r11, r11, r8
        mul     r8, r11, r9
        mov     r8, r8, asr #5                  @ dVdy
        @ Spans that run down the texture more than across it read the transposed copy, u and v
        @ swapped; r6 is the offset of a corner's u as the texture is read.
        mov     r6, #CU
        ldr     r10, [sp, #SC_TRANS]
        cmp     r10, #0
        beq     2f
        eor     r11, r7, r7, asr #31
        sub     r11, r11, r7, asr #31           @ |dVdx|
        eor     r9, r12, r12, asr #31
        sub     r9, r9, r12, asr #31            @ |dUdx|
        cmp     r11, r9
        bls     2f
        str     r10, [sp, #SC_TEX]
        mov     r6, #CV
        mov     r9, r12
        mov     r12, r7
        mov     r7, r9
        mov     r9, lr
        mov     lr, r8
        mov     r8, r9
2:      add     r9, sp, #SC_GRAD
        stmia   r9, {r7, r8, r12, lr}           @ dVdx, dVdy, dUdx, dUdy
        @ The edges' steps a row: s02 r7, s01 r8 and s12 r12 (0 for a half of no rows).
        ldr     r9, =reciprocalTable + 4 * ASM_RECIPROCAL_CENTRE
        EDGE_STEP r7, r3, r1, r9, r10, r11
        movs    r8, r0
        beq     3f
        EDGE_STEP r8, r2, r0, r9, r10, r11
3:      ldr     lr, [sp, #SC_H12]
        sub     r3, r3, r2                      @ dx2 - dx1, the lower edge's columns
        movs    r12, lr
        beq     4f
        EDGE_STEP r12, r3, lr, r9, r10, r11
4:      @ The middle corner left of the long edge: r9 (by the columns where a half has no rows).
        cmp     r8, r7
        movlt   r9, #1
        movge   r9, #0
        cmp     r0, #0
        bne     5f
        cmp     r2, #0
        movlt   r9, #1
        movge   r9, #0
5:      cmp     lr, #0
        bne     6f
        cmp     r3, #0
        movgt   r9, #1
        movle   r9, #0
6:      @ The halves' edge steps, in the frame and the second half of the record.
        cmp     r9, #0
        movne   r10, r8                         @ leftStep: s01, or s02
        moveq   r10, r7
        movne   r11, r7                         @ rightStep: s02, or s01
        moveq   r11, r8
        movne   r0, r12                         @ leftStep2: s12, or s02
        moveq   r0, r7
        movne   r2, r7                          @ rightStep2: s02, or s12
        moveq   r2, r12
        stmia   sp, {r10, r11}
        str     r0, [sp, #SECOND]
        str     r2, [sp, #SECOND + 4]
        str     r9, [sp, #SECOND + 32]          @ restartLeft
        @ The left edge's texture steps a row, dUdy + (dUdx slope >> 8) and the same of v.
        add     lr, sp, #SC_GRAD
        ldmia   lr, {r2, r3, r7, r8}            @ dVdx, dVdy, dUdx, dUdy
        mul     r11, r7, r10
        add     r11, r8, r11, asr #8
        mul     lr, r2, r10
        add     lr, r3, lr, asr #8
        str     r11, [sp, #8]                   @ rowDu
        str     lr, [sp, #12]                   @ rowDv
        cmp     r9, #0
        beq     7f
        @ The left edge starts again at corner 1, with its own steps and texture position.
        mul     r11, r7, r12
        add     r11, r8, r11, asr #8
        mul     lr, r2, r12
        add     lr, r3, lr, asr #8
        rsb     r0, r6, #CU + CV
        ldr     r10, [r5, r6]
        ldr     r12, [r5, r0]
        mov     r10, r10, lsl #16
        mov     r12, r12, lsl #16
        str     r10, [sp, #SECOND + 24]         @ u2
        str     r12, [sp, #SECOND + 28]         @ v2
7:      str     r11, [sp, #SECOND + 8]          @ rowDu2
        str     lr, [sp, #SECOND + 12]          @ rowDv2
        ldr     r10, [r5, #CX]
        mov     r10, r10, lsl #8
        add     r10, r10, #128
        str     r10, [sp, #SECOND + 20]         @ restart: corner 1's edge position
        @ The rows: the first, end and end2.
        ldr     r0, [sp, #SC_PAGE]
        ldr     r10, [r4, #CY]
        ldr     r11, [r5, #CY]
        add     r1, r10, r1                     @ y2 = y0 + h02
        mov     lr, #ASM_PAGE_STRIDE
        mla     r12, r11, lr, r0
        mla     r11, r1, lr, r0
        mla     r0, r10, lr, r0
        str     r12, [sp, #END]
        str     r11, [sp, #PENDING]
        str     r11, [sp, #SECOND + 16]         @ end2
        add     r10, sp, #OWN_RECORD
        str     r10, [sp, #RECORD]
        @ The loop's registers: left = right = corner 0's edge position, its texture position,
        @ the steps along a row, the texture.
        rsb     r10, r6, #CU + CV
        ldr     r3, [r4, r6]
        ldr     r11, [r4, r10]
        ldr     r1, [r4, #CX]
        mov     r5, r7, lsl #8                  @ du8
        mov     r6, r2                          @ dv
        ldr     r7, [sp, #SC_TEX]
        mov     r3, r3, lsl #16
        mov     r4, r11, lsl #16
        mov     r1, r1, lsl #8
        add     r1, r1, #128
        mov     r2, r1
        mov     r8, #0xFF00
        cmp     r0, r12
        beq     .Lhalf_fillTexturedRowsArm
        b       .Lrow_fillTexturedRowsArm
.Ljobdrawn:
        mov     r0, #1
        b       8f
.Ljobportable:
        mov     r0, #0
8:      add     sp, sp, #FRAME
        pop     {r4-r11, lr}
        bx      lr
        .size   fillTexturedJobArm, . - fillTexturedJobArm
        .ltorg

        .section .note.GNU-stack, "", %progbits
