#!/usr/bin/env bash
# Times msg2po and po2msg on a generated message file pair side by side with GNU gettext's msgcat
# on the PO file they exchange, and checks the goal: each at most twice the time of msgcat.
#
#   bench/exchange-bench.sh [BUILD_DIR] [--size MIB] [--runs N] [--dir FOLDER]
#
#   BUILD_DIR   a build folder holding cli/lexmeld-cli and bench/lexmeld-make-messages
#               (default build/default); this script builds nothing
#   --size MIB  the size of each message file (default 10)
#   --runs N    runs of each command; the fastest counts, as other work on the machine can only
#               make a run slower (default 3)
#   --dir DIR   where the temporary folder goes (default /dev/shm when present, else $TMPDIR or /tmp)
#
# ORIGINAL is written in Windows-1251 and TRANSLATION, with the same keys, in code page 866. The
# commands timed are:
#   msg2po -t ORIGINAL TRANSLATION -o ru.po
#   po2msg -t ORIGINAL ru.po -o back.msg      (back.msg must equal TRANSLATION byte for byte)
#   msgcat ru.po -o cat.po                    (reads and writes the same PO file)
# Exit status: 0 when the goal is met, 1 when it is missed or a figure or file is wrong, 2 on a
# usage or set-up error.
set -euo pipefail
export LC_ALL=C.UTF-8

usage() { sed -n '5,12s/^# \{0,1\}//p' "$0"; }

build=build/default
size=10
runs=3
base=
while [ $# -gt 0 ]; do
    case "$1" in
        --size) size=${2:?--size needs a number}; shift ;;
        --runs) runs=${2:?--runs needs a number}; shift ;;
        --dir) base=${2:?--dir needs a folder}; shift ;;
        -h | --help) usage; exit 0 ;;
        -*) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
        *) build=$1 ;;
    esac
    shift
done
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$root/$build ;; esac

cli=$build/cli/lexmeld-cli
maker=$build/bench/lexmeld-make-messages
for program in "$cli" "$maker"; do
    [ -x "$program" ] || { echo "no $program: build it first (cmake --build $build)" >&2; exit 2; }
done
for tool in msgcat /usr/bin/time cmp; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps installs it)" >&2; exit 2; }
done

if [ -z "$base" ]; then
    base=/dev/shm
    [ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
fi
work=$(mktemp -d "$base/lexmeld-exchange-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "generating two $size MiB message files in $work ..."
"$maker" --no-continuations "$work/en.msg" "$size" win1251 7
"$maker" --no-continuations "$work/ru.msg" "$size" dos866 7

# Runs a command `runs` times under /usr/bin/time; prints the fastest "SECONDS KIB".
fastest() {
    local best= line
    for ((r = 0; r < runs; r++)); do
        /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" || { echo "FAILED: $*" >&2; exit 1; }
        line=$(tail -n 1 "$work/time.txt")
        if ! [[ $line =~ ^[0-9]+(\.[0-9]+)?\ [0-9]+$ ]]; then
            echo "no figure from /usr/bin/time for: $* (got \"$line\")" >&2
            exit 1
        fi
        if [ -z "$best" ] || awk -v a="${line% *}" -v b="${best% *}" 'BEGIN { exit !(a < b) }'; then
            best=$line
        fi
    done
    echo "$best"
}

msg2po=$(fastest "$cli" msg2po -q -t "$work/en.msg" "$work/ru.msg" -o "$work/ru.po")
po2msg=$(fastest "$cli" po2msg -q -t "$work/en.msg" "$work/ru.po" -o "$work/back.msg")
msgcat=$(fastest msgcat "$work/ru.po" -o "$work/cat.po")

status=0
if cmp -s "$work/back.msg" "$work/ru.msg"; then
    echo "po2msg gave back TRANSLATION byte for byte ($(wc -c < "$work/ru.msg") bytes)"
else
    echo "ROUND TRIP DIFFERS: $(cmp "$work/back.msg" "$work/ru.msg" || true)"
    status=1
fi

echo
echo "$(wc -l < "$work/en.msg") lines per message file, PO file of $(wc -c < "$work/ru.po") bytes;" \
     "fastest of $runs runs, /usr/bin/time -f \"%e %M\""
printf '%-8s %10s %14s %16s  %s\n' command seconds "peak KiB" "x msgcat time" "goal (at most 2)"
read -r catSeconds catKib <<< "$msgcat"
for name in msg2po po2msg msgcat; do
    read -r seconds kib <<< "${!name}"
    ratio=$(awk -v a="$seconds" -v b="$catSeconds" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    verdict=
    if [ "$name" != msgcat ]; then
        if awk -v a="$seconds" -v b="$catSeconds" 'BEGIN { exit !(a <= 2 * b) }'; then
            verdict=met
        else
            verdict="NOT met"
            status=1
        fi
    fi
    printf '%-8s %10s %14s %16s  %s\n' "$name" "$seconds" "$kib" "$ratio" "$verdict"
done
exit "$status"
