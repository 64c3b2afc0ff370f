#!/bin/sh
# Fails when the linked program holds a string instruction that addresses
# through SI/DI (16-bit): it would wrap at 64 KB. Usage: strings_check.sh ELF
set -eu
bad=$(objdump -d -m i8086 "$1" | grep -E '(movs|stos|lods|cmps|scas)[bwl]?[[:space:]].*%(si|di)\)' || true)
if [ -n "$bad" ]; then
    echo "string instructions without addr32 in $1:" >&2
    echo "$bad" >&2
    exit 1
fi
count=$(objdump -d -m i8086 "$1" | grep -cE '(movs|stos|lods|cmps|scas)[bwl]?[[:space:]]' || true)
echo "$count string instructions, all with 32-bit addressing"
