#!/usr/bin/env bash
# NINEGRID.COM in DOSBox, checked against the headless runner.
#
# Usage: run.sh DOS-FOLDER NINEGRID-SIM DOS-COMPARE NINEGRID-LEV
#
# 1. Headless (SDL's dummy video driver): the start-up texts and exit
#    statuses: the usage text for a bad command line, a missing library
#    named on the command line, and the program started from another
#    directory without its library, which names it by its DOS path. The
#    texts must be the runner's, with CR LF line ends.
# 2. Under Xvfb, driven with xdotool, in VGA and with /cga: the first
#    screen, a digit button, a cell, a right-click note, F5, C, F7 and ESC.
#    Each DOSBox capture (ctrl+F5, an indexed PNG of the 320x200 screen)
#    must equal the runner's shot of the same step, apart from the corner
#    where both park their mouse cursor; the saved game must equal the
#    runner's byte for byte. Standard output goes to a file, so the saved-game
#    boxes of both F5s land there ("GAME SAVED" twice: DOS rename does not
#    replace, so the second save is the harder one) before the exit banner.
# 3. Under Xvfb, started in its folder as NINEGRID EXPERT.LEV: the screen is
#    the runner's with the same library, before and after a move.
# The game seeds its random numbers with the time of day, and the library
# holds one puzzle that reads differently turned: the runner plays at the
# times that give each orientation and the DOS capture picks one.
# Skipped (tests/support/skip.sh) when DOSBox or Xvfb is missing or cannot
# start. DOSBox gets SDL's dummy audio driver in every phase, besides its
# own sound devices being off, so that it opens no sound device of the host.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../support/xvfb.sh
source "$here/../support/xvfb.sh"
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$here/../support/script.sh"
# shellcheck source-path=SCRIPTDIR source=../support/skip.sh
source "$here/../support/skip.sh"
# shellcheck source-path=SCRIPTDIR source=../support/dosbox.sh
source "$here/../support/dosbox.sh"
export SDL_AUDIODRIVER=dummy

dos_folder=$1
sim=$2
compare=$3
lev=$4

work=$(mktemp -d)
keep=$PWD/dos-dosbox-failure
# shellcheck disable=SC2034 # read by xvfb_cleanup
xvfb_pid=""
game_pid=""
trap xvfb_cleanup EXIT

program_under_test DOSBox

command -v dosbox >/dev/null || test_skip "dosbox is not installed"

# --- Fixtures ----------------------------------------------------------------
# One puzzle, row by row, not the same turned by 180 degrees; the cells the
# script clicks (second and third of the top row) are empty either way.
puzzle=100000003000200000007000000900000000000050000000000000000000700000002000300000001
[[ $puzzle != "$(rev <<<"$puzzle")" ]] || fail "the fixture puzzle reads the same turned"
echo "$puzzle" >"$work/one.txt"
"$lev" pack "$work/one.txt" "$work/one.lev" || fail "ninegrid-lev cannot pack the fixture"

# The DOS drive C: the game in C:\GAME, started from C:\.
drive=$work/c
mkdir -p "$drive/GAME"
cp "$dos_folder/NINEGRID.COM" "$dos_folder/NINEGRID.DAT" "$drive/GAME/"
# The runner's program directory, with the same files.
simdir=$work/sim
mkdir -p "$simdir"
cp "$work/one.lev" "$simdir/ninegrid.lev"
cp "$dos_folder/NINEGRID.DAT" "$simdir/ninegrid.dat"

# dosbox_conf FILE LINES...: a configuration whose autoexec mounts the
# drive, runs the lines in C:\ and leaves DOSBox.
dosbox_conf() {
    local file=$1
    shift
    dosbox_write_conf "$file" cycles=max "mount c \"$drive\"" "c:" "$@"
}

