/* The co-processor's image: linked at address 0, where the main processor copies it (the window's
   offset 0). Vectors first, then code, read-only data and data, all in the image; .bss follows it
   and is cleared at start. The stack's region lies below 0x100000; image and .bss end below it.
   STACK_TOP and STACK_BYTES are FIRMWARE_STACK_TOP and FIRMWARE_STACK_BYTES of audio/musicblock.h. */
ENTRY(_start)

STACK_TOP = 0x100000;
STACK_BYTES = 0x10000;

SECTIONS
{
  . = 0;
  .text : {
    KEEP(*(.vectors))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  __image_end = .;
  .bss (NOLOAD) : ALIGN(4) {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }
  __stack_top = STACK_TOP;
  ASSERT(__bss_end <= STACK_TOP - STACK_BYTES, "the firmware reaches into its stack's region")

  /DISCARD/ : { *(.ARM.exidx*) *(.ARM.extab*) *(.comment) *(.note*) }
}
