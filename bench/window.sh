#!/usr/bin/env bash
# Measures the window front end against sgt-solo, the sudoku of Debian's
# sgt-puzzles (GTK), used here only as a yardstick (installed if missing;
# nothing of ours needs it). Both run under one Xvfb, launched in turns,
# several times each; the table gives medians:
#   - start-up: from the start of the program to the MapNotify of the window
#     it keeps, and to the first picture in it (timed by window-launch);
#   - resident memory (VmRSS) 3 s after the start;
#   - CPU time (all threads, from /proc/PID/task/*/schedstat) over 10 s of
#     idling with the pointer resting on the window: in the game's loop, and
#     with its help box open (F1; sgt-solo has no such state);
#   - click to frame: in a 320x240 game window (small, so one xwd capture
#     takes a few ms), from the return of `xdotool click` on a digit button
#     to the end of the first xwd capture in which the window has changed.
#     The capture's own time is in the figure, so it is an upper bound.
# Usage: bench/window.sh [BUILD-DIR]   (default: build)
# LAUNCHES (default 5) launches of each program, CLICKS (default 9) clicks.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source-path=SCRIPTDIR/.. source=tests/support/xvfb.sh
source tests/support/xvfb.sh
build=${1:-build}
game=$build/ninegrid
launcher=$build/tests/window/window-launch
solo=/usr/games/sgt-solo
launches=${LAUNCHES:-5}
clicks=${CLICKS:-9}
[[ -x $game && -x $launcher ]] ||
    { echo "no $game or $launcher: build first (scripts/build $build)" >&2; exit 1; }
for tool in Xvfb xdotool xwd; do
    command -v $tool >/dev/null || { echo "$tool is not installed (scripts/deps test)" >&2; exit 1; }
done
if [[ ! -x $solo ]]; then
    apt-get install -y sgt-puzzles >/dev/null
fi

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
trap xvfb_cleanup EXIT
xvfb_start "$work" || { echo "Xvfb did not start: $(tail -3 "$work/xvfb.log")" >&2; exit 1; }
sleep 0.5 # let the server settle before the first clock starts

# Microseconds on the wall clock, without starting a process.
now_us() { echo $((${EPOCHREALTIME/./})); }

# launch NAME COMMAND...: starts the program under window-launch and waits
# for its picture. Sets game_pid, launcher_pid, started_us, wid and appends
# the start-up times to $work/NAME.map and $work/NAME.frame.
launch() {
    local name=$1 map frame
    shift
    rm -f "$work/launch" # emptied here: the job's own redirection may come late
    started_us=$(now_us)
    "$launcher" "$work/$name.log" "$@" >>"$work/launch" &
    launcher_pid=$!
    while [[ ! -s $work/launch ]]; do
        kill -0 "$launcher_pid" 2>/dev/null ||
            { echo "$name showed no window: $(cat "$work/$name.log")" >&2; exit 1; }
        sleep 0.05
    done
    read -r game_pid map frame wid <"$work/launch"
    echo "$map" >>"$work/$name.map"
    echo "$frame" >>"$work/$name.frame"
}

# Ends the launched program with SIGTERM (the game then quits as on ESC).
finish() {
    kill -TERM "$game_pid" 2>/dev/null || true
    local deadline=$((SECONDS + 5))
    while kill -0 "$game_pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$launcher_pid" 2>/dev/null || true
    game_pid=""
}

