#!/bin/sh
# Cross-builds all of Lantern for 64-bit Windows into build-windows/: the
# libraries, lantern-qbn.exe, lantern.exe and the test suites, against the
# Windows Qt that build-qt.sh keeps in the cache and a GoogleTest built from
# Debian's googletest sources by the same compiler.
#
# Usage: build.sh [jobs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
cache=${LANTERN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lantern}
build="$root/build-windows"
toolchain="$here/mingw-w64-x86_64.cmake"

"$here/ensure-packages.sh"
qt=$("$here/build-qt.sh" "$jobs")

# GoogleTest, static, from the sources the googletest package ships.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest="$cache/googletest-$gtest_version-mingw-w64-x86_64"
if [ ! -f "$gtest/lantern-stamp" ]; then
    echo "GoogleTest $gtest_version for Windows: building" >&2
    work=$(mktemp -d "${TMPDIR:-/tmp}/lantern-gtest-XXXXXX")
    rm -rf "$gtest"
    cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$gtest" \
        -DBUILD_GMOCK=ON -DBUILD_SHARED_LIBS=OFF >/dev/null
    cmake --build "$work" -j "$jobs" >/dev/null
    cmake --install "$work" >/dev/null
    rm -rf "$work"
    touch "$gtest/lantern-stamp"
fi

# The header-only libraries are the host's; their package files are copied
# beside links to their headers, so that the cross build finds them without
# seeing the rest of the host's /usr/include.
headers="$build/host-headers"
mkdir -p "$headers/include" "$headers/share/cmake"
for dir in nlohmann CLI; do
    ln -sfn "/usr/include/$dir" "$headers/include/$dir"
done
for package in nlohmann_json CLI11; do
    rm -rf "$headers/share/cmake/$package"
    cp -r "/usr/share/cmake/$package" "$headers/share/cmake/$package"
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$qt;$gtest;$headers" \
    -DQT_HOST_PATH=/usr -DLANTERN_BENCH=OFF -DLANTERN_FUZZ=OFF >/dev/null
# The programs run from bin/ as they are: the compiler's runtime, Qt and the
# Qt plugins lie beside them, where Windows and Qt look first.
bin="$build/bin"
mkdir -p "$bin/platforms" "$bin/styles"
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
for dll in "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll \
    "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$qt/bin/Qt6Test.dll"; do
    cp -u "$dll" "$bin/"
done
cp -u "$qt/plugins/platforms/qwindows.dll" "$qt/plugins/platforms/qoffscreen.dll" "$bin/platforms/"
cp -u "$qt/plugins/styles/qwindowsvistastyle.dll" "$bin/styles/"

cmake --build "$build" -j "$jobs"
echo "$build"
