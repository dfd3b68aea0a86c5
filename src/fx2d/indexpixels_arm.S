@ The indexed blits' pixel loops in ARMv4T code (ARM mode), for the console build; the portable
@ indexPixels and indexOrPixels (blit.cpp) are the reference, and these give the same pixels.
@
@ void indexPixelsArm(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* wide)
@ void indexOrPixelsArm(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* wide)
@
@ Eight pixels a step: eight index loads, eight look-ups, four words stored at once. The loop
@ is bound by the bus, where a line fill waits until the write buffer has drained: so four
@ steps (one 32-byte line of indices) a turn, and the next turn's line is loaded just before
@ the turn's last store, when the buffer holds the least, instead of at the turn's start,
@ right after a store. The load is of the next turn's last index, so that the line it brings
@ is the one the turn would miss whether s is on a line or not.

        .syntax unified
        .arch armv4t
        .arm
        .text

@ Eight pixels from r0 to r1 through r3; r4-r11 scratch. With touch, when r0 (past the step)
@ is not r2 the end, the index 31 bytes on is loaded first; the flags say whether r0 is r2.
        .macro EIGHT_PIXELS touch=0
        ldrb    r4, [r0], #8
        ldrb    r8, [r0, #-7]
        ldrb    r5, [r0, #-6]
        ldrb    r9, [r0, #-5]
        ldrb    r6, [r0, #-4]
        ldrb    r10, [r0, #-3]
        ldrb    r7, [r0, #-2]
        ldrb    r11, [r0, #-1]
        ldr     r4, [r3, r4, lsl #2]
        ldr     r8, [r3, r8, lsl #2]
        ldr     r5, [r3, r5, lsl #2]
        ldr     r9, [r3, r9, lsl #2]
        ldr     r6, [r3, r6, lsl #2]
        ldr     r10, [r3, r10, lsl #2]
        ldr     r7, [r3, r7, lsl #2]
        ldr     r11, [r3, r11, lsl #2]
        orr     r4, r4, r8, lsl #16
        orr     r5, r5, r9, lsl #16
        orr     r6, r6, r10, lsl #16
        orr     r7, r7, r11, lsl #16
        .if \touch
        cmp     r0, r2
        ldrbne  r12, [r0, #31]
        .endif
        stmia   r1!, {r4-r7}
        .endm

        .global indexPixelsArm
        .type   indexPixelsArm, %function
indexPixelsArm:
        push    {r4-r11, lr}
        add     r2, r0, r2                      @ the end of s
.Lsingle:                                       @ single steps until a whole number of turns is left
        sub     r12, r2, r0
        tst     r12, #24
        beq     .Lturns
        EIGHT_PIXELS
        b       .Lsingle
.Lturns:
        cmp     r0, r2
        beq     .Ldone
.Lturn:
        EIGHT_PIXELS
        EIGHT_PIXELS
        EIGHT_PIXELS
        EIGHT_PIXELS touch=1
        bne     .Lturn
.Ldone:
        pop     {r4-r11, lr}
        bx      lr
        .size   indexPixelsArm, . - indexPixelsArm

@ The OR blit's loop: the same turns of four steps, each with the four old words loaded at
@ once before the indices. Its stores go into the cache (the old words' lines were just
@ filled), so the write buffer holds only the castouts of the dirty lines those fills evict;
@ the next turn's index line is loaded in the turn's second step, between two such fills.
@ Four pixels from the indices at r0 + from to the words in ra and rb; r8-r11 scratch.
        .macro OR_FOUR from, ra, rb
        ldrb    r8, [r0, #\from]
        ldrb    r9, [r0, #\from + 1]
        ldrb    r10, [r0, #\from + 2]
        ldrb    r11, [r0, #\from + 3]
        ldr     r8, [r3, r8, lsl #2]
        ldr     r9, [r3, r9, lsl #2]
        ldr     r10, [r3, r10, lsl #2]
        ldr     r11, [r3, r11, lsl #2]
        orr     \ra, \ra, r8
        orr     \ra, \ra, r9, lsl #16
        orr     \rb, \rb, r10
        orr     \rb, \rb, r11, lsl #16
        .endm

@ Eight pixels from r0 over r1; with touch, lr (the turns left) counts down and, when turns
@ are left after this one, the index 47 bytes on (the next turn's last) is loaded.
        .macro OR_EIGHT touch=0
        ldmia   r1, {r4-r7}
        OR_FOUR 0, r4, r5
        OR_FOUR 4, r6, r7
        add     r0, r0, #8
        .if \touch
        subs    lr, lr, #1
        ldrbne  r12, [r0, #47]
        .endif
        stmia   r1!, {r4-r7}
        .endm

        .global indexOrPixelsArm
        .type   indexOrPixelsArm, %function
indexOrPixelsArm:
        push    {r4-r11, lr}
        movs    lr, r2, lsr #5                  @ whole turns of 32 pixels
        and     r2, r2, #24
.Lor_single:                                    @ the single steps first
        subs    r2, r2, #8
        bmi     .Lor_turns
        OR_EIGHT
        b       .Lor_single
.Lor_turns:
        cmp     lr, #0
        beq     .Lor_done
.Lor_turn:
        OR_EIGHT
        OR_EIGHT touch=1
        OR_EIGHT
        OR_EIGHT
        bne     .Lor_turn
.Lor_done:
        pop     {r4-r11, lr}
        bx      lr
        .size   indexOrPixelsArm, . - indexOrPixelsArm

        .section .note.GNU-stack, "", %progbits
