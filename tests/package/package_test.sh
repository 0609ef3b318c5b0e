#!/bin/sh
# Builds the Debian package from the build's install rules and checks it as
# Debian would see it: its name, control fields and contents, lintian, and the
# extracted programs running on the extracted data files, manual pages and
# completion.
# Usage: package_test.sh BUILD_DIR CPACK
set -eu
build=$1
cpack=$2
skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in dpkg-deb dpkg-shlibdeps lintian man bash; do
    command -v "$tool" >/dev/null 2>&1 ||
        skip "$tool is not installed (./scripts/ensure-packages.sh installs it)"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lantern-package-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# Into a folder of its own, so that the build tree keeps no package behind.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log" >&2
    fail "cpack"
}
set -- "$tmp"/out/*.deb
{ [ $# -eq 1 ] && [ -f "$1" ]; } || fail "not one package: $(ls "$tmp/out")"
deb=$1

# Named as Debian names packages: lantern_VERSION_ARCH.deb, the version the
# programs report with a Debian revision.
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
arch=$(field Architecture)
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "Architecture: $arch"
[ "${deb##*/}" = "lantern_${version}_${arch}.deb" ] || fail "file name ${deb##*/}"
tool_version=$("$build/bin/lantern-qbn" --version)
case $version in "${tool_version#lantern-qbn }"-[0-9]*) ;; *) fail "Version $version, tool: $tool_version" ;; esac

[ "$(field Package)" = lantern ] || fail "Package: $(field Package)"
for name in Maintainer Section Priority Homepage; do
    [ -n "$(field "$name")" ] || fail "no $name field"
done
# A synopsis and a long description of several lines.
[ "$(field Description | wc -l)" -ge 3 ] || fail "Description: $(field Description)"
# Computed by dpkg-shlibdeps from the programs, not written by hand.
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6; do
    case $depends in *"$library ("*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done
if [ -f "$build/bin/lantern" ]; then
    case $depends in *"libqt6widgets6 ("*) ;; *) fail "Depends lacks libqt6widgets6: $depends" ;; esac
fi
# dpkg's file triggers update the MIME and desktop databases: no scripts.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$control" = "control md5sums " ] || fail "control archive holds: $control"

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
id=org.lanterneditor.Lantern
expected="usr/bin/lantern-qbn usr/share/lantern/HashList.hld usr/share/lantern/CodeList.dat
usr/share/lantern/sample/A0C00Y01.qbn usr/share/man/man1/lantern-qbn.1.gz
usr/share/man/man1/lantern.1.gz usr/share/bash-completion/completions/lantern-qbn
usr/share/applications/$id.desktop usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/metainfo/$id.metainfo.xml usr/share/mime/packages/$id.xml
usr/share/doc/lantern/copyright usr/share/doc/lantern/changelog.Debian.gz"
[ -f "$build/bin/lantern" ] && expected="$expected usr/bin/lantern"
for page in "$build"/bin/help/*; do
    [ -f "$page" ] && expected="$expected usr/share/lantern/help/${page##*/}"
done
for file in $expected; do
    echo "$contents" | grep -qx "\./$file" || fail "not in the package: $file"
done
# Only the two programs: no test, benchmark or fuzz program slips in.
stray=$(echo "$contents" | grep '^\./usr/bin/.' | grep -v -x -e './usr/bin/lantern' -e './usr/bin/lantern-qbn' || true)
[ -z "$stray" ] || fail "unexpected programs: $stray"
outside=$(echo "$contents" | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# The package is not meant for the Debian archive, so it closes no bug there.
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb" \
    >"$tmp/lintian.log" 2>&1 || {
    cat "$tmp/lintian.log" >&2
    fail "lintian"
}
grep -v 'running with root privileges' "$tmp/lintian.log" || true

# The extracted programs, with nothing beside them, find the extracted data
# files; lint only stays silent when it knows every name of the sample.
root=$tmp/root
dpkg-deb -x "$deb" "$root"
qbn=$root/usr/bin/lantern-qbn
sample=$root/usr/share/lantern/sample/A0C00Y01.qbn
out=$("$qbn" check "$sample" 2>&1) || fail "check: $out"
[ "$out" = "$sample: OK" ] || fail "check: $out"
out=$("$qbn" lint "$sample" 2>&1) || fail "lint: $out"
[ -z "$out" ] || fail "lint: $out"
out=$("$qbn" dump "$sample" 2>&1) || fail "dump: $out"
case $out in *"Hash=00000677 [ring]"*) ;; *) fail "dump names no hash: $out" ;; esac
if [ -f "$root/usr/bin/lantern" ]; then
    out=$("$root/usr/bin/lantern" --version 2>&1) || fail "lantern --version: $out"
    [ "$out" = "lantern ${tool_version#lantern-qbn }" ] || fail "lantern --version: $out"
fi

# Both manual pages render without a complaint from groff.
for page in lantern lantern-qbn; do
    text=$(MANWIDTH=80 MANPAGER=cat man --warnings -l "$root/usr/share/man/man1/$page.1.gz" \
        2>"$tmp/man.err") || fail "man -l $page.1.gz"
    [ ! -s "$tmp/man.err" ] || fail "man -l $page.1.gz: $(cat "$tmp/man.err")"
    echo "$text" | grep -q "^NAME" || fail "$page(1) has no NAME: $text"
    echo "$text" | grep -q "^ *$page - " || fail "$page(1) does not name $page: $text"
done

complete=$(bash -c 'source "$1" && complete -p lantern-qbn' sh \
    "$root/usr/share/bash-completion/completions/lantern-qbn") || fail "completion: $complete"
[ "$complete" = "complete -F _lantern_qbn lantern-qbn" ] || fail "completion: $complete"
echo "${deb##*/}: OK"
