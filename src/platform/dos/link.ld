/* NINEGRID.COM: one segment, loaded by DOS at offset 100h behind the PSP.
   Code and constants, then data, then the zeroed data and the stack; the
   heap is a DOS block above the segment. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_SIZE = 0x1000;

SECTIONS
{
    . = 0x100;
    .text : {
        *(.text.start)
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    /* Nothing here runs static constructors. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    __bss_start = .;
    .bss (NOLOAD) : { *(.bss .bss.* COMMON) }
    __bss_end = .;
    . = ALIGN(16);
    . += STACK_SIZE;
    __stack_top = .;
    program_paragraphs = __stack_top / 16;

    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

ASSERT(SIZEOF(.init_array) == 0, "static constructors or init arrays are not run on DOS")
ASSERT(__stack_top <= 0xFFF0, "code, data and stack no longer fit the .COM segment")
/* libgcc is not linked (it is 32-bit code and hangs in 16-bit mode), so any
   call into it fails the link as an undefined reference. */
