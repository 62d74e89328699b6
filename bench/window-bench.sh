#!/usr/bin/env bash
# Times pressing "Combine" in the real window with two generated sources loaded (combine, fill the
# output view, save), against the goal of staying within two seconds.
set -euo pipefail
export LC_ALL=C

usage() {
    cat <<'HELP'
Usage: bench/window-bench.sh [BUILD_DIR] [--size MIB] [--runs N]
  BUILD_DIR  build folder holding bench/lexmeld-make-messages and bench/lexmeld-window-bench
             (default build/default); this script builds nothing
  --size     MiB of each source (default 10)
  --runs     timed presses; the fastest counts, as other work on the machine can only make a
             press slower (default 3)

The window runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; the time is the
window program's own clock around the press.
Exit status: 0 when the goal is met, 1 when it is missed, 2 on a usage or set-up error or a press
that gave no time.
HELP
}

cd "$(dirname "$0")/.."
build=build/default
size=10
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
for program in bench/lexmeld-make-messages bench/lexmeld-window-bench; do
    [ -x "$build/$program" ] || {
        echo "no $build/$program: build the targets lexmeld-make-messages and lexmeld-window-bench first" >&2
        exit 2
    }
done

base=${TMPDIR:-/dev/shm}
[ -d "$base" ] && [ -w "$base" ] || base=/tmp
work=$(mktemp -d "$base/lexmeld-window-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# need WHAT FIGURE: stops the script when FIGURE is not a plain number, so that the goal is never
# judged on a figure that was not measured.
need() {
    case $2 in
        '' | *[!0-9.]* | .) echo "no figure for $1 (got \"$2\"): nothing is judged" >&2; exit 2 ;;
    esac
}

"$build/bench/lexmeld-make-messages" "$work/first.msg" "$size" cp866 1 >/dev/null
"$build/bench/lexmeld-make-messages" "$work/second.msg" "$size" cp1251 1 >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

best=
for ((run = 1; run <= runs; run++)); do
    rm -f "$work/out.msg"
    if ! t=$("$build/bench/lexmeld-window-bench" "$work/first.msg" "$work/second.msg" "$work/out.msg"); then
        echo "the window did not combine and save (run $run)" >&2
        exit 2
    fi
    need "the time of run $run" "$t"
    best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { print (a < b ? a : b) }')
done
lines=$(tr -cd '\n' < "$work/out.msg" | wc -c)
printf 'two %s MiB sources, %s output lines; best of %s runs\n' "$size" "$lines" "$runs"
printf '%-50s %8s s\n' "press Combine: combine, fill the view, save" "$best"
if awk -v t="$best" 'BEGIN { exit !(t <= 2.0) }'; then
    echo "goal: within two seconds: met"
else
    echo "goal: within two seconds: MISSED"
    exit 1
fi
