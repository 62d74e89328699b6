#!/usr/bin/env bash
# Presses "Combine" in the real window with two generated sources loaded (combine, fill the output
# view, save) and, side by side, lets the library combine and save the same files on its own; then
# holds the window to taking at most 1.5 times the library's time and 1.2 times its peak memory.
# Then asks the window for its "Key report…" on the same sources and holds it to showing its rows
# within 2 seconds, at a peak memory of at most 1.2 times the window's own for "Combine".
set -euo pipefail

usage() {
    cat <<'HELP'
Usage: bench/window-bench.sh [BUILD_DIR] [--size MIB] [--runs N] [--dir FOLDER | --keep FOLDER]
  BUILD_DIR      build folder holding bench/lexmeld-make-messages, bench/lexmeld-combine-bench and
                 bench/lexmeld-window-bench (default build/default); this script builds nothing
  --size MIB     MiB of each source (default 64)
  --runs N       rounds; in each the library and the window run once, one after the other, and the
                 fastest time and the smallest peak of each count, as other work on the machine can
                 only make a run slower or bigger (default 3)
HELP
    common_usage
    cat <<'HELP'

Times are each program's own clock around the combine and the save (the window's from the press
until the view shows the output and the file is saved); loading the sources is left out. The key
report's time runs from the choice of "Key report…" until its window has drawn the rows in sight,
in a program of its own that combines nothing. Peak memory is each program's peak resident set,
loading included. The window runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
Exit status: 0 when every goal is met, 1 when one is missed, 2 on a usage or set-up error or a run
that gave no figure.
HELP
}

# shellcheck source=bench/bench-lib.sh
. "$(dirname "$0")/bench-lib.sh"
size=64
runs=3
parse_options "$@"

need_built bench/lexmeld-make-messages bench/lexmeld-combine-bench bench/lexmeld-window-bench
need_tools awk cmp tr
make_work_folder window

"$build/bench/lexmeld-make-messages" "$work/first.msg" "$size" cp866 1 >/dev/null
"$build/bench/lexmeld-make-messages" "$work/second.msg" "$size" cp1251 1 >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# own_figures NAME WHAT ROUND PROGRAM ARGS...: runs a program that measures itself (it prints its
# seconds and its peak KiB) and keeps the least of each in NAME_seconds and NAME_kib.
own_figures() {
    local name=$1 what=$2 round=$3 out
    shift 3
    out=$("$@") || fail "the $what did not finish (round $round)"
    read -r seconds kib <<<"$out"
    need "the $what's time in round $round" "${seconds:-}"
    need "the $what's peak memory in round $round" "${kib:-}"
    keep_best "$name" least
}

for ((run = 1; run <= runs; run++)); do
    rm -f "$work/library.msg" "$work/window.msg"
    own_figures lib "library's combine and save" "$run" \
        "$build/bench/lexmeld-combine-bench" --time "$work/first.msg" "$work/second.msg" "$work/library.msg"
    own_figures win "window's combine and save" "$run" \
        "$build/bench/lexmeld-window-bench" "$work/first.msg" "$work/second.msg" "$work/window.msg"
    cmp -s "$work/library.msg" "$work/window.msg" ||
        fail "the window's output differs from the library's (round $run)"
    own_figures rep "window's key report" "$run" \
        "$build/bench/lexmeld-window-bench" --key-report "$work/first.msg" "$work/second.msg"
done

lib_seconds=$(best lib seconds) lib_kib=$(best lib kib)
win_seconds=$(best win seconds) win_kib=$(best win kib)
rep_seconds=$(best rep seconds) rep_kib=$(best rep kib)
lines=$(tr -cd '\n' < "$work/window.msg" | wc -c)
printf 'two %s MiB sources, %s output lines; best of %s rounds on %s cores\n' "$size" "$lines" "$runs" "$(nproc)"
printf '%-44s %10s %12s\n' "" "time" "peak memory"
printf '%-44s %8s s %8s MiB\n' \
    "library: combine and save" "$lib_seconds" "$(mib "$lib_kib" 0)" \
    "window: press Combine, view filled, saved" "$win_seconds" "$(mib "$win_kib" 0)" \
    "window: Key report..., rows drawn" "$rep_seconds" "$(mib "$rep_kib" 0)"

# at_most TEXT RATIO GOAL: the verdict line of a ratio held to at most GOAL.
at_most() {
    goal "$(met 'r <= g' r="$2" g="$3")" "$1: ${2}x, goal at most ${3}x"
}
at_most "window time / library time" "$(ratio "$win_seconds" "$lib_seconds")" 1.5
at_most "window peak memory / library peak memory" "$(ratio "$win_kib" "$lib_kib")" 1.2
goal "$(met 't <= 2' t="$rep_seconds")" "key report time: ${rep_seconds} s, goal at most 2 s"
at_most "key report peak memory / window Combine peak memory" "$(ratio "$rep_kib" "$win_kib")" 1.2
exit "$status"
