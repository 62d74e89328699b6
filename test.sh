#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test: the release build and its
# tests, static analysis, the sanitizer build (clang, which also builds the fuzz targets with
# libFuzzer) and its tests, and a short run of each fuzz target. Both test builds replay the fuzz
# targets' saved inputs. Each stage prints its time when it ends.
set -euo pipefail
cd "$(dirname "$0")"

# Seconds of CPU (user + system) that this shell's finished children have used, in $cpu. The builtin
# `times` runs in this shell, not in a subshell, so that it sees them.
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
read_cpu() {
    times > "$times_file"
    cpu=$(awk 'NR == 2 {
        total = 0
        for (i = 1; i <= 2; ++i) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] }
        printf "%.0f", total
    }' "$times_file")
}
duration() {
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}
stage_name=
stage() {
    [ -z "$stage_name" ] || stage_end
    stage_name=$1
    stage_wall=$SECONDS
    read_cpu
    stage_cpu=$cpu
    echo "== $stage_name =="
}
stage_end() {
    local wall=$((SECONDS - stage_wall))
    read_cpu
    echo "== $stage_name: $(duration "$wall") (CPU $(duration $((cpu - stage_cpu))) user+sys) =="
    stage_name=
}

stage "install dependencies"
scripts/install-deps

jobs=$(nproc)
# The tests wait for processes, files and timers more than they compute: twice as many at once as
# there are cores keeps the cores busy.
test_jobs=$((jobs * 2))
stage "release build"
cmake --preset default
cmake --build --preset default -j "$jobs"

stage "release tests"
ctest --preset default -j "$test_jobs"

stage "static analysis"
scripts/static-analysis build/default

stage "sanitizer build"
cmake --preset asan
cmake --build --preset asan -j "$jobs"

stage "sanitizer tests"
ctest --preset asan -j "$test_jobs"

stage "fuzz targets"
scripts/fuzz --seconds "${LEXMELD_FUZZ_SECONDS:-10}"
stage_end

echo "All tests passed in $(duration "$SECONDS")."
