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
std::string Described(std::u32string_view substitute) {
    if (substitute.empty()) {
        return "removed";
    }
    if (std::all_of(substitute.begin(), substitute.end(), [](char32_t c) { return c < 0x80; })) {
        const char quote = substitute.find(U'"') == std::u32string_view::npos ? '"' : '\'';
        return "by " + (quote + Utf8Of(substitute) + quote);
    }
    std::string named = "by";
    for (const char32_t c : substitute) {
        named += " " + ShownCharacter(c);
    }
    return named;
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

std::string TextEncoder::substitutedText() const {
    std::string text;
    for (const auto& [character, count] : m_substituted) {
        const std::u32string_view substitute = SubstituteFor(m_codePage, character).value_or(U"");
        text += (text.empty() ? "" : ", ") + ShownCharacter(character) + " " + Described(substitute) + " (" +
                (count == 1 ? std::string("once") : std::to_string(count) + " times") + ")";
    }
    return text;
}

}  // namespace lexmeld
