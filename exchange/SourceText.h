#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/KeyIndex.h"
#include "messages/LineBuffer.h"
#include "common/CodePage.h"
#include "common/Text.h"

namespace lexmeld {

/// The code page a message file is written in: `given` when set, else the one its text is detected to
/// be in (see DetectFileCodePage); nullopt for a file without a byte above 0x7F, which every code page
/// reads alike. Throws lexmeld::Error naming the file and `option` when detection is unsure, and
/// CodePageMismatch when a sample of the text (see SampleOf) clearly reads as another code page than `given`,
/// unless `trustGiven`. Without an `option` the texts ask to choose a code page.
std::optional<CodePage> ChooseCodePageOrFail(std::string_view bytes, std::optional<CodePage> given,
                                             std::string_view name, std::string_view option,
                                             bool trustGiven = false);

/// The bytes as UTF-8: decoded from the code page, or as they are when there is none (ASCII).
std::string DecodeText(std::optional<CodePage> codePage, std::string_view bytes);

/// A message file's lines, its key index and its code page, with the key lookups and notes that
/// both directions of the exchange need.
class SourceText {
public:
    /// Throws lexmeld::Error when detection is unsure, or the text reads as another code page than
    /// `given` (see ChooseCodePageOrFail), and NotPreprocessedError for a file with a line that the
    /// preprocessing pass joins to the line above.
    SourceText(std::string_view bytes, std::string name, std::optional<CodePage> given,
               std::string_view option, bool trustGiven = false);
    SourceText(const SourceText&) = delete;
    SourceText& operator=(const SourceText&) = delete;

    const LineBuffer& lines() const { return m_lines; }
    const std::string& name() const { return m_name; }
    std::optional<CodePage> codePage() const { return m_codePage; }
    std::string decode(std::string_view bytes) const { return DecodeText(m_codePage, bytes); }
    /// decode(), failing with an Error that names the line when the text holds a NUL byte, which a
    /// PO file cannot carry.
    std::string decodeForPo(std::string_view bytes, std::size_t index) const;

    /// The index of the last keyed line with `key` (bytes of this file), or KeyIndex::npos.
    std::size_t lineOf(std::string_view key) const { return m_index.find(key).index; }
    /// The index of the last keyed line whose key reads as `key` reads in `other`, or KeyIndex::npos.
    std::size_t lineOfKeyFrom(const SourceText& other, std::string_view key) const;
    /// True when line `index` is keyed and no later line has its key.
    bool counts(std::size_t index) const;

    /// One note per key that more than one line carries, naming the lines; the last counts.
    std::vector<Text> duplicateNotes() const;

private:
    LineBuffer m_lines;
    std::string m_name;
    std::optional<CodePage> m_codePage;
    KeyIndex m_index;
};

/// "\"KEY\"": a key in UTF-8 in quotes, for messages.
std::string QuotedKey(std::string_view utf8Key);

}  // namespace lexmeld
