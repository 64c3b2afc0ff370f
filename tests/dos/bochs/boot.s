# A boot sector that tests NINEGRID.COM's unreal mode (dos_unreal.s, linked
# in unchanged) on Bochs, which enforces segment limits as a 386 does:
#   1. after dos_unreal_init a 32-bit offset reaches memory beyond 64 KB;
#   2. a BIOS block move (INT 15h AH=87h) reloads the segment registers in
#      protected mode, and the next such access faults;
#   3. the fault handler repairs the limits and the access is retried, so
#      it reads what step 1 wrote;
#   4. an interrupt caller (dos_int10) comes back with the limits restored
#      and its registers read back.
# Each step writes a line to Bochs's port E9h; the last line is "PASS" or
# "FAIL ...". Then Bochs is told to shut down.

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
        # The rest of the test follows the boot sector on the disk.
        mov     $0x7E00, %bx
        mov     $boot_rest_sectors, %al
        mov     $0x02, %ah
        mov     $0x0002, %cx
        xor     %dh, %dh
        int     $0x13
        jnc     2f
        hlt
2:
        jmp     main
        .org    510
        .word   0xAA55

        .text
main:
        movzwl  %sp, %esp
        movl    $0, dos_base
        # Our own vector in front of the handler under test counts the faults.
        xor     %ax, %ax
        mov     %ax, %es
        mov     %es:0x34, %eax
        mov     %eax, dos_old_int0d
        movw    $count_fault, %es:0x34
        movw    $0, %es:0x36
        calll   dos_unreal_init

        mov     $text_start, %si
        call    say
        movl    $0x20000, %esi
        addr32 movl $0x12345678, (%esi)
        addr32 movl (%esi), %eax
        cmpl    $0x12345678, %eax
        jne     fail
        cmpw    $0, faults
        jne     fail
        mov     $text_unreal, %si
        call    say

        # A BIOS block move of two words from 30000h to 31000h.
        push    %ds
        pop     %es
        mov     $move_gdt, %si
        mov     $2, %cx
        mov     $0x87, %ah
        int     $0x15
        jc      fail
        mov     $text_moved, %si
        call    say

        movl    $0x20000, %esi
        addr32 movl (%esi), %eax
        cmpl    $0x12345678, %eax
        jne     fail
        cmpw    $0, faults
        je      fail_no_fault
        mov     $text_repaired, %si
        call    say

        # INT 10h AH=0Fh through the game's caller: the mode comes back in AL.
        movl    $regs, %eax
        pushl   %eax
        calll   dos_int10
        addl    $4, %esp
        cmpb    $0x03, regs
        jne     fail
        movl    $0x20000, %esi
        movw    faults, %bx
        addr32 movl (%esi), %eax
        cmpl    $0x12345678, %eax
        jne     fail
        cmpw    faults, %bx
        jne     fail
        mov     $text_caller, %si
        call    say
        mov     $text_pass, %si
        call    say
        jmp     shutdown

fail_no_fault:
        mov     $text_no_fault, %si
        call    say
        jmp     shutdown
fail:
        mov     $text_fail, %si
        call    say
shutdown:
        mov     $0x8900, %dx
        mov     $text_shutdown, %si
1:
        lodsb
        test    %al, %al
        jz      2f
        out     %al, %dx
        jmp     1b
2:
        cli
        hlt
        jmp     2b

# Writes the zero-terminated text at DS:SI and a line end to port E9h.
say:
        lodsb
        test    %al, %al
        jz      1f
        out     %al, $0xE9
        jmp     say
1:
        mov     $10, %al
        out     %al, $0xE9
        ret

count_fault:
        incw    %cs:faults
        ljmp    $0, $dos_limit_fault

        .data
faults:
        .word   0
regs:   # dos_regs: AX BX CX DX SI DI DS ES flags
        .word   0x0F00, 0, 0, 0, 0, 0, 0, 0, 0
        .balign 8
# The block move's descriptors: two empty, source, destination, two for the
# BIOS. Limits of one move, as a caller sets them.
move_gdt:
        .quad   0, 0
        .word   3, 0x0000
        .byte   0x03, 0x93, 0, 0
        .word   3, 0x1000
        .byte   0x03, 0x93, 0, 0
        .quad   0, 0
text_start:     .asciz  "boot: test of dos_unreal.s"
text_unreal:    .asciz  "ok: a 32-bit offset reaches 128 KB in unreal mode"
text_moved:     .asciz  "ok: INT 15h AH=87h block move done"
text_repaired:  .asciz  "ok: the access after the block move faulted, was repaired and retried"
text_caller:    .asciz  "ok: dos_int10 answered AL=03h and left the limits at 4 GB"
text_no_fault:  .asciz  "FAIL: no limit fault after the block move (limits not reset, or not enforced)"
text_fail:      .asciz  "FAIL: a step went wrong"
text_pass:      .asciz  "PASS"
text_shutdown:  .asciz  "Shutdown"
        .section .note.GNU-stack, "", @progbits
