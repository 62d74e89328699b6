#include "exchange/TextEncoder.h"

#include <algorithm>
#include <optional>

#include "exchange/Substitution.h"

namespace lexmeld {
namespace {

/// The length of the character that starts at `offset`: the UTF-8 length of `c`, or 1 for a byte
/// that is not valid UTF-8 (reported as U+FFFD).
std::size_t LengthAt(std::string_view utf8, std::size_t offset, char32_t c) {
    std::string form;
    AppendUtf8(form, c);
    return utf8.compare(offset, form.size(), form) == 0 ? form.size() : 1;
}

/// The characters of `text` in UTF-8.
std::string Utf8Of(std::u32string_view text) {
    std::string utf8;
    for (const char32_t c : text) {
        AppendUtf8(utf8, c);
    }
    return utf8;
}

/// "by \"...\"" (or in single quotes, when it holds a double one) for an ASCII substitute, "by ∙ U+2219"
/// for another (see ShownCharacter), "removed" for none.
Text Described(std::u32string_view substitute) {
    if (substitute.empty()) {
        return TrText("removed");
    }
    if (std::all_of(substitute.begin(), substitute.end(), [](char32_t c) { return c < 0x80; })) {
        const char quote = substitute.find(U'"') == std::u32string_view::npos ? '"' : '\'';
        return TrText("by %1", {quote + Utf8Of(substitute) + quote});
    }
    std::string named;
    for (const char32_t c : substitute) {
        named += (named.empty() ? "" : " ") + ShownCharacter(c);
    }
    return TrText("by %1", {named});
}

}  // namespace

std::vector<char32_t> TextEncoder::append(std::string_view utf8, std::string& out) {
    Encoded encoded = EncodeUtf8(m_codePage, utf8);
    if (encoded.unencodable.empty()) {
        out += encoded.bytes;
        return {};
    }
    std::vector<char32_t> failed;
    std::size_t done = 0;
    for (const Unencodable& bad : encoded.unencodable) {
        out += EncodeUtf8(m_codePage, utf8.substr(done, bad.offset - done)).bytes;
        done = bad.offset + LengthAt(utf8, bad.offset, bad.character);
        const std::optional<std::u32string_view> substitute =
            m_substitute ? SubstituteFor(m_codePage, bad.character) : std::nullopt;
        if (substitute) {
            for (const char32_t c : *substitute) {
                out += static_cast<char>(Encode(m_codePage, c).value_or('?'));
            }
            ++m_substituted[bad.character];
        } else {
            out += '?';
            failed.push_back(bad.character);
        }
    }
    out += EncodeUtf8(m_codePage, utf8.substr(done)).bytes;
    return failed;
}

Text TextEncoder::substitutedText() const {
    std::vector<Text> replaced;
    for (const auto& [character, count] : m_substituted) {
        const std::u32string_view substitute = SubstituteFor(m_codePage, character).value_or(U"");
        replaced.push_back(
            TrPlural("%1 %2 (once)", "%1 %2 (%3 times)", count,
                     {ShownCharacter(character), Described(substitute), std::to_string(count)}));
    }
    return Joined(replaced, ", ");
}

}  // namespace lexmeld
