# The start of NINEGRID.COM and the few routines that must be written in
# assembly: the processor checks, the memory set-up, unreal mode, the
# software interrupt callers and the handlers for Ctrl-C, critical errors
# and segment limit faults.
#
# The program is a tiny-model .COM: code, data and stack share one segment
# (CS = DS = ES = SS = the PSP). The compiled code addresses memory with
# 32-bit offsets from DS, so everything beyond that segment (the heap above
# it, video memory, the environment block below it) is reached through
# 4 GB segment limits: unreal mode. Loading a segment register in real mode
# changes only its base, so the limits survive until something (a BIOS
# block move, a memory manager) reloads them in protected mode; then the
# next access beyond 64 KB faults, and the fault handler puts them back.

        .code16
        .section .text.start, "ax"
        .globl  _start

# --- Processor check: must run on an 8086, so 8086 code and short jumps ---
        .arch   i8086,nojumps
_start:
        # FLAGS bits 12-15 read as ones on an 8086/80186 and cannot be set
        # in real mode on a 286; a 386 keeps what is written.
        pushf
        pop     %cx
        mov     %cx, %ax
        and     $0x0FFF, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        and     $0xF000, %ax
        cmp     $0xF000, %ax
        je      no_386
        mov     %cx, %ax
        or      $0x7000, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        push    %cx
        popf
        test    $0x7000, %ax
        jz      no_386
        jmp     is_386
no_386:
        mov     $text_no_386, %dx
refuse:
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4C01, %ax
        int     $0x21

# --- From here on a 386 or better ---
        .arch   i386
is_386:
        # In virtual-8086 mode (EMM386, a Windows DOS box) the machine is
        # already in protected mode and unreal mode cannot be had.
        smsw    %ax
        test    $1, %al
        jz      real_mode
        mov     $text_v86, %dx
        jmp     refuse
real_mode:
        cld
        # The program's own block must hold code, data, bss and stack.
        mov     %cs:2, %ax              # PSP: first segment past our block
        mov     %cs, %bx
        sub     %bx, %ax
        cmp     $program_paragraphs, %ax
        jae     enough_memory
        mov     $text_no_memory, %dx
        jmp     refuse
enough_memory:
        movl    $__stack_top, %esp      # also clears the top half of ESP
        xor     %eax, %eax
        movl    $__bss_start, %edi
        movl    $__bss_end, %ecx
        subl    %edi, %ecx
        addr32 rep stosb
        xorl    %ebp, %ebp

        # Shrink our block to what we use and take the largest free block
        # for the heap.
        mov     %cs, %bx
        mov     %bx, dos_segment
        movzwl  %bx, %eax
        shll    $4, %eax
        movl    %eax, dos_base
        mov     $program_paragraphs, %bx
        mov     $0x4A, %ah
        int     $0x21
        mov     $0xFFFF, %bx
        mov     $0x48, %ah
        int     $0x21                   # fails, BX = largest block
        test    %bx, %bx
        jz      no_heap
        mov     %bx, dos_heap_paragraphs
        mov     $0x48, %ah
        int     $0x21
        jnc     got_heap
        movw    $0, dos_heap_paragraphs
        jmp     no_heap
got_heap:
        mov     %ax, dos_heap_segment
no_heap:
        mov     $0x0F, %ah              # the video mode to leave behind
        int     $0x10
        mov     %al, dos_start_mode

        # The GDT's linear address, then the limits.
        movl    dos_base, %eax
        addl    $gdt, %eax
        movl    %eax, gdt_pointer + 2
        calll   dos_unreal

        # Vectors: the limit fault, Ctrl-C and critical errors. DOS puts
        # 23h and 24h back by itself when the program ends; 0Dh is ours.
        mov     $0x350D, %ax
        int     $0x21
        mov     %bx, old_int0d
        mov     %es, old_int0d + 2
        push    %ds
        pop     %es
        mov     $0x250D, %ax
        mov     $limit_fault, %dx
        int     $0x21
        mov     $0x2523, %ax
        mov     $break_handler, %dx
        int     $0x21
        mov     $0x2524, %ax
        mov     $critical_handler, %dx
        int     $0x21
        calll   dos_start
        # dos_start does not return.

# --- Unreal mode -----------------------------------------------------------
# Loads DS, ES, FS and GS with 4 GB limits and gives them back their
# real-mode values. Interrupts stay off while in protected mode; every
# register is kept, as the fault handler calls this too.
        .text
        .globl  dos_unreal
dos_unreal:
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
        jmp     1f                      # the 386 wants its queue flushed
1:
        mov     $8, %bx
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

