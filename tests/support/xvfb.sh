# Starting a private Xvfb server, for scripts that drive a game window
# (tests/window/run.sh, tests/dos/run.sh, bench/window.sh). Sourced, not run.
#
# xvfb_start WORK [ARGS...]: starts Xvfb with any further server options
# (bench/window.sh adds -noreset, so that the server does not reset when
# its last client leaves and the next launch connects at once), which picks
# a free display number and writes it to WORK/display; its messages go to
# WORK/xvfb.log. Sets xvfb_pid (the caller's cleanup kills it) and, once
# the server is up, exports DISPLAY and unsets WAYLAND_DISPLAY. Returns 1
# when five tries did not start a server within 10 s each.
xvfb_start() {
    local work=$1 attempt
    shift
    # Two servers started at once (tests run in parallel) can both be told
    # the same free display by -displayfd; the loser says so and exits
    # right after naming it. Such a server is started again.
    for ((attempt = 0; attempt < 5; attempt++)); do
        if xvfb_try "$work" "$@"; then
            export DISPLAY=":$(head -1 "$work/display")"
            unset WAYLAND_DISPLAY
            return 0
        fi
    done
    return 1
}

# xvfb_try WORK [ARGS...]: one start; true when the server named its
# display and is still running half a second later.
xvfb_try() {
    local work=$1 i
    shift
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" \
        3>"$work/display" 2>>"$work/xvfb.log" &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        [[ -s $work/display ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -s $work/display ]]; then
        sleep 0.5
        kill -0 "$xvfb_pid" 2>/dev/null && return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    return 1
}

# xvfb_cleanup: the EXIT trap of those scripts: kills the game ($game_pid)
# and the server ($xvfb_pid) where they run, and removes $work.
xvfb_cleanup() {
    if [[ -n ${game_pid:-} ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
    if [[ -n ${xvfb_pid:-} ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
