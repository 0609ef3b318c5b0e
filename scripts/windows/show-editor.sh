#!/bin/sh
# Starts the editor from the Windows release folder under Wine on a virtual
# display (Xvfb), with the windows platform plugin, opens the sample quest,
# shows its Codes page and saves a picture of the window.
#
# Usage: show-editor.sh [release-folder] [picture.png]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
release=$(cd "${1:-$root/build-windows/release/Lantern}" && pwd)
picture=${2:-$root/build-windows/sample-quest-codes-windows.png}
case "$picture" in /*) ;; *) picture="$PWD/$picture" ;; esac

if [ -z "${LANTERN_IN_XVFB:-}" ]; then
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/lantern-wine-editor-XXXXXX")
    export WINEPREFIX LANTERN_IN_XVFB=1
    status=0
    xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$release" "$picture" || status=$?
    rm -rf "$WINEPREFIX"
    exit "$status"
fi

# Not the offscreen plugin the tests use: the editor picks its own.
unset QT_QPA_PLATFORM
cd "$release"
"$here/wine.sh" ./lantern.exe 'sample\A0C00Y01.qbn' >"$picture.log" 2>&1 &
editor=$!
wait_for() {
    for _ in $(seq 60); do
        found=$(xdotool search --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$found" ] && echo "$found" && return 0
        sleep 1
    done
    echo "no window named '$1' appeared" >&2
    return 1
}
about=$(wait_for 'About Lantern')
sleep 2
xdotool key --window "$about" Return
sleep 3
frame=$(wait_for '^Lantern 95$')
# The Codes tab, where the windows style draws it in the quest window.
xdotool mousemove --window "$frame" 415 57 click 1
sleep 3
import -window "$frame" "$picture"
"${WINESERVER:-wineserver}" -k 2>/dev/null || /usr/lib/wine/wineserver -k 2>/dev/null || true
wait "$editor" 2>/dev/null || true
echo "$picture"
