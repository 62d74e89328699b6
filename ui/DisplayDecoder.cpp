#include "ui/DisplayDecoder.h"

#include <iconv.h>

namespace lexmeld::ui {

namespace {

const char* iconvName(DisplayCodePage codePage) {
    switch (codePage) {
        case DisplayCodePage::Cp866:
            return "CP866";
        case DisplayCodePage::Koi8R:
            return "KOI8-R";
        case DisplayCodePage::Win1251:
            break;
    }
    return "CP1251";
}

constexpr char16_t kReplacement = u'\uFFFD';

}  // namespace

// The code pages are single-byte, so each byte is asked of iconv once and the answers are kept:
// decoding a large buffer then costs one look-up per byte.
DisplayDecoder::DisplayDecoder(DisplayCodePage codePage) : m_codePage(codePage) {
    for (std::size_t b = 0; b < 0x80; ++b) {
        m_chars[b] = static_cast<char16_t>(b);
    }
    for (std::size_t b = 0x80; b < 0x100; ++b) {
        m_chars[b] = kReplacement;
    }
    iconv_t cd = ::iconv_open("UTF-16LE", iconvName(codePage));
    if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr): iconv's failure value
        return;
    }
    for (std::size_t b = 0; b < 0x100; ++b) {
        char in[1] = {static_cast<char>(b)};
        unsigned char out[4] = {};
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = sizeof in;
        std::size_t outLeft = sizeof out;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
            sizeof out - outLeft == 2) {
            m_chars[b] = static_cast<char16_t>(out[0] | (out[1] << 8));
        } else {
            m_chars[b] = b < 0x80 ? static_cast<char16_t>(b) : kReplacement;
        }
    }
    ::iconv_close(cd);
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
