/*
 * Checks the side file that keeps review marks beside a translation, first on its own and then
 * through sessions. The first tests write marks, read them back and feed in damaged text. The
 * later ones open one session after another on the same folder, so a mark can pass from one to the
 * next only through what is on disk. ChangedPair supplies an original that differs from its
 * predecessor in key 1, which gives each new session a reason to mark that entry.
 */
#include "translate/ReviewMarks.h"

#include <gtest/gtest.h>

#include <string>

#include "common/Error.h"
#include "common/FileReader.h"
#include "tests/support/TempDir.h"
#include "tests/translate/TranslateSamples.h"

namespace lexmeld {
namespace {

using lexmeld::testing::EntryOf;
using lexmeld::testing::SessionFiles;
using lexmeld::testing::TempDir;
using lexmeld::testing::WriteBytes;

// A record is one line with tabs between its fields and backslash escapes, so a tab, line break or
// backslash in the text would split or garble the record if it were written raw.
TEST(ReviewMarksTest, MarksComeBackAsWrittenWithTabsNewlinesAndBackslashes) {
    const TempDir folder;
    ReviewMarks marks;
    marks.setReviewed("1", "Tab\there, line\r\nbreak, back\\slash, Ещё");
    marks.setToReview("2", "Two");
    marks.ignore("3", "unencodable");
    marks.write(folder / "t.msg.lexmeld");

    const ReviewMarks read = ReviewMarks::read(folder / "t.msg.lexmeld");
    // The result is a pointer that is null when the key has no such mark, so the test has to stop
    // here before the next line dereferences it.
    ASSERT_NE(read.reviewedAgainst("1"), nullptr);
    EXPECT_EQ(*read.reviewedAgainst("1"), "Tab\there, line\r\nbreak, back\\slash, Ещё");
    EXPECT_TRUE(read.toReview("2"));
    EXPECT_FALSE(read.toReview("1"));
    EXPECT_TRUE(read.ignored("3", "unencodable"));
    EXPECT_FALSE(read.ignored("1", "unencodable"));

    // Two of the three marks are cleared, and the ignored finding of key 3 alone must still count
    // as content.
    ReviewMarks none = read;
    none.clear("1");
    none.clear("2");
    EXPECT_FALSE(none.empty());
    // A side file that does not exist reads as no marks at all and not as an error, which is the
    // normal state of a translation nobody has marked yet.
    EXPECT_EQ(ReviewMarks::read(folder / "missing.lexmeld").empty(), true);
}

// The expected place is the file name with a line number counted from 1, and it is searched for
// anywhere in the message, because the temporary folder's path may come before it.
struct DamagedCase {
    const char* name;
    std::string text;
    std::string where;
};

const DamagedCase kDamaged[] = {
    {"not a file of marks", "{1}{}{One}\n", "t.msg.lexmeld:1: "},
    {"an unknown record", "lexmeld-review-marks 1\nreviewed\t1\tOne\nseen\t2\tTwo\n", "t.msg.lexmeld:3: "},
    {"a record without its text", "# marks\nlexmeld-review-marks 1\nreview\t2\n", "t.msg.lexmeld:3: "},
    {"a bad escape", "lexmeld-review-marks 1\nreviewed\t1\tOne\\q\n", "t.msg.lexmeld:2: "},
};

TEST(ReviewMarksTest, ADamagedFileNamesItsLine) {
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.name);
        const TempDir folder;
        WriteBytes(folder / "t.msg.lexmeld", c.text);
        try {
            ReviewMarks::read(folder / "t.msg.lexmeld");
            // Reached only when the damaged text was read without an exception. The failure is
            // recorded and not thrown, so the catch below cannot swallow it.
            ADD_FAILURE() << "read";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
}

/// A pair whose original changed from "Open the file" to "Open the folder" for key 1.
struct ChangedPair : SessionFiles {
    // The base class is constructed first, so its folder already exists when this path is built
    // from it.
    std::filesystem::path previous = folder / "previous.msg";

