# Unreal mode for NINEGRID.COM, and everything that depends on it: the
# software interrupt callers and the handler for limit faults. Kept apart
# from the start-up code so that a boot-sector test under Bochs, which
# enforces segment limits as a 386 does, runs this very code.
#
# The compiled code addresses memory with 32-bit offsets from DS, so
# everything beyond the program's segment (the heap above it, video memory,
# the environment block below it) is reached through 4 GB segment limits.
# Loading a segment register in real mode changes only its base, so the
# limits survive until something (a BIOS block move, a memory manager)
# reloads them in protected mode; then the next access beyond 64 KB
# faults, and the fault handler puts them back.

        .code16
        .arch   i386
        .text

# dos_unreal_init: points the GDT descriptor at the GDT's linear address
# (dos_base must hold CS * 16), then enters unreal mode.
        .globl  dos_unreal_init
dos_unreal_init:
        pushl   %eax
        movl    %cs:dos_base, %eax
        addl    $gdt, %eax
        movl    %eax, %cs:gdt_pointer + 2
        popl    %eax
        calll   dos_unreal
        retl

# Loads DS, ES, FS and GS with 4 GB limits and gives them back their
# real-mode values. Interrupts stay off while in protected mode; every
# register is kept, as the fault handler calls this too.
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

# INT 0Dh is both the #GP fault and IRQ 5. The PIC's in-service register
# tells them apart: IRQ 5 goes on to the old handler; a fault means our
# limits were reset, so they are restored and the instruction runs again.
        .globl  dos_limit_fault
dos_limit_fault:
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
        ljmp    *%cs:dos_old_int0d

        .data
        .balign 8
gdt:
        .quad   0
        # base 0, limit FFFFFh pages (4 GB), present writable data
        .quad   0x008F92000000FFFF
gdt_pointer:
        .word   15
        .long   0
        .globl  dos_old_int0d
dos_old_int0d:
        .long   0
        .balign 4
        .globl  dos_base
dos_base:
        .long   0

        .section .note.GNU-stack, "", @progbits
