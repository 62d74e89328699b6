#!/usr/bin/env bash
# Times "lexmeld-cli check" on a generated English/Russian pair of message files side by side with
# Translate Toolkit's pofilter on the same pair as a PO file, and checks the goals: the check takes
# at most a tenth of pofilter's time, and its peak memory stays below three times the pair's size.
#
#   bench/check-bench.sh [BUILD_DIR] [--size MIB] [--rounds N] [--dir FOLDER]
#
#   BUILD_DIR   a build folder holding cli/lexmeld-cli (default build/default); this script builds nothing
#   --size MIB  the size of the pair, both files together (default 10)
#   --rounds N  runs of lexmeld-cli; the best elapsed time counts (default 3); pofilter runs once
#   --dir DIR   where the temporary folder goes (default /dev/shm when present, else $TMPDIR or /tmp)
#
# Both programs run all their checks (lexmeld-cli with --checks all, pofilter --language=ru) and write
# their reports to files. Afterwards the keys each flags for the fourteen checks both have are
# compared, check by check; they must be the same. Time and peak memory come from /usr/bin/time -f '%e %M'; a figure that is
# missing is an error, not a pass.
# Exit status: 0 when every goal is met, 1 when one is missed, 2 on a usage or set-up error.
set -euo pipefail
export LC_ALL=C

usage() { sed -n '6,11s/^# \{0,1\}//p' "$0"; }

root=$(cd "$(dirname "$0")/.." && pwd)
build=build/default
size=10
rounds=3
base=
while [ $# -gt 0 ]; do
    case "$1" in
        --size) size=${2:?--size needs a number}; shift ;;
        --rounds) rounds=${2:?--rounds needs a number}; shift ;;
        --dir) base=${2:?--dir needs a folder}; shift ;;
        -h | --help) usage; exit 0 ;;
        -*) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
        *) build=$1 ;;
    esac
    shift
