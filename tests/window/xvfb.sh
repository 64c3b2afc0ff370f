# Starting a private Xvfb server, for scripts that drive a game window
# (tests/window/run.sh, tests/dos/run.sh, bench/window.sh). Sourced, not run.
#
# xvfb_start WORK [ARGS...]: starts Xvfb with any further server options
# (bench/window.sh adds -noreset, so that the server does not reset when
# its last client leaves and the next launch connects at once), which picks
# a free display number and writes it to WORK/display; its messages go to
# WORK/xvfb.log. Sets xvfb_pid (the caller's cleanup kills it) and, once
# the server is up, exports DISPLAY and unsets WAYLAND_DISPLAY. Returns 1
# when the server did not start within 10 s or died first.
xvfb_start() {
    local work=$1 i
    shift
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        [[ -s $work/display ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s $work/display ]] || return 1
    export DISPLAY=":$(head -1 "$work/display")"
    unset WAYLAND_DISPLAY
}

# xvfb_cleanup: the EXIT trap of those scripts: kills the game ($game_pid)
# and the server ($xvfb_pid) where they run, and removes $work.
xvfb_cleanup() {
    if [[ -n ${game_pid:-} ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
    if [[ -n ${xvfb_pid:-} ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
