#!/usr/bin/env bash
# Measures ninegrid-lev against qqwing, a Debian sudoku solver and
# generator used here only as a yardstick (installed if missing; nothing
# of ours needs it). In one run:
#   - checking uniqueness: `ninegrid-lev check` against
#     `qqwing --solve --count-solutions` on the same puzzles, a set of any
#     rating and a set of expert ones, both made by `qqwing --generate`;
#   - generating proper puzzles: `ninegrid-lev generate` against
#     `qqwing --generate`, for any rating and for expert.
# Each timing is the best of several runs, since the machine is shared.
# Usage: bench/lev.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
lev=$build/ninegrid-lev
[ -x "$lev" ] || { echo "no $lev: build the ninegrid-lev target first" >&2; exit 1; }
if ! command -v qqwing >/dev/null; then
    apt-get install -y qqwing >/dev/null
fi

checks=${CHECK_SET:-1000}    # puzzles in each checking set
gen_any=${GEN_ANY:-300}      # puzzles generated of any rating
gen_expert=${GEN_EXPERT:-100} # expert puzzles generated
runs=${RUNS:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall-clock seconds of the fastest of $runs runs of a command.
best_of() {
    local best="" t0 t1 dt
    for ((i = 0; i < runs; i++)); do
        t0=$EPOCHREALTIME
        "$@" >/dev/null
        t1=$EPOCHREALTIME
        best=$(awk -v a="$t0" -v b="$t1" -v best="$best" \
            'BEGIN { d = b - a; if (best == "" || d < best) best = d; printf "%.6f", best }')
    done
    echo "$best"
}

rate() { awk -v n="$1" -v t="$2" 'BEGIN { printf "%d", n / t }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

qq_solve() { qqwing --solve --count-solutions --nosolution <"$1"; }

echo "making the puzzle sets with qqwing ..."
qqwing --generate "$checks" --one-line >"$work/any.txt"
qqwing --generate "$checks" --difficulty expert --one-line >"$work/expert.txt"

for set in any expert; do
    file=$work/$set.txt
    n=$(wc -l <"$file")
    # Both must find every puzzle proper, or the timing means nothing.
    "$lev" check "$file" | tail -n 1 | grep -q "^$n puzzles: $n proper" ||
        { echo "ninegrid-lev does not find the $set set proper" >&2; exit 1; }
    [ "$(qq_solve "$file" | grep -c "solution to the puzzle is unique")" = "$n" ] ||
        { echo "qqwing does not find the $set set unique" >&2; exit 1; }
    ours=$(best_of "$lev" check "$file")
    theirs=$(best_of qq_solve "$file")
    printf 'check %-6s %5d puzzles: ninegrid-lev %8d/s, qqwing %7d/s, ratio %s\n' \
        "$set" "$n" "$(rate "$n" "$ours")" "$(rate "$n" "$theirs")" "$(ratio "$theirs" "$ours")"
done

for level in any expert; do
    if [ "$level" = any ]; then n=$gen_any; else n=$gen_expert; fi
    ours=$(best_of "$lev" generate "$n" --difficulty "$level" --seed 1)
    theirs=$(best_of qqwing --generate "$n" --difficulty "$level" --one-line)
    printf 'generate %-6s %4d puzzles: ninegrid-lev %7d/s, qqwing %6d/s, ratio %s\n' \
        "$level" "$n" "$(rate "$n" "$ours")" "$(rate "$n" "$theirs")" "$(ratio "$theirs" "$ours")"
done
