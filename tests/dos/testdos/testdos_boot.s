# The test DOS's boot sector and its interrupt entries.
#
# The boot sector reads the test DOS behind it to 7E00h and the disk (the
# program's files, the script) to 10000h, then starts testdos_start. The
# test DOS runs at segment 0 with 4 GB limits, so its C++ code reaches all
# memory through flat 32-bit pointers. Every service entry saves the
# caller's registers in testdos_frame, moves to the test DOS's own stack,
# calls testdos_service, and returns with the registers it left there; with
# limit resets on, DS ES FS GS go back to 64 KB limits on the way out, as a
# memory manager's protected-mode call would leave them.

        .code16
        .arch   i386
        .section .text.boot, "ax"
        .globl  _start
_start:
        cli
        ljmp    $0, $1f
1:
        xor     %ax, %ax
        mov     %ax, %ds
        mov     %ax, %es
        mov     %ax, %ss
        mov     $0x7C00, %sp
        sti
        cld
        mov     %dl, boot_drive
        mov     $testdos_sectors + 1, %ax
        add     disk_sectors, %ax
        mov     %ax, boot_total
        mov     $1, %si                 # sector number on the disk
        mov     $0x07E0, %bx            # where it goes
load:
        cmp     $testdos_sectors + 1, %si
        jne     2f
        mov     $0x1000, %bx
2:
        cmp     boot_total, %si
        jae     loaded
        # 1.44 MB floppy: 18 sectors a track, two heads
        mov     %si, %ax
        xor     %dx, %dx
        mov     $18, %cx
        div     %cx
        mov     %dl, %cl
        inc     %cl
        mov     %al, %dh
        and     $1, %dh
        shr     $1, %ax
        mov     %al, %ch
        mov     %bx, %es
        push    %bx
        xor     %bx, %bx
        mov     boot_drive, %dl
        mov     $0x0201, %ax
        int     $0x13
        pop     %bx
        jc      boot_failed
        add     $0x20, %bx
        inc     %si
        jmp     load
loaded:
        jmp     boot_main
boot_failed:
        mov     $'E', %al
        out     %al, $0xE9
        cli
        hlt

boot_drive:
        .byte   0
boot_total:
        .word   0
        # The sector's last four bytes, data (kept out of disassembly).
        .section .boot.signature, "a"
disk_sectors:
        .word   0                       # written by the host tool
        .word   0xAA55

        .text
boot_main:
        cli
        xor     %ax, %ax
        mov     %ax, %ds
        mov     %ax, %es
        mov     %ax, %ss
        movl    $stack_top, %esp
        calll   testdos_flat
        cld
        movl    $__bss_start, %edi
        movl    $__bss_end, %ecx
        subl    %edi, %ecx
        xorl    %eax, %eax
        addr32 rep stosb
        calll   testdos_start
        # testdos_start runs the program and never comes back.
        cli
        hlt

# testdos_run(psp): starts the .COM program at psp:0100h as DOS does, with
# a zero word on its stack (a near return to psp:0000h, INT 20h).
        .globl  testdos_run
testdos_run:
        movl    4(%esp), %eax
        cli
        mov     %ax, %ds
        mov     %ax, %es
        mov     %ax, %fs
        mov     %ax, %gs
        mov     %ax, %ss
        xorl    %esp, %esp
        pushw   $0
        pushw   %ax
        pushw   $0x100
        xorl    %eax, %eax
        xorl    %ebx, %ebx
        xorl    %ecx, %ecx
        xorl    %edx, %edx
        xorl    %esi, %esi
        xorl    %edi, %edi
        xorl    %ebp, %ebp
        sti
        lretw

# Loading DS ES FS GS in protected mode with the descriptor `selector`
# gives them its limit; back in real mode they get their values again.
# Every register and the flags are kept.
.macro  LIMITS name, selector
        .globl  \name
