#!/usr/bin/env bash
# Measures ninegrid-lev against qqwing, a Debian sudoku solver and
# generator used here only as a yardstick (installed if missing; nothing
# of ours needs it). In one run:
#   - checking uniqueness: `ninegrid-lev check` against
#     `qqwing --solve --count-solutions` on the same puzzles, a set of any
#     rating and a set of expert ones, both made by `qqwing --generate`;
#   - generating proper puzzles: `ninegrid-lev generate` against
#     `qqwing --generate`, for any rating and for expert. Each tool rates
#     by its own techniques: qqwing's expert means "needs a guess with
#     singles, pairs and locked candidates", ours "needs more than our hard
#     techniques"; qqwing's puzzles are asymmetric (its default), ours are
#     symmetric under a half turn.
# Each timing is the best of several runs, since the machine may be shared.
# Usage: bench/lev.sh [BUILD_DIR]   (default: build)
# The README's figures are of a release build (-O3) with ninegrid-lev
# linked statically: cmake -DCMAKE_BUILD_TYPE=Release -DNINEGRID_LEV_STATIC=ON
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

# Times `batch` back-to-back runs of a command, $runs times over, and
# prints "WALL CPU": the least seconds seen for one run (CPU = user +
# system time, which the machine's other load disturbs less than the wall
# clock; batches make short runs measurable).
best_of() {
    local batch=$1 best_wall="" best_cpu="" t0 t1 cpu
    shift
    local TIMEFORMAT='%U %S'
    for ((i = 0; i < runs; i++)); do
        t0=$EPOCHREALTIME
        cpu=$({ time for ((j = 0; j < batch; j++)); do "$@" >/dev/null 2>&1; done; } 2>&1)
        t1=$EPOCHREALTIME
        read -r best_wall best_cpu < <(awk -v a="$t0" -v b="$t1" -v cpu="$cpu" -v n="$batch" \
            -v bw="$best_wall" -v bc="$best_cpu" 'BEGIN {
                split(cpu, c, " "); w = (b - a) / n; u = (c[1] + c[2]) / n
                if (bw == "" || w < bw) bw = w
                if (bc == "" || u < bc) bc = u
                printf "%.6f %.6f\n", bw, bc }')
    done
    echo "$best_wall $best_cpu"
}

rate() { awk -v n="$1" -v t="$2" 'BEGIN { if (t <= 0) t = 0.0005; printf "%d", n / t }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.0005; printf "%.1f", a / b }'; }

# One result line: what, count, our times, their times.
report() {
    local what=$1 n=$2 ow oc tw tc
    read -r ow oc <<<"$3"
    read -r tw tc <<<"$4"
    printf '%-16s %5d puzzles: ninegrid-lev %7d/s, qqwing %6d/s, ratio %5s (CPU time: %5s)\n' \
        "$what" "$n" "$(rate "$n" "$ow")" "$(rate "$n" "$tw")" "$(ratio "$tw" "$ow")" \
        "$(ratio "$tc" "$oc")"
}

qq_solve() { qqwing --solve --count-solutions --nosolution <"$1"; }

echo "qqwing $(qqwing --version 2>&1 | head -n 1 | grep -o '[0-9][0-9.]*' | head -n 1); making the puzzle sets ..."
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
    report "check $set" "$n" "$(best_of 10 "$lev" check "$file")" "$(best_of 2 qq_solve "$file")"
done

for level in any expert; do
    if [ "$level" = any ]; then n=$gen_any; else n=$gen_expert; fi
    report "generate $level" "$n" "$(best_of 1 "$lev" generate "$n" --difficulty "$level" --seed 1)" \
        "$(best_of 1 qqwing --generate "$n" --difficulty "$level" --one-line)"
done
