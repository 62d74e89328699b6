# Arranges a program's --help text, and those of its commands, into the text help2man reads.
#   awk -f arrange-help.awk MAIN_HELP [COMMAND_HELP...]
# The main help passes through, with each command's usage line added to the synopsis, its list of
# commands starting the COMMANDS section and its "Exit status:" paragraph made a section. Each command's
# help follows as a subsection of COMMANDS, without what it repeats of the main help (the exit
# status paragraph, -h,--help) and without the headings that would start sections of their own.
# Everywhere, example lines are marked with "$ " so that they stay one to a line, and an option
# whose name fills its column exactly gets its description on a line of its own, as a longer one
# does, so that name and description are told apart.

function fixOption(line,    name) {
    if (line ~ /^  -/ && length(line) > 30 && substr(line, 30, 1) == " " && substr(line, 29, 1) != " " &&
        substr(line, 31, 1) != " " && index(substr(line, 3, 27), "  ") == 0) {
        name = substr(line, 1, 29)
        return name "\n" sprintf("%30s", "") substr(line, 31)
    }
    return line
}

function markExample(line) {
    sub(/^ +/, "", line)
    return "  $ " line
}

{
    if (FNR == 1) {
        ++files
    }
    text[files, FNR] = $0
    count[files] = FNR
}

END {
    # The main help's lines and paragraphs, to leave out of the commands.
    paragraph = ""
    for (i = 1; i <= count[1] + 1; ++i) {
        line = (i <= count[1]) ? text[1, i] : ""
        mainLine[line] = 1
        if (line == "") {
            if (paragraph != "") mainParagraph[paragraph] = 1
            paragraph = ""
        } else {
            paragraph = paragraph line "\n"
        }
    }

    for (f = 2; f <= files; ++f) {
        for (i = 1; i <= count[f]; ++i) {
            if (text[f, i] ~ /^Usage: /) {
                usage[f] = substr(text[f, i], 8)
                split(usage[f], words, " ")
                name[f] = words[2]
                break
            }
        }
    }

    examples = 0
    for (i = 1; i <= count[1]; ++i) {
        line = text[1, i]
        if (line == "Subcommands:") {
            print "*Commands*"
        }
        if (line ~ /^Exit status: / && (i == 1 || text[1, i - 1] == "")) {
            print "*Exit status*"
            sub(/^Exit status: /, "", line)
        }
        if (line == "Examples:") {
            examples = 1
        } else if (line == "") {
            examples = 0
        } else if (examples) {
            line = markExample(line)
        }
        print fixOption(line)
        if (line ~ /^Usage: /) {
            for (f = 2; f <= files; ++f) print "   or: " usage[f]
        }
    }
    if (files < 2) exit

    print ""
    print "*Commands*"
    for (f = 2; f <= files; ++f) {
        print ""
        print name[f] ":"
        print "  " usage[f]
        print ""
        # Paragraph by paragraph, so that one the main help holds already is left out whole.
        paragraph = ""
        kept = ""
        examples = 0
        for (i = 1; i <= count[f] + 1; ++i) {
            line = (i <= count[f]) ? text[f, i] : ""
            if (line ~ /^Usage: / || line == "Positionals:" || line == "Options:") continue
            if (line == "Examples:") {
                examples = 1
                continue
            }
            if (line != "") {
                paragraph = paragraph line "\n"
                if (line ~ /^  -/ && line in mainLine) continue
                kept = kept (examples ? markExample(line) : fixOption(line)) "\n"
                continue
            }
            if (kept != "" && !(paragraph in mainParagraph)) printf "%s\n", kept
            paragraph = ""
            kept = ""
            examples = 0
        }
    }
}
