#!/usr/bin/env bash
# Times the preprocessing pass side by side with iconv and cat on a generated CP866 message file and
# checks the goals.
set -euo pipefail

usage() {
    cat <<'HELP'
Usage: bench/preprocess-bench.sh [BUILD_DIR] [--large] [--runs N] [--size MIB]
                                 [--dir FOLDER | --keep FOLDER] [--disk FOLDER | --no-disk]
  BUILD_DIR      a build folder holding bench/lexmeld-make-messages and bench/lexmeld-preprocess-bench
                 (default build/default); this script builds nothing
  --large        also measure the peak memory of the pass on a 512 MiB file (needs about 1 GiB free)
  --runs N       runs of each command; the best elapsed time counts (default 5)
  --size MIB     size of the timed file (default 64)
  --disk FOLDER  a folder on a disk for the durable figures (default /var/tmp); a folder of its own is
                 made inside it and removed at the end
  --no-disk      leave the durable figures out (nothing is judged on them then)
HELP
    common_usage
    cat <<'HELP'

Goals: in memory, the pass at least 3 times faster than iconv and within 2 times of cat; on a disk,
where the pass waits for its new file to reach the disk before it puts it in place of the source,
within 0.8 times of iconv followed by sync of its output (the same wait); under 16 MiB of peak memory
whatever the file size.

The pass is timed with the fastest way of converting runs of bytes that this machine runs (AVX-512,
AVX2 or the portable one), and with each other way beside it, for comparison (no goal).

The work folder is best in memory (/dev/shm, the default when $TMPDIR is not set) so that the three
commands are timed on their own work. On a disk the pass also waits for its new file to reach the
disk (it flushes it before putting it in place of the source), which cat and iconv do not do: the
durable figures in the --disk folder compare it with iconv and sync instead.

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
disk=/var/tmp
no_disk=0
own_flag --large large
own_flag --no-disk no_disk
own_value --disk disk
parse_options "$@"

need_built bench/lexmeld-make-messages bench/lexmeld-preprocess-bench
make_messages=$build/bench/lexmeld-make-messages
pass=$build/bench/lexmeld-preprocess-bench
need_tools /usr/bin/time iconv cat awk sync
make_work_folder preprocess

# The ways of converting runs this machine has; the pass uses the last, the fastest.
mapfile -t paths < <("$pass" --paths)
[ ${#paths[@]} -gt 0 ] || fail "$pass --paths named no way of converting runs"
fastest=${paths[-1]}

disk_work=
if [ "$no_disk" = 0 ]; then
    if [ ! -d "$disk" ] || [ ! -w "$disk" ]; then
        fail "--disk $disk is not a writable folder (or give --no-disk)"
    fi
    if [ "$(stat -f -c %T "$disk" 2>/dev/null || echo unknown)" = tmpfs ]; then
        fail "--disk $disk is in memory (tmpfs), not on a disk: give a folder on a disk, or --no-disk"
    fi
    disk_work=$(mktemp -d "$disk/lexmeld-preprocess-durable.XXXXXX") || fail "cannot make a folder in $disk"
    trap 'rm -rf -- "$work" "$disk_work"' EXIT
fi

messages=$work/messages.cp866
echo "Generating a $size MiB CP866 message file in $work ..."
lines=$("$make_messages" --print-lines "$messages" "$size" cp866 1)
need "the line count" "$lines"

if [ -n "$disk_work" ]; then
    cp "$messages" "$disk_work/messages.cp866"
fi

# The commands take turns in each round, so that a slow spell of the machine falls on all of them.
for ((round = 1; round <= runs; round++)); do
    cp "$messages" "$work/pass.msg"
    measure - "$pass" "$work/pass.msg" 1
    keep_best pass
    for path in "${paths[@]}"; do
        [ "$path" != "$fastest" ] || continue
        cp "$messages" "$work/pass.msg"
        measure - "$pass" --path "$path" "$work/pass.msg" 1
        keep_best "path_$path"
    done
    measure "$work/iconv.out" iconv -f CP866 -t CP1251 "$messages"
    keep_best iconv
    measure "$work/cat.out" cat "$messages"
    keep_best cat
    if [ -n "$disk_work" ]; then
        cp "$disk_work/messages.cp866" "$disk_work/pass.msg"
        measure - "$pass" "$disk_work/pass.msg" 1
        keep_best durable
        # shellcheck disable=SC2016 # the inner shell expands its own arguments
        measure - sh -c 'iconv -f CP866 -t CP1251 "$1" >"$2" && sync "$2"' sh \
            "$disk_work/messages.cp866" "$disk_work/iconv.out"
        keep_best iconv_sync
        rm -f "$disk_work/pass.msg" "$disk_work/iconv.out"
    fi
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
echo "$size MiB CP866 message file, $lines lines; folder on $fstype; best of $runs runs; $(nproc) cores"
echo
format='%-52s %10s %12s\n'
# columns TEXT FIGURE RESULT: one line of the tables below.
# shellcheck disable=SC2059 # the format is the tables' layout
columns() { printf "$format" "$@"; }
# row TEXT NAME: the best time and the peak memory of the command kept as NAME.
row() { columns "$1" "$(best "$2" seconds)" "$(mib "$(best "$2" kib)")"; }
columns "command" "elapsed s" "peak MiB"
row "lexmeld pass, choice 1 (DOS866 -> WIN1251), $fastest" pass
for path in "${paths[@]}"; do
    [ "$path" = "$fastest" ] || row "lexmeld pass, the same, $path" "path_$path"
done
row "iconv -f CP866 -t CP1251" iconv
row "cat" cat
peak=$(best pass kib)
if [ "$large" = 1 ]; then
    row "lexmeld pass on a 512 MiB file" large
    if [ "$(best large kib)" -gt "$peak" ]; then peak=$(best large kib); fi
fi
if [ -n "$disk_work" ]; then
    echo
    echo "durable, in $disk ($(stat -f -c %T "$disk_work" 2>/dev/null || echo unknown)):"
    row "lexmeld pass, flushed before it replaces the file" durable
    row "iconv, then sync of its output" iconv_sync
    if [ "$(best durable kib)" -gt "$peak" ]; then peak=$(best durable kib); fi
fi

echo
columns "goal" "figure" "result"
pass_s=$(best pass seconds) iconv_s=$(best iconv seconds) cat_s=$(best cat seconds)
goal_row "$format" "pass at least 3x faster than iconv" "$(ratio "$iconv_s" "$pass_s" 1)x" \
    "$(met 'i >= 3 * p' i="$iconv_s" p="$pass_s")"
goal_row "$format" "pass within 2x of cat" "$(ratio "$pass_s" "$cat_s" 2)x" \
    "$(met 'p <= 2 * c' c="$cat_s" p="$pass_s")"
if [ -n "$disk_work" ]; then
    durable_s=$(best durable seconds) iconv_sync_s=$(best iconv_sync seconds)
    goal_row "$format" "durable pass within 0.8x of iconv + sync" "$(ratio "$durable_s" "$iconv_sync_s" 2)x" \
        "$(met 'p <= 0.8 * i' p="$durable_s" i="$iconv_sync_s")"
else
    echo "(durable figures left out with --no-disk: not judged)"
fi
goal_row "$format" "pass peak memory under 16 MiB" "$(mib "$peak") MiB" "$(met 'k < 16384' k="$peak")"
if [ "$large" = 0 ]; then
    echo "(run with --large to check the peak memory on a 512 MiB file too)"
fi
if [ "$fstype" != tmpfs ]; then
    echo "(folder on a disk: the pass's time includes flushing its new file to the disk)"
fi
exit "$status"
