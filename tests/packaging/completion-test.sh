#!/usr/bin/env bash
# Drives the bash completion of lexmeld-cli as bash does on Tab, against the built program: every
# command and every option its help lists is offered and has a known value, and the values offered
# are the right ones.
# Usage: completion-test.sh PROGRAM COMPLETION_SCRIPT
set -uo pipefail
program=$(realpath "$1")
completion=$2
[ -r /usr/share/bash-completion/bash_completion ] || {
    echo "bash-completion is not installed (scripts/install-deps installs it)" >&2
    exit 1
}
# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null
source "$completion"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Prints, sorted one a line, what Tab offers at the end of LINE, whose first word is lexmeld-cli (run
# as PROGRAM). The line is split into words as bash splits it: at blanks, and around "=".
offered() {
    local line=$program${1#lexmeld-cli} word
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMP_WORDS=()
    for word in $line; do
        if [[ $word == ?*=* ]]; then
            COMP_WORDS+=("${word%%=*}" "=" "${word#*=}")
            [[ -z ${word#*=} ]] && unset 'COMP_WORDS[-1]'
        else
            COMP_WORDS+=("$word")
        fi
    done
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _lexmeld_cli lexmeld-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}

# expect LINE WANTED...: Tab at the end of LINE offers exactly WANTED.
expect() {
    local line=$1
    shift
    local got wanted
    got=$(offered "$line" | tr '\n' ' ')
    wanted=$( (($# == 0)) || printf '%s\n' "$@" | sort | tr '\n' ' ')
    [ "$got" = "$wanted" ] || fail "\"$line\" offers [$got], wanted [$wanted]"
}

help=$("$program" --help)
mapfile -t commands < <(_lexmeld_cli_commands "$help")
[ ${#commands[@]} -ge 4 ] || fail "only ${#commands[@]} commands found in the help"

# Every command and option the help lists is offered, and each option's value is known: a flag
# exactly when the help gives it no value.
expect "lexmeld-cli " "${commands[@]}"
for command in "${commands[@]}"; do
    command_help=$("$program" "$command" --help)
    mapfile -t options < <(_lexmeld_cli_options "$command_help")
    [ ${#options[@]} -ge 2 ] || fail "$command: only ${#options[@]} options found in its help"
    expect "lexmeld-cli $command -" "${options[@]}"
    for option in "${options[@]}"; do
        if ! kind=$(_lexmeld_cli_value_kind "$command" "$option"); then
            fail "$command $option: the completion does not know what its value is"
            continue
        fi
        line=$(grep -E -- "^  (-[^ ,]+,)*$option( |,|\$)" <<<"$command_help" | head -1)
        if [[ $line =~ ^\ \ [^\ ]+\ [A-Z][^\ ]*[^:]( |$) && ! $line =~ ^\ \ [^\ ]+\ REQUIRED ]]; then
            [ "$kind" != flag ] || fail "$command $option takes a value, the completion calls it a flag"
        else
            [ "$kind" = flag ] || fail "$command $option is a flag, the completion expects a $kind"
        fi
    done
done

# The conversions offered are the ones the program lists for --convert.
mapfile -t listed < <("$program" preprocess --help |
    awk '/^  --convert/ { on = 1; print; next } on && /^   / { print; next } { on = 0 }' |
    grep -oE '\b[a-z]+[0-9]+[a-z]*-[a-z]+[0-9]+[a-z]*\b')
[ ${#listed[@]} -eq 6 ] || fail "the help lists ${#listed[@]} conversions, not 6"
expect "lexmeld-cli preprocess --convert " "${listed[@]}"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/texts"
touch "$folder/a.msg" "$folder/B.MSG" "$folder/c.po" "$folder/d.txt"
cd "$folder" || exit 1

cases=(
    # line | what Tab offers
    "lexmeld-cli pre|preprocess"
    "lexmeld-cli --|--help --version"
    "lexmeld-cli preprocess --convert=koi|koi8r-dos866 koi8r-win1251"
    "lexmeld-cli preprocess --convert win1251-d|win1251-dos866"
    "lexmeld-cli preprocess --kha|--kha-to-yo"
    "lexmeld-cli check --format |json text"
    "lexmeld-cli preprocess |B.MSG a.msg texts"
    "lexmeld-cli preprocess --fargus |B.MSG a.msg texts"
    "lexmeld-cli check a.msg |B.MSG a.msg texts"
    "lexmeld-cli combine a.msg B.MSG -o |B.MSG a.msg c.po d.txt texts"
    "lexmeld-cli preprocess --replace |"
    "lexmeld-cli update --previous |B.MSG a.msg texts"
    "lexmeld-cli update --format |json text"
    "lexmeld-cli msg2po --previous |B.MSG a.msg texts"
    "lexmeld-cli check --length-unit |bytes characters"
    "lexmeld-cli check --personal-words |B.MSG a.msg c.po d.txt texts"
    "lexmeld-cli check --max-length |"
)
for entry in "${cases[@]}"; do
    read -ra wanted <<<"${entry#*|}"
    expect "${entry%%|*}" "${wanted[@]}"
done
# The dictionaries offered for check --language are those of $DICPATH and the system's.
mkdir "$folder/dictionaries"
touch "$folder/dictionaries/xx_XX.aff" "$folder/dictionaries/xx_XX.dic" "$folder/dictionaries/yy_YY.dic"
installed=()
for file in /usr/share/hunspell/xx*.dic; do
    [[ -f $file && -f ${file%.dic}.aff ]] && installed+=("$(basename "${file%.dic}")")
done
DICPATH=$folder/dictionaries expect "lexmeld-cli check --language xx" xx_XX "${installed[@]}"
rm -r "$folder/dictionaries"
# Commands that only some builds have are checked where they exist.
if printf '%s\n' "${commands[@]}" | grep -qx po2msg; then
    expect "lexmeld-cli po2msg " c.po texts
    expect "lexmeld-cli po2msg -t " B.MSG a.msg texts
    expect "lexmeld-cli po2msg --untranslated " original skip
fi
if "$program" msg2po --help 2>/dev/null | grep -q -- '--encoding'; then
    expect "lexmeld-cli msg2po --encoding " dos866 koi8r win1251
fi

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "completion offers every command and option of $(basename "$program")"
