#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodePage.h"
#include "common/Text.h"
#include "exchange/TextEncoder.h"
#include "translate/MessageFile.h"

namespace lexmeld {

/// Writes texts and bytes of other files in the code page a translation is saved in, collecting the
/// characters it cannot hold.
class EntryEncoder {
public:
    /// `substitute`: replace typographic characters the code page lacks, as po2msg --substitute does.
    EntryEncoder(CodePage codePage, bool substitute) : m_encoder(codePage, substitute) {}

    /// The UTF-8 translation of the entry with `key`, in the code page.
    std::string text(std::string_view utf8, const std::string& key);
    /// Bytes of line `index` of `file`, in the code page.
    std::string bytesOf(const MessageFile& file, std::string_view bytes, std::size_t index);

    /// Throws lexmeld::Error naming every character that could not be written, if any.
    void finish() const;

private:
    TextEncoder m_encoder;
    std::vector<Text> m_problems;
};

}  // namespace lexmeld
