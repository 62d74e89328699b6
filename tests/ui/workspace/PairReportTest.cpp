/*
 * Builds reports from small in-memory buffers of an original and its translation, then reads back
 * their findings, duplicate entries and numbered rows. The first test holds the findings against a
 * direct run of the checks, and the next ones walk the rows from the summary through the groups.
 * Others cover empty sources, progress, and a report kept while a workspace loads and combines.
 * Line numbers given to and taken from the report count from 1, while the buffer's own line()
 * counts from 0. The last test works on the text pool alone.
 */
#include "ui/workspace/PairReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/CodePage.h"
#include "quality/BufferCheck.h"
#include "tests/support/BufferLines.h"
#include "tests/support/SlotRefresh.h"
#include "tests/support/TempDir.h"
#include "ui/workspace/TextPool.h"
#include "ui/workspace/Workspace.h"

namespace lexmeld::testing {
namespace {

using ui::PairReport;
using ui::ReportRow;
using Kind = ReportRow::Kind;

// Build() gets pointers to const, so the report and the caller can hold the same buffer and
// neither can change it through them.
std::shared_ptr<const LineBuffer> Shared(const Lines& lines) {
    return std::make_shared<const LineBuffer>(MakeBuffer(lines));
}

// An original and its translation with something for many checks: a continuation, a key that is no
// number, a duplicate, a key of each side only, a missing placeholder, a blank after the last brace.
const Lines kOriginal = {"# Menu",      "{1}{}{You have %d caps.}", "{2}{}{Bye}",  "{3}{}{Ok}",
                         "{3}{}{Okay}", "{MSG_4}{}{Load game}",     "{5}{}{Hello", " world}"};
// Key 5 is missing here and key 9 has no original. The escaped letters are what the report has to
// recognize as Win1251.
const Lines kTranslation = {"{1}{}{\xD3 \xE2\xE0\xF1 \xEA\xF0\xFB\xF8\xEA\xE8.}", "{2}{}{\xCF\xEE\xEA\xE0} ",
                            "{3}{}{OK}", "{MSG_4}{}{Load game}", "{9}{}{Old}"};

using Found = std::tuple<Check, Side, std::size_t, std::string, std::string, std::size_t>;

// The expected list comes from CheckBuffers() on the same two buffers, so this test fixes how the
// report stores and orders findings, not what the checks say.
TEST(PairReportTest, HoldsWhatTheChecksOfTheTwoBuffersFindButTheDuplicateLines) {
    const auto first = Shared(kOriginal);
    const auto second = Shared(kTranslation);
    const std::shared_ptr<const PairReport> report = PairReport::Build(first, second);

    std::vector<Found> expected;
    for (const Finding& finding :
         CheckBuffers(*first, *second, CheckSet::errors()).findings) {
        // A repeated key is held in duplicates() instead, as one entry with its lines, and is
        // compared separately below.
        if (finding.check != Check::Duplicate) {
            expected.emplace_back(finding.check, finding.side, finding.line, finding.key,
                                  finding.message.english(), finding.otherLine);
        }
    }
    std::vector<Found> held;
    for (std::size_t i = 0; i < report->findingCount(); ++i) {
        const ui::ReportFinding& finding = report->finding(i);
        // The key and the message are looked up through the report, not read from the finding; as
        // strings they compare as parts of a tuple.
        held.emplace_back(finding.check, finding.side, finding.line, std::string(report->key(finding)),
                          std::string(report->message(finding)), finding.otherLine);
    }
    // The report goes by check first; the checks' own order is by source and line.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Found& a, const Found& b) { return std::get<0>(a) < std::get<0>(b); });
    // Two empty lists would be equal too, so the comparison below needs a minimum to mean
    // anything.
    ASSERT_GE(expected.size(), 7u);
    EXPECT_EQ(held, expected);
    // Four different keys stand on both sides: 1, 2, 3 and MSG_4. The repeated line of key 3
    // brings the count to 5.
    EXPECT_EQ(report->paired(), 5u);
    ASSERT_EQ(report->duplicates().size(), 1u);
    // The "# Menu" line is number 1, which puts the two lines of key 3 at 4 and 5.
    EXPECT_EQ(report->duplicates()[0].lines, (std::vector<std::size_t>{4, 5}));
    EXPECT_EQ(report->codePage(Side::Second), CodePage::Win1251);
}

TEST(PairReportTest, RowsGoSummaryThenEachGroupUnderItsHeadingWithABlankRowAfterIt) {
    const std::shared_ptr<const PairReport> report = PairReport::Build(
        Shared({"{1}{}{%d items}", "{2}{}{Two}", "{2}{}{Again}"}), Shared({"{1}{}{Items}", "{3}{}{Tri}"}));
    struct Expected {
        Kind kind;
        Check check;  ///< of the row's group, for rows in one
    };
    // Twenty rows: 2 at the top, 5 for the duplicate, 4 each for the untranslated and the obsolete
    // key, 5 for the placeholder. A key of one side shows one Line row, while a printf finding
    // shows the text of both sides.
    const std::vector<Expected> expected = {
        {Kind::Summary, {}},
        {Kind::Blank, {}},
        {Kind::Heading, Check::Duplicate},
        {Kind::Duplicate, Check::Duplicate},
        {Kind::DuplicateLine, Check::Duplicate},
        {Kind::DuplicateLine, Check::Duplicate},
        {Kind::Blank, Check::Duplicate},
        {Kind::Heading, Check::Untranslated},
        {Kind::Finding, Check::Untranslated},
        {Kind::Line, Check::Untranslated},
        {Kind::Blank, Check::Untranslated},
        {Kind::Heading, Check::Obsolete},
        {Kind::Finding, Check::Obsolete},
        {Kind::Line, Check::Obsolete},
        {Kind::Blank, Check::Obsolete},
        {Kind::Heading, Check::Printf},
        {Kind::Finding, Check::Printf},
        {Kind::Original, Check::Printf},
        {Kind::Translation, Check::Printf},
        {Kind::Blank, Check::Printf},
    };
    ASSERT_EQ(report->rowCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const ReportRow row = report->rowAt(i);
        EXPECT_EQ(row.kind, expected[i].kind);
        // The summary and the blank row under it come before the first group, so their group
        // number is not looked at.
        if (i >= 2) {
            EXPECT_EQ(report->groups()[row.group].check, expected[i].check);
        }
    }
    const ReportRow second = report->rowAt(5);
    EXPECT_EQ(report->duplicates()[second.item].lines[second.line], 3u);
    const ReportRow untranslated = report->rowAt(8);
    EXPECT_EQ(report->line(Side::First, report->finding(untranslated.item).line), "{2}{}{Again}");
}

// A group of findings that take different numbers of rows is found row by row all the same.
TEST(PairReportTest, EveryRowOfAGroupPointsAtItsOwnFinding) {
    const std::shared_ptr<const PairReport> report =
        PairReport::Build(Shared(kOriginal), Shared(kTranslation));
    std::size_t findingRows = 0;
    // This is not reset at a heading, so item numbers have to run on without a gap from one group
    // into the next.
    std::size_t lastFinding = 0;
    for (std::uint64_t row = 0; row < report->rowCount(); ++row) {
        const ReportRow at = report->rowAt(row);
        if (at.kind == Kind::Finding) {
            EXPECT_TRUE(findingRows == 0 || at.item == lastFinding + 1) << row;
            lastFinding = at.item;
            ++findingRows;
        } else if (at.kind == Kind::Line || at.kind == Kind::Original || at.kind == Kind::Translation) {
            // The rows with the texts follow the row of their finding and must carry the same
            // item.
            EXPECT_EQ(at.item, lastFinding) << row;
        }
    }
    // Findings left out at the end would pass the step-by-step comparison; the total catches them.
    EXPECT_EQ(findingRows, report->findingCount());
}

TEST(PairReportTest, TwoEmptySourcesGiveTheSummaryAndTheGroupsAlwaysShown) {
    const std::shared_ptr<const PairReport> report = PairReport::Build(Shared({}), Shared({}));
    EXPECT_EQ(report->paired(), 0u);
    ASSERT_EQ(report->groups().size(), 3u);
    EXPECT_EQ(report->groups()[0].check, Check::Duplicate);
    EXPECT_EQ(report->groups()[1].check, Check::Untranslated);
    EXPECT_EQ(report->groups()[2].check, Check::Obsolete);
    // The summary and its blank row, then a heading and a blank row for each of the three groups,
    // make 8.
    EXPECT_EQ(report->rowCount(), 2u + 3u * 2u);
}

TEST(PairReportTest, ProgressStartsAndEndsAtZeroAndStepsUpBetween) {
    std::vector<int> positions;
    PairReport::Build(Shared(kOriginal), Shared(kTranslation),
                      [&](int percent) { positions.push_back(percent); });
    ASSERT_GE(positions.size(), 4u);
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions.back(), 0);
    // The closing 0 falls back from 100, so it is left out of the order check.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end() - 1));
    EXPECT_EQ(positions[positions.size() - 2], 100);
}

// The report reads the buffers it was made of; whatever the window loads or combines later takes
// new buffers and leaves those as they were.
TEST(PairReportTest, AReportKeepsShowingTheBuffersItWasMadeOf) {
    TempDir dir;
    WriteBytes(dir / "en.msg", "{1}{}{One}\r\n{2}{}{Two}\r\n");
    WriteBytes(dir / "ru.msg", "{1}{}{Odin}\r\n");
    ui::Workspace workspace;
    RefreshSlot(workspace, Side::First, dir / "en.msg");
    const ui::ActionOutcome made = workspace.keyReport();
    ASSERT_NE(made.report, nullptr);
    const PairReport& report = *made.report;
    EXPECT_EQ(&report.line(Side::First, 1).front(), &workspace.source(Side::First).line(0).front())
        << "the report holds a copy of the buffer";

    // With the second slot empty, the combine fills it from the first, so by now both slots have
    // been given new contents.
    RefreshSlot(workspace, Side::First, dir / "ru.msg");
    ASSERT_TRUE(workspace.combineAndSave(dir / "out.msg", {}).messages.empty());
    ASSERT_EQ(LinesOf(workspace.source(Side::Second)), Lines{"{1}{}{Odin}"});

    EXPECT_EQ(report.line(Side::First, 2), "{2}{}{Two}");
    EXPECT_EQ(report.line(Side::Second, 1), "");
    EXPECT_EQ(report.paired(), 0u);
}

TEST(TextPoolTest, KeepsEachTextOnceAsItsReuseAllows) {
    // Last compares a text only with the one added just before it; Any finds each earlier one.
    ui::TextPool last(ui::TextPool::Reuse::Last);
    ui::TextPool any(ui::TextPool::Reuse::Any);
    const std::vector<std::string> texts = {"a", "a", "bc", "", "a", "bc", ""};
    std::vector<std::uint32_t> lastNumbers;
    std::vector<std::uint32_t> anyNumbers;
    for (const std::string& text : texts) {
        lastNumbers.push_back(last.add(text));
        anyNumbers.push_back(any.add(text));
    }
    // Only the second "a" repeats its neighbour here, so the later "a", "bc" and "" take new
    // numbers 3, 4 and 5. With Any they get 0, 1 and 2 back. The empty text is numbered like the
    // others.
    EXPECT_EQ(lastNumbers, (std::vector<std::uint32_t>{0, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(anyNumbers, (std::vector<std::uint32_t>{0, 0, 1, 2, 0, 1, 2}));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(last.at(lastNumbers[i]), texts[i]);
        EXPECT_EQ(any.at(anyNumbers[i]), texts[i]);
    }
    EXPECT_EQ(last.size(), 6u);
    EXPECT_EQ(any.size(), 3u);
}

}  // namespace
}  // namespace lexmeld::testing
