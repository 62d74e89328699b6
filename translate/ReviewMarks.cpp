/*
 * Keeps review marks in memory and in a tab-separated text file next to the translation. Each mark
 * is a line with a kind, a key and a text, in which tabs, line breaks and backslashes are escaped
 * so that the line can be split at its tabs. Reading throws at the first malformed line instead of
 * skipping it, and applies the marks through the public setters, so that for a key both reviewed
 * and to review the later line wins. Writing saves all marks at once, or removes the file when
 * there are none.
 */
#include "translate/ReviewMarks.h"

#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FileError.h"
#include "common/FileReader.h"

namespace lexmeld {
namespace {

// read() compares the whole line with this, so files written with another text are refused.
constexpr std::string_view kFirstLine = "lexmeld-review-marks 1";

// The backslash is escaped too, so that Unescaped() can tell a real tab, written as \t, from a
// backslash followed by a t, written as \\t.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char ch : text) {
        switch (ch) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += ch;
        }
    }
    return escaped;
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        // Steps on to the character after the backslash. A backslash at the very end has none,
        // which makes the field malformed.
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
            case '\\':
                plain += '\\';
                break;
            case 't':
                plain += '\t';
                break;
            case 'n':
                plain += '\n';
                break;
            case 'r':
                plain += '\r';
                break;
            default:
                // Only the four escapes that Escaped() writes are known; read() turns another one
                // into an error for its line.
                return std::nullopt;
        }
    }
    return plain;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // Empty fields are kept, so two tabs in a row give an empty field between them and an
        // empty line gives one empty field. After a tab at the end, `start` equals the size, which
        // substr() still accepts.
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

}  // namespace

std::filesystem::path ReviewMarks::pathFor(const std::filesystem::path& translation) {
    std::filesystem::path path = translation;
    // Adds to the full name instead of replacing the extension, so a.txt and a.dat in one folder
    // do not share their marks.
    path += ".lexmeld";
    return path;
}

ReviewMarks ReviewMarks::read(const std::filesystem::path& path) {
    std::error_code error;
    // Only a file known to be missing means no marks. When the check itself fails, the read below
    // is still tried.
    if (!std::filesystem::exists(path, error) && !error) {
        return {};
    }
    const auto text = ReadWholeFile<std::string>(path);
    ReviewMarks marks;
    bool started = false;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a newline is taken as well: find() gives npos, which is cut down to
        // the size, and `start` then passes the size and ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++number;
        auto fail = [&path, number](const Text& what) {
            return Error(TrText("%1:%2: %3", {path.string(), std::to_string(number), what}));
        };
        // Accepts files with CRLF line ends. Nothing of a value is lost, since write() escapes a
        // carriage return within one.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // This comes before the test for the first line because write() puts a comment above it.
        // Skipped lines still count in `number`, so errors name the right line.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!started) {
            if (line != kFirstLine) {
                throw fail(TrText("this is not a file of review marks: the first line is not \"%1\"",
                                  {std::string(kFirstLine)}));
            }
            started = true;
            continue;
        }
        const std::vector<std::string_view> fields = Fields(line);
        std::optional<std::string> key;
        std::optional<std::string> value;
        // With another number of fields, key and value stay unset and the line is refused like one
        // with a bad escape. An empty text is allowed, an empty key is not.
        if (fields.size() == 3) {
            key = Unescaped(fields[1]);
            value = Unescaped(fields[2]);
        }
        if (!key || !value || key->empty() ||
            (fields[0] != "reviewed" && fields[0] != "review" && fields[0] != "ignore")) {
            throw fail(
                TrText("a line is \"reviewed\", \"review\" or \"ignore\", a key and a text, separated by "
                       "tabs"));
        }
        if (fields[0] == "reviewed") {
            marks.setReviewed(*key, std::move(*value));
        } else if (fields[0] == "review") {
            marks.setToReview(*key, std::move(*value));
        } else {
            marks.ignore(*key, std::move(*value));
        }
    }
    // Reached by a file that holds only blank lines and comments. A file of no bytes reads as one
    // without marks.
    if (!started && !text.empty()) {
        throw Error(TrText("%1:1: this is not a file of review marks: it has no \"%2\" line",
                           {path.string(), std::string(kFirstLine)}));
    }
    return marks;
}

void ReviewMarks::write(const std::filesystem::path& path) const {
    if (empty()) {
        std::error_code error;
        // Removing a file that is not there is no error, so saving an empty set of marks twice
        // works.
        std::filesystem::remove(path, error);
        if (error) {
            throw Error(TrText("cannot remove %1: %2", {Quoted(path), error.message()}));
        }
        return;
    }
    std::string text = "# The review marks of a translation (lexmeld). Deleting this file loses only them.\n";
    text += std::string(kFirstLine) + "\n";
    for (const auto& [key, original] : m_reviewed) {
        text += "reviewed\t" + Escaped(key) + "\t" + Escaped(original) + "\n";
    }
    for (const auto& [key, original] : m_review) {
        text += "review\t" + Escaped(key) + "\t" + Escaped(original) + "\n";
    }
    for (const auto& [key, finding] : m_ignored) {
        text += "ignore\t" + Escaped(key) + "\t" + Escaped(finding) + "\n";
    }
    // The text is complete before the file is opened for writing.
    AtomicFile file(path);
    file.write(text);
    file.commit();
}

const std::string* ReviewMarks::reviewedAgainst(const std::string& key) const {
    const auto found = m_reviewed.find(key);
    // The pointer leads into m_reviewed, so it must not be used after setToReview() or clear() has
    // erased the key.
    return found == m_reviewed.end() ? nullptr : &found->second;
}

void ReviewMarks::setReviewed(const std::string& key, std::string original) {
    // A key is either reviewed or to be reviewed, so the opposite mark goes; otherwise write()
    // would save both.
    m_review.erase(key);
    m_reviewed[key] = std::move(original);
}

void ReviewMarks::setToReview(const std::string& key, std::string original) {
    m_reviewed.erase(key);
    m_review[key] = std::move(original);
}

bool ReviewMarks::ignored(const std::string& key, const std::string& finding) const {
    return m_ignored.contains({key, finding});
}

void ReviewMarks::ignore(const std::string& key, std::string finding) {
    // Key and finding together make the entry, so one key can have several findings ignored, and
    // ignored() needs the exact same finding text.
    m_ignored.emplace(key, std::move(finding));
}

void ReviewMarks::clear(const std::string& key) {
    // Drops both review states but leaves the key's ignored findings in place.
    m_reviewed.erase(key);
    m_review.erase(key);
}

}  // namespace lexmeld
