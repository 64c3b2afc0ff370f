#!/usr/bin/env bash
# NINEGRID.COM in DOSBox saving onto a full disk: the old NINEGRID.SAV must
# keep its bytes and the game must say "SAVE FAILED".
#
# Usage: full_disk.sh DOS-FOLDER NINEGRID-LEV
#
# Drive D: is a small tmpfs made for the test (in a user and mount namespace
# of its own, so no root rights are needed) holding the game, its data and
# an old save, then filled to the last byte. DOSBox takes the game's writes
# into its own buffers and reports every byte written; the host's "no space"
# comes only when DOSBox closes the file, and DOSBox drops it. Under Xvfb,
# xdotool presses F5, then ESC; standard output, where the game's message
# boxes land, goes to drive C:, which has room.
# Skipped (tests/support/skip.sh) when DOSBox, Xvfb or xdotool is missing,
# Xvfb cannot start or no small filesystem can be made. DOSBox gets SDL's
# dummy audio driver and no MIDI or joystick, so that it opens no sound or
# input device of the host.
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

dos_folder=$1
lev=$2

work=$(mktemp -d)
keep=$PWD/dos-full-disk-failure
# shellcheck disable=SC2034 # read by xvfb_cleanup
xvfb_pid=""
game_pid=""
trap xvfb_cleanup EXIT

command -v dosbox >/dev/null || test_skip "dosbox is not installed"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    test_skip "Xvfb or xdotool is not installed"
fi
mkdir -p "$work/d"
if ! unshare -rm sh -c "mount -t tmpfs -o size=64k tmpfs '$work/d'" 2>"$work/unshare.log"; then
    test_skip "no small filesystem can be made: $(cat "$work/unshare.log")"
fi

# One puzzle; the old save is a board the game never starts with (no
# givens, digit 5 selected), so any new save differs from it.
echo 100000003000200000007000000900000000000050000000000000000000700000002000300000001 \
    >"$work/one.txt"
"$lev" pack "$work/one.txt" "$work/one.lev" || fail "ninegrid-lev cannot pack the fixture"
{ printf '\005'; head -c 162 /dev/zero; } >"$work/old.sav"

drive=$work/c
mkdir -p "$drive"
dosbox_write_conf "$work/dosbox.conf" cycles=max "mount c \"$drive\"" "mount d \"$work/d\"" \
    "c:" 'D:\NINEGRID.COM >GAME.OUT'

# Inside the namespace: the small drive D:, filled, then DOSBox; what is
# left on D: is copied out before the namespace and its tmpfs go.
cat >"$work/inside.sh" <<'INSIDE'
set -eu
work=$1 dos_folder=$2
mount -t tmpfs -o size=2m tmpfs "$work/d"
cp "$dos_folder/NINEGRID.COM" "$dos_folder/NINEGRID.DAT" "$work/d/"
cp "$work/one.lev" "$work/d/NINEGRID.LEV"
cp "$work/old.sav" "$work/d/NINEGRID.SAV"
dd if=/dev/zero of="$work/d/FILL" bs=512 2>/dev/null || true
[ "$(df --output=avail "$work/d" | tail -1 | tr -d ' ')" = 0 ] || { echo "D: is not full"; exit 3; }
SDL_AUDIODRIVER=dummy timeout -s KILL 120 \
    dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1 || echo "DOSBox: $?"
mkdir -p "$work/after"
rm -f "$work/d/FILL"
cp -a "$work/d/." "$work/after/"
INSIDE
if ! xvfb_start "$work"; then
    test_skip "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
fi
unshare -rm sh "$work/inside.sh" "$work" "$dos_folder" >"$work/inside.log" 2>&1 &
game_pid=$!
wid=$(timeout 30 xdotool search --sync --name DOSBox | head -1) || true
[[ -n $wid ]] || fail "no DOSBox window: $(cat "$work/inside.log")"
# The game's first screen takes a moment; a key typed before its loop runs
# would be flushed. The saved-game message stands for a second.
xdotool mousemove --window "$wid" 160 100 # no window manager: the key focus follows the pointer
sleep 3
xdotool key F5
sleep 2
xdotool key Escape
wait "$game_pid" || fail "the full drive could not be set up: $(cat "$work/inside.log")"
game_pid=""
[[ ! -s $work/inside.log ]] || fail "DOSBox did not end after ESC: $(cat "$work/inside.log")"

out=$drive/GAME.OUT
[[ -f $out ]] || fail "the game wrote no output: $(tail -3 "$work/dosbox.log")"
grep -q "SAVE FAILED" "$out" || fail "no SAVE FAILED in the game's output: $(tr -d '\0' <"$out")"
cmp -s "$work/old.sav" "$work/after/NINEGRID.SAV" ||
    fail "the old save did not keep its bytes: $(od -An -tx1 "$work/after/NINEGRID.SAV" | head -2)"
leftover=""
for file in "$work/after"/*; do
    case ${file##*/} in
    NINEGRID.COM | NINEGRID.DAT | NINEGRID.LEV | NINEGRID.SAV) ;;
    *) leftover+=" ${file##*/}" ;;
    esac
done
[[ -z $leftover ]] || fail "files left on the full drive: $leftover"
echo "ok: a save onto a full disk keeps the old save and says SAVE FAILED"