# CPU time of all the program's threads so far, in nanoseconds.
cpu_ns() {
    local total=0 ns _ file
    for file in /proc/"$game_pid"/task/*/schedstat; do
        read -r ns _ <"$file" 2>/dev/null && total=$((total + ns))
    done
    echo "$total"
}

# Appends the CPU use over 10 s, in percent of one core, to FILE.
idle_cpu() {
    local before after
    before=$(cpu_ns)
    sleep 10
    after=$(cpu_ns)
    awk -v ns=$((after - before)) 'BEGIN { printf "%.3f\n", ns / 1e9 / 10 * 100 }' >>"$1"
}

# Appends VmRSS in MB, read 3 s after the start, to FILE.
rss_at_3s() {
    local wait_us=$((started_us + 3000000 - $(now_us)))
    ((wait_us <= 0)) || sleep "$(awk -v u=$wait_us 'BEGIN { print u / 1e6 }')"
    kill -0 "$game_pid" 2>/dev/null ||
        { echo "$game_pid ended early: $(cat "$work"/*.log)" >&2; exit 1; }
    awk '/^VmRSS:/ { printf "%.1f\n", $2 / 1024 }' "/proc/$game_pid/status" >>"$1"
}

# Rests the pointer on the middle of the window and lets it settle.
pointer_on_window() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2))
    sleep 1
}

capture() { xwd -silent -id "$wid" >"$1"; }

# One launch of each first, not counted: it fills the file cache, and the
# first GTK program on a new X server probes OpenGL (loading Mesa) to leave
# its choice of visuals on the root window for every later one, as on a
# desktop where some GTK program has run before.
for program in "$game" "$solo"; do
    launch warm-up "$program"
    sleep 1
    finish
done
rm "$work"/warm-up.*

for ((run = 0; run < launches; run++)); do
    launch ninegrid "$game"
    rss_at_3s "$work/ninegrid.rss"
    pointer_on_window
    idle_cpu "$work/ninegrid.idle"
    capture "$work/before_help.xwd"
    xdotool key F1
    sleep 1
    capture "$work/help.xwd"
    cmp -s "$work/before_help.xwd" "$work/help.xwd" &&
        { echo "F1 did not open the help box" >&2; exit 1; }
    idle_cpu "$work/ninegrid.help"
    finish

    launch solo "$solo"
    rss_at_3s "$work/solo.rss"
    pointer_on_window
    idle_cpu "$work/solo.idle"
    finish
done

# Click to frame, clicking the digit buttons 1 and 2 in turn (centres at
# screen pixels (44, 19) and (44, 39)) so that every click changes them.
launch latency "$game"
xdotool windowsize "$wid" 320 240
sleep 0.5
capture_us=()
for ((click = 0; click < clicks; click++)); do
    y=$((click % 2 == 0 ? 23 : 47))
    xdotool mousemove --window "$wid" 44 "$y"
    sleep 0.3
    capture "$work/base.xwd"
    xdotool click --delay 0 1
    clicked=$(now_us)
    while true; do
        begin=$(now_us)
        capture "$work/after.xwd"
        done_us=$(now_us)
        capture_us+=($((done_us - begin)))
        cmp -s "$work/base.xwd" "$work/after.xwd" || break
        ((done_us - clicked < 2000000)) || { echo "a click showed no change within 2 s" >&2; exit 1; }
    done
    echo $(((done_us - clicked + 500) / 1000)) >>"$work/latency.ms"
done
finish
printf '%s\n' "${capture_us[@]}" | awk '{ print int(($1 + 500) / 1000) }' >"$work/capture.ms"

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

map=$(median "$work/ninegrid.map") solo_map=$(median "$work/solo.map")
frame=$(median "$work/ninegrid.frame") solo_frame=$(median "$work/solo.frame")
rss=$(median "$work/ninegrid.rss") solo_rss=$(median "$work/solo.rss")
idle=$(median "$work/ninegrid.idle") solo_idle=$(median "$work/solo.idle")
help=$(median "$work/ninegrid.help")
echo "Medians of $launches launches each, $clicks clicks:"
echo
echo "| figure | ninegrid | sgt-solo | ratio | goal |"
echo "|---|---|---|---|---|"
echo "| window mapped after start | $map ms | $solo_map ms | $(ratio "$map" "$solo_map") | ≤ 0.5 |"
echo "| first picture after start | $frame ms | $solo_frame ms | $(ratio "$frame" "$solo_frame") | |"
echo "| VmRSS 3 s after start | $rss MB | $solo_rss MB | $(ratio "$rss" "$solo_rss") | ≤ 0.5 |"
echo "| CPU idle 10 s, play loop | $idle % | $solo_idle % | $(ratio "$idle" "$solo_idle") | ≤ 0.2 % |"
echo "| CPU idle 10 s, help box open | $help % | | | ≤ 0.2 % |"
echo "| click to frame (upper bound) | $(median "$work/latency.ms") ms | | | one refresh |"
echo
echo "(CPU in % of one core; one xwd capture of the 320x240 window: median $(median "$work/capture.ms") ms)"
