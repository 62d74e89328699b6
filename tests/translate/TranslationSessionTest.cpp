/*
 * Exercises an editing session from opening a pair of files to saving them: code page checks,
 * refused texts, filling, suggestions, undo, marks, and conflicts with changes on disk. The
 * fixture writes a small original and a partial translation, and a test may overwrite either
 * before it opens a session. Entries are found by key and then checked both in the session and,
 * where a save is involved, in the bytes of the file. A refusal arrives as an Error, and its
 * message is compared with the expected reason.
 */
#include "translate/TranslationSession.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/Error.h"
#include "tests/translate/TranslateSamples.h"
#include "translate/TranslationChangedError.h"

namespace lexmeld {
namespace {

using lexmeld::testing::EntryOf;
using lexmeld::testing::InPage;
using lexmeld::testing::ReadBytes;
using lexmeld::testing::SessionFiles;
using lexmeld::testing::WriteBytes;

// Gives back the message of the Error that the action throws, or an empty string when it throws
// nothing. Searching that empty string for a reason finds nothing, so an action that wrongly
// succeeds fails the test too. Exceptions of other types pass through to the test framework.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

// The originals are built around repeats. Keys 1 and 5 have the same text, keys 3 and 4 differ
// from it only in case, spacing or closing punctuation, and keys 2 and 6 match nothing. Key 7 is a
// line of another shape, with more than one text group. Keys 1, 3 and 7 start out translated.
class TranslationSessionTest : public ::testing::Test {
protected:
    // Both files are written in CP866, while many tests open them without naming a code page, so
    // the session then has to work it out from the bytes.
    void SetUp() override {
        WriteBytes(m_files.original, InPage("{1}{}{Дверь заперта.}\r\n"
                                            "{2}{}{Ключ у смотрителя.}\r\n"
                                            "{3}{}{Дверь заперта}\r\n"
                                            "{4}{}{дверь  заперта!}\r\n"
                                            "{5}{}{Дверь заперта.}\r\n"
                                            "{6}{}{Конец.}\r\n"
                                            "{7}{a}{b}{c}\r\n",
                                            CodePage::Dos866));
        WriteBytes(m_files.translation, InPage("{1}{}{Вратата е заключена.}\r\n"
                                               "{3}{}{Вратата е затворена}\r\n"
                                               "{7}{a}{b}{c}\r\n",
                                               CodePage::Dos866));
    }

