#include "quality/CheckRun.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "quality/ConsistencyCheck.h"
#include "quality/PairCheck.h"
#include "quality/StructureCheck.h"

namespace lexmeld {
namespace {

// check, side, line, key, message, line of the original
using Found = std::tuple<Check, Side, std::size_t, std::string, std::string, std::size_t>;

Found Summary(const Finding& finding) {
    return {finding.check,    finding.side, finding.line, finding.key, finding.message.english(),
            finding.otherLine};
}

/// A message file in Windows-1251 with something for most checks: keys repeated and missing, odd shapes,
/// braces, placeholders, tags, numbers, blanks, control bytes, continuation lines and every line break.
std::string GeneratedFile(std::mt19937& random, std::size_t keys) {
    static const char* const kTexts[] = {
        "You have %d caps.",
        "\xD3 \xE2\xE0\xF1 %d \xEA\xF0\xFB\xF8\xE5\xEA.",
        "<b>Warning:</b> 12 left",
        "Press {Enter}",
        "(a [b] {c}",
        "Hello  world ",
        "don't",
        "\xCF\xF0\xE8\xE2\xE5\xF2!",
        "\\n 3.5\xB0",
        "Ding\x07",
        "",
        "%1$s and %2$s",
        "\xEF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0 \xE8 \xE2\xF1\xE5\xEC",
    };
    static const char* const kBreaks[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\n", "\r", "\r\n "};
    std::string file;
    for (std::size_t n = random() % 60; n > 0; --n) {
        const std::string key = std::to_string(random() % keys);
        const std::string text = kTexts[random() % std::size(kTexts)];
        switch (random() % 8) {
            case 0:
                file += "# " + text;
                break;
            case 1:
                file += text;
                break;
            case 2:
                file += "{" + key + "}{snd}{" + text + "}  ";
                break;
            case 3:
                file += key + "}{}{" + text + "}";
                break;
            default:
                file += "{" + key + "}{}{" + text + "}";
                break;
        }
        file += kBreaks[random() % std::size(kBreaks)];
    }
    return file;
}

/// The findings as the checks give them one after the other: each file's structure, its duplicate keys
/// from the pair's key report, then the pair.
std::vector<Found> OneAfterTheOther(const CheckedText& first, const CheckedText& second,
                                    const CheckSet& checks) {
    CheckSet structure = checks;
    structure.remove(Check::Duplicate);
    const KeyReport keys = BuildKeyReport(first.lines, second.lines);
    std::vector<Found> found;
    const FindingSink keep = [&found](Finding&& finding) { found.push_back(Summary(finding)); };
    for (const auto& [text, side] : {std::pair{&first, Side::First}, std::pair{&second, Side::Second}}) {
        CheckStructure(text->bytes, text->codePage, structure, side, keep);
        if (checks.has(Check::Duplicate)) {
            CheckDuplicates(keys, side, LineSource::of(text->lines), keep);
        }
    }
    CheckPair({first.lines, first.codePage.codePage}, {second.lines, second.codePage.codePage}, keys, checks,
              keep);
    return found;
}

TEST(CheckRunTest, FindsWhatTheChecksFindOneAfterTheOtherInTheSameOrder) {
    std::mt19937 random(5);
    const FileCodePage codePage{CodePage::Win1251, FileCodePage::Origin::Named};
    const CheckRunShape shapes[] = {{CheckRunShape::kByCores, 1 << 14}, {0, 1}, {3, 2}, {2, 7}};
    std::size_t checked = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        const std::string firstBytes = GeneratedFile(random, 30);
        const std::string secondBytes = GeneratedFile(random, 40);
        LineBuffer firstLines;
        firstLines.setText(firstBytes);
        LineBuffer secondLines;
        secondLines.setText(secondBytes);
        const CheckedText first{firstBytes, firstLines, codePage};
        const CheckedText second{secondBytes, secondLines, codePage};
        const CheckSet checks = round % 2 == 0 ? CheckSet::all() : CheckSet::errors();
        const std::vector<Found> expected = OneAfterTheOther(first, second, checks);
        const KeyReport expectedKeys = BuildKeyReport(firstLines, secondLines);
        checked += expected.size();
        for (const CheckRunShape& shape : shapes) {
            SCOPED_TRACE(std::to_string(shape.threads) + " threads, pieces of " +
                         std::to_string(shape.piece));
            std::vector<Found> found;
            const KeyReport keys = CheckTextPair(
                first, second, checks, [&found](Finding&& finding) { found.push_back(Summary(finding)); }, {},
                shape);
            EXPECT_EQ(found, expected);
            EXPECT_EQ(keys.untranslated, expectedKeys.untranslated);
            EXPECT_EQ(keys.obsolete, expectedKeys.obsolete);
            EXPECT_EQ(keys.paired, expectedKeys.paired);
        }
    }
    // Enough findings of enough kinds that an order gone wrong shows.
    EXPECT_GT(checked, 800u);
}

// The entries the run hands in as it reads the pair give the checks among entries what they find reading
// the pair themselves, whatever the order of either file's keys.
TEST(CheckRunTest, TheEntriesItHandsInFindWhatTheChecksAmongEntriesFind) {
    std::mt19937 random(11);
    const FileCodePage codePage{CodePage::Win1251, FileCodePage::Origin::Named};
    CheckSet among;
    among.add(Check::Inconsistent);
    among.add(Check::Reused);
    const auto summaries = [](const ConsistencyCheck& consistency, const CheckSet& checks) {
        std::vector<std::pair<std::size_t, Found>> found;
        for (const PairFinding& finding : consistency.findings(checks)) {
            found.emplace_back(finding.pair, Summary(finding.finding));
        }
        return found;
    };
    std::size_t checked = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        // Every other round the original lists its keys in order, as the translation of it mostly does.
        std::string firstBytes;
        if (round % 2 == 0) {
            for (int key = 0; key < 60; ++key) {
                firstBytes += "{" + std::to_string(key) + "}{}{" + std::string(1, "abc"[random() % 3]) + "}\r\n";
            }
        } else {
            firstBytes = GeneratedFile(random, 30);
        }
        const std::string secondBytes = GeneratedFile(random, 40);
        const std::string thirdBytes = GeneratedFile(random, 40);
        LineBuffer firstLines;
        firstLines.setText(firstBytes);
        LineBuffer secondLines;
        secondLines.setText(secondBytes);
        LineBuffer thirdLines;
        thirdLines.setText(thirdBytes);
        const CheckSet checks = round % 4 < 2 ? CheckSet::all() : among;
        // Two pairs of one original, so that the entries of the second come after those of the first.
        ConsistencyCheck expected;
        ConsistencyCheck found;
        for (const LineBuffer* translation : {&secondLines, &thirdLines}) {
            const PairSide original{firstLines, CodePage::Win1251};
            const PairSide other{*translation, CodePage::Win1251};
            const KeyReport keys = BuildKeyReport(firstLines, *translation);
            expected.add(original, other, keys, "ru.msg");
            ConsistencyEntries entries(original, other, keys);
            const std::string_view bytes = translation == &secondLines ? secondBytes : thirdBytes;
            CheckTextPair({firstBytes, firstLines, codePage}, {bytes, *translation, codePage}, keys, entries,
                          checks, [](Finding&& /*finding*/) {}, {}, {2, 3});
            found.add(entries, "ru.msg");
        }
        const auto expectedFindings = summaries(expected, among);
        EXPECT_EQ(summaries(found, among), expectedFindings);
        checked += expectedFindings.size();
    }
    EXPECT_GT(checked, 100u);
}

// A failing sink ends the run with its error once the threads are done; nothing is left running.
TEST(CheckRunTest, TheSinksFailureEndsTheRun) {
    std::string bytes;
    for (int i = 0; i < 2000; ++i) {
        bytes += "{" + std::to_string(i) + "}{}{a} \r\n";
    }
    LineBuffer lines;
    lines.setText(bytes);
    const CheckedText text{bytes, lines, FileCodePage{}};
    int received = 0;
    EXPECT_THROW(CheckTextPair(text, text, CheckSet::all(),
                               [&received](Finding&& /*finding*/) {
                                   if (++received == 10) {
                                       throw std::runtime_error("full");
                                   }
                               },
                               {}, {4, 16}),
                 std::runtime_error);
    EXPECT_EQ(received, 10);
}

}  // namespace
}  // namespace lexmeld
