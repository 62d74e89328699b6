#include "quality/PrintfCheck.h"

#include <array>

#include "quality/Characters.h"

namespace lexmeld {
namespace {

// pofilter finds placeholders with this regular expression:
//   %( (?P<boost_ord>\d+)%
//    | (?:(?P<ord>\d+)\$|\((?P<key>\w+)\))?
//      (?P<fullvar>[+#'-]*(?:\d+)?(?:\.\d+)?(hh\|h\|l\|ll)?(?P<type>[\w@])) )
// The functions below try its alternatives in the order the regular expression engine does,
// backtracking the same way, so that "%5" at the end of a text is found as width-less "%5" and
// "%1.5" as "%1". The length group is written with escaped bars, so it only ever matches the
// literal text "hh|h|l|ll", and "%ld" is "%l" followed by "d".

constexpr std::u32string_view kLengthLiteral = U"hh|h|l|ll";

std::size_t DigitsFrom(std::u32string_view s, std::size_t at) {
    std::size_t end = at;
    while (end < s.size() && IsDecimal(s[end])) {
        ++end;
    }
    return end;
}

/// The end of the placeholder's type character after the length group, or 0.
std::size_t TypeEnd(std::u32string_view s, std::size_t at) {
    return at < s.size() && (IsWord(s[at]) || s[at] == U'@') ? at + 1 : 0;
}

std::size_t AfterPrecision(std::u32string_view s, std::size_t at) {
    if (s.substr(at, kLengthLiteral.size()) == kLengthLiteral) {
        if (const std::size_t end = TypeEnd(s, at + kLengthLiteral.size())) {
            return end;
        }
    }
    return TypeEnd(s, at);
}

std::size_t AfterWidth(std::u32string_view s, std::size_t at) {
    if (at + 1 < s.size() && s[at] == U'.' && IsDecimal(s[at + 1])) {
        for (std::size_t end = DigitsFrom(s, at + 1); end > at + 1; --end) {
            if (const std::size_t found = AfterPrecision(s, end)) {
                return found;
            }
        }
    }
    return AfterPrecision(s, at);
}

/// The end of flags, width, precision, length and type starting at `at`, or 0 when there are none.
std::size_t DetailsEnd(std::u32string_view s, std::size_t at) {
    std::size_t flagsEnd = at;
    while (flagsEnd < s.size() &&
           (s[flagsEnd] == U'+' || s[flagsEnd] == U'#' || s[flagsEnd] == U'-' || s[flagsEnd] == U'\'')) {
        ++flagsEnd;
    }
    for (std::size_t flags = flagsEnd + 1; flags-- > at;) {
        for (std::size_t width = DigitsFrom(s, flags); width > flags; --width) {
            if (const std::size_t found = AfterWidth(s, width)) {
                return found;
            }
        }
        if (const std::size_t found = AfterWidth(s, flags)) {
            return found;
        }
    }
    return 0;
}

/// The placeholder that starts at the "%" at `at`, if there is one.
std::optional<PrintfVariable> VariableAt(std::u32string_view s, std::size_t at) {
    const std::size_t start = at + 1;
    const std::size_t digits = DigitsFrom(s, start);
    if (digits > start && digits < s.size() && s[digits] == U'%') {
        return PrintfVariable{s.substr(at, digits + 1 - at), s.substr(start, digits - start), {}, U"%"};
    }
    if (digits > start && digits < s.size() && s[digits] == U'$') {
        if (const std::size_t end = DetailsEnd(s, digits + 1)) {
            return PrintfVariable{s.substr(at, end - at), s.substr(start, digits - start), {},
                                  s.substr(digits + 1, end - digits - 1)};
        }
    }
    if (start < s.size() && s[start] == U'(') {
        std::size_t nameEnd = start + 1;
        while (nameEnd < s.size() && IsWord(s[nameEnd])) {
            ++nameEnd;
        }
        if (nameEnd > start + 1 && nameEnd < s.size() && s[nameEnd] == U')') {
            if (const std::size_t end = DetailsEnd(s, nameEnd + 1)) {
                return PrintfVariable{s.substr(at, end - at), {}, s.substr(start + 1, nameEnd - start - 1),
                                      s.substr(nameEnd + 1, end - nameEnd - 1)};
            }
        }
    }
    if (const std::size_t end = DetailsEnd(s, start)) {
        return PrintfVariable{s.substr(at, end - at), {}, {}, s.substr(start, end - start)};
    }
    return std::nullopt;
}

/// The number an order field stands for; a number too large to be a position gives 0.
std::size_t OrderNumber(std::u32string_view digits) {
    std::size_t number = 0;
    for (const char32_t c : digits) {
        if (number > 100000000) {
            return 0;
        }
        number = number * 10 + static_cast<std::size_t>(c - U'0');
    }
    return number;
}

}  // namespace

std::vector<PrintfVariable> FindPrintfVariables(std::u32string_view text) {
    std::vector<PrintfVariable> variables;
    for (std::size_t at = text.find(U'%'); at != std::u32string_view::npos;) {
        if (const std::optional<PrintfVariable> variable = VariableAt(text, at)) {
            variables.push_back(*variable);
            at = text.find(U'%', at + variable->text.size());
        } else {
            at = text.find(U'%', at + 1);
        }
    }
    return variables;
}

std::optional<Text> PrintfMismatch(std::u32string_view original, std::u32string_view translation) {
    const std::vector<PrintfVariable> first = FindPrintfVariables(original);
    const std::vector<PrintfVariable> second = FindPrintfVariables(translation);
    for (std::size_t i = 0; i < second.size(); ++i) {
        const PrintfVariable& wanted = second[i];
        if (!wanted.order.empty()) {
            // By order number: "%2$s" matches "%2$s", or the second placeholder when it has none.
            bool found = false;
            bool same = false;
            for (std::size_t j = 0; j < first.size(); ++j) {
                const bool matches = first[j].order.empty() ? OrderNumber(wanted.order) == j + 1
                                                            : first[j].order == wanted.order;
                if (matches) {
                    found = true;
                    same = same || first[j].details == wanted.details;
                }
            }
            if (!found) {
                return TrText("added printf variable %1", {ToUtf8(wanted.text)});
            }
            if (!same) {
                return TrText("changed printf variable %1", {ToUtf8(wanted.text)});
            }
        } else if (!wanted.name.empty()) {
            bool found = false;
            for (const PrintfVariable& candidate : first) {
                if (candidate.name == wanted.name) {
                    found = true;
                    if (candidate.details != wanted.details) {
                        return TrText("changed printf variable %1", {ToUtf8(wanted.text)});
                    }
                }
            }
            if (!found) {
                return TrText("added printf variable %1", {ToUtf8(wanted.text)});
            }
        } else if (i < first.size() && first[i].details != wanted.details) {
            return TrText("changed printf variable %1", {ToUtf8(wanted.text)});
        }
    }
    if (second.empty() && !first.empty()) {
        std::string list;
        for (std::size_t j = 0; j < first.size(); ++j) {
            list += (j == 0 ? "" : ", ") + ToUtf8(first[j].text);
        }
        return TrPlural("missing printf variable %1", "missing printf variable %1", first.size(), {list});
    }
    if (first.size() != second.size() && !second.empty()) {
        return TrPlural("%1 printf variables in the original, %2 in the translation",
                        "%1 printf variables in the original, %2 in the translation", first.size(),
                        {std::to_string(first.size()), std::to_string(second.size())});
    }
    return std::nullopt;
}

}  // namespace lexmeld
