#!/usr/bin/env bash
# Times the combine run against a peer awk program on generated message files, side by side.
#
# Usage: bench/combine-bench.sh [BUILD_DIR] [--peer AWK_FILE] [--size MIB] [--runs N] [--keep DIR]
#   BUILD_DIR  build folder holding bench/lexmeld-combine-bench (default build/default)
#   --peer     the awk program to compare with (default ../shared/bench/combine-peer.awk)
#   --size     MiB of each source file in the first round; a second round doubles it (default 64)
#   --runs     timed runs per program and size; the fastest is shown, as other work on the
#              machine can only make a run slower (default 3)
#   --keep     write the generated files into DIR and keep them (default: a temporary folder, removed)
#
# The first source is written in CP866, the second holds the same keys in CP1251, in another order.
# They come from lexmeld-make-messages of the same build folder when it is there (the second
# shuffled with shuf), else from a small awk program here (the second converted with iconv). Both
# programs combine with the default options ("#" before every message line of the first source,
# then the line of the second source with the same key), so their outputs must be equal byte for
# byte.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=build/default
peer=../shared/bench/combine-peer.awk
size=64
runs=3
keep=
while [ $# -gt 0 ]; do
    case $1 in
        --peer) peer=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --keep) keep=$2; shift 2 ;;
        -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
        -*) echo "unknown option: $1" >&2; exit 2 ;;
        *) build=$1; shift ;;
    esac
