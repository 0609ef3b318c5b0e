#!/bin/sh
# Builds Lantern and starts the editor with its shipped data files.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/ensure-packages.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target lantern

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Lantern is built ($root/build/bin/lantern), but there is no display to show it on." >&2
    echo "Run it from a desktop session, or under a virtual one:" >&2
    echo "    xvfb-run -a $root/build/bin/lantern" >&2
    exit 1
fi
# Started from its folder's copy so the data files beside it are found.
exec "$root/build/bin/lantern"
