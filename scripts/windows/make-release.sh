#!/bin/sh
# Gathers the Windows build into a folder ready to zip: the two programs, the
# Qt and compiler runtime DLLs they load, the windows platform plugin and
# style, the data files, the help pages and the sample quest, all stripped.
#
# Usage: make-release.sh [build-folder] [release-folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
release=${2:-$build/release/Lantern}
bin="$build/bin"

rm -rf "$release"
mkdir -p "$release/platforms" "$release/styles"
for file in lantern.exe lantern-qbn.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$bin/$file" "$release/$file"
done
cp "$bin/platforms/qwindows.dll" "$release/platforms/"
cp "$bin/styles/qwindowsvistastyle.dll" "$release/styles/"
find "$release" -name '*.exe' -o -name '*.dll' | while read -r binary; do
    x86_64-w64-mingw32-strip --strip-unneeded "$binary"
done
cp "$bin/HashList.hld" "$bin/CodeList.dat" "$release/"
cp -r "$bin/help" "$release/help"
mkdir -p "$release/sample"
cp "$bin/sample/A0C00Y01.qbn" "$release/sample/"
echo "Windows release folder: $release ($(du -sh "$release" | cut -f1))"
