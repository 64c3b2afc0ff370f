/* The boot test: the boot sector at 7C00h, the rest of the test after it. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
SECTIONS
{
    . = 0x7C00;
    .boot : { *(.text.boot) }
    .text : { *(.text .text.*) }
    .data : { *(.data .data.*) *(.rodata .rodata.*) *(.bss .bss.*) }
    . = ALIGN(512);
    boot_rest_sectors = (. - 0x7E00) / 512;
    /DISCARD/ : { *(.note .note.*) *(.comment) }
}
ASSERT(boot_rest_sectors <= 17, "the boot test no longer fits the first track")
