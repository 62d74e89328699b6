#include "quality/TextChecks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "quality/Characters.h"
#include "quality/PrintfCheck.h"
#include "quality/TextQuote.h"
#include "quality/TextRules.h"
#include "quality/XmlTagsCheck.h"

namespace lexmeld {
namespace {

using Problem = std::optional<Text>;

bool HasAlnum(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), IsAlnum);
}

bool SameInSmallLetters(std::u32string_view a, std::u32string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char32_t x, char32_t y) {
               return ToLower(x) == ToLower(y);
           });
}

/// The formats that tell what two texts have at one edge (marked with TrNoop): when only the
/// translation has something there (%1), when both have (%1, %2), and when only the original has (%1).
struct EdgeTexts {
    const char* onlyTranslation;
    const char* both;
    const char* onlyOriginal;
};

constexpr EdgeTexts kStartBlanks = {
    TrNoop("the original has no blank at the start, the translation starts with %1"),
    TrNoop("the original starts with %1, the translation with %2"),
    TrNoop("the original starts with %1, the translation has no blank at the start")};
constexpr EdgeTexts kEndBlanks = {TrNoop("the original has no blank at the end, the translation ends in %1"),
                                  TrNoop("the original ends in %1, the translation in %2"),
                                  TrNoop("the original ends in %1, the translation has no blank at the end")};
constexpr EdgeTexts kStartMarks = {
    TrNoop("the original has no punctuation at the start, the translation starts with %1"),
    TrNoop("the original starts with %1, the translation with %2"),
    TrNoop("the original starts with %1, the translation has no punctuation at the start")};
constexpr EdgeTexts kEndMarks = {TrNoop("the original has no final punctuation, the translation ends in %1"),
                                 TrNoop("the original ends in %1, the translation in %2"),
                                 TrNoop("the original ends in %1, the translation has no final punctuation")};

/// What the texts have at one edge: "the original ends in \".\", the translation in \"!\"".
Text AtTheEdge(const EdgeTexts& texts, std::u32string_view original, std::u32string_view translation) {
    if (original.empty()) {
        return TrText(texts.onlyTranslation, {QuoteText(translation)});
    }
    if (translation.empty()) {
        return TrText(texts.onlyOriginal, {QuoteText(original)});
    }
    return TrText(texts.both, {QuoteText(original), QuoteText(translation)});
}

Problem Unchanged(std::u32string_view original, std::u32string_view translation) {
    const std::u32string_view a = Strip(original);
    const std::u32string_view b = Strip(translation);
    if (a.size() < 2 || !SameInSmallLetters(a, b)) {
        return std::nullopt;
    }
    // Text that has nothing to put in capitals (numbers, codes, names in capitals) may stay as it is.
    const bool nothingToCapitalise = std::all_of(a.begin(), a.end(), [](char32_t c) { return ToUpper(c) == c; });
    if (!nothingToCapitalise || a != b) {
        return TrText("the translation is the same as the original");
    }
    return std::nullopt;
}

Problem Long(std::u32string_view original, std::u32string_view translation) {
    const std::size_t a = Strip(original).size();
    const std::size_t b = Strip(translation).size();
    // The ratio is worked out in floating point as pofilter does, so the edges fall alike.
    if ((a > 0 && static_cast<double>(a) < static_cast<double>(b) * 0.1) || (a == 1 && b > 1)) {
        return TrPlural("the translation is much longer than the original (%1 character, %2)",
                        "the translation is much longer than the original (%1 characters, %2)", b,
                        {std::to_string(b), std::to_string(a)});
    }
    return std::nullopt;
}

Problem Short(std::u32string_view original, std::u32string_view translation) {
    const std::size_t a = Strip(original).size();
    const std::size_t b = Strip(translation).size();
    if ((a > 0 && b > 0 && static_cast<double>(b) < static_cast<double>(a) * 0.1) || (a > 1 && b == 1)) {
        return TrPlural("the translation is much shorter than the original (%1 character, %2)",
                        "the translation is much shorter than the original (%1 characters, %2)", b,
                        {std::to_string(b), std::to_string(a)});
    }
    return std::nullopt;
}

Problem Escapes(std::u32string_view original, std::u32string_view translation) {
    if (CountOf(original, U"\\") == CountOf(translation, U"\\") &&
        CountOf(original, U"\\\\") == CountOf(translation, U"\\\\")) {
        return std::nullopt;
    }
    return TrText("backslashes differ: %1 in the original, %2 in the translation",
                  {std::to_string(CountOf(original, U"\\")), std::to_string(CountOf(translation, U"\\"))});
}

