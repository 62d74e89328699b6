#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodePage.h"
#include "common/Text.h"

namespace lexmeld {

/// Writes UTF-8 texts in a code page, replacing what it cannot hold from the --substitute set
/// when asked to, and counting each replaced character.
class TextEncoder {
public:
    TextEncoder(CodePage codePage, bool substitute) : m_codePage(codePage), m_substitute(substitute) {}

    /// Appends `utf8` in the code page to `out`; returns the characters that could be written
    /// neither as they are nor by a substitute ("?" stands in `out` for each).
    std::vector<char32_t> append(std::string_view utf8, std::string& out);

    CodePage codePage() const { return m_codePage; }
    /// How many times each character was replaced by its substitute.
    const std::map<char32_t, std::size_t>& substituted() const { return m_substituted; }
    /// "— U+2014 by \"-\" (3 times), … U+2026 by \"...\" (once)"; empty when nothing was replaced.
    Text substitutedText() const;

private:
    CodePage m_codePage;
    bool m_substitute;
    std::map<char32_t, std::size_t> m_substituted;
};

}  // namespace lexmeld
