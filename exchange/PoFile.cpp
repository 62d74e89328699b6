#include "exchange/PoFile.h"

#include <gettext-po.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/Error.h"
#include "common/MemoryFile.h"

namespace lexmeld {
namespace {

constexpr std::size_t kProblemsShown = 5;

/// What the library reported during one call. Its handlers take no user data, so the call in
/// progress is reached through this pointer; the library is used from one thread only.
struct Problems {
    std::string fileName;  ///< as the library names the file
    std::string shownName;
    std::vector<std::string> errors;
};
Problems* g_problems = nullptr;

void Report(int severity, const char* filename, std::size_t lineno, const char* text) {
    if (g_problems == nullptr || severity == PO_SEVERITY_WARNING) {
        return;
    }
    std::string where;
    if (filename != nullptr) {
        where = g_problems->fileName == filename ? g_problems->shownName : std::string(filename);
        if (lineno != static_cast<std::size_t>(-1) && lineno != 0) {
            where += ":" + std::to_string(lineno);
        }
        where += ": ";
    }
    g_problems->errors.push_back(where + (text != nullptr ? text : "unknown problem"));
}

// The library goes on after reporting even a fatal problem in the calls made here; the problem is
// raised as an Error once the call returns.
void OnError(int severity, po_message_t /*message*/, const char* filename, std::size_t lineno,
             std::size_t /*column*/, int /*multiline*/, const char* text) {
    Report(severity, filename, lineno, text);
}

void OnError2(int severity, po_message_t /*message1*/, const char* filename1, std::size_t lineno1,
              std::size_t /*column1*/, int /*multiline1*/, const char* text1, po_message_t /*message2*/,
              const char* /*filename2*/, std::size_t /*lineno2*/, std::size_t /*column2*/, int /*multiline2*/,
              const char* /*text2*/) {
    Report(severity, filename1, lineno1, text1);
}

const po_xerror_handler kHandler = {OnError, OnError2};

/// Collects the library's reports for as long as it lives.
class ProblemScope {
public:
    ProblemScope(std::string fileName, std::string shownName) {
        m_problems.fileName = std::move(fileName);
        m_problems.shownName = std::move(shownName);
        g_problems = &m_problems;
    }
    ~ProblemScope() { g_problems = nullptr; }
    ProblemScope(const ProblemScope&) = delete;
    ProblemScope& operator=(const ProblemScope&) = delete;

