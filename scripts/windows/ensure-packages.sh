#!/bin/sh
# Installs what the Windows build needs, only what is missing: the mingw-w64
# cross compiler (posix threads), Wine to run the result, and a source entry
# beside the system's Debian entry so that Debian's Qt source can be fetched.
# Runs apt-get as root, through sudo for other users.
set -eu

packages="g++-mingw-w64-x86-64-posix wine64 dpkg-dev xz-utils googletest xvfb xauth xdotool imagemagick"

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    as_root="none"
fi
need_root() {
    if [ "$as_root" = none ]; then
        echo "$1, and neither root nor sudo is available" >&2
        exit 1
    fi
}

updated=no
src_list=/etc/apt/sources.list.d/lantern-debian-src.sources
has_src() {
    grep -qs -E '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        /etc/apt/sources.list.d/*.sources
}
if ! has_src; then
    need_root "No deb-src entry is configured"
    deb822=/etc/apt/sources.list.d/debian.sources
    tmp=$(mktemp)
    if [ -f "$deb822" ]; then
        # The same archives, suites and key as the binary entries.
        sed -e 's/^Types: deb$/Types: deb-src/' "$deb822" >"$tmp"
    elif [ -f /etc/apt/sources.list ]; then
        grep -E '^deb (\[[^]]*\] )?https?://[^ ]*debian' /etc/apt/sources.list |
            sed -e 's/^deb /deb-src /' >"$tmp"
        src_list=/etc/apt/sources.list.d/lantern-debian-src.list
    fi
    if [ ! -s "$tmp" ]; then
        rm -f "$tmp"
        echo "Found no Debian entry to add a deb-src entry beside" >&2
        exit 1
    fi
    echo "Adding $src_list"
    $as_root install -m 644 "$tmp" "$src_list"
    rm -f "$tmp"
    $as_root apt-get update -q </dev/null
    updated=yes
fi

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

need_root "These packages are missing:$missing"
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
[ "$updated" = yes ] || $as_root apt-get update -q </dev/null
# shellcheck disable=SC2086
$as_root apt-get install -y -q --no-install-recommends $missing </dev/null
