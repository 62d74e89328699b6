#!/usr/bin/env bash
# Times msg2po and po2msg on a generated message file pair side by side with GNU gettext's msgcat on
# the PO file they exchange, and checks the goal: each at most twice the time of msgcat.
set -euo pipefail

usage() {
    cat <<'HELP'
Usage: bench/exchange-bench.sh [BUILD_DIR] [--size MIB] [--runs N] [--keep DIR]
  BUILD_DIR  build folder holding cli/lexmeld-cli and bench/lexmeld-make-messages
             (default build/default); this script builds nothing
  --size     MiB of each message file (default 10)
  --runs     timed runs per command; the fastest is shown, as other work on the machine can only
             make a run slower (default 3)
  --keep     write the generated files into DIR and keep them (default: a temporary folder, removed)

ORIGINAL is written in Windows-1251 and TRANSLATION, with the same keys, in code page 866. The
commands timed are
  lexmeld-cli msg2po -t ORIGINAL TRANSLATION -o ru.po
  lexmeld-cli po2msg -t ORIGINAL ru.po -o back.msg    (back.msg must equal TRANSLATION)
  msgcat ru.po -o cat.po                              (reads and writes the same PO file)
Elapsed time is taken with the shell's microsecond clock around /usr/bin/time (Debian package
"time"), which gives the peak memory.
Exit status: 0 when the goal is met, 1 when it is missed or the round trip differs, 2 on a usage or
set-up error or a figure that could not be measured.
HELP
}

root=$(cd "$(dirname "$0")/.." && pwd)
build=build/default
size=10
runs=3
keep=
while [ $# -gt 0 ]; do
    case $1 in
        --size) size=${2:?--size needs a number}; shift 2 ;;
        --runs) runs=${2:?--runs needs a number}; shift 2 ;;
        --keep) keep=${2:?--keep needs a folder}; shift 2 ;;
        -h|--help) usage; exit 0 ;;
        -*) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
        *) build=$1; shift ;;
    esac
done
case $size in '' | *[!0-9]* | 0) echo "--size needs a whole number of MiB above 0" >&2; exit 2 ;; esac
case $runs in '' | *[!0-9]* | 0) echo "--runs needs a whole number above 0" >&2; exit 2 ;; esac
cd "$root"
case $build in /*) ;; *) build=$root/$build ;; esac

cli=$build/cli/lexmeld-cli
maker=$build/bench/lexmeld-make-messages
for program in "$cli" "$maker"; do
    if [ ! -x "$program" ]; then
        echo "no $program: build the targets lexmeld-cli and lexmeld-make-messages first" \
             "(cmake --build $build --target lexmeld-cli lexmeld-make-messages)" >&2
        exit 2
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "no /usr/bin/time: install the Debian package time (scripts/install-deps)" >&2
    exit 2
fi
if ! command -v msgcat >/dev/null; then
    echo "no msgcat: install the Debian package gettext (scripts/install-deps)" >&2
    exit 2
fi
for tool in awk cmp; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    work=$(cd "$keep" && pwd)
else
    # A memory-backed folder by default: the figures are then about the work, not about how fast
    # this machine's disk takes the flushed output (set TMPDIR to measure a disk).
    base=${TMPDIR:-/dev/shm}
    [ -d "$base" ] && [ -w "$base" ] || base=/tmp
    work=$(mktemp -d "$base/lexmeld-exchange-bench.XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi
export LC_ALL=C.UTF-8

# Stops the script when a figure is not a plain number: a goal is never judged on a missing one.
need() {
    case $2 in
        '' | *[!0-9.]* | .) echo "no figure for $1 (got \"$2\"): nothing is judged" >&2; exit 2 ;;
    esac
}

# measure COMMAND...: runs COMMAND once under /usr/bin/time; sets seconds, the elapsed time taken
# with the shell's microsecond clock, and kib, the peak memory. A command that fails stops the script.
measure() {
    local start end
    sync
    start=$EPOCHREALTIME
    if ! /usr/bin/time -f '%M' -o "$work/time.txt" "$@"; then
        echo "the timed command failed: $*" >&2
        exit 2
    fi
    end=$EPOCHREALTIME
    kib=$(tail -n 1 "$work/time.txt")
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    need "the peak memory of $1" "$kib"
    need "the time of $1" "$seconds"
}

# fastest COMMAND...: the least time of the runs and the most memory; prints "SECONDS KIB".
fastest() {
    local best='' most=0
    for ((r = 0; r < runs; r++)); do
        measure "$@"
        if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$seconds
        fi
        [ "$kib" -le "$most" ] || most=$kib
    done
    echo "$best $most"
}

echo "generating two $size MiB message files in $work ..."
lines=$("$maker" --no-continuations --print-lines "$work/en.msg" "$size" win1251 7)
"$maker" --no-continuations --print-lines "$work/ru.msg" "$size" dos866 7 >/dev/null
need "the line count" "$lines"

declare -A figures
figures[msg2po]=$(fastest "$cli" msg2po -q -t "$work/en.msg" "$work/ru.msg" -o "$work/ru.po")
figures[po2msg]=$(fastest "$cli" po2msg -q -t "$work/en.msg" "$work/ru.po" -o "$work/back.msg")
figures[msgcat]=$(fastest msgcat "$work/ru.po" -o "$work/cat.po")

status=0
if cmp -s "$work/back.msg" "$work/ru.msg"; then
    echo "po2msg gave back TRANSLATION byte for byte ($(wc -c < "$work/ru.msg") bytes)"
else
    echo "ROUND TRIP DIFFERS: $(cmp "$work/back.msg" "$work/ru.msg" || true)"
    status=1
fi

echo
echo "$lines lines per message file, a PO file of $(wc -c < "$work/ru.po") bytes; fastest of $runs runs"
printf '%-8s %10s %12s %14s  %s\n' command seconds "peak KiB" "x msgcat" "goal: at most 2"
read -r catSeconds _ <<< "${figures[msgcat]}"
for name in msg2po po2msg msgcat; do
    read -r seconds kib <<< "${figures[$name]}"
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
    printf '%-8s %10s %12s %14s  %s\n' "$name" "$seconds" "$kib" "$ratio" "$verdict"
done
exit "$status"
