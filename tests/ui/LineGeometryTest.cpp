/*
 * Compares the geometry of a displayed line with the font's own measurements, then checks that
 * positions and columns convert into each other. Lines are byte strings, so a column counts bytes,
 * and the code page decides which character, and so which width, a byte gets. Further checks cover
 * positions outside the line, the slice visible between two positions, and the characters shown
 * for control bytes.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <string>

#include "tests/support/RussianText.h"
#include "ui/LineGeometry.h"
#include "ui/WindowLook.h"

namespace lexmeld::testing {
namespace {

using ui::DisplayDecoder;
using ui::LineGeometry;

std::string EveryByte() {
    std::string bytes;
    // The counter is an int because an 8-bit one would wrap after 255 and the loop would never
    // end.
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

// The view places characters by adding advances; the text it draws must land on those places, or a
// selection would be painted beside its letters.
TEST(LineGeometryTest, PlacesEveryCharacterWhereTheFontDrawsIt) {
    const QFont font = LineGeometry::DrawingFont(ui::FormFont());
    const QFontMetricsF metrics(font);
    // 524 bytes: every byte value, 12 bytes of ordinary text, then every byte value again. Columns
    // 40 and 200 fall within the first run, and the last one measures the whole line, where small
    // errors of each advance have added up.
    const std::string bytes = EveryByte() + "{1}{}{text} " + EveryByte();
    for (const CodePage codePage : kCodePages) {
        SCOPED_TRACE(std::string(Caption(codePage)));
        const LineGeometry geometry(DisplayDecoder(codePage), font);
        for (const std::size_t column : {std::size_t{40}, std::size_t{200}, bytes.size()}) {
            const std::string_view prefix = std::string_view(bytes).substr(0, column);
            // The font measures the prefix as one string, while xOf works from the bytes; up to
            // one pixel of difference is allowed.
            EXPECT_NEAR(geometry.xOf(bytes, column), metrics.horizontalAdvance(geometry.shown(prefix)), 1.0)
                << "at column " << column;
        }
    }
}

TEST(LineGeometryTest, FindsColumnsAndSlicesByPosition) {
    const QFont font = LineGeometry::DrawingFont(ui::FormFont());
    const LineGeometry geometry(DisplayDecoder(CodePage::Win1251), font);
    const std::string line = "{100}{}{" + kHelloWin1251 + "}";
    // Runs up to and including the length, since the position after the last character is a column
    // too. It has no character to its right, so the middle is tested only before it.
    for (std::size_t column = 0; column <= line.size(); ++column) {
        SCOPED_TRACE(column);
        const qreal x = geometry.xOf(line, column);
        EXPECT_EQ(geometry.columnAt(line, x), column);
        if (column < line.size()) {
            // Just short of the middle of a character is before it, just past it is after it.
            const qreal middle = x + geometry.advance(static_cast<std::uint8_t>(line[column])) / 2;
            EXPECT_EQ(geometry.columnAt(line, middle - 0.1), column);
            EXPECT_EQ(geometry.columnAt(line, middle + 0.1), column + 1);
        }
    }
    // Positions outside the line are clamped to its first and last columns.
    EXPECT_EQ(geometry.columnAt(line, -50), 0u);
    EXPECT_EQ(geometry.columnAt(line, geometry.width(line) + 50), line.size());

    // Half a pixel inside characters 3 and 9. A partly covered character belongs to the slice, so
    // it begins at 3 and, with the end exclusive, ends at 10. Its x is the left edge of character
    // 3, not the position asked for.
    const qreal from = geometry.xOf(line, 3) + 0.5;
    const qreal to = geometry.xOf(line, 9) + 0.5;
    const ui::LineSlice slice = geometry.slice(line, from, to);
    EXPECT_EQ(slice.begin, 3u);
    EXPECT_EQ(slice.end, 10u);
    EXPECT_EQ(slice.x, geometry.xOf(line, 3));
    // A range wholly past the text begins at the line's length, so there is no character left to
    // draw.
    EXPECT_EQ(geometry.slice(line, geometry.width(line) + 1, geometry.width(line) + 100).begin, line.size());
}

TEST(LineGeometryTest, ShowsControlBytesAsTheirPictures) {
    const LineGeometry geometry(DisplayDecoder(CodePage::Win1251), ui::FormFont());
    // The length, 8, is given because of the zero byte inside. Bytes 0x00 and 0x1F become U+2400
    // and U+241F, the picture block's start plus the byte, while 0x7F has its own place at U+2421.
    // A tab is shown as a plain space, and 0xC0 is an ordinary letter.
    EXPECT_EQ(geometry.shown(std::string_view("a\0b\tc\x1F\x7F\xC0", 8)),
              QStringLiteral(u"a\u2400b c\u241F\u2421А"));
}

}  // namespace
}  // namespace lexmeld::testing
