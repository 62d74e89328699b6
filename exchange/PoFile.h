#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexmeld {

/// The flag that marks an entry holding the whole rest of a line of another shape than
/// {KEY}{FIELD}{TEXT}.
inline constexpr std::string_view kRawLineFlag = "lexmeld-raw-line";

/// One entry to write into a PO file. All texts are UTF-8 without NUL bytes.
struct PoEntry {
    std::string context;
    std::string msgid;
    std::string msgstr;
    /// The lines of the extracted comment (#.), each without its line break.
    std::vector<std::string> comments;
    std::string referenceFile;
    std::size_t referenceLine = 0;
    /// Written as the kRawLineFlag flag.
    bool rawLine = false;
    /// Written as the c-format flag.
    bool cFormat = false;
    /// Written as the fuzzy flag.
    bool fuzzy = false;
    /// The msgid the translation was made for, written as "#| msgid" as msgmerge --previous does.
    std::optional<std::string> previousMsgid;
};

/// A PO file to write: the header's fields, in order (Content-Type, when missing, declares UTF-8
/// after them), and the entries.
struct PoDocument {
    std::vector<std::pair<std::string, std::string>> header;
    std::vector<PoEntry> entries;
};

/// The PO file text of `document`, written by GNU gettext's library (escaping, wrapping). Throws
/// lexmeld::Error when the library reports a problem.
std::string WritePo(const PoDocument& document);

/// One entry of a PO file as read.
struct PoMessage {
    std::optional<std::string> context;
    std::string msgid;
    std::string msgstr;
    bool fuzzy = false;
    bool obsolete = false;
    /// The previous msgid ("#| msgid"), when the entry has one.
    std::optional<std::string> previousMsgid;
    /// The 1-based line of its msgstr in the PO file; 0 when it cannot be told.
    std::size_t line = 0;
};

/// A PO file as read: its header's text and its entries other than the header, in file order.
struct PoCatalog {
    std::string header;
    std::vector<PoMessage> messages;
};

/// Reads PO file bytes with GNU gettext's library. `name` names the file in messages. Throws
/// lexmeld::Error naming the file and line of the first problems when the file is not valid PO.
PoCatalog ReadPo(std::string_view bytes, std::string_view name);

/// The value of a header field, or nullopt when the header has no such field.
std::optional<std::string> PoHeaderField(const std::string& header, const char* field);

}  // namespace lexmeld
