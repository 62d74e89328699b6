#pragma once

#include <QFont>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/DisplayDecoder.h"

namespace lexmeld::ui {

/// The part of a line that falls within a horizontal stretch of the view: bytes [begin, end), whose
/// first character starts at `x`.
struct LineSlice {
    std::size_t begin = 0;
    std::size_t end = 0;
    qreal x = 0;
};

/// How the output view places the characters of an 8-bit line on one row. Each byte is one character
/// of the display code page with its own fixed advance, so a position is a sum of advances and needs
/// no text layout: only the bytes up to that position are looked at.
///
/// Control characters are drawn as their symbols from the Unicode "Control Pictures" block (a tab as a
/// blank), so that a stray byte is seen; the text copied from the view keeps the characters themselves.
class LineGeometry {
public:
    /// `font` must draw each character with its own advance (no kerning, no shaping); DrawingFont()
    /// gives such a font.
    LineGeometry(const DisplayDecoder& decoder, const QFont& font);

    /// `font` set up to draw lines as this geometry places them.
    static QFont DrawingFont(QFont font);

    qreal advance(std::uint8_t byte) const { return m_advance[byte]; }
    qreal maxAdvance() const { return m_maxAdvance; }
    qreal width(std::string_view line) const;
    /// Where the character at `column` starts; the line's width for a column at or past its end.
    qreal xOf(std::string_view line, std::size_t column) const;
    /// The character boundary nearest to `x`.
    std::size_t columnAt(std::string_view line, qreal x) const;
    /// The characters that reach into [from, to).
    LineSlice slice(std::string_view line, qreal from, qreal to) const;
    /// The characters drawn for `bytes`.
    QString shown(std::string_view bytes) const;

private:
    std::array<char16_t, 256> m_shown{};
    std::array<qreal, 256> m_advance{};
    qreal m_maxAdvance = 0;
};

}  // namespace lexmeld::ui