    ChangedPair() {
        WriteBytes(previous, "{1}{}{Open the file}\r\n{2}{}{Quit}\r\n");
        WriteBytes(original, "{1}{}{Open the folder}\r\n{2}{}{Quit}\r\n");
        WriteBytes(translation, "{1}{}{Datei oeffnen}\r\n{2}{}{Beenden}\r\n");
    }
    TranslationSession openWithPrevious() const {
        SessionOptions options = this->options(CodePage::Win1251);
        options.previousOriginal = previous;
        return TranslationSession(original, translation, options);
    }
};

TEST(ReviewMarksTest, AReviewedEntryStaysUnmarkedUntilItsOriginalChangesAgain) {
    const ChangedPair files;
    {
        TranslationSession session = files.openWithPrevious();
        ASSERT_EQ(session.entry(EntryOf(session, "1")).state(), EntryState::NeedsReview);
        // No save follows, so the mark must have reached the disk by the time this session is
        // gone.
        session.markReviewed(EntryOf(session, "1"));
    }
    EXPECT_EQ(files.openWithPrevious().entry(0).state(), EntryState::Translated);

    // The original changes again: the review was of another text.
    WriteBytes(files.original, "{1}{}{Open the archive}\r\n{2}{}{Quit}\r\n");
    EXPECT_EQ(files.openWithPrevious().entry(0).state(), EntryState::NeedsReview);

    // And back to the text it was reviewed against: no longer marked.
    WriteBytes(files.original, "{1}{}{Open the folder}\r\n{2}{}{Quit}\r\n");
    EXPECT_EQ(files.openWithPrevious().entry(0).state(), EntryState::Translated);

    // Without the side file the mark is back, and nothing else is lost.
    std::filesystem::remove(ReviewMarks::pathFor(files.translation));
    const TranslationSession session = files.openWithPrevious();
    EXPECT_EQ(session.entry(0).state(), EntryState::NeedsReview);
    EXPECT_EQ(session.entry(0).translation(), "Datei oeffnen");
}

TEST(ReviewMarksTest, AnEditedAndSavedEntryCountsAsReviewed) {
    const ChangedPair files;
    {
        TranslationSession session = files.openWithPrevious();
        session.edit(EntryOf(session, "1"), "Ordner oeffnen");
        // The previous original still differs after this save, so the next session would mark key
        // 1 again unless the save had recorded the current original as the one reviewed.
        session.save();
    }
    EXPECT_EQ(files.openWithPrevious().entry(0).state(), EntryState::Translated);
}

TEST(ReviewMarksTest, AMarkSetByHandAndAnIgnoredFindingLastIntoTheNextSession) {
    SessionFiles files;
    WriteBytes(files.original, "{1}{}{One}\r\n{2}{}{Two}\r\n");
    WriteBytes(files.translation, "{1}{}{Eins}\r\n{2}{}{Zwei}\r\n{2}{}{Zwo}\r\n");
    {
        TranslationSession session = files.open(CodePage::Win1251);
        // Without a finding to begin with, the check that none is left in the next session would
        // prove nothing. It comes from key 2 standing twice in the translation.
        ASSERT_FALSE(session.entry(1).findings().empty());
        session.markNeedsReview(0);
        session.ignoreFindings(1, EntryFinding::Kind::DuplicateKey);
    }
    const TranslationSession session = files.open(CodePage::Win1251);
    EXPECT_EQ(session.entry(0).state(), EntryState::NeedsReview);
    EXPECT_TRUE(session.entry(1).findings().empty());
}

TEST(ReviewMarksTest, ADamagedSideFileIsReportedAndTheSessionOpensWithoutIt) {
    const ChangedPair files;
    const std::string damaged = "lexmeld-review-marks 1\nreviewed\t1\n";
    WriteBytes(ReviewMarks::pathFor(files.translation), damaged);
    TranslationSession session = files.openWithPrevious();
    ASSERT_TRUE(session.reviewMarksProblem().has_value());
    EXPECT_NE(session.reviewMarksProblem()->find("translation.msg.lexmeld:2: "), std::string::npos)
        << *session.reviewMarksProblem();
    EXPECT_EQ(session.entry(0).state(), EntryState::NeedsReview);
    // Opening a session must leave the damaged file byte for byte as it was, so that a user can
    // still repair it by hand.
    EXPECT_EQ(ReadWholeFile<std::string>(ReviewMarks::pathFor(files.translation)), damaged);

    // Setting a mark writes the side file anew, which clears the reported problem and gives the
    // next session a readable file.
    session.markReviewed(0);
    EXPECT_FALSE(session.reviewMarksProblem().has_value());
    EXPECT_EQ(files.openWithPrevious().entry(0).state(), EntryState::Translated);
}

}  // namespace
}  // namespace lexmeld
