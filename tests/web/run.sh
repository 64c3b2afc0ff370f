#!/usr/bin/env bash
# End-to-end test of the web page in headless Chromium.
#
# Usage: run.sh PAGE-DIR NINEGRID-SIM
#
# Serves a copy of the built page (scripts/build-web) with a one-record
# puzzle library beside it on 127.0.0.1, plays a script through the
# DevTools protocol (play.js) and checks every screen against what the
# headless runner shows for the same input, the saved game against the
# runner's, and the exit banner against the runner's output; then a save
# that storage refuses (full, or throwing as a private mode does), which must
# show the runner's SAVE FAILED and keep the earlier save; then a win on
# a library whose puzzle lacks one digit, and the page's options; then the
# page on a phone, played by touch and its buttons, and offline. The puzzle is
# laid in as stored or turned at random, so the runner plays the script in
# both orientations and the page may match either.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
page=$(cd "$1" && pwd)
sim=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
# The fixture libraries are packed by the puzzle library tool beside the
# runner, so that the record layout is written in one place.
lev=$(dirname "$sim")/ninegrid-lev

# shellcheck source-path=SCRIPTDIR source=../support/http_server.sh
source "$here/../support/http_server.sh"
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$here/../support/script.sh"
work=$(mktemp -d)
trap http_cleanup EXIT
keep=$PWD/web-e2e-failure
# The browser's profiles and the served copy of the page are not kept.
keep_skip="profile-* site"

for f in index.html ninegrid.js ninegrid.wasm ninegrid.dat; do
    [[ -f $page/$f ]] || fail "$page/$f is missing: build the page first (scripts/build-web)"
done

