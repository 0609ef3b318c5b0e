#!/bin/sh
# Installs the Debian packages Lantern builds with, only those missing.
# Runs apt-get as root, through sudo for other users.
set -eu

packages="cmake ninja-build g++ clang clang-format time libclang-rt-14-dev qt6-base-dev libgl-dev \
libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libmimalloc-dev \
xvfb xauth desktop-file-utils appstream shared-mime-info \
dpkg-dev lintian file man-db bash-completion"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "These packages are missing and neither root nor sudo is available:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -q </dev/null
# shellcheck disable=SC2086
$as_root apt-get install -y -q --no-install-recommends $missing </dev/null
