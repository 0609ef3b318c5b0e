#!/bin/sh
# Builds Qt (Core, Gui, Widgets, Test) for 64-bit Windows once, from Debian's
# source of the same qt6-base as the host's, with the host's Qt tools (moc,
# uic, rcc). The result is kept under $LANTERN_CACHE (default
# ~/.cache/lantern) in a folder named after the source version, so later runs
# reuse it. Prints the install prefix on its last line.
#
# Usage: build-qt.sh [jobs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
cache=${LANTERN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lantern}

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
prefix="$cache/qt6-base-$version-mingw-w64-x86_64"

# What is switched off and why:
# - the tablet header is not in Debian's source;
# - OpenGL, as configure -no-opengl does: the windows plugin does not
#   compile with desktop or dynamic OpenGL here;
# - every library the system would provide is the bundled one (there is no
#   Windows copy of them), FreeType included, which the offscreen plugin needs;
# - modules Lantern does not use.
settings="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
-DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
-DFEATURE_tabletevent=OFF
-DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
-DFEATURE_opengl_desktop=OFF -DFEATURE_opengles2=OFF -DFEATURE_vulkan=OFF
-DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_fontconfig=OFF
-DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
-DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
-DFEATURE_system_doubleconversion=OFF -DFEATURE_zstd=OFF
-DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
-DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
-DFEATURE_testlib=ON -DFEATURE_gui=ON -DFEATURE_widgets=ON"
# A change of the settings builds again; so does a new source version.
stamp_text="$version $(echo "$settings" | tr '\n' ' ')"

if [ -f "$prefix/lantern-stamp" ] && [ "$(cat "$prefix/lantern-stamp")" = "$stamp_text" ]; then
    echo "Windows Qt $version: reusing $prefix" >&2
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lantern-qt-XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "Windows Qt $version: building in $work (measured: about 4 minutes with 8 jobs, 11 on 2 cores)" >&2
start=$(date +%s)
(
    cd "$work"
    # Debian's patches applied, as in the host's Qt.
    apt-get source -q "qt6-base=$version" >&2
)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
[ -n "$src" ] || { echo "apt-get source left no qt6-base folder" >&2; exit 1; }

# shellcheck disable=SC2086
cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" $settings >"$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
    { grep -E -B2 -A8 'error|FAILED' "$work/build.log" | head -n 80 >&2; exit 1; }
# The cached Qt is replaced only by a complete one: installed beside it
# first (Qt's package files find their prefix relative to themselves).
rm -rf "$prefix.new"
DESTDIR="$work/staged" cmake --install "$work/build" >/dev/null
mkdir -p "$(dirname "$prefix")"
mv "$work/staged$prefix" "$prefix.new"
printf '%s' "$stamp_text" >"$prefix.new/lantern-stamp"
rm -rf "$prefix"
mv "$prefix.new" "$prefix"
echo "Windows Qt $version: built in $(($(date +%s) - start)) s" >&2
echo "$prefix"
