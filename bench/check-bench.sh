#!/usr/bin/env bash
# Times "lexmeld-cli check" of a generated English/Russian pair of message files side by side with
# "lexmeld-cli combine" of the same pair and with Translate Toolkit's pofilter on the pair as a PO file,
# and checks the goals: check, with its default checks and with all of them, takes at most three times
# combine's time and at most one and a half times its peak memory, and at most a tenth of pofilter's
# time; its peak memory stays below three times the pair's size; and it flags the same keys as pofilter.
# Then times the checks among the entries of a pair (inconsistent, reused) on a larger pair: at most a
# second for two files of 64 MiB.
set -euo pipefail

usage() {
    cat <<'HELP'
Usage: bench/check-bench.sh [BUILD_DIR] [--size MIB] [--runs N] [--dir FOLDER | --keep FOLDER]
                            [--consistency-size MIB] [--consistency-only]
  BUILD_DIR      a build folder holding cli/lexmeld-cli (default build/default); this script builds
                 nothing
  --size MIB     the size of the pair, both files together (default 50)
  --runs N       rounds of lexmeld-cli; in each, combine, check and check --checks all run once, one
                 after the other, and the best elapsed time of each counts (default 3); pofilter runs
                 once
  --consistency-size MIB
                 the size of the pair for the checks among entries, both files together (default
                 128: two files of about 64 MiB and 1.5 million keys each)
  --consistency-only
                 time only the checks among entries, not pofilter's comparison
HELP
    common_usage
    cat <<'HELP'

lexmeld-cli check runs its default checks and all of them (--checks all), pofilter all of its own
(--language=ru); each writes its report to a file, combine its output. Afterwards the keys each of
check --checks all and pofilter flags for the fourteen checks both have are compared, check by
check; they must be the same. The checks among entries are timed in the process by
bench/lexmeld-consistency-bench (the files read and their key report made beforehand, as a check run
makes it once for all its checks; best of three), which is the figure the goal holds, and as whole
lexmeld-cli check runs with them and without them (--checks obsolete, which reads, parses and pairs
the same files). Elapsed time is taken with the shell's microsecond clock
around /usr/bin/time (Debian package "time"), which gives the peak memory; a figure that is missing is
an error, not a pass. check spreads its work over the machine's cores: the figures are printed with
their number.
Exit status: 0 when every goal is met, 1 when one is missed, 2 on a usage or set-up error.
HELP
}

# shellcheck source=bench/bench-lib.sh
. "$(dirname "$0")/bench-lib.sh"
size=50
runs=3
fractional_size=1
consistency_size=128
consistency_only=
own_value --consistency-size consistency_size
own_flag --consistency-only consistency_only
parse_options "$@"
case $consistency_size in
    '' | *[!0-9]* | 0*) fail "--consistency-size needs a whole number of MiB above 0 (got \"$consistency_size\")" ;;
esac

need_built cli/lexmeld-cli bench/lexmeld-consistency-bench
cli=$build/cli/lexmeld-cli
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3) || fail "missing python3"
need_tools /usr/bin/time awk
[ -n "$consistency_only" ] || need_tools pofilter
make_work_folder check