done
cd "$root"
case $build in /*) ;; *) build=$root/$build ;; esac
case $peer in /*) ;; *) peer=$root/$peer ;; esac

driver=$build/bench/lexmeld-combine-bench
if [ ! -x "$driver" ]; then
    echo "no $driver: build it first (cmake --build $build --target lexmeld-combine-bench)" >&2
    exit 1
fi
peerAwk=
if [ ! -f "$peer" ]; then
    echo "peer program not found at $peer: timing lexmeld alone"
elif ! command -v mawk >/dev/null; then
    echo "mawk is not installed: timing lexmeld alone"
else
    peerAwk=$peer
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

maker=$build/bench/lexmeld-make-messages

# Writes FIRST (CP866) and SECOND (CP1251, the same keys in another order) of SIZE MiB each.
makePair() {
    local size=$1 first=$2 second=$3
    if [ -x "$maker" ] && "$maker" --no-continuations "$first" "$size" cp866 7 >/dev/null &&
        "$maker" --no-continuations "$second.ordered" "$size" cp1251 7 >/dev/null; then
        shuf --random-source=<(yes) "$second.ordered" > "$second"
        rm "$second.ordered"
        echo "  made by $(basename "$maker"), the second shuffled"
    else
        generate "$size" "$first" "$second.cp866"
        iconv -f CP866 -t CP1251 "$second.cp866" > "$second"
        rm "$second.cp866"
        echo "  made by the awk generator of this script"
    fi
}

# Writes FIRST (CP866, keys in order, with comments and empty lines between) and SECOND (CP866 for
# now, the same keys in a scattered order, a few of them twice) of about SIZE MiB each.
generate() {
    mawk -v size="$1" -v first="$2" -v second="$3" '
    function gcd(a, b,   t) { while (b) { t = a % b; a = b; b = t } return a }
    function words(k, salt,   t, n, s) {
        n = 4 + (k + salt) % 5
        s = word[(k * 7919 + salt) % 4096]
        for (t = 1; t < n; t++)
            s = s " " word[(k * 2654435761 + t * 40503 + salt * 97) % 4096]
        return s
    }
    BEGIN {
        ORS = "\r\n"
        srand(1)
        # Cyrillic letters of code page 866: 0x80-0xAF and 0xE0-0xEF.
        for (c = 0; c < 64; c++) letter[c] = sprintf("%c", c < 48 ? 128 + c : 176 + c)
        for (w = 0; w < 4096; w++) {
            len = 2 + int(rand() * 9); s = ""
            for (c = 0; c < len; c++) s = s letter[int(rand() * 64)]
            word[w] = s
        }
        target = size * 1048576
        bytes = 0
        for (n = 0; bytes < target; n++) {
            if (n % 50 == 0) { line = "# section " n; print line > first; bytes += length(line) + 2 }
            if (n % 97 == 0) { print "" > first; bytes += 2 }
            line = "{" (100000 + n) "}{}{" words(n, 0) ".}"
            print line > first
            bytes += length(line) + 2
        }
        close(first)
        # A step coprime to n scatters the keys over the second file.
        step = 1000003
        while (gcd(n, step) != 1) step += 2
        for (j = 0; j < n; j++) {
            k = (j * step + 12345) % n
            if (j % 1000 == 0) print "{" (100000 + k) "}{}{" words(k, 3) "}" > second
            print "{" (100000 + k) "}{}{" words(k, 1) "!}" > second
        }
        close(second)
    }'
}

# Runs a command with /usr/bin/time and prints "SECONDS KIB".
timed() {
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@"
    cat "$work/time.txt"
}

# The fastest of the runs of a command: "SECONDS KIB". Written data of earlier steps is flushed
# first, so that the output's flush to disk waits for no other file.
fastest() {
    local results=()
    for ((r = 0; r < runs; r++)); do
        sync
        results+=("$(timed "$@")")
    done
    printf '%s\n' "${results[@]}" | sort -n | head -n 1
}

declare -A ours peers linesOf
sizes="$size $((size * 2))"
for s in $sizes; do
    first=$work/first-$s.msg
    second=$work/second-$s.msg
    echo "generating two $s MiB message files in $work ..."
    makePair "$s" "$first" "$second"
    linesOf[$s]=$(wc -l < "$first")
    cat "$first" "$second" > /dev/null

    ours[$s]=$(fastest "$driver" "$first" "$second" "$work/out-lexmeld-$s.msg")
    if [ -n "$peerAwk" ]; then
        peers[$s]=$(fastest sh -c 'exec mawk -f "$0" "$1" "$2" > "$3"' "$peerAwk" "$first" "$second" \
            "$work/out-peer-$s.msg")
        if cmp -s "$work/out-lexmeld-$s.msg" "$work/out-peer-$s.msg"; then
            echo "$s MiB: outputs are equal byte for byte ($(wc -c < "$work/out-lexmeld-$s.msg") bytes)"
        else
            echo "$s MiB: OUTPUTS DIFFER: $(cmp "$work/out-lexmeld-$s.msg" "$work/out-peer-$s.msg" || true)"
            status=1
        fi
        rm -f "$work/out-peer-$s.msg"
    fi
    rm -f "$work/out-lexmeld-$s.msg"
done

echo
echo "fastest of $runs runs; time and peak memory from /usr/bin/time -f \"%e s %M KiB\""
printf '%-9s %-10s %-24s %-24s %s\n' "each file" "lines" "lexmeld-combine-bench" "mawk $(basename "$peer")" "ratio"
for s in $sizes; do
    read -r t m <<< "${ours[$s]}"
    if [ -n "$peerAwk" ]; then
        read -r pt pm <<< "${peers[$s]}"
        ratio=$(mawk -v a="$t" -v b="$pt" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
        printf '%-9s %-10s %-24s %-24s %s\n' "$s MiB" "${linesOf[$s]}" "$t s $m KiB" "$pt s $pm KiB" "$ratio"
    else
        printf '%-9s %-10s %-24s %-24s %s\n' "$s MiB" "${linesOf[$s]}" "$t s $m KiB" "-" "-"
    fi
done

echo
read -r small _ <<< "${ours[$size]}"
read -r large _ <<< "${ours[$((size * 2))]}"
growth=$(mawk -v a="$small" -v b="$large" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
verdict=$(mawk -v g="$growth" 'BEGIN { print (g <= 2.2 ? "met" : "NOT met") }')
echo "goal: doubling both files at most doubles the time (10% noise allowed): x$growth, $verdict"
if [ -n "$peerAwk" ]; then
    for s in $sizes; do
        read -r t _ <<< "${ours[$s]}"
        read -r pt _ <<< "${peers[$s]}"
        verdict=$(mawk -v a="$t" -v b="$pt" 'BEGIN { print (a * 5 <= b ? "met" : "NOT met") }')
        echo "goal: at most 1/5 of the peer's time at $s MiB: $verdict"
    done
fi
exit "${status:-0}"
