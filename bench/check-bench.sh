#!/usr/bin/env bash
# Times "lexmeld-cli check" on a generated English/Russian pair of message files side by side with
# Translate Toolkit's pofilter on the same pair as a PO file, and checks the goals: the check takes
# at most a tenth of pofilter's time, and its peak memory stays below three times the pair's size.
set -euo pipefail

usage() {
    cat <<'HELP'
Usage: bench/check-bench.sh [BUILD_DIR] [--size MIB] [--runs N] [--dir FOLDER | --keep FOLDER]
  BUILD_DIR      a build folder holding cli/lexmeld-cli (default build/default); this script builds
                 nothing
  --size MIB     the size of the pair, both files together (default 10)
  --runs N       runs of lexmeld-cli; the best elapsed time counts (default 3); pofilter runs once
HELP
    common_usage
    cat <<'HELP'

Both programs run all their checks (lexmeld-cli with --checks all, pofilter --language=ru) and write
their reports to files. Afterwards the keys each flags for the fourteen checks both have are
compared, check by check; they must be the same. Elapsed time is taken with the shell's microsecond
clock around /usr/bin/time (Debian package "time"), which gives the peak memory; a figure that is
missing is an error, not a pass.
Exit status: 0 when every goal is met, 1 when one is missed, 2 on a usage or set-up error.
HELP
}

# shellcheck source=bench/bench-lib.sh
. "$(dirname "$0")/bench-lib.sh"
size=10
runs=3
fractional_size=1
parse_options "$@"

need_built cli/lexmeld-cli
cli=$build/cli/lexmeld-cli
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3) || fail "missing python3"
need_tools /usr/bin/time pofilter awk
make_work_folder check

echo "Generating a $size MiB English/Russian pair and its PO file in $work ..."
keys=$("$python" "$root/bench/make-pair.py" "$work/en.msg" "$work/ru.msg" "$work/pair.po" "$size" |
    awk '{ print $1 }')
pair_bytes=$(($(stat -c %s "$work/en.msg") + $(stat -c %s "$work/ru.msg")))

fastest check "$work/check.txt" "$cli" check --quiet --checks all "$work/en.msg" "$work/ru.msg"
check_seconds=$(best check seconds)
check_kib=$(best check kib)
echo "pofilter runs once; it takes a while ..."
measure "$work/pofilter.log" pofilter --language=ru "$work/pair.po" "$work/pofilter.po"
pofilter_seconds=$seconds
pofilter_kib=$kib
if [ ! -s "$work/pofilter.po" ]; then
    cat "$work/stderr.txt" >&2
    fail "pofilter wrote no report"
fi

# The keys each program flags, per check of both, as "check key" lines, and their counts.
checks=unchanged,printf,brackets,endpunc,startpunc,startwhitespace,endwhitespace,doublespacing
checks=$checks,numbers,startcaps,escapes,long,short,xmltags
"$cli" check --quiet --checks "$checks" "$work/en.msg" "$work/ru.msg" |
    awk -F': ' 'NF >= 4 { print $2, $3 }' | sort >"$work/ours.keys"
awk -v list="$checks" 'BEGIN { split(list, names, ","); for (i in names) wanted[names[i]] = 1 }
    /^# \(pofilter\) / { name = $3; sub(/:$/, "", name); if (name in wanted) found[++n] = name }
    /^msgctxt "/ {
        key = substr($0, 10, length($0) - 10)
        for (i = 1; i <= n; i++) print found[i], key
        n = 0
    }
    ' "$work/pofilter.po" | sort >"$work/theirs.keys"
for side in ours theirs; do
    awk '{ n[$1]++ } END { for (c in n) print c, n[c] }' "$work/$side.keys" | sort >"$work/$side.counts"
done

lines=$(grep -c . "$work/en.msg")
echo
echo "pair: en.msg and ru.msg, $(mib $((pair_bytes / 1024))) MiB together," \
    "$keys keys ($lines lines in en.msg)"
echo "lexmeld-cli: best of $runs runs; pofilter: one run"
echo
printf '%-44s %10s %12s\n' "command" "elapsed s" "peak MiB"
printf '%-44s %10s %12s\n' "lexmeld-cli check --checks all en.msg ru.msg" "$check_seconds" "$(mib "$check_kib")"
printf '%-44s %10s %12s\n' "pofilter --language=ru pair.po" "$pofilter_seconds" "$(mib "$pofilter_kib")"
echo
printf '%-20s %10s %10s\n' "check" "lexmeld" "pofilter"
join -a 1 -a 2 -e 0 -o 0,1.2,2.2 "$work/ours.counts" "$work/theirs.counts" |
    awk '{ printf "%-20s %10s %10s\n", $1, $2, $3 }'

echo
printf '%-44s %12s %8s\n' "goal" "figure" "result"
format='%-44s %12s %8s\n'
goal_row "$format" "at most 1/10 of pofilter's time" "1/$(ratio "$pofilter_seconds" "$check_seconds" 0)" \
    "$(met 'a * 10 <= b' a="$check_seconds" b="$pofilter_seconds")"
goal_row "$format" "peak memory below 3x the pair's size" "$(ratio $((check_kib * 1024)) "$pair_bytes")x" \
    "$(met 'k * 1024 < 3 * b' k="$check_kib" b="$pair_bytes")"
goal_row "$format" "the same keys flagged, check by check" "$(wc -l <"$work/ours.keys") keys" \
    "$(cmp -s "$work/ours.keys" "$work/theirs.keys" && echo 1 || echo 0)"
exit "$status"
