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
        @ while the second half is still to come (0 once it has begun, or when there is none).
        .equ END, 16
        .equ RECORD, 20
        .equ PENDING, 24
        .equ FRAME, 32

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

        .section .note.GNU-stack, "", %progbits