# consistency: the checks among the entries of a large pair, in the process and as whole commands.
consistency() {
    echo "Generating a $consistency_size MiB English/Russian pair in $work/large ..."
    mkdir -p "$work/large"
    local keys
    keys=$("$python" "$root/bench/make-pair.py" "$work/large/en.msg" "$work/large/ru.msg" - "$consistency_size" |
        awk '{ print $1 }')
    local en_kib=$(($(stat -c %s "$work/large/en.msg") / 1024)) ru_kib=$(($(stat -c %s "$work/large/ru.msg") / 1024))
    local figures
    figures=$("$build/bench/lexmeld-consistency-bench" "$work/large/en.msg" "$work/large/ru.msg") ||
        fail "lexmeld-consistency-bench failed"
    local inside=${figures% *} found=${figures#* }
    need "the checks among entries" "$inside"
    fastest among "$work/large/among.txt" "$cli" check --quiet --checks inconsistent,reused \
        "$work/large/en.msg" "$work/large/ru.msg"
    fastest base "$work/large/base.txt" "$cli" check --quiet --checks obsolete "$work/large/en.msg" "$work/large/ru.msg"
    local added
    added=$(awk -v a="$(best among seconds)" -v b="$(best base seconds)" 'BEGIN { printf "%.3f", a - b }')
    echo
    echo "pair: en.msg $(mib "$en_kib") MiB and ru.msg $(mib "$ru_kib") MiB, $keys keys; $found findings of" \
        "inconsistent and reused; lexmeld-cli: best of $runs runs"
    echo
    printf '%-64s %10s %10s\n' "what" "elapsed s" "peak MiB"
    printf '%-64s %10s %10s\n' "inconsistent and reused in the process (files and keys read before)" "$inside" "-"
    printf '%-64s %10s %10s\n' "lexmeld-cli check --checks inconsistent,reused en.msg ru.msg" \
        "$(best among seconds)" "$(mib "$(best among kib)")"
    printf '%-64s %10s %10s\n' "lexmeld-cli check --checks obsolete en.msg ru.msg" "$(best base seconds)" \
        "$(mib "$(best base kib)")"
    echo
    printf '%-64s %12s %8s\n' "goal" "figure" "result"
    goal_row '%-64s %12s %8s\n' "inconsistent and reused of two 64 MiB files in at most 1 s" "$inside s" \
        "$(met 'a <= 1' a="$inside")"
    echo "(the two checks add $added s to a whole lexmeld-cli check run)"
}

if [ -n "$consistency_only" ]; then
    consistency
    exit "$status"
fi

echo "Generating a $size MiB English/Russian pair and its PO file in $work ..."
keys=$("$python" "$root/bench/make-pair.py" "$work/en.msg" "$work/ru.msg" "$work/pair.po" "$size" |
    awk '{ print $1 }')
pair_bytes=$(($(stat -c %s "$work/en.msg") + $(stat -c %s "$work/ru.msg")))

for ((round = 1; round <= runs; round++)); do
    measure - "$cli" combine --quiet "$work/en.msg" "$work/ru.msg" -o "$work/combined.msg"
    keep_best combine
    measure "$work/errors.txt" "$cli" check --quiet "$work/en.msg" "$work/ru.msg"
    keep_best errors
    measure "$work/check.txt" "$cli" check --quiet --checks all "$work/en.msg" "$work/ru.msg"
    keep_best check
done
combine_seconds=$(best combine seconds) combine_kib=$(best combine kib)
errors_seconds=$(best errors seconds) errors_kib=$(best errors kib)
check_seconds=$(best check seconds) check_kib=$(best check kib)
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
cores=$(nproc)
echo
echo "pair: en.msg and ru.msg, $(mib $((pair_bytes / 1024))) MiB together," \
    "$keys keys ($lines lines in en.msg)"
echo "lexmeld-cli: best of $runs rounds on $cores cores; pofilter: one run"
echo
printf '%-48s %10s %10s\n' "command" "elapsed s" "peak MiB" \
    "lexmeld-cli combine en.msg ru.msg" "$combine_seconds" "$(mib "$combine_kib")" \
    "lexmeld-cli check en.msg ru.msg" "$errors_seconds" "$(mib "$errors_kib")" \
    "lexmeld-cli check --checks all en.msg ru.msg" "$check_seconds" "$(mib "$check_kib")" \
    "pofilter --language=ru pair.po" "$pofilter_seconds" "$(mib "$pofilter_kib")"
echo
printf '%-20s %10s %10s\n' "check" "lexmeld" "pofilter"
join -a 1 -a 2 -e 0 -o 0,1.2,2.2 "$work/ours.counts" "$work/theirs.counts" |
    awk '{ printf "%-20s %10s %10s\n", $1, $2, $3 }'

echo
format='%-56s %12s %8s\n'
printf '%-56s %12s %8s\n' "goal" "figure" "result"
goal_row "$format" "check: at most 3x combine's time" "$(ratio "$errors_seconds" "$combine_seconds")x" \
    "$(met 'a <= 3 * b' a="$errors_seconds" b="$combine_seconds")"
goal_row "$format" "check --checks all: at most 3x combine's time" \
    "$(ratio "$check_seconds" "$combine_seconds")x" "$(met 'a <= 3 * b' a="$check_seconds" b="$combine_seconds")"
goal_row "$format" "check: peak memory at most 1.5x combine's" "$(ratio "$errors_kib" "$combine_kib")x" \
    "$(met 'a <= 1.5 * b' a="$errors_kib" b="$combine_kib")"
goal_row "$format" "check --checks all: peak memory at most 1.5x combine's" \
    "$(ratio "$check_kib" "$combine_kib")x" "$(met 'a <= 1.5 * b' a="$check_kib" b="$combine_kib")"
goal_row "$format" "check --checks all: at most 1/10 of pofilter's time" \
    "1/$(ratio "$pofilter_seconds" "$check_seconds" 0)" \
    "$(met 'a * 10 <= b' a="$check_seconds" b="$pofilter_seconds")"
goal_row "$format" "check --checks all: peak memory below 3x the pair's size" \
    "$(ratio $((check_kib * 1024)) "$pair_bytes")x" "$(met 'k * 1024 < 3 * b' k="$check_kib" b="$pair_bytes")"
goal_row "$format" "the same keys flagged as pofilter, check by check" "$(wc -l <"$work/ours.keys") keys" \
    "$(cmp -s "$work/ours.keys" "$work/theirs.keys" && echo 1 || echo 0)"
echo
consistency
exit "$status"
