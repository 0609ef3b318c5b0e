#!/bin/sh
# Checks that every tracked C++ source is formatted, then builds Lantern and
# runs every test: once in a normal build, once with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, which also builds the fuzz harnesses and
# runs each for a bounded time), and once cross-built for Windows and run
# under Wine (scripts/windows/build-and-test.sh).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/ensure-packages.sh"
jobs=$(nproc 2>/dev/null || echo 2)

# Widget tests need no display; the one suite that needs an X server (the X
# selection) starts its own under xvfb-run.
export QT_QPA_PLATFORM=offscreen

echo "== formatting"
# As clang-format writes them with the root's .clang-format; fails naming
# every line that differs. Fix with: clang-format -i FILE...
(cd "$root" && git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)

echo "== normal build"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" </dev/null

echo "== sanitizer build"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-asan" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DLANTERN_SANITIZE=ON -DLANTERN_FUZZ=ON -DLANTERN_BENCH=OFF >/dev/null
cmake --build "$root/build-asan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" </dev/null

"$root/scripts/windows/build-and-test.sh" "$root/build" "$jobs"
echo "== all tests passed"
