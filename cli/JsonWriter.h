#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lexmeld::cli {

/// Writes one JSON value to a stream, two blanks of indent a level, pure ASCII.
///
/// value() strings are byte strings: '"', '\\' and bytes below 0x20 are escaped as JSON requires, and
/// every byte from 0x7F up is written as \u007f to \u00ff, the code point of the same value. A reader
/// gets the bytes back by taking each code point of the string as one byte (decoding as Latin-1).
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : m_out(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    /// The name of the next member of the current object.
    void key(std::string_view name);
    void value(std::string_view bytes);
    void value(const char* bytes) { value(std::string_view(bytes)); }
    void value(std::uint64_t number);
    /// A string of UTF-8 text, written as the characters it holds (\uXXXX beyond ASCII); a byte that
    /// is not valid UTF-8 is written as U+FFFD.
    void text(std::string_view utf8);
    /// A file name, whose bytes are UTF-8 where they can be read so: written as the characters they
    /// hold, and each byte that is not part of valid UTF-8 as \udc80 to \udcff (U+DC80 plus the byte,
    /// the lone surrogate by which Python's "surrogateescape" keeps such a byte of a file name).
    void path(std::string_view bytes);
    void value(bool flag);
    void null();

    /// The bytes as the text of a JSON string, quotes included.
    static std::string quote(std::string_view bytes);
    /// The UTF-8 text as the text of a JSON string, quotes included.
    static std::string quoteText(std::string_view utf8);
    /// The file name as the text of a JSON string, quotes included (see path()).
    static std::string quotePath(std::string_view bytes);

private:
    void beforeValue();
    void open(char bracket);
    void close(char bracket);

    std::ostream& m_out;
    std::vector<bool> m_emptyLevels;  // for each open container: nothing written in it yet
    bool m_afterKey = false;
};

}  // namespace lexmeld::cli
