#include "cli/JsonWriter.h"

namespace lexmeld::cli {

std::string JsonWriter::quote(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (byte) {
            case '"':
                text += "\\\"";
                break;
            case '\\':
                text += "\\\\";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\t':
                text += "\\t";
                break;
            default:
                if (byte < 0x20 || byte >= 0x7F) {
                    text += "\\u00";
                    text += kHex[byte >> 4];
                    text += kHex[byte & 0xF];
                } else {
                    text += ch;
                }
        }
    }
    text += '"';
    return text;
}

void JsonWriter::beforeValue() {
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
    beforeValue();
    m_out << bracket;
    m_emptyLevels.push_back(true);
}

void JsonWriter::close(char bracket) {
    const bool empty = m_emptyLevels.back();
    m_emptyLevels.pop_back();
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
