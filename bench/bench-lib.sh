# shellcheck shell=bash
# What the timing scripts in bench/ share: their common options, the work folder and its removal, the
# measurement of a command under /usr/bin/time, the best figure over runs, MiB and ratios, and the goal
# verdicts. A script sources this file, sets its defaults (size, runs), declares its own options
# (own_flag, own_value) and calls parse_options "$@", then make_work_folder NAME.
#
# Variables a script reads or sets:
#   build           the build folder, absolute after parse_options (default: this checkout's build/default)
#   size, runs      --size MIB and --runs N; the script sets their defaults before parse_options
#   fractional_size 1 when --size may be a fraction of a MiB (default: a whole number of MiB)
#   root            the checkout
#   work            the work folder, after make_work_folder
#   seconds, kib    the last measurement's elapsed time and peak memory
#   verdict         the last judged goal's "met" or "MISSED"
#   status          the exit status so far: 1 once a goal is missed
#
# Exit status of a script: 0 when every goal is met, 1 when one is missed, 2 on a usage or set-up error
# or a figure that could not be measured.

# Figures are read and written with a decimal point, whatever the user's locale.
export LC_ALL=C
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/default
script=$(basename "$0")
fractional_size=0
status=0
dir=
keep=
work=
seconds=
kib=
verdict=
declare -A own_flags=() own_values=()

# fail MESSAGE...: a usage or set-up error.
fail() {
    echo "$script: $*" >&2
    exit 2
}

# own_flag OPTION VARIABLE: OPTION of this script alone sets VARIABLE to 1.
own_flag() { own_flags[$1]=$2; }

# own_value OPTION VARIABLE: OPTION VALUE of this script alone sets VARIABLE to VALUE.
own_value() { own_values[$1]=$2; }

# The lines of the usage text about the options every script takes.
common_usage() {
    cat <<'HELP'
  --dir FOLDER   make the work folder inside FOLDER and remove it at the end; by default it goes
                 into $TMPDIR when that is set (e.g. a disk to measure), else into /dev/shm when
                 writable (memory: the figures are then about the work, not about the disk), else
                 into /tmp
  --keep FOLDER  work in FOLDER itself (made when missing) and keep the generated files there
  --rounds N     the older spelling of --runs N; every bench script takes both
Relative paths are taken from the current folder; BUILD_DIR defaults to this checkout's build/default.
HELP
}

# parse_options "$@": the options every script takes, those the script declared with own_flag and
# own_value, and one BUILD_DIR; exits 2 with a message on anything else.
parse_options() {
    local builds=0 runs_option=--runs
    while [ $# -gt 0 ]; do
        case $1 in
            -h | --help)
                usage
                exit 0
                ;;
            --size | --runs | --rounds | --dir | --keep)
                [ -n "${2:-}" ] || fail "$1 needs a value"
                case $1 in
                    --size) size=$2 ;;
                    --runs | --rounds) runs=$2 runs_option=$1 ;;
                    --dir) dir=$2 ;;
                    --keep) keep=$2 ;;
                esac
                shift 2
                ;;
            -*)
                if [ -n "${own_flags[$1]:-}" ]; then
                    printf -v "${own_flags[$1]}" '%s' 1
                    shift
                elif [ -n "${own_values[$1]:-}" ]; then
                    [ -n "${2:-}" ] || fail "$1 needs a value"
                    printf -v "${own_values[$1]}" '%s' "$2"
                    shift 2
                else
                    echo "$script: unknown option: $1" >&2
                    usage >&2
                    exit 2
                fi
                ;;
            *)
                builds=$((builds + 1))
                [ "$builds" = 1 ] || fail "one build folder only (got another: $1)"
                build=$(absolute "$1")
                shift
                ;;
        esac
    done
    case $runs in
        '' | *[!0-9]* | 0*) fail "$runs_option needs a whole number above 0 (got \"$runs\")" ;;
    esac
    if [ "$fractional_size" = 1 ]; then
        awk -v s="$size" 'BEGIN { exit !(s ~ /^([0-9]+\.?[0-9]*|\.[0-9]+)$/ && s + 0 > 0) }' ||
            fail "--size needs a number of MiB above 0 (got \"$size\")"
    else
        case $size in
            '' | *[!0-9]* | 0*) fail "--size needs a whole number of MiB above 0 (got \"$size\")" ;;
        esac
    fi
    [ -z "$dir" ] || [ -z "$keep" ] || fail "--dir and --keep both say where to work: give one of them"
}

