#!/usr/bin/env bash
# F11 and Alt+Enter in the game window, under Xvfb with a window manager
# (openbox), as a player's desktop has one: each key makes the window
# cover the screen, then gives it back its size, and the game's screen
# stays the runner's start screen throughout (the keys are the window's,
# never the game's). The game then ends with ESC as usual.
#
# Usage: fullscreen.sh NINEGRID NINEGRID-SIM WINDOW-COMPARE NINEGRID-LEV
# Skipped (tests/support/skip.sh) when Xvfb or openbox is missing or does not start.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source-path=SCRIPTDIR source=../support/xvfb.sh
source "$here/../support/xvfb.sh"
# shellcheck source-path=SCRIPTDIR source=../support/window_driver.sh
source "$here/../support/window_driver.sh"
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$here/../support/script.sh"
# shellcheck source-path=SCRIPTDIR source=../support/skip.sh
source "$here/../support/skip.sh"

game=$1
sim=$2
compare=$3
lev=$4
game_asan=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

work=$(mktemp -d)
keep=$PWD/window-fullscreen-failure
xvfb_pid=""
game_pid=""
wm_pid=""
cleanup() {
    if [[ -n $wm_pid ]]; then kill "$wm_pid" 2>/dev/null || true; fi
    xvfb_cleanup
}
trap cleanup EXIT

# On failure, the game's and the window manager's logs.
fail_show() {
    local log
    for log in "$work"/*.err "$work/wm.log"; do
        if [[ -s $log ]]; then
            echo "--- $log:"
            cat "$log"
        fi
    done
}

if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
    test_skip "Xvfb or openbox is not installed"
fi

# The fixture: one puzzle that reads the same turned (one.txt, as in
# run.sh), so that whatever the random numbers, the board is the runner's.
lib=$work/one.lev
"$lev" pack "$here/one.txt" "$lib" || fail "ninegrid-lev cannot pack the fixture"
printf 'move 160 100\nshot start.png\nkey ESC\n' >"$work/play.txt"
(cd "$work" && "$sim" --script play.txt -- "$lib" >sim_play.out) || fail "the runner failed"
pngtopnm "$work/start.png" >"$work/start.ppm" || fail "cannot convert start.png"

# -noreset: the server stays up between the clients that come and go.
if ! xvfb_start "$work" -noreset; then
    test_skip "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
fi
read -r screen_w screen_h < <(xdotool getdisplaygeometry) || fail "the X server does not answer"
# The window manager, with no configuration of the user's; it is ready when
# it answers for the desktops it manages.
mkdir -p "$work/wm-home"
HOME=$work/wm-home openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
for ((i = 0; i < 100; i++)); do
    xdotool get_num_desktops >/dev/null 2>&1 && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
done
if ! xdotool get_num_desktops >/dev/null 2>&1; then
    test_skip "openbox did not start: $(tail -3 "$work/wm.log")"
fi

# place: the window's size and its place on the screen into WIDTH, HEIGHT,
# X and Y. Under a manager that frames the window, xdotool gives the place
# inside the frame; xwininfo gives it on the screen, where it is captured.
place() {
    local info
    info=$(xwininfo -id "$wid") || fail "xwininfo cannot see the window"
    X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# wait_geometry W H: until the window has that size (and, for the whole
# screen, lies at its corner).
wait_geometry() {
    local deadline=$((SECONDS + 10))
    while true; do
        place
        if [[ $WIDTH == "$1" && $HEIGHT == "$2" ]] &&
            { [[ $1 != "$screen_w" ]] || [[ $X == 0 && $Y == 0 ]]; }; then
            return 0
        fi
        (( SECONDS < deadline )) || fail "the window is ${WIDTH}x$HEIGHT at $X,$Y, not $1x$2"
        sleep 0.1
    done
}

# The mouse over screen pixel (160, 100), where the runner has it.
hover_middle() {
    local point
    read -r -a point <<<"$(at 160 100)"
    xdotool mousemove --window "$wid" "${point[@]}"
}

start_game fullscreen
# A size that lies on the screen whole, wherever the manager puts it.
resize 640 480
place
hover_middle
expect start
for key in F11 alt+Return; do
    xdotool key "$key"
    wait_geometry "$screen_w" "$screen_h"
    hover_middle
    expect start
    xdotool key "$key"
    wait_geometry 640 480
    hover_middle
    expect start
    echo "ok: $key: the whole ${screen_w}x$screen_h screen, then 640x480 again, the game's screen unchanged"
done
xdotool key Escape
expect_orderly_end fullscreen
echo "PASS: F11 and Alt+Enter toggle fullscreen and leave the game alone"
