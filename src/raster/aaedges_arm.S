@ drawAAEdges in ARMv4T code (ARM mode), for the console build; the portable drawAAEdges
@ (aaline.cpp, aaedges.h) is the reference, and this gives the same pixels and the same result.
@
@ int32_t drawAAEdgesArm(const AAEdges* job, int32_t from)
@
@ Each edge: its two vertex numbers (bytes, as the list may lie at any address), their points, the
@ rectangle test, then drawOnPage's first pixel pair and the run of aaruns_arm.S, inline, so that
@ an edge costs no call. r7 holds the edge and r11 the job across the runs.

        .syntax unified
        .arch armv4t
        .arm
        .text

#include "base/armlayout.h"
#include "raster/aahorizontal_arm.inc"

        .if ASM_PROJECTED_VERTEX_BYTES != 12
        .error "the points are taken as 12 bytes a vertex"
        .endif

@ The run of a mostly horizontal line after its first column, entered with acc in lr: dir add for a
@ line going down, sub for one going up; first and below, the ramp offsets the pixel and the one
@ below it take.
.macro HORIZONTAL dir, first, below
        cmp     lr, #4096                       @ the first column's carry: acc >= 4096
        AA_HORIZONTAL_STEPS \dir, \first, \below
        b       .Lnext
.endm

