/*
 * Chooses replacements for typographic characters from one fixed table, which also yields the help
 * text, so the two agree. A lookup finds the character's group and tries its substitutes in order
 * until the code page can hold one completely. The order within a group therefore decides the
 * result.
 */
#include "exchange/Substitution.h"

#include <algorithm>
#include <array>

namespace lexmeld {
namespace {

/// A group of characters with the same substitutes, best first (unused places empty).
struct Group {
    // Used for the help text only; the lookup goes by `characters`, so both must be changed
    // together.
    const char* about;
    std::u32string_view characters;
    // An unset place is skipped, while a set but empty text is a real substitute that drops the
    // character.
    std::array<std::optional<std::u32string_view>, 3> substitutes;
};

// Typographic characters that translators' tools put into texts and that some of the three code
// pages lack. The code page's own nearest character is tried before an ASCII one.
constexpr std::array<Group, 12> kGroups = {{
    {"hyphens \u2010 \u2011, en dash \u2013, minus sign \u2212", U"\u2010\u2011\u2013\u2212", {U"-"}},
    {"figure dash \u2012", U"\u2012", {U"\u2013", U"-"}},
    {"em dash \u2014", U"\u2014", {U"-"}},
    {"horizontal bar \u2015", U"\u2015", {U"\u2014", U"-"}},
    {"single quotes \u2018 \u2019 \u201A \u201B \u2039 \u203A",
     U"\u2018\u2019\u201A\u201B\u2039\u203A",
     {U"'"}},
    {"double quotes \u201C \u201D \u201E \u201F \u00AB \u00BB",
     U"\u201C\u201D\u201E\u201F\u00AB\u00BB",
     {U"\""}},
    {"ellipsis \u2026", U"\u2026", {U"..."}},
    {"no-break space", U"\u00A0", {U" "}},
    {"narrow and figure no-break spaces", U"\u202F\u2007", {U"\u00A0", U" "}},
    {"en, em, thin and other spaces",
     U"\u2002\u2003\u2004\u2005\u2006\u2008\u2009\u200A\u205F\u3000",
     {U" "}},
    {"bullet \u2022", U"\u2022", {U"\u2219", U"\u00B7", U"*"}},
    {"soft hyphen, zero-width space, word joiner, byte order mark", U"\u00AD\u200B\u2060\uFEFF", {U""}},
}};

// True for an empty text, which is why the group of invisible characters can be dropped in every
// code page.
bool Holds(CodePage codePage, std::u32string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [codePage](char32_t c) { return Encode(codePage, c).has_value(); });
}

// Blanks and the empty text are put into words, as they could not be seen between quotes.
std::string Shown(std::u32string_view substitute) {
    if (substitute.empty()) {
        return "nothing";
    }
    if (substitute == U" ") {
        return "a blank";
    }
    if (substitute == U"\u00A0") {
        return "a no-break space";
    }
    std::string utf8;
    for (const char32_t c : substitute) {
        AppendUtf8(utf8, c);
    }
    // A substitute that is itself a double quote is shown in single ones: '"'.
    const char quote = utf8.find('"') == std::string::npos ? '"' : '\'';
    return quote + utf8 + quote;
}

}  // namespace

// U+2015 gives an em dash in win1251, which has one, but "-" in dos866, which does not. The views
// returned point to literals and stay valid.
std::optional<std::u32string_view> SubstituteFor(CodePage codePage, char32_t c) {
    for (const Group& group : kGroups) {
        if (group.characters.find(c) == std::u32string_view::npos) {
            continue;
        }
        for (const std::optional<std::u32string_view>& substitute : group.substitutes) {
            if (substitute && Holds(codePage, *substitute)) {
                return substitute;
            }
        }
        // The first group with the character decides; later groups are not tried.
        return std::nullopt;
    }
    return std::nullopt;
}

// Knows no code page, so it lists each group's whole chain, joined by ", else ", and not the
// substitute that would be chosen.
std::string SubstitutionTable() {
    std::string table;
    for (const Group& group : kGroups) {
        std::string becomes;
        for (const std::optional<std::u32string_view>& substitute : group.substitutes) {
            if (substitute) {
                becomes += (becomes.empty() ? "" : ", else ") + Shown(*substitute);
            }
        }
        table += "  " + std::string(group.about) + ": " + becomes + "\n";
    }
    return table;
}

}  // namespace lexmeld
