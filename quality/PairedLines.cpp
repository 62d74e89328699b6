#include "quality/PairedLines.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <string>
#include <optional>

#include "common/Error.h"
#include "common/Text.h"
#include "messages/MessageKey.h"
#include "quality/CharacterTable.h"
#include "quality/Characters.h"
#include "quality/MessageLine.h"
#include "quality/RadixSort.h"

namespace lexmeld {
namespace {

// Key codes: a decimal number as written in canonical form (no sign, no leading zero) is its value,
// which keeps the codes of the usual keys small and quick to sort; a key of up to seven other bytes is
// those bytes and its length; a longer one is a hash, whose keys are compared.
constexpr std::uint64_t kRawKey = std::uint64_t{1} << 62;
constexpr std::uint64_t kHashedKey = std::uint64_t{1} << 63;
constexpr std::uint32_t kComparable = std::uint32_t{1} << 31;
constexpr std::uint32_t kBlank = std::uint32_t{1} << 31;

std::uint64_t KeyCode(std::string_view key) {
    if (!key.empty() && key.size() <= 18 && (key[0] != '0' || key.size() == 1) &&
        std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::uint64_t value = 0;
        for (const char c : key) {
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return value;
    }
    if (key.size() < 8) {
        std::uint64_t code = kRawKey | (std::uint64_t{key.size()} << 56);
        for (std::size_t i = 0; i < key.size(); ++i) {
            code |= std::uint64_t{static_cast<unsigned char>(key[i])} << (8 * i);
        }
        return code;
    }
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : key) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    }
    return (hash ^ (hash >> 31)) | kHashedKey;
}

/// A message line of one file: its TEXT when it has the three groups, and its hash.
struct LineText {
    std::uint64_t hash = 0;
    const char* text = nullptr;  ///< nullptr for a line that is not compared
    std::uint32_t line = 0;
    std::uint32_t length = 0;  ///< with kBlank set for a TEXT that is empty or all blanks
};

/// The message lines of one file as a pair takes them.
struct SideLines {
    std::vector<LineText> lines;
    /// By key code, the last line of each key (the one a lookup takes) as an index into `lines`, with
    /// kComparable set when that line is compared.
    std::vector<SortItem> keys;
};

SideLines LastLines(const PairSide& side) {
    SideLines result;
    std::vector<LineText>& texts = result.lines;
    std::vector<SortItem>& items = result.keys;
    if (side.lines.count() >= kComparable) {
        throw Error(TrText("a file of %1 lines is more than the checks of a pair take", {std::to_string(side.lines.count())}));
    }
    texts.reserve(side.lines.count());
    items.reserve(side.lines.count());
    for (std::size_t i = 0; i < side.lines.count(); ++i) {
        const std::string_view line = side.lines.line(i);
        if (!IsMessageLine(line)) {
            continue;
        }
        LineText text;
        text.line = static_cast<std::uint32_t>(i);
        // A line of the three groups starts with "{", so that its key is the one of its {KEY} group.
        std::string_view key;
        if (const LineParts parts = ParseMessageLine(line); parts.problem.empty()) {
            if (parts.text.size() >= kBlank) {
                throw Error(TrText("a line of %1 bytes is more than the checks of a pair take",
                                   {std::to_string(parts.text.size())}));
            }
            const CharacterTable& characters = CharactersOf(side.codePage);
            const bool blank = std::all_of(parts.text.begin(), parts.text.end(), [&characters](char b) {
                return IsSpace(characters[static_cast<unsigned char>(b)]);
            });
            text.text = parts.text.data();
            text.length = static_cast<std::uint32_t>(parts.text.size()) | (blank ? kBlank : 0);
            text.hash = TextHash(side.codePage, parts.text);
            key = parts.key;
        } else {
            key = ExtractKeyView(line);
        }
        items.push_back({KeyCode(key),
                         static_cast<std::uint32_t>(texts.size()) | (text.text != nullptr ? kComparable : 0)});
        texts.push_back(text);
    }
    std::vector<SortItem> spare;
    RadixSort(items, spare);
    auto keyOf = [&](const SortItem& item) {
        return ExtractKeyView(side.lines.line(texts[item.value & ~kComparable].line));
    };
    // Runs of one code, in line order: the last of each key stays.
    std::size_t kept = 0;
    for (std::size_t from = 0; from < items.size();) {
        std::size_t to = from + 1;
        while (to < items.size() && items[to].key == items[from].key) {
            ++to;
        }
        if ((items[from].key & kHashedKey) == 0) {
            items[kept++] = items[to - 1];
        } else {
            // Keys that share a hash: the last line of each key.
            for (std::size_t i = from; i < to; ++i) {
                bool later = false;
                for (std::size_t j = i + 1; j < to && !later; ++j) {
                    later = keyOf(items[j]) == keyOf(items[i]);
                }
                if (!later) {
                    items[kept++] = items[i];
                }
            }
        }
        from = to;
    }
    items.resize(kept);
    return result;
}

}  // namespace