# --- The fixture (one.txt, which bench/web.sh taps too): one puzzle whose
# givens are symmetric under a half turn, so the same cells are empty in
# both orientations, while the digits are not: the two orientations look
# different. -----------------------------------------------------------------
mkdir -p "$work/site"
cp "$page"/* "$work/site/"
"$lev" pack "$here/one.txt" "$work/site/one.lev" >/dev/null || fail "ninegrid-lev could not pack the fixture"
# A copy of the page without its program, as a failed download leaves it.
mkdir "$work/site/broken"
cp "$page/index.html" "$page/ninegrid.js" "$work/site/broken/"
# A solved grid but for its centre (a 9), which a half turn leaves in place:
# one click wins in either orientation.
near=123456789456789123789123456234567891567801234891234567345678912678912345912345678
echo "$near" >"$work/near.txt"
"$lev" pack "$work/near.txt" "$work/site/near.lev" >/dev/null || fail "ninegrid-lev could not pack the second fixture"

# --- The runner's screens for the same script, in both orientations -------
cat >"$work/play.txt" <<'SCRIPT'
move 160 100
shot start.png
click 44 79
shot digit.png
click 101 27
shot entry.png
click 122 27 right
shot note.png
key 1
shot key1.png
key 2
shot key2.png
key 3
shot key3.png
key 4
shot key4.png
key 5
shot key5.png
key 6
shot key6.png
key 7
shot key7.png
key 8
shot key8.png
key 9
shot key9.png
key SPACE
shot space.png
key F1
shot help.png
key SPACE
shot closed.png
key c
shot cleared.png
click 144 27
shot entry2.png
key F5
shot saved.png
key ESC
SCRIPT
cat >"$work/after.txt" <<'SCRIPT'
move 160 100
key F7
shot loaded.png
key ESC
SCRIPT
cat >"$work/win.txt" <<'SCRIPT'
move 160 100
click 44 179
click 186 100
shot win.png
key SPACE
shot next.png
key ESC
SCRIPT
cat >"$work/start.txt" <<'SCRIPT'
move 160 100
shot start.png
key ESC
SCRIPT
# F5 where the save cannot be kept (ninegrid.sav is a directory): the
# SAVE FAILED box during the pause.
cat >"$work/failed.txt" <<'SCRIPT'
move 160 100
pauseshot failed.png
key F5
key ESC
SCRIPT

# runner DIR TIME SCRIPT OUTPUT [game arguments]: one run in DIR, whose
# program directory it is (the picture file is put there, the saved game
# goes there).
runner() {
    local dir=$1 time=$2 script=$3 output=$4
    shift 4
    cp "$work/site/ninegrid.dat" "$dir/"
    sim_play "$dir" "$output" --script "$work/$script" --exe-dir "$dir" --time "$time" -- "$@"
}

# Start times a second apart seed the random numbers differently; the
# first two that lay the puzzle in differently are the two orientations.
declare -A start_time
for second in 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15; do
    dir=$work/try
    mkdir -p "$dir"
    runner "$dir" "10:00:$second" play.txt play.out "$work/site/one.lev"
    if [[ -z ${start_time[a]:-} ]]; then
        folder=a
    elif cmp -s "$dir/start.png" "$work/a/start.png"; then
        rm -rf "$dir"
        continue
    else
        folder=b
    fi
    mv "$dir" "$work/$folder"
    start_time[$folder]=10:00:$second
    [[ $folder == b ]] && break
done
[[ -n ${start_time[b]:-} ]] || fail "sixteen start times laid the puzzle in only one way"
[[ $(stat -c %s "$work/a/ninegrid.sav") == 163 ]] || fail "the runner's saved game is not 163 bytes"
for folder in a b; do
    dir=$work/$folder
    # After the page's reload: the saved game of the first run, loaded.
    runner "$dir" 11:00:00 after.txt after.out "$work/site/one.lev"
    # The options' first screens, in the same orientation.
    for option in cga nodbuf; do
        mkdir -p "$dir/$option"
        runner "$dir/$option" "${start_time[$folder]}" start.txt start.out "/$option" \
            "$work/site/one.lev"
        mv "$dir/$option/start.png" "$dir/$option.png"
    done
    mkdir -p "$dir/failed/ninegrid.sav"
    runner "$dir/failed" "${start_time[$folder]}" failed.txt failed.out "$work/site/one.lev"
    mv "$dir/failed/failed.png" "$dir/failed.png"
    cmp -s "$dir/start.png" "$dir/failed.png" && fail "the runner shows no box when its save fails"
done
# The win: the congratulation over either orientation, and the new puzzle
# in either: the distinct screens of runs at several start times.
mkdir -p "$work/win"
for second in 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15; do
    dir=$work/win/run$second
    mkdir -p "$dir"
    runner "$dir" "10:00:$second" win.txt win.out "$work/site/near.lev"
    for shot in win next; do
        known=no
        for f in "$work/win/$shot"-*.png; do
            [[ -e $f ]] && cmp -s "$f" "$dir/$shot.png" && known=yes
        done
        [[ $known == yes ]] || cp "$dir/$shot.png" "$work/win/$shot-$second.png"
    done
    rm -rf "$dir"
done
[[ $(ls "$work/win"/next-*.png | wc -l) == 2 ]] ||
    fail "the runner's new puzzles after the win are not the two orientations"
cmp -s "$(ls "$work/win"/win-*.png | head -1)" "$(ls "$work/win"/next-*.png | head -1)" &&
    fail "the runner shows no congratulation"

screens_all_differ "$work/a" start digit entry note key1 key2 key3 key4 key5 key6 key7 key8 key9 \
    space help closed cleared entry2
cmp -s "$work/a/start.png" "$work/a/cga.png" && fail "the runner's CGA screen is the VGA one"

# --- The phone: the page in a folder of its own whose default library is the
# one record, so its offline worker keeps that too. Taps are clicks, a long
# press or a tap in note mode a right click, the buttons are keys. ---------
mkdir "$work/site/phone"
cp "$page"/* "$work/site/phone/"
cp "$work/site/one.lev" "$work/site/phone/ninegrid.lev"
cat >"$work/phone.txt" <<'SCRIPT'
shot start.png
click 44 79
shot digit.png
click 101 27
shot entry.png
click 122 27 right
shot note.png
click 144 27 right
shot note2.png
click 44 99
shot digit5.png
key F1
shot help.png
click 300 190
shot closed.png
key F5
shot saved.png
key c
shot cleared.png
key F7
shot loaded.png
key n
shot new.png
key ESC
SCRIPT
# New lays the puzzle in at random again: its screens in either
# orientation are the distinct ones of runs at several start times.
mkdir -p "$work/phone"
for second in 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15; do
    dir=$work/phone/run$second
    mkdir -p "$dir"
    cp "$work/site/one.lev" "$dir/ninegrid.lev"
    runner "$dir" "10:00:$second" phone.txt phone.out
    known=no
    for f in "$work/phone"/new-*.png; do
        [[ -e $f ]] && cmp -s "$f" "$dir/new.png" && known=yes
    done
    [[ $known == yes ]] || cp "$dir/new.png" "$work/phone/new-$second.png"
done
for folder in a b; do
    mv "$work/phone/run${start_time[$folder]##*:}" "$work/$folder/phone"
done
rm -rf "$work/phone"/run*
[[ $(ls "$work/phone"/new-*.png | wc -l) == 2 ]] ||
    fail "the runner's new puzzles on the phone are not the two orientations"
[[ $(stat -c %s "$work/a/phone/ninegrid.sav") == 163 ]] ||
    fail "the runner's saved game on the phone is not 163 bytes"
# Closing the help box and saving may show the same screen.
screens_all_differ "$work/a/phone" start digit entry note note2 digit5 help closed
screens_all_differ "$work/a/phone" saved cleared loaded

# --- The page ----------------------------------------------------------------
http_serve "$work" "$work/site" || fail "the HTTP server did not start: $(cat "$work/http.log")"

node "$here/play.js" "http://127.0.0.1:$http_port/" "$work" || fail "the page's test failed"
