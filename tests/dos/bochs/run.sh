#!/usr/bin/env bash
# Boots the unreal-mode test (boot.s with dos_unreal.s) in Bochs, which
# enforces segment limits as a real 386 does, and checks its report.
# Usage: run.sh BOOT-IMAGE
# Exit 77 (skip) when Bochs, its BIOS or the VGA BIOS is not installed.
set -euo pipefail
image=$1
bios=/usr/share/bochs/BIOS-bochs-latest
vgabios=/usr/share/vgabios/vgabios.bin
if ! command -v bochs >/dev/null || [[ ! -f $bios || ! -f $vgabios ]]; then
    echo "SKIP: bochs, bochsbios or vgabios is not installed"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$image" "$work/boot.img"
truncate -s 1474560 "$work/boot.img"
# The VNC display needs no terminal and waits for no viewer; the debugger
# that Debian's Bochs starts in is told to continue.
cat >"$work/bochsrc" <<CONF
megs: 16
cpu: model=bx_generic
romimage: file=$bios
vgaromimage: file=$vgabios
floppya: 1_44=$work/boot.img, status=inserted
boot: floppy
port_e9_hack: enabled=1
display_library: rfb, options="timeout=0"
log: $work/bochs.log
clock: sync=none
CONF
# Bochs ends through the shutdown port, which it reports as a panic.
echo c | timeout -s KILL 120 bochs -q -f "$work/bochsrc" >"$work/out.txt" 2>&1 || true
report=$(grep -a -E '^(boot:|ok:|FAIL|PASS)' "$work/out.txt" || true)
echo "$report"
if [[ $(tail -1 <<<"$report") != PASS ]]; then
    echo "FAIL: the boot test did not pass; Bochs said:" >&2
    grep -a -E 'PANIC|ERROR|exiting' "$work/out.txt" "$work/bochs.log" | head -5 >&2 || true
    exit 1
fi
