/* The test DOS: its boot sector at 7C00h, the rest from 7E00h, all at
   segment 0; its stack below 64 KB. The disk follows it on the floppy. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
SECTIONS
{
    . = 0x7C00;
    .boot : { *(.text.boot) }
    ASSERT(. <= 0x7DFC, "the boot sector's code is too long")
    . = 0x7DFC;
    .signature : { *(.boot.signature) }
    .text : { *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    . = ALIGN(512);
    testdos_sectors = (. - 0x7E00) / 512;
    __bss_start = .;
    .bss (NOLOAD) : { *(.bss .bss.* COMMON) }
    __bss_end = .;
    . = ALIGN(16);
    . += 0x1000;
    stack_top = .;
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}
ASSERT(SIZEOF(.init_array) == 0, "nothing runs static constructors")
ASSERT(stack_top <= 0x10000, "the test DOS no longer fits below the disk at 64 KB")