    SessionFiles m_files;
};

// KOI8-R and WIN1251 both place Cyrillic letters in the upper half of the byte range, so the wrong
// choice decodes without an error into other letters. The refusal has to rest on how the text
// reads.
TEST_F(TranslationSessionTest, AFileThatClearlyReadsAsAnotherCodePageThanTheChosenOneIsRefused) {
    WriteBytes(m_files.translation, InPage("{1}{}{Вратата на фара е заключена, пазачът спи.}\r\n"
                                           "{3}{}{Ключът е у пазача, а пазачът е в селото.}\r\n",
                                           CodePage::Win1251));
    SessionOptions options = m_files.options();
    options.translationCodePage = CodePage::Koi8R;
    const std::string reason =
        ErrorOf([&] { TranslationSession(m_files.original, m_files.translation, options); });
    EXPECT_NE(reason.find("translation.msg reads as WIN1251, not KOI8-R"), std::string::npos) << reason;
    // The same files open once the right page is chosen, which shows that the refusal was about
    // the page and not about the files.
    options.translationCodePage = CodePage::Win1251;
    EXPECT_EQ(TranslationSession(m_files.original, m_files.translation, options).codePage(),
              CodePage::Win1251);
}

TEST_F(TranslationSessionTest, TextsThatWouldBreakTheLineAreRefusedWithTheReason) {
    TranslationSession session = m_files.open();
    // Each reason is a fragment of the expected message. The last row shows that a line break is
    // refused even for key 7, whose text may hold braces.
    struct Case {
        const char* name;
        std::string key;
        std::string text;
        std::string reason;
    } const cases[] = {
        {"a line break", "2", "Ключът е\nу пазача", "line break"},
        {"a carriage return", "2", "Ключът\r", "line break"},
        {"a closing brace", "2", "Ключът} е тук", "cannot hold \"}\": it would end the text"},
        {"an opening brace", "2", "{Ключът", "cannot hold \"{\""},
        {"a line break in a line of another shape", "7", "{a}\n{b}", "line break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t index = EntryOf(session, c.key);
        EXPECT_NE(ErrorOf([&] { session.edit(index, c.text); }).find(c.reason), std::string::npos);
        // A refused edit must leave the text as it was opened, and the two checks after the loop
        // confirm that it left no step in the history either.
        EXPECT_EQ(session.entry(index).translation(), session.entry(index).saved());
    }
    EXPECT_FALSE(session.modified());
    EXPECT_FALSE(session.canUndo());
    // Braces belong to the text of a line of another shape.
    session.edit(EntryOf(session, "7"), "{а}{б}{в}");
    EXPECT_EQ(session.entry(EntryOf(session, "7")).translation(), "{а}{б}{в}");
}

TEST_F(TranslationSessionTest, AContinuedLineLocksItsEntryUntilTheFileIsPreprocessed) {
    // The second line has no key, so it continues the line of key 1. The texts are ASCII, which
    // looks alike in these code pages, and the page is therefore passed to open.
    WriteBytes(m_files.translation, "{1}{}{Vratata}\r\n e zaklyuchena\r\n{2}{}{Klyuch}\r\n");
    TranslationSession session = m_files.open(CodePage::Dos866);
    const std::string reason = ErrorOf([&] { session.edit(EntryOf(session, "1"), "Vratata"); });
    EXPECT_NE(reason.find("continues on line 2 of translation.msg; preprocess translation.msg"),
              std::string::npos)
        << reason;
    // The lock concerns one entry, so its neighbour in the same file can still be edited.
    session.edit(EntryOf(session, "2"), "Klyuchat");
    EXPECT_EQ(session.entry(EntryOf(session, "2")).translation(), "Klyuchat");
}

TEST_F(TranslationSessionTest, FillingTheUntranslatedEntriesPassesOverALockedOne) {
    // Key 5 has the original of key 1 and no translation, but its line continues on the next one.
    WriteBytes(m_files.translation, "{1}{}{Vratata}\r\n{5}{}{}\r\n e zaklyuchena\r\n");
    TranslationSession session = m_files.open(CodePage::Dos866);
    const std::size_t locked = EntryOf(session, "5");
    // The line of key 5 holds an empty text, so the entry counts as untranslated although another
    // line follows it. That makes it a candidate, and the lock is what keeps it from being filled.
    ASSERT_EQ(session.entry(locked).state(), EntryState::Untranslated);
    // The result is the number of entries filled. Keys 3 and 4 are untranslated here too, but
    // their originals are only near the one of key 1, so they do not raise it.
    EXPECT_EQ(session.fillUntranslated(true), 0U);
    EXPECT_EQ(session.entry(locked).translation(), "");
    EXPECT_FALSE(session.modified());
}

TEST_F(TranslationSessionTest, FillingTheUntranslatedEntriesTakesNoTextThatWouldBreakTheLine) {
    // Key 8 is a line of another shape, carried whole after its key: its original reads as the text of
    // key 5, and its translation holds braces, which would break the plain line of key 5.
    WriteBytes(m_files.original,
               ReadBytes(m_files.original) + InPage("{8}Дверь заперта.\r\n", CodePage::Dos866));
    WriteBytes(m_files.translation, InPage("{8}{Вратата}{е заключена}\r\n", CodePage::Dos866));
    TranslationSession session = m_files.open(CodePage::Dos866);
    // For such a line the translation is everything after the key, braces included. As the file
    // holds no other key, this is the only text a fill could draw on.
    ASSERT_EQ(session.entry(EntryOf(session, "8")).translation(), "{Вратата}{е заключена}");
    const std::size_t plain = EntryOf(session, "5");
    ASSERT_EQ(session.entry(plain).state(), EntryState::Untranslated);
    EXPECT_EQ(session.fillUntranslated(false), 0U);
    EXPECT_EQ(session.entry(plain).translation(), "");
    EXPECT_FALSE(session.modified());
}

// The two characters exist in Unicode but not in CP866. An edit accepts them and records findings,
// and it is the save that refuses.
TEST_F(TranslationSessionTest, ACharacterTheCodePageLacksIsAFindingAndStopsTheSaveUnlessSubstituted) {
    const std::string before = ReadBytes(m_files.translation);
    TranslationSession session = m_files.open();
    const std::size_t index = EntryOf(session, "2");
    session.edit(index, "Ключът — у пазача…");
    const std::vector<EntryFinding>& findings = session.entry(index).findings();
    ASSERT_EQ(findings.size(), 2U);
    EXPECT_EQ(findings[0].kind, EntryFinding::Kind::Unencodable);
    EXPECT_EQ(findings[0].character, U'—');
    // Positions count characters from 1, not UTF-8 bytes. "Ключът" takes 1 to 6 and the space 7,
    // so the dash is character 8, and the ellipsis after "пазача" is character 18.
    EXPECT_EQ(findings[0].position, 8U);
    EXPECT_EQ(findings[1].character, U'…');
    EXPECT_EQ(findings[1].position, 18U);

    const std::string refusal = ErrorOf([&] { session.save(); });
    EXPECT_NE(refusal.find("not in dos866: key \"2\": — U+2014 (character 8), … U+2026 (character 18)"),
              std::string::npos)
        << refusal;
    // The refusal must come before anything is written, so the file still has its first content.
    EXPECT_EQ(ReadBytes(m_files.translation), before);

    // With substitution the dash becomes "-" and the ellipsis "...". The session takes over the
    // substituted text as well, so it shows what the file now holds and its findings are gone.
    session.save({.substitute = true});
    EXPECT_NE(
        ReadBytes(m_files.translation).find(InPage("{2}{}{Ключът - у пазача...}\r\n", CodePage::Dos866)),
        std::string::npos);
    EXPECT_EQ(session.entry(index).translation(), "Ключът - у пазача...");
    EXPECT_TRUE(session.entry(index).findings().empty());
}

// Substitution helps only where a replacement is known. The euro sign has none here, so the save
// is refused as a whole and the file stays untouched.
TEST_F(TranslationSessionTest, ACharacterWithoutASubstituteStopsEvenASubstitutingSave) {
    const std::string before = ReadBytes(m_files.translation);
    TranslationSession session = m_files.open();
    session.edit(EntryOf(session, "2"), "Ключът струва 5 €");
    const std::string refusal = ErrorOf([&] { session.save({.substitute = true}); });
    EXPECT_NE(refusal.find("key \"2\": € U+20AC"), std::string::npos) << refusal;
    EXPECT_EQ(ReadBytes(m_files.translation), before);
}

TEST_F(TranslationSessionTest, EveryEditAndBatchOperationIsOneStepToUndoAndRedo) {
    TranslationSession session = m_files.open();
    // Collects the text of every entry, so each undo and redo is compared over the whole session
    // and a change to an unrelated entry would show.
    const auto texts = [&session] {
        std::vector<std::string> all;
        for (std::size_t i = 0; i < session.size(); ++i) {
            all.push_back(session.entry(i).translation());
        }
        return all;
    };
    const std::vector<std::string> opened = texts();
    session.edit(EntryOf(session, "2"), "Ключът е у пазача.");
    const std::vector<std::string> edited = texts();
    // Keys 1 and 3 hold the word, which makes two changed entries, yet both belong to a single
    // step.
    EXPECT_EQ(session.replaceAll("Вратата", "Портата"), 2U);
    const std::vector<std::string> replaced = texts();
    // Key 4 is untranslated as well, but its original only resembles that of key 1 and is not the
    // same text, so a fill leaves it alone.
    EXPECT_EQ(session.fillUntranslated(), 1U);  // key 5, as key 1 is translated
    const std::vector<std::string> filled = texts();
    EXPECT_EQ(session.entry(EntryOf(session, "5")).translation(), "Портата е заключена.");
    EXPECT_EQ(session.entry(EntryOf(session, "5")).state(), EntryState::Translated);

    // The history is now edit, replace, fill. The three undo calls take these back from the last
    // to the first, and each result is compared with the texts recorded before that step.
    session.undo();
    EXPECT_EQ(texts(), replaced);
    EXPECT_EQ(session.entry(EntryOf(session, "5")).state(), EntryState::Untranslated);
    session.undo();
    EXPECT_EQ(texts(), edited);
    session.undo();
    EXPECT_EQ(texts(), opened);
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(session.modified());
    // Two redo calls bring back the edit and the replacement and leave the fill still to be
    // redone. The new edit of key 6 then drops it, which is why canRedo turns false.
    session.redo();
    session.redo();
    EXPECT_EQ(texts(), replaced);
    session.edit(EntryOf(session, "6"), "Край.");
    EXPECT_FALSE(session.canRedo());
    session.undo();
    EXPECT_EQ(texts(), replaced);
    // The steps undone before that edit are gone: undo goes on with those before them.
    session.undo();
    EXPECT_EQ(texts(), edited);
    session.undo();
    EXPECT_EQ(texts(), opened);
    EXPECT_FALSE(session.canUndo());
}

// A window's replace plans its texts itself and hands them over whole: one step, or nothing at all.
TEST_F(TranslationSessionTest, SeveralTextsSetTogetherAreOneStepAndARefusedOneChangesNone) {
    TranslationSession session = m_files.open();
    const std::size_t one = EntryOf(session, "1");
    const std::size_t two = EntryOf(session, "2");
    const std::size_t three = EntryOf(session, "3");
    // Key 3 is given the text it already has, so it is neither counted in the result nor listed as
    // changed.
    EXPECT_EQ(session.editAll({{one, "Портата е заключена."}, {two, "Ключът е у пазача."},
                               {three, session.entry(three).translation()}}),
              2U);
    EXPECT_EQ(session.lastChanged(), (std::vector<std::size_t>{one, two}));
    EXPECT_EQ(session.entry(two).state(), EntryState::Translated);

    // The valid text for key 3 comes first and the refused one for key 2 second. Key 3 must still
    // have its old text afterwards, so a failure late in the list may not leave earlier items
    // applied.
    const std::string reason = ErrorOf([&] { session.editAll({{three, "Вратата"}, {two, "Ключ}"}}); });
    EXPECT_NE(reason.find("key \"2\": a translation cannot hold \"}\""), std::string::npos) << reason;
    EXPECT_EQ(session.entry(three).translation(), "Вратата е затворена");

    session.undo();
    // An undo lists the same entries in reverse, as it takes the changes back from the last one.
    EXPECT_EQ(session.lastChanged(), (std::vector<std::size_t>{two, one}));
    EXPECT_EQ(session.entry(one).translation(), "Вратата е заключена.");
    EXPECT_EQ(session.entry(two).state(), EntryState::Untranslated);
    // One undo empties the history, so the refused call added no step of its own.
    EXPECT_FALSE(session.canUndo());
}

// Checks a window runs on an entry are ignored by name, and stay ignored in the next session.
TEST_F(TranslationSessionTest, AFindingIgnoredByNameStaysIgnoredForThatEntryOnly) {
    {
        TranslationSession session = m_files.open();
        // Nothing is saved before this session closes, so the ignored name must be stored without
        // a save for the second session to see it.
        session.ignoreFinding(EntryOf(session, "1"), "printf");
        EXPECT_TRUE(session.ignores(EntryOf(session, "1"), "printf"));
        EXPECT_FALSE(session.ignores(EntryOf(session, "1"), "endpunc"));
        EXPECT_FALSE(session.ignores(EntryOf(session, "3"), "printf"));
    }
    const TranslationSession session = m_files.open();
    EXPECT_TRUE(session.ignores(EntryOf(session, "1"), "printf"));
}

TEST_F(TranslationSessionTest, SuggestionsComeFromTheSameOriginalTextElsewhereExactMatchesFirst) {
    TranslationSession session = m_files.open();
    // Key 4 has no translation in the fixture. With this edit it becomes a third source for key 5,
    // and it shows that unsaved texts are offered as well.
    session.edit(EntryOf(session, "4"), "Вратата е залостена!");
    const std::vector<Suggestion> suggestions = session.suggestions(EntryOf(session, "5"));
    // Key 1 has the identical original and comes first as exact. Key 3 lacks the full stop and key
    // 4 differs in case, spacing and closing mark, so both follow as near matches in file order.
    ASSERT_EQ(suggestions.size(), 3U);
    EXPECT_EQ(suggestions[0].text, "Вратата е заключена.");
    EXPECT_TRUE(suggestions[0].exact);
    EXPECT_EQ(suggestions[1].text, "Вратата е затворена");
    EXPECT_FALSE(suggestions[1].exact);
    EXPECT_EQ(suggestions[2].text, "Вратата е залостена!");
    EXPECT_FALSE(suggestions[2].exact);
    EXPECT_TRUE(session.suggestions(EntryOf(session, "6")).empty());

    // The entry's own translation is never offered to it, from an exact match or a near one.
    for (const char* own : {"Вратата е заключена.", "Вратата е затворена"}) {
        SCOPED_TRACE(own);
        session.edit(EntryOf(session, "5"), own);
        std::vector<std::string> offered;
        for (const Suggestion& suggestion : session.suggestions(EntryOf(session, "5"))) {
            offered.push_back(suggestion.text);
        }
        // Three texts were on offer, and the one key 5 now has is left out, so two remain
        // whichever of them it took.
        EXPECT_EQ(offered.size(), 2U);
        EXPECT_EQ(std::count(offered.begin(), offered.end(), own), 0);
    }
}

TEST_F(TranslationSessionTest, ASaveRefusesAFileChangedOnDiskAndAReloadKeepsTheEdits) {
    // A distinctive mode is set before the session opens, so that the check at the end can tell
    // whether the save kept it.
    ASSERT_EQ(::chmod(m_files.translation.c_str(), 0640), 0);
    TranslationSession session = m_files.open();
    session.edit(EntryOf(session, "2"), "Ключът е у пазача.");
    // The other writer keeps keys 1 and 3, adds key 6 and drops key 7. None of this touches key 2,
    // the one edited in the session.
    const std::string theirs = InPage(
        "{1}{}{Вратата е заключена.}\r\n"
        "{3}{}{Вратата е затворена}\r\n"
        "{6}{}{Край.}\r\n",
        CodePage::Dos866);
    WriteBytes(m_files.translation, theirs);
    EXPECT_THROW(session.save(), TranslationChangedError);
    EXPECT_EQ(ReadBytes(m_files.translation), theirs);

    // A reload takes the texts from disk and lays the unsaved edits over them, so key 6 shows the
    // other writer's text and key 2 the session's. The next save then has a current file to
    // compare with and goes through.
    session.reload();
    EXPECT_EQ(session.entry(EntryOf(session, "6")).translation(), "Край.");
    EXPECT_EQ(session.entry(EntryOf(session, "2")).translation(), "Ключът е у пазача.");
    session.save();
    EXPECT_EQ(ReadBytes(m_files.translation), InPage("{1}{}{Вратата е заключена.}\r\n"
                                                     "{2}{}{Ключът е у пазача.}\r\n"
                                                     "{3}{}{Вратата е затворена}\r\n"
                                                     "{6}{}{Край.}\r\n",
                                                     CodePage::Dos866));
    struct stat status {};
    ASSERT_EQ(::stat(m_files.translation.c_str(), &status), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    EXPECT_FALSE(session.modified());
}

TEST(TranslationSessionSaveTest, ASaveWritesOnlyTheEditedBytesAndTheNewLineInEveryCodePage) {
    const std::string original =
        "# Смотритель\r\n{1}{}{Добрый вечер.}\r\n{2}{}{Маяк закрыт.}\r\n{3}{}{Приходи утром.}\r\n";
    // The file mixes CR LF with lone LF, has its keys in another order than the original, lacks
    // key 2 and ends without a line break. A save that normalised any of this would change bytes
    // it was not asked to change.
    const std::string translation =
        "# Пазачът\n\nбез ключ\r\n{3}{}{Ела сутринта.} ;стар\r\n{1}{x}{Добър вечер.}\n#край";
    // Key 3 changes in place and keeps its trail. Key 2 gets a line right after key 1, the key
    // before it in the original, and ends in a lone LF as that line does.
    const std::string expected =
        "# Пазачът\n\nбез ключ\r\n{3}{}{Ела на зазоряване.} ;стар\r\n{1}{x}{Добър вечер.}\n{2}{}{Фарът е "
        "затворен.}\n#край";
    // The same texts are used for each page, so they may hold only characters that all of these
    // pages can encode.
    for (const CodePage codePage : kCodePages) {
        SCOPED_TRACE(std::string(CanonicalName(codePage)));
        SessionFiles files;
        WriteBytes(files.original, InPage(original, codePage));
        WriteBytes(files.translation, InPage(translation, codePage));
        TranslationSession session = files.open(codePage);
        session.edit(EntryOf(session, "3"), "Ела на зазоряване.");
        session.edit(EntryOf(session, "2"), "Фарът е затворен.");
        session.save();
        EXPECT_EQ(ReadBytes(files.translation), InPage(expected, codePage));
    }
}

TEST_F(TranslationSessionTest, AReloadThatCannotReadTheFilesLeavesTheSessionAsItWas) {
    TranslationSession session = m_files.open();
    session.edit(EntryOf(session, "2"), "Ключът е у пазача.");
    const std::size_t before = session.size();
    std::filesystem::remove(m_files.original);
    // The new files have to be read before the old state is given up. Otherwise a failed reload
    // would lose the entries, the unsaved edit and the undo history checked below.
    EXPECT_THROW(session.reload(), Error);
    ASSERT_EQ(session.size(), before);
    EXPECT_EQ(session.entry(EntryOf(session, "2")).translation(), "Ключът е у пазача.");
    EXPECT_TRUE(session.canUndo());
}

TEST_F(TranslationSessionTest, AReviewMarkStaysThroughASaveAndAReloadUntilTheEntryIsEdited) {
    TranslationSession session = m_files.open();
    const std::size_t index = EntryOf(session, "1");
    // The mark is on key 1 while the edit and the save concern key 2, so neither may clear it.
    // Only the edit of key 1 itself does.
    session.markNeedsReview(index);
    session.edit(EntryOf(session, "2"), "Ключът е у пазача.");
    session.save();
    EXPECT_EQ(session.entry(index).state(), EntryState::NeedsReview);
    session.reload();
    EXPECT_EQ(session.entry(index).state(), EntryState::NeedsReview);
    session.edit(index, "Вратата е залостена.");
    EXPECT_EQ(session.entry(index).state(), EntryState::Translated);
}

TEST_F(TranslationSessionTest, ANewTranslationIsNotWrittenOverAFileMadeMeanwhile) {
    std::filesystem::remove(m_files.translation);
    TranslationSession session = m_files.open();
    EXPECT_TRUE(session.isNew());
    // With no translation to read, the session takes the code page of the original.
    EXPECT_EQ(session.codePage(), CodePage::Dos866);
    session.edit(EntryOf(session, "1"), "Вратата е заключена.");
    // The file appears after the session was opened on a missing one. Saving now would destroy
    // someone else's work, so this counts as a change on disk.
    WriteBytes(m_files.translation, "{1}{}{made meanwhile}\r\n");
    EXPECT_THROW(session.save(), TranslationChangedError);
    EXPECT_EQ(ReadBytes(m_files.translation), "{1}{}{made meanwhile}\r\n");

    std::filesystem::remove(m_files.translation);
    // The refused save kept the edit, so the same session can write once the other file is gone.
    // Skipping untranslated lines leaves key 1 alone in the result.
    session.save({.untranslated = UntranslatedLines::Skip});
    EXPECT_EQ(ReadBytes(m_files.translation), InPage("{1}{}{Вратата е заключена.}\r\n", CodePage::Dos866));
    EXPECT_FALSE(session.isNew());
}

}  // namespace
}  // namespace lexmeld
