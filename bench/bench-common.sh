# shellcheck shell=sh
# What the bench scripts share; sourced, not run, after they set root to the
# repository.

# shellcheck disable=SC2154
# build_targets BUILD_DIR TARGET...: configures BUILD_DIR for a release build
# when it has never been configured, then builds the targets.
build_targets() {
    dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$dir" --target "$@" >/dev/null
}

now_ns() { date +%s%N; }

# median "N N ...": the middle one of the numbers (the upper middle of an
# even count); the list is split into words on purpose.
# shellcheck disable=SC2086
median() { printf '%s\n' $1 | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
