/*
 * Checks BuildKeyReport against expected values written by hand and against a slow second
 * computation of the same results. The fixture holds two small buffers whose keys cover the cases:
 * repeated, unpaired, commented out and empty. For generated sources, ForGeneratedSources hands
 * pairs of buffers to a check, which rebuilds the report with the walking helpers and compares the
 * two. The helpers share IsKeyed and DistinctKeys, so a change to what counts as a keyed line
 * shifts the expected side of all these comparisons. Line numbers in duplicates count from 1,
 * while those in lookups count from 0.
 */
#include "messages/KeyReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "messages/MessageKey.h"
#include "tests/support/BufferLines.h"
#include "tests/support/MessageGenerator.h"

namespace lexmeld {
namespace {

using testing::Lines;
using testing::MakeBuffer;
using testing::MessageGenerator;
using testing::MissingKeys;
using testing::SampleKeys;

// The buffers are built from the line lists above them, so the lists must stay declared first:
// members are initialized in declaration order.
class KeyReportTest : public ::testing::Test {
protected:
    const Lines m_firstLines = {
        "{1}{}{one}",        // 1
        "{2}{}{two}",        // 2
        "#{9}{}{comment}",   // 3: never keyed
        "{1}{}{one again}",  // 4
        "",                  // 5
        "{3}{}{three}",      // 6
        "{2}{}{two again}",  // 7
        "no braces",         // 8: the empty key
        "{1}{}{third one}",  // 9
    };
    const Lines m_secondLines = {
        "{2}{}{dva}",      // 1
        "{4}{}{chetyre}",  // 2
        "{2}{}{dva bis}",  // 3
        "#{1}{}{hidden}",  // 4: a comment does not translate 1
        "{5}{}{pyat}",     // 5
        "{4}{}{again}",    // 6
    };
    LineBuffer m_first = MakeBuffer(m_firstLines);
    LineBuffer m_second = MakeBuffer(m_secondLines);
};

TEST_F(KeyReportTest, ListsEveryKindOfKey) {
    const KeyReport report = BuildKeyReport(m_first, m_second);
    EXPECT_EQ(report.untranslated, (std::vector<std::string>{"1", "3", ""}));
    EXPECT_EQ(report.obsolete, (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(report.paired, 2u);
    // An assertion that stops the test, because the loop below indexes expected by the size of the
    // report's list.
    ASSERT_EQ(report.duplicates.size(), 4u);

    struct Expected {
        Side source;
        const char* key;
        std::vector<std::size_t> lines;
        std::size_t winner;
    };
    const Expected expected[] = {
        {Side::First, "1", {1, 4, 9}, 9},
        {Side::First, "2", {2, 7}, 7},
        {Side::Second, "2", {1, 3}, 3},
        {Side::Second, "4", {2, 6}, 6},
    };
    for (std::size_t i = 0; i < report.duplicates.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(report.duplicates[i].source, expected[i].source);
        EXPECT_EQ(report.duplicates[i].key, expected[i].key);
        EXPECT_EQ(report.duplicates[i].lines, expected[i].lines);
        EXPECT_EQ(report.duplicates[i].winner, expected[i].winner);
    }
}

// Ties the report to FindLineByKey: for a repeated key the winner must hold the text that the
// lookup returns. The winner counts from 1 and line() from 0, hence the subtraction.
TEST_F(KeyReportTest, WinnerIsTheLineTheLookupReturns) {
    for (const DuplicateKey& duplicate : BuildKeyReport(m_first, m_second).duplicates) {
        SCOPED_TRACE(duplicate.key);
        const LineBuffer& source = duplicate.source == Side::First ? m_first : m_second;
        EXPECT_EQ(source.line(duplicate.winner - 1), FindLineByKey(source, duplicate.key));
    }
}

// The report worked out the slow way, line by line with the walking lookup FindLineByKey.
using DuplicateTuple = std::tuple<Side, std::string, std::vector<std::size_t>, std::size_t>;

// A line without braces is still keyed, by the empty key. The test for emptiness must come first,
// since front() of an empty view is undefined.
bool IsKeyed(std::string_view line) {
    return !line.empty() && line.front() != '#';
}

// Keys in order of first appearance, which is the order the report lists are compared in. The
// linear search keeps that order and costs little on buffers this short.
std::vector<std::string> DistinctKeys(const LineBuffer& buffer) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        const std::string key = ExtractKey(buffer.line(i));
        if (IsKeyed(buffer.line(i)) && std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(key);
        }
    }
    return keys;
}

// An empty result can stand for "not found" because a keyed line has at least one character.
std::vector<std::string> KeysWithoutLineIn(const LineBuffer& from, const LineBuffer& in) {
    std::vector<std::string> missing;
    for (const std::string& key : DistinctKeys(from)) {
        if (FindLineByKey(in, key).empty()) {
            missing.push_back(key);
        }
    }
    return missing;
}

std::vector<DuplicateTuple> WalkedDuplicates(Side source, const LineBuffer& buffer) {
    std::vector<DuplicateTuple> duplicates;
    for (const std::string& key : DistinctKeys(buffer)) {
        std::vector<std::size_t> lines;
        for (std::size_t i = 0; i < buffer.count(); ++i) {
            if (IsKeyed(buffer.line(i)) && ExtractKey(buffer.line(i)) == key) {
                lines.push_back(i + 1);
            }
        }
        if (lines.size() > 1) {
            duplicates.emplace_back(source, key, lines, lines.back());
        }
    }
    return duplicates;
}

/// Calls `check(first, second)` for 300 generated pairs of sources: the first with keys the second
/// lacks, the second without the first two sample keys.
template <typename Check>
void ForGeneratedSources(std::uint32_t seed, Check&& check) {
    // One generator serves all rounds, so each round continues its random sequence and a fixed
    // seed repeats the whole run.
    MessageGenerator generator(seed);
    std::vector<std::string> firstKeys = SampleKeys();
    firstKeys.insert(firstKeys.end(), MissingKeys().begin(), MissingKeys().end());
    // The two iterators come from separate calls, so this needs SampleKeys to return a reference
    // to one lasting vector; with a vector returned by value they would belong to different
    // objects.
    const std::vector<std::string> secondKeys(SampleKeys().begin() + 2, SampleKeys().end());
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const LineBuffer first = MakeBuffer(generator.lines(30, firstKeys));
        const LineBuffer second = MakeBuffer(generator.lines(30, secondKeys));
        check(first, second);
    }
}

TEST(KeyReport, AgreesWithTheWalkingLookupOnGeneratedSources) {
    ForGeneratedSources(11, [](const LineBuffer& first, const LineBuffer& second) {
        const KeyReport report = BuildKeyReport(first, second);

        EXPECT_EQ(report.untranslated, KeysWithoutLineIn(first, second));
        EXPECT_EQ(report.obsolete, KeysWithoutLineIn(second, first));
        std::size_t paired = 0;
        for (std::size_t i = 0; i < first.count(); ++i) {
            // The condition adds 0 or 1 for each line, so a key repeated in the first source
            // counts once per line.
            paired += IsKeyed(first.line(i)) && !FindLineByKey(second, ExtractKey(first.line(i))).empty();
        }
        EXPECT_EQ(report.paired, paired);
        std::vector<DuplicateTuple> duplicates;
        for (const DuplicateKey& duplicate : report.duplicates) {
            duplicates.emplace_back(duplicate.source, duplicate.key, duplicate.lines, duplicate.winner);
        }
        std::vector<DuplicateTuple> expected = WalkedDuplicates(Side::First, first);
        const std::vector<DuplicateTuple> ofSecond = WalkedDuplicates(Side::Second, second);
        expected.insert(expected.end(), ofSecond.begin(), ofSecond.end());
        EXPECT_EQ(duplicates, expected);
    });
}

/// The 0-based line a walk finds last for `key`; npos when no message line has it.
std::size_t LastLineWith(const LineBuffer& buffer, const std::string& key) {
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        if (IsKeyed(buffer.line(i)) && ExtractKey(buffer.line(i)) == key) {
            last = i;
        }
    }
    return last;
}