# --- 1. Start-up texts and exit statuses, headless ---------------------------
# name | command line in C:\ | the runner's arguments (for the text) | status
cases=(
    "usage|GAME\\NINEGRID.COM /x|/x|0"
    "upper|GAME\\NINEGRID.COM /CGA|/CGA|0"
    "twopaths|GAME\\NINEGRID.COM A.LEV B.LEV|A.LEV B.LEV|0"
    "named|GAME\\NINEGRID.COM NOSUCH.LEV|-|1"
    "nolib|GAME\\NINEGRID.COM|-|1"
)
lines=()
for entry in "${cases[@]}"; do
    IFS='|' read -r name command _ _ <<<"$entry"
    upper=${name^^}
    # DOSBox opens a redirection even when the IF is false, so each answer
    # has its own file: one of them holds the status.
    lines+=("$command >${upper:0:8}.OUT"
        "if errorlevel 1 echo 1 >${upper:0:8}.ST1"
        "if not errorlevel 1 echo 0 >${upper:0:8}.ST0")
done
dosbox_conf "$work/texts.conf" "${lines[@]}"
# DOSBox ignores SIGTERM.
status=0
SDL_VIDEODRIVER=dummy timeout -s KILL 120 \
    dosbox -conf "$work/texts.conf" -noconsole >"$work/dosbox_texts.log" 2>&1 || status=$?
[[ $status == 0 ]] || fail "DOSBox did not run the start-up cases (status $status); the end of" \
    "its output:"$'\n'"$(tail -n 15 "$work/dosbox_texts.log" | sed 's/^/  | /')"

expected_text() {
    case $1 in
    named) printf "Error: failed to load level data 'NOSUCH.LEV'\n" ;;
    nolib) printf "Error: failed to load level data 'C:\\\\GAME\\\\ninegrid.lev'\n" ;;
    *)
        # shellcheck disable=SC2086 # the runner's arguments, split as typed
        (cd "$simdir" && "$sim" --exe-dir "$simdir" -- $2) || true
        ;;
    esac
}

for entry in "${cases[@]}"; do
    IFS='|' read -r name command sim_arguments status <<<"$entry"
    upper=${name^^}
    out=$drive/${upper:0:8}.OUT
    [[ -f $out ]] || fail "$name: '$command' wrote no output"
    got_status=$(cat "$drive/${upper:0:8}.ST0" "$drive/${upper:0:8}.ST1" | tr -dc 0-9)
    [[ $got_status == "$status" ]] || fail "$name: exit status $got_status, not $status"
    # Every line ends with CR LF, and the text is the runner's.
    if ! grep -q $'\r$' "$out"; then
        fail "$name: the output has no CR LF line ends"
    fi
    if sed -e 's/\r$//' "$out" | grep -q $'\r'; then
        fail "$name: a stray CR in the output"
    fi
    expected_text "$name" "$sim_arguments" >"$work/$name.expected"
    [[ -s $work/$name.expected ]] || fail "$name: no expected text"
    sed -e 's/\r$//' "$out" | cmp -s - "$work/$name.expected" ||
        fail "$name: the output differs: $(cat "$out")"
done
echo "ok: start-up texts and exit statuses"

# --- 2. A short game under Xvfb ----------------------------------------------
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    test_skip "Xvfb or xdotool is not installed"
fi
if ! xvfb_start "$work"; then
    test_skip "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
fi
cp "$work/one.lev" "$drive/GAME/NINEGRID.LEV"

# Both park the mouse in the bottom right corner, where the 16x16 square
# that either cursor may cover is left out of the comparison.
park="move 319 199"
mask=(304 184 16 16)
steps=(
    "start|"
    "digit|click 44 99"
    "entry|click 122 27"
    "note|click 140 27 right"
    "saved|key F5"
    "saved2|key F5"
    "cleared|key c"
    "loaded|key F7"
)

