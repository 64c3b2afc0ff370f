# shellcheck shell=bash
# What the test scripts share besides the X server (xvfb.sh), the window
# driver (window_driver.sh) and the HTTP server (http_server.sh): failing
# with the evidence kept, waiting for a condition, the runner's shots and
# the check that each step of a script changes the screen.
# Sourced, not run.
#
# The scripts set work (their scratch folder) and, to keep it when they
# fail, keep (where it is copied).

# fail MESSAGE...: prints "FAIL: MESSAGE" and exits 1. Before that it calls
# fail_show when the script defines it (to print a program's output or
# log), and copies $work to $keep when keep is set, leaving out the names
# in keep_skip (such as a browser profile).
fail() {
    # Once: a failure inside a command substitution fails its caller too.
    if [[ -n ${work:-} ]]; then
        [[ -e $work/failed ]] && exit 1
        : >"$work/failed" 2>/dev/null || true
    fi
    echo "FAIL: $*" >&2
    if declare -F fail_show >/dev/null; then
        fail_show >&2 || true
    fi
    if [[ -n ${keep:-} && -n ${work:-} ]]; then
        rm -rf "$keep"
        cp -r "$work" "$keep" 2>/dev/null || true
        local name
        for name in ${keep_skip:-}; do
            # shellcheck disable=SC2086 # the names may be patterns
            rm -rf "${keep:?}"/$name
        done
        echo "(captures and outputs kept in $keep)" >&2
    fi
    exit 1
}

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until
# it succeeds (status 0) or SECONDS have passed (status 1).
wait_until() {
    local tenths=$(($1 * 10)) i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# sim_play DIR OUTPUT RUNNER-ARGUMENTS...: runs the headless runner ($sim)
# in DIR, where its script's shots land, with its standard output in
# OUTPUT; fails the test when it ends with an error.
# shellcheck disable=SC2154 # sim is set by the script that sources this
sim_play() {
    local dir=$1 output=$2 status=0
    shift 2
    (cd "$dir" && "$sim" "$@" >"$output") || status=$?
    [[ $status == 0 ]] || fail "ninegrid-sim $* ended with status $status"
}

# screens_all_differ DIR NAME...: fails unless each shot DIR/NAME.png
# differs from the one before it. A step that leaves the screen as it was
# proves nothing when screens are compared after it.
screens_all_differ() {
    local dir=$1 previous="" name
    shift
    for name in "$@"; do
        if [[ -n $previous ]] && cmp -s "$dir/$previous.png" "$dir/$name.png"; then
            fail "the runner shows the same screen for $previous and $name"
        fi
        previous=$name
    done
}
