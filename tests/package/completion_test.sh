#!/bin/bash
# The bash completion of lantern-qbn, driven as bash drives it on Tab: the
# words of a command line in COMP_WORDS, the candidates read back from
# COMPREPLY. Checked once with bash-completion loaded, as on a desktop, and
# once without it. The commands and options offered must be those the tool
# itself lists in --help, so that a new option cannot be left out.
# Usage: completion_test.sh COMPLETION_FILE LANTERN_QBN
set -u
completion=$(realpath "$1")
qbn=$(realpath "$2")
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The candidates for the line "$1", completing its last word (empty after a
# trailing blank), sorted, on one line.
candidates() {
    local line=$1
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _lantern_qbn lantern-qbn "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | grep -v '^$' | sort -u | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local got
    got=$(candidates "$1")
    [[ $got == "$2" ]] || fail "$mode: '$1' offers '$got', expected '$2'"
}

# What the tool says it takes.
commands=$("$qbn" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }' |
    sort | tr '\n' ' ' | sed 's/ $//')
[[ -n $commands ]] || fail "no commands in lantern-qbn --help"
options_of() {
    "$qbn" "$1" --help | sed -n '/^Options:/,/^$/p' | grep -oE '(^|[ ,])--?[a-z][a-z-]*' |
        tr -d ' ,' | sort -u | tr '\n' ' ' | sed 's/ $//'
}

work=$(mktemp -d "${TMPDIR:-/tmp}/lantern-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub
touch quest.qbn OLD.QBN Mixed.Qbn doc.json names.hld codes.dat notes.txt
quests="Mixed.Qbn OLD.QBN quest.qbn sub"

run_cases() {
    expect "lantern-qbn " "$commands"
    expect "lantern-qbn li" "lint"
    expect "lantern-qbn --" "--help --version"
    local command
    for command in $commands; do
        expect "lantern-qbn $command -" "$(options_of "$command")"
    done
    # Arguments: quest files in any case and folders to walk into, JSON
    # documents for import and export's output, data files for their options.
    expect "lantern-qbn check " "$quests"
    expect "lantern-qbn lint --json " "$quests"
    expect "lantern-qbn dump q" "quest.qbn"
    expect "lantern-qbn diff --json quest.qbn " "$quests"
    expect "lantern-qbn export " "$quests"
    expect "lantern-qbn export quest.qbn -o " "doc.json sub"
    expect "lantern-qbn import " "doc.json sub"
    expect "lantern-qbn import doc.json --output " "$quests"
    expect "lantern-qbn lint --hashes " "names.hld sub"
    expect "lantern-qbn dump quest.qbn --codes " "codes.dat sub"
    expect "lantern-qbn hash " ""
    case " $(candidates "lantern-qbn check -j ") " in
        *" 1 "*) ;;
        *) fail "$mode: -j offers no job counts" ;;
    esac
}

mode="without bash-completion"
# shellcheck source=/dev/null
source "$completion" || fail "cannot source $completion"
[[ $(complete -p lantern-qbn) == "complete -F _lantern_qbn lantern-qbn" ]] ||
    fail "complete -p lantern-qbn: $(complete -p lantern-qbn)"
run_cases

if [[ -f /usr/share/bash-completion/bash_completion ]]; then
    mode="with bash-completion"
    # shellcheck source=/dev/null
    source /usr/share/bash-completion/bash_completion
    # shellcheck source=/dev/null
    source "$completion"
    run_cases
else
    echo "bash-completion is not installed: checked without it only"
fi

[[ $failures -eq 0 ]] || exit 1
echo "completion: OK"
