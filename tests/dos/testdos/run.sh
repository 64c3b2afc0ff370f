#!/usr/bin/env bash
# NINEGRID.COM under the test DOS in Bochs, which enforces segment limits as
# a 386 does, checked against the headless runner.
#
# Usage: run.sh PART TESTDOS.BIN TESTDOS-HOST DOS-FOLDER NINEGRID-SIM DOS-COMPARE NINEGRID-LEV
#
# game:  a short game (digit, entry, erase, note, help, save, clear, load, new, a
#        win from a nearly solved library, ESC) in VGA, with /cga, on a
#        machine without VGA, and in VGA and with /cga again with the limits
#        reset to 64 KB after every service call and from a fast timer.
#        Every shot must equal the runner's byte for byte, but where the
#        runner draws a text box that the test DOS's standard output (a
#        file, as with "> GAME.OUT") does not; the saved game must equal the
#        runner's; standard output must be the boxes' texts, then the
#        runner's own output; the display must be back in text mode.
# break: Ctrl+C in play and in the help box, Ctrl+Break in play: the game
#        ends at once with status 0, back in text mode. A saved game whose
#        drive is not ready: the critical error is answered Fail and F7
#        leaves the board as the runner leaves it without a saved game.
# texts: the start-up texts and statuses of the DOSBox test.
# Exit 77 (skip) when Bochs is not installed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../../support/script.sh
source "$here/../../support/script.sh"
part=$1
loader=$2
host=$3
dos_folder=$4
sim=$5
compare=$6
lev=$7

# One run takes seconds; a hung one is stopped well before the test's timeout.
export BOCHS_TIMEOUT=${BOCHS_TIMEOUT:-120}
work=$(mktemp -d)
keep=$PWD/dos-bochs-$part-failure
trap 'rm -rf "$work"' EXIT

# bochs OUTDIR DIR SCRIPT [options] [-- arguments]: the program's status in
# $status; the test DOS's notes and Bochs's last words shown on a failure.
bochs() {
    local outdir=$1 dir=$2 script=$3
    shift 3
    status=0
    "$here/play.sh" "$loader" "$host" "$dir" "$script" "$outdir" "$@" 2>"$outdir.err" ||
        status=$?
    if (( status == 77 )); then
        cat "$outdir.err"
        exit 77
    fi
    if [[ ! -f $outdir/testdos.txt ]] || ! grep -q '^status ' "$outdir/testdos.txt"; then
        cat "$outdir.err" >&2
        grep -a -E 'PANIC|ERROR' "$outdir/bochs.log" 2>/dev/null | head -5 >&2 || true
        fail "$(basename "$outdir"): the run did not end through DOS"
    fi
}

# runner OUTDIR DIR SCRIPT [runner options]: the shots into OUTDIR.
runner() {
    local outdir=$1 dir=$2 script=$3
    shift 3
    mkdir -p "$outdir"
    (cd "$outdir" && "$sim" --script "$script" --exe-dir "$dir" "$@" >stdout.txt) ||
        fail "the runner ended $script with an error"
}

# report OUTDIR KEY: a value of the test DOS's testdos.txt.
report() {
    sed -n "s/^$2 //p" "$1/testdos.txt"
}

expect_text_mode_exit() {
    local outdir=$1 name=$2 want=$3
    [[ $(report "$outdir" status) == "$want" ]] ||
        fail "$name: exit status $(report "$outdir" status), not $want"
    [[ $(report "$outdir" video_mode) == 3 ]] ||
        fail "$name: left video mode $(report "$outdir" video_mode), not text mode 3"
}

# The library's one puzzle: a solved grid with the centre cell empty (9
# solves it); turning it by 180 degrees keeps the centre where it is.
fixtures() {
    local row column text=""
    for ((row = 0; row < 9; row++)); do
        for ((column = 0; column < 9; column++)); do
            if ((row == 4 && column == 4)); then
                text+=0
            else
                text+=$(((row * 3 + row / 3 + column) % 9 + 1))
            fi
        done
    done
    echo "$text" >"$work/one.txt"
    "$lev" pack "$work/one.txt" "$work/one.lev" || fail "ninegrid-lev cannot pack the fixture"
    mkdir -p "$work/dos" "$work/sim"
    cp "$dos_folder/NINEGRID.COM" "$dos_folder/NINEGRID.DAT" "$work/dos/"
    cp "$work/one.lev" "$work/dos/NINEGRID.LEV"
    cp "$work/one.lev" "$work/sim/ninegrid.lev"
    cp "$dos_folder/NINEGRID.DAT" "$work/sim/ninegrid.dat"
}

time=00:00:00
# The text boxes go to standard output: where the runner draws them its
# shots differ inside the box (x y w h) and nowhere else.
help_box=(96 24 184 144)
message_box=(128 80 112 24)
help_lines=(
    "----------------[HELP]-"
    "                       "
    " Left click:           "
    "  select a digit       "
    "                       "
    " Right click:          "
    "  erase or put a note  "
    "                       "
    " Keyb:                 "
    "  1-9   Select digit   "
    "  SPACE Next digit     "
    "  C     Clear game     "
    "  N     New game       "
    "  F1    Help           "
    "  F5/F7 Save/Load      "
    "  ESC   Quit           "
    "                       "
    "-----------------------"
)
blank="              "

