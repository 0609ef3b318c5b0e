#!/bin/sh
# How long "lantern-qbn diff" takes on two quest files of the largest size a
# quest file can have that differ in one record, against "lantern-qbn check"
# of the same two files, in the same run: each as a whole process, RUNS times
# per round, the median of several alternating rounds. Passes when diff takes
# at most three times as long as check.
#
#   bench/diff_bench.sh [BUILD_DIR] [RUNS] [ROUNDS]
#
# BUILD_DIR defaults to build/ of the repository; it is built if needed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/bench-common.sh"
build=${1:-$root/build}
runs=${2:-50}
rounds=${3:-5}

build_targets "$build" lantern-qbn qbn_make_quests
tool="$build/bin/lantern-qbn"

folder=$(mktemp -d "${TMPDIR:-/tmp}/lantern-diff-bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT INT TERM
"$build/bin/qbn_make_quests" "$folder/made" 1 3 >/dev/null
a="$folder/A.qbn"
b="$folder/B.qbn"
mv "$folder/made/Q0000000.qbn" "$a"

# B: the same quest with the first hash of its records changed.
"$tool" export "$a" -o "$folder/a.json"
awk 'done != 1 && /"Hash": [0-9]+/ {
        match($0, /[0-9]+/); n = substr($0, RSTART, RLENGTH) + 0
        m = n % 2 == 0 ? n + 1 : n - 1
        $0 = substr($0, 1, RSTART - 1) m substr($0, RSTART + RLENGTH); done = 1 }
     { print }' "$folder/a.json" >"$folder/b.json"
"$tool" import "$folder/b.json" -o "$b"

lines=$("$tool" diff "$a" "$b" | wc -l) || true
if [ "$lines" -ne 1 ]; then
    echo "diff printed $lines lines for one changed record; expected 1" >&2
    exit 1
fi

repeat() {
    i=0
    while [ "$i" -lt "$runs" ]; do
        "$@" >/dev/null || [ $? -eq 1 ]
        i=$((i + 1))
    done
}

check_times=""
diff_times=""
round=1
while [ "$round" -le "$rounds" ]; do
    start=$(now_ns)
    repeat "$tool" check -j 1 "$a" "$b"
    check_times="$check_times $(( $(now_ns) - start ))"

    start=$(now_ns)
    repeat "$tool" diff "$a" "$b"
    diff_times="$diff_times $(( $(now_ns) - start ))"
    round=$((round + 1))
done

check_ns=$(median "$check_times")
diff_ns=$(median "$diff_times")

echo "quest size: $(wc -c <"$a") bytes, $runs processes per round, rounds: $rounds"
echo "lantern-qbn check A B: median $((check_ns / runs / 1000)) us per process"
echo "lantern-qbn diff A B:  median $((diff_ns / runs / 1000)) us per process"
awk -v d="$diff_ns" -v c="$check_ns" 'BEGIN {
    ratio = d / c
    printf "ratio diff / check: %.2f (target: at most 3.00)\n", ratio
    exit ratio <= 3.0 ? 0 : 1
}'
