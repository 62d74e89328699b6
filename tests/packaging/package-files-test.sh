#!/usr/bin/env bash
# Checks the files installed beside the programs as a distribution would, in one of two parts:
#   package-files-test.sh desktop SOURCE_DIR VERSION
#       the desktop entry passes desktop-file-validate without a remark and has an action that opens
#       the Translate window, the AppStream metadata passes appstreamcli validate, the two name each
#       other, and the metadata's newest release and the changelog's newest entry are VERSION
#   package-files-test.sh manuals BUILD_DIR PROGRAM...
#       each program's manual page renders without a warning and holds every option its --help
#       lists, those of every command included
#   package-files-test.sh translations BUILD_DIR SOURCE_DIR
#       installed into a fresh prefix, each program finds its translations there: with LANGUAGE
#       set to a language of po/LINGUAS its --help differs from the English one
set -uo pipefail
# The programs speak English here unless a check asks for another language.
export LC_ALL=C.UTF-8 LANGUAGE=
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

check_desktop() {
    local source=$1 version=$2
    local entry metainfo id
    entry=$(ls "$source"/ui/resources/*.desktop)
    metainfo=$(ls "$source"/packaging/*.metainfo.xml)

    local remarks
    remarks=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed"
    [ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
    appstreamcli validate --no-net "$metainfo" >/dev/null 2>&1 ||
        fail "appstreamcli validate: $(appstreamcli validate --no-net "$metainfo" 2>&1)"

    id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
    [ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "$metainfo is not named after its id $id"
    [ "$(basename "$entry")" = "$id.desktop" ] || fail "$entry is not named after the AppStream id $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the AppStream metadata does not launch $id.desktop"
    grep -q "^Exec=lexmeld$" "$entry" || fail "$entry does not start lexmeld"
    grep -q "^Exec=lexmeld --translate %F$" "$entry" || fail "$entry has no action that opens the Translate window"

    local released changed
    released=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
    changed=$(sed -n '1s/^lexmeld (\([^)]*\)).*/\1/p' "$source/packaging/changelog")
    [ "$released" = "$version" ] || fail "the newest release in $metainfo is $released, the version is $version"
    [ "$changed" = "$version" ] || fail "the newest entry of packaging/changelog is $changed, the version is $version"
}

# Prints each option name the help $1 lists ("-o,--output FILE" and "-h, --help" give both names).
options_of() {
    awk '/^Options:$/ { on = 1; next } /^[^ ]/ { on = 0 }
         on && /^  +-/ { sub(/^ +/, ""); gsub(/, */, ","); split($1, names, ","); for (n in names) print names[n] }' <<<"$1"
}

check_manuals() {
    local build=$1
    shift
    local program name page rendered warnings command
    for program in "$@"; do
        name=$(basename "$program")
        page="$build/packaging/$name.1.gz"
        [ -f "$page" ] || { fail "no $page"; continue; }
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$name(1) renders with warnings: $warnings"
        rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | col -b)

        local helps=("$("$program" --help)")
        while read -r command; do
            helps+=("$("$program" "$command" --help)")
        done < <(awk '/^Subcommands:$/ { on = 1; next } on && /^  [^ ]/ { print $1; next } on && /^   / { next } on { exit }' <<<"${helps[0]}")
        [ "$name" != lexmeld-cli ] || [ ${#helps[@]} -ge 5 ] || fail "lexmeld-cli lists too few commands"
        local help option
        for help in "${helps[@]}"; do
            while read -r option; do
                grep -qE -- "(^|[ ,])$option([ ,=]|\$)" <<<"$rendered" || fail "$name(1) lacks $option"
            done < <(options_of "$help")
        done
    done
}

check_translations() {
    local build=$1 source=$2 prefix language program english translated
    prefix=$(mktemp -d)
    trap 'rm -rf "$prefix"' EXIT
    cmake --install "$build" --prefix "$prefix" >/dev/null || { fail "cmake --install $build failed"; return; }
    while read -r language; do
        [ -n "$language" ] && [ "${language#\#}" = "$language" ] || continue
        [ -f "$prefix/share/locale/$language/LC_MESSAGES/lexmeld-cli.mo" ] ||
            fail "no share/locale/$language/LC_MESSAGES/lexmeld-cli.mo in the installation"
        for program in "$prefix"/bin/*; do
            english=$("$program" --help)
            translated=$(LANGUAGE=$language "$program" --help)
            [ -n "$translated" ] && [ "$translated" != "$english" ] ||
                fail "$(basename "$program") installed in $prefix does not speak $language"
        done
    done < "$source/po/LINGUAS"
}

case ${1:-} in
    desktop) check_desktop "$2" "$3" ;;
    manuals) shift; check_manuals "$@" ;;
    translations) check_translations "$2" "$3" ;;
    *) sed -n '2,12p' "$0" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "$1: all checks passed"
