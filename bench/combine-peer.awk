# The combine run with the default options ("Combine files" and "Add comment #" on), in awk, as a
# yardstick for timing lexmeld-combine-bench: the two must write the same bytes.
#
#   mawk -f bench/combine-peer.awk FIRST SECOND > OUTPUT
#
# Lines end at CR LF. A line's key is the text between its first "{" and its first "}" (without an
# opening brace: from the line's start). The second file is indexed first, each key to the last
# line with that key that is neither empty nor a comment. Then for each line of the first file: an
# empty line is skipped, a comment ("#...") is copied, and a message line is written as "#" and the
# line, followed by the second file's line with the same key, or by an empty line when there is
# none. When one file has no lines, it is the other file that stands in for it. Output lines end in
# CR LF. Run it with LC_ALL=C so that bytes stay bytes.

function key(line,   opening, closing, count) {
    opening = index(line, "{")
    closing = index(line, "}")
    count = closing - opening - 1
    return count > 0 ? substr(line, opening + 1, count) : ""
}

# 1 when the file holds at least one line (an empty line counts), 0 when it holds none.
function hasLines(file,   line, status) {
    status = (getline line < file)
    if (status < 0) {
        print "cannot read " file > "/dev/stderr"
        exit 1
    }
    close(file)
    return status > 0
}

# Maps each key of the file's message lines to the last such line.
function index_(file,   line) {
    while ((getline line < file) > 0) {
        if (line != "" && substr(line, 1, 1) != "#") {
            partner[key(line)] = line
        }
    }
    close(file)
}

BEGIN {
    RS = "\r\n"
    ORS = "\r\n"
    if (ARGC != 3) {
        print "usage: awk -f combine-peer.awk FIRST SECOND" > "/dev/stderr"
        exit 2
    }
    first = ARGV[1]
    second = ARGV[2]
    firstHasLines = hasLines(first)
    secondHasLines = hasLines(second)
    if (!firstHasLines && !secondHasLines) {
        print "both files are empty" > "/dev/stderr"
        exit 1
    }
    if (!firstHasLines) {
        first = second
    } else if (!secondHasLines) {
        second = first
    }
    index_(second)
    while ((getline line < first) > 0) {
        if (line == "") {
            continue
        }
        if (substr(line, 1, 1) == "#") {
            print line
            continue
        }
        k = key(line)
        print "#" line
        print (k in partner) ? partner[k] : ""
    }
    exit 0
}
