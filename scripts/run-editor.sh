#!/bin/sh
# Builds Lantern and starts the editor with its shipped data files and the
# sample quest open; with quest files given, those open instead, and with
# --no-sample the editor starts with no quest.
#   ./scripts/run-editor.sh [--no-sample | FILE...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/ensure-packages.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target lantern lantern_sample

editor="$root/build/bin/lantern"
if [ "$#" -eq 0 ]; then
    set -- "$root/build/bin/sample/A0C00Y01.qbn"
elif [ "$1" = "--no-sample" ]; then
    shift
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Lantern is built ($editor), but there is no display to show it on." >&2
    echo "Run it from a desktop session, or under a virtual one:" >&2
    echo "    xvfb-run -a $editor $*" >&2
    exit 1
fi
# Started from its folder's copy so the data files beside it are found.
exec "$editor" "$@"
