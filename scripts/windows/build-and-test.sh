#!/bin/sh
# The Windows step of the test command: installs what it needs when missing,
# cross-builds Lantern (and, once, its Qt), runs the test suites under Wine,
# leaves the release folder, compares lantern-qbn.exe with the Linux build's
# lantern-qbn when that build is given, and starts the editor from the
# release folder on a virtual display.
#
# Usage: build-and-test.sh [linux-build-folder] [jobs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
linux=${1:-}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
build="$root/build-windows"

"$here/ensure-packages.sh"
echo "== Windows build (mingw-w64)"
"$here/build.sh" "$jobs" >/dev/null
echo "== Windows tests under Wine"
"$here/run-tests.sh" "$build" "$jobs"
echo "== Windows release folder"
"$here/make-release.sh" "$build"
if [ -n "$linux" ]; then
    echo "== lantern-qbn.exe against the Linux lantern-qbn"
    "$here/compare-tools.sh" "$linux" "$build"
fi
echo "== the editor from the release folder, windows plugin, under Xvfb"
"$here/show-editor.sh" "$build/release/Lantern" "$build/sample-quest-codes-windows.png"
