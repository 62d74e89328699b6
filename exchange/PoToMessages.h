#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "exchange/ExchangeFile.h"

namespace lexmeld {

struct PoToMessagesOptions {
    /// ORIGINAL's code page; detected when not set.
    std::optional<CodePage> templateCodePage;
    /// The output's code page; when not set, the one the PO header records, else ORIGINAL's.
    std::optional<CodePage> outputCodePage;
    /// Read ORIGINAL in templateCodePage even where its text clearly reads as another; otherwise
    /// such a file fails with CodePageMismatch.
    bool trustNamedCodePages = false;
    /// Use translations marked fuzzy.
    bool useFuzzy = false;
    /// Leave out the lines of keys without a translation, instead of writing ORIGINAL's line.
    bool skipUntranslated = false;
    /// Replace typographic characters the output code page lacks (see SubstituteFor).
    bool substitute = false;
};

/// A key of ORIGINAL that got no usable translation.
struct UntranslatedKey {
    std::string key;  ///< UTF-8
    /// The PO file has a translation for it, marked fuzzy, which was not used.
    bool fuzzy = false;
};

/// The message file a PO file gave, its notes, and what it holds besides translations.
struct MessagesFromPo : ExchangeOutput {
    /// The code page the file is written in.
    CodePage codePage = CodePage::Win1251;
    /// How many keys ORIGINAL has.
    std::size_t keys = 0;
    /// The keys whose line kept ORIGINAL's text (or was left out), in ORIGINAL's order.
    std::vector<UntranslatedKey> untranslated;
};

/// The message file that a PO file gives, line by line after ORIGINAL, with CR LF line ends.
///
/// Comment, empty and unkeyed lines of ORIGINAL are kept, in the output code page. The line of
/// ORIGINAL that counts for a key becomes {KEY}{FIELD}{msgstr} (its bytes after the TEXT kept),
/// or, for an entry of a raw line, its part up to the key followed by msgstr. Keys without a usable
/// translation (none, empty, or fuzzy without useFuzzy) keep ORIGINAL's line, as do earlier lines
/// with a key used again, unless skipUntranslated leaves them out. Of PO entries with the same
/// context the last counts; the earlier ones are listed in `overridden`. Notes report keys used twice,
/// entries whose key ORIGINAL lacks (obsolete, not written) and the substitutions made.
/// Throws lexmeld::Error, naming every problem, when the PO file is not valid UTF-8 PO, a code page
/// cannot be told, or a character does not exist in the output code page, or a msgstr holds a line
/// break (or, outside raw lines, a brace); CodePageMismatch when ORIGINAL reads as another code page
/// than templateCodePage.
MessagesFromPo PoToMessages(const ExchangeInput& original, const ExchangeInput& po,
                            const PoToMessagesOptions& options);

}  // namespace lexmeld
