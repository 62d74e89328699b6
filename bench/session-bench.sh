#!/usr/bin/env bash
# Times the translation session on a large pair beside the work it is measured against, in one run:
# opening a session beside the library's combine of the same pair, saving after a few edits beside
# the preprocessing pass over the same file, and the session's peak memory beside the files' sizes.
set -euo pipefail

usage() {
    cat <<'HELP'
Usage: bench/session-bench.sh [BUILD_DIR] [--size MIB] [--runs N] [--dir FOLDER | --keep FOLDER]
  BUILD_DIR      build folder holding bench/lexmeld-session-bench and bench/lexmeld-make-messages
                 (default build/default); this script builds nothing
  --size MIB     MiB of each file of the pair (default 64)
  --runs N       runs of each measurement; the fastest time and the most memory are shown (default 3)
HELP
    common_usage
    cat <<'HELP'

The original is written in CP866, the translation holds the same keys in CP1251, shuffled: every
key is translated, and the translation's order is not the original's. Each round, in processes of
their own (so that each peak memory is its own):
  session  opens a session on the pair, edits five entries spread over it and saves;
  combine  loads the pair, combines it with the default options and saves (the library's combine);
  pass     runs the preprocessing pass over a copy of the translation, in place, with no conversion.
The times are the programs' own, taken inside them around the work (the combine's with its
loading, as a session's opening reads its files too); the peak memory is /usr/bin/time's (Debian
package "time").
Goals: the opening at most 1.5 times the combine, the save at most 1.5 times the pass, and the
session's peak memory at most 2.5 times the two files' sizes.
Exit status: 0 when every goal is met, 1 when one is missed, 2 on a usage or set-up error or a
figure that could not be measured.
HELP
}

# shellcheck source=bench/bench-lib.sh
. "$(dirname "$0")/bench-lib.sh"
size=64
runs=3
parse_options "$@"

need_built bench/lexmeld-session-bench bench/lexmeld-make-messages
driver=$build/bench/lexmeld-session-bench
maker=$build/bench/lexmeld-make-messages
need_tools /usr/bin/time awk shuf cmp
make_work_folder session

original=$work/original.msg
pristine=$work/translation.pristine
translation=$work/translation.msg
echo "generating two $size MiB message files in $work ..."
lines=$("$maker" --no-continuations --print-lines "$original" "$size" cp866 7)
need "the line count" "$lines"
"$maker" --no-continuations --print-lines "$pristine.ordered" "$size" cp1251 7 >/dev/null
shuf --random-source=<(yes) "$pristine.ordered" > "$pristine"
rm "$pristine.ordered"
bytes=$(($(wc -c < "$original") + $(wc -c < "$pristine")))

# field N FILE: the Nth figure the driver printed.
field() { awk -v n="$1" '{ print $n }' "$2"; }

for ((round = 1; round <= runs; round++)); do
    cp "$pristine" "$translation"
    rm -rf "$work/journals"
    measure "$work/session.out" "$driver" session "$original" "$translation" "$work/journals"
    peak=$kib
    seconds=$(field 1 "$work/session.out"); need "the opening" "$seconds"
    keep_best open
    seconds=$(field 2 "$work/session.out"); need "the save" "$seconds"
    keep_best save
    if [ "$round" = 1 ]; then
        # The save changes the five edited lines and no other byte.
        changed=$(diff "$pristine" "$translation" | grep -c '^>' || true)
        if [ "$changed" != 5 ]; then
            echo "THE SAVE CHANGED $changed LINES, NOT THE 5 EDITED ONES"
            status=1
        fi
    fi

    measure "$work/combine.out" "$driver" combine "$original" "$pristine" "$work/combined.msg"
    seconds=$(field 1 "$work/combine.out"); need "the combine" "$seconds"
    keep_best combine

    cp "$pristine" "$work/pass.msg"
    measure "$work/pass.out" "$driver" pass "$work/pass.msg"
    seconds=$(field 1 "$work/pass.out"); need "the pass" "$seconds"
    keep_best pass
    kib=$peak
    keep_best memory
done
rm -f "$work/combined.msg" "$work/pass.msg"

open=$(best open seconds)
save=$(best save seconds)
combine=$(best combine seconds)
pass=$(best pass seconds)
memory=$(best memory kib)
limit=$(awk -v b="$bytes" 'BEGIN { printf "%d", b * 2.5 / 1024 }')
echo
echo "two $size MiB files, $lines lines each, on $(nproc) cores; fastest of $runs runs"
format='%-44s %-30s %s\n'
goal_row "$format" "opening a session: $open s" "goal <= 1.5 x combine ($combine s)" \
    "$(met 'a <= 1.5 * b' a="$open" b="$combine")"
goal_row "$format" "save after 5 edits: $save s" "goal <= 1.5 x the pass ($pass s)" \
    "$(met 'a <= 1.5 * b' a="$save" b="$pass")"
goal_row "$format" "session's peak memory: $(mib "$memory") MiB" \
    "goal <= 2.5 x the files ($(mib "$limit") MiB)" "$(met 'a <= b' a="$memory" b="$limit")"
echo "ratios: opening $(ratio "$open" "$combine") x combine, save $(ratio "$save" "$pass") x the pass," \
    "memory $(ratio "$memory" "$((bytes / 1024))") x the files"
exit "$status"
