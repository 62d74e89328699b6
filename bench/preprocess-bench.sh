#!/usr/bin/env bash
# Times the preprocessing pass side by side with iconv and cat on a generated CP866 message file and
# checks the goals.
set -euo pipefail
export LC_ALL=C

usage() {
    cat <<'HELP'
Usage: bench/preprocess-bench.sh [BUILD_DIR] [--large] [--rounds N] [--size MIB] [--dir FOLDER]
  BUILD_DIR   a build folder holding bench/lexmeld-make-messages and bench/lexmeld-preprocess-bench
              (default build/default); this script builds nothing
  --large     also measure the peak memory of the pass on a 512 MiB file (needs about 1 GiB free)
  --rounds N  runs of each command; the best elapsed time counts (default 5)
  --size MIB  size of the timed file (default 64)
  --dir DIR   where the temporary folder goes (default /dev/shm when present, else $TMPDIR or /tmp)

Goals: the pass at least 3 times faster than iconv, within 3 times of cat, and under 16 MiB of peak
memory whatever the file size.

The default folder is in memory so that the three commands are timed on their own work. On a disk
the pass also waits for its new file to reach the disk (it flushes it before putting it in place of
the source), which cat and iconv do not do.

Elapsed times are taken around /usr/bin/time (Debian package "time") with the shell's microsecond
clock, because /usr/bin/time -f %e counts in hundredths of a second; peak memory is its %M.
Exit status: 0 when every goal is met, 1 when one is missed, 2 on a usage or set-up error or a
figure that could not be measured.
HELP
}

build=build/default
large=0
rounds=5
size=64
base=
while [ $# -gt 0 ]; do
    case "$1" in
        --large) large=1 ;;
        --rounds) rounds=${2:?--rounds needs a number}; shift ;;
        --size) size=${2:?--size needs a number}; shift ;;
        --dir) base=${2:?--dir needs a folder}; shift ;;
        -h | --help) usage; exit 0 ;;
        -*) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
        *) build=$1 ;;
    esac
    shift
done
case "$rounds" in '' | *[!0-9]* | 0) echo "--rounds needs a whole number above 0" >&2; exit 2 ;; esac
case "$size" in '' | *[!0-9]* | 0) echo "--size needs a whole number of MiB above 0" >&2; exit 2 ;; esac

make_messages=$build/bench/lexmeld-make-messages
pass=$build/bench/lexmeld-preprocess-bench
for program in "$make_messages" "$pass"; do
    if [ ! -x "$program" ]; then
        echo "missing $program: build the targets lexmeld-make-messages and lexmeld-preprocess-bench" \
             "in $build first (or pass another build folder)" >&2
        exit 2
    fi
done
[ -x /usr/bin/time ] || { echo "no /usr/bin/time: install the Debian package time (scripts/install-deps)" >&2; exit 2; }
for tool in iconv cat awk; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

if [ -z "$base" ]; then
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; else base=${TMPDIR:-/tmp}; fi
fi
work=$(mktemp -d "$base/lexmeld-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# need WHAT FIGURE: stops the script when FIGURE is not a plain number, so that no goal is judged
# on a figure that was not measured.
need() {
    case $2 in
        '' | *[!0-9.]* | .) echo "no figure for $1 (got \"$2\"): nothing is judged" >&2; exit 2 ;;
    esac
}

# measure OUTPUT COMMAND...: runs COMMAND (stdout to OUTPUT unless it is -), sets seconds and kib.
# A command that fails stops the script.
measure() {
    local output=$1 start end status=0
    shift
    rm -f "$work/time"
    start=$EPOCHREALTIME
    if [ "$output" = - ]; then
        /usr/bin/time -f '%M' -o "$work/time" "$@" || status=$?
    else
        /usr/bin/time -f '%M' -o "$work/time" "$@" >"$output" || status=$?
    fi
    end=$EPOCHREALTIME
    if [ "$status" != 0 ]; then
        echo "the timed command failed (status $status): $*" >&2
        exit 2
    fi
    kib=$(tail -n 1 "$work/time" 2>/dev/null || true)
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    need "the peak memory of $1" "$kib"
    need "the time of $1" "$seconds"
}

