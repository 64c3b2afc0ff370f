#!/usr/bin/env bash
# Plays a runner script with NINEGRID.COM under the test DOS in Bochs.
#
# Usage: play.sh TESTDOS.BIN TESTDOS-HOST DIR SCRIPT OUTDIR [image options] [-- game arguments]
# The image options are testdos-host's (--time, --cga-only, --reset-limits,
# --not-ready). Writes into OUTDIR the shots, stdout.txt, the files the
# program wrote, testdos.txt, and Bochs's own output and log (bochs.out,
# bochs.log); exits with the program's status. Exit 77 when Bochs, its
# BIOS, the VGA BIOS or its SDL display is not installed; 124 when Bochs
# did not finish in time (BOCHS_TIMEOUT seconds, default 300).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../../support/skip.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/skip.sh"
# shellcheck source-path=SCRIPTDIR source=../../support/bochs.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/bochs.sh"
loader=$1
host=$2
dir=$3
script=$4
outdir=$5
shift 5
if ! command -v bochs >/dev/null || [[ ! -f $bochs_bios || ! -f $bochs_vgabios ]] ||
    ! compgen -G '/usr/lib/*/bochs/plugins/libbx_sdl2_gui.so*' >/dev/null; then
    test_skip "bochs, bochsbios, vgabios or bochs-sdl is not installed"
fi
mkdir -p "$outdir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$host" image "$loader" "$dir" "$script" "$work/floppy.img" "$@"
# Nothing of the host's, no drives but the floppy image, a display with no
# window (SDL's dummy driver); the clock runs by instructions, so a run
# repeats.
cat >"$work/bochsrc" <<CONF
$(bochs_conf_machine "$work/floppy.img")
cpu: model=bx_generic, ips=20000000
floppy_bootsig_check: disabled=0
display_library: sdl2
log: $outdir/bochs.log
clock: sync=none, time0=1
mouse: enabled=0
ata0: enabled=0
CONF
# Debian's Bochs starts in its debugger: "c" lets it run. It ends through
# the shutdown port, which it reports as a panic.
status=0
echo c | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL "${BOCHS_TIMEOUT:-300}" \
    bochs -q -f "$work/bochsrc" >"$outdir/bochs.out" 2>&1 || status=$?
if (( status == 137 )); then
    echo "Bochs did not finish within ${BOCHS_TIMEOUT:-300} s" >&2
    exit 124
fi
"$host" unpack "$outdir/bochs.out" "$outdir"
