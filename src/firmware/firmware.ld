/* The co-processor's image: linked at address 0, where the main processor copies it (the window's
   offset 0). Vectors first, then code, read-only data and data, all in the image; .bss follows it
   and is cleared at start. The stack's region, STACK_BYTES below STACK_TOP, lies above them.
   STACK_TOP and STACK_BYTES come from the link line (src/firmware/CMakeLists.txt), which reads
   them from FIRMWARE_STACK_TOP and FIRMWARE_STACK_BYTES of audio/musicblock.h. */
ENTRY(_start)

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
