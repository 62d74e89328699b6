/*
 * Parses JSON text into a tree of values that tests can look up by member name or index. The
 * reader is a recursive descent over one string view: value() looks at the next character, calls
 * itself for nested arrays and objects, and leaves strings and numbers to their own methods. They
 * all share the position m_pos, which only moves forward, and a syntax error leaves through fail()
 * as an exception, so no partial tree is returned.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lexmeld::testing {

/// A parsed JSON value. Strings hold one byte per code point; a code point above U+00FF is refused,
/// since the writer under test writes bytes only.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    // Tells which of the fields below is filled; the others keep their defaults, so a false flag
    // or a 0 means nothing until the kind is checked.
    Kind kind = Kind::Null;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    // Sorted by name, so the order of the members in the text is not kept.
    std::map<std::string, JsonValue> members;

    // Throws for a missing name instead of adding it. The reference points into this value, so
    // keep the result of parse() in a variable before indexing it.
    const JsonValue& operator[](const std::string& name) const {
        const auto it = members.find(name);
        if (kind != Kind::Object || it == members.end()) {
            throw std::runtime_error("no member " + name);
        }
        return it->second;
    }
    // Throws std::out_of_range past the end, and also for any value that is not an array, as its
    // items are empty.
    const JsonValue& operator[](std::size_t index) const { return items.at(index); }
};

/// A strict reader of RFC 8259 JSON text (ASCII only); throws std::runtime_error on anything else.
class JsonReader {
public:
    static JsonValue parse(std::string_view text) {
        JsonReader reader(text);
        JsonValue value = reader.value();
        reader.blanks();
        // Blanks may follow the value, nothing else: "1 2" stops at offset 2 and fails.
        if (reader.m_pos != text.size()) {
            reader.fail("text after the value");
        }
        return value;
    }

private:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    // Reports the current position, which can lie just past the offending character where the
    // caller has already stepped over it.
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(what + " at offset " + std::to_string(m_pos));
    }
    // Gives '\0' at the end, so callers can compare without a bounds check. A real zero byte looks
    // the same, so string() tests m_pos as well.
    char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    void expect(char ch) {
        if (peek() != ch) {
            fail(std::string("expected '") + ch + "'");
        }
        ++m_pos;
    }
    void blanks() {
        while (peek() == ' ' || peek() == '\n' || peek() == '\r' || peek() == '\t') {
            ++m_pos;
        }
    }
    void word(std::string_view w) {
        // substr stops at the end of the text, so a literal cut short compares unequal. Letters
        // after a full literal, as in "nullx", are left for the caller to refuse.
        if (m_text.substr(m_pos, w.size()) != w) {
            fail("bad literal");
        }
        m_pos += w.size();
    }

    JsonValue value() {
        blanks();
        JsonValue v;
        const char ch = peek();
        if (ch == '{') {
            v.kind = JsonValue::Kind::Object;
            ++m_pos;
            blanks();
            // The empty object is handled only here, before the loop. After a comma a name is
            // required, so {"a":1,} fails.
            if (peek() == '}') {
                ++m_pos;
                return v;
            }
            for (;;) {
                blanks();
                const std::string name = string();
                blanks();
                expect(':');
                // emplace refuses a name that is already there, which turns a duplicate into an
                // error rather than a silent loss of one value.
                if (!v.members.emplace(name, value()).second) {
                    fail("duplicate member " + name);
                }
                blanks();
                if (peek() == '}') {
                    ++m_pos;
                    return v;
                }
                expect(',');
            }
        }
        if (ch == '[') {
            v.kind = JsonValue::Kind::Array;
            ++m_pos;
            blanks();
            // As with objects, the loop below needs a value after each comma: in "[1,]" the
            // bracket reaches number() and fails as a bad value.
            if (peek() == ']') {
                ++m_pos;
                return v;
            }
            for (;;) {
                v.items.push_back(value());
                blanks();
                if (peek() == ']') {
                    ++m_pos;
                    return v;
                }
                expect(',');
            }
        }
        if (ch == '"') {
            v.kind = JsonValue::Kind::String;
            v.text = string();
        } else if (ch == 't' || ch == 'f') {
            v.kind = JsonValue::Kind::Bool;
            v.flag = ch == 't';
            word(v.flag ? "true" : "false");
        } else if (ch == 'n') {
            word("null");
        } else {
            // Whatever is left comes here, the end of the text and stray characters included;
            // number() refuses what does not start like a number.
            v.kind = JsonValue::Kind::Number;
            v.number = number();
        }
        return v;
    }

    double number() {
        const std::size_t start = m_pos;
        if (peek() == '-') {
            ++m_pos;
        }
        // A leading zero ends the number, so "012" is read as 0 and the caller fails on the "1"
        // that remains.
        if (peek() == '0') {
            ++m_pos;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9') {
                ++m_pos;
            }
        } else {
            fail("bad value");
        }
        if (peek() == '.' || peek() == 'e' || peek() == 'E') {
            fail("only integers are expected");
        }
        // The digits are copied because std::stod needs a std::string: for "-12," the range is
        // offsets 0 to 3, which gives -12.
        return std::stod(std::string(m_text.substr(start, m_pos - start)));
    }

    std::string string() {
        expect('"');
        std::string bytes;
        for (;;) {
            // Unsigned, so that bytes from 0x80 up compare as large values even where char is
            // signed.
            const auto ch = static_cast<unsigned char>(peek());
            if (m_pos >= m_text.size()) {
                fail("unterminated string");
            }
            ++m_pos;
            if (ch == '"') {
                return bytes;
            }
            if (ch < 0x20 || ch >= 0x80) {
                fail("raw control or non-ASCII byte in a string");
            }
            if (ch != '\\') {
                bytes += static_cast<char>(ch);
                continue;
            }
            // If the text ends after the backslash, this is '\0' and falls to the default case,
            // which fails.
            const char escape = peek();
            ++m_pos;
            switch (escape) {
                case '"':
                    bytes += '"';
                    break;
                case '\\':
                    bytes += '\\';
                    break;
                case '/':
                    bytes += '/';
                    break;
                case 'b':
                    bytes += '\b';
                    break;
                case 'f':
                    bytes += '\f';
                    break;
                case 'n':
                    bytes += '\n';
                    break;
                case 'r':
                    bytes += '\r';
                    break;
                case 't':
                    bytes += '\t';
                    break;
                case 'u': {
                    // The loop below indexes the text directly, so all four digits must be known
                    // to exist first.
                    if (m_pos + 4 > m_text.size()) {
                        fail("short \\u escape");
                    }
                    unsigned code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = m_text[m_pos++];
                        // Each digit shifts the earlier ones up by 4 bits: 00E9 goes 0, 0, 14,
                        // then 14 * 16 + 9 = 233, stored as the single byte 0xE9.
                        code *= 16;
                        if (h >= '0' && h <= '9') {
                            code += static_cast<unsigned>(h - '0');
                        } else if (h >= 'a' && h <= 'f') {
                            code += static_cast<unsigned>(h - 'a' + 10);
                        } else if (h >= 'A' && h <= 'F') {
                            code += static_cast<unsigned>(h - 'A' + 10);
                        } else {
                            fail("bad \\u escape");
                        }
                    }
                    if (code > 0xFF) {
                        fail("code point above U+00FF");
                    }
                    bytes += static_cast<char>(code);
                    break;
                }
                default:
                    fail("bad escape");
            }
        }
    }

    // Not owned: the text must live as long as the reader. The parsed values hold their own copies
    // and may outlive both.
    std::string_view m_text;
    std::size_t m_pos = 0;
};

}  // namespace lexmeld::testing
