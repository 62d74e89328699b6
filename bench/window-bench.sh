#!/usr/bin/env bash
# Presses "Combine" in the real window with two generated sources loaded (combine, fill the output
# view, save) and, side by side, lets the library combine and save the same files on its own; then
# holds the window to taking at most 1.5 times the library's time and 1.2 times its peak memory.
# Then asks the window for its "Key report…" on the same sources and holds it to showing its rows
# within 2 seconds, at a peak memory of at most 1.2 times the window's own for "Combine".
set -euo pipefail
export LC_ALL=C

usage() {
    cat <<'HELP'
Usage: bench/window-bench.sh [BUILD_DIR] [--size MIB] [--runs N]
  BUILD_DIR  build folder holding bench/lexmeld-make-messages, bench/lexmeld-combine-bench and
             bench/lexmeld-window-bench (default build/default); this script builds nothing
  --size     MiB of each source (default 64)
  --runs     rounds; in each the library and the window run once, one after the other, and the
             fastest time and the smallest peak of each count, as other work on the machine can only
             make a run slower or bigger (default 3)

Times are each program's own clock around the combine and the save (the window's from the press
until the view shows the output and the file is saved); loading the sources is left out. The key
report's time runs from the choice of "Key report…" until its window has drawn the rows in sight,
in a program of its own that combines nothing. Peak memory is each program's peak resident set,
loading included. The window runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
Exit status: 0 when every goal is met, 1 when one is missed, 2 on a usage or set-up error or a run
that gave no figure.
HELP
}

cd "$(dirname "$0")/.."
build=build/default
size=64
runs=3
while [ $# -gt 0 ]; do
    case "$1" in
        --size) size=${2:?--size needs a number}; shift 2 ;;
        --runs) runs=${2:?--runs needs a number}; shift 2 ;;
        -h | --help) usage; exit 0 ;;
        -*) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
        *) build=$1; shift ;;
    esac
done
case "$size" in '' | *[!0-9]* | 0) echo "--size needs a whole number of MiB above 0" >&2; exit 2 ;; esac
case "$runs" in '' | *[!0-9]* | 0) echo "--runs needs a whole number above 0" >&2; exit 2 ;; esac
for program in bench/lexmeld-make-messages bench/lexmeld-combine-bench bench/lexmeld-window-bench; do
    [ -x "$build/$program" ] || {
        echo "no $build/$program: build the targets lexmeld-make-messages, lexmeld-combine-bench and" \
             "lexmeld-window-bench first" >&2
        exit 2
    }
done

base=${TMPDIR:-/dev/shm}
[ -d "$base" ] && [ -w "$base" ] || base=/tmp
work=$(mktemp -d "$base/lexmeld-window-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# need WHAT FIGURE: stops the script when FIGURE is not a plain number, so that a goal is never
# judged on a figure that was not measured.
need() {
    case $2 in
        '' | *[!0-9.]* | .) echo "no figure for $1 (got \"$2\"): nothing is judged" >&2; exit 2 ;;
    esac
}

smaller() { awk -v a="$1" -v b="${2:-$1}" 'BEGIN { print (a + 0 < b + 0 ? a : b) }'; }

"$build/bench/lexmeld-make-messages" "$work/first.msg" "$size" cp866 1 >/dev/null
"$build/bench/lexmeld-make-messages" "$work/second.msg" "$size" cp1251 1 >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# Runs one measuring program (it prints its seconds and its peak KiB) and keeps the smaller of each
# in the variables named ${1}_time and ${1}_peak. Usage: measure NAME WHAT ROUND PROGRAM ARGS...
measure() {
    local name=$1 what=$2 round=$3 out t m
    shift 3
    if ! out=$("$@"); then
        echo "the $what did not finish (round $round)" >&2
        exit 2
    fi
    read -r t m <<<"$out"
    need "the $what's time in round $round" "${t:-}"
    need "the $what's peak memory in round $round" "${m:-}"
    local time_var=${name}_time peak_var=${name}_peak
    printf -v "$time_var" '%s' "$(smaller "$t" "${!time_var}")"
    printf -v "$peak_var" '%s' "$(smaller "$m" "${!peak_var}")"
}

lib_time= lib_peak= win_time= win_peak= rep_time= rep_peak=
for ((run = 1; run <= runs; run++)); do
    rm -f "$work/library.msg" "$work/window.msg"
    measure lib "library's combine and save" "$run" \
        "$build/bench/lexmeld-combine-bench" --time "$work/first.msg" "$work/second.msg" "$work/library.msg"
    measure win "window's combine and save" "$run" \
        "$build/bench/lexmeld-window-bench" "$work/first.msg" "$work/second.msg" "$work/window.msg"
    cmp -s "$work/library.msg" "$work/window.msg" || {
        echo "the window's output differs from the library's (round $run)" >&2
        exit 2
    }
    measure rep "window's key report" "$run" \
        "$build/bench/lexmeld-window-bench" --key-report "$work/first.msg" "$work/second.msg"
done

lines=$(tr -cd '\n' < "$work/window.msg" | wc -c)
printf 'two %s MiB sources, %s output lines; best of %s rounds\n' "$size" "$lines" "$runs"
printf '%-44s %10s %12s\n' "" "time" "peak memory"
printf '%-44s %8s s %8s MiB\n' "library: combine and save" "$lib_time" "$(awk -v k="$lib_peak" 'BEGIN { printf "%.0f", k / 1024 }')"
printf '%-44s %8s s %8s MiB\n' "window: press Combine, view filled, saved" "$win_time" "$(awk -v k="$win_peak" 'BEGIN { printf "%.0f", k / 1024 }')"
printf '%-44s %8s s %8s MiB\n' "window: Key report..., rows drawn" "$rep_time" "$(awk -v k="$rep_peak" 'BEGIN { printf "%.0f", k / 1024 }')"
time_ratio=$(awk -v w="$win_time" -v l="$lib_time" 'BEGIN { printf "%.2f", (l > 0 ? w / l : 99) }')
peak_ratio=$(awk -v w="$win_peak" -v l="$lib_peak" 'BEGIN { printf "%.2f", w / l }')
status=0
verdict() { if awk -v r="$2" -v g="$3" 'BEGIN { exit !(r <= g) }'; then echo "$1: ${2}x, goal at most ${3}x: met"; else echo "$1: ${2}x, goal at most ${3}x: MISSED"; status=1; fi; }
verdict "window time / library time" "$time_ratio" 1.5
verdict "window peak memory / library peak memory" "$peak_ratio" 1.2
report_peak_ratio=$(awk -v r="$rep_peak" -v w="$win_peak" 'BEGIN { printf "%.2f", r / w }')
if awk -v t="$rep_time" -v g=2 'BEGIN { exit !(t <= g) }'; then
    echo "key report time: ${rep_time} s, goal at most 2 s: met"
else
    echo "key report time: ${rep_time} s, goal at most 2 s: MISSED"
    status=1
fi
verdict "key report peak memory / window Combine peak memory" "$report_peak_ratio" 1.2
exit $status
