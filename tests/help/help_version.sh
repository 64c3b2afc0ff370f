#!/usr/bin/env bash
# --help, -h and --version of every program, answered before anything
# else: standard output, nothing on standard error, status 0, without a
# display and from a directory with no game data. --help names the
# program and shows its usage; --version is one line, the name and the
# version. Followed by the name and, where given, lines the help must hold.
# Usage: help_version.sh VERSION PROGRAM[|NEEDED[|NEEDED...]]...
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
version=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for entry in "$@"; do
    IFS='|' read -r -a parts <<<"$entry"
    program=${parts[0]}
    name=$(basename "$program")
    for option in --help -h --version; do
        status=0
        env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" "$option" >out.txt 2>err.txt || status=$?
        [[ $status == 0 ]] || fail "$name $option: status $status ($(cat out.txt err.txt))"
        [[ ! -s err.txt ]] || fail "$name $option wrote to standard error: $(cat err.txt)"
        [[ -z $(find . -mindepth 1 -not -name out.txt -not -name err.txt) ]] ||
            fail "$name $option left files behind: $(ls -A)"
        if [[ $option == --version ]]; then
            [[ $(cat out.txt) == "$name $version" ]] ||
                fail "$name --version says '$(cat out.txt)', not '$name $version'"
        else
            grep -q -i "usage: $name" out.txt || fail "$name $option shows no usage: $(cat out.txt)"
            for needed in "${parts[@]:1}"; do
                grep -q -F -- "$needed" out.txt || fail "$name $option does not mention '$needed'"
            done
        fi
    done
done
echo "PASS: --help, -h and --version of $# programs"
