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

"$build/ninegrid-lev" pack "$here/puzzle.txt" "$work/one.lev"

for mode in vga cga; do
    mkdir "$work/$mode"
    cp "$work/one.lev" "$work/$mode/ninegrid.lev"
    cp "$build/ninegrid.dat" "$work/$mode/"
    arguments=()
    [ "$mode" = cga ] && arguments=(-- /cga)
    (cd "$work/$mode" && "$build/ninegrid-sim" --script "$here/play.txt" --exe-dir . \
        --time 10:00:00 "${arguments[@]}" >/dev/null)
    cp "$work/$mode/play.png" "$here/$mode-play.png"
    cp "$work/$mode/win.png" "$here/$mode-win.png"
done
echo "screenshots written to $here"
