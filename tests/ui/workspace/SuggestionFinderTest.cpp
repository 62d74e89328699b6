/*
 * Tests what is offered and reported for a single entry of a translation session: suggestions from
 * entries with a like original, and findings on a text as typed. Both fixtures share one pair of
 * Win1251 files and a SessionEntries over them, addressed by index from 0, so key 5 is entry 4.
 * The finder must be given the entries through index() before find() is asked, and its answers are
 * held against those of a full TranslationSession.
 */
#include "ui/workspace/SuggestionFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CodePage.h"
#include "tests/support/TempDir.h"
#include "ui/workspace/EntryChecks.h"
#include "ui/workspace/SessionEntries.h"

namespace lexmeld::testing {
namespace {

/// A pair whose originals repeat exactly, nearly (case, blanks, end punctuation) and not at all.
class SessionEntriesFixture : public ::testing::Test {
protected:
    // The literals are UTF-8 and are encoded to Win1251 on writing. Keys 3 and 5 have no line in
    // bg.msg, so entries 2 and 4 start untranslated.
    void SetUp() override {
        WriteBytes(dir / "ru.msg", EncodeUtf8(CodePage::Win1251,
                                              "{1}{}{Дверь заперта.}\r\n{2}{}{дверь  заперта!}\r\n"
                                              "{3}{}{Дверь заперта.}\r\n{4}{}{Ключ}\r\n{5}{}{Дверь заперта.}\r\n"
                                              "{6}{}{Топливо: %d}\r\n")
                                       .bytes);
        WriteBytes(dir / "bg.msg", EncodeUtf8(CodePage::Win1251,
                                              "{1}{}{Вратата е заключена.}\r\n{2}{}{Вратата е затворена!}\r\n"
                                              "{4}{}{Ключ}\r\n{6}{}{Гориво}\r\n")
                                       .bytes);
        SessionOptions options;
        options.journalFolder = dir / "state";
        entries = std::make_unique<ui::SessionEntries>(dir / "ru.msg", dir / "bg.msg", options);
    }

    // Members are destroyed in reverse order, so the entries go before the folder that holds their
    // files and journal.
    TempDir dir{"lexmeld-session-entries"};
    std::unique_ptr<ui::SessionEntries> entries;
};

using SuggestionFinderTest = SessionEntriesFixture;

// Four bytes an entry instead of the session's index, but the same suggestions.
TEST_F(SuggestionFinderTest, FindsWhatTheSessionSuggests) {
    // Entry 4 repeats the original of entry 0; translated before indexing, it gives the finder a
    // second exact match.
    entries->edit(4, "Вратата");
    ui::SuggestionFinder finder(entries->count());
    // Indexing in two adjoining ranges must give the same result as one pass over all the entries.
    finder.index(*entries, 0, 3);
    finder.index(*entries, 3, entries->count());
    SessionOptions options;
    options.journalFolder = dir / "other-state";
    // This session keeps its journal in another folder, and the edit is repeated in it so that
    // both sides hold the same translations.
    TranslationSession session(dir / "ru.msg", dir / "bg.msg", options);
    session.edit(4, "Вратата");
    for (std::size_t i = 0; i < entries->count(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<Suggestion> found = finder.find(*entries, i);
        const std::vector<Suggestion> expected = session.suggestions(i);
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t s = 0; s < found.size(); ++s) {
            EXPECT_EQ(found[s].text, expected[s].text);
            EXPECT_EQ(found[s].exact, expected[s].exact);
        }
    }
    // For entry 2, entries 0 and 4 have the same original, and entry 1 differs in case, blanks and
    // end mark: two exact and one near.
    EXPECT_EQ(finder.find(*entries, 2).size(), 3U) << "exact ones, then the near one";
}

using EntryChecksTest = SessionEntriesFixture;

TEST_F(EntryChecksTest, AnEntryIsCheckedAsTypedAndAFindingIgnoredThereIsGone) {
    // The original has %d and the typed text %s, and the arrow has no place in Win1251.
    const std::vector<ui::ShownFinding> typed = ui::CheckEntry(*entries, 5, "Гориво → %s");
    ASSERT_EQ(typed.size(), 2U);
    EXPECT_EQ(typed[0].check, static_cast<ui::EntryCheck>(Check::Printf));
    EXPECT_EQ(typed[1].check, ui::kUnencodableCheck);
    EXPECT_EQ(typed[1].character, U'→');
    // Positions count characters, not bytes: six letters and a blank come before the arrow, though
    // they take 13 bytes in UTF-8.
    EXPECT_EQ(typed[1].position, 7U);
    // The translation on file has no %d at all, so an empty result shows that the typed text is
    // what gets checked.
    EXPECT_TRUE(ui::CheckEntry(*entries, 5, "Гориво: %d").empty());
    EXPECT_TRUE(ui::CheckEntry(*entries, 2, "").empty()) << "an untranslated entry has no findings of its text";

    // Ignoring goes by entry and check name, so the other finding of the same text stays.
    entries->ignoreFinding(5, "printf");
    const std::vector<ui::ShownFinding> left = ui::CheckEntry(*entries, 5, "Гориво → %s");
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].check, ui::kUnencodableCheck);
    EXPECT_EQ(ui::MaskOf(left), ui::MaskOf(ui::kUnencodableCheck));
}

TEST(EntryChecksNamesTest, EveryCheckHasANameAndABitOfItsOwn) {
    // Collects the bits seen so far, which compares each check with all those before it.
    ui::FindingMask all = 0;
    for (const ui::EntryCheck check : ui::EntryChecks()) {
        SCOPED_TRACE(ui::EntryCheckName(check));
        EXPECT_FALSE(ui::EntryCheckName(check).empty());
        const ui::FindingMask bit = ui::MaskOf(check);
        EXPECT_NE(bit, 0);
        EXPECT_EQ(all & bit, 0);
        all = static_cast<ui::FindingMask>(all | bit);
    }
    EXPECT_EQ(ui::MaskOf(static_cast<ui::EntryCheck>(Check::Startcaps)), 0) << "a style check is not run";
}

}  // namespace
}  // namespace lexmeld::testing
