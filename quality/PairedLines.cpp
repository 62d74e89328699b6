/*
 * Walks the keys two files share in the original's line order and gives a visitor both TEXTs, each
 * with its hash and whether it is blank. The shared keys are first sorted by the original's line;
 * each pair is then parsed and hashed, and dropped if either line is malformed. One walk stays on
 * the calling thread and visits in order, while the other cuts the same sorted list into pieces
 * for several threads and passes each key's index along. Sizes are checked before any visit.
 */
#include "quality/PairedLines.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/Error.h"
#include "common/Text.h"
#include "messages/MessageLine.h"
#include "quality/CharacterTable.h"
#include "quality/Characters.h"
#include "quality/OrderedPieces.h"
#include "quality/RadixSort.h"

namespace lexmeld {
namespace {

/// A line's TEXT, its hash and whether it is blank, for a line of the three groups; nullopt otherwise.
struct LineText {
    // A view into the parsed line, whose bytes must outlive it.
    std::string_view text;
    std::uint64_t hash = 0;
    bool blank = false;
};

// Lines and lengths are kept in 31 bits.
constexpr std::size_t kMost = std::size_t{1} << 31;

std::optional<LineText> TextOf(std::string_view line, CodePage codePage) {
    const MessageLine parts = ParseMessageLine(line);
    if (!parts.problem.empty()) {
        return std::nullopt;
    }
    const TextTraits traits = TraitsOf(codePage, parts.text);
    return LineText{parts.text, traits.hash, traits.blank};
}

}  // namespace

// Hashes the characters the bytes stand for, not the bytes, so a text gets the same hash in
// Windows-1251 as in KOI8-R. Equal hashes do not prove equal texts.
std::uint64_t TextHash(CodePage codePage, std::string_view bytes) {
    constexpr std::uint64_t kMultiplier = 0x9FB21C651E98DF25ULL;
    const CharacterTable& table = CharactersOf(codePage);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // The length is part of the seed because the last word is padded with zeros: a text and the
    // same text with a zero character added could otherwise pack alike.
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ n;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // Four 16-bit characters fill a word, the first one lowest: "ABCD" gives
        // 0x0044004300420041. Each is widened before its shift, as shifting a narrower type by 48
        // would be undefined.
        const std::uint64_t word = std::uint64_t{table[p[i]]} | (std::uint64_t{table[p[i + 1]]} << 16) |
                                   (std::uint64_t{table[p[i + 2]]} << 32) | (std::uint64_t{table[p[i + 3]]} << 48);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 47;
    }
    // Takes the up to three characters left over, at shifts 0, 16 and 32; a text of 6 leaves 2.
    // With none left the word stays 0 and is still mixed in.
    std::uint64_t last = 0;
    for (std::size_t shift = 0; i < n; ++i, shift += 16) {
        last |= std::uint64_t{table[p[i]]} << shift;
    }
    hash = (hash ^ last) * kMultiplier;
    // A multiplication carries differences only towards higher bits, so these shifts bring them
    // back down to the low ones.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    return hash ^ (hash >> 29);
}

TextTraits TraitsOf(CodePage codePage, std::string_view text) {
    if (text.size() >= kMost) {
        throw Error(TrText("a line of %1 bytes is more than the checks of a pair take",
                           {std::to_string(text.size())}));
    }
    const CharacterTable& characters = CharactersOf(codePage);
    // An empty TEXT counts as blank, since all_of holds for an empty range.
    const bool blank = std::all_of(text.begin(), text.end(), [&characters](char b) {
        return IsSpace(characters[static_cast<unsigned char>(b)]);
    });
    return {TextHash(codePage, text), blank};
}

void RequirePairSize(const PairSide& original, const PairSide& translation) {
    for (const PairSide* side : {&original, &translation}) {
        // Lines are numbered from 0, so a count below 2^31 makes every line number fit in 31 bits.
        if (side->lines.count() >= kMost) {
            throw Error(TrText("a file of %1 lines is more than the checks of a pair take",
                               {std::to_string(side->lines.count())}));
        }
    }
}

