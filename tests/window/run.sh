#!/usr/bin/env bash
# End-to-end test of the game in a real X window.
#
# Usage: run.sh NINEGRID NINEGRID-SIM WINDOW-CLOSE WINDOW-COMPARE NINEGRID-LEV
#
# Starts the game under its own Xvfb server, clicks and types with xdotool,
# captures the window with xwd and checks every capture against the screen
# the headless runner shows for the same input. The game uses the real
# clock, so both play a library of one puzzle that reads the same turned by
# 180 degrees: whatever the random numbers, the board is the same. Three
# runs end the game three ways (ESC, the window's close button, SIGTERM
# with the help box open), and a fourth destroys the window from another
# client; each must print the exit banner and exit 0.
# Skipped (tests/support/skip.sh) only when no Xvfb server can be started.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source-path=SCRIPTDIR source=../support/xvfb.sh
source "$here/../support/xvfb.sh"
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$here/../support/script.sh"
# shellcheck source-path=SCRIPTDIR source=../support/skip.sh
source "$here/../support/skip.sh"

game=$1
sim=$2
close_window=$3
compare=$4
lev=$5

# Under AddressSanitizer the leak check would report what SDL's video
# drivers leave behind in libdbus and Mesa (some of it in libraries already
# unloaded, so no suppression can name them); memory errors are still
# caught. The game's own code runs leak-checked in the runner's tests.
game_asan=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

work=$(mktemp -d)
keep=$PWD/window-e2e-failure
xvfb_pid=""
game_pid=""
trap xvfb_cleanup EXIT

program_under_test ninegrid

# --- The fixture (one.txt, which fullscreen.sh plays too): one puzzle, its
# givens placed symmetrically -----------------------------------------------
puzzle=$(<"$here/one.txt")
[[ $puzzle == "$(rev <<<"$puzzle")" ]] || fail "the fixture puzzle is not symmetric"
lib=$work/one.lev
"$lev" pack "$here/one.txt" "$lib" || fail "ninegrid-lev cannot pack the fixture"

# --- Without a display the game says so and ends with status 0 ------------
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS="$game_asan" timeout 20 "$game" "$lib" 2>/dev/null) || status=$?
[[ $out == "Error: failed to init video mode" && $status == 0 ]] ||
    fail "without a display: status $status, output '$out'"
# The usage text needs no display either.
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS="$game_asan" timeout 20 "$game" /nosuchoption 2>/dev/null) || status=$?
[[ $out == *"Usage: NINEGRID [options] [levels.lev]"* && $status == 0 ]] ||
    fail "usage text without a display: status $status"

# --- The X server ----------------------------------------------------------
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    test_skip "Xvfb or xdotool is not installed"
fi
if ! xvfb_start "$work"; then
    test_skip "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
fi

# --- What the headless runner shows for the same input ---------------------
cat >"$work/play.txt" <<'EOF'
move 160 100
shot start.png
click 44 99
shot digit.png
click 122 27
shot entry.png
key F1
shot help.png
key SPACE
shot closed.png
key c
shot cleared.png
key ESC
EOF
cat >"$work/help.txt" <<'EOF'
move 160 100
key F1
shot help_open.png
key ESC
key ESC
EOF
for script in play help; do
    sim_play "$work" "sim_$script.out" --script "$script.txt" -- "$lib"
done
for shot in start digit entry help closed cleared help_open; do
    pngtopnm "$work/$shot.png" >"$work/$shot.ppm" || fail "cannot convert $shot.png"
done
screens_all_differ "$work" start digit entry help closed cleared
grep -q "^Ninegrid v$NINEGRID_VERSION$" "$work/sim_play.out" || fail "the runner printed no banner"

# --- Driving the window ----------------------------------------------------
# shellcheck source-path=SCRIPTDIR source=../support/window_driver.sh
source "$here/../support/window_driver.sh"

# Run 1: a digit button, a cell, the help box, clear, ESC; from the second
# step on in a window of another shape, with bars left and right.
start_game play
xdotool mousemove --window "$wid" $(at 160 100)
expect start
resize 1000 700
xdotool mousemove --window "$wid" $(at 160 100)
expect start
xdotool mousemove --window "$wid" $(at 44 99) click 1
expect digit
xdotool mousemove --window "$wid" $(at 122 27) click 1
expect entry
xdotool key F1
expect help
xdotool key space
expect closed
xdotool key c
expect cleared
xdotool key Escape
expect_orderly_end play

# Run 2: the window's close button (what a window manager sends for it).
start_game close
xdotool mousemove --window "$wid" $(at 160 100)
expect start
"$close_window" "$wid" || fail "close: cannot send WM_DELETE_WINDOW"
expect_orderly_end close

# Run 3: SIGTERM while the help box waits for a key.
start_game signal
xdotool mousemove --window "$wid" $(at 160 100)
expect start
xdotool key F1
expect help_open
kill -TERM "$game_pid"
expect_orderly_end signal

# Run 4: the window destroyed by another client (xdotool windowclose), in
# a copy of the game in a directory of its own with a saved game, which must
# stay as it was.
copy=$work/copy
mkdir -p "$copy"
cp "$game" "$copy/ninegrid"
cp "$(dirname "$game")/ninegrid.dat" "$copy/"
cp "$lib" "$copy/ninegrid.lev"
printf 'not touched' >"$copy/ninegrid.sav"
touch -d '2020-01-01 00:00' "$copy/ninegrid.sav"
saved_before=$(stat -c '%s %Y' "$copy/ninegrid.sav")
game=$copy/ninegrid start_game destroyed
xdotool mousemove --window "$wid" $(at 160 100)
expect start
xdotool windowclose "$wid" || fail "destroyed: xdotool cannot destroy the window"
expect_orderly_end destroyed
[[ $(stat -c '%s %Y' "$copy/ninegrid.sav") == "$saved_before" && $(cat "$copy/ninegrid.sav") == "not touched" ]] ||
    fail "destroyed: the saved game changed"

echo "PASS: the window matched the runner's screens and ended in order four ways"
