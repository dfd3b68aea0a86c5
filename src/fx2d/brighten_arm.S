@ brightenPage's pixel loop in ARMv4T code (ARM mode), for the console build; the portable
@ brightenPixels (brighten.cpp) is the reference, and this gives the same pixels.
@
@ void brightenPixelsArm(const uint16_t* src, uint16_t* dst, int n, const BrightenTables* t)
@
@ Eight pixels a step, two steps a turn of the loop: four words loaded at once, three look-ups
@ each, four words stored at once (one burst into the write buffer when dst is a display page).
@ A line fill waits until the write buffer has drained, so the next turn's source line is
@ loaded before the turn's second store, when the first one's words have long drained, instead
@ of at the turn's start, right after a store. The load is of the next turn's last word, so
@ that the line it brings is the one the turn would miss whether src is on a line or not.
@ The blues' index is made in two instructions: with b = w & 0x001F001F (low blue | high blue
@ << 16), (b + (b << 21)) >> 14 is four times high blue | low blue << 5, the entry of the swapped
@ pair, which a rotation by 16 turns back.

        .syntax unified
        .arch armv4t
        .arm
        .text

#include "base/armlayout.h"

@ One word w of two pixels; r3 blues, r4 red and green (halfwords), r5 0xFFE, r6 0x001F001F,
@ r11, r12 and lr scratch. Each loaded value is used three or more instructions on.
        .macro BRIGHTEN_PAIR w
        and     r11, r5, \w, lsr #4             @ low pixel's red and green, in bytes
        and     r12, r5, \w, lsr #20            @ high pixel's
        and     lr, \w, r6
        ldrh    r11, [r4, r11]
        ldrh    r12, [r4, r12]
        add     lr, lr, lr, lsl #21
        ldr     lr, [r3, lr, lsr #14]           @ both blues, halves swapped
        orr     r11, r11, r12, lsl #16
        orr     \w, r11, lr, ror #16
        .endm

@ With touch, when r0 (past the step) is not r2 the end, the word 28 bytes on is loaded before
@ the store; the flags say whether r0 is r2.
        .macro EIGHT_PIXELS touch=0
        ldmia   r0!, {r7-r10}
        BRIGHTEN_PAIR r7
        BRIGHTEN_PAIR r8
        BRIGHTEN_PAIR r9
        BRIGHTEN_PAIR r10
        .if \touch
        cmp     r0, r2
        ldrne   r11, [r0, #28]
        .endif
        stmia   r1!, {r7-r10}
        .endm

        .global brightenPixelsArm
        .type   brightenPixelsArm, %function
brightenPixelsArm:
        push    {r4-r11, lr}
        tst     r2, #8                          @ an odd number of eight-pixel steps? (flags kept)
        add     r2, r0, r2, lsl #1              @ the end of src
        add     r4, r3, #ASM_BRIGHTEN_RED_GREEN
        mov     r5, #0x1000
        sub     r5, r5, #2
        mov     r6, #0x1F
        orr     r6, r6, #0x1F0000
        beq     .Ltwo                           @ then one step first
        EIGHT_PIXELS
.Ltwo:
        cmp     r0, r2
        beq     .Ldone
.Lstep:                                         @ then sixteen pixels a turn of the loop
        EIGHT_PIXELS
        EIGHT_PIXELS touch=1
        bne     .Lstep
.Ldone:
        pop     {r4-r11, lr}
        bx      lr
        .size   brightenPixelsArm, . - brightenPixelsArm

        .section .note.GNU-stack, "", %progbits
