/*
 * Checks the report that compares the keys of two message sources: which keys of the first lack a
 * translation, which of the second are left over, and which repeat within one source. A fixture
 * supplies one pair of sources for most tests, and the winner named for a repeated key is held
 * against the lookup itself, so that report and lookup cannot drift apart.
 */
#include "combine/KeyReport.h"

#include <gtest/gtest.h>

#include "combine/MessageKey.h"
#include "tests/support/BufferLines.h"

namespace lexmeld {
namespace {

using testing::Lines;
using testing::LinesOf;
using testing::MakeBuffer;

// The line lists are kept beside the buffers built from them, so that a test can compare
// afterwards. They must stay declared first, since members are initialised in the order of
// declaration.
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
    // Keys come in the order they first appear, each once although key 1 has three lines. The
    // empty key counts like any other, but the blank line gives none.
    EXPECT_EQ(report.untranslated, (std::vector<std::string>{"1", "3", ""}));
    EXPECT_EQ(report.obsolete, (std::vector<std::string>{"4", "5"}));
    // Not a count of distinct keys: only key 2 is in both sources, with two lines in each.
    EXPECT_EQ(report.paired, 2u);
    // An assertion, because the loop below indexes a table of four by the report's size.
    ASSERT_EQ(report.duplicates.size(), 4u);

    // Sources are numbered 1 and 2 and lines from 1; the winner is the last of the lines.
    struct Expected {
        int source;
        const char* key;
        std::vector<std::size_t> lines;
        std::size_t winner;
    };
    const Expected expected[] = {
        {1, "1", {1, 4, 9}, 9},
        {1, "2", {2, 7}, 7},
        {2, "2", {1, 3}, 3},
        {2, "4", {2, 6}, 6},
    };
    for (std::size_t i = 0; i < report.duplicates.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(report.duplicates[i].source, expected[i].source);
        EXPECT_EQ(report.duplicates[i].key, expected[i].key);
        EXPECT_EQ(report.duplicates[i].lines, expected[i].lines);
        EXPECT_EQ(report.duplicates[i].winner, expected[i].winner);
    }
}

TEST_F(KeyReportTest, WinnerIsTheLineTheLookupReturns) {
    for (const DuplicateKey& duplicate : BuildKeyReport(m_first, m_second).duplicates) {
        SCOPED_TRACE(duplicate.key);
        const LineBuffer& source = duplicate.source == 1 ? m_first : m_second;
        // The report counts lines from 1 and the buffer from 0, hence the subtraction.
        EXPECT_EQ(source.line(duplicate.winner - 1), FindLineByKey(source, duplicate.key));
    }
}

TEST_F(KeyReportTest, LeavesBothSourcesAsTheyWere) {
    BuildKeyReport(m_first, m_second);
    EXPECT_EQ(LinesOf(m_first), m_firstLines);
    EXPECT_EQ(LinesOf(m_second), m_secondLines);
}

// Key 1 is listed once as untranslated despite its two lines, and the comment line adds no key.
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
