#!/bin/sh
# The command-line tool at the scale of a whole collection of quests, each
# figure against its floor measured in the same run, in alternating rounds;
# the median of the rounds is quoted.
#
#   bench/tool_bench.sh [BUILD_DIR] [ROUNDS] [LARGE]
#
# BUILD_DIR defaults to build/ of the repository (built if needed); ROUNDS to
# 5; LARGE, the number of files of the large lint run, to 20000 (about 1.3 GB
# of quest files in TMPDIR while it runs). All quest files are random ones of
# the largest size a quest file can have. Prints one table row per path:
#
#   lint, all cores, peak memory: 2,000 files and LARGE files, floor lint -j 1
#     on 2,000 files; target: LARGE files within 2x the memory of 2,000
#   lint -j 1 on 2,000 files: floor check -j 1 on them; target 3x
#   import, one process per file: floor cat of the JSON document; target 5x
#   export -o, one process per file: floor cat of the quest file into a new
#     file; target 4x
#   check -j 1 on 2,000 files: floor cat of them; target 2x
#   the hash database's merge of 100,000 lines into 1,000,000 entries and
#     its load of 100,000, from build/bin/refdata_bench: floor the loader's
#     own block reader over the same files; targets 4x and 3x
#
# Every command's output goes to /dev/null (or, for export and import, to a
# file). Exit status 1 when a target is missed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/bench-common.sh"
build=${1:-$root/build}
rounds=${2:-5}
large=${3:-20000}
small=2000
per_file=100

