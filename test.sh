#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test: the release build, the
# sanitizer build (clang, which also builds the fuzz targets with libFuzzer), the tests of both with
# static analysis beside them, and a short run of each fuzz target. Both test builds replay the fuzz
# targets' saved inputs. Each stage prints its time when it ends.
set -euo pipefail
cd "$(dirname "$0")"

# Seconds of CPU (user + system) that this shell's finished children have used, in $cpu. The builtin
# `times` runs in this shell, not in a subshell, so that it sees them; a shell running beside this
# one gives its own file.
times_file=$(mktemp)
analysis_log=$(mktemp)
analysis=
cleanup() {
    [ -z "$analysis" ] || kill "$analysis" 2>/dev/null || true
    rm -f "$times_file" "$times_file.2" "$analysis_log"
}
trap cleanup EXIT
read_cpu() {
    local file=${1:-$times_file}
    times > "$file"
    cpu=$(awk 'NR == 2 {
        total = 0
        for (i = 1; i <= 2; ++i) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] }
        printf "%.0f", total
    }' "$file")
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

stage "sanitizer build"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
stage_end

# Static analysis computes while the tests mostly wait, so the two run side by side; its report is
# printed when it is done, with its own time.
echo "== static analysis (beside the tests) =="
(
    started=$SECONDS
    read_cpu "$times_file.2"
    started_cpu=$cpu
    scripts/static-analysis build/default
    read_cpu "$times_file.2"
    echo "== static analysis: $(duration $((SECONDS - started))) (CPU $(duration $((cpu - started_cpu))) user+sys) =="
) > "$analysis_log" 2>&1 &
analysis=$!

stage "release tests"
ctest --preset default -j "$test_jobs"

stage "sanitizer tests"
ctest --preset asan -j "$test_jobs"
stage_end

analysis_status=0
wait "$analysis" || analysis_status=$?
analysis=
cat "$analysis_log"
[ "$analysis_status" -eq 0 ] || { echo "static analysis failed" >&2; exit "$analysis_status"; }

stage "fuzz targets"
scripts/fuzz --seconds "${LEXMELD_FUZZ_SECONDS:-10}"
stage_end

echo "All tests passed in $(duration "$SECONDS")."
