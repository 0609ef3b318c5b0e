#!/bin/sh
# Runs two builds of lantern-qbn on the same random quest files and JSON
# documents and fails on the first output that differs by a byte: standard
# output, standard error, the exit status, and the files import writes. For
# keeping a speed-up from changing what the tool says or writes.
#
#   bench/compare_tools.sh REFERENCE_TOOL NEW_TOOL [FILES] [SEED] [JOBS]
#
# REFERENCE_TOOL is a lantern-qbn built from the commit to compare with (for
# instance in a second worktree of main); NEW_TOOL the one under test, whose
# build folder also has qbn_make_quests. FILES random quests (default 1000):
# sizes, layouts and symbol tables vary, about one in eight is damaged. Every
# command runs on each file: check, lint, lint --json (over the folder, and
# -j 1), dump, export, and import of the reference's export, of a document
# damaged in one of several ways, and of one with a value changed.
set -eu
[ $# -ge 2 ] || { echo "usage: $0 REFERENCE_TOOL NEW_TOOL [FILES] [SEED] [JOBS]" >&2; exit 2; }
ref=$(realpath "$1")
new=$(realpath "$2")
files=${3:-1000}
seed=${4:-7}
jobs=${5:-4}
maker=$(dirname "$new")/qbn_make_quests
[ -x "$maker" ] || { echo "$maker not found: build the qbn_make_quests target" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lantern-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/q" "$work/out"
"$maker" "$work/q" "$files" "$seed" mixed >/dev/null

# run NAME TOOL ARGS...: keeps what TOOL prints and its status under NAME.
run() {
    kept=$1 tool=$2
    shift 2
    set +e
    "$tool" "$@" >"$work/out/$kept.out" 2>"$work/out/$kept.err"
    echo $? >"$work/out/$kept.rc"
    set -e
}

# same NAME: the reference's and the new tool's results of NAME must match.
failed=0
same() {
    for part in out err rc; do
        if ! cmp -s "$work/out/$1.ref.$part" "$work/out/$1.new.$part"; then
            echo "DIFFERS: $1 ($part)" >&2
            diff "$work/out/$1.ref.$part" "$work/out/$1.new.$part" | head -5 >&2 || true
            failed=1
        fi
    done
}

for variant in "check" "check -j 1" "lint" "lint -j 1" "lint --json" "lint --json -j 1"; do
    name=$(echo "$variant" | tr ' ' '_')
    # shellcheck disable=SC2086
    run "$name.ref" "$ref" $variant "$work/q"
    # shellcheck disable=SC2086
    run "$name.new" "$new" $variant "$work/q"
    same "$name"
done
echo "folder commands compared on $files files"

# One file's commands, for both tools; what differs is listed in a file of its
# own so that the files can be done in parallel.
cat >"$work/one.sh" <<'ONE'
#!/bin/sh
set -u
ref=$1 new=$2 file=$3 work=$4
base=$(basename "$file" .qbn)
dir=$work/f/$base
mkdir -p "$dir"
run() {
    name=$1 tool=$2
    shift 2
    "$tool" "$@" >"$dir/$name.out" 2>"$dir/$name.err"
    echo $? >"$dir/$name.rc"
}
for command in dump export; do
    run "$command.ref" "$ref" "$command" "$file"
    run "$command.new" "$new" "$command" "$file"
done
# The documents to import, all under one name so that messages naming the
# input agree: the export itself, then damaged copies.
doc=$dir/$base.json
docs=""
if [ "$(cat "$dir/export.ref.rc")" = 0 ]; then
    cp "$dir/export.ref.out" "$dir/plain.json"
    docs="plain"
    n=$(printf '%s' "$base" | tr -dc '0-9' | sed 's/^0*//')
    n=${n:-0}
    case $((n % 8)) in
    0) sed '0,/"Index": [0-9]*/s//"Index": 70000/' "$dir/plain.json" >"$dir/bad.json" ;;
    1) sed '0,/"Hash": [0-9]*/s//"Hash": 1e400/' "$dir/plain.json" >"$dir/bad.json" ;;
    2) sed '0,/"Version": 1,/s//"Version": 1, "Version": 1,/' "$dir/plain.json" >"$dir/bad.json" ;;
    3) sed '0,/"MsgID": [0-9]*,/s///' "$dir/plain.json" >"$dir/bad.json" ;;
    4) head -c 5000 "$dir/plain.json" >"$dir/bad.json" ;;
    5) sed '0,/"Flags": \[/s//"Flags": [[[[[[/' "$dir/plain.json" >"$dir/bad.json" ;;
    6) sed '0,/"Name": "\([^"]*\)"/s//"Name": "\1\\u00e9\\t"/' "$dir/plain.json" >"$dir/bad.json" ;;
    7) sed '0,/"NullBytes": 0/s//"NullBytes": 3.0/' "$dir/plain.json" >"$dir/bad.json" ;;
    esac
    docs="$docs bad"
fi
for kind in $docs; do
    cp "$dir/$kind.json" "$doc"
    run "import-$kind.ref" "$ref" import "$doc" -o "$dir/import-$kind.ref.qbn"
    run "import-$kind.new" "$new" import "$doc" -o "$dir/import-$kind.new.qbn"
    # What each wrote (nothing, when refused) is compared too.
    for side in ref new; do
        if [ -f "$dir/import-$kind.$side.qbn" ]; then
            mv "$dir/import-$kind.$side.qbn" "$dir/import-$kind.$side.file"
        else
            echo none >"$dir/import-$kind.$side.file"
        fi
    done
done
for result in dump export $(for k in $docs; do echo "import-$k"; done); do
    for part in out err rc; do
        cmp -s "$dir/$result.ref.$part" "$dir/$result.new.$part" ||
            echo "$file: $result ($part)" >>"$work/differences"
    done
done
case "$docs" in
*plain*) cmp -s "$dir/import-plain.ref.file" "$dir/import-plain.new.file" ||
    echo "$file: import-plain (written file)" >>"$work/differences" ;;
esac
case "$docs" in
*bad*) cmp -s "$dir/import-bad.ref.file" "$dir/import-bad.new.file" ||
    echo "$file: import-bad (written file)" >>"$work/differences" ;;
esac
rm -rf "$dir"
ONE
chmod +x "$work/one.sh"
: >"$work/differences"
find "$work/q" -name '*.qbn' | sort |
    xargs -P "$jobs" -I{} "$work/one.sh" "$ref" "$new" {} "$work"
if [ -s "$work/differences" ]; then
    echo "DIFFERS:" >&2
    head -20 "$work/differences" >&2
    failed=1
fi
echo "dump, export and import compared on $files files"
[ "$failed" = 0 ] && echo "all outputs identical" || exit 1
