#!/bin/sh
# Installs the build into a temporary DESTDIR and checks the result as a
# system would see it: the files in their standard places, the installed
# lantern-qbn finding the installed data files (nothing is beside it), and the
# desktop entry, metadata and file type accepted by the desktop's own tools.
# Usage: install_test.sh BUILD_DIR
set -eu
build=$1
root=$(mktemp -d "${TMPDIR:-/tmp}/lantern-install-XXXXXX")
trap 'rm -rf "$root"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root.log" 2>&1 || {
    cat "$root.log" >&2
    rm -f "$root.log"
    fail "cmake --install"
}
rm -f "$root.log"
usr=$root/usr
id=org.lanterneditor.Lantern

for file in bin/lantern-qbn share/lantern/HashList.hld share/lantern/CodeList.dat \
    share/lantern/sample/A0C00Y01.qbn share/applications/$id.desktop \
    share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml \
    share/mime/packages/$id.xml; do
    [ -f "$usr/$file" ] || fail "not installed: $file"
done
[ -x "$usr/bin/lantern-qbn" ] || fail "bin/lantern-qbn is not executable"
if [ -f "$build/bin/lantern" ]; then
    [ -x "$usr/bin/lantern" ] || fail "the editor is not installed in bin/"
fi
if [ -d "$build/bin/help" ]; then
    for page in "$build"/bin/help/*; do
        [ -f "$usr/share/lantern/help/${page##*/}" ] || fail "help page not installed: ${page##*/}"
    done
fi
[ ! -e "$usr/bin/HashList.hld" ] || fail "data files belong in share/lantern/, not bin/"

# The names come from the installed HashList.hld and CodeList.dat.
sample=$usr/share/lantern/sample/A0C00Y01.qbn
dump=$("$usr/bin/lantern-qbn" dump "$sample" 2>&1) || fail "installed dump: $dump"
case $dump in *"Hash=00000677 [ring]"*) ;; *) fail "dump names no hash: $dump" ;; esac
case $dump in *"[0x16 foe at location]"*) ;; *) fail "dump names no code type: $dump" ;; esac
lint=$("$usr/bin/lantern-qbn" lint "$sample" 2>&1) || fail "installed lint: $lint"
[ -z "$lint" ] || fail "lint of the installed sample: $lint"

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$usr" || fail "appstreamcli validate-tree"

# The file type, compiled as the desktop does: *.qbn, matched in any case.
update-mime-database "$usr/share/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -q '^[0-9]*:application/x-lantern-qbn:\*\.qbn$' "$usr/share/mime/globs2" ||
    fail "no *.qbn glob: $(cat "$usr/share/mime/globs2")"
grep -q 'application/x-lantern-qbn:\*\.qbn:cs' "$usr/share/mime/globs2" &&
    fail "the *.qbn glob is case-sensitive"
echo "installed into $root: OK"
