#!/usr/bin/env bash
# Measures the window front end under Xvfb (a measurement, not a test):
#   - start-up time: from starting build/ninegrid until its window first
#     shows something other than black (the game's first frame), found by
#     polling the window's pixels with xwd;
#   - CPU use of the game over 10 s of idling in the main loop, and over
#     10 s with the help box open (the game then waits for a key inside the
#     DOS input service), from /proc/PID/stat.
# Usage: bench/idle.sh [BUILD-DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/window/xvfb.sh
build=${1:-build}
game=$build/ninegrid
[[ -x $game ]] || { echo "no $game: build it first (scripts/build $build)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
trap xvfb_cleanup EXIT

xvfb_start "$work" || { echo "Xvfb did not start: $(tail -3 "$work/xvfb.log")" >&2; exit 1; }
sleep 0.5 # let the server settle before the clock starts

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The game's CPU time so far, in clock ticks (user + system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }

# CPU use over SECONDS seconds, in percent of one core.
cpu_percent() {
    local seconds=$1 before after
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
        'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

start=$(now_ms)
"$game" >"$work/game.out" 2>&1 &
game_pid=$!
wid=""
while [[ -z $wid ]]; do
    wid=$(xdotool search --onlyvisible --name '^Ninegrid$' 2>/dev/null | head -1) || true
    kill -0 "$game_pid" 2>/dev/null || { echo "the game ended: $(cat "$work/game.out")" >&2; exit 1; }
done
window_ms=$(($(now_ms) - start))
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The last WIDTH*HEIGHT*4 bytes of the dump are the window's pixels; any
# byte that is not zero means the picture is no longer black.
polls=0
while true; do
    polls=$((polls + 1))
    if (( $(xwd -silent -id "$wid" 2>/dev/null | tail -c $((WIDTH * HEIGHT * 4)) | tr -d '\0' |
        head -c 1 | wc -c) == 1 )); then
        break
    fi
    (( $(now_ms) - start < 20000 )) || { echo "no frame within 20 s" >&2; exit 1; }
done
frame_ms=$(($(now_ms) - start))
poll_ms=$(( (frame_ms - window_ms) / polls ))

sleep 1
idle=$(cpu_percent 10)
xdotool mousemove --window "$wid" 640 480 key F1
sleep 1
help=$(cpu_percent 10)
xdotool key Escape
sleep 0.5
xdotool key Escape

echo "window mapped after:     ${window_ms} ms"
echo "first frame after:       ${frame_ms} ms (polled every ~${poll_ms} ms)"
echo "CPU idle in the loop:    ${idle}% of one core over 10 s"
echo "CPU idle in the help box: ${help}% of one core over 10 s"
