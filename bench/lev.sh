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
#
# Then against tdoku, the fastest public solver, from the copy and driver in
# $TDOKU_DIR (a yardstick only, built here with -O3 -march=native; its own
# generator is driven through its public calls by bench/tdoku_gen.cc):
#   - checking uniqueness on sets made by three peers' generators (qqwing,
#     sgt-puzzles' solo, tdoku), each file of puzzles repeated 20 times;
#     paired runs, the order alternating in each pair, and the median of
#     the pairs' CPU-time ratios: whole process, and without start-up (the
#     same on the puzzles once, taken off);
#   - generating: ours against tdoku's generator from scratch (constrain an
#     empty grid, minimise) and in pool mode (drop a clue of a pool puzzle,
#     constrain, minimise).
# Ratios above 1 mean ninegrid-lev is faster.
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

tdoku_dir=${TDOKU_DIR:-../shared/yardsticks/tdoku}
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

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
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

# ---- against tdoku ----
if [ ! -f "$tdoku_dir/tdoku_count.cc" ]; then
    echo "no tdoku yardstick in $tdoku_dir (set TDOKU_DIR): skipping the comparison with tdoku"
    exit 0
fi
if ! [ -x /usr/games/sgt-solo ]; then
    apt-get install -y sgt-puzzles >/dev/null
fi
pairs=${PAIRS:-7}          # paired runs per set
repeat=${REPEAT:-20}       # copies of each set in its file
batch=${BATCH:-5}          # runs timed together
unreasonable=${SGT_UNREASONABLE:-200} # solo's slowest grade: about 0.1 s a puzzle to make
cxx=${CXX:-g++}
tflags=(-O3 -march=native -std=c++17 -I"$tdoku_dir/include" -I"$tdoku_dir/src")
tsrc=("$tdoku_dir/src/solver_dpll_triad_simd.cc" "$tdoku_dir/src/util.cc")
"$cxx" "${tflags[@]}" "$tdoku_dir/tdoku_count.cc" "${tsrc[@]}" -o "$work/tdoku_count"
"$cxx" "${tflags[@]}" bench/tdoku_gen.cc "${tsrc[@]}" -o "$work/tdoku_gen"
tdoku=$work/tdoku_count

# solo's game ids ("3x3:" then givens, letters a-z for runs of 1-26 empty
# cells, "_" between adjacent givens) as puzzle lines.
solo_lines() {
    /usr/games/sgt-solo --generate "$1" "3x3d$2" | awk '{
        d = substr($0, index($0, ":") + 1); s = ""
        for (i = 1; i <= length(d); i++) {
            c = substr(d, i, 1); k = index("abcdefghijklmnopqrstuvwxyz", c)
            if (k > 0) { while (k-- > 0) s = s "." } else if (c != "_") { s = s c }
        }
        print s }'
}

echo "tdoku yardstick from $tdoku_dir; making the puzzle sets ..."
qqwing --generate "$checks" --difficulty expert --one-line >"$work/t-expert1000.txt"
head -n 200 "$work/t-expert1000.txt" >"$work/t-expert200.txt"
cp "$work/any.txt" "$work/t-any.txt"
solo_lines "$unreasonable" u >"$work/t-unreasonable.txt"
solo_lines "$checks" t >"$work/t-trivial.txt"
"$work/tdoku_gen" hard "$checks" >"$work/t-tdoku.txt"

# CPU seconds (user + system) of one run of a command, timed over $batch
# runs back to back, since the clock counts milliseconds.
cpu_of() {
    local TIMEFORMAT='%3U %3S' t
    t=$({ time for ((k = 0; k < batch; k++)); do "$@" >/dev/null 2>&1; done; } 2>&1)
    awk -v t="$t" -v n="$batch" 'BEGIN { split(t, c, " "); printf "%.5f\n", (c[1] + c[2]) / n }'
}

# Median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One row of the table: paired runs of both checkers on FILE repeated and
# once; the order inside a pair alternates.
tdoku_row() {
    local what=$1 file=$2 once=$2 many=$work/many.txt i a b a1 b1 whole=() bare=() best=""
    for ((i = 0; i < repeat; i++)); do cat "$file"; done >"$many"
    local n
    n=$(wc -l <"$file")
    "$lev" check "$file" | tail -n 1 | grep -q "^$n puzzles: $n proper" ||
        { echo "ninegrid-lev does not find the $what set proper" >&2; exit 1; }
    [ "$("$tdoku" check "$file" | tail -n 1)" = "$n puzzles: $n proper, 0 without solution, 0 with several solutions" ] ||
        { echo "tdoku does not find the $what set proper" >&2; exit 1; }
    for ((i = 0; i < pairs; i++)); do
        if ((i % 2 == 0)); then
            a=$(cpu_of "$lev" check "$many"); b=$(cpu_of "$tdoku" check "$many")
            a1=$(cpu_of "$lev" check "$once"); b1=$(cpu_of "$tdoku" check "$once")
        else
            b=$(cpu_of "$tdoku" check "$many"); a=$(cpu_of "$lev" check "$many")
            b1=$(cpu_of "$tdoku" check "$once"); a1=$(cpu_of "$lev" check "$once")
        fi
        whole+=("$(awk -v a="$a" -v b="$b" 'BEGIN { if (a <= 0) a = 0.0005; print b / a }')")
        bare+=("$(awk -v a="$a" -v b="$b" -v a1="$a1" -v b1="$b1" 'BEGIN {
            x = a - a1; if (x <= 0) x = 0.0005; print (b - b1) / x }')")
        best=$(awk -v a="$a" -v o="$best" 'BEGIN { print (o == "" || a < o) ? a : o }')
    done
    printf '| %-28s | %5d | %7d/s | %5.2f | %5.2f |\n' "$what" "$n" "$(rate $((n * repeat)) "$best")" \
        "$(printf '%s\n' "${whole[@]}" | median)" "$(printf '%s\n' "${bare[@]}" | median)"
}

echo "checking, each file repeated $repeat times, median of $pairs paired runs of $batch (tdoku / ours, CPU time)"
echo "| set | puzzles | ninegrid-lev | whole process | without start-up |"
echo "|---|---|---|---|---|"
tdoku_row "qqwing, any rating" "$work/t-any.txt"
tdoku_row "qqwing expert, 200" "$work/t-expert200.txt"
tdoku_row "sgt-solo \"unreasonable\"" "$work/t-unreasonable.txt"
tdoku_row "sgt-solo \"trivial\"" "$work/t-trivial.txt"
tdoku_row "qqwing expert, 1,000" "$work/t-expert1000.txt"
tdoku_row "tdoku's own hard generator" "$work/t-tdoku.txt"

# Generating: puzzles a second, best of $runs, CPU time.
gen_row() {
    local what=$1 n=$2 ours theirs
    shift 2
    read -r _ ours <<<"$(best_of 1 "$lev" generate "$n" --difficulty any --seed 1)"
    read -r _ theirs <<<"$(best_of 1 "$@")"
    printf '| %-20s | %5d | %6d/s | %6d/s | %5.2f |\n' "$what" "$n" "$(rate "$n" "$ours")" \
        "$(rate "$n" "$theirs")" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { if (a <= 0) a = 0.0005; print b / a }')"
}
echo "generating (any rating), best of $runs runs, CPU time"
echo "| generator | puzzles | ninegrid-lev | tdoku | ratio |"
echo "|---|---|---|---|---|"
gen_row "tdoku from scratch" "$gen_any" "$work/tdoku_gen" scratch "$gen_any"
gen_row "tdoku in pool mode" "$gen_any" "$work/tdoku_gen" pool "$gen_any"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
