#!/bin/sh
# The manual pages as man renders them: without a complaint from groff, and
# following the programs they describe. Every command lantern-qbn lists in
# its --help has its own section in lantern-qbn(1) naming each of the
# command's options, and lantern(1) names every option of lantern --help.
# Usage: manpage_test.sh MAN_FOLDER BIN_FOLDER
set -u
man_folder=$1
bin=$2
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
command -v man >/dev/null 2>&1 || {
    echo "SKIPPED: man is not installed (./scripts/ensure-packages.sh installs man-db)"
    exit 77
}
err=$(mktemp "${TMPDIR:-/tmp}/lantern-man-XXXXXX")
trap 'rm -f "$err"' EXIT

render() {
    MANWIDTH=80 MANPAGER=cat man --warnings -l "$man_folder/$1.1.gz" 2>"$err" ||
        fail "man -l $1.1.gz"
    [ ! -s "$err" ] || fail "$1(1): $(cat "$err")"
}

# Long options as --help shows them ("-j,--jobs UINT", "--json").
long_options() {
    sed -n '/^Options:/,/^$/p' | grep -oE -- '--[a-z][a-z-]*' | sort -u
}

page=$(render lantern-qbn)
commands=$("$bin/lantern-qbn" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }')
[ -n "$commands" ] || fail "no commands in lantern-qbn --help"
for command in $commands; do
    # The command's section: from its heading (three blanks, the command) to
    # the next heading of either level.
    section=$(echo "$page" | awk -v c="$command" '
        on && (/^[A-Z]/ || /^   [a-z]/) { exit }
        $0 ~ "^   " c "( |$)" { on = 1 }
        on')
    if [ -z "$section" ]; then
        fail "lantern-qbn(1) has no section for the command $command"
        continue
    fi
    for option in $("$bin/lantern-qbn" "$command" --help | long_options); do
        [ "$option" = --help ] && continue
        echo "$section" | grep -q -- "$option" ||
            fail "lantern-qbn(1) does not name $option in the section of $command"
    done
    echo "$section" | grep -qE "Exit +status" || fail "lantern-qbn(1): $command has no exit status"
done
echo "$page" | grep -q '^EXIT STATUS' || fail "lantern-qbn(1) has no EXIT STATUS"

if [ -x "$bin/lantern" ]; then
    page=$(render lantern)
    for option in $("$bin/lantern" --help | grep -oE -- '(^| )--?[a-z-]*' | tr -d ' ' | sort -u); do
        echo "$page" | grep -q -- "$option" || fail "lantern(1) does not name $option"
    done
    for name in HashList.hld CodeList.dat ./Lantern.ini; do
        echo "$page" | grep -q -F "$name" || fail "lantern(1) names no $name"
    done
fi

[ "$failures" -eq 0 ] || exit 1
echo "manual pages: OK"
