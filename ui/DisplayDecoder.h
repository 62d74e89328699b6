#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

#include "common/CodePage.h"

namespace lexmeld::ui {

/// Turns 8-bit text into characters of one code page, for display only: the bytes themselves are
/// never changed. A byte the code page leaves unassigned shows as U+FFFD.
class DisplayDecoder {
public:
    explicit DisplayDecoder(CodePage codePage = CodePage::Win1251);

    CodePage codePage() const { return m_codePage; }
    /// The character shown for one byte.
    char16_t character(std::uint8_t byte) const { return m_chars[byte]; }
    QString decode(std::string_view bytes) const;
    /// Appends the characters of `bytes` to `out`.
    void appendTo(QString& out, std::string_view bytes) const;

private:
    CodePage m_codePage;
    std::array<char16_t, 256> m_chars{};
};

}  // namespace lexmeld::ui
