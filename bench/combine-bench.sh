#!/usr/bin/env bash
# Times the combine run (load, combine, save) against an awk program doing the same work on generated
# message files, side by side, and checks the goals.
set -euo pipefail

usage() {
    cat <<'HELP'
Usage: bench/combine-bench.sh [BUILD_DIR] [--peer AWK_FILE] [--size MIB] [--runs N] [--keep DIR]
  BUILD_DIR  build folder holding bench/lexmeld-combine-bench and bench/lexmeld-make-messages
             (default build/default); this script builds nothing
  --peer     the awk program to compare with (default bench/combine-peer.awk)
  --size     MiB of each source file in the first round; a second round doubles it (default 64)
  --runs     timed runs per program and size; the fastest is shown, as other work on the
             machine can only make a run slower (default 3)
  --keep     write the generated files into DIR and keep them (default: a temporary folder, removed)

The first source is written in CP866, the second holds the same keys in CP1251, shuffled. Both
programs combine with the default options ("#" before every message line of the first source,
then the line of the second source with the same key), so their outputs must be equal byte for
byte. The awk program runs under mawk when it is installed, else under the system's awk.
Elapsed time is taken with the shell's microsecond clock around /usr/bin/time (Debian package
"time"), which gives the peak memory.
Exit status: 0 when every goal is met, 1 when one is missed or the outputs differ, 2 on a usage or
set-up error or a figure that could not be measured.
HELP
}

root=$(cd "$(dirname "$0")/.." && pwd)
build=build/default
peer=bench/combine-peer.awk
size=64
runs=3
keep=
while [ $# -gt 0 ]; do
    case $1 in
        --peer) peer=${2:?--peer needs a file}; shift 2 ;;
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
case $peer in /*) ;; *) peer=$root/$peer ;; esac

driver=$build/bench/lexmeld-combine-bench
maker=$build/bench/lexmeld-make-messages
for program in "$driver" "$maker"; do
    if [ ! -x "$program" ]; then
        echo "no $program: build the targets lexmeld-combine-bench and lexmeld-make-messages first" \
             "(cmake --build $build --target lexmeld-combine-bench lexmeld-make-messages)" >&2
        exit 2
    fi
done
[ -f "$peer" ] || { echo "no peer program at $peer" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time: install the Debian package time (scripts/install-deps)" >&2; exit 2; }
for tool in shuf cmp; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done
if command -v mawk >/dev/null; then
    awk=mawk
else
    awk=awk
    command -v awk >/dev/null || { echo "no awk to run the peer program with" >&2; exit 2; }
    echo "mawk is not installed: the peer program runs under $(readlink -f "$(command -v awk)")"
fi

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    work=$(cd "$keep" && pwd)
else
    # A memory-backed folder by default: the figures are then about the work, not about how fast
    # this machine's disk takes the flushed output (set TMPDIR to measure a disk).
    base=${TMPDIR:-/dev/shm}
    [ -d "$base" ] && [ -w "$base" ] || base=/tmp
    work=$(mktemp -d "$base/lexmeld-combine-bench.XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi
export LC_ALL=C

# Stops the script when a figure is not a plain number: a goal is never judged on a missing one.
need() {
    case $2 in
        '' | *[!0-9.]* | .) echo "no figure for $1 (got \"$2\"): nothing is judged" >&2; exit 2 ;;
    esac
}

# Writes FIRST (CP866) and SECOND (CP1251, the same keys shuffled) of SIZE MiB each; prints the
# number of lines of FIRST.
makePair() {
    local size=$1 first=$2 second=$3 lines
    lines=$("$maker" --no-continuations --print-lines "$first" "$size" cp866 7)
    "$maker" --no-continuations --print-lines "$second.ordered" "$size" cp1251 7 >/dev/null
    shuf --random-source=<(yes) "$second.ordered" > "$second"
    rm "$second.ordered"
    echo "$lines"
}

# measure COMMAND...: runs COMMAND once under /usr/bin/time; sets seconds, the elapsed time taken
# with the shell's microsecond clock (/usr/bin/time -f %e counts in hundredths), and kib, the peak
# memory. Written data of earlier steps is flushed first, so that the output's flush to disk waits
# for no other file. A command that fails stops the script.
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
    seconds=$("$awk" -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    need "the peak memory of $1" "$kib"
    need "the time of $1" "$seconds"
}

# fastest COMMAND...: the least time of the runs and the most memory; prints "SECONDS KIB". Other
# work on the machine can only make a run slower.
fastest() {
    local best='' most=0
    for ((r = 0; r < runs; r++)); do
        measure "$@"
        if [ -z "$best" ] || "$awk" -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$seconds
        fi
        [ "$kib" -le "$most" ] || most=$kib
    done
    echo "$best $most"
}

declare -A ours peers linesOf
status=0
sizes="$size $((size * 2))"
for s in $sizes; do
    first=$work/first-$s.msg
    second=$work/second-$s.msg
    echo "generating two $s MiB message files in $work ..."
    linesOf[$s]=$(makePair "$s" "$first" "$second")
    need "the line count of the $s MiB file" "${linesOf[$s]}"
    cat "$first" "$second" > /dev/null

    ours[$s]=$(fastest "$driver" "$first" "$second" "$work/out-lexmeld-$s.msg")
    peers[$s]=$(fastest sh -c 'exec "$0" -f "$1" "$2" "$3" > "$4"' "$awk" "$peer" "$first" "$second" \
        "$work/out-peer-$s.msg")
    if cmp -s "$work/out-lexmeld-$s.msg" "$work/out-peer-$s.msg"; then
        echo "$s MiB: outputs are equal byte for byte ($(wc -c < "$work/out-lexmeld-$s.msg") bytes)"
    else
        echo "$s MiB: OUTPUTS DIFFER: $(cmp "$work/out-lexmeld-$s.msg" "$work/out-peer-$s.msg" || true)"
        status=1
    fi
    rm -f "$work/out-lexmeld-$s.msg" "$work/out-peer-$s.msg"
done

echo
echo "fastest of $runs runs (elapsed time by the shell's clock); most peak memory of them (/usr/bin/time %M)"
printf '%-9s %-10s %-24s %-24s %s\n' "each file" "lines" "lexmeld-combine-bench" "$awk $(basename "$peer")" "ratio"
for s in $sizes; do
    read -r t m <<< "${ours[$s]}"
    read -r pt pm <<< "${peers[$s]}"
    ratio=$("$awk" -v a="$t" -v b="$pt" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
    printf '%-9s %-10s %-24s %-24s %s\n' "$s MiB" "${linesOf[$s]}" "$t s $m KiB" "$pt s $pm KiB" "$ratio"
done

# goal TEXT MET(0/1)
goal() {
    if [ "$2" = 1 ]; then
        echo "goal: $1: met"
    else
        echo "goal: $1: NOT met"
        status=1
    fi
}
echo
read -r small _ <<< "${ours[$size]}"
read -r large _ <<< "${ours[$((size * 2))]}"
growth=$("$awk" -v a="$small" -v b="$large" 'BEGIN { printf "%.2f", b / a }')
goal "doubling both files at most doubles the time (10% noise allowed): x$growth" \
    "$("$awk" -v g="$growth" 'BEGIN { print (g <= 2.2) }')"
for s in $sizes; do
    read -r t _ <<< "${ours[$s]}"
    read -r pt _ <<< "${peers[$s]}"
    goal "at most 1/5 of the peer's time at $s MiB" "$("$awk" -v a="$t" -v b="$pt" 'BEGIN { print (a * 5 <= b) }')"
done
exit "$status"
