#!/usr/bin/env bash
# Times msg2po and po2msg on a generated message file pair side by side with GNU gettext's msgcat on
# the PO file they exchange, and checks the goal: each at most twice the time of msgcat.
set -euo pipefail

usage() {
    cat <<'HELP'
Usage: bench/exchange-bench.sh [BUILD_DIR] [--size MIB] [--runs N] [--dir FOLDER | --keep FOLDER]
  BUILD_DIR      build folder holding cli/lexmeld-cli and bench/lexmeld-make-messages
                 (default build/default); this script builds nothing
  --size MIB     MiB of each message file (default 10)
  --runs N       timed runs per command; the fastest is shown, as other work on the machine can only
                 make a run slower (default 3)
HELP
    common_usage
    cat <<'HELP'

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

# shellcheck source=bench/bench-lib.sh
. "$(dirname "$0")/bench-lib.sh"
size=10
runs=3
parse_options "$@"

need_built cli/lexmeld-cli bench/lexmeld-make-messages
cli=$build/cli/lexmeld-cli
maker=$build/bench/lexmeld-make-messages
need_tools /usr/bin/time msgcat awk cmp
make_work_folder exchange
export LC_ALL=C.UTF-8

echo "generating two $size MiB message files in $work ..."
lines=$("$maker" --no-continuations --print-lines "$work/en.msg" "$size" win1251 7)
"$maker" --no-continuations --print-lines "$work/ru.msg" "$size" dos866 7 >/dev/null
need "the line count" "$lines"

fastest msg2po - "$cli" msg2po -q -t "$work/en.msg" "$work/ru.msg" -o "$work/ru.po"
fastest po2msg - "$cli" po2msg -q -t "$work/en.msg" "$work/ru.po" -o "$work/back.msg"
fastest msgcat - msgcat "$work/ru.po" -o "$work/cat.po"

if cmp -s "$work/back.msg" "$work/ru.msg"; then
    echo "po2msg gave back TRANSLATION byte for byte ($(wc -c < "$work/ru.msg") bytes)"
else
    echo "ROUND TRIP DIFFERS: $(cmp "$work/back.msg" "$work/ru.msg" || true)"
    status=1
fi

echo
echo "$lines lines per message file, a PO file of $(wc -c < "$work/ru.po") bytes; fastest of $runs runs"
printf '%-8s %10s %12s %14s  %s\n' command seconds "peak KiB" "x msgcat" "goal: at most 2"
catSeconds=$(best msgcat seconds)
for name in msg2po po2msg msgcat; do
    seconds=$(best "$name" seconds)
    verdict=
    if [ "$name" != msgcat ]; then
        judge "$(met 'a <= 2 * b' a="$seconds" b="$catSeconds")"
    fi
    printf '%-8s %10s %12s %14s  %s\n' "$name" "$seconds" "$(best "$name" kib)" \
        "$(ratio "$seconds" "$catSeconds")" "$verdict"
done
exit "$status"
