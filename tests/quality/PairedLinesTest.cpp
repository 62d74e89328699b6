/*
 * Checks the pairing of lines that two message files share by key, over 60 rounds of generated
 * buffers. Each round pairs the same two buffers three ways: by a plain walk with maps, by
 * PairLines in order, and by ForEachPairedLinesAnyOrder, whose pairs are put back in order by the
 * place number that comes with them. All three are reduced to tuples that can be compared
 * directly.
 */
#include "quality/PairedLines.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "messages/MessageKey.h"
#include "messages/MessageLine.h"
#include "tests/support/BufferLines.h"
#include "tests/support/MessageGenerator.h"

namespace lexmeld {
namespace {

using testing::MakeBuffer;
using testing::MessageGenerator;
using testing::SampleKeys;

// original line, translation line, original TEXT, translation TEXT
using Paired = std::tuple<std::uint32_t, std::uint32_t, std::string, std::string>;

/// The keys both buffers have, found the plain way: each key at the last message line that has it in
/// each buffer, kept when both lines have the three groups, in the original's line order.
std::vector<Paired> Walked(const LineBuffer& original, const LineBuffer& translation) {
    auto lastLines = [](const LineBuffer& lines) {
        std::map<std::string, std::uint32_t> last;
        for (std::uint32_t i = 0; i < lines.count(); ++i) {
            if (IsMessageLine(lines.line(i))) {
                last[ExtractKey(lines.line(i))] = i;
            }
        }
        return last;
    };
    const std::map<std::string, std::uint32_t> a = lastLines(original);
    const std::map<std::string, std::uint32_t> b = lastLines(translation);
    // The maps above are sorted by the key as text, where "100" comes before "20". Collecting by
    // the original's line brings back the order of the file.
    std::map<std::uint32_t, Paired> byLine;
    for (const auto& [key, line] : a) {
        const auto other = b.find(key);
        if (other == b.end()) {
            continue;
        }
        const MessageLine x = ParseMessageLine(original.line(line));
        const MessageLine y = ParseMessageLine(translation.line(other->second));
        // Tested only after the last line is chosen: a key whose last line is malformed drops out,
        // even when an earlier line with that key is well formed.
        if (x.problem.empty() && y.problem.empty()) {
            byLine[line] = {line, other->second, std::string(x.text), std::string(y.text)};
        }
    }
    std::vector<Paired> paired;
    for (const auto& [line, lines] : byLine) {
        paired.push_back(lines);
    }
    return paired;
}

// The texts are copied into strings of the tuple's own, so a summary can be kept after the
// callback that got the pair has returned.
Paired Summary(const PairedLines& lines) {
    return {lines.original, lines.translation, std::string(lines.originalText),
            std::string(lines.translationText)};
}

// The pairs taken from the key report, one after the other and on several threads, against a walk.
TEST(PairedLinesTest, TheKeysOfBothAreThoseAWalkFinds) {
    MessageGenerator generator(21);
    std::vector<std::string> keys = SampleKeys();
    // Both buffers are generated from this one list, which is what gives them keys in common.
    for (int key = 100; key < 120; ++key) {
        keys.push_back(std::to_string(key));
    }
    std::size_t found = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const LineBuffer original = MakeBuffer(generator.lines(120, keys));
        const LineBuffer translation = MakeBuffer(generator.lines(120, keys));
        const PairSide a{original, CodePage::Win1251};
        const PairSide b{translation, CodePage::Win1251};
        const std::vector<Paired> expected = Walked(original, translation);
        found += expected.size();

        std::vector<Paired> inOrder;
        for (const PairedLines& lines : PairLines(a, b)) {
            inOrder.push_back(Summary(lines));
        }
        EXPECT_EQ(inOrder, expected);

        std::mutex mutex;
        std::map<std::size_t, Paired> byPlace;
        std::size_t count = 0;
        // The number of places has to be reported before the first pair arrives, since each pair
        // checks its place against it. The lock guards the map, which several threads may fill.
        ForEachPairedLinesAnyOrder(
            a, b, BuildKeyReport(original, translation), [&count](std::size_t n) { count = n; },
            [&](std::size_t k, const PairedLines& lines) {
                const std::lock_guard lock(mutex);
                EXPECT_LT(k, count);
                // emplace gives false for a place already taken, so a pair delivered twice fails
                // here. Unused places are no fault: the map only puts the pairs in order.
                EXPECT_TRUE(byPlace.emplace(k, Summary(lines)).second);
            });
        std::vector<Paired> anyOrder;
        for (const auto& [k, lines] : byPlace) {
            anyOrder.push_back(lines);
        }
        EXPECT_EQ(anyOrder, expected);
    }
    // Agreement on empty results would prove little, so the rounds together must yield more than
    // 150 pairs, over 2.5 a round.
    EXPECT_GT(found, 150u);
}

}  // namespace
}  // namespace lexmeld
