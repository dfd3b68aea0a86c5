@ The band blend's rows in ARMv4T code (ARM mode), for the console build; the portable
@ blendBandRows (blit.cpp) is the reference, and this gives the same pixels.
@
@ void blendBandRowsArm(uint16_t* d, const uint8_t* s, int32_t stride, int32_t rows,
@                       const uint16_t* palette)
@
@ Two pixels a step, without a branch: both blends are made whatever their indices, and each is
@ stored only when its index is not 0. Every loaded value is used three instructions later. When
@ d is on a word (the show's bands start at column 0), both old pixels come in one load.

        .syntax unified
        .arch armv4t
        .arm
        .text

#include "base/armlayout.h"

        .global blendBandRowsArm
        .type   blendBandRowsArm, %function
blendBandRowsArm:
        push    {r4-r11, lr}
        ldr     r4, [sp, #36]                   @ palette, the fifth argument
        cmp     r3, #0
        ble     .Ldone
        mov     r5, #0x7B00
        orr     r5, r5, #0xEF                   @ HALF_MASK
        sub     r2, r2, #ASM_PAGE_WIDTH         @ from a row's end to the next row's start
        tst     r0, #2
        beq     .Laligned
.Lrow:
        add     r6, r0, #ASM_PAGE_STRIDE        @ the row's end
.Lpair:
        ldrb    r7, [r1], #1
        ldrb    r8, [r1], #1
        ldrh    r9, [r0]
        ldrh    r10, [r0, #2]
        add     r11, r4, r7, lsl #1
        add     r12, r4, r8, lsl #1
        ldrh    r11, [r11]
        ldrh    r12, [r12]
        and     r9, r5, r9, lsr #1
        and     r10, r5, r10, lsr #1
        orr     r9, r9, r11
        orr     r10, r10, r12
        cmp     r7, #0
        strhne  r9, [r0]
        cmp     r8, #0
        strhne  r10, [r0, #2]
        add     r0, r0, #4
        cmp     r0, r6
        bne     .Lpair
        add     r1, r1, r2
        subs    r3, r3, #1
        bne     .Lrow
.Ldone:
        pop     {r4-r11, lr}
        bx      lr

        @ d on a word: both old pixels in one load, halved at once (the mask's bit 15 drops
        @ what the shift brings down from the high pixel); each blend stored from its half.
        @ Four pixels a turn of the loop, so that its end is counted once for the two words,
        @ and a turn whose four indices are all 0 (half the show's band pixels, in runs)
        @ leaves its pixels without loading them.
        .macro ALIGNED_PAIR a, b, at
        ldr     lr, [r0, #\at * 2]
        add     r11, r4, \a, lsl #1
        add     r12, r4, \b, lsl #1
        ldrh    r11, [r11]
        ldrh    r12, [r12]
        and     lr, r5, lr, lsr #1
        orr     r11, r11, lr                    @ the low pixel's blend in the low half
        orr     r12, r12, lr, lsr #16
        cmp     \a, #0
        strhne  r11, [r0, #\at * 2]
        cmp     \b, #0
        strhne  r12, [r0, #\at * 2 + 2]
        .endm
.Laligned:
        orr     r5, r5, r5, lsl #16             @ HALF_MASK in both halves
.LrowAligned:
        add     r6, r0, #ASM_PAGE_STRIDE
.LfourAligned:
        ldrb    r7, [r1]
        ldrb    r8, [r1, #1]
        ldrb    r9, [r1, #2]
        ldrb    r10, [r1, #3]
        add     r1, r1, #4
        orr     r11, r7, r8
        orr     r11, r11, r9
        orrs    r11, r11, r10
        beq     .LnoneAligned
        ALIGNED_PAIR r7, r8, 0
        ALIGNED_PAIR r9, r10, 2
.LnoneAligned:
        add     r0, r0, #8
        cmp     r0, r6
        bne     .LfourAligned
        add     r1, r1, r2
        subs    r3, r3, #1
        bne     .LrowAligned
        pop     {r4-r11, lr}
        bx      lr
        .size   blendBandRowsArm, . - blendBandRowsArm

        .section .note.GNU-stack, "", %progbits
