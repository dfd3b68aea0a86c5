@ The mesh pipeline's rotate-and-project loop in ARMv4T code (ARM mode), for the console build; the
@ portable projectVertex (projection.h) is the reference, and this gives the same words.
@
@ int32_t projectPointsArm(const ProjectJob* job, int32_t from)       (screen position and z)
@ int32_t projectEnvVerticesArm(const ProjectJob* job, int32_t from)  (and outcode, environment texel)
@
@ Both return the first vertex they leave undone: last + 1, or one whose divisor d lies outside
@ 2..16383 in magnitude, which the portable divTruncSmall divides without the table.
@ r11 holds the job, r10 the vertex and r9 its matrix through each vertex.

        .syntax unified
        .arch armv4t
        .arm
        .text

#include "base/armlayout.h"

        .equ    JOB_VERTICES, 0
        .equ    JOB_NORMALS, 4
        .equ    JOB_MATRICES, 8
        .equ    JOB_LAST, 12
        .equ    JOB_OUT, 16
        .equ    JOB_OUTCODES, 20
        .equ    JOB_ENV, 24
        .equ    JOB_CLIP, 28
        .equ    JOB_K, ASM_PROJECT_K
        .equ    JOB_CENTRE_X, ASM_PROJECT_K + 4
        .equ    JOB_CENTRE_Y, ASM_PROJECT_K + 8
        .equ    JOB_SHIFT, ASM_PROJECT_K + 12

        .if ASM_MESH_VERTEX_BYTES != 16
        .error "a mesh vertex is taken as 16 bytes"
        .endif

@ One row of the matrix at r9 + offset times (r1, r2, r3) into rd, as matMulVec sums it (before its
@ shift), with r4-r6 for the row.
.macro ROW rd, offset
        .if \offset
        add     r0, r9, #\offset
        ldmia   r0, {r4, r5, r6}
        .else
        ldmia   r9, {r4, r5, r6}
        .endif
        mul     \rd, r4, r1
        mla     \rd, r5, r2, \rd
        mla     \rd, r6, r3, \rd
.endm

@ rq = divTruncSmall(ra, d) for d in r3, |d| in r4 and its inverse in r5 (ra is used up; r1, r2
@ scratch): the high word of |a| times the inverse, one less when that overshoots, and the sign
@ of a over d's.
.macro DIVIDE rq, ra
        movs    r1, \ra
        rsbmi   r1, r1, #0
        umull   r2, \rq, r1, r5
        mul     r2, \rq, r4
        cmp     r2, r1
        subhi   \rq, \rq, #1
        teq     \ra, r3
        rsbmi   \rq, \rq, #0
.endm

@ Each vertex's words are stored at the end of its round, after the next vertex is loaded, so that
@ the line fill of that load does not wait for the write buffer to drain them.
.macro PROJECT name, faces
        .global \name
        .type   \name, %function
