/*
 * Checks that looking up a key through an index gives the same line as walking the buffer for it.
 * Generated buffers go through both ways, first as single lookups, then as whole combines compared
 * with a reference result. Two hand-made buffers then pin down exact indices, which line wins
 * among equal keys, what a miss returns and that a batch lookup agrees with single ones.
 */
#include "messages/KeyIndex.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "combine/CombineRun.h"
#include "messages/MessageKey.h"
#include "tests/support/BufferLines.h"
#include "tests/support/MessageGenerator.h"
#include "tests/support/ReferenceCombine.h"

namespace lexmeld {
namespace {

using testing::Lines;
using testing::LinesOf;
using testing::MakeBuffer;
using testing::MessageGenerator;
using testing::MissingKeys;
using testing::ReferenceCombine;
using testing::SampleKeys;

// Counts through the 16 combinations of four switches, one bit for each: 5 is binary 0101, so
// combineFiles and addEmptyLine are on and the other two off. A fifth switch needs a fifth bit and
// a limit of 32.
std::vector<CombineOptions> EveryOptionSet() {
    std::vector<CombineOptions> sets;
    for (int bits = 0; bits < 16; ++bits) {
        sets.push_back(CombineOptions{.combineFiles = (bits & 1) != 0,
                                      .addTemplate = (bits & 2) != 0,
                                      .addEmptyLine = (bits & 4) != 0,
                                      .addComment = (bits & 8) != 0});
    }
    return sets;
}

TEST(KeyIndex, LookupEqualsTheWalkOnGeneratedBuffers) {
    MessageGenerator generator(20240601);
    std::vector<std::string> asked = SampleKeys();
    // Missing keys are asked for as well, so that a miss has to agree with the walk just as a hit
    // does.
    asked.insert(asked.end(), MissingKeys().begin(), MissingKeys().end());
    for (int round = 0; round < 300; ++round) {
        const LineBuffer second = MakeBuffer(generator.lines(40, SampleKeys()));
        const KeyIndex index(second);
        for (const std::string& key : asked) {
            SCOPED_TRACE("round " + std::to_string(round) + ", key \"" + key + "\"");
            EXPECT_EQ(std::string(index.find(key).line), FindLineByKey(second, key));
        }
    }
}

TEST(KeyIndex, IndexedCombineEqualsTheWalkingCombineForEveryOptionSet) {
    MessageGenerator generator(7);
    std::vector<std::string> firstKeys = SampleKeys();
    firstKeys.insert(firstKeys.end(), MissingKeys().begin(), MissingKeys().end());
    // The second source draws on six keys only, so equal keys meet often, while the first source
    // also has keys without a partner. SampleKeys() must hold at least six.
    const std::vector<std::string> secondKeys(SampleKeys().begin(), SampleKeys().begin() + 6);
    for (int round = 0; round < 200; ++round) {
        const Lines first = generator.lines(30, firstKeys);
        const Lines second = generator.lines(30, secondKeys);
        // The reference must give a result for each pair that gets past here; two empty sources
        // are left out.
        if (first.empty() && second.empty()) {
            continue;
        }
        for (const CombineOptions& options : EveryOptionSet()) {
            SCOPED_TRACE("round " + std::to_string(round) + ", options " +
                         std::to_string(options.combineFiles) + std::to_string(options.addTemplate) +
                         std::to_string(options.addEmptyLine) + std::to_string(options.addComment));
            // Built anew for each option set, so that nothing one combine does to its buffers can
            // reach the next.
            LineBuffer firstBuffer = MakeBuffer(first);
            LineBuffer secondBuffer = MakeBuffer(second);
            LineBuffer output;
            CombineBuffers(firstBuffer, secondBuffer, output, options);
            const std::optional<Lines> expected = ReferenceCombine(first, second, options);
            ASSERT_TRUE(expected.has_value());
            ASSERT_EQ(LinesOf(output), *expected);
        }
    }
}

TEST(KeyIndex, FindGivesTheLastMessageLineAndItsIndex) {
    // Indices count from 0. Key b stands at 0 and 4, and 5 is a comment, so 4 wins; the line
    // without braces goes under the empty key. That makes three distinct keys.
    const LineBuffer buffer =
        MakeBuffer({"{b}{}{1}", "#{a}", "", "{a}{}{2}", "{b}{}{3}", "#{b}{}{4}", "plain"});
    const KeyIndex index(buffer);
    EXPECT_EQ(index.size(), 3u);
    EXPECT_EQ(index.find("b").index, 4u);
    EXPECT_EQ(index.find("b").line, "{b}{}{3}");
    EXPECT_EQ(index.find("a").index, 3u);
    EXPECT_EQ(index.find("").line, "plain");
    EXPECT_EQ(index.find("c").index, KeyIndex::npos);
    EXPECT_EQ(index.find("c").line, "");
}

TEST(KeyIndex, FindAllEqualsFindForMoreKeysThanOneBatch) {
    Lines lines;
    // Keys 0 to 199 come twice, 300 lines apart, and 200 to 299 once: key 3 is at 3 and 303, and
    // 303 must win.
    for (int i = 0; i < 500; ++i) {
        lines.push_back("{" + std::to_string(i % 300) + "}{}{" + std::to_string(i) + "}");
    }
    const LineBuffer buffer = MakeBuffer(lines);
    const KeyIndex index(buffer);
    std::vector<std::string> keyText;
    // Asks for 234 keys, 0 to 699 in steps of three; the 134 from 300 up are misses.
    for (int i = 0; i < 700; i += 3) {
        keyText.push_back(std::to_string(i));
    }
    // These are views into keyText, which must neither grow nor go away while they are used.
    const std::vector<std::string_view> keys(keyText.begin(), keyText.end());
    std::vector<KeyIndex::Match> matches(keys.size());
    index.findAll(keys, matches);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(keyText[k]);
        EXPECT_EQ(matches[k].index, index.find(keys[k]).index);
        EXPECT_EQ(std::string(matches[k].line), FindLineByKey(buffer, keys[k]));
    }
}

}  // namespace
}  // namespace lexmeld
