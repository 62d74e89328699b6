/*
 * Fills two tables of 256 entries, the character drawn for each byte and its width, and answers
 * questions about positions from them. After construction the methods add up or look up table
 * entries and change nothing. The tables belong to one decoder and one font, so a change of either
 * needs a new object.
 */
#include "ui/LineGeometry.h"

#include <QFontMetricsF>
#include <algorithm>

namespace lexmeld::ui {

namespace {

constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kDelete = 0x7F;
constexpr char16_t kControlPictures = u'\u2400';
constexpr char16_t kDeletePicture = u'\u2421';

}  // namespace

LineGeometry::LineGeometry(const DisplayDecoder& decoder, const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal pairWidth = metrics.horizontalAdvance(QStringLiteral("xx"));
    for (std::size_t b = 0; b < m_shown.size(); ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        char16_t c = decoder.character(byte);
        if (byte == kTab) {
            c = u' ';
        } else if (byte < 0x20) {
            // The block lists its symbols in the order of the control codes, so 0x0D becomes
            // U+240D. Delete lies outside that run and has its own symbol.
            c = static_cast<char16_t>(kControlPictures + byte);
        } else if (byte == kDelete) {
            c = kDeletePicture;
        }
        m_shown[b] = c;
        // Measured between two letters: a character drawn differently within a text than alone (a
        // soft hyphen is not drawn at all) takes the width it has there.
        const QString between = QStringLiteral("x") + QChar(c) + QLatin1Char('x');
        // If "xx" is 14 pixels wide and the character between the letters makes it 21, its advance
        // is 7.
        m_advance[b] = metrics.horizontalAdvance(between) - pairWidth;
        m_maxAdvance = std::max(m_maxAdvance, m_advance[b]);
    }
}

QFont LineGeometry::DrawingFont(QFont font) {
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

qreal LineGeometry::width(std::string_view line) const {
    qreal x = 0;
    for (const char c : line) {
        // Without the cast a byte from 0x80 up would be a negative index where char is signed.
        x += m_advance[static_cast<unsigned char>(c)];
    }
    return x;
}

qreal LineGeometry::xOf(std::string_view line, std::size_t column) const {
    return width(line.substr(0, std::min(column, line.size())));
}

std::size_t LineGeometry::columnAt(std::string_view line, qreal x) const {
    qreal left = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const qreal advance = m_advance[static_cast<unsigned char>(line[i])];
        // The middle of a character divides its two boundaries: with two advances of 10, x = 4
        // gives 0, 5 and 14 give 1, and 15 gives 2.
        if (x < left + advance / 2) {
            return i;
        }
        left += advance;
    }
    return line.size();
}

LineSlice LineGeometry::slice(std::string_view line, qreal from, qreal to) const {
    LineSlice result;
    std::size_t i = 0;
    qreal x = 0;
    for (; i < line.size(); ++i) {
        const qreal advance = m_advance[static_cast<unsigned char>(line[i])];
        // With advances of 10, the stretch [25, 45) gives bytes [2, 5) starting at x = 20. A line
        // that ends before the stretch gives an empty slice at its end.
        if (x + advance > from) {
            break;
        }
        x += advance;
    }
    result.begin = i;
    result.x = x;
    for (; i < line.size() && x < to; ++i) {
        x += m_advance[static_cast<unsigned char>(line[i])];
    }
    result.end = i;
    return result;
}

QString LineGeometry::shown(std::string_view bytes) const {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* dest = out.data();
    for (const char c : bytes) {
        *dest++ = QChar(m_shown[static_cast<unsigned char>(c)]);
    }
    return out;
}

}  // namespace lexmeld::ui
