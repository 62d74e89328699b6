#!/usr/bin/env bash
# Times the preprocessing pass side by side with iconv and cat on a generated CP866 message file and
# checks the goals.
set -euo pipefail

usage() {
    cat <<'HELP'
Usage: bench/preprocess-bench.sh [BUILD_DIR] [--large] [--runs N] [--size MIB]
                                 [--dir FOLDER | --keep FOLDER]
  BUILD_DIR      a build folder holding bench/lexmeld-make-messages and bench/lexmeld-preprocess-bench
                 (default build/default); this script builds nothing
  --large        also measure the peak memory of the pass on a 512 MiB file (needs about 1 GiB free)
  --runs N       runs of each command; the best elapsed time counts (default 5)
  --size MIB     size of the timed file (default 64)
HELP
    common_usage
    cat <<'HELP'

Goals: the pass at least 3 times faster than iconv, within 3 times of cat, and under 16 MiB of peak
memory whatever the file size.

The work folder is best in memory (/dev/shm, the default when $TMPDIR is not set) so that the three
commands are timed on their own work. On a disk the pass also waits for its new file to reach the
disk (it flushes it before putting it in place of the source), which cat and iconv do not do.

Elapsed times are taken around /usr/bin/time (Debian package "time") with the shell's microsecond
clock, because /usr/bin/time -f %e counts in hundredths of a second; peak memory is its %M.
Exit status: 0 when every goal is met, 1 when one is missed, 2 on a usage or set-up error or a
figure that could not be measured.
HELP
}

# shellcheck source=bench/bench-lib.sh
. "$(dirname "$0")/bench-lib.sh"
large=0
runs=5
size=64
own_flag --large large
parse_options "$@"

need_built bench/lexmeld-make-messages bench/lexmeld-preprocess-bench
make_messages=$build/bench/lexmeld-make-messages
pass=$build/bench/lexmeld-preprocess-bench
need_tools /usr/bin/time iconv cat awk
make_work_folder preprocess

messages=$work/messages.cp866
echo "Generating a $size MiB CP866 message file in $work ..."
lines=$("$make_messages" --print-lines "$messages" "$size" cp866 1)
need "the line count" "$lines"

# The three commands take turns in each round, so that a slow spell of the machine falls on all three.
for ((round = 1; round <= runs; round++)); do
    cp "$messages" "$work/pass.msg"
    measure - "$pass" "$work/pass.msg" 1
    keep_best pass
    measure "$work/iconv.out" iconv -f CP866 -t CP1251 "$messages"
    keep_best iconv
    measure "$work/cat.out" cat "$messages"
    keep_best cat
done
rm -f "$work/pass.msg" "$work/iconv.out" "$work/cat.out"

if [ "$large" = 1 ]; then
    echo "Generating a 512 MiB CP866 message file ..."
    "$make_messages" "$work/large.msg" 512 cp866 1 >/dev/null
    measure - "$pass" "$work/large.msg" 1
    keep_best large
    rm -f "$work/large.msg"
fi

fstype=$(stat -f -c %T "$work" 2>/dev/null || echo unknown)
echo
echo "$size MiB CP866 message file, $lines lines; folder on $fstype; best of $runs runs"
echo
printf '%-44s %10s %12s\n' "command" "elapsed s" "peak MiB"
printf '%-44s %10s %12s\n' "lexmeld pass, choice 1 (DOS866 -> WIN1251)" "$(best pass seconds)" \
    "$(mib "$(best pass kib)")"
printf '%-44s %10s %12s\n' "iconv -f CP866 -t CP1251" "$(best iconv seconds)" "$(mib "$(best iconv kib)")"
printf '%-44s %10s %12s\n' "cat" "$(best cat seconds)" "$(mib "$(best cat kib)")"
peak=$(best pass kib)
if [ "$large" = 1 ]; then
    printf '%-44s %10s %12s\n' "lexmeld pass on a 512 MiB file" "$(best large seconds)" \
        "$(mib "$(best large kib)")"
    if [ "$(best large kib)" -gt "$peak" ]; then peak=$(best large kib); fi
fi

echo
printf '%-44s %10s %12s\n' "goal" "figure" "result"
format='%-44s %10s %12s\n'
pass_s=$(best pass seconds) iconv_s=$(best iconv seconds) cat_s=$(best cat seconds)
goal_row "$format" "pass at least 3x faster than iconv" "$(ratio "$iconv_s" "$pass_s" 1)x" \
    "$(met 'i >= 3 * p' i="$iconv_s" p="$pass_s")"
goal_row "$format" "pass within 3x of cat" "$(ratio "$pass_s" "$cat_s" 1)x" \
    "$(met 'p <= 3 * c' c="$cat_s" p="$pass_s")"
goal_row "$format" "pass peak memory under 16 MiB" "$(mib "$peak") MiB" "$(met 'k < 16384' k="$peak")"
if [ "$large" = 0 ]; then
    echo "(run with --large to check the peak memory on a 512 MiB file too)"
fi
if [ "$fstype" != tmpfs ]; then
    echo "(folder on a disk: the pass's time includes flushing its new file to the disk)"
fi
exit "$status"
