#!/bin/sh
# Runs the Windows build's test suites under Wine, in a Wine prefix of their
# own made in a temporary folder and removed afterwards: every GoogleTest
# suite whole, in its build folder as ctest runs it, and every Qt Test suite
# with -platform offscreen, its results written to a file (Qt Test's plain
# output to a pipe goes to Wine's debugger channel). Prints each suite's
# outcome, the tests skipped with their reasons, and a closing
# "N passed, N failed" line counting suites; fails when any suite fails.
#
# Usage: run-tests.sh [build-folder] [jobs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
bin="$build/bin"
logs="$build/wine-test-logs"
rm -rf "$logs"
mkdir -p "$logs"

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/lantern-wine-tests-XXXXXX")
export WINEPREFIX
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# Qt's offscreen plugin draws with the fonts found there; variables that
# begin with QT_ do not reach a program under Wine, those prefixed WINE do.
fonts=/usr/share/fonts/truetype/dejavu
[ -d "$fonts" ] && export WINEQT_QPA_FONTDIR="Z:$fonts"
# Made once before the suites start in parallel.
"$here/wine.sh" cmd /c exit 0 >/dev/null 2>&1 || true

# A GoogleTest suite carries GoogleTest's flags; a Qt Test suite loads Qt6Test.
list="$logs/suites"
: >"$list"
for exe in "$bin"/*.exe; do
    name=$(basename "$exe" .exe)
    if x86_64-w64-mingw32-objdump -p "$exe" | grep -q 'DLL Name: Qt6Test.dll'; then
        echo "qt $name" >>"$list"
    elif grep -q -a -- '--gtest_filter' "$exe"; then
        echo "gtest $name" >>"$list"
    fi
done

export build bin logs here
# shellcheck disable=SC2016
xargs -P "$jobs" -L 1 sh -c "$(cat <<'INNER'
kind=$0; name=$1; log="$logs/$name.txt"
if [ "$kind" = gtest ]; then
    dir=$(find "$build/tests" -type d -name "$name.dir" | head -n1)
    dir=$(dirname "$(dirname "$dir")")
    status=0
    (cd "$dir" && "$here/wine.sh" "$bin/$name.exe" --gtest_brief=1) >"$log" 2>&1 </dev/null || status=$?
else
    status=0
    (cd "$bin" && "$here/wine.sh" "$bin/$name.exe" -platform offscreen -o "$log.out,txt") >"$log" 2>&1 </dev/null || status=$?
    if [ -f "$log.out" ]; then cat "$log.out" >>"$log"; rm -f "$log.out"; fi
fi
echo "$status" >"$log.status"
INNER
)" <"$list"

passed=0
failed=0
while read -r kind name; do
    log="$logs/$name.txt"
    status=$(cat "$log.status" 2>/dev/null || echo 255)
    if [ "$kind" = gtest ]; then
        summary=$(grep -E '^\[  PASSED  \]|^\[  FAILED  \] [0-9]+ test|^\[  SKIPPED \] [0-9]+ test' "$log" | tr '\n' ' ')
    else
        summary=$(grep -E '^Totals:' "$log" | tr '\n' ' ')
    fi
    if [ "$status" = 0 ]; then
        passed=$((passed + 1))
        echo "PASS $kind $name: $summary"
    else
        failed=$((failed + 1))
        echo "FAIL $kind $name (status $status): $summary"
        sed -e 's/^/    /' "$log" | grep -E -A12 'FAIL|Failure' | head -n 80
    fi
done <"$list"

echo "Skipped on Windows, with the reason:"
for log in "$logs"/*.txt; do
    # GoogleTest: "file:line: Skipped" then the reason; Qt Test: "SKIP   : name() reason".
    awk -v suite="$(basename "$log" .txt)" '
        { sub(/\r$/, "") }
        /: Skipped$/ { where = $0; getline; sub(/\r$/, ""); print "    " suite ": " where " " $0 }
        /^SKIP   :/ { print "    " suite ": " $0 }' "$log"
done
echo "Windows test suites under Wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
