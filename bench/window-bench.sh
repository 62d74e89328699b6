#!/usr/bin/env bash
# Times pressing "Combine" in the real window with two 10 MiB sources loaded (combine, fill the
# output view, save), against the goal of staying within two seconds.
# Usage: bench/window-bench.sh [BUILD_DIR] [--size MIB] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/default
size=10
runs=3
while [ $# -gt 0 ]; do
    case "$1" in
        --size) size=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) build=$1; shift ;;
    esac
done
for program in bench/lexmeld-make-messages bench/lexmeld-window-bench; do
    [ -x "$build/$program" ] || { echo "no $build/$program: build the project first" >&2; exit 2; }
done

base=${TMPDIR:-/dev/shm}
[ -d "$base" ] && [ -w "$base" ] || base=/tmp
work=$(mktemp -d "$base/lexmeld-window-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$build/bench/lexmeld-make-messages" "$work/first.msg" "$size" cp866 1 >/dev/null
"$build/bench/lexmeld-make-messages" "$work/second.msg" "$size" cp1251 1 >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

best=
for _ in $(seq "$runs"); do
    rm -f "$work/out.msg"
    t=$("$build/bench/lexmeld-window-bench" "$work/first.msg" "$work/second.msg" "$work/out.msg" 2>/dev/null)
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
