/*
 * Writes JSON piece by piece to a stream, placing commas, line breaks and indents itself. Each key
 * and value first passes through beforeValue, which tells from m_emptyLevels and m_afterKey what
 * separator is due. Strings become ASCII in one of three ways: as plain bytes, as UTF-8 text, or
 * as file names whose invalid bytes stay recoverable. Each begin call needs its matching end call,
 * and each value in an object needs a key before it.
 */
#include "cli/JsonWriter.h"

#include <array>
#include <utility>

#include "common/CodePage.h"

namespace lexmeld::cli {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

void AppendEscape(std::string& out, unsigned unit) {
    out += "\\u";
    for (unsigned shift = 16; shift > 0;) {
        shift -= 4;
        out += kHexDigits[(unit >> shift) & 0xFu];
    }
}

/// One byte as a JSON string holds it: quote, backslash and control bytes escaped, and every byte
/// from 0x7F up as the code point of the same value.
void AppendByte(std::string& out, unsigned char byte) {
    switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20 || byte >= 0x7F) {
                AppendEscape(out, byte);
            } else {
                out += static_cast<char>(byte);
            }
    }
}

}  // namespace

std::string JsonWriter::quote(std::string_view bytes) {
    std::string text = "\"";
    for (const char ch : bytes) {
        AppendByte(text, static_cast<unsigned char>(ch));
    }
    text += '"';
    return text;
}

namespace {

/// A UTF-8 text as the text of a JSON string, quotes included: ASCII as it is (escaped where JSON
/// requires), every other character as \uXXXX (a surrogate pair beyond U+FFFF), and each byte that is
/// not part of a valid sequence as `invalid` gives it.
template <typename Invalid>
std::string QuoteUtf8(std::string_view utf8, Invalid&& invalid) {
    std::string text = "\"";
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte < 0x80) {
            AppendByte(text, byte);
            ++pos;
            continue;
        }
        const auto [c, length] = NextUtf8Character(utf8, pos);
        // A replacement character that is really in the text takes three bytes, so a length of 1
        // marks a byte that could not be decoded.
        if (c == kReplacementCharacter && length == 1) {
            AppendEscape(text, invalid(byte));
        } else if (c >= 0x10000) {
            // A JSON escape holds 16 bits, so the 20-bit offset is split in two: U+1F600 has the
            // offset 0xF600 and gives 0xD83D and 0xDE00.
            const auto offset = static_cast<unsigned>(c - 0x10000);
            AppendEscape(text, 0xD800u + (offset >> 10));
            AppendEscape(text, 0xDC00u + (offset & 0x3FFu));
        } else {
            AppendEscape(text, static_cast<unsigned>(c));
        }
        pos += length;
    }
    text += '"';
    return text;
}

}  // namespace

std::string JsonWriter::quoteText(std::string_view utf8) {
    return QuoteUtf8(utf8, [](unsigned char /*byte*/) { return static_cast<unsigned>(kReplacementCharacter); });
}

std::string JsonWriter::quotePath(std::string_view bytes) {
    // An invalid byte is at least 0x80, so the result lies from U+DC80 to U+DCFF: lone low
    // surrogates, which valid UTF-8 cannot hold, so a reader can tell them from real characters.
    return QuoteUtf8(bytes, [](unsigned char byte) { return 0xDC00u + byte; });
}

void JsonWriter::beforeValue() {
    // The value goes on the line of its key, for which the comma and indent are already written.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_emptyLevels.empty()) {
        m_out << (m_emptyLevels.back() ? "\n" : ",\n") << std::string(m_emptyLevels.size() * 2, ' ');
        m_emptyLevels.back() = false;
    }
}

void JsonWriter::open(char bracket) {
    // The separator comes first, while m_emptyLevels still describes the enclosing container; the
    // new level is pushed after the bracket.
    beforeValue();
    m_out << bracket;
    m_emptyLevels.push_back(true);
}

void JsonWriter::close(char bracket) {
    const bool empty = m_emptyLevels.back();
    m_emptyLevels.pop_back();
    // An empty container stays on one line, as {} or []. Closing the outermost one ends the output
    // with a line break.
    if (!empty) {
        m_out << '\n' << std::string(m_emptyLevels.size() * 2, ' ');
    }
    m_out << bracket;
    if (m_emptyLevels.empty()) {
        m_out << '\n';
    }
}

void JsonWriter::beginObject() {
    open('{');
}
void JsonWriter::endObject() {
    close('}');
}
void JsonWriter::beginArray() {
    open('[');
}
void JsonWriter::endArray() {
    close(']');
}

void JsonWriter::key(std::string_view name) {
    beforeValue();
    m_out << quote(name) << ": ";
    m_afterKey = true;
}

void JsonWriter::value(std::string_view bytes) {
    beforeValue();
    m_out << quote(bytes);
}

void JsonWriter::path(std::string_view bytes) {
    beforeValue();
    m_out << quotePath(bytes);
}

void JsonWriter::text(std::string_view utf8) {
    beforeValue();
    m_out << quoteText(utf8);
}

void JsonWriter::value(std::uint64_t number) {
    beforeValue();
    m_out << number;
}

void JsonWriter::value(bool flag) {
    beforeValue();
    m_out << (flag ? "true" : "false");
}

void JsonWriter::null() {
    beforeValue();
    m_out << "null";
}

}  // namespace lexmeld::cli