\name:
        pushfl
        cli
        pushl   %eax
        pushl   %ebx
        push    %ds
        push    %es
        push    %fs
        push    %gs
        lgdtl   %cs:gdt_pointer
        movl    %cr0, %eax
        orb     $1, %al
        movl    %eax, %cr0
        jmp     1f
1:
        mov     $\selector, %bx
        mov     %bx, %ds
        mov     %bx, %es
        mov     %bx, %fs
        mov     %bx, %gs
        andb    $0xFE, %al
        movl    %eax, %cr0
        jmp     2f
2:
        pop     %gs
        pop     %fs
        pop     %es
        pop     %ds
        popl    %ebx
        popl    %eax
        popfl
        retl
.endm

        LIMITS  testdos_flat, 8
        LIMITS  testdos_limits_64k, 16

# --- Service entries -------------------------------------------------------
.macro  ENTRY vector
        .globl  testdos_entry_\vector
testdos_entry_\vector:
        push    %ds
        push    %ax
        xor     %ax, %ax
        mov     %ax, %ds
        movb    $0x\vector, testdos_frame + 44
        pop     %ax
        jmp     entry_common
.endm

# The video BIOS calls INT 10h itself (a mode set loads the font): those
# calls go straight to it.
        .globl  testdos_entry_10
testdos_entry_10:
        cmpb    $0, %cs:in_bios
        je      1f
        ljmp    *%cs:testdos_old_int10
1:
        push    %ds
        push    %ax
        xor     %ax, %ax
        mov     %ax, %ds
        movb    $0x10, testdos_frame + 44
        pop     %ax
        jmp     entry_common

        ENTRY   20
        ENTRY   21
        ENTRY   23
        ENTRY   2f
        ENTRY   33

# testdos_frame: EAX EBX ECX EDX ESI EDI EBP (0..27), DS ES FS GS (28..35),
# FLAGS (36), SS (38), ESP (40), vector (44).
entry_common:
        movl    %eax, testdos_frame + 0
        movl    %ebx, testdos_frame + 4
        movl    %ecx, testdos_frame + 8
        movl    %edx, testdos_frame + 12
        movl    %esi, testdos_frame + 16
        movl    %edi, testdos_frame + 20
        movl    %ebp, testdos_frame + 24
        pop     %ax
        mov     %ax, testdos_frame + 28
        mov     %es, testdos_frame + 30
        mov     %fs, testdos_frame + 32
        mov     %gs, testdos_frame + 34
        mov     %sp, %bp
        mov     %ss:4(%bp), %ax
        mov     %ax, testdos_frame + 36
        mov     %ss, testdos_frame + 38
        movl    %esp, testdos_frame + 40
        xor     %ax, %ax
        mov     %ax, %ss
        movl    $stack_top, %esp
        mov     %ax, %es
        calll   testdos_flat
        cld
        calll   testdos_service
        testb   $1, testdos_reset_limits
        jz      1f
        calll   testdos_limits_64k
        incl    testdos_limit_resets
1:
        mov     testdos_frame + 38, %ss
        movl    testdos_frame + 40, %esp
        mov     %sp, %bp
        mov     testdos_frame + 36, %bx
        mov     %bx, %ss:4(%bp)
        pushw   testdos_frame + 28
        mov     testdos_frame + 30, %es
        mov     testdos_frame + 32, %fs
        mov     testdos_frame + 34, %gs
        movl    testdos_frame + 4, %ebx
        movl    testdos_frame + 8, %ecx
        movl    testdos_frame + 12, %edx
        movl    testdos_frame + 16, %esi
        movl    testdos_frame + 20, %edi
        movl    testdos_frame + 24, %ebp
        cmpb    $0, testdos_break
        jne     ctrl_break
        movl    testdos_frame + 0, %eax
        pop     %ds
        iret

