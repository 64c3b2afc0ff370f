#!/usr/bin/env bash
# The install as a packager and a player see it: cmake --install into a
# DESTDIR, then
#   - install_manifest.txt lists exactly the files in the tree;
#   - the expected paths are there (and ninegrid-sim is not);
#   - the desktop entry, the AppStream file and the man pages validate;
#   - the installed runner, with the install tree read-only and a fresh
#     HOME, saves with F5 into ~/.local/share/ninegrid/ninegrid.sav and
#     restores with F7, in the same run and in the next one;
#   - without its picture file (removed, a link to /dev/zero, a FIFO) the
#     installed game still starts, plays and saves.
# As root, the game runs as the unprivileged user nobody, so that the
# install tree really cannot be written.
# Usage: install_test.sh BUILD_DIR PREFIX BINDIR GAME_BINDIR GAME_DATA_DIR DATAROOTDIR
# (the directories as the build was configured, all but PREFIX relative)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
build=$(cd "$1" && pwd)
prefix=$2
bin=$prefix/$3
game_bin=$prefix/$4
data=$prefix/$5
share=$prefix/$6
work=$(mktemp -d)
cleanup() {
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
root=$work/root

DESTDIR=$root cmake --install "$build" >"$work/install.log"

# The manifest (full paths, DESTDIR included) against the tree.
sed "s|^$root||" "$build/install_manifest.txt" | sort >"$work/listed"
(cd "$root" && find . -type f -o -type l) | sed 's|^\.||' | sort >"$work/tree"
diff -u "$work/listed" "$work/tree" || fail "install_manifest.txt and the installed tree differ"

expected=(
    "$game_bin/ninegrid" "$bin/ninegrid-lev" "$bin/ninegrid-dat"
    "$data/ninegrid.lev" "$data/ninegrid.dat" "$data/easy.lev" "$data/medium.lev"
    "$data/hard.lev" "$data/expert.lev"
    "$share/applications/ninegrid.desktop" "$share/metainfo/org.example.ninegrid.metainfo.xml"
    "$share/man/man6/ninegrid.6" "$share/man/man1/ninegrid-lev.1"
    "$share/man/man1/ninegrid-dat.1"
    "$share/doc/ninegrid/readme.txt" "$share/doc/ninegrid/LICENSE"
)
for size in 16 24 32 48 64 128 256; do
    expected+=("$share/icons/hicolor/${size}x${size}/apps/ninegrid.png")
done
for path in "${expected[@]}"; do
    grep -qx "$path" "$work/listed" || fail "$path is not installed"
done
for program in "$game_bin/ninegrid" "$bin/ninegrid-lev" "$bin/ninegrid-dat"; do
    [ -x "$root$program" ] || fail "$program is not executable"
done
! grep -q ninegrid-sim "$work/listed" || fail "ninegrid-sim is installed without NINEGRID_INSTALL_SIM"
for size in 16 24 32 48 64 128 256; do
    file "$root$share/icons/hicolor/${size}x${size}/apps/ninegrid.png" |
        grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "icon $size is wrong"
done

desktop-file-validate "$root$share/applications/ninegrid.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$root$share/metainfo/org.example.ninegrid.metainfo.xml" ||
    fail "appstreamcli validate"
for page in man6/ninegrid.6 man1/ninegrid-lev.1 man1/ninegrid-dat.1; do
    warnings=$(LC_ALL=C.UTF-8 groff -ww -z -man "$root$share/man/$page" 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
    lexgrog "$root$share/man/$page" >/dev/null || fail "lexgrog finds no NAME line in $page"
done

# The runner beside the game, then the whole tree read-only.
DESTDIR=$root cmake --install "$build" --component sim >>"$work/install.log"
chmod -R a-w "$root"
home=$work/home
mkdir "$home" "$work/shots"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$home" "$work/shots"
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
play() {
    (cd "$work/shots" && env -u XDG_DATA_HOME HOME="$home" "${as_player[@]}" \
        timeout -s KILL 60 "$root$game_bin/ninegrid-sim" --time "$2" --script "$1")
}

# Digit 3 into every cell that takes it, save, clear, load.
{
    echo "wait 100"
    echo "key 3"
    for column in 0 1 2 3 4 5 6 7 8; do
        for row in 0 1 2 3 4 5 6 7 8; do
            echo "click $((90 + 21 * column + column / 3 + 11)) $((17 + 18 * row + row / 3 + 9))"
        done
    done
    echo "move 300 195"
    echo "key F5"
    echo "shot saved.png"
    echo "key c"
    echo "shot cleared.png"
    echo "key F7"
    echo "shot loaded.png"
    echo "key ESC"
} >"$work/save.txt"
play "$work/save.txt" 10:00:00 >"$work/stdout" || fail "the installed runner failed: $(cat "$work/stdout")"
grep -q "See readme.txt for details." "$work/stdout" || fail "no exit banner"
games=$home/.local/share/ninegrid
[ "$(stat -c %s "$games/ninegrid.sav")" = 163 ] || fail "no saved game in $games"
[ "$(head -c 1 "$games/ninegrid.sav" | od -An -tu1 | tr -d ' ')" = 3 ] ||
    fail "the saved game does not hold digit 3 as the selected one"
[ "$(readlink "$games/ninegrid.lev")" = "$root$data/ninegrid.lev" ] ||
    fail "ninegrid.lev in $games is not a link to the installed library"
cmp -s "$work/shots/saved.png" "$work/shots/loaded.png" || fail "F7 did not restore the saved board"
! cmp -s "$work/shots/saved.png" "$work/shots/cleared.png" || fail "C cleared nothing"

# The next run finds the saved game again (a different puzzle is drawn).
printf 'wait 100\nmove 300 195\nkey F7\nshot again.png\nkey ESC\n' >"$work/again.txt"
play "$work/again.txt" 11:00:00 >"$work/stdout" || fail "the second run failed: $(cat "$work/stdout")"
cmp -s "$work/shots/saved.png" "$work/shots/again.png" || fail "F7 in a new run did not restore"

# Without its picture file the game plays in plain colours from the data
# directory's library, and saves into a fresh player's directory.
chmod u+w "$root$data"
mv "$root$data/ninegrid.dat" "$work/ninegrid.dat"
for kind in removed zero fifo; do
    case $kind in
    zero) ln -s /dev/zero "$root$data/ninegrid.dat" ;;
    fifo) mkfifo -m 644 "$root$data/ninegrid.dat" ;;
    esac
    chmod a-w "$root$data"
    home=$work/home-$kind
    mkdir "$home"
    [ "$(id -u)" -ne 0 ] || chown 65534:65534 "$home"
    play "$work/save.txt" 12:00:00 >"$work/stdout" ||
        fail "without its picture file ($kind) the game failed: $(cat "$work/stdout")"
    grep -q "See readme.txt for details." "$work/stdout" || fail "$kind: no exit banner"
    [ "$(stat -c %s "$home/.local/share/ninegrid/ninegrid.sav")" = 163 ] ||
        fail "without its picture file ($kind) the game saved nothing"
    chmod u+w "$root$data"
    rm -f "$root$data/ninegrid.dat"
done
mv "$work/ninegrid.dat" "$root$data/ninegrid.dat"
chmod a-w "$root$data"
echo "install test passed"
