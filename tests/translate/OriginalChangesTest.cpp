/*
 * Checks how a new version of an original file is compared with the one before it, first through
 * the comparison functions and then through a session opened on the same files. The table test
 * encodes three texts per case, sorts their keys into groups, and uses the resulting entry indices
 * to look up states and diffs in the session, so the two routes must agree. The second test
 * follows one marked entry through a save of its neighbour and an edit of its own.
 */
#include "translate/OriginalChanges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/translate/TranslateSamples.h"
#include "translate/Alignment.h"

namespace lexmeld {
namespace {

using lexmeld::testing::EntryOf;
using lexmeld::testing::InPage;
using lexmeld::testing::SessionFiles;
using lexmeld::testing::TempDir;
using lexmeld::testing::WriteBytes;

// The three texts are encoded by InPage before they are written, so each may hold only characters
// that codePage has. The expected vectors are compared element by element, so their order counts
// too.
struct ChangesCase {
    const char* name;
    CodePage codePage;
    std::string previous;  // UTF-8, written in codePage
    std::string original;
    std::string translation;
    // Holds the keys that need a translation from scratch, which covers more than keys new to the
    // original. In the third case key 2 changed its text but has an empty translation, so it is
    // expected here and not in changed.
    std::vector<std::string> added;
    std::vector<std::string> removed;
    std::vector<std::string> changed;  // "KEY: diff"
    std::size_t unchanged;
};

// In the first case key 1 keeps its text and makes unchanged 1, key 2 swaps "file" for "folder",
// key 3 stands only in previous, and key 4 only in original.
const ChangesCase kCases[] = {
    {"the four groups",
     CodePage::Win1251,
     "{1}{}{Open}\r\n{2}{}{Close the file}\r\n{3}{}{Gone}\r\n",
     "{1}{}{Open}\r\n{2}{}{Close the folder}\r\n{4}{}{Brand new}\r\n",
     "{1}{}{Открыть}\r\n{2}{}{Закрыть файл}\r\n{3}{}{Нет}\r\n",
     {"4"},
     {"3"},
     {"2: Close the [-file-]{+folder+}"},
     1},
    {"Cyrillic originals in CP866",
     CodePage::Dos866,
     "{10}{}{Сохранить файл?}\r\n{11}{}{Выход}\r\n",
     "{10}{}{Сохранить папку?}\r\n{11}{}{Выход}\r\n",
     "{10}{}{Save the file?}\r\n{11}{}{Exit}\r\n",
     {},
     {},
     {"10: Сохранить [-файл-]{+папку+}?"},
     1},
    {"Cyrillic originals in WIN1251; a changed key without a translation is to be translated",
     CodePage::Win1251,
     "{1}{}{Ошибка чтения}\r\n{2}{}{Ошибка записи}\r\n",
     "{1}{}{Ошибка при чтении}\r\n{2}{}{Ошибка при записи}\r\n",
     "{1}{}{Read error}\r\n{2}{}{}\r\n",
     {"2"},
     {},
     {"1: Ошибка [-чтения-]{+при чтении+}"},
     0},
    {"a key that moved keeps its translation unmarked",
     CodePage::Win1251,
     "{1}{}{One}\r\n{2}{}{Two}\r\n",
     "{2}{}{Two}\r\n{1}{}{One}\r\n",
     "{1}{}{Один}\r\n{2}{}{Два}\r\n",
     {},
     {},
     {},
     2},
};

TEST(OriginalChangesTest, SortsKeysIntoNewRemovedChangedAndUnchanged) {
    for (const ChangesCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const TempDir folder;
        WriteBytes(folder / "previous.msg", InPage(c.previous, c.codePage));
        WriteBytes(folder / "original.msg", InPage(c.original, c.codePage));
        WriteBytes(folder / "translation.msg", InPage(c.translation, c.codePage));
        MessageFile previous = MessageFile::read(folder / "previous.msg", c.codePage);
        // The previous file stays outside the aligned pair, so its keys are indexed here, before
        // the two comparison calls receive it.
        previous.indexKeys();
        const AlignedPair pair(MessageFile::read(folder / "original.msg", c.codePage),
                               MessageFile::read(folder / "translation.msg", c.codePage));
        // The callback says whether entry i has a saved translation. It is what separates a
        // changed entry to look at again from one that still has to be translated.
        const OriginalChanges changes =
            CompareOriginals(previous, pair, ChangedOriginals(previous, pair),
                             [&pair](std::size_t i) { return !pair.savedEmpty(i); });
        EXPECT_EQ(changes.added, c.added);
        EXPECT_EQ(changes.removed, c.removed);

        // The states and the diffs are the session's, opened on the same files.
        SessionOptions options;
        options.originalCodePage = c.codePage;
        options.translationCodePage = c.codePage;
        options.previousOriginal = folder / "previous.msg";
        options.journalFolder = folder / "state";
        const TranslationSession session(folder / "original.msg", folder / "translation.msg", options);
        std::vector<std::string> changed;
        // These indices come from the pair but are used on the session, so the check relies on
        // both numbering the entries of the same files alike.
        for (const std::size_t index : changes.changed) {
            changed.push_back(session.entry(index).key() + ": " +
                              ShowDiff(session.entry(index).originalDiff()));
            EXPECT_EQ(session.entry(index).state(), EntryState::NeedsReview);
        }
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(changes.unchanged, c.unchanged);
        // An entry marked for review must carry the text it was translated from, or there would be
        // nothing to show a diff against.
        for (std::size_t i = 0; i < session.size(); ++i) {
            if (session.entry(i).state() == EntryState::NeedsReview) {
                EXPECT_TRUE(session.entry(i).previousOriginal().has_value()) << session.entry(i).key();
            }
        }
    }
}

TEST(OriginalChangesTest, ASessionOpenedWithThePreviousOriginalMarksChangedEntries) {
    SessionFiles files;
    WriteBytes(files.folder / "previous.msg", "{1}{}{Open the file}\r\n{2}{}{Quit}\r\n");
    WriteBytes(files.original, "{1}{}{Open the folder}\r\n{2}{}{Quit}\r\n");
    WriteBytes(files.translation, "{1}{}{Datei oeffnen}\r\n{2}{}{Beenden}\r\n");
    SessionOptions options = files.options(CodePage::Win1251);
    options.previousOriginal = files.folder / "previous.msg";
    TranslationSession session(files.original, files.translation, options);
    // The index is taken once and used again after the save below, so a save must not renumber the
    // entries.
    const std::size_t one = EntryOf(session, "1");
    EXPECT_EQ(session.entry(one).state(), EntryState::NeedsReview);
    EXPECT_EQ(session.entry(one).previousOriginal(), "Open the file");
    EXPECT_EQ(session.entry(EntryOf(session, "2")).state(), EntryState::Translated);

    // The mark and the diff stay through a save of another entry; an edit of the entry clears it.
    session.edit(EntryOf(session, "2"), "Ende");
    session.save();
    EXPECT_EQ(session.entry(one).state(), EntryState::NeedsReview);
    EXPECT_EQ(ShowDiff(session.entry(one).originalDiff()), "Open the [-file-]{+folder+}");
    session.edit(one, "Ordner oeffnen");
    EXPECT_EQ(session.entry(one).state(), EntryState::Translated);
}

}  // namespace
}  // namespace lexmeld
