#include "preprocess/ByteChanges.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lexmeld {
namespace {

TEST(ByteChangesTest, RangesJoinConsecutiveBytesOnly) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<ByteRange> ranges;
    } cases[] = {
        {"none", {}, {}},
        {"one", {0xA8}, {{0xA8, 0xA8}}},
        {"a run and two singles", {0x80, 0x81, 0x82, 0xA8, 0xB8}, {{0x80, 0x82}, {0xA8, 0xA8}, {0xB8, 0xB8}}},
        {"up to the last byte", {0xFE, 0xFF}, {{0xFE, 0xFF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RangesOf(c.bytes), c.ranges);
    }
}

TEST(ByteChangesTest, EachRepairChangesTheBytesItsControlNames) {
    const struct {
        const char* what;
        bool PreprocessOptions::*option;
        std::vector<ByteRun> runs;
    } cases[] = {
        {"Fargus", &PreprocessOptions::fargus, {{0xF0, 0x95, 1}}},
        {"RUS; 7Wolf", &PreprocessOptions::sevenWolf, {{0xB0, 0xE0, 16}}},
        {"yo to ye", &PreprocessOptions::yoToYe, {{0xA8, 0xC5, 1}, {0xB8, 0xE5, 1}}},
        {"Kha to Yo", &PreprocessOptions::khaToYo, {{0xD5, 0xA8, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PreprocessOptions options;
        options.*c.option = true;
        // Neither a conversion nor a replacement counts, even one that cannot run.
        options.codePage = CodePageConversion::Dos866ToKoi8R;
        options.replace = true;
        EXPECT_EQ(RepairChanges(options), c.runs);
    }
}

TEST(ByteChangesTest, AConversionChangesTheLettersAndTheBytesItNamesBesideThem) {
    const struct {
        CodePageConversion conversion;
        std::vector<ByteRange> letters;
        std::vector<ByteRange> targets;
        std::vector<ByteRun> others;
    } cases[] = {
        {CodePageConversion::Dos866ToWin1251,
         {{0x80, 0xAF}, {0xE0, 0xF1}},
         {{0xA8, 0xA8}, {0xB8, 0xB8}, {0xC0, 0xFF}},
         {{0xFC, 0xB9, 1}}},
        {CodePageConversion::Win1251ToDos866,
         {{0xA8, 0xA8}, {0xB8, 0xB8}, {0xC0, 0xFF}},
         {{0x80, 0xAF}, {0xE0, 0xF1}},
         {{0x91, '\'', 1},
          {0x92, '\'', 1},
          {0x93, '"', 1},
          {0x94, '"', 1},
          {0xAB, '"', 1},
          {0xB9, 0xFC, 1},
          {0xBB, '"', 1}}},
        {CodePageConversion::Koi8RToDos866,
         {{0xA3, 0xA3}, {0xB3, 0xB3}, {0xC0, 0xFF}},
         {{0x80, 0xAF}, {0xE0, 0xF1}},
         {{0xBE, 0xFC, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.conversion));
        const ConversionChanges changes = ChangesOf(c.conversion);
        EXPECT_EQ(changes.letters, c.letters);
        EXPECT_EQ(changes.targetLetters, c.targets);
        EXPECT_EQ(changes.others, c.others);
    }
    EXPECT_TRUE(ChangesOf(CodePageConversion::None).letters.empty());
    EXPECT_TRUE(ChangesOf(CodePageConversion::None).others.empty());
}

// What a tooltip says a conversion changes must be exactly what its table changes.
TEST(ByteChangesTest, TheLettersAndTheOthersAreEveryByteATableChanges) {
    for (int i = 1; i <= 6; ++i) {
        const auto conversion = static_cast<CodePageConversion>(i);
        SCOPED_TRACE(i);
        const CodePageTableData& table = *CodePageTable(conversion);
        const ConversionChanges changes = ChangesOf(conversion);
        std::multiset<int> said;
        std::multiset<int> becomes;
        for (const ByteRange& range : changes.letters) {
            for (int b = range.first; b <= range.last; ++b) {
                said.insert(b);
                becomes.insert(table[static_cast<std::size_t>(b)]);
            }
        }
        std::multiset<int> targets;
        for (const ByteRange& range : changes.targetLetters) {
            for (int b = range.first; b <= range.last; ++b) {
                targets.insert(b);
            }
        }
        EXPECT_EQ(becomes, targets);
        for (const ByteRun& run : changes.others) {
            for (std::size_t k = 0; k < run.count; ++k) {
                said.insert(run.from + static_cast<int>(k));
                EXPECT_EQ(table[run.from + k], run.to + k);
            }
        }
        std::multiset<int> changed;
        for (std::size_t b = 0; b < table.size(); ++b) {
            if (table[b] != b) {
                changed.insert(static_cast<int>(b));
            }
        }
        EXPECT_EQ(said, changed);
    }
}

}  // namespace
}  // namespace lexmeld