TEST(KeyReport, LookupsAreTheLinesTheWalkingLookupTakes) {
    ForGeneratedSources(12, [](const LineBuffer& first, const LineBuffer& second) {
        const KeyLookups lookups = BuildKeyReport(first, second).lookups;

        std::vector<std::uint32_t> firstOnly;
        std::vector<std::tuple<std::uint32_t, std::uint32_t>> both;
        for (const std::string& key : DistinctKeys(first)) {
            const auto a = static_cast<std::uint32_t>(LastLineWith(first, key));
            if (const std::size_t b = LastLineWith(second, key); b == std::string::npos) {
                firstOnly.push_back(a);
            } else {
                // The second source's line goes first in the tuple, so that sorting orders the
                // pairs by it.
                both.emplace_back(static_cast<std::uint32_t>(b), a);
            }
        }
        std::vector<std::uint32_t> secondOnly;
        for (const std::string& key : DistinctKeys(second)) {
            if (LastLineWith(first, key) == std::string::npos) {
                secondOnly.push_back(static_cast<std::uint32_t>(LastLineWith(second, key)));
            }
        }
        // DistinctKeys follows first appearances, but the values are last lines, so they can be
        // out of order: keys 1, 3 and the empty one of the fixture give 8, 5, 7. Only the expected
        // lists are sorted; the report's own order is part of what is checked.
        std::sort(firstOnly.begin(), firstOnly.end());
        std::sort(secondOnly.begin(), secondOnly.end());
        std::sort(both.begin(), both.end());
        EXPECT_EQ(lookups.firstOnly, firstOnly);
        EXPECT_EQ(lookups.secondOnly, secondOnly);
        std::vector<std::tuple<std::uint32_t, std::uint32_t>> found;
        for (const PairedKey& key : lookups.both) {
            found.emplace_back(key.second, key.first);
        }
        EXPECT_EQ(found, both);
    });
}

TEST(KeyReport, EmptySecondLeavesEveryKeyUntranslated) {
    const KeyReport report = BuildKeyReport(MakeBuffer({"{1}{}{a}", "{1}{}{b}", "#x"}), LineBuffer());
    EXPECT_EQ(report.untranslated, (std::vector<std::string>{"1"}));
    EXPECT_TRUE(report.obsolete.empty());
    EXPECT_EQ(report.paired, 0u);
    ASSERT_EQ(report.duplicates.size(), 1u);
    EXPECT_EQ(report.duplicates[0].lines, (std::vector<std::size_t>{1, 2}));
}

}  // namespace
}  // namespace lexmeld
