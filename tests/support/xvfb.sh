# Starting a private Xvfb server, for scripts that drive a game window
# (tests/window/run.sh, tests/dos/run.sh, bench/window.sh). Sourced, not run.
#
# xvfb_start WORK [ARGS...]: starts Xvfb with any further server options
# (never reset: -noreset, see xvfb_try), which picks a free display number
# and writes it to WORK/display; its messages go to WORK/xvfb.log. Sets
# xvfb_pid (the caller's cleanup kills it) and, once a client has connected
# to it, exports DISPLAY and unsets WAYLAND_DISPLAY. Returns 1 when five
# tries did not give a server that answers a client within 10 s each.
xvfb_start() {
    local work=$1 attempt
    shift
    # Two servers started at once (tests run in parallel) can both be told
    # the same free display by -displayfd; the loser says so and exits
    # right after naming it. Such a server, or one no client reaches, is
    # stopped and started again.
    for ((attempt = 0; attempt < 5; attempt++)); do
        if xvfb_try "$work" "$@"; then
            export DISPLAY=":$(head -1 "$work/display")"
            unset WAYLAND_DISPLAY
            return 0
        fi
        echo "xvfb_start: try $((attempt + 1)) gave no server a client reaches" >>"$work/xvfb.log"
    done
    return 1
}

# xvfb_try WORK [ARGS...]: one start; true when the server named its
# display, listens for it and a client has connected to it.
# -noreset: the server would reset whenever its last client leaves (the
# probe here, a game that ended, an xdotool call), and a program connecting
# during the reset can be turned away.
xvfb_try() {
    local work=$1 i display
    shift
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" \
        3>"$work/display" 2>>"$work/xvfb.log" &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        [[ -s $work/display ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    display=$(head -1 "$work/display")
    if [[ -n $display ]]; then
        for ((i = 0; i < 50; i++)); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            if xvfb_owns "$display" &&
                DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>>"$work/xvfb.log"; then
                return 0
            fi
            sleep 0.2
        done
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    return 1
}

# xvfb_owns DISPLAY: true when our server holds a socket that listens for
# the display, so that the client that answered spoke to it and not to
# another test's. (With -displayfd Xvfb takes no lock file.)
xvfb_owns() {
    local sockets fd
    sockets=$(awk -v path="/tmp/.X11-unix/X$1" '$8 == path || $8 == "@" path { print "socket:[" $7 "]" }' \
        /proc/net/unix)
    [[ -n $sockets ]] || return 1
    for fd in /proc/"$xvfb_pid"/fd/*; do
        if grep -qxF -e "$(readlink "$fd")" <<<"$sockets"; then
            return 0
        fi
    done
    return 1
}

# xvfb_pointer_home: the pointer to the middle of the screen, away from
# where a new window appears, as a reset of the server would put it: the
# server is not reset between programs (-noreset), and a program whose
# window opens under the pointer gets no motion when it is moved to where it
# already is.
xvfb_pointer_home() {
    local width height
    read -r width height < <(xdotool getdisplaygeometry)
    xdotool mousemove "$((width / 2))" "$((height / 2))"
}

# process_report NAME PID LOG...: sets process_report, for a failure message
# when a program showed no window, to whether it still runs or how it ended
# and the end of each log (the exit status only outside a subshell: only
# the program's parent can learn it).
process_report() {
    local name=$1 pid=$2 status=0 log
    shift 2
    if kill -0 "$pid" 2>/dev/null; then
        process_report="$name (pid $pid) is still running"
    else
        wait "$pid" 2>/dev/null || status=$?
        process_report="$name has ended"
        if (( BASH_SUBSHELL > 0 )); then
            : # only the program's parent learns how it ended
        elif (( status > 128 && status != 255 )); then
            process_report+=", killed by SIG$(kill -l "$((status - 128))")"
        else
            process_report+=" with status $status"
        fi
    fi
    for log in "$@"; do
        process_report+=$'\n'"The end of $(basename "$log"):"$'\n'
        process_report+=$(tail -n 15 "$log" 2>/dev/null | sed 's/^/  | /')
    done
}

# program_under_test NAME: from here on every failure (fail, script.sh)
# describes the program under test, NAME, while $game_pid is set: whether
# it still runs or how it ended, and the end of each log in the game_logs
# array (empty until the caller fills it). A command that fails unchecked
# (an xdotool call on a window that has gone) ends the test through fail
# too, which tells what the program did.
program_under_test() {
    program_name=$1
    game_logs=()
    fail_show() {
        if [[ -n ${game_pid:-} ]]; then
            process_report "$program_name" "$game_pid" "${game_logs[@]}"
            echo "$process_report"
        fi
    }
    set -E
    trap 'fail "line $LINENO: a command failed with status $?"' ERR
}

# xvfb_cleanup: the EXIT trap of those scripts: kills the game ($game_pid)
# and the server ($xvfb_pid) where they run, and removes $work.
xvfb_cleanup() {
    if [[ -n ${game_pid:-} ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
    if [[ -n ${xvfb_pid:-} ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