    /// Throws Error with the first reports, when there are any; `what` is marked with TrNoop.
    void raise(const char* what) const {
        const std::vector<std::string>& errors = m_problems.errors;
        if (errors.empty()) {
            return;
        }
        std::string shown;
        for (std::size_t i = 0; i < errors.size() && i < kProblemsShown; ++i) {
            shown += (i == 0 ? "" : "; ") + errors[i];
        }
        Text reason = TrText(what);
        reason += Text(": " + shown);
        if (errors.size() > kProblemsShown) {
            reason += Text("; ");
            reason += TrText("and %1 more", {std::to_string(errors.size() - kProblemsShown)});
        }
        throw Error(reason);
    }

private:
    Problems m_problems;
};

struct FileDeleter {
    void operator()(po_file_t file) const { po_file_free(file); }
};
using FileHandle = std::unique_ptr<std::remove_pointer_t<po_file_t>, FileDeleter>;

struct IteratorDeleter {
    void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};
using IteratorHandle = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, IteratorDeleter>;

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

po_message_t MakeMessage(const PoEntry& entry) {
    po_message_t message = po_message_create();
    po_message_set_msgctxt(message, entry.context.c_str());
    po_message_set_msgid(message, entry.msgid.c_str());
    po_message_set_msgstr(message, entry.msgstr.c_str());
    if (!entry.comments.empty()) {
        po_message_set_extracted_comments(message, JoinLines(entry.comments).c_str());
    }
    if (!entry.referenceFile.empty()) {
        po_message_add_filepos(message, entry.referenceFile.c_str(), entry.referenceLine);
    }
    if (entry.cFormat) {
        po_message_set_format(message, "c-format", 1);
    }
    if (entry.fuzzy) {
        po_message_set_fuzzy(message, 1);
    }
    if (entry.previousMsgid) {
        po_message_set_prev_msgid(message, entry.previousMsgid->c_str());
    }
    return message;
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

/// The library has no call for a flag of its own making, so the flag goes in front of the msgctxt
/// line of each marked entry (above its previous msgid, "#|", when it has one), joining the flags the
/// library wrote on the line above: every entry written has exactly one line that starts with
/// "msgctxt ", in the order of the entries.
std::string AddRawLineFlags(const std::string& po, const std::vector<PoEntry>& entries) {
    const std::string flagLine = "#, " + std::string(kRawLineFlag) + "\n";
    std::string result;
    std::vector<std::size_t> lineStarts;  // of the lines in `result` since the last msgctxt line
    result.reserve(po.size());
    std::size_t entry = 0;
    std::size_t at = 0;
    while (at < po.size()) {
        std::size_t end = po.find('\n', at);
        end = end == std::string::npos ? po.size() : end + 1;
        if (StartsWith(po, at, "msgctxt ")) {
            if (entry < entries.size() && entries[entry].rawLine) {
                std::size_t line = lineStarts.size();
                while (line > 0 && StartsWith(result, lineStarts[line - 1], "#|")) {
                    --line;
                }
                if (line > 0 && StartsWith(result, lineStarts[line - 1], "#, ")) {
                    const std::size_t flagsEnd = line < lineStarts.size() ? lineStarts[line] : result.size();
                    result.insert(flagsEnd - 1, ", " + std::string(kRawLineFlag));
                } else {
                    result.insert(line < lineStarts.size() ? lineStarts[line] : result.size(), flagLine);
                }
            }
            // The lines above belong to this entry; the next one looks only at its own.
            lineStarts.clear();
            ++entry;
        }
        lineStarts.push_back(result.size());
        result.append(po, at, end - at);
        at = end;
    }
    if (entry != entries.size()) {
        throw Error(TrText("the PO file written holds %1 entries instead of %2",
                           {std::to_string(entry), std::to_string(entries.size())}));
    }
    return result;
}

/// The 1-based line of the msgstr of each entry that is not obsolete, in file order, the header's
/// first. Every such entry has exactly one line that starts with the keyword msgid.
std::vector<std::size_t> MsgstrLines(std::string_view po) {
    if (StartsWith(po, 0, "\xEF\xBB\xBF")) {
        po.remove_prefix(3);
    }
    std::vector<std::size_t> lines;
    bool awaitingMsgstr = false;
    std::size_t number = 1;
    for (std::size_t at = 0; at < po.size(); ++number) {
        if (StartsWith(po, at, "msgid") && at + 5 < po.size() &&
            (po[at + 5] == ' ' || po[at + 5] == '\t' || po[at + 5] == '"')) {
            awaitingMsgstr = true;
        } else if (awaitingMsgstr && StartsWith(po, at, "msgstr")) {
            lines.push_back(number);
            awaitingMsgstr = false;
        }
        const std::size_t end = po.find('\n', at);
        at = end == std::string_view::npos ? po.size() : end + 1;
    }
    return lines;
}

bool IsHeader(po_message_t message) {
    return po_message_msgctxt(message) == nullptr && *po_message_msgid(message) == '\0';
}

}  // namespace

std::string WritePo(const PoDocument& document) {
    std::string headerText;
    bool contentType = false;
    for (const auto& [field, value] : document.header) {
        headerText.append(field).append(": ").append(value).append("\n");
        contentType = contentType || field == "Content-Type";
    }
    if (!contentType) {
        headerText += "Content-Type: text/plain; charset=UTF-8\n";
    }

    const FileHandle file(po_file_create());
    {
        const IteratorHandle iterator(po_message_iterator(file.get(), nullptr));
        po_message_t header = po_message_create();
        po_message_set_msgid(header, "");
        po_message_set_msgstr(header, headerText.c_str());
        po_message_insert(iterator.get(), header);
        for (const PoEntry& entry : document.entries) {
            po_message_insert(iterator.get(), MakeMessage(entry));
        }
    }

    const MemoryFile output;
    const ProblemScope problems(output.path(), "the PO file");
    po_file_write(file.get(), output.path().c_str(), &kHandler);
    problems.raise(TrNoop("cannot write the PO file"));
    return AddRawLineFlags(output.read(), document.entries);
}

PoCatalog ReadPo(std::string_view bytes, std::string_view name) {
    MemoryFile input;
    input.assign(bytes);
    const ProblemScope problems(input.path(), std::string(name));
    const FileHandle file(po_file_read(input.path().c_str(), &kHandler));
    if (!file) {
        throw Error(TrText("cannot read %1 as a PO file", {name}));
    }
    problems.raise(TrNoop("not a valid PO file"));

    const std::vector<std::size_t> lines = MsgstrLines(bytes);
    PoCatalog catalog;
    std::vector<std::size_t> lineOf;  // index into `lines` of each message read
    std::size_t current = 0;
    const IteratorHandle iterator(po_message_iterator(file.get(), nullptr));
    while (po_message_t message = po_next_message(iterator.get())) {
        const bool obsolete = po_message_is_obsolete(message) != 0;
        const std::size_t index = obsolete ? 0 : current++;
        if (IsHeader(message)) {
            if (!obsolete && catalog.header.empty()) {
                catalog.header = po_message_msgstr(message);
            }
            continue;
        }
        PoMessage read;
        if (const char* context = po_message_msgctxt(message)) {
            read.context = context;
        }
        read.msgid = po_message_msgid(message);
        read.msgstr = po_message_msgstr(message);
        read.fuzzy = po_message_is_fuzzy(message) != 0;
        if (const char* previous = po_message_prev_msgid(message)) {
            read.previousMsgid = previous;
        }
        read.obsolete = obsolete;
        catalog.messages.push_back(std::move(read));
        lineOf.push_back(obsolete ? std::string::npos : index);
    }
    // Line numbers are only given when every entry was found in the text.
    if (lines.size() == current) {
        for (std::size_t i = 0; i < catalog.messages.size(); ++i) {
            if (lineOf[i] != std::string::npos) {
                catalog.messages[i].line = lines[lineOf[i]];
            }
        }
    }
    return catalog;
}

std::optional<std::string> PoHeaderField(const std::string& header, const char* field) {
    char* value = po_header_field(header.c_str(), field);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string result(value);
    std::free(value);
    return result;
}

}  // namespace lexmeld
