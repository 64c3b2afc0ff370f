# shellcheck shell=bash disable=SC2154 # the caller sets the variables named below
# Driving the game window under Xvfb, for tests/window/run.sh and
# tests/window/fullscreen.sh. Sourced, not run. The caller sets game (the
# program), lib (the library it plays), compare (window-compare), work,
# game_asan (ASAN_OPTIONS for the game) and a fail function, and has the
# runner's screens as $work/NAME.ppm and its output as $work/sim_play.out.

start_game() {
    xvfb_pointer_home
    ASAN_OPTIONS="$game_asan" "$game" "$lib" >"$work/$1.out" 2>"$work/$1.err" &
    game_pid=$!
    # For the caller's fail, which reports the game while game_pid is set.
    game_logs=("$work/$1.out" "$work/$1.err")
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ninegrid$' | head -1) || wid=""
    [[ -n $wid ]] || fail "$1: no window named Ninegrid appeared"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    (( WIDTH * 3 == HEIGHT * 4 )) || fail "$1: the window is ${WIDTH}x$HEIGHT, not 4:3"
}

# Window coordinates of the centre of screen pixel (X, Y) on the 4:3 area.
at() {
    local aw=$WIDTH ah=$HEIGHT
    if (( WIDTH * 3 >= HEIGHT * 4 )); then aw=$(( HEIGHT * 4 / 3 )); else ah=$(( WIDTH * 3 / 4 )); fi
    echo $(( (WIDTH - aw) / 2 + (2 * $1 + 1) * aw / 640 )) $(( (HEIGHT - ah) / 2 + (2 * $2 + 1) * ah / 400 ))
}

# Waits until the window shows the runner's screen NAME. The capture is the
# screen where the window is: SDL gives the window a DirectColor
# visual, whose colormap xwdtopnm misreads for `xwd -id`, while the root
# window's TrueColor pixels are exactly what the window put there.
expect() {
    local name=$1 deadline=$((SECONDS + 20))
    while true; do
        if xwd -silent -root >"$work/capture.xwd" 2>/dev/null &&
            xwdtopnm "$work/capture.xwd" 2>/dev/null |
            pnmcut -left "$X" -top "$Y" -width "$WIDTH" -height "$HEIGHT" >"$work/capture.ppm" &&
            "$compare" "$work/capture.ppm" "$work/$name.ppm" "$work/diff_$name.ppm" \
                >"$work/compare.txt"; then
            return 0
        fi
        if (( SECONDS >= deadline )); then
            cp "$work/capture.ppm" "$work/window_$name.ppm" 2>/dev/null || true
            fail "the window never showed the screen '$name': $(cat "$work/compare.txt" 2>/dev/null)"
        fi
        sleep 0.1
    done
}

# Waits for the game to end; checks status 0 and the same banner as the runner.
expect_orderly_end() {
    local run=$1 deadline=$((SECONDS + 20)) status=0
    while kill -0 "$game_pid" 2>/dev/null; do
        (( SECONDS < deadline )) || fail "$run: the game did not end"
        sleep 0.1
    done
    wait "$game_pid" || status=$?
    game_pid=""
    [[ $status == 0 ]] || fail "$run: exit status $status ($(cat "$work/$run.err"))"
    cmp -s "$work/$run.out" "$work/sim_play.out" ||
        fail "$run: the output differs from the runner's: $(cat "$work/$run.out")"
}

# Resizes the window (no window manager: the X server just does it) and
# waits until the new size is in effect.
resize() {
    local deadline=$((SECONDS + 10))
    xdotool windowsize "$wid" "$1" "$2"
    while true; do
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        [[ $WIDTH == "$1" && $HEIGHT == "$2" ]] && return 0
        (( SECONDS < deadline )) || fail "the window did not take the size $1x$2"
        sleep 0.1
    done
}