namespace {

/// The keys both files have, in the original's line order; throws for files too large for the checks.
std::vector<PairedKey> InOriginalOrder(const PairSide& original, const PairSide& translation,
                                       const KeyReport& keys) {
    RequirePairSize(original, translation);
    std::vector<SortItem> items;
    items.reserve(keys.lookups.both.size());
    for (const PairedKey& key : keys.lookups.both) {
        // The original's line is the sort key and the translation's goes along as the value: (7,
        // 0), (2, 1) comes out as (2, 1), (7, 0).
        items.push_back({key.first, key.second});
    }
    {
        // Scoped so that the scratch memory is released before the result is allocated.
        std::vector<SortItem> spare;
        RadixSort(items, spare);
    }
    std::vector<PairedKey> paired;
    paired.reserve(items.size());
    for (const SortItem& item : items) {
        paired.push_back({static_cast<std::uint32_t>(item.key), item.value});
    }
    return paired;
}

/// The lines of the k-th key of `paired` as the pair checks compare them; nullopt when either is not
/// {KEY}{FIELD}{TEXT}.
std::optional<PairedLines> LinesOf(const PairSide& original, const PairSide& translation,
                                   const std::vector<PairedKey>& paired, std::size_t k) {
    // The translation's lines come in another order: fetch them a few keys ahead.
    constexpr std::size_t kAhead = 8;
    // Bounded by the whole list, so the last keys of one piece fetch lines for the next.
    if (k + kAhead < paired.size()) {
        translation.lines.prefetch(paired[k + kAhead].second);
    }
    const std::optional<LineText> a = TextOf(original.lines.line(paired[k].first), original.codePage);
    // Leaving here saves parsing and hashing the translation's line for a pair that is dropped
    // anyway.
    if (!a) {
        return std::nullopt;
    }
    const std::optional<LineText> b = TextOf(translation.lines.line(paired[k].second), translation.codePage);
    if (!b) {
        return std::nullopt;
    }
    // Filled by position: within each kind of value the original's comes before the translation's.
    return PairedLines{paired[k].first, paired[k].second, a->text,  b->text,
                       a->hash,         b->hash,          a->blank, b->blank};
}

// Keys in one piece of work, 16384: 40000 keys make three pieces, the last of 7232.
constexpr std::size_t kPiece = std::size_t{1} << 14;

}  // namespace

void ForEachPairedLines(const PairSide& original, const PairSide& translation, const KeyReport& keys,
                        const std::function<void(const PairedLines&)>& visit,
                        const std::function<void(std::size_t)>& count) {
    const std::vector<PairedKey> paired = InOriginalOrder(original, translation, keys);
    if (count) {
        // Counts malformed pairs too, so it is an upper bound on the visits and not their number.
        count(paired.size());
    }
    for (std::size_t k = 0; k < paired.size(); ++k) {
        if (const std::optional<PairedLines> lines = LinesOf(original, translation, paired, k)) {
            visit(*lines);
        }
    }
}

// `visit` may run on several threads at once and must allow for that. Each index is visited at
// most once, and those of malformed pairs are left out.
void ForEachPairedLinesAnyOrder(const PairSide& original, const PairSide& translation, const KeyReport& keys,
                                const std::function<void(std::size_t)>& count,
                                const std::function<void(std::size_t, const PairedLines&)>& visit) {
    const std::vector<PairedKey> paired = InOriginalOrder(original, translation, keys);
    // Runs before any piece starts, so the caller can set up storage indexed by key. Unlike in the
    // ordered walk, `count` must not be empty.
    count(paired.size());
    // Pieces that hand nothing on: each visits its own keys.
    using Pieces = OrderedPieces<char>;
    std::vector<Pieces::Piece> pieces;
    for (std::size_t from = 0; from < paired.size(); from += kPiece) {
        const std::size_t to = std::min(from + kPiece, paired.size());
        // The bounds are captured by value because they change with each turn of the loop; the
        // rest outlives the pieces.
        pieces.emplace_back([&, from, to](const Pieces::Sink& /*sink*/) {
            for (std::size_t k = from; k < to; ++k) {
                if (const std::optional<PairedLines> lines = LinesOf(original, translation, paired, k)) {
                    visit(k, *lines);
                }
            }
        });
    }
    // Though no item is ever handed on, deliver waits for each piece and rethrows the first
    // failure. The temporary joins its threads at the end of this statement, while `pieces` and
    // `paired` still exist.
    Pieces(pieces, WorkerThreads()).deliver([](char&& /*nothing*/) {});
}

void ForEachPairedLines(const PairSide& original, const PairSide& translation,
                        const std::function<void(const PairedLines&)>& visit,
                        const std::function<void(std::size_t)>& count) {
    ForEachPairedLines(original, translation, BuildKeyReport(original.lines, translation.lines), visit,
                       count);
}

std::vector<PairedLines> PairLines(const PairSide& original, const PairSide& translation) {
    std::vector<PairedLines> pairs;
    // The count arrives before the first pair, so the vector is reserved once and does not grow
    // while it is filled.
    ForEachPairedLines(
        original, translation, [&pairs](const PairedLines& lines) { pairs.push_back(lines); },
        [&pairs](std::size_t count) { pairs.reserve(count); });
    return pairs;
}

}  // namespace lexmeld
