#pragma once

#include <optional>
#include <string>

#include "common/CodePage.h"
#include "exchange/ExchangeFile.h"

namespace lexmeld {

/// The header field that records the code page of the translation.
inline constexpr const char* kCodePageField = "X-Lexmeld-Code-Page";

struct MessagesToPoOptions {
    /// ORIGINAL's code page; detected when not set.
    std::optional<CodePage> templateCodePage;
    /// TRANSLATION's code page (detected when not set and there is a TRANSLATION), recorded in the
    /// header as the code page to write the translation in.
    std::optional<CodePage> translationCodePage;
    /// Read ORIGINAL and TRANSLATION in the code pages named above even where their text clearly
    /// reads as another; otherwise such a file fails with CodePageMismatch.
    bool trustNamedCodePages = false;
    /// The header's Language.
    std::string language;
    /// The header's X-Generator, such as "lexmeld-cli 1.0.0".
    std::string generator;
    /// The file name the references (#:) give; ORIGINAL's name when empty.
    std::string referenceName;
    /// The version of ORIGINAL the translation was made from, read in ORIGINAL's code page option:
    /// a translated entry whose msgid it has otherwise is fuzzy and keeps that msgid as its previous
    /// one ("#| msgid"), as msgmerge --previous does.
    std::optional<ExchangeInput> previous;
};

/// A PO file for a message file ORIGINAL and, when given, its TRANSLATION.
///
/// Each key of ORIGINAL gives one entry (its last line counts): msgctxt is the key, msgid the TEXT
/// of {KEY}{FIELD}{TEXT} in UTF-8, msgstr the TEXT of TRANSLATION's line with that key, or empty.
/// The comment lines directly above the line and a FIELD that is not empty become the extracted
/// comment, the reference names the file and line. A keyed line of another shape, or a pair of
/// lines whose FIELD or bytes after the TEXT differ, gives the whole rest after the key as msgid
/// and msgstr, flagged kRawLineFlag. Notes report keys used twice and keys only TRANSLATION has.
/// Throws lexmeld::Error when a code page cannot be told or a line holds a NUL byte, and
/// CodePageMismatch when a file reads as another code page than the one named for it.
ExchangeOutput MessagesToPo(const ExchangeInput& original, const ExchangeInput* translation,
                            const MessagesToPoOptions& options);

}  // namespace lexmeld