# --- Software interrupt callers ---------------------------------------------
# void dos_intNN(dos_regs* regs): loads AX BX CX DX SI DI DS ES from the
# record, raises the interrupt, stores them back with the flags, and
# restores DS = ES = SS (our segment) with their 4 GB limits.
.macro  INTERRUPT_CALLER name, vector
        .globl  \name
\name:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    8(%ebp), %ebx
        pushw   12(%ebx)
        movw    14(%ebx), %es
        movw    0(%ebx), %ax
        movw    4(%ebx), %cx
        movw    6(%ebx), %dx
        movw    8(%ebx), %si
        movw    10(%ebx), %di
        movw    2(%ebx), %bx
        popw    %ds
        int     $\vector
        pushfw
        pushw   %bx
        movw    %ss, %bx
        movw    %bx, %ds
        movl    8(%ebp), %ebx
        movw    %ax, 0(%ebx)
        popw    2(%ebx)
        movw    %cx, 4(%ebx)
        movw    %dx, 6(%ebx)
        movw    %si, 8(%ebx)
        movw    %di, 10(%ebx)
        movw    %es, 14(%ebx)
        popw    16(%ebx)
        movw    %ss, %ax
        movw    %ax, %es
        cld
        calll   dos_unreal
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl
.endm

        INTERRUPT_CALLER dos_int10, 0x10
        INTERRUPT_CALLER dos_int21, 0x21
        INTERRUPT_CALLER dos_int2f, 0x2F
        INTERRUPT_CALLER dos_int33, 0x33

# --- Leaving -------------------------------------------------------------
# void dos_exit(int status): puts back the fault vector and the video mode
# found at start-up (if the program left another), then ends.
        .globl  dos_exit
dos_exit:
        movl    4(%esp), %eax
        mov     %al, exit_status
leave_program:
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        cld
        push    %ds
        lds     old_int0d, %dx
        mov     $0x250D, %ax
        int     $0x21
        pop     %ds
        mov     $0x0F, %ah
        int     $0x10
        cmp     dos_start_mode, %al
        je      1f
        # Only an interrupted game gets here in another mode: its mouse
        # cursor may still be on, and a driver reset takes it off.
        xor     %ax, %ax
        mov     %ax, %es
        mov     %es:0xCC, %ax
        or      %es:0xCE, %ax
        push    %ds
        pop     %es
        jz      3f
        xor     %ax, %ax
        int     $0x33
3:
        movb    $0, %ah
        mov     dos_start_mode, %al
        int     $0x10
1:
        mov     $0x4C, %ah
        mov     exit_status, %al
        int     $0x21

# --- Handlers --------------------------------------------------------------
# Ctrl-C or Ctrl-Break seen by DOS: the game ends at once, never leaving
# the display in graphics mode or our fault handler installed.
break_handler:
        movb    $0, %cs:exit_status
        jmp     leave_program

# A critical error (drive not ready, read fault...): answer Fail, so the DOS
# call fails and the game goes on as with an unreadable file.
critical_handler:
        mov     $3, %al
        iret

# INT 0Dh is both the #GP fault and IRQ 5. The PIC's in-service register
# tells them apart: IRQ 5 goes on to the old handler; a fault means our
# limits were reset, so they are restored and the instruction runs again.
limit_fault:
        push    %ax
        mov     $0x0B, %al              # OCW3: read the in-service register
        out     %al, $0x20
        in      $0x20, %al
        mov     %al, %ah
        mov     $0x0A, %al              # back to the request register
        out     %al, $0x20
        test    $0x20, %ah
        pop     %ax
        jnz     1f
        calll   dos_unreal
        iret
1:
        ljmp    *%cs:old_int0d

# --- Data --------------------------------------------------------------------
        .data
        .balign 8
gdt:
        .quad   0
        # base 0, limit FFFFFh pages (4 GB), present writable data
        .quad   0x008F92000000FFFF
gdt_pointer:
        .word   15
        .long   0
old_int0d:
        .long   0
exit_status:
        .byte   0
        .globl  dos_start_mode
dos_start_mode:
        .byte   0
        .balign 2
        .globl  dos_segment
dos_segment:
        .word   0
        .globl  dos_heap_segment
dos_heap_segment:
        .word   0
        .globl  dos_heap_paragraphs
dos_heap_paragraphs:
        .word   0
        .balign 4
        .globl  dos_base
dos_base:
        .long   0

text_no_386:
        .ascii  "Error: Ninegrid needs a 386 or better processor\r\n$"
text_v86:
        .ascii  "Error: Ninegrid cannot run in virtual 8086 mode (EMM386, Windows)\r\n$"
text_no_memory:
        .ascii  "Error: not enough conventional memory\r\n$"

        .section .note.GNU-stack, "", @progbits
