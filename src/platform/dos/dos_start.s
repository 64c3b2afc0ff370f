# The start and the end of NINEGRID.COM: the processor checks, the memory
# set-up, the vectors, and the handlers for Ctrl-C and critical errors.
#
# The program is a tiny-model .COM: code, data and stack share one segment
# (CS = DS = ES = SS = the PSP). Unreal mode, the interrupt callers and the
# limit fault handler are in dos_unreal.s.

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
        calll   dos_unreal_init

        # Vectors: the limit fault, Ctrl-C and critical errors. DOS puts
        # 23h and 24h back by itself when the program ends; 0Dh is ours.
        mov     $0x350D, %ax
        int     $0x21
        mov     %bx, dos_old_int0d
        mov     %es, dos_old_int0d + 2
        push    %ds
        pop     %es
        mov     $0x250D, %ax
        mov     $dos_limit_fault, %dx
        int     $0x21
        mov     $0x2523, %ax
        mov     $break_handler, %dx
        int     $0x21
        mov     $0x2524, %ax
        mov     $critical_handler, %dx
        int     $0x21
        calll   dos_main
        # dos_main does not return.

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
        lds     dos_old_int0d, %dx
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

# --- Data --------------------------------------------------------------------
        .data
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

text_no_386:
        .ascii  "Error: Ninegrid needs a 386 or better processor\r\n$"
text_v86:
        .ascii  "Error: Ninegrid cannot run in virtual 8086 mode (EMM386, Windows)\r\n$"
text_no_memory:
        .ascii  "Error: not enough conventional memory\r\n$"

        .section .note.GNU-stack, "", @progbits