Problem DoubleSpacing(std::u32string_view original, std::u32string_view translation) {
    const std::size_t a = CountOf(original, U"  ");
    const std::size_t b = CountOf(translation, U"  ");
    if (a == b) {
        return std::nullopt;
    }
    return TrPlural("%1 double space in the original, %2 in the translation",
                    "%1 double spaces in the original, %2 in the translation", a,
                    {std::to_string(a), std::to_string(b)});
}

Problem StartWhitespace(std::u32string_view original, std::u32string_view translation) {
    const std::u32string_view a = LeadingSpace(original);
    const std::u32string_view b = LeadingSpace(translation);
    if (a == b) {
        return std::nullopt;
    }
    return AtTheEdge(kStartBlanks, a, b);
}

Problem EndWhitespace(std::u32string_view original, std::u32string_view translation) {
    const std::u32string_view a = TrailingSpace(original);
    const std::u32string_view b = TrailingSpace(translation);
    if (a == b) {
        return std::nullopt;
    }
    return AtTheEdge(kEndBlanks, a, b);
}

bool IsEndMark(char32_t c) {
    static constexpr std::u32string_view kSentenceEnds = U".!?…։؟।。！？።\u06d4:";
    return kSentenceEnds.find(c) != std::u32string_view::npos || IsSpace(c);
}

/// The sentence-end marks and blanks a text ends with, no-break spaces made plain.
std::u32string EndMarks(std::u32string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsEndMark(text[text.size() - 1 - n])) {
        ++n;
    }
    std::u32string marks(text.substr(text.size() - n));
    std::replace(marks.begin(), marks.end(), U'\u00A0', U' ');
    return marks;
}

Problem EndPunctuation(std::u32string_view original, std::u32string_view translation) {
    const std::u32string a = EndMarks(StripEnd(original));
    const std::u32string b = EndMarks(StripEnd(translation));
    if (a == b) {
        return std::nullopt;
    }
    return AtTheEdge(kEndMarks, a, b);
}

