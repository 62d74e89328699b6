#!/usr/bin/env bash
# Times the combine run (load, combine, save) against an awk program doing the same work on generated
# message files, side by side, and checks the goals.
set -euo pipefail

usage() {
    cat <<'HELP'
Usage: bench/combine-bench.sh [BUILD_DIR] [--peer AWK_FILE] [--size MIB] [--runs N]
                              [--dir FOLDER | --keep FOLDER]
  BUILD_DIR      build folder holding bench/lexmeld-combine-bench and bench/lexmeld-make-messages
                 (default build/default); this script builds nothing
  --peer FILE    the awk program to compare with (default bench/combine-peer.awk)
  --size MIB     MiB of each source file in the first round; a second round doubles it (default 64)
  --runs N       timed runs per program and size; the fastest is shown, as other work on the
                 machine can only make a run slower (default 3)
HELP
    common_usage
    cat <<'HELP'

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

# shellcheck source=bench/bench-lib.sh
. "$(dirname "$0")/bench-lib.sh"
peer=$root/bench/combine-peer.awk
size=64
runs=3
own_value --peer peer
parse_options "$@"
peer=$(absolute "$peer")

need_built bench/lexmeld-combine-bench bench/lexmeld-make-messages cli/lexmeld-cli
driver=$build/bench/lexmeld-combine-bench
cli=$build/cli/lexmeld-cli
maker=$build/bench/lexmeld-make-messages
[ -f "$peer" ] || fail "no peer program at $peer"
need_tools /usr/bin/time awk shuf cmp
if command -v mawk >/dev/null; then
    peer_awk=mawk
else
    peer_awk='awk'
    echo "mawk is not installed: the peer program runs under $(readlink -f "$(command -v awk)")"
fi
make_work_folder combine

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

declare -A linesOf
sizes="$size $((size * 2))"
for s in $sizes; do
    first=$work/first-$s.msg
    second=$work/second-$s.msg
    echo "generating two $s MiB message files in $work ..."
    linesOf[$s]=$(makePair "$s" "$first" "$second")
    need "the line count of the $s MiB file" "${linesOf[$s]}"
    cat "$first" "$second" > /dev/null

    fastest "ours_$s" - "$driver" "$first" "$second" "$work/out-lexmeld-$s.msg"
    fastest "cli_$s" - "$cli" combine --quiet "$first" "$second" -o "$work/out-cli-$s.msg"
    fastest "peer_$s" "$work/out-peer-$s.msg" "$peer_awk" -f "$peer" "$first" "$second"
    if ! cmp -s "$work/out-cli-$s.msg" "$work/out-lexmeld-$s.msg"; then
        echo "$s MiB: LEXMELD-CLI'S OUTPUT DIFFERS FROM THE LIBRARY'S"
        status=1
    fi
    if cmp -s "$work/out-lexmeld-$s.msg" "$work/out-peer-$s.msg"; then
        echo "$s MiB: outputs are equal byte for byte ($(wc -c < "$work/out-lexmeld-$s.msg") bytes)"
    else
        echo "$s MiB: OUTPUTS DIFFER: $(cmp "$work/out-lexmeld-$s.msg" "$work/out-peer-$s.msg" || true)"
        status=1
    fi
    rm -f "$work/out-lexmeld-$s.msg" "$work/out-cli-$s.msg" "$work/out-peer-$s.msg"
done

echo
echo "fastest of $runs runs (elapsed time by the shell's clock); most peak memory of them (/usr/bin/time %M)"
printf '%-9s %-10s %-24s %-24s %-24s %s\n' "each file" "lines" "lexmeld-combine-bench" "lexmeld-cli combine" \
    "$peer_awk $(basename "$peer")" "ratio"
for s in $sizes; do
    t=$(best "ours_$s" seconds)
    pt=$(best "peer_$s" seconds)
    printf '%-9s %-10s %-24s %-24s %-24s %s\n' "$s MiB" "${linesOf[$s]}" "$t s $(best "ours_$s" kib) KiB" \
        "$(best "cli_$s" seconds) s $(best "cli_$s" kib) KiB" "$pt s $(best "peer_$s" kib) KiB" \
        "$(ratio "$t" "$pt" 3)"
done

echo
small=$(best "ours_$size" seconds)
large=$(best "ours_$((size * 2))" seconds)
growth=$(ratio "$large" "$small")
goal "$(met 'g <= 2.2' g="$growth")" \
    "goal: doubling both files at most doubles the time (10% noise allowed): x$growth"
for s in $sizes; do
    goal "$(met 'a * 5 <= b' a="$(best "ours_$s" seconds)" b="$(best "peer_$s" seconds)")" \
        "goal: at most 1/5 of the peer's time at $s MiB"
    memory=$(ratio "$(best "cli_$s" kib)" "$(best "peer_$s" kib)")
    goal "$(met 'm <= 1.2' m="$memory")" \
        "goal: lexmeld-cli combine's peak memory at most 1.2x the peer's at $s MiB: x$memory"
done
exit "$status"
