#!/usr/bin/env bash
# Boots the unreal-mode test (boot.s with dos_unreal.s) in Bochs, which
# enforces segment limits as a real 386 does, and checks its report.
# Usage: run.sh BOOT-IMAGE
# Skipped (tests/support/skip.sh) when Bochs, its BIOS or the VGA BIOS is
# not installed.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../../support/skip.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/skip.sh"
# shellcheck source-path=SCRIPTDIR source=../../support/bochs.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/bochs.sh"
image=$1
if ! command -v bochs >/dev/null || [[ ! -f $bochs_bios || ! -f $bochs_vgabios ]]; then
    test_skip "bochs, bochsbios or vgabios is not installed"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$image" "$work/boot.img"
truncate -s 1474560 "$work/boot.img"
# The VNC display needs no terminal and waits for no viewer; the debugger
# that Debian's Bochs starts in is told to continue.
cat >"$work/bochsrc" <<CONF
$(bochs_conf_machine "$work/boot.img")
cpu: model=bx_generic
display_library: rfb, options="timeout=0"
log: $work/bochs.log
clock: sync=none
CONF
# The VNC display listens on a TCP port (5900 and up) of all addresses; in a
# network namespace of its own, where one can be made, it reaches no
# network and takes no port of the host's.
isolate=()
if unshare -rn true 2>/dev/null; then
    isolate=(unshare -rn)
fi
# Bochs ends through the shutdown port, which it reports as a panic.
status=0
echo c | timeout -s KILL 120 "${isolate[@]}" bochs -q -f "$work/bochsrc" >"$work/out.txt" 2>&1 ||
    status=$?
report=$(grep -a -E '^(boot:|ok:|FAIL|PASS)' "$work/out.txt" || true)
echo "$report"
if [[ $(tail -1 <<<"$report") != PASS ]]; then
    how="with status $status"
    (( status > 128 )) && how="killed by SIG$(kill -l $((status - 128)))"
    echo "FAIL: the boot test did not pass; Bochs ended $how. The end of its output:" >&2
    tail -n 20 "$work/out.txt" | sed 's/^/  | /' >&2
    echo "The end of its log:" >&2
    tail -n 10 "$work/bochs.log" 2>/dev/null | sed 's/^/  | /' >&2 || true
    exit 1
fi
