#!/usr/bin/env bash
# Times NINEGRID.COM in DOSBox (a measurement, not a test), at cycles=3000
# (about a 386SX) and at cycles=max. The bench build NGBENCH.COM is the
# game with the PC's timer chip read at a few points and a fixed input
# script (select digit 5, put it into a cell, three new puzzles, ESC), so
# DOSBox runs headless. Reported, in milliseconds of the emulated PC:
#   - start to first board: program entry to the end of the first board
#     drawing (the keyboard flush that follows it);
#   - click redraw: the click's release handed to the game to the start of
#     the retrace wait (the drawing), and to the cursor shown again after
#     the flip (with the wait for the retrace, up to one 70 Hz frame);
#   - full redraw: the new puzzle read (the library closed) to the start of
#     the retrace wait, the N key to the cursor shown again.
# VGA with the off-screen buffer, as the game starts by default. At
# cycles=max the program first runs five times while DOSBox finds its speed.
# Usage: bench/dos.sh [BUILD-DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=../tests/support/dosbox.sh
source tests/support/dosbox.sh
build=${1:-build}
command -v dosbox >/dev/null || { echo "dosbox is not installed (apt-get install dosbox)" >&2; exit 1; }
cmake --build "$build" --target ninegrid-dos ninegrid-dos-bench >/dev/null
bench=$build/dos-bench/NGBENCH.COM
[[ -f $bench ]] || { echo "no $bench: the DOS build needs gcc-multilib g++-multilib" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bench" "$build/dos/NINEGRID.DAT" "$work/"
# One puzzle whose second top cell is empty either way round.
puzzle=100000003000200000007000000900000000000050000000000000000000700000002000300000001
echo "$puzzle" >"$work/one.txt"
"$build/ninegrid-lev" pack "$work/one.txt" "$work/ONE.LEV" >/dev/null

# Timer clocks (1,193,182 Hz) to milliseconds with two decimals.
report() {
    awk '
    function ms(t) { return sprintf("%.2f", t / 1193.182) }
    $1 == "BENCH" { code[n] = $2; time[n] = $3; n++ }
    END {
        for (i = 0; i < n; i++) {
            if (code[i] == "F" && !start) { start = 1; printf "  start to first board   %8s ms\n", ms(time[i]) }
            if (code[i] == "C" || code[i] == "K") {
                closed = time[i]; drawn = ""; shown = ""
                for (j = i + 1; j < n && code[j] != "C" && code[j] != "K"; j++) {
                    if (code[j] == "X" && drawn == "") closed = time[j]
                    if (code[j] == "W" && drawn == "") drawn = time[j]
                    if (code[j] == "V" && drawn != "" && shown == "") shown = time[j]
                }
                if (drawn == "") continue
                if (code[i] == "C") {
                    printf "  click redraw           %8s ms drawing, %8s ms to the cursor after the flip\n", ms(drawn - time[i]), ms(shown - time[i])
                } else {
                    printf "  full redraw (N)        %8s ms drawing, %8s ms to the cursor after the flip\n", ms(drawn - closed), ms(shown - time[i])
                }
            }
        }
    }' "$1"
}

for cycles in 3000 max; do
    # DOSBox starts cycles=max low and raises it over some seconds: warm up.
    warm=""
    [[ $cycles == max ]] && warm=$(printf 'NGBENCH.COM ONE.LEV >WARM.OUT\n%.0s' 1 2 3 4 5)
    dosbox_write_conf "$work/bench.conf" $'core=normal\ncycles='"$cycles" "mount c \"$work\"" "c:" \
        "$warm" "NGBENCH.COM ONE.LEV >BENCH.OUT"
    rm -f "$work/BENCH.OUT"
    # DOSBox ignores SIGTERM.
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 120 \
        dosbox -conf "$work/bench.conf" -noconsole >"$work/dosbox.log" 2>&1 || true
    grep -q "^BENCH E" "$work/BENCH.OUT" 2>/dev/null ||
        { echo "the bench build did not finish at cycles=$cycles" >&2; exit 1; }
    echo "cycles=$cycles:"
    tr -d '\r' <"$work/BENCH.OUT" >"$work/bench.txt"
    report "$work/bench.txt"
    [[ -n ${BENCH_EVENTS:-} ]] && cp "$work/bench.txt" "$BENCH_EVENTS.$cycles"
done
echo "NINEGRID.COM: $(stat -c %s "$build/dos/NINEGRID.COM") bytes"
