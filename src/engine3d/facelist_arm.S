@ The mesh pipeline's face pass in ARMv4T code (ARM mode), for the console build; the portable
@ collectFaceList (facelist.h) is the reference, and this writes the same entries.
@
@ int32_t collectFaceListArm(const FaceJob* job)
@
@ The loop keeps the face, its number (<< 16), the end, the projected vertices, the outcodes and the
@ output in registers; a kept face reads the rest of the job from the stack.

        .syntax unified
        .arch armv4t
        .arm
        .text

#include "base/armlayout.h"

        .global collectFaceListArm
        .type   collectFaceListArm, %function
collectFaceListArm:
        push    {r4-r11, lr}
        sub     sp, sp, #20                     @ vertices, matrices, modes, ramps, out
        ldmia   r0, {r3-r11}                    @ faces, projected, outcodes, vertices, matrices,
                                                @ modes, ramps, out, last
        stmia   sp, {r6-r10}
        add     r0, r3, #ASM_MESH_FACE_BYTES    @ r0: face 1
        mov     r3, r4                          @ r3: the projected vertices
        mov     r4, r5                          @ r4: the outcodes
        mov     r5, r10                         @ r5: the next entry
        mov     r1, #0x10000                    @ r1: the face number << 16
        add     r2, r11, #1
        mov     r2, r2, lsl #16                 @ r2: one past the last, << 16
        cmp     r11, #1
        blt     .Ldone
.Lface:
        ldrh    r6, [r0]                        @ a, b, c
        ldrh    r7, [r0, #2]
        ldrh    r8, [r0, #4]
        add     r9, r6, r6, lsl #1
        add     r9, r3, r9, lsl #2              @ r9, r10, r11: their projected vertices
        add     r10, r7, r7, lsl #1
        add     r10, r3, r10, lsl #2
        add     r11, r8, r8, lsl #1
        add     r11, r3, r11, lsl #2
        ldmia   r9, {r12, lr}                   @ x0, y0
        ldmia   r10, {r6, r7}                   @ x1, y1
        ldr     r8, [r11]                       @ x2
        sub     r6, r6, r12                     @ x1 - x0
        sub     r7, r7, lr                      @ y1 - y0
        sub     r8, r8, r12                     @ x2 - x0
        ldr     r12, [r11, #4]                  @ y2
        mul     r7, r8, r7                      @ (x2 - x0)(y1 - y0)
        sub     r12, r12, lr                    @ y2 - y0
        mul     lr, r6, r12                     @ (x1 - x0)(y2 - y0)
        sub     lr, lr, r7                      @ the cross product, wrapped
        cmp     lr, #0
        ble     .Lnext                          @ facing away, or degenerate
        ldrh    r6, [r0]
        ldrh    r7, [r0, #2]
        ldrh    r8, [r0, #4]
        ldr     r12, [r9, #8]                   @ z0 (between the loads and their uses)
        ldrb    r6, [r4, r6]                    @ the corners' outcodes
        ldrb    r7, [r4, r7]
        ldrb    r8, [r4, r8]
        ldr     lr, [r10, #8]                   @ z1
        ldr     r9, [r11, #8]                   @ z2
        and     r10, r6, r7
        tst     r10, r8
        bne     .Lnext                          @ all beyond one side
        add     r12, r12, lr
        orr     r7, r6, r7
        add     r12, r12, r9
        orrs    r7, r7, r8
        movne   r7, #0x80000000                 @ r7: the clip bit (PACKED_CLIP_BIT)
        mov     r6, r12, asr #3                 @ r6: the depth key
        ldrsh   r8, [r0, #6]                    @ r8: the material
        mov     r12, #2                         @ r12: the ramp index
        cmp     r8, #16
        bhs     .Lshade                         @ no mode (unsigned: below 0 too)
        ldr     lr, [sp, #8]
        ldrh    r9, [r0]                        @ a
        ldr     lr, [lr, r8, lsl #2]
        ldr     r10, [sp]
        cmp     lr, #2                          @ MODE_FLAT: lit by the head-light
        bne     .Lshade
        add     lr, r10, r9, lsl #4
        ldrh    lr, [lr, #ASM_MESH_VERTEX_GROUP]
        ldr     r9, [sp, #4]
        ldrsh   r10, [r0, #ASM_MESH_FACE_NORMAL]
        and     lr, lr, #15
        add     lr, r9, lr, lsl #6              @ corner a's group matrix
        ldr     r9, [lr, #32]                   @ its third row
        ldr     r11, [lr, #36]
        mul     r9, r10, r9
        ldrsh   r10, [r0, #ASM_MESH_FACE_NORMAL + 2]
        ldr     lr, [lr, #40]
        mla     r9, r10, r11, r9
        ldrsh   r10, [r0, #ASM_MESH_FACE_NORMAL + 4]
        mla     r9, r10, lr, r9
        mov     r9, r9, asr #8                  @ the rotated normal's z
        cmp     r9, #0
        ble     .Lshade
        mov     r9, r9, asr #3
        add     r12, r9, #2
        cmp     r12, #63
        movgt   r12, #63
.Lshade:
        ldr     lr, [sp, #12]
        cmp     r8, #2                          @ ramp A for material 2, B for every other
        addne   lr, lr, #128
        mov     r12, r12, lsl #1
        ldrh    lr, [lr, r12]
        orr     r7, r7, r1
        orr     r7, r7, lr
        stmia   r5!, {r6, r7}                   @ depth key, packed face
.Lnext:
        add     r0, r0, #ASM_MESH_FACE_BYTES
        add     r1, r1, #0x10000
        cmp     r1, r2
        bne     .Lface
.Ldone:
        ldr     r0, [sp, #16]
        sub     r0, r5, r0
        mov     r0, r0, asr #3
        add     sp, sp, #20
        pop     {r4-r11, lr}
        bx      lr
        .size   collectFaceListArm, . - collectFaceListArm

        .section .note.GNU-stack, "", %progbits
