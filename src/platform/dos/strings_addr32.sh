#!/bin/sh
# Prefixes every string instruction in a compiled assembly file with addr32,
# so that it runs through ESI/EDI/ECX: g++ -m16 writes the bare forms, which
# use SI/DI/CX and wrap at 64 KB. Forms with 32-bit operands already carry
# the prefix. Usage: strings_addr32.sh IN.s OUT.s
set -eu
sed -E '/addr32|\(%e/!s/^([[:space:]]*)((rep|repe|repz|repne|repnz)[[:space:]]+)?((movs|stos|lods|cmps|scas)[bwl]?)([[:space:]]|$)/\1addr32 \2\4\6/' "$1" >"$2"
