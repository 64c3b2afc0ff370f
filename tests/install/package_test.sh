#!/usr/bin/env bash
# The Debian package: cpack -G DEB from the build directory, then
#   - dpkg-deb -c lists the expected paths (and no ninegrid-sim);
#   - the dependencies found by dpkg-shlibdeps name SDL2, libpng and libc;
#   - lintian reports no error (its warnings are shown).
# Usage: package_test.sh BUILD_DIR VERSION GAME_BINDIR GAME_DATA_DIR (full paths)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
build=$(cd "$1" && pwd)
version=$2
game_bin=$3
data=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# lintian leaves its cache of ELF facts (mldbm-elf-*) in the temporary
# directory: here that is the work directory, removed at the end.
export TMPDIR=$work

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$work/ninegrid_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work")"

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents"
for path in "$game_bin/ninegrid" /usr/bin/ninegrid-lev /usr/bin/ninegrid-dat \
    "$data/ninegrid.lev" "$data/ninegrid.dat" "$data/expert.lev" \
    /usr/share/applications/ninegrid.desktop \
    /usr/share/metainfo/org.example.ninegrid.metainfo.xml \
    /usr/share/icons/hicolor/16x16/apps/ninegrid.png \
    /usr/share/icons/hicolor/256x256/apps/ninegrid.png \
    /usr/share/man/man6/ninegrid.6.gz /usr/share/man/man1/ninegrid-lev.1.gz \
    /usr/share/doc/ninegrid/copyright /usr/share/doc/ninegrid/changelog.gz \
    /usr/share/doc/ninegrid/readme.txt; do
    grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
! grep -q ninegrid-sim "$work/contents" || fail "the package holds ninegrid-sim"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libpng libc6; do
    [[ $depends == *"$library"* ]] || fail "Depends ($depends) does not name $library"
done

lintian --allow-root --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
! grep -q '^E:' "$work/lintian" || fail "lintian reports errors"
echo "package test passed"