# sim_shots MODE TIME: the runner's shots of every step into sim_MODE_TIME/.
sim_shots() {
    local dir=$work/sim_$1_$2 entry name input script=""
    mkdir -p "$dir"
    for entry in "${steps[@]}"; do
        IFS='|' read -r name input <<<"$entry"
        [[ -n $input ]] && script+="$input"$'\n'"$park"$'\n'
        [[ -z $input ]] && script+="$park"$'\n'
        script+="shot $dir/$name.png"$'\n'
    done
    script+="key ESC"$'\n'
    printf '%s' "$script" >"$dir/script.txt"
    rm -f "$simdir/ninegrid.sav"
    local args=()
    [[ $1 == cga ]] && args=(/cga)
    sim_play "$simdir" "$dir/stdout.txt" --script "$dir/script.txt" --exe-dir "$simdir" \
        --time "$2" -- "${args[@]}"
    cp "$simdir/ninegrid.sav" "$dir/ninegrid.sav" || fail "the runner saved no game"
    # Each input before the save changes the screen, or comparing after it
    # would prove nothing; loading brings back the screen that was saved.
    screens_all_differ "$dir" start digit entry note cleared
    "$compare" "$dir/note.png" "$dir/loaded.png" >/dev/null ||
        fail "the runner's $mode game after F7 is not the one saved"
}

# capture: presses ctrl+F5 and prints the name of the new capture (DOSBox
# numbers them in order) once DOSBox has written all of it (its last chunk,
# IEND, is there: a busy machine can show the file half written).
capture() {
    local deadline=$((SECONDS + 10)) before after file
    before=$(find "$work/captures" -name '*.png' | wc -l)
    xdotool key ctrl+F5
    while true; do
        after=$(find "$work/captures" -name '*.png' | wc -l)
        if (( after > before )); then
            file=$(find "$work/captures" -name '*.png' | sort | tail -1)
            if tail -c 12 "$file" | grep -aq IEND; then
                echo "$file"
                return 0
            fi
        fi
        (( SECONDS < deadline )) || fail "DOSBox wrote no whole capture"
        sleep 0.1
    done
}

# expect SHOT: captures until the screen equals the runner's shot.
expect() {
    local shot=$1 deadline=$((SECONDS + 15)) file
    while true; do
        file=$(capture)
        if "$compare" "$file" "$shot" "${mask[@]}" >"$work/compare.txt"; then
            return 0
        fi
        if (( SECONDS >= deadline )); then
            fail "the DOS screen never equalled $shot ($file): $(cat "$work/compare.txt")"
        fi
        sleep 0.3
    done
}

# mouse_to X Y: the mouse at screen pixel (X, Y) of DOSBox's unscaled window.
mouse_to() {
    xdotool mousemove --window "$wid" "$1" "$2"
}

# escape_dosbox RUN: ESC to the game, then waits for DOSBox to end.
escape_dosbox() {
    local end=$((SECONDS + 20))
    xdotool key Escape
    while kill -0 "$game_pid" 2>/dev/null; do
        (( SECONDS < end )) || fail "$1: DOSBox did not end after ESC"
        sleep 0.2
    done
    wait "$game_pid" || true
    game_pid=""
}

