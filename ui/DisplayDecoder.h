#pragma once

#include <QString>
#include <array>
#include <string_view>

namespace lexmeld::ui {

/// The code pages the output view can show its bytes in.
enum class DisplayCodePage { Win1251, Cp866, Koi8R };

/// Turns 8-bit text into characters of one code page, for display only: the bytes themselves are
/// never changed. The characters come from the C library's iconv; a byte the code page leaves
/// undefined shows as U+FFFD.
class DisplayDecoder {
public:
    explicit DisplayDecoder(DisplayCodePage codePage = DisplayCodePage::Win1251);

    DisplayCodePage codePage() const { return m_codePage; }
    QString decode(std::string_view bytes) const;
    /// Appends the characters of `bytes` to `out`.
    void appendTo(QString& out, std::string_view bytes) const;

private:
    DisplayCodePage m_codePage;
    std::array<char16_t, 256> m_chars{};
};

}  // namespace lexmeld::ui