# The game: centre cell (186, 99), digit buttons 5 (44, 99) and 9 (44, 179).
# A right click on a digit erases it, on an empty cell puts a note.
game_script() {
    cat <<'SCRIPT'
shot start.png
click 44 99
shot digit.png
click 186 99
shot entry.png
click 186 99 right
shot erased.png
click 186 99 right
shot note.png
key F1
shot helpbox.png
key SPACE
shot help.png
pauseshot savebox.png
key F5
shot saved.png
key c
shot cleared.png
key F7
shot loaded.png
key n
shot new.png
click 44 179
click 186 99
shot won.png
key SPACE
shot again.png
key ESC
SCRIPT
}

# compare_game NAME CGA: the Bochs run box_NAME against the runner's sim_NAME.
compare_game() {
    local name=$1 cga=$2 shot base count=0
    local box=$work/box_$name ref=$work/sim_$name
    expect_text_mode_exit "$box" "$name" 0
    for shot in "$ref"/*.png; do
        base=$(basename "$shot")
        [[ -f $box/$base ]] || fail "$name: no shot $base from Bochs"
        if [[ $base == helpbox.png ]]; then
            "$compare" "$box/$base" "$shot" "${help_box[@]}" >"$work/compare.txt" ||
                fail "$name: $base differs outside the help box: $(head -3 "$work/compare.txt")"
        elif [[ $base == savebox.png || ($base == won.png && $cga == yes) ]]; then
            "$compare" "$box/$base" "$shot" "${message_box[@]}" >"$work/compare.txt" ||
                fail "$name: $base differs outside the message box: $(head -3 "$work/compare.txt")"
        else
            cmp -s "$box/$base" "$shot" || fail "$name: $base is not the runner's shot"
        fi
        count=$((count + 1))
    done
    cmp -s "$box/NINEGRID.SAV" "$work/sim/ninegrid.sav" ||
        fail "$name: the saved game differs from the runner's"
    {
        printf '%s' "${help_lines[@]}" "$blank" "  GAME SAVED  " "$blank"
        [[ $cga == yes ]] && printf '%s' "$blank" "  WELL DONE!  " "$blank"
        cat "$ref/stdout.txt"
    } >"$work/$name.expected"
    grep -q $'\r$' "$box/stdout.txt" || fail "$name: standard output has no CR LF line ends"
    sed -e 's/\r$//' "$box/stdout.txt" | cmp -s - "$work/$name.expected" ||
        fail "$name: standard output is not the boxes and the runner's: $(cat "$box/stdout.txt")"
    echo "ok: $name: $count shots, saved game, standard output and exit equal the runner's" \
        "(limit faults repaired $(report "$box" limit_faults), limit resets $(report "$box" limit_resets))"
}

part_game() {
    game_script >"$work/game.txt"
    # Each step must change the screen, or comparing after it proves nothing.
    runner "$work/sim_check" "$work/sim" "$work/game.txt" --time "$time"
    local previous=start step
    for step in digit entry erased note cleared loaded new won again; do
        if cmp -s "$work/sim_check/$previous.png" "$work/sim_check/$step.png"; then
            fail "the runner shows the same screen for $previous and $step"
        fi
        previous=$step
    done
    cmp -s "$work/sim_check/note.png" "$work/sim_check/loaded.png" ||
        fail "the runner's game after F7 is not the one saved"

    # name | Bochs options | the runner's options
    local cases=(
        "vga|--time $time|--time $time"
        "cga|--time $time -- /cga|--time $time -- /cga"
        "novga|--time $time --cga-only|--time $time --cga-only"
        "vga_reset|--time $time --reset-limits both|--time $time"
        "cga_reset|--time $time --reset-limits both -- /cga|--time $time -- /cga"
    )
    local entry name bochs_options sim_options cga
    for entry in "${cases[@]}"; do
        IFS='|' read -r name bochs_options sim_options <<<"$entry"
        cga=no
        [[ $bochs_options == *cga* ]] && cga=yes
        rm -f "$work/sim/ninegrid.sav"
        # shellcheck disable=SC2086 # options split as written
        runner "$work/sim_$name" "$work/sim" "$work/game.txt" $sim_options
        # shellcheck disable=SC2086
        bochs "$work/box_$name" "$work/dos" "$work/game.txt" $bochs_options
        compare_game "$name" "$cga"
        if [[ $name == *_reset ]]; then
            (( $(report "$work/box_$name" limit_resets) > 0 )) || fail "$name: no limit was reset"
            (( $(report "$work/box_$name" limit_faults) > 0 )) ||
                fail "$name: no limit fault was repaired"
        fi
    done
}

part_break() {
    # name | script lines (";" between) | Bochs options
    local cases=(
        "ctrlc_play|shot start.png;key CTRL+C|"
        "ctrlc_help|key F1;key CTRL+C|"
        "ctrlbreak_play|key CTRL+BREAK|"
        "ctrlc_help_cga_reset|key F1;key CTRL+C|--reset-limits both -- /cga"
    )
    local entry name lines options
    for entry in "${cases[@]}"; do
        IFS='|' read -r name lines options <<<"$entry"
        tr ';' '\n' <<<"$lines" >"$work/$name.txt"
        # The same script without its last line would end in a wait for
        # input (status 3): the break is what ends it.
        # shellcheck disable=SC2086
        bochs "$work/box_$name" "$work/dos" "$work/$name.txt" --time "$time" $options
        expect_text_mode_exit "$work/box_$name" "$name" 0
        [[ ! -s $work/box_$name/stdout.txt || $name == ctrlc_help* ]] ||
            fail "$name: the game wrote after Ctrl+C: $(cat "$work/box_$name/stdout.txt")"
        echo "ok: $name: the game ended at once, status 0, in text mode"
    done
    sed '$d' "$work/ctrlc_help.txt" >"$work/no_break.txt"
    bochs "$work/box_no_break" "$work/dos" "$work/no_break.txt" --time "$time"
    [[ $(report "$work/box_no_break" status) == 3 ]] ||
        fail "without Ctrl+C the script does not end in a wait for input"

    # A saved game on a drive that is not ready.
    printf '%s\n' "click 44 99" "click 186 99" "key F5" "click 186 99 right" "shot before.png" \
        "key F7" "shot loaded.png" "key ESC" >"$work/critical.txt"
    rm -f "$work/sim/ninegrid.sav"
    runner "$work/sim_saved" "$work/sim" "$work/critical.txt" --time "$time"
    cp "$work/sim/ninegrid.sav" "$work/dos/NINEGRID.SAV"
    "$compare" "$work/sim_saved/before.png" "$work/sim_saved/loaded.png" >/dev/null &&
        fail "the runner's F7 with a saved game leaves the screen as it was"
    rm -f "$work/sim/ninegrid.sav"
    printf '%s\n' "click 44 99" "click 186 99" "click 186 99 right" "shot before.png" \
        "key F7" "shot loaded.png" "key ESC" >"$work/critical_load.txt"
    runner "$work/sim_critical" "$work/sim" "$work/critical_load.txt" --time "$time"
    bochs "$work/box_critical" "$work/dos" "$work/critical_load.txt" --time "$time" \
        --not-ready NINEGRID.SAV
    expect_text_mode_exit "$work/box_critical" critical 0
    (( $(report "$work/box_critical" critical_errors) > 0 )) || fail "critical: no critical error"
    local shot
    for shot in before loaded; do
        cmp -s "$work/box_critical/$shot.png" "$work/sim_critical/$shot.png" ||
            fail "critical: $shot.png is not the runner's without a saved game"
    done
    rm -f "$work/dos/NINEGRID.SAV"
    echo "ok: critical error on the saved game answered Fail; F7 left the board as without one"
}

part_texts() {
    : >"$work/empty.txt"
    mkdir -p "$work/nolib"
    cp "$work/dos/NINEGRID.COM" "$work/dos/NINEGRID.DAT" "$work/nolib/"
    # name | arguments | the runner's arguments (for the text, - for a fixed one) | status | folder
    local cases=(
        "usage|/x|/x|0|dos"
        "upper|/CGA|/CGA|0|dos"
        "twopaths|A.LEV B.LEV|A.LEV B.LEV|0|dos"
        "named|NOSUCH.LEV|-|1|dos"
        "nolib||-|1|nolib"
    )
    local entry name arguments sim_arguments want folder
    for entry in "${cases[@]}"; do
        IFS='|' read -r name arguments sim_arguments want folder <<<"$entry"
        # shellcheck disable=SC2086 # the arguments split as typed
        bochs "$work/box_$name" "$work/$folder" "$work/empty.txt" --time "$time" -- $arguments
        [[ $(report "$work/box_$name" status) == "$want" ]] ||
            fail "$name: exit status $(report "$work/box_$name" status), not $want"
        case $name in
        named) printf "Error: failed to load level data 'NOSUCH.LEV'\n" ;;
        nolib) printf "Error: failed to load level data 'C:\\\\GAME\\\\ninegrid.lev'\n" ;;
        *)
            # shellcheck disable=SC2086
            (cd "$work/sim" && "$sim" --exe-dir "$work/sim" -- $sim_arguments) || true
            ;;
        esac >"$work/$name.expected"
        [[ -s $work/$name.expected ]] || fail "$name: no expected text"
        grep -q $'\r$' "$work/box_$name/stdout.txt" || fail "$name: the output has no CR LF line ends"
        sed -e 's/\r$//' "$work/box_$name/stdout.txt" | cmp -s - "$work/$name.expected" ||
            fail "$name: the output differs: $(cat "$work/box_$name/stdout.txt")"
    done
    echo "ok: start-up texts and exit statuses"
}

fixtures
"part_$part"
echo "PASS: NINEGRID.COM under the test DOS in Bochs ($part)"