best_pass='' best_iconv='' best_cat='' rss_pass='' rss_iconv='' rss_cat=''
# keep_best NAME: folds the last measurement into best_NAME (least time) and rss_NAME (most memory).
keep_best() {
    local best=best_$1 rss=rss_$1
    if [ -z "${!best}" ] || awk -v a="$seconds" -v b="${!best}" 'BEGIN { exit !(a < b) }'; then
        printf -v "$best" '%s' "$seconds"
    fi
    if [ -z "${!rss}" ] || [ "$kib" -gt "${!rss}" ]; then
        printf -v "$rss" '%s' "$kib"
    fi
}

messages=$work/messages.cp866
echo "Generating a $size MiB CP866 message file in $work ..."
lines=$("$make_messages" --print-lines "$messages" "$size" cp866 1)
need "the line count" "$lines"

for ((round = 1; round <= rounds; round++)); do
    cp "$messages" "$work/pass.msg"
    measure - "$pass" "$work/pass.msg" 1
    keep_best pass
    rm -f "$work/iconv.out"
    measure "$work/iconv.out" iconv -f CP866 -t CP1251 "$messages"
    keep_best iconv
    rm -f "$work/cat.out"
    measure "$work/cat.out" cat "$messages"
    keep_best cat
done
rm -f "$work/pass.msg" "$work/iconv.out" "$work/cat.out"

if [ "$large" = 1 ]; then
    echo "Generating a 512 MiB CP866 message file ..."
    "$make_messages" "$work/large.msg" 512 cp866 1 >/dev/null
    measure - "$pass" "$work/large.msg" 1
    best_large=$seconds
    rss_large=$kib
    rm -f "$work/large.msg"
fi

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
fstype=$(stat -f -c %T "$work" 2>/dev/null || echo unknown)
echo
echo "$size MiB CP866 message file, $lines lines; folder on $fstype; best of $rounds runs"
echo
printf '%-44s %10s %12s\n' "command" "elapsed s" "peak MiB"
printf '%-44s %10s %12s\n' "lexmeld pass, choice 1 (DOS866 -> WIN1251)" "$best_pass" "$(mib "$rss_pass")"
printf '%-44s %10s %12s\n' "iconv -f CP866 -t CP1251" "$best_iconv" "$(mib "$rss_iconv")"
printf '%-44s %10s %12s\n' "cat" "$best_cat" "$(mib "$rss_cat")"
if [ "$large" = 1 ]; then
    printf '%-44s %10s %12s\n' "lexmeld pass on a 512 MiB file" "$best_large" "$(mib "$rss_large")"
fi

peak=$rss_pass
if [ "$large" = 1 ] && [ "$rss_large" -gt "$peak" ]; then peak=$rss_large; fi
missed=0
# goal TEXT FIGURE MET(0/1)
goal() {
    local verdict=met
    if [ "$3" != 1 ]; then verdict=MISSED; missed=1; fi
    printf '%-44s %10s %12s\n' "$1" "$2" "$verdict"
}
echo
printf '%-44s %10s %12s\n' "goal" "figure" "result"
speedup=$(awk -v i="$best_iconv" -v p="$best_pass" 'BEGIN { printf "%.1fx", i / p }')
goal "pass at least 3x faster than iconv" "$speedup" \
    "$(awk -v i="$best_iconv" -v p="$best_pass" 'BEGIN { print (i >= 3 * p) }')"
slowdown=$(awk -v c="$best_cat" -v p="$best_pass" 'BEGIN { printf "%.1fx", p / c }')
goal "pass within 3x of cat" "$slowdown" \
    "$(awk -v c="$best_cat" -v p="$best_pass" 'BEGIN { print (p <= 3 * c) }')"
goal "pass peak memory under 16 MiB" "$(mib "$peak") MiB" "$([ "$peak" -lt 16384 ] && echo 1 || echo 0)"
if [ "$large" = 0 ]; then
    echo "(run with --large to check the peak memory on a 512 MiB file too)"
fi
if [ "$fstype" != tmpfs ]; then
    echo "(folder on a disk: the pass's time includes flushing its new file to the disk)"
fi
exit "$missed"