done
case "$rounds" in '' | *[!0-9]* | 0) echo "--rounds needs a whole number above 0" >&2; exit 2 ;; esac
case "$size" in '' | *[!0-9.]* | .*) echo "--size needs a number of MiB" >&2; exit 2 ;; esac
case $build in /*) ;; *) build=$root/$build ;; esac

cli=$build/cli/lexmeld-cli
[ -x "$cli" ] || { echo "missing $cli: build the target lexmeld-cli in $build first" >&2; exit 2; }
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3) || { echo "missing python3" >&2; exit 2; }
for tool in /usr/bin/time pofilter awk; do
    command -v "$tool" >/dev/null || {
        echo "missing $tool (pofilter: Debian package translate-toolkit, see scripts/install-deps)" >&2
        exit 2
    }
done

if [ -z "$base" ]; then
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; else base=${TMPDIR:-/tmp}; fi
fi
work=$(mktemp -d "$base/lexmeld-check-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# measure OUTPUT COMMAND...: runs COMMAND with its output into OUTPUT; sets seconds and kib, and
# fails when /usr/bin/time gave no figures.
measure() {
    local output=$1 start end
    shift
    rm -f "$work/time"
    start=$EPOCHREALTIME
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$output" 2>"$output.err"
    end=$EPOCHREALTIME
    kib=
    read -r _ kib <"$work/time" || true
    case "$kib" in '' | *[!0-9]*)
        echo "no peak memory figure for: $*" >&2
        exit 2 ;;
    esac
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
}

echo "Generating a $size MiB English/Russian pair and its PO file in $work ..."
keys=$("$python" "$root/bench/make-pair.py" "$work/en.msg" "$work/ru.msg" "$work/pair.po" "$size" | awk '{ print $1 }')
pair_bytes=$(($(stat -c %s "$work/en.msg") + $(stat -c %s "$work/ru.msg")))

best='' rss=''
for ((round = 1; round <= rounds; round++)); do
    measure "$work/check.txt" "$cli" check --quiet --checks all "$work/en.msg" "$work/ru.msg"
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
    if [ -z "$rss" ] || [ "$kib" -gt "$rss" ]; then rss=$kib; fi
done
echo "pofilter runs once; it takes a while ..."
measure "$work/pofilter.log" pofilter --language=ru "$work/pair.po" "$work/pofilter.po"
pofilter_seconds=$seconds
pofilter_rss=$kib
[ -s "$work/pofilter.po" ] || { echo "pofilter wrote no report:" >&2; cat "$work/pofilter.log.err" >&2; exit 2; }

# The keys each program flags, per check of both, as "check key" lines, and their counts.
checks=unchanged,printf,brackets,endpunc,startpunc,startwhitespace,endwhitespace,doublespacing
checks=$checks,numbers,startcaps,escapes,long,short,xmltags
"$cli" check --quiet --checks "$checks" "$work/en.msg" "$work/ru.msg" |
    awk -F': ' 'NF >= 4 { print $2, $3 }' | sort >"$work/ours.keys"
awk -v list="$checks" 'BEGIN { split(list, names, ","); for (i in names) wanted[names[i]] = 1 }
    /^# \(pofilter\) / { name = $3; sub(/:$/, "", name); if (name in wanted) found[++n] = name }
    /^msgctxt "/ { key = substr($0, 10, length($0) - 10); for (i = 1; i <= n; i++) print found[i], key; n = 0 }
    ' "$work/pofilter.po" | sort >"$work/theirs.keys"
for side in ours theirs; do
    awk '{ n[$1]++ } END { for (c in n) print c, n[c] }' "$work/$side.keys" | sort >"$work/$side.counts"
done

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
lines=$(grep -c . "$work/en.msg")
echo
echo "pair: en.msg and ru.msg, $(mib $((pair_bytes / 1024))) MiB together, $keys keys ($lines lines in en.msg)"
echo "lexmeld-cli: best of $rounds runs; pofilter: one run"
echo
printf '%-44s %10s %12s\n' "command" "elapsed s" "peak MiB"
printf '%-44s %10s %12s\n' "lexmeld-cli check --checks all en.msg ru.msg" "$best" "$(mib "$rss")"
printf '%-44s %10s %12s\n' "pofilter --language=ru pair.po" "$pofilter_seconds" "$(mib "$pofilter_rss")"
echo
printf '%-20s %10s %10s\n' "check" "lexmeld" "pofilter"
join -a 1 -a 2 -e 0 -o 0,1.2,2.2 "$work/ours.counts" "$work/theirs.counts" |
    awk '{ printf "%-20s %10s %10s\n", $1, $2, $3 }'

missed=0
# goal TEXT FIGURE MET(0/1)
goal() {
    local verdict=met
    if [ "$3" != 1 ]; then verdict=MISSED; missed=1; fi
    printf '%-44s %12s %8s\n' "$1" "$2" "$verdict"
}
echo
printf '%-44s %12s %8s\n' "goal" "figure" "result"
goal "at most 1/10 of pofilter's time" \
    "$(awk -v a="$best" -v b="$pofilter_seconds" 'BEGIN { printf "1/%.0f", (a > 0 ? b / a : 0) }')" \
    "$(awk -v a="$best" -v b="$pofilter_seconds" 'BEGIN { print (a * 10 <= b) }')"
goal "peak memory below 3x the pair's size" \
    "$(awk -v k="$rss" -v b="$pair_bytes" 'BEGIN { printf "%.2fx", k * 1024 / b }')" \
    "$(awk -v k="$rss" -v b="$pair_bytes" 'BEGIN { print (k * 1024 < 3 * b) }')"
goal "the same keys flagged, check by check" "$(wc -l <"$work/ours.keys") keys" \
    "$(cmp -s "$work/ours.keys" "$work/theirs.keys" && echo 1 || echo 0)"
exit "$missed"
