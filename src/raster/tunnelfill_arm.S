@ The tunnels' block fills in ARMv4T code (ARM mode), for the console build; the portable
@ fillShadedBlocks and fillTexturedBlocks (tunnel.cpp) are the reference, and these give the
@ same pixels.
@
@ void fillShadedBlocksArm(uint16_t* top, const RayHit* grid, const uint8_t* texture,
@                          const uint16_t* shadeTable)
@ void fillTexturedBlocksArm(uint16_t* top, const RayHit* grid, const uint16_t* texture)
@
@ Each 8x8 block is done in two passes. The first works out its eight columns (the top pixel's
@ u << 16, v and brightness, and the steps of u and brightness down the column) into a small
@ array on the stack; the second fills the columns top to bottom from that array with every
@ value in a register: no spills, and no loaded value used by the next instruction.
@
@ The brightness is kept as s' = 0x107FF - s, stepped down where s steps up: (s' >> 2) & 0x7E00
@ equals the portable (0x41FF - (s >> 2)) & 0x7E00, the level's row of the table in bytes, in
@ one instruction. The u step is made as (D << 13) with bits 13..15 cleared, D = bottom u - top
@ u, which is (D >> 3) << 16; D and the brightness difference go from column to column by their
@ own steps, which agree with the portable sums modulo 2^32.

        .syntax unified
        .arch armv4t
        .arm
        .text

#include "base/armlayout.h"

        @ The stack frame below the saved registers, the same for both fills.
        .equ COLUMNS, 0                 @ 8 columns of u16, du16, v, s', ds (shaded), u16, du16, v
        .equ TEX, 160
        .equ SHADE, 164
        .equ DV, 168
        .equ HIT, 172                   @ the current block's top-left ray
        .equ TOP, 176                   @ the current block's top-left pixel
        .equ BLOCKS_LEFT, 180           @ in the current row of blocks
        .equ ROWS_LEFT, 184
        .equ FRAME, 192