# absolute PATH: PATH from the current folder, made absolute.
absolute() {
    case $1 in
        /*) echo "$1" ;;
        *) echo "$PWD/$1" ;;
    esac
}

# need_built FILE...: each FILE in the build folder (e.g. bench/lexmeld-make-messages) is a program.
need_built() {
    local file missing=() targets=()
    [ -d "$build" ] || fail "no build folder $build (configure and build one first: see README.md)"
    for file in "$@"; do
        targets+=("$(basename "$file")")
        [ -x "$build/$file" ] || missing+=("$build/$file")
    done
    [ ${#missing[@]} = 0 ] ||
        fail "no ${missing[*]}: build the targets ${targets[*]} first" \
             "(cmake --build $build --target ${targets[*]}); this script builds nothing"
}

# need_tools TOOL...: each TOOL can be run; names the Debian package of the ones it knows.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null && continue
        case $tool in
            /usr/bin/time) fail "no /usr/bin/time: install the Debian package time (scripts/install-deps)" ;;
            pofilter)
                fail "no pofilter: install the Debian package translate-toolkit (scripts/install-deps)" ;;
            msgcat) fail "no msgcat: install the Debian package gettext (scripts/install-deps)" ;;
            *) fail "missing $tool" ;;
        esac
    done
}

# make_work_folder NAME: sets work. --keep names it; else a new folder lexmeld-NAME-bench.XXXXXX, removed
# when the script ends, is made in --dir, else in $TMPDIR when set (the user's choice, e.g. a disk to
# measure), else in /dev/shm when writable (in memory: the figures are then about the work, not about
# how fast this machine's disk takes flushed output), else in /tmp.
make_work_folder() {
    if [ -n "$keep" ]; then
        mkdir -p -- "$keep" || fail "cannot make the folder $keep"
        work=$(cd -- "$keep" && pwd)
        return
    fi
    local base=$dir
    if [ -z "$base" ]; then
        if [ -n "${TMPDIR:-}" ]; then
            base=$TMPDIR
        elif [ -d /dev/shm ] && [ -w /dev/shm ]; then
            base=/dev/shm
        else
            base=/tmp
        fi
    fi
    if [ ! -d "$base" ] || [ ! -w "$base" ]; then
        fail "cannot make a work folder in $base: not a writable folder"
    fi
    work=$(mktemp -d "$base/lexmeld-$1-bench.XXXXXX") || fail "cannot make a work folder in $base"
    trap 'rm -rf -- "$work"' EXIT
    # An interrupted run removes its folder too.
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# need WHAT FIGURE: stops the script when FIGURE is not a plain number, so that no goal is ever judged
# on a figure that was not measured.
need() {
    case $2 in
        '' | *[!0-9.]* | . | *.*.*) fail "no figure for $1 (got \"$2\"): nothing is judged" ;;
    esac
}

# measure OUTPUT COMMAND...: runs COMMAND once under /usr/bin/time, its standard output into OUTPUT
# (left alone when OUTPUT is -) and its standard error into $work/stderr.txt; sets seconds, the elapsed
# time by the shell's microsecond clock (/usr/bin/time -f %e counts in hundredths), and kib, the peak
# memory. Data written earlier is flushed first, so that a command that flushes its output waits for no
# other file. A command that fails stops the script.
measure() {
    local output=$1 start end code=0
    shift
    sync
    start=$EPOCHREALTIME
    if [ "$output" = - ]; then
        /usr/bin/time -f '%M' -o "$work/time.txt" "$@" 2>"$work/stderr.txt" || code=$?
    else
        /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >"$output" 2>"$work/stderr.txt" || code=$?
    fi
    end=$EPOCHREALTIME
    if [ "$code" != 0 ]; then
        cat "$work/stderr.txt" >&2
        fail "the timed command failed (status $code): $*"
    fi
    kib=$(tail -n 1 "$work/time.txt")
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    need "the peak memory of $1" "$kib"
    need "the time of $1" "$seconds"
}

# keep_best NAME [least]: folds seconds and kib into NAME_seconds, the least time so far (other work on
# the machine can only make a run slower), and NAME_kib, the most memory so far, or the least with
# "least". Unset or empty NAME_seconds and NAME_kib start the fold.
keep_best() {
    local time_var=${1}_seconds peak_var=${1}_kib rule=${2:-most}
    if [ -z "${!time_var:-}" ] || holds 'a < b' a="$seconds" b="${!time_var}"; then
        printf -v "$time_var" '%s' "$seconds"
    fi
    if [ -z "${!peak_var:-}" ] || { [ "$rule" = most ] && holds 'a > b' a="$kib" b="${!peak_var}"; } ||
        { [ "$rule" = least ] && holds 'a < b' a="$kib" b="${!peak_var}"; }; then
        printf -v "$peak_var" '%s' "$kib"
    fi
}

# fastest NAME OUTPUT COMMAND...: measures COMMAND runs times and keeps the best in NAME_seconds and
# NAME_kib (see keep_best).
fastest() {
    local name=$1 round
    shift
    printf -v "${name}_seconds" '%s' ''
    printf -v "${name}_kib" '%s' ''
    for ((round = 1; round <= runs; round++)); do
        measure "$@"
        keep_best "$name"
    done
}

# best NAME WHAT: prints NAME_seconds or NAME_kib (WHAT is seconds or kib), kept by keep_best.
best() {
    local var=${1}_$2
    echo "${!var}"
}

# holds CONDITION NAME=NUMBER...: whether the awk CONDITION holds for the numbers, as an exit status.
holds() {
    local condition=$1 pair
    local -a values=()
    shift
    for pair in "$@"; do values+=(-v "$pair"); done
    awk "${values[@]}" "BEGIN { exit !($condition) }"
}

# met CONDITION NAME=NUMBER...: prints 1 when the awk CONDITION holds for the numbers, else 0.
met() {
    if holds "$@"; then echo 1; else echo 0; fi
}

# mib KIB [DECIMALS]: KIB in MiB, with one decimal unless told otherwise.
mib() { awk -v k="$1" -v d="${2:-1}" 'BEGIN { printf ("%." d "f"), k / 1024 }'; }

# ratio A B [DECIMALS]: A / B with two decimals unless told otherwise; 99999 when B is 0, so that an
# unmeasurably short B meets no "at most" goal.
ratio() {
    awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN { printf ("%." d "f"), (b > 0 ? a / b : 99999) }'
}

# judge MET: sets verdict to "met" when MET is 1, else to "MISSED" and status to 1.
judge() {
    case $1 in
        1) verdict=met ;;
        0)
            verdict=MISSED
            # shellcheck disable=SC2034 # the exit status of the script that sources this file
            status=1
            ;;
        *) fail "no verdict (got \"$1\"): nothing is judged" ;;
    esac
}

# goal MET TEXT: judges MET and prints "TEXT: met" or "TEXT: MISSED".
goal() {
    judge "$1"
    echo "$2: $verdict"
}

# goal_row FORMAT TEXT FIGURE MET: judges MET and prints a line of a goals' table, FORMAT filled with
# TEXT, FIGURE and the verdict.
goal_row() {
    judge "$4"
    # shellcheck disable=SC2059 # the format is the caller's table layout
    printf "$1" "$2" "$3" "$verdict"
}
