#!/usr/bin/env bash
# Presses "Combine" in the real window with two generated sources loaded (combine, fill the output
# view, save) and, side by side, lets the library combine and save the same files on its own; then
# holds the window to taking at most 1.5 times the library's time and 1.2 times its peak memory.
# Then asks the window for its "Key report…" on the same sources and holds it to showing its rows
# within 2 seconds, at a peak memory of at most 1.2 times the window's own for "Combine".
# Last, opens a pair of the same size (about a million entries) in the Translate window and, side by
# side, as a translation session alone: the window is held to showing the list within 1.2 times the
# session's open time, switching the filter and jumping to the next entry that needs work within
# 100 ms, a keystroke with the entry's checks within 16 ms, and 1.2 times the session's peak memory.
set -euo pipefail

usage() {
    cat <<'HELP'
Usage: bench/window-bench.sh [BUILD_DIR] [--size MIB] [--runs N] [--dir FOLDER | --keep FOLDER]
                             [--translate-only]
  BUILD_DIR      build folder holding bench/lexmeld-make-messages, bench/lexmeld-combine-bench,
                 bench/lexmeld-session-open-bench and bench/lexmeld-window-bench (default
                 build/default); this script builds nothing
  --size MIB     MiB of each source (default 64)
  --runs N       rounds; in each the library and the window run once, one after the other, and the
                 fastest time and the smallest peak of each count, as other work on the machine can
                 only make a run slower or bigger (default 3)
  --translate-only  only the Translate window's figures, not those of "Combine" and the key report
HELP
    common_usage
    cat <<'HELP'

Times are each program's own clock around the combine and the save (the window's from the press
until the view shows the output and the file is saved); loading the sources is left out. The key
report's time runs from the choice of "Key report…" until its window has drawn the rows in sight,
in a program of its own that combines nothing. Peak memory is each program's peak resident set,
loading included. The Translate window's list time runs from asking for the pair until the list is
drawn; the session's, around opening it. The window's switches of the filter, jumps (from the first
entry through every one that needs work, long stretches of translated entries between them) and
keystrokes (while the checks of every entry run beside the window and once they are done) are each
timed until the window has drawn what changed, and the slowest counts. Its peak memory is taken
when all that is done. The window runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
Exit status: 0 when every goal is met, 1 when one is missed, 2 on a usage or set-up error or a run
that gave no figure.
HELP
}

# shellcheck source=bench/bench-lib.sh
. "$(dirname "$0")/bench-lib.sh"
size=64
runs=3
translate_only=0
own_flag --translate-only translate_only
parse_options "$@"

need_built bench/lexmeld-make-messages bench/lexmeld-combine-bench bench/lexmeld-window-bench \
    bench/lexmeld-session-open-bench
need_tools awk cmp tr
make_work_folder window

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

# at_most TEXT RATIO GOAL: the verdict line of a ratio held to at most GOAL.
at_most() {
    goal "$(met 'r <= g' r="$2" g="$3")" "$1: ${2}x, goal at most ${3}x"
}

# "Combine" and "Key report…" in the main window, beside the library's combine and save.
combine_figures() {
    "$build/bench/lexmeld-make-messages" "$work/first.msg" "$size" cp866 1 >/dev/null
    "$build/bench/lexmeld-make-messages" "$work/second.msg" "$size" cp1251 1 >/dev/null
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

    # Not named NAME_seconds and NAME_kib: those are where keep_best keeps the figures.
    local library_s library_kib window_s window_kib report_s report_kib lines
    library_s=$(best lib seconds) library_kib=$(best lib kib)
    window_s=$(best win seconds) window_kib=$(best win kib)
    report_s=$(best rep seconds) report_kib=$(best rep kib)
    lines=$(tr -cd '\n' < "$work/window.msg" | wc -c)
    rm -f "$work/first.msg" "$work/second.msg" "$work/library.msg" "$work/window.msg"
    printf 'two %s MiB sources, %s output lines; best of %s rounds on %s cores\n' "$size" "$lines" "$runs" "$(nproc)"
    printf '%-44s %10s %12s\n' "" "time" "peak memory"
    printf '%-44s %8s s %8s MiB\n' \
        "library: combine and save" "$library_s" "$(mib "$library_kib" 0)" \
        "window: press Combine, view filled, saved" "$window_s" "$(mib "$window_kib" 0)" \
        "window: Key report..., rows drawn" "$report_s" "$(mib "$report_kib" 0)"
    at_most "window time / library time" "$(ratio "$window_s" "$library_s")" 1.5
    at_most "window peak memory / library peak memory" "$(ratio "$window_kib" "$library_kib")" 1.2
    goal "$(met 't <= 2' t="$report_s")" "key report time: ${report_s} s, goal at most 2 s"
    at_most "key report peak memory / window Combine peak memory" "$(ratio "$report_kib" "$window_kib")" 1.2
}