@ The walk over the 40 x 24 blocks both fills share: entry (r0 top, r1 grid), the start of a row
@ of blocks, the end of a column's pass (its last pixel stored, r0 back to the top of the column
@ to the left; r11 is free there), and the step to the next block and row of blocks (r12 left
@ at the next block's top-left ray), with the return after the last.
        .macro ENTER_BLOCKS
        push    {r4-r11, lr}
        sub     sp, sp, #FRAME
        str     r1, [sp, #HIT]
        mov     r12, r1                         @ r12 holds the block's top-left ray at each block
        str     r0, [sp, #TOP]
        mov     r4, #ASM_BLOCK_ROWS
        str     r4, [sp, #ROWS_LEFT]
        .endm

        .macro START_ROW_OF_BLOCKS
        mov     r4, #ASM_BLOCK_COLUMNS
        str     r4, [sp, #BLOCKS_LEFT]
        .endm

        .macro END_COLUMN
        mov     r11, #7 * ASM_PAGE_STRIDE       @ (two instructions that let the last value load)
        orr     r11, r11, #2
        strh    r12, [r0], -r11                 @ then r0 to the top of the column to the left
        .endm

        .macro NEXT_BLOCK block, row
        ldr     r0, [sp, #TOP]
        ldr     r12, [sp, #HIT]
        ldr     r4, [sp, #BLOCKS_LEFT]
        add     r0, r0, #16
        add     r12, r12, #ASM_RAY_STRIDE
        subs    r4, r4, #1
        str     r0, [sp, #TOP]
        str     r12, [sp, #HIT]
        str     r4, [sp, #BLOCKS_LEFT]
        bne     \block
        add     r0, r0, #7 * ASM_PAGE_STRIDE    @ from the row's end to 8 rows below its start
        add     r12, r12, #ASM_RAY_STRIDE       @ past the row's last ray
        ldr     r4, [sp, #ROWS_LEFT]
        str     r0, [sp, #TOP]
        str     r12, [sp, #HIT]
        subs    r4, r4, #1
        str     r4, [sp, #ROWS_LEFT]
        bne     \row
        add     sp, sp, #FRAME
        pop     {r4-r11, lr}
        bx      lr
        .endm

@ A block's steps from its corner rays, in r0 (top left u), r1 (its v), r3, r4 (top right u, v),
@ r6, r7 (bottom left u, v), r9 (bottom right u): the v step down a column onto the stack, then
@ the first column's u << 16 (r1) and v (r3), and the steps from column to column of those (r6,
@ r9) and of the u difference down a column, << 13 (r7, and its step r8).
        .macro V_DOWN
        sub     r7, r7, r1
        mov     r7, r7, asr #3                  @ v step down a column, the same in all
        str     r7, [sp, #DV]
        .endm

        .macro U_V_ACROSS
        sub     r3, r3, r0
        mov     r3, r3, asr #3                  @ top u step across
        sub     r9, r9, r6
        rsb     r9, r3, r9, asr #3              @ step of the u difference
        mov     r8, r9, lsl #13                 @ r8: the same, << 13
        sub     r7, r6, r0
        mov     r7, r7, lsl #13                 @ r7: u difference, bottom - top, << 13
        mov     r6, r3, lsl #16                 @ r6: top u step across, << 16
        sub     r9, r4, r1
        mov     r9, r9, asr #3                  @ r9: top v step across
        mov     r3, r1                          @ r3: top v
        mov     r1, r0, lsl #16                 @ r1: top u << 16
        .endm

@ One pixel of a column; the previous pixel's value is stored here, after this one's first
@ two instructions. Pixel pass registers:
@   r0 destination, r1 page stride, r2 texture, r3 shade table, r4 u << 16, r5 its step,
@   r6 v, r7 s', r8 its step (subtracted), r9 the v step, r10 0x7E00, r11 and r12 scratch.
        .macro SHADED_PIXEL first=0, last=0
        and     r11, r6, #0xFF00
        orr     r11, r11, r4, lsr #24           @ texel index: row bits of v, column byte of u
        .if !\first
        strh    r12, [r0], r1
        .endif
        ldrb    r11, [r2, r11]
        and     r12, r10, r7, lsr #2            @ the level's row, in bytes
        .if !\last
        add     r4, r4, r5
        add     r6, r6, r9
        .endif
        add     r12, r12, r11, lsl #1
        ldrh    r12, [r3, r12]
        .if !\last
        sub     r7, r7, r8
        .endif
        .endm

@ One pixel of a flat block's column, the previous pixel's value stored here. Registers:
@   r0 destination, r1 page stride, r2 texture, r3 the level's row of the table, r4 v, r5 u
@   << 16, r6 its step, r9 the v step, r11 and r12 scratch.
        .macro FLAT_PIXEL first=0, last=0
        and     r11, r4, #0xFF00
        orr     r11, r11, r5, lsr #24           @ texel index
        .if \last
        ldrb    r11, [r2, r11]
        strh    r12, [r0], r1
        .else
        .if !\first
        strh    r12, [r0], r1
        .endif
        ldrb    r11, [r2, r11]
        add     r5, r5, r6
        add     r4, r4, r9
        .endif
        add     r12, r3, r11, lsl #1
        ldrh    r12, [r12]
        .endm

        .global fillShadedBlocksArm
        .type   fillShadedBlocksArm, %function
fillShadedBlocksArm:
        ENTER_BLOCKS
        str     r2, [sp, #TEX]
        str     r3, [sp, #SHADE]
.Lrow:
        START_ROW_OF_BLOCKS
.Lblock:
        @ The four corner rays.
        ldmia   r12, {r0-r5}                    @ top left u v s, top right u v s
        add     r12, r12, #ASM_RAY_COLUMNS * ASM_RAY_STRIDE
        ldmia   r12, {r6-r11}                   @ bottom left u v s, bottom right u v s
        @ One level for the whole block when the corners' least brightness less 14 and their
        @ greatest are in one level's 2048 (every pixel's brightness lies between the two, and
        @ with the least at 14 or more no sum wraps): then the block takes the flat path.
        cmp     r2, r5
        movlt   r12, r2
        movge   r12, r5
        movlt   lr, r5
        movge   lr, r2
        cmp     r8, r12
        movlt   r12, r8
        cmp     r8, lr
        movgt   lr, r8
        cmp     r11, r12
        movlt   r12, r11
        cmp     r11, lr
        movgt   lr, r11
        subs    r12, r12, #14
        eorpl   r12, r12, lr
        movmi   r12, #0x800                     @ (a least below 14: the long way)
        cmp     r12, #0x800
        blo     .Lflat
        V_DOWN
        sub     r10, r5, r2
        mov     r10, r10, asr #3                @ r10: top brightness step across
        sub     r11, r11, r8
        mov     r11, r11, asr #3                @ bottom brightness step across
        sub     r12, r11, r10                   @ r12: step of the brightness difference
        sub     r11, r8, r2                     @ r11: brightness difference, bottom - top
        U_V_ACROSS
        rsb     r4, r2, #0x10800
        sub     r4, r4, #1                      @ r4: top s'
        mov     lr, sp

        @ First pass: the eight columns, stored as u16, du16, v, s', ds (r1 to r5).
        .rept 7
        bic     r2, r7, #0xE000
        mov     r5, r11, asr #3
        stmia   lr!, {r1-r5}
        add     r1, r1, r6
        add     r7, r7, r8
        add     r3, r3, r9
        sub     r4, r4, r10
        add     r11, r11, r12
        .endr
        bic     r2, r7, #0xE000
        mov     r5, r11, asr #3
        stmia   lr!, {r1-r5}

        @ Second pass: the columns from the right, each top to bottom.
        ldr     r0, [sp, #TOP]
        mov     r1, #ASM_PAGE_STRIDE
        add     r0, r0, #14
        ldr     r2, [sp, #TEX]
        ldr     r3, [sp, #SHADE]
        ldr     r9, [sp, #DV]
        mov     r10, #0x7E00
        .rept 8                         @ the eight columns, unrolled
        ldmdb   lr!, {r4-r8}
        SHADED_PIXEL first=1
        .rept 6
        SHADED_PIXEL
        .endr
        SHADED_PIXEL last=1
        END_COLUMN
        .endr
        NEXT_BLOCK .Lblock, .Lrow

        @ The flat path: the textured tunnel's first pass, with the columns stored as v, u16,
        @ du16 (r0 to r2), and pixels from the one level's row of the table (r3).
.Lflat:
        rsb     r10, r2, #0x10800
        sub     r10, r10, #1                    @ the top-left s'
        mov     r12, #0x7E00
        and     r10, r12, r10, lsr #2           @ r10: the level's row, in bytes
        V_DOWN
        U_V_ACROSS
        mov     r0, r3                          @ r0: top v
        mov     lr, sp
        .rept 7
        bic     r2, r7, #0xE000
        stmia   lr!, {r0-r2}
        add     r1, r1, r6
        add     r7, r7, r8
        add     r0, r0, r9
        .endr
        bic     r2, r7, #0xE000
        stmia   lr!, {r0-r2}

        ldr     r0, [sp, #TOP]
        mov     r1, #ASM_PAGE_STRIDE
        add     r0, r0, #14
        ldr     r2, [sp, #TEX]
        ldr     r3, [sp, #SHADE]
        ldr     r9, [sp, #DV]
        add     r3, r3, r10                     @ r3: the level's row
        mov     r10, #7 * ASM_PAGE_STRIDE
        orr     r10, r10, #2                    @ r10: from a column's last pixel to the next's top
        ldmdb   lr!, {r4-r6}
        .rept 7
        FLAT_PIXEL first=1
        .rept 6
        FLAT_PIXEL
        .endr
        FLAT_PIXEL last=1
        ldmdb   lr!, {r4-r6}                    @ the next column's, while the last value loads
        strh    r12, [r0], -r10
        .endr
        FLAT_PIXEL first=1
        .rept 6
        FLAT_PIXEL
        .endr
        FLAT_PIXEL last=1
        strh    r12, [r0], -r10
        NEXT_BLOCK .Lblock, .Lrow
        .size   fillShadedBlocksArm, . - fillShadedBlocksArm

@ The textured tunnel: the same two passes without the brightness, its columns three words
@ (u16, du16, v). Pixel pass registers: r0 destination, r1 page stride, r2 texture, r4 u << 16,
@ r5 its step, r6 v, r9 the v step, r11 and r12 scratch.
        .macro TEXTURED_PIXEL first=0, last=0
        and     r11, r6, #0xFF00
        orr     r11, r11, r4, lsr #24
        .if !\first
        strh    r12, [r0], r1
        .endif
        add     r11, r2, r11, lsl #1
        .if !\last
        add     r4, r4, r5
        .endif
        ldrh    r12, [r11]
        .if !\last
        add     r6, r6, r9
        .endif
        .endm


        .global fillTexturedBlocksArm
        .type   fillTexturedBlocksArm, %function
fillTexturedBlocksArm:
        ENTER_BLOCKS
        str     r2, [sp, #TEX]
.Ltrow:
        START_ROW_OF_BLOCKS
.Ltblock:
        ldmia   r12, {r0, r1, r2, r3, r4}       @ top left u v (s), top right u v
        add     r12, r12, #ASM_RAY_COLUMNS * ASM_RAY_STRIDE
        ldmia   r12, {r6, r7, r8, r9}           @ bottom left u v (s), bottom right u
        V_DOWN
        U_V_ACROSS
        mov     lr, sp

        @ First pass: the eight columns, stored as u16, du16, v (r1 to r3).
        .rept 7
        bic     r2, r7, #0xE000
        stmia   lr!, {r1-r3}
        add     r1, r1, r6
        add     r7, r7, r8
        add     r3, r3, r9
        .endr
        bic     r2, r7, #0xE000
        stmia   lr!, {r1-r3}

        @ Second pass: the columns from the right, each top to bottom.
        ldr     r0, [sp, #TOP]
        mov     r1, #ASM_PAGE_STRIDE
        add     r0, r0, #14
        ldr     r2, [sp, #TEX]
        ldr     r9, [sp, #DV]
        .rept 8
        ldmdb   lr!, {r4-r6}
        TEXTURED_PIXEL first=1
        .rept 6
        TEXTURED_PIXEL
        .endr
        TEXTURED_PIXEL last=1
        END_COLUMN
        .endr
        NEXT_BLOCK .Ltblock, .Ltrow
        .size   fillTexturedBlocksArm, . - fillTexturedBlocksArm

        .section .note.GNU-stack, "", %progbits