build_targets "$build" lantern-qbn qbn_make_quests refdata_bench
tool=$build/bin/lantern-qbn
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time) for peak memory" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lantern-tool-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
"$build/bin/qbn_make_quests" "$work/small" "$small" 1 >/dev/null
"$build/bin/qbn_make_quests" "$work/large" "$large" 2 >/dev/null
mkdir "$work/json" "$work/out"
i=0
for quest in "$work"/small/*.qbn; do
    [ "$i" -lt "$per_file" ] || break
    "$tool" export "$quest" -o "$work/json/$(basename "$quest" .qbn).json"
    i=$((i + 1))
done

# elapsed CMD...: wall time of one run in nanoseconds.
elapsed() {
    start=$(now_ns)
    "$@" >/dev/null 2>&1 || true
    echo $(($(now_ns) - start))
}
# peak CMD...: the largest resident size of the run, in KiB.
peak() {
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
    tail -1 "$work/peak"
}

cat_all() { cat "$1"/*.qbn; }
check_one() { "$tool" check -j 1 "$1"; }
lint_one() { "$tool" lint -j 1 "$1"; }
import_each() {
    for doc in "$work"/json/*.json; do
        "$tool" import "$doc" -o "$work/out/q.qbn"
    done
}
cat_each_json() {
    for doc in "$work"/json/*.json; do
        cat "$doc"
    done
}
export_each() {
    for quest in $(ls "$work"/small/*.qbn | head -n "$per_file"); do
        "$tool" export "$quest" -o "$work/out/q.json"
    done
}
copy_each() {
    for quest in $(ls "$work"/small/*.qbn | head -n "$per_file"); do
        cat "$quest" >"$work/out/q.copy"
    done
}

# The files come from the page cache in every round.
cat "$work"/small/*.qbn "$work"/json/*.json >/dev/null
find "$work/large" -name '*.qbn' -exec cat {} + >/dev/null

t_cat="" t_check="" t_lint="" t_import="" t_catjson="" t_export="" t_copy=""
m_floor="" m_small="" m_large="" t_small="" t_large=""
round=1
while [ "$round" -le "$rounds" ]; do
    t_cat="$t_cat $(elapsed cat_all "$work/small")"
    t_check="$t_check $(elapsed check_one "$work/small")"
    t_lint="$t_lint $(elapsed lint_one "$work/small")"
    t_catjson="$t_catjson $(elapsed cat_each_json)"
    t_import="$t_import $(elapsed import_each)"
    t_copy="$t_copy $(elapsed copy_each)"
    t_export="$t_export $(elapsed export_each)"
    m_floor="$m_floor $(peak "$tool" lint -j 1 "$work/small")"
    m_small="$m_small $(peak "$tool" lint "$work/small")"
    m_large="$m_large $(peak "$tool" lint "$work/large")"
    t_small="$t_small $(elapsed "$tool" lint "$work/small")"
    t_large="$t_large $(elapsed "$tool" lint "$work/large")"
    round=$((round + 1))
done

bench=$("$build/bin/refdata_bench" --benchmark_filter='BM_Merge|BM_LoadFile/100000|BM_BaselineReadLines/100000|BM_BaselineReadBoth$' \
    --benchmark_repetitions="$rounds" 2>/dev/null | sed "s/\x1b\[[0-9;]*m//g")
missed=0
# row PATH FLOOR FIGURE_NS FLOOR_NS TARGET [DIVISOR]: a table row, the figures
# divided by DIVISOR (the files of a per-file loop).
row() {
    awk -v path="$1" -v floor="$2" -v m="$3" -v b="$4" -v t="$5" -v d="${6:-1}" 'BEGIN {
        r = m / b
        printf "| %s | %.2f ms | %s: %.2f ms | %.2fx | at most %sx: %s |\n", path, m / d / 1e6, floor, b / d / 1e6, r, t, r <= t ? "met" : "MISSED"
        exit r <= t ? 0 : 1
    }' || missed=1
}

echo "rounds: $rounds (medians), cores: $(nproc), files: $small and $large"
echo
echo "| Path | Measured | Floor in the same run | Ratio | Target |"
echo "|---|---|---|---|---|"
mf=$(median "$m_floor") ms_=$(median "$m_small") ml=$(median "$m_large")
awk -v f="$mf" -v s="$ms_" -v l="$ml" -v n="$large" -v ts="$(median "$t_small")" -v tl="$(median "$t_large")" 'BEGIN {
    r = l / s
    # 20000 as 20,000
    shown = sprintf("%d", n)
    while (shown ~ /[0-9][0-9][0-9][0-9]/ && shown !~ /,/ || shown ~ /[0-9][0-9][0-9][0-9],/)
        sub(/[0-9][0-9][0-9](,|$)/, ",&", shown)
    printf "| lint, all cores, peak memory | %.1f MiB for 2,000 files (%.2f s), %.1f MiB for %s (%.2f s) | lint -j 1: %.1f MiB | %.2fx from 2,000 to %s files | at most 2x: %s |\n", s / 1024, ts / 1e9, l / 1024, shown, tl / 1e9, f / 1024, r, shown, r <= 2 ? "met" : "MISSED"
    exit r <= 2 ? 0 : 1
}' || missed=1
row "lint -j 1, 2,000 files" "check -j 1" "$(median "$t_lint")" "$(median "$t_check")" 3
row "import, one process per file" "cat of the JSON" "$(median "$t_import")" "$(median "$t_catjson")" 5 "$per_file"
row "export -o, one process per file" "cat into a new file" "$(median "$t_export")" "$(median "$t_copy")" 4 "$per_file"
row "check -j 1, 2,000 files" "cat" "$(median "$t_check")" "$(median "$t_cat")" 2
# The benchmark's median (its only run with one round), in ns from its ms.
pick() {
    printf '%s\n' "$bench" | awk -v name="$1" '
        $1 == name "_median" { median = $2 * 1e6 }
        $1 == name { single = $2 * 1e6 }
        END { print median != "" ? median : single }'
}
row "hash database, merge 100k into 1M" "block reader" "$(pick BM_Merge/iterations:5/manual_time)" "$(pick BM_BaselineReadBoth)" 4
row "hash database, load 100k" "block reader" "$(pick BM_LoadFile/100000/manual_time)" "$(pick BM_BaselineReadLines/100000)" 3
exit "$missed"