# The Translate window beside the translation session alone. The pair holds the same keys and texts in
# two code pages, without continuation lines; the translation lacks a cluster of keys near the start
# and then one key in 50000, so that most entries that need work lie far apart.
translate_figures() {
    "$build/bench/lexmeld-make-messages" --no-continuations "$work/original.msg" "$size" cp866 2 >/dev/null
    "$build/bench/lexmeld-make-messages" --no-continuations "$work/full.msg" "$size" cp1251 2 >/dev/null
    awk '!((NR < 200 && NR % 10 == 3) || NR % 50000 == 7)' "$work/full.msg" >"$work/translation.msg"
    rm -f "$work/full.msg"
    local out figure best_var open_s filter_ms jump_ms key_ms kib checks_s
    for ((run = 1; run <= runs; run++)); do
        rm -rf "$work/journals" "$work/state"
        own_figures ses "session library's opening" "$run" "$build/bench/lexmeld-session-open-bench" \
            "$work/original.msg" "$work/translation.msg" "$work/journals"
        out=$(XDG_STATE_HOME="$work/state" "$build/bench/lexmeld-window-bench" --translate \
            "$work/original.msg" "$work/translation.msg") ||
            fail "the Translate window's run did not finish (round $run)"
        read -r open_s filter_ms jump_ms key_ms kib checks_s <<<"$out"
        for figure in open_s filter_ms jump_ms key_ms kib checks_s; do
            need "the Translate window's $figure in round $run" "${!figure:-}"
            best_var=tw_$figure
            if [ -z "${!best_var:-}" ] || holds 'a < b' a="${!figure}" b="${!best_var}"; then
                printf -v "$best_var" '%s' "${!figure}"
            fi
        done
    done

    local session_seconds session_kib entries
    session_seconds=$(best ses seconds) session_kib=$(best ses kib)
    entries=$(grep -c '^{' "$work/original.msg")
    printf 'translating: two %s MiB files, %s entries; best of %s rounds\n' "$size" "$entries" "$runs"
    printf '%-52s %10s %12s\n' "" "time" "peak memory"
    printf '%-52s %8s s %8s MiB\n' \
        "session library: open the pair" "$session_seconds" "$(mib "$session_kib" 0)" \
        "Translate window: open the pair, list drawn" "$tw_open_s" "$(mib "$tw_kib" 0)"
    printf '%-52s %8s s\n' "Translate window: checks of every entry done after" "$tw_checks_s"
    printf '%-52s %7s ms\n' \
        "Translate window: filter switch, slowest" "$tw_filter_ms" \
        "Translate window: jump to next needing work, slowest" "$tw_jump_ms" \
        "Translate window: keystroke with its checks, slowest" "$tw_key_ms"
    at_most "Translate window list time / session open time" "$(ratio "$tw_open_s" "$session_seconds")" 1.2
    goal "$(met 't <= 100' t="$tw_filter_ms")" "filter switch: ${tw_filter_ms} ms, goal at most 100 ms"
    goal "$(met 't <= 100' t="$tw_jump_ms")" \
        "jump to the next entry that needs work: ${tw_jump_ms} ms, goal at most 100 ms"
    goal "$(met 't <= 16' t="$tw_key_ms")" "keystroke with the entry's checks: ${tw_key_ms} ms, goal at most 16 ms"
    at_most "Translate window peak memory / session peak memory" "$(ratio "$tw_kib" "$session_kib")" 1.2
}

if [ "$translate_only" != 1 ]; then
    combine_figures
fi
translate_figures
exit "$status"
