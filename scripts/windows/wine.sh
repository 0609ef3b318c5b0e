#!/bin/sh
# Runs a Windows program under Wine in a prefix of Lantern's own (not the
# user's ~/.wine): $WINEPREFIX when set, else one in the temporary folder,
# made on first use. Wine's own chatter is silenced; the program's output and
# exit status are its own.
set -eu
if [ -z "${WINEPREFIX:-}" ]; then
    WINEPREFIX="${TMPDIR:-/tmp}/lantern-wine-$(id -u)"
fi
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer dialogs when the prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1 || true
    wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
    "$wineserver" -w 2>/dev/null || true
fi
exec "$wine" "$@"