play() {
    local mode=$1 run_args=""
    [[ $mode == cga ]] && run_args=" /cga"
    # The runner at the first times of day until both orientations are
    # among its start screens.
    local times=() t second
    for ((second = 0; second < 60; second++)); do
        t=$(printf '00:00:%02d' "$second")
        sim_shots "$mode" "$t"
        times+=("$t")
        if ! "$compare" "$work/sim_${mode}_$t/start.png" "$work/sim_${mode}_00:00:00/start.png" \
            >/dev/null; then
            break
        fi
    done
    (( ${#times[@]} > 1 && second < 60 )) || fail "the runner showed one orientation only"

    rm -f "$drive/GAME/NINEGRID.SAV" "$drive/GAME.OUT"
    dosbox_conf "$work/$mode.conf" "C:\\GAME\\NINEGRID.COM$run_args >GAME.OUT"
    xvfb_pointer_home
    dosbox -conf "$work/$mode.conf" >"$work/dosbox_$mode.log" 2>&1 &
    game_pid=$!
    game_logs=("$work/dosbox_$mode.log")
    wid=$(timeout 20 xdotool search --sync --name DOSBox | head -1) || wid=""
    [[ -n $wid ]] || fail "$mode: no DOSBox window"
    # A capture asked for before the game has set its graphics mode can
    # crash DOSBox (libpng: "Image width is zero"), and a busy machine takes
    # a while to get there: the window takes the mode's 320x200 first.
    local deadline=$((SECONDS + 60))
    while true; do
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        [[ $WIDTH == 320 && $HEIGHT == 200 ]] && break
        (( SECONDS < deadline )) || fail "$mode: the DOSBox window stays ${WIDTH}x$HEIGHT, not 320x200"
        sleep 0.2
    done
    sleep 1
    mouse_to 319 199

    # Which orientation DOSBox drew: the first runner time whose start equals.
    local chosen="" file
    deadline=$((SECONDS + 20))
    while [[ -z $chosen ]]; do
        file=$(capture)
        for t in "${times[@]}"; do
            if "$compare" "$file" "$work/sim_${mode}_$t/start.png" "${mask[@]}" >/dev/null; then
                chosen=$t
                break
            fi
        done
        [[ -n $chosen ]] && break
        (( SECONDS < deadline )) || fail "$mode: the first screen is no runner start screen ($file)"
        # A move made before the game reset its mouse driver is lost (the
        # cursor stays in the middle): move again, by way of a neighbour
        # pixel, as a move to where the pointer already is reports nothing.
        mouse_to 318 198
        mouse_to 319 199
        sleep 0.5
    done
    local dir=$work/sim_${mode}_$chosen entry name input button
    for entry in "${steps[@]:1}"; do
        IFS='|' read -r name input <<<"$entry"
        read -r -a words <<<"$input"
        if [[ ${words[0]} == click ]]; then
            button=1
            [[ ${words[3]:-left} == right ]] && button=3
            mouse_to "${words[1]}" "${words[2]}"
            sleep 0.2
            xdotool click "$button"
            sleep 0.2
            mouse_to 319 199
        else
            case ${words[1]} in
            F5 | F7) xdotool key "${words[1]}" ;;
            *) xdotool type "${words[1]}" ;;
            esac
        fi
        # The saved-game message stands for a second; the board then comes back.
        [[ $name == saved* ]] && sleep 1.5
        expect "$dir/$name.png"
    done
    escape_dosbox "$mode"
    local blank="              " saved="  GAME SAVED  "
    { printf '%s' "$blank$saved$blank$blank$saved$blank"; cat "$dir/stdout.txt"; } >"$work/$mode.expected"
    sed -e 's/\r$//' "$drive/GAME.OUT" | cmp -s - "$work/$mode.expected" ||
        fail "$mode: the output is not two saved-game boxes and the banner: $(cat "$drive/GAME.OUT")"
    cmp "$drive/GAME/NINEGRID.SAV" "$dir/ninegrid.sav" ||
        fail "$mode: the saved game differs from the runner's"
    echo "ok: $mode game, $((${#steps[@]})) screens, saved game and banner equal the runner's (time $chosen)"
}

# --- 3. A move in a puzzle of EXPERT.LEV, named on the command line -------
# Started from the game's folder as README.TXT tells a player. DOSBox takes
# its clock from the host when it starts, and the game seeds with the
# second of the day: the runner, given the same library at each second
# around the start, shows which puzzle DOSBox drew. C:\GAME's NINEGRID.LEV
# stays the one-puzzle library, so that a screen of it proves the argument
# was ignored. The move: digit 5, then the first empty cell, column by column.
# expert_shots TIME: the runner with EXPERT.LEV at TIME into
# sim_expert_TIME/: the start, digit 5, then a click on every cell, column
# by column, with a shot after each.
expert_shots() {
    local dir=$work/sim_expert_$1 script column row
    mkdir -p "$dir"
    script="$park"$'\n'"shot $dir/start.png"$'\n'"click 44 99"$'\n'"$park"$'\n'"shot $dir/digit.png"$'\n'
    for ((column = 0; column < 9; column++)); do
        for ((row = 0; row < 9; row++)); do
            script+="click $((90 + 21 * column + column / 3 + 11)) $((17 + 18 * row + row / 3 + 9))"$'\n'
            script+="$park"$'\n'"shot $dir/cell_${column}_$row.png"$'\n'
        done
    done
    script+="key ESC"$'\n'
    printf '%s' "$script" >"$dir/script.txt"
    sim_play "$simdir" "$dir/stdout.txt" --script "$dir/script.txt" --exe-dir "$simdir" \
        --time "$1" -- EXPERT.LEV
}

expert() {
    cp "$dos_folder/EXPERT.LEV" "$drive/GAME/"
    cp "$dos_folder/EXPERT.LEV" "$simdir/"
    rm -f "$drive/GAME/NINEGRID.SAV" "$drive/GAME/EXPERT.OUT"
    dosbox_conf "$work/expert.conf" "cd GAME" "NINEGRID EXPERT.LEV >EXPERT.OUT"
    local first last
    first=$(date +%s)
    dosbox -conf "$work/expert.conf" >"$work/dosbox_expert.log" 2>&1 &
    game_pid=$!
    wid=$(timeout 20 xdotool search --sync --name DOSBox | head -1) || fail "expert: no DOSBox window"
    [[ -n $wid ]] || fail "expert: no DOSBox window"
    sleep 1
    mouse_to 319 199

    # Captures until the screen is the runner's at one of the seconds from
    # before DOSBox started to the capture.
    local file second t dir chosen="" column row deadline=$((SECONDS + 20))
    while true; do
        file=$(capture)
        last=$(date +%s)
        for ((second = first - 2; second <= last + 1; second++)); do
            t=$(date -d "@$second" +%H:%M:%S)
            [[ -f $work/sim_expert_$t/start.png ]] || expert_shots "$t"
            if "$compare" "$file" "$work/sim_expert_$t/start.png" "${mask[@]}" >/dev/null; then
                chosen=$t
                break 2
            fi
        done
        (( SECONDS < deadline )) || fail "expert: the screen ($file) is no runner screen of" \
            "EXPERT.LEV at $(date -d "@$first" +%T) to $(date -d "@$last" +%T)"
        # A move made before the game set up its mouse driver may be lost:
        # move again, by way of a neighbour pixel.
        mouse_to 318 198
        mouse_to 319 199
        sleep 0.5
    done
    dir=$work/sim_expert_$chosen
    "$compare" "$dir/start.png" "$work/sim_vga_00:00:00/start.png" "${mask[@]}" >/dev/null &&
        fail "expert: the runner's EXPERT.LEV screen is the one-puzzle library's"

    # The first cell whose click changed the runner's screen is empty.
    local previous=$dir/digit.png target=""
    for ((column = 0; column < 9; column++)); do
        for ((row = 0; row < 9; row++)); do
            if ! "$compare" "$previous" "$dir/cell_${column}_$row.png" >/dev/null; then
                target="$column $row"
                break 2
            fi
            previous=$dir/cell_${column}_$row.png
        done
    done
    [[ -n $target ]] || fail "expert: no click of the runner put a digit in"
    read -r column row <<<"$target"
    mouse_to 44 99
    sleep 0.2
    xdotool click 1
    sleep 0.2
    mouse_to $((90 + 21 * column + column / 3 + 11)) $((17 + 18 * row + row / 3 + 9))
    sleep 0.2
    xdotool click 1
    sleep 0.2
    mouse_to 319 199
    expect "$dir/cell_${column}_$row.png"
    escape_dosbox expert
    sed -e 's/\r$//' "$drive/GAME/EXPERT.OUT" | cmp -s - "$dir/stdout.txt" ||
        fail "expert: the output is not the runner's banner: $(cat "$drive/GAME/EXPERT.OUT")"
    echo "ok: EXPERT.LEV from the command line: the runner's puzzle (time $chosen), digit 5 in" \
        "column $column, row $row"
}

mkdir -p "$work/captures"
play vga
play cga
expert
echo "PASS: NINEGRID.COM in DOSBox matched the runner"
