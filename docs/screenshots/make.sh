#!/bin/bash
# Makes the screenshots of the README with the headless runner: ninegrid-sim
# plays play.txt on a library of the one puzzle in puzzle.txt, with the
# build's ninegrid.dat, once in VGA and once in CGA. The start time is
# fixed, so the puzzle is laid as stored and the shots repeat exactly.
#
# Usage: docs/screenshots/make.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One library record: the 81 digits as nibbles, two to a byte, row by row,
# and an unused low nibble in the last byte.
digits="$(tr -d '\n' <"$here/puzzle.txt")0"
record=""
for ((i = 0; i < 82; i += 2)); do
    record+=$(printf '\\%03o' $((${digits:i:1} * 16 + ${digits:i+1:1})))
done

for mode in vga cga; do
    mkdir "$work/$mode"
    printf "$record" >"$work/$mode/ninegrid.lev"
    cp "$build/ninegrid.dat" "$work/$mode/"
    arguments=()
    [ "$mode" = cga ] && arguments=(-- /cga)
    (cd "$work/$mode" && "$build/ninegrid-sim" --script "$here/play.txt" --exe-dir . \
        --time 10:00:00 "${arguments[@]}" >/dev/null)
    cp "$work/$mode/play.png" "$here/$mode-play.png"
    cp "$work/$mode/win.png" "$here/$mode-win.png"
done
echo "screenshots written to $here"
