#include "ui/DisplayDecoder.h"

namespace lexmeld::ui {

// Each character is looked up once here, so decoding a large buffer costs one look-up per byte.
DisplayDecoder::DisplayDecoder(CodePage codePage) : m_codePage(codePage) {
    for (std::size_t b = 0; b < m_chars.size(); ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        // Every character of the three code pages lies in the Basic Multilingual Plane.
        m_chars[b] = IsAssigned(codePage, byte) ? static_cast<char16_t>(Decode(codePage, byte)) : u'\uFFFD';
    }
}

QString DisplayDecoder::decode(std::string_view bytes) const {
    QString out;
    appendTo(out, bytes);
    return out;
}

void DisplayDecoder::appendTo(QString& out, std::string_view bytes) const {
    const qsizetype start = out.size();
    out.resize(start + static_cast<qsizetype>(bytes.size()));
    QChar* dest = out.data() + start;
    for (const char c : bytes) {
        *dest++ = QChar(m_chars[static_cast<unsigned char>(c)]);
    }
}

}  // namespace lexmeld::ui