@ The run of a mostly vertical line after its first row: dir add for a line going down, sub for one
@ going up.
.macro VERTICAL dir
1:
        \dir    r0, r0, #ASM_PAGE_STRIDE
        cmp     r4, #4096                       @ a carry of the column fraction: one column on
        subge   r4, r4, #4096
        addge   r1, r1, #1
        addge   r0, r0, #2
        and     r9, r8, r4, lsr #5
        rsb     r10, r9, #126
        ldrh    r12, [r6, r10]
        ldrh    lr, [r6, r9]
        cmp     r1, r2                          @ the right neighbour only left of the last column
        add     r4, r4, r5
        strh    r12, [r0]
        strhlt  lr, [r0, #2]
        subs    r3, r3, #1
        bne     1b
        b       .Lnext
.endm

@ The same runs for lines that never reach the row or column where a pixel of the pair is dropped:
@ a line going down to a row above the page's last, or up from one, or a mostly vertical line ending
@ left of the last column (its carries, at most (2048 + steps f) / 4096, never take it past its
@ end, as f is at most 4096 ady / dx or 4096 dx / ady). Two steps a round; the row and column are
@ not kept.
.macro HORIZONTAL_STEP dir, first, below
        and     r9, r6, r3, lsr #25
        rsb     r10, r9, #126
        ldrh    r12, [r5, \first]
        ldrh    lr, [r5, \below]
        add     r0, r0, #2
        \dir\()cs r0, r0, r8
        strh    r12, [r0]
        strh    lr, [r0, r8]
.endm

.macro HORIZONTAL_FREE dir, first, below
        tst     r2, #1
        beq     3f
        cmp     lr, #4096                       @ an odd count: the first column alone
        HORIZONTAL_STEP \dir, \first, \below
        subs    r2, r2, #1
        beq     .Lnext
        b       1f
3:
        cmp     lr, #4096
        b       2f
1:
        adds    r3, r3, r4
2:
        HORIZONTAL_STEP \dir, \first, \below
        adds    r3, r3, r4
        HORIZONTAL_STEP \dir, \first, \below
        subs    r2, r2, #2
        bne     1b
        b       .Lnext
.endm

.macro VERTICAL_STEP dir
        \dir    r0, r0, #ASM_PAGE_STRIDE
        cmp     r4, #4096
        subge   r4, r4, #4096
        addge   r0, r0, #2
        and     r9, r8, r4, lsr #5
        rsb     r10, r9, #126
        ldrh    r12, [r6, r10]
        ldrh    lr, [r6, r9]
        add     r4, r4, r5
        strh    r12, [r0]
        strh    lr, [r0, #2]
.endm

.macro VERTICAL_FREE dir
        tst     r3, #1
        beq     1f
        VERTICAL_STEP \dir                      @ an odd count: the first row alone
        subs    r3, r3, #1
        beq     .Lnext
1:
        VERTICAL_STEP \dir
        VERTICAL_STEP \dir
        subs    r3, r3, #2
        bne     1b
        b       .Lnext
.endm

        .global drawAAEdgesArm
        .type   drawAAEdgesArm, %function
drawAAEdgesArm:
        push    {r4-r11, lr}
        mov     r11, r0
        sub     r7, r1, #1
.Lnext:
        add     r7, r7, #1
        ldmia   r11, {r0-r3}                    @ edges, count, offset, last
        cmp     r7, r1
        bge     .Ldone
        add     r0, r0, r7, lsl #2
        ldrb    r4, [r0]
        ldrb    r5, [r0, #1]
        ldrb    r6, [r0, #2]
        ldrb    r8, [r0, #3]
        orr     r4, r4, r5, lsl #8
        add     r4, r4, r2                      @ + offset, taken as signed 16-bit
        orr     r6, r6, r8, lsl #8
        add     r6, r6, r2
        mov     r4, r4, lsl #16
        mov     r6, r6, lsl #16
        mov     r4, r4, asr #16
        mov     r6, r6, asr #16
        sub     r5, r4, #1                      @ both in 1..last: (n - 1) below last, unsigned
        cmp     r5, r3
        subcc   r5, r6, #1
        cmpcc   r5, r3
        bcs     .Lnext
        ldr     r8, [r11, #ASM_AA_EDGES_POINTS]
        add     r4, r4, r4, lsl #1              @ 12 bytes a point
        add     r6, r6, r6, lsl #1
        add     r4, r8, r4, lsl #2
        add     r6, r8, r6, lsl #2
        ldmia   r4, {r0, r1}                    @ x0, y0
        ldmia   r6, {r2, r3}                    @ x1, y1
        add     r4, r11, #ASM_AA_EDGES_RECT
        ldmia   r4, {r4, r5, r6, r8}            @ xLo, xSpan, yLo, ySpan
        sub     r9, r0, r4                      @ each end within the rectangle, unsigned
        cmp     r9, r5
        subls   r9, r2, r4
        cmpls   r9, r5
        subls   r9, r1, r6
        cmpls   r9, r8
        subls   r9, r3, r6
        cmpls   r9, r8
        bhi     .Loutside
        cmp     r2, r0                          @ the end with the smaller column first
        movlt   r9, r0
        movlt   r0, r2
        movlt   r2, r9
        movlt   r9, r1
        movlt   r1, r3
        movlt   r3, r9
        ldr     r12, [r11, #ASM_AA_EDGES_PAGE]
        add     r9, r1, r1, lsl #2
        add     r9, r0, r9, lsl #6
        add     r12, r12, r9, lsl #1            @ p, the first pixel
        ldr     r5, [r11, #ASM_AA_EDGES_RAMP]
        sub     r3, r3, r1                      @ dy
        subs    r2, r2, r0                      @ dx
        beq     .Lstraight
        movs    r6, r3                          @ ady
        rsbmi   r6, r6, #0
        cmp     r2, r6
        ble     .Lvertical

@ Mostly horizontal: f = 2 (ady 2048 / dx) through the table of inverses (dx >= 2 when ady > 0).
@ Then r0 p, r1 row, r2 columns, r3 acc << 20, r4 f << 20, r5 ramp, r6 126, r8 the page stride,
@ as in aaruns_arm.S.
        ldr     r9, =smallDivisorInverse
        mov     r6, r6, lsl #11
        ldr     r9, [r9, r2, lsl #2]
        mov     r0, r12
        umull   r10, r4, r6, r9
        mul     r10, r4, r2
        cmp     r10, r6
        subhi   r4, r4, #1
        mov     r4, r4, lsl #1                  @ f
        add     lr, r4, #2048                   @ acc
        mov     r6, #126
        mov     r8, #ASM_PAGE_STRIDE
        and     r9, r6, lr, lsr #5              @ 2i
        rsb     r10, r9, #126                   @ 2(63 - i)
        ldrh    r9, [r5, r9]
        ldrh    r10, [r5, r10]
        mov     r4, r4, lsl #20
        cmp     r1, #ASM_PAGE_LAST_ROW
        strh    r9, [r0]
        strhlt  r10, [r0, r8]
        add     r9, r1, r3                      @ the last row
        cmp     r3, #0
        mov     r3, lr, lsl #20
        blt     .Lup
        cmp     r9, #ASM_PAGE_LAST_ROW
        blt     .LdownFree
        HORIZONTAL add, r10, r9
.LdownFree:
        HORIZONTAL_FREE add, r10, r9
.Lup:
        cmp     r1, #ASM_PAGE_LAST_ROW
        blt     .LupFree
        HORIZONTAL sub, r9, r10
.LupFree:
        HORIZONTAL_FREE sub, r9, r10

@ One column: ady pixels after the first (which is drawn alone when dy is 0).
.Lstraight:
        ldrh    r9, [r5, #126]
        cmp     r3, #0
        strheq  r9, [r12]
        beq     .Lnext
        mov     r8, #ASM_PAGE_STRIDE
        rsblt   r8, r8, #0
        rsblt   r3, r3, #0
4:
        strh    r9, [r12, r8]!
        subs    r3, r3, #1
        bne     4b
        b       .Lnext

@ Mostly vertical: f = 2 (dx 2048 / ady), where ady is 1 only when dx is, and the table has no entry.
@ acc stays below 8192 (f <= 4096), so that acc >= 4096 takes 4096 off as acc & 4095 does.
@ Then r0 p, r1 x, r2 the last column with a right neighbour, r3 rows, r4 acc, r5 f, r6 ramp,
@ r8 126.
.Lvertical:
        add     lr, r0, r2                      @ x1, the column the line ends in
        ldr     r9, =smallDivisorInverse
        mov     r2, r2, lsl #11
        ldr     r9, [r9, r6, lsl #2]
        mov     r8, #126
        umull   r10, r4, r2, r9
        mul     r10, r4, r6
        cmp     r10, r2
        subhi   r4, r4, #1
        cmp     r6, #1
        moveq   r4, r2
        mov     r6, r5                          @ ramp
        mov     r5, r4, lsl #1                  @ f
        add     r4, r5, #2048                   @ acc
        and     r9, r8, r4, lsr #5
        rsb     r10, r9, #126
        ldrh    r9, [r6, r9]
        ldrh    r10, [r6, r10]
        cmp     r1, #ASM_PAGE_LAST_ROW          @ the first pair is the pixel and the one below
        strh    r9, [r12]
        addlt   r9, r12, #ASM_PAGE_STRIDE
        strhlt  r10, [r9]
        mov     r1, r0                          @ x
        mov     r0, r12
        add     r2, r11, #ASM_AA_EDGES_RECT
        ldmia   r2, {r2, r9}                    @ xLo, xSpan
        add     r2, r2, r9
        cmp     r3, #0                          @ dy, then rows
        rsblt   r3, r3, #0
        blt     .Lvup
        cmp     lr, r2
        blt     .LvdownFree
        VERTICAL add
.LvdownFree:
        VERTICAL_FREE add
.Lvup:
        cmp     lr, r2
        blt     .LvupFree
        VERTICAL sub
.LvupFree:
        VERTICAL_FREE sub

@ An end outside: the edge is skipped when both lie beyond one side, else it is the caller's.
.Loutside:
        add     r5, r4, r5                      @ xHi
        add     r8, r6, r8                      @ yHi
        cmp     r0, r4
        cmplt   r2, r4
        blt     .Lnext
        cmp     r0, r5
        cmpgt   r2, r5
        bgt     .Lnext
        cmp     r1, r6
        cmplt   r3, r6
        blt     .Lnext
        cmp     r1, r8
        cmpgt   r3, r8
        bgt     .Lnext
        mov     r0, r7
        pop     {r4-r11, lr}
        bx      lr
.Ldone:
        mov     r0, r1
        pop     {r4-r11, lr}
        bx      lr
        .ltorg
        .size   drawAAEdgesArm, . - drawAAEdgesArm

        .section .note.GNU-stack, "", %progbits
