#!/bin/sh
# Runs lantern-qbn of the Linux build and lantern-qbn.exe of the Windows
# build (under Wine) on the same files: the sample quest, and the shipped
# data files with CR LF line ends as a Windows editor leaves them. What they
# print must be the same once CR LF is read as LF (both print LF), and the
# files they write must be byte-identical.
#
# Usage: compare-tools.sh LINUX-BUILD WINDOWS-BUILD
set -eu
here=$(cd "$(dirname "$0")" && pwd)
linux=$(cd "$1" && pwd)/bin
windows=$(cd "$2" && pwd)/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/lantern-compare-XXXXXX")
if [ -z "${WINEPREFIX:-}" ]; then
    WINEPREFIX="$work/wine"
    export WINEPREFIX
fi
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/data" "$work/linux" "$work/windows"
cp "$linux/sample/A0C00Y01.qbn" "$work/data/"
# The shipped data files with CR LF line ends.
sed -e 's/$/\r/' "$linux/HashList.hld" >"$work/data/HashList-crlf.hld"
sed -e 's/$/\r/' "$linux/CodeList.dat" >"$work/data/CodeList-crlf.dat"

# Each command as both run it, in their own folder with the inputs beside
# them, so that the paths they print are the same relative paths.
commands="check A0C00Y01.qbn
dump A0C00Y01.qbn
dump --hashes HashList-crlf.hld --codes CodeList-crlf.dat A0C00Y01.qbn
export A0C00Y01.qbn
export A0C00Y01.qbn -o exported.json
import exported.json -o imported.qbn
lint A0C00Y01.qbn
lint --json --hashes HashList-crlf.hld --codes CodeList-crlf.dat A0C00Y01.qbn
hash QuestDone caf\303\251_name _item_"

run() {
    side=$1
    shift
    if [ "$side" = windows ]; then
        "$here/wine.sh" "$windows/lantern-qbn.exe" "$@"
    else
        "$linux/lantern-qbn" "$@"
    fi
}

failed=0
compared=0
for side in linux windows; do
    cp "$work/data/"* "$work/$side/"
done
echo "$commands" | while IFS= read -r line; do
    # shellcheck disable=SC2086
    set -- $(printf '%b' "$line")
    for side in linux windows; do
        status=0
        (cd "$work/$side" && run "$side" "$@") >"$work/$side.out" 2>"$work/$side.err" || status=$?
        echo "$status" >>"$work/$side.out"
        # Read as text: a CR before LF counts as the line end.
        tr -d '\r' <"$work/$side.out" >"$work/$side.out.lf"
        tr -d '\r' <"$work/$side.err" >"$work/$side.err.lf"
    done
    if cmp -s "$work/linux.out.lf" "$work/windows.out.lf" &&
        cmp -s "$work/linux.err.lf" "$work/windows.err.lf"; then
        same=same
        cmp -s "$work/linux.out" "$work/windows.out" || same="same once CR LF is read as LF"
        echo "same output: lantern-qbn $line ($same)"
    else
        echo "DIFFERENT OUTPUT: lantern-qbn $line"
        diff "$work/linux.out.lf" "$work/windows.out.lf" | head -n 20 || true
        diff "$work/linux.err.lf" "$work/windows.err.lf" | head -n 20 || true
        echo fail >>"$work/failures"
    fi
done
# The CR LF data files name what the shipped LF ones name.
for side in linux windows; do
    (cd "$work/$side" && run "$side" dump A0C00Y01.qbn) >"$work/$side.lf-data" 2>&1 || true
    (cd "$work/$side" && run "$side" dump --hashes HashList-crlf.hld --codes CodeList-crlf.dat \
        A0C00Y01.qbn) >"$work/$side.crlf-data" 2>&1 || true
    if cmp -s "$work/$side.lf-data" "$work/$side.crlf-data"; then
        echo "$side: dump with the CR LF data files is the dump with the shipped ones"
    else
        echo "$side: DUMP DIFFERS with the CR LF data files"
        echo fail >>"$work/failures"
    fi
done
for file in exported.json imported.qbn; do
    if cmp -s "$work/linux/$file" "$work/windows/$file"; then
        echo "byte-identical: $file ($(wc -c <"$work/linux/$file") bytes)"
    else
        echo "DIFFERENT FILE: $file"
        echo fail >>"$work/failures"
    fi
done
cmp -s "$work/linux/imported.qbn" "$work/data/A0C00Y01.qbn" &&
    echo "byte-identical: imported.qbn and the sample quest it was exported from"
[ ! -f "$work/failures" ]