# Ctrl+C or Ctrl+Break: with the caller's registers and stack back, as if
# its INT 21h had been an INT 23h. A handler that returns has the DOS call
# carried out again.
ctrl_break:
        movb    $0, testdos_break
        movl    testdos_frame + 0, %eax
        pop     %ds
        int     $0x23
        jmp     testdos_entry_21

# The timer: with resets from the timer on, the limits go back to 64 KB
# wherever the program is (the test DOS's own code, at segment 0, aside).
        .globl  testdos_entry_08
testdos_entry_08:
        push    %bp
        mov     %sp, %bp
        cmpw    $0, %ss:4(%bp)
        pop     %bp
        je      1f
        calll   testdos_limits_64k
        incl    %cs:testdos_limit_resets
1:
        ljmp    *%cs:testdos_old_int08

# Critical errors before the program has its own handler: Fail.
        .globl  testdos_entry_24
testdos_entry_24:
        mov     $3, %al
        iret

# The program's limit fault handler, behind a counter.
        .globl  testdos_entry_0d
testdos_entry_0d:
        incl    %cs:testdos_limit_faults
        ljmp    *%cs:testdos_program_int0d

# uint16_t testdos_bios10(): the video BIOS with the frame's AX BX CX DX
# SI DI BP and ES, which it updates.
        .globl  testdos_bios10
testdos_bios10:
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushl   %ebp
        push    %es
        movl    testdos_frame + 0, %eax
        movl    testdos_frame + 4, %ebx
        movl    testdos_frame + 8, %ecx
        movl    testdos_frame + 12, %edx
        movl    testdos_frame + 16, %esi
        movl    testdos_frame + 20, %edi
        movl    testdos_frame + 24, %ebp
        mov     testdos_frame + 30, %es
        movb    $1, in_bios
        pushfw
        lcallw  *testdos_old_int10
        movb    $0, %cs:in_bios
        movl    %eax, testdos_frame + 0
        movl    %ebx, testdos_frame + 4
        movl    %ecx, testdos_frame + 8
        movl    %edx, testdos_frame + 12
        movl    %esi, testdos_frame + 16
        movl    %edi, testdos_frame + 20
        movl    %ebp, testdos_frame + 24
        mov     %es, testdos_frame + 30
        pop     %es
        popl    %ebp
        popl    %edi
        popl    %esi
        popl    %ebx
        calll   testdos_flat
        retl

# uint8_t testdos_critical(ax, di): raises INT 24h as DOS does for a
# failed disk operation and answers the handler's AL.
        .globl  testdos_critical
testdos_critical:
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushl   %ebp
        movl    20(%esp), %eax
        movl    24(%esp), %edi
        mov     $device_header, %si
        xor     %bp, %bp
        int     $0x24
        movzbl  %al, %eax
        popl    %ebp
        popl    %edi
        popl    %esi
        popl    %ebx
        calll   testdos_flat
        retl

        .data
        .balign 8
gdt:
        .quad   0
        .quad   0x008F92000000FFFF      # base 0, 4 GB, writable data
        .quad   0x000092000000FFFF      # base 0, 64 KB, writable data
gdt_pointer:
        .word   23
        .long   gdt
        .balign 4
        .globl  testdos_frame
testdos_frame:
        .fill   48, 1, 0
        .globl  testdos_old_int08, testdos_old_int10, testdos_program_int0d
testdos_old_int08:
        .long   0
testdos_old_int10:
        .long   0
testdos_program_int0d:
        .long   0
        .globl  testdos_limit_faults, testdos_limit_resets
testdos_limit_faults:
        .long   0
testdos_limit_resets:
        .long   0
        .globl  testdos_reset_limits, testdos_break
testdos_reset_limits:
        .byte   0
testdos_break:
        .byte   0
in_bios:
        .byte   0
# A block device's header for INT 24h (BP:SI): attributes 0, a block device.
device_header:
        .long   -1
        .word   0
        .fill   12, 1, 0

        .section .note.GNU-stack, "", @progbits
