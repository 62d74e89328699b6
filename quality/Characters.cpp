#include "quality/Characters.h"

namespace lexmeld {

std::u32string DecodeText(CodePage codePage, std::string_view bytes) {
    std::u32string text;
    AppendDecoded(text, codePage, bytes);
    return text;
}

void AppendDecoded(std::u32string& out, CodePage codePage, std::string_view bytes) {
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[start + i] = Decode(codePage, static_cast<std::uint8_t>(bytes[i]));
    }
}

std::string ToUtf8(std::u32string_view text) {
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (const char32_t c : text) {
        AppendUtf8(utf8, c);
    }
    return utf8;
}

}  // namespace lexmeld
