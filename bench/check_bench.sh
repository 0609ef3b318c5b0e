#!/bin/sh
# How long "lantern-qbn check" takes over a folder of 2,000 random quest files
# of the largest size a quest file can have, against only reading the same
# files ("cat" to /dev/null), in the same run. Passes when check takes at most
# twice the reading time (the median of several alternating rounds each).
#
#   bench/check_bench.sh [BUILD_DIR] [FILES] [ROUNDS]
#
# BUILD_DIR defaults to build/ of the repository; it is built if needed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/bench-common.sh"
build=${1:-$root/build}
files=${2:-2000}
rounds=${3:-5}

build_targets "$build" lantern-qbn qbn_make_quests

folder=$(mktemp -d "${TMPDIR:-/tmp}/lantern-check-bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT INT TERM
"$build/bin/qbn_make_quests" "$folder" "$files" 1

# Both sides read from the page cache: fill it first.
cat "$folder"/*.qbn >/dev/null

cat_times=""
check_times=""
round=1
while [ "$round" -le "$rounds" ]; do
    start=$(now_ns)
    cat "$folder"/*.qbn >/dev/null
    cat_times="$cat_times $(( $(now_ns) - start ))"

    start=$(now_ns)
    "$build/bin/lantern-qbn" check "$folder" >"$folder.out"
    check_times="$check_times $(( $(now_ns) - start ))"
    round=$((round + 1))
done

ok=$(grep -c ': OK$' "$folder.out" || true)
rm -f "$folder.out"
if [ "$ok" -ne "$files" ]; then
    echo "check found $ok of $files files OK; the generated files should all open" >&2
    exit 1
fi

cat_ns=$(median "$cat_times")
check_ns=$(median "$check_times")

echo "files: $files, rounds: $rounds, cores: $(nproc)"
echo "cat   to /dev/null: median $((cat_ns / 1000000)) ms  (all:$(for t in $cat_times; do printf ' %d' $((t / 1000000)); done) ms)"
echo "lantern-qbn check:  median $((check_ns / 1000000)) ms  (all:$(for t in $check_times; do printf ' %d' $((t / 1000000)); done) ms)"
awk -v c="$check_ns" -v b="$cat_ns" 'BEGIN {
    ratio = c / b
    printf "ratio check / cat: %.2f (target: at most 2.00)\n", ratio
    exit ratio <= 2.0 ? 0 : 1
}'