\name:
        push    {r4-r11, lr}
        mov     r11, r0
        mov     r10, r1
        ldr     r0, [r11, #JOB_LAST]
        ldr     r1, [r11, #JOB_VERTICES]
        cmp     r10, r0
        bgt     8f
        add     r1, r1, r10, lsl #4
        ldmia   r1, {r1, r2, r3, r4}            @ x, y, z, group
1:
        ldr     r9, [r11, #JOB_MATRICES]
        and     r4, r4, #15                     @ TRANSFORMS - 1
        add     r9, r9, r4, lsl #6              @ the group's matrix
        ROW     r7, 0                           @ r.x << 8
        ROW     r8, 16                          @ r.y << 8
        ROW     r12, 32
        mov     r12, r12, asr #8                @ r.z
        .if \faces
        @ The environment texel from the rotated normal's x and y, into lr.
        ldr     r0, [r11, #JOB_NORMALS]
        add     r1, r10, r10, lsl #1
        add     r0, r0, r1, lsl #2
        ldmia   r0, {r1, r2, r3}
        ROW     lr, 0
        ROW     r0, 16
        mov     lr, lr, asr #9                  @ (n.x >> 8) >> 1
        add     lr, lr, #128
        and     lr, lr, #255
        mov     r0, r0, asr #9
        add     r0, r0, #128
        and     r0, r0, #255
        orr     lr, lr, r0, lsl #8
        .endif
        @ d = (k - 256 r.z) / 1000 + 1, truncated (a d of 0, taken as 1, is left undone as 1 is)
        ldr     r0, [r11, #JOB_K]
        ldr     r1, =0x10624dd3                 @ 2^38 / 1000, rounded up
        sub     r0, r0, r12, lsl #8
        smull   r2, r3, r0, r1
        mov     r3, r3, asr #6
        sub     r3, r3, r0, asr #31
        add     r3, r3, #1
        movs    r4, r3                          @ |d|, unsigned
        rsbmi   r4, r4, #0
        cmp     r4, #2
        blo     9f
        cmp     r4, #ASM_SMALL_DIVISORS
        bhs     9f
        ldr     r5, =smallDivisorInverse
        ldr     r0, [r11, #JOB_SHIFT]
        ldr     r5, [r5, r4, lsl #2]
        mov     r7, r7, asr #8
        rsb     r7, r7, #0
        mov     r7, r7, lsl r0                  @ -r.x << shift
        mov     r8, r8, asr #8
        rsb     r8, r8, #0
        mov     r8, r8, lsl r0
        DIVIDE  r6, r7
        DIVIDE  r7, r8
        add     r0, r11, #JOB_CENTRE_X
        ldmia   r0, {r0, r1}                    @ centreX, centreY
        add     r6, r6, r0                      @ sx
        add     r7, r7, r1                      @ sy
        .if \faces
        @ The outcode: above or below, left or right, nearer or farther than the clip volume.
        ldr     r0, [r11, #JOB_CLIP]
        add     r0, r0, #ASM_DRAW_STATE_CLIP
        ldmia   r0, {r0, r1, r2, r3, r4, r5}    @ xMin, yMin, xMax, yMax, zMin, zMax
        mov     r8, #0
        cmp     r7, r1
        movlt   r8, #1                          @ OUT_TOP
        cmpge   r7, r3
        movgt   r8, #2                          @ OUT_BOTTOM
        cmp     r6, r0
        orrlt   r8, r8, #4                      @ OUT_LEFT
        cmpge   r6, r2
        orrgt   r8, r8, #8                      @ OUT_RIGHT
        cmp     r12, r4
        orrlt   r8, r8, #16                     @ OUT_ZMIN
        cmpge   r12, r5
        orrgt   r8, r8, #32                     @ OUT_ZMAX
        .endif
        @ The next vertex, if there is one, then this one's words.
        ldr     r0, [r11, #JOB_LAST]
        ldr     r5, [r11, #JOB_VERTICES]
        cmp     r10, r0
        add     r5, r5, r10, lsl #4
        addlt   r5, r5, #16
        ldmialt r5, {r1, r2, r3, r4}
        ldr     r0, [r11, #JOB_OUT]
        add     r5, r10, r10, lsl #1
        add     r0, r0, r5, lsl #2
        stmia   r0, {r6, r7, r12}               @ sx, sy, z
        .if \faces
        ldr     r0, [r11, #JOB_OUTCODES]
        strb    r8, [r0, r10]
        ldr     r0, [r11, #JOB_ENV]
        add     r0, r0, r10, lsl #1
        strh    lr, [r0]
        .endif
        ldr     r0, [r11, #JOB_LAST]
        add     r10, r10, #1
        cmp     r10, r0
        ble     1b
8:
        add     r10, r0, #1                     @ last + 1
9:
        mov     r0, r10
        pop     {r4-r11, lr}
        bx      lr
        .ltorg
        .size   \name, . - \name
.endm

        PROJECT projectPointsArm, 0
        PROJECT projectEnvVerticesArm, 1

        .section .note.GNU-stack, "", %progbits
