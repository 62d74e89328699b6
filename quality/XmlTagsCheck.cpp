#include "quality/XmlTagsCheck.h"

#include "quality/Characters.h"
#include "quality/TextRules.h"

namespace lexmeld {
namespace {

// A tag as pofilter compares it: its name, then one entry per attribute. An entry is (tag, name,
// value); the name and value are absent for the tag's own entry, and the tag is absent in the
// entries of attributes whose values may be translated.
struct TagEntry {
    std::optional<std::u32string> tag;
    std::optional<std::u32string> attribute;
    std::optional<std::u32string> value;
    bool operator==(const TagEntry&) const = default;
};

/// The name of a tag: the word characters and "/" after "<" and any blanks, and a "/" when the tag
/// ends in "/>" (blanks allowed between), as in "br/".
std::u32string TagName(std::u32string_view tag) {
    std::size_t start = 1;
    while (start < tag.size() && IsSpace(tag[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < tag.size() && (IsWord(tag[end]) || tag[end] == U'/')) {
        ++end;
    }
    std::u32string name(tag.substr(start, end - start));
    std::size_t beforeBlanks = tag.size() - 1;
    while (beforeBlanks > end && IsSpace(tag[beforeBlanks - 1])) {
        --beforeBlanks;
    }
    if (beforeBlanks > end && tag[beforeBlanks - 1] == U'/') {
        name += U'/';
    }
    return name;
}

/// The end of a quoted attribute value starting at `at` (`quote`, or a backslash and `quote`),
/// running to the first `quote` (or backslash and `quote`) on the same line; 0 when there is none.
std::size_t QuotedEnd(std::u32string_view tag, std::size_t at, char32_t quote) {
    std::size_t open = at;
    if (open < tag.size() && tag[open] == U'\\') {
        ++open;
    }
    if (open >= tag.size() || tag[open] != quote) {
        return 0;
    }
    for (std::size_t q = open + 1; q < tag.size(); ++q) {
        if (tag[q] == U'\\' && q + 1 < tag.size() && tag[q + 1] == quote) {
            return q + 2;
        }
        if (tag[q] == quote) {
            return q + 1;
        }
        if (tag[q] == U'\n') {
            return 0;
        }
    }
    return 0;
}

void AddEntries(std::u32string_view tag, std::vector<TagEntry>& entries) {
    const std::u32string name = TagName(tag);
    entries.push_back({name, std::nullopt, std::nullopt});
    // Attributes: a blank, a name of word characters (maybe none), "=", a quoted value.
    for (std::size_t at = 0; at < tag.size(); ++at) {
        if (tag[at] != U' ') {
            continue;
        }
        std::size_t nameEnd = at + 1;
        while (nameEnd < tag.size() && IsWord(tag[nameEnd])) {
            ++nameEnd;
        }
        if (nameEnd >= tag.size() || tag[nameEnd] != U'=') {
            continue;
        }
        std::size_t valueEnd = QuotedEnd(tag, nameEnd + 1, U'"');
        if (valueEnd == 0) {
            valueEnd = QuotedEnd(tag, nameEnd + 1, U'\'');
        }
        if (valueEnd == 0) {
            continue;
        }
        const std::u32string attribute(tag.substr(at + 1, nameEnd - at - 1));
        // The value without its first and last character.
        const std::u32string_view quoted = tag.substr(nameEnd + 1, valueEnd - nameEnd - 1);
        std::u32string value(quoted.substr(1, quoted.size() - 2));
        if (name == U"img" && attribute == U"alt") {
            entries.push_back({name, attribute, std::nullopt});
        } else if (attribute == U"title" || attribute == U"dir" || attribute == U"lang") {
            entries.push_back({std::nullopt, attribute, std::nullopt});
        } else {
            entries.push_back({name, attribute, std::move(value)});
        }
        at = valueEnd - 1;
    }
}

std::vector<TagEntry> EntriesOf(const std::vector<std::u32string_view>& tags) {
    std::vector<TagEntry> entries;
    for (const std::u32string_view tag : tags) {
        AddEntries(tag, entries);
    }
    return entries;
}

Text TagList(const std::vector<std::u32string_view>& tags) {
    constexpr std::size_t kListed = 6;
    if (tags.empty()) {
        return TrText("none");
    }
    return ShortList(
        tags.size(), kListed, " ", [&tags](std::size_t i) { return Text(ToUtf8(tags[i])); }, LeftOut::Elided);
}

}  // namespace

std::vector<std::u32string_view> FindTags(std::u32string_view text) {
    std::vector<std::u32string_view> tags;
    ForEachTag(text, [&tags](std::u32string_view tag) { tags.push_back(tag); });
    return tags;
}

std::optional<Text> XmlTagsMismatch(std::u32string_view original, std::u32string_view translation) {
    const std::vector<std::u32string_view> first = FindTags(original);
    const std::vector<std::u32string_view> second = FindTags(translation);
    if (first.empty()) {
        if (second.empty()) {
            return std::nullopt;
        }
        return TrText("XML tags added: %1", {TagList(second)});
    }
    if (first.front().size() == original.size() && first.front().find(U'=') == std::u32string_view::npos) {
        return std::nullopt;
    }
    if (EntriesOf(first) == EntriesOf(second)) {
        return std::nullopt;
    }
    return TrText("different XML tags: %1 in the original, %2 in the translation",
                  {TagList(first), TagList(second)});
}

}  // namespace lexmeld
