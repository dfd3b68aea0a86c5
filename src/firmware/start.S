@ The co-processor's start: its exception vectors at address 0, then the reset code. The main
@ processor copies the image to the window's offset 0 and releases the co-processor from reset,
@ which starts it here, in supervisor mode, with caches and protection unit off.
@
@ Reset: interrupts off, the stack at the top of its region, the protection unit and caches set
@ up (not in the emulation build: that machine's core has an MMU instead), .bss cleared, static
@ constructors run, then firmwareMain, which never returns.

        .section .vectors, "ax"
        .arm
        .global _start
_start:
        b       reset                   @ 0x00 reset
        b       firmwareFault           @ 0x04 undefined instruction
        b       firmwareFault           @ 0x08 software interrupt
        b       firmwareFault           @ 0x0C prefetch abort
        b       firmwareFault           @ 0x10 data abort
        b       firmwareFault           @ 0x14 reserved
        b       firmwareFault           @ 0x18 IRQ (none is enabled)
        b       firmwareFault           @ 0x1C FIQ (none is enabled)

        .text
reset:
        msr     cpsr_c, #0xD3           @ supervisor mode, IRQ and FIQ masked
        ldr     sp, =__stack_top
#ifndef AFTERGLOW_FIRMWARE_EMULATION
        bl      setUpMemoryProtection
#endif
        ldr     r0, =__bss_start
        ldr     r1, =__bss_end
        mov     r2, #0
1:      cmp     r0, r1
        strlo   r2, [r0], #4
        blo     1b
        ldr     r4, =__init_array_start
        ldr     r5, =__init_array_end
2:      cmp     r4, r5
        bhs     3f
        ldr     r3, [r4], #4
        mov     lr, pc
        bx      r3
        b       2b
3:      bl      firmwareMain
        b       .

@ What an exception ends in. Nothing is enabled that raises one; the emulation build replaces
@ this with a report to its host.
        .weak   firmwareFault
firmwareFault:
        b       firmwareFault
