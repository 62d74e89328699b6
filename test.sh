#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test: the release build, the
# sanitizer build, static analysis, and the fuzz targets (built with libFuzzer and run briefly on
# their saved inputs, which both test builds also replay).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps

jobs=$(nproc)
for preset in default asan; do
    echo "== $preset build =="
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

echo "== static analysis =="
scripts/static-analysis build/default

echo "== fuzz targets =="
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
scripts/fuzz --seconds "${LEXMELD_FUZZ_SECONDS:-10}"

echo "All tests passed."