std::uint64_t TextHash(CodePage codePage, std::string_view bytes) {
    constexpr std::uint64_t kMultiplier = 0x9FB21C651E98DF25ULL;
    const CharacterTable& table = CharactersOf(codePage);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ n;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::uint64_t word = std::uint64_t{table[p[i]]} | (std::uint64_t{table[p[i + 1]]} << 16) |
                                   (std::uint64_t{table[p[i + 2]]} << 32) | (std::uint64_t{table[p[i + 3]]} << 48);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 47;
    }
    std::uint64_t last = 0;
    for (std::size_t shift = 0; i < n; ++i, shift += 16) {
        last |= std::uint64_t{table[p[i]]} << shift;
    }
    hash = (hash ^ last) * kMultiplier;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    return hash ^ (hash >> 29);
}

void ForEachPairedLines(const PairSide& original, const PairSide& translation,
                        const std::function<void(const PairedLines&)>& visit,
                        const std::function<void(std::size_t)>& count) {
    if (original.lines.empty() || translation.lines.empty()) {
        return;
    }
    // The two files are read side by side, each by a thread of its own where one can be had.
    std::future<SideLines> reading =
        std::async(std::launch::async | std::launch::deferred, [&original] { return LastLines(original); });
    SideLines second = LastLines(translation);
    SideLines first = reading.get();
    // The original's line (an index into first.lines) with the index of its partner in second.lines.
    std::vector<SortItem> matched;
    matched.reserve(std::min(first.keys.size(), second.keys.size()));
    auto match = [&](const SortItem& a, const SortItem& b) {
        if ((a.value & b.value & kComparable) != 0) {
            matched.push_back({a.value & ~kComparable, b.value & ~kComparable});
        }
    };
    for (std::size_t i = 0, j = 0; i < first.keys.size() && j < second.keys.size();) {
        const std::uint64_t code = first.keys[i].key;
        if (code != second.keys[j].key) {
            code < second.keys[j].key ? ++i : ++j;
            continue;
        }
        if ((code & kHashedKey) == 0) {
            match(first.keys[i++], second.keys[j++]);
            continue;
        }
        // Long keys that share a hash: each of the original's with the translation's of the same key.
        std::size_t end = j;
        while (end < second.keys.size() && second.keys[end].key == code) {
            ++end;
        }
        for (; i < first.keys.size() && first.keys[i].key == code; ++i) {
            const std::uint32_t a = first.keys[i].value & ~kComparable;
            const std::string_view key = ExtractKeyView(original.lines.line(first.lines[a].line));
            for (std::size_t k = j; k < end; ++k) {
                const std::uint32_t b = second.keys[k].value & ~kComparable;
                if (ExtractKeyView(translation.lines.line(second.lines[b].line)) == key) {
                    match(first.keys[i], second.keys[k]);
                }
            }
        }
        j = end;
    }
    std::vector<SortItem>().swap(first.keys);
    std::vector<SortItem>().swap(second.keys);
    // In the original's line order.
    {
        std::vector<SortItem> spare;
        RadixSort(matched, spare);
    }
    if (count) {
        count(matched.size());
    }
    constexpr std::size_t kAhead = 16;
    for (std::size_t k = 0; k < matched.size(); ++k) {
        // The translation's lines come in another order: fetch them ahead.
        if (k + kAhead < matched.size()) {
            __builtin_prefetch(&second.lines[matched[k + kAhead].value]);
        }
        const SortItem& item = matched[k];
        const LineText& a = first.lines[item.key];
        const LineText& b = second.lines[item.value];
        visit({a.line, b.line, std::string_view(a.text, a.length & ~kBlank), std::string_view(b.text, b.length & ~kBlank),
               a.hash, b.hash, (a.length & kBlank) != 0, (b.length & kBlank) != 0});
    }
}

std::vector<PairedLines> PairLines(const PairSide& original, const PairSide& translation) {
    std::vector<PairedLines> pairs;
    ForEachPairedLines(
        original, translation, [&pairs](const PairedLines& lines) { pairs.push_back(lines); },
        [&pairs](std::size_t count) { pairs.reserve(count); });
    return pairs;
}

}  // namespace lexmeld