// Words with an apostrophe inside ("don't") lose it before the start of a text is compared, so that
// such a word is not taken for an opening quote. The replacement follows pofilter's own, quirks and
// all: every occurrence of "'n" and "'t" and every word'word is replaced by its letters and digits,
// in order of position, even where they overlap.
std::u32string WithoutWordApostrophes(std::u32string_view text) {
    if (text.find(U'\'') == std::u32string_view::npos) {
        return std::u32string(text);
    }
    struct Occurrence {
        std::size_t at;
        std::size_t length;
        std::u32string replacement;
    };
    std::vector<Occurrence> found;
    auto lettersOf = [](std::u32string_view word) {
        std::u32string kept;
        std::copy_if(word.begin(), word.end(), std::back_inserter(kept), IsAlnum);
        return kept;
    };
    for (const std::u32string_view word : {std::u32string_view(U"'n"), std::u32string_view(U"'t")}) {
        for (std::size_t at = text.find(word); at != std::u32string_view::npos; at = text.find(word, at + 1)) {
            found.push_back({at, word.size(), lettersOf(word)});
        }
    }
    for (std::size_t start = 0; start < text.size();) {
        if (!IsWord(text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && IsWord(text[end])) {
            ++end;
        }
        std::size_t after = end + 1;
        while (after < text.size() && IsWord(text[after])) {
            ++after;
        }
        if (end < text.size() && text[end] == U'\'' && after > end + 1) {
            found.push_back({start, after - start, lettersOf(text.substr(start, after - start))});
            start = after;
        } else {
            start = end;
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Occurrence& x, const Occurrence& y) { return x.at < y.at; });
    std::u32string result;
    std::size_t last = 0;
    for (const Occurrence& occurrence : found) {
        if (occurrence.at > last) {
            result.append(text, last, occurrence.at - last);
        }
        result += occurrence.replacement;
        last = occurrence.at + occurrence.length;
    }
    if (last < text.size()) {
        result.append(text, last);
    }
    return result;
}

std::u32string_view LeadingMarks(std::u32string_view text) {
    std::size_t n = 0;
    while (n < text.size() && (IsPunctuation(text[n]) || IsSpace(text[n]))) {
        ++n;
    }
    return text.substr(0, n);
}

std::u32string StartMarks(std::u32string_view text) {
    // Without an apostrophe or a "<" there is nothing to take out first.
    if (std::none_of(text.begin(), text.end(), [](char32_t c) { return c == U'\'' || c == U'<'; })) {
        return std::u32string(LeadingMarks(text));
    }
    return std::u32string(LeadingMarks(WithoutTags(WithoutWordApostrophes(text))));
}

Problem StartPunctuation(std::u32string_view original, std::u32string_view translation) {
    const std::u32string a = StartMarks(original);
    const std::u32string b = StartMarks(translation);
    if (a == b) {
        return std::nullopt;
    }
    return AtTheEdge(kStartMarks, a, b);
}

/// How many times each bracket of kBrackets a text has, counted in one pass.
constexpr std::u32string_view kBrackets = U"()[]{}";
using BracketCounts = std::array<std::ptrdiff_t, 6>;

BracketCounts CountBrackets(std::u32string_view text) {
    BracketCounts counts{};
    for (const char32_t c : text) {
        switch (c) {
            case U'(':
                ++counts[0];
                break;
            case U')':
                ++counts[1];
                break;
            case U'[':
                ++counts[2];
                break;
            case U']':
                ++counts[3];
                break;
            case U'{':
                ++counts[4];
                break;
            case U'}':
                ++counts[5];
                break;
            default:
                break;
        }
    }
    return counts;
}

/// The brackets the translation leaves open, or closes without an opening one, where the original
/// does not: "\"(\" left open", "\")\" without its \"(\" (2 times)", or, where the original itself
/// does, "\"(\" and \")\" do not pair up as in the original".
Text Unbalanced(const BracketCounts& original, const BracketCounts& translation) {
    std::vector<Text> unbalanced;
    for (std::size_t pair = 0; pair < kBrackets.size(); pair += 2) {
        const auto balance = [pair](const BracketCounts& counts) { return counts[pair] - counts[pair + 1]; };
        const auto own = balance(translation);
        if (own == balance(original)) {
            continue;
        }
        const std::string open = "\"" + std::string(1, static_cast<char>(kBrackets[pair])) + "\"";
        const std::string close = "\"" + std::string(1, static_cast<char>(kBrackets[pair + 1])) + "\"";
        const auto times = static_cast<unsigned long>(own > 0 ? own : -own);
        if (balance(original) != 0) {
            unbalanced.push_back(TrText("%1 and %2 do not pair up as in the original", {open, close}));
        } else if (own > 0) {
            unbalanced.push_back(times > 1 ? TrPlural("%1 left open (%2 times)", "%1 left open (%2 times)",
                                                      times, {open, std::to_string(times)})
                                           : TrText("%1 left open", {open}));
        } else {
            unbalanced.push_back(times > 1 ? TrPlural("%1 without its %2 (%3 times)",
                                                      "%1 without its %2 (%3 times)", times,
                                                      {close, open, std::to_string(times)})
                                           : TrText("%1 without its %2", {close, open}));
        }
    }
    return Joined(unbalanced, ", ");
}

/// With `counts`, every bracket the translation has more or fewer times than the original, as
/// pofilter finds them; otherwise only the unbalanced ones.
Problem Brackets(std::u32string_view original, std::u32string_view translation, bool counts) {
    const BracketCounts a = CountBrackets(original);
    const BracketCounts b = CountBrackets(translation);
    if (!counts) {
        Text unbalanced = Unbalanced(a, b);
        return unbalanced.empty() ? Problem() : Problem(TrText("unbalanced: %1", {std::move(unbalanced)}));
    }
    std::string missing;
    std::string added;
    // In pofilter's order: square, curly, round.
    for (const std::size_t at : {2, 3, 4, 5, 0, 1}) {
        std::string& list = b[at] < a[at] ? missing : added;
        if (a[at] != b[at]) {
            list += (list.empty() ? "\"" : ", \"") + std::string(1, static_cast<char>(kBrackets[at])) + "\"";
        }
    }
    if (missing.empty() && added.empty()) {
        return std::nullopt;
    }
    if (added.empty()) {
        return TrText("missing %1", {missing});
    }
    return missing.empty() ? TrText("added %1", {added}) : TrText("missing %1; added %2", {missing, added});
}

/// The numbers of a text as pofilter takes them: runs of digits, with the points and degree signs
/// inside or after them (a point is kept only when a digit follows).
std::vector<std::u32string> NumbersIn(std::u32string_view text) {
    std::vector<std::u32string> numbers;
    bool inNumber = false;
    std::u32string number;
    std::u32string points;
    for (const char32_t c : text) {
        if (IsDigit(c)) {
            inNumber = true;
        } else if (inNumber && c != U'.' && c != U'°') {
            inNumber = false;
            if (!number.empty()) {
                numbers.push_back(number);
            }
            number.clear();
        }
        if (inNumber) {
            if (c == U'°') {
                number += c;
            } else if (c == U'.') {
                points += c;
            } else {
                number += points;
                number += c;
                points.clear();
            }
        } else {
            points.clear();
        }
    }
    if (inNumber && !number.empty()) {
        numbers.push_back(number);
    }
    return numbers;
}

// Only the numbers of the original are counted: a number the translation adds is not a finding.
Problem Numbers(std::u32string_view original, std::u32string_view translation) {
    std::vector<Text> differences;
    std::vector<std::u32string> told;
    for (const std::u32string& number : NumbersIn(original)) {
        const std::size_t a = CountOf(original, number);
        const std::size_t b = CountOf(translation, number);
        if (a != b && std::find(told.begin(), told.end(), number) == told.end()) {
            told.push_back(number);
            differences.push_back(TrPlural("%1 appears %2 time in the original, %3 in the translation",
                                           "%1 appears %2 times in the original, %3 in the translation", a,
                                           {ToUtf8(number), std::to_string(a), std::to_string(b)}));
        }
    }
    return differences.empty() ? Problem() : Problem(Joined(differences, "; "));
}

// pofilter tells three states apart here: nothing left after the leading blanks and punctuation
// (an empty string in Python), a capital, and anything else. Empty matches only empty.
enum class Start : std::uint8_t { Nothing, Capital, Other };

std::u32string_view AfterLeadingMarks(std::u32string_view text) {
    const std::u32string_view stripped = StripStart(text);
    std::size_t n = 0;
    while (n < stripped.size() && IsPunctuation(stripped[n])) {
        ++n;
    }
    return stripped.substr(n);
}

Start StartOf(std::u32string_view text) {
    const std::u32string_view rest = AfterLeadingMarks(text);
    return rest.empty() ? Start::Nothing : IsUpper(rest.front()) ? Start::Capital : Start::Other;
}

bool StartsWithDigit(std::u32string_view text) {
    const std::u32string_view rest = AfterLeadingMarks(text);
    return !rest.empty() && IsDigit(rest.front());
}

Problem StartCaps(std::u32string_view original, std::u32string_view translation) {
    if (original.size() > 1 && translation.size() > 1) {
        const Start a = StartOf(original);
        const Start b = StartOf(translation);
        if (a == b || StartsWithDigit(original) || StartsWithDigit(translation)) {
            return std::nullopt;
        }
        if (a == Start::Capital) {
            return TrText("the original starts with a capital, the translation does not");
        }
        if (b == Start::Capital) {
            return TrText("the translation starts with a capital, the original does not");
        }
        return TrText("different capitalisation at the start");
    }
    if (original.empty() != translation.empty()) {
        return TrText("different capitalisation at the start: one of the texts is empty");
    }
    return std::nullopt;
}

/// Which checks pofilter leaves out for a pair after one of its preliminary checks failed.
CheckSet Skipped(std::u32string_view original, std::u32string_view translation) {
    CheckSet skipped;
    auto skip = [&skipped](std::initializer_list<Check> checks) {
        for (const Check check : checks) {
            skipped.add(check);
        }
    };
    const bool originalHasText = !Strip(original).empty();
    // "untranslated" (a translation "_:" begins is a KDE comment and counts as empty) and "blank".
    const bool untranslated = originalHasText && (translation.empty() || translation.starts_with(U"_:"));
    const bool blank = originalHasText && !translation.empty() && Strip(translation).empty();
    if (untranslated || blank) {
        skip({Check::Printf, Check::Brackets, Check::Endpunc, Check::Startpunc, Check::Startwhitespace,
              Check::Endwhitespace, Check::Doublespacing, Check::Numbers, Check::Startcaps, Check::Escapes,
              Check::Xmltags});
    } else {
        // "purepunc": an original of punctuation only must stay as it is; a translation of
        // punctuation only needs an original like it.
        const bool originalPunctuation = !original.empty() && !HasAlnum(original);
        if (originalPunctuation ? original != translation : !translation.empty() && !HasAlnum(translation)) {
            skip({Check::Startcaps});
        }
        if (EndWhitespace(original, translation)) {
            skip({Check::Endpunc});
        }
        if (StartWhitespace(original, translation)) {
            skip({Check::Startpunc});
        }
    }
    // "compendiumconflicts": a translation merged from disagreeing sources. The checks of blanks at
    // the ends have had their turn before it.
    if (translation.find(U"#-#-#-#-#") != std::u32string_view::npos) {
        skip({Check::Printf, Check::Brackets, Check::Endpunc, Check::Startpunc, Check::Doublespacing,
              Check::Numbers, Check::Startcaps, Check::Escapes, Check::Long, Check::Xmltags});
    }
    return skipped;
}

using CheckFunction = Problem (*)(std::u32string_view, std::u32string_view);

constexpr std::array<std::pair<Check, CheckFunction>, 14> kChecks = {{
    {Check::Unchanged, Unchanged},
    {Check::Printf, [](std::u32string_view a, std::u32string_view b) { return PrintfMismatch(a, b); }},
    {Check::Brackets, [](std::u32string_view a, std::u32string_view b) { return Brackets(a, b, true); }},
    {Check::Endpunc, EndPunctuation},
    {Check::Startpunc, StartPunctuation},
    {Check::Startwhitespace, StartWhitespace},
    {Check::Endwhitespace, EndWhitespace},
    {Check::Doublespacing, DoubleSpacing},
    {Check::Numbers, Numbers},
    {Check::Startcaps, StartCaps},
    {Check::Escapes, Escapes},
    {Check::Long, Long},
    {Check::Short, Short},
    {Check::Xmltags, [](std::u32string_view a, std::u32string_view b) { return XmlTagsMismatch(a, b); }},
}};

/// Which of the few characters some checks start from a text holds, so that a check with nothing to
/// start from in either text is known to find nothing without its own pass over them.
struct Marks {
    static constexpr unsigned kPercent = 1;
    static constexpr unsigned kBracket = 2;
    static constexpr unsigned kBackslash = 4;
    static constexpr unsigned kDigit = 8;
    static constexpr unsigned kTagOpen = 16;
    static constexpr unsigned kDoubleSpace = 32;

    explicit Marks(std::u32string_view text) {
        char32_t previous = 0;
        for (const char32_t c : text) {
            if (c < 0x80) {
                bits |= kAscii[c];
                bits |= c == U' ' && previous == U' ' ? kDoubleSpace : 0;
            } else {
                bits |= IsDigit(c) ? kDigit : 0;
            }
            previous = c;
        }
    }

    unsigned bits = 0;

private:
    static constexpr std::array<unsigned char, 0x80> kAscii = [] {
        std::array<unsigned char, 0x80> marks{};
        marks['%'] = kPercent;
        for (const char c : {'(', ')', '[', ']', '{', '}'}) {
            marks[static_cast<unsigned char>(c)] = kBracket;
        }
        marks['\\'] = kBackslash;
        for (char c = '0'; c <= '9'; ++c) {
            marks[static_cast<unsigned char>(c)] = kDigit;
        }
        marks['<'] = kTagOpen;
        return marks;
    }();
};

/// True when `check` cannot find anything in texts with these marks: a printf check without a "%",
/// brackets without a bracket, escapes without a backslash, numbers without a digit in the original,
/// xmltags without a "<" and doublespacing without two blanks in a row, in either text.
bool NothingToFind(Check check, const Marks& original, const Marks& translation) {
    const unsigned either = original.bits | translation.bits;
    switch (check) {
        case Check::Printf:
            return (either & Marks::kPercent) == 0;
        case Check::Brackets:
            return (either & Marks::kBracket) == 0;
        case Check::Escapes:
            return (either & Marks::kBackslash) == 0;
        case Check::Numbers:
            return (original.bits & Marks::kDigit) == 0;
        case Check::Xmltags:
            return (either & Marks::kTagOpen) == 0;
        case Check::Doublespacing:
            return (either & Marks::kDoubleSpace) == 0;
        default:
            return false;
    }
}

}  // namespace

std::vector<TextFinding> CheckTexts(std::u32string_view original, std::u32string_view translation,
                                    const CheckSet& checks) {
    std::vector<TextFinding> findings;
    const CheckSet skipped = Skipped(original, translation);
    const Marks originalMarks(original);
    const Marks translationMarks(translation);
    for (const auto& [check, function] : kChecks) {
        if (!checks.has(check) || skipped.has(check) || NothingToFind(check, originalMarks, translationMarks)) {
            continue;
        }
        Problem problem = check == Check::Brackets && !checks.countsBrackets()
                              ? Brackets(original, translation, false)
                              : function(original, translation);
        if (problem) {
            findings.push_back({check, std::move(*problem)});
        }
    }
    return findings;
}

}  // namespace lexmeld
