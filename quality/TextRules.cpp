#include "quality/TextRules.h"

#include "quality/Characters.h"

namespace lexmeld {
namespace {

// pofilter's punctuation: common ASCII marks, quotation marks, inverted marks, Arabic, CJK, Indic,
// Ethiopic and miscellaneous signs.
constexpr std::u32string_view kPunctuation =
    U".,;:!?-@#$%^*_()[]{}/\\'`\"<>"
    U"‘’‛“”„‟′″‴‵‶‷‹›«»"
    U"¿¡"
    U"،؟؛÷"
    U"。、，；！？「」『』【】"
    U"।॥॰"
    U"።፤፣"
    U"…±°¹²³·©®×£¥€";

}  // namespace

std::u32string_view StripStart(std::u32string_view text) {
    return text.substr(LeadingSpace(text).size());
}

std::u32string_view StripEnd(std::u32string_view text) {
    return text.substr(0, text.size() - TrailingSpace(text).size());
}

std::u32string_view Strip(std::u32string_view text) {
    return StripEnd(StripStart(text));
}

std::u32string_view LeadingSpace(std::u32string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsSpace(text[n])) {
        ++n;
    }
    return text.substr(0, n);
}

std::u32string_view TrailingSpace(std::u32string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsSpace(text[text.size() - 1 - n])) {
        ++n;
    }
    return text.substr(text.size() - n);
}

std::size_t CountOf(std::u32string_view text, std::u32string_view needle) {
    if (needle.empty()) {
        return text.size() + 1;
    }
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::u32string_view::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

bool IsPunctuation(char32_t c) {
    return kPunctuation.find(c) != std::u32string_view::npos;
}

std::u32string WithoutTags(std::u32string_view text) {
    std::u32string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t open = text.find(U'<'); open != std::u32string_view::npos;) {
        const std::size_t close = text.find(U'>', open + 1);
        if (close == std::u32string_view::npos) {
            break;
        }
        if (close == open + 1) {
            open = text.find(U'<', open + 1);
            continue;
        }
        result.append(text, from, open - from);
        from = close + 1;
        open = text.find(U'<', from);
    }
    result.append(text, from);
    return result;
}

}  // namespace lexmeld
