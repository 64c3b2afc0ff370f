#!/usr/bin/env bash
# The installed game started with a library, as a player does it:
# cmake --install into a DESTDIR, then
#   - the desktop entry validates and has an action for each library of
#     one difficulty, each naming the installed library by its full path;
#   - each action's command line (the prefix moved into the DESTDIR, the
#     game found on PATH as a menu finds it) starts the installed game
#     under Xvfb, and its window shows the screen the installed runner
#     shows for that library at the second the game started;
#   - `ninegrid easy.lev` from an empty folder plays the installed
#     easy.lev, and `ninegrid nosuch.lev` gets the game's error, status 1.
# The game seeds its puzzle choice with the second of the day, so the
# runner is tried at every second from just before the start to the
# capture. Skipped (tests/support/skip.sh) when Xvfb is missing or does not start.
# Usage: player_test.sh BUILD_DIR PREFIX GAME_BINDIR GAME_DATA_DIR DATAROOTDIR WINDOW-COMPARE
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../support/xvfb.sh
source "$here/../support/xvfb.sh"
# shellcheck source-path=SCRIPTDIR source=../support/window_driver.sh
source "$here/../support/window_driver.sh"
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$here/../support/script.sh"
# shellcheck source-path=SCRIPTDIR source=../support/skip.sh
source "$here/../support/skip.sh"
build=$(cd "$1" && pwd)
prefix=$2
game_bin=$prefix/$3
data=$prefix/$4
share=$prefix/$5
compare=$6
work=$(mktemp -d)
keep=$PWD/install-player-failure
xvfb_pid=""
game_pid=""
trap xvfb_cleanup EXIT
root=$work/root
# On failure, the standard error of the game's latest run.
fail_show() {
    if [[ -n ${run:-} && -f $work/$run.err ]]; then
        echo "the game's standard error: $(cat "$work/$run.err")"
    fi
}

DESTDIR=$root cmake --install "$build" >"$work/install.log"
DESTDIR=$root cmake --install "$build" --component sim >>"$work/install.log"
entry=$root$share/applications/ninegrid.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"

# The actions: "id|Name|Exec" for each [Desktop Action id] group.
mapfile -t actions < <(awk '
    /^\[Desktop Action / { id = $3; sub(/\]$/, "", id); name = ""; exec_line = ""; next }
    /^\[/ { id = "" }
    id != "" && /^Name=/ { name = substr($0, 6) }
    id != "" && /^Exec=/ { exec_line = substr($0, 6) }
    id != "" && name != "" && exec_line != "" { print id "|" name "|" exec_line; id = "" }
' "$entry")
listed=$(sed -n 's/^Actions=//p' "$entry")
[[ $listed == "easy;medium;hard;expert;" ]] || fail "Actions= lists '$listed'"
(( ${#actions[@]} == 4 )) || fail "${#actions[@]} action groups, not 4: ${actions[*]}"

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    test_skip "Xvfb or xdotool is not installed"
fi
# -noreset: the server stays up between the clients that come and go.
if ! xvfb_start "$work" -noreset; then
    test_skip "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
fi
# The server answers a client before any game is started.
x_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
wait_until 5 x_answers || fail "the X server on $DISPLAY does not answer"

home=$work/home
mkdir -p "$home"
export HOME=$home
unset XDG_DATA_HOME
export PATH=$root$game_bin:$PATH
cd "$work"

# capture RUN: the window's area of the screen as RUN.ppm (see
# tests/window/run.sh for why the root window is captured).
capture() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xwd -silent -root >"$work/$1.xwd" && xwdtopnm "$work/$1.xwd" 2>/dev/null |
        pnmcut -left "$X" -top "$Y" -width "$WIDTH" -height "$HEIGHT" >"$work/$1.ppm"
}

# plays RUN LIBRARY COMMAND...: runs the command in the current directory,
# and waits until its window shows the runner's screen for LIBRARY (a full
# path) at one of the seconds since the start; then ends it with ESC, which
# must give the runner's exit banner and status 0.
plays() {
    local run=$1 library=$2 first last second t shot chosen="" deadline
    shift 2
    first=$(date +%s)
    "$@" >"$work/$run.out" 2>"$work/$run.err" &
    game_pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ninegrid$' | head -1) ||
        fail "$run: no window named Ninegrid appeared"
    [[ -n $wid ]] || fail "$run: no window named Ninegrid appeared"
    # The mouse on screen pixel (160, 100), where the runner puts it.
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove --window "$wid" $((321 * WIDTH / 640)) $((201 * HEIGHT / 400))
    deadline=$((SECONDS + 20))
    while [[ -z $chosen ]]; do
        sleep 0.3
        capture "$run" || continue
        last=$(date +%s)
        for ((second = first - 1; second <= last; second++)); do
            t=$(date -d "@$second" +%H:%M:%S)
            shot=$work/${run}_${t//:/}.ppm
            if [[ ! -f $shot ]]; then
                printf 'move 160 100\nshot %s.png\nkey ESC\n' "${shot%.ppm}" >"$work/script.txt"
                ninegrid-sim --script "$work/script.txt" --time "$t" -- "$library" \
                    >"$work/sim_play.out" || fail "$run: the runner failed: $(cat "$work/sim_play.out")"
                pngtopnm "${shot%.ppm}.png" >"$shot"
            fi
            if "$compare" "$work/$run.ppm" "$shot" >/dev/null; then
                chosen=$t
                break
            fi
        done
        (( SECONDS < deadline )) || fail "$run: the window shows no screen of $library"
    done
    xdotool key Escape
    expect_orderly_end "$run"
    echo "ok: $run shows the runner's puzzle of $(basename "$library") at $chosen"
}

for action in "${actions[@]}"; do
    IFS='|' read -r id name command <<<"$action"
    [[ $name == "${id^}" ]] || fail "action $id is named '$name'"
    [[ $command == "ninegrid \"$data/$id.lev\"" ]] || fail "action $id runs '$command'"
    # The command line as the menu splits it, the prefix inside the DESTDIR.
    words=()
    eval "words=(${command//$prefix/$root$prefix})"
    plays "action_$id" "$root$data/$id.lev" "${words[@]}"
done

# A library by its bare name from an empty folder: the installed one. A
# name found nowhere still gets the game's own error and status 1.
mkdir "$work/empty"
cd "$work/empty"
plays by_name "$root$data/easy.lev" ninegrid easy.lev
status=0
ninegrid nosuch.lev >"$work/nosuch.out" 2>"$work/nosuch.err" || status=$?
[[ $status == 1 && $(cat "$work/nosuch.out") == "Error: failed to load level data 'nosuch.lev'" ]] ||
    fail "nosuch.lev: status $status, output '$(cat "$work/nosuch.out")'"
[[ -z $(ls -A "$work/empty") ]] || fail "the game left files in the current folder: $(ls -A)"
echo "PASS: the desktop entry's four actions and a library by name start the installed libraries"
