/*
 * Checks that edits outlive the session that made them until they are saved or thrown away. Most
 * tests write a pair of message files, edit through one TranslationSession and open another on the
 * same files, whose recoverable() shows what the journals still hold. One test kills a child
 * process in the middle of its edits, others keep several sessions open at once, and the last ones
 * work on Journal directly: its records on disk, its file names and its folder. The translation
 * file itself is expected to change on save alone.
 */
#include "translate/Journal.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/translate/TranslateSamples.h"
#include "translate/TranslationChangedError.h"
#include "translate/TranslationSession.h"

namespace lexmeld {
namespace {

using lexmeld::testing::ChildEnd;
using lexmeld::testing::EntryOf;
using lexmeld::testing::ReadBytes;
using lexmeld::testing::SessionFiles;
using lexmeld::testing::StartChild;
using lexmeld::testing::WaitForChild;
using lexmeld::testing::WriteBytes;

constexpr int kKeys = 400;
// Has to stay below kKeys, so that the parent stops reading while the child still has edits to
// make or to report.
constexpr int kWaitFor = 150;

std::string Original() {
    std::string bytes;
    for (int key = 1; key <= kKeys; ++key) {
        bytes += "{" + std::to_string(key) + "}{}{Message " + std::to_string(key) + "}\r\n";
    }
    return bytes;
}

// The text follows from the key alone, so the parent can work out what the child typed without
// being sent it.
std::string Typed(int key) {
    return "Сообщение " + std::to_string(key);
}

/// Makes one edit per key, telling `done` the key of each edit made, until killed.
[[noreturn]] void EditUntilKilled(const SessionFiles& files, int done) {
    // The child is a fork of the test process, so an exception must not travel up into the test
    // framework; it becomes exit status 3 instead.
    try {
        TranslationSession session = files.open(CodePage::Win1251);
        for (int key = 1; key <= kKeys; ++key) {
            session.edit(EntryOf(session, std::to_string(key)), Typed(key));
            // The key is sent after edit() has returned, so a key the parent reads stands for an
            // edit finished before the kill. Sending it earlier would make the test demand edits
            // that may not have happened.
            if (::write(done, &key, sizeof key) != static_cast<ssize_t>(sizeof key)) {
                ::_exit(2);
            }
        }
    } catch (...) {
        ::_exit(3);
    }
    ::pause();
    ::_exit(0);
}

TEST(JournalTest, EveryEditMadeBeforeAKillIsOfferedBackWhenTheTranslationIsOpenedAgain) {
    SessionFiles files;
    WriteBytes(files.original, Original());
    // With no message in the translation, all 400 entries start out empty, and a text found later
    // can come from the journal alone.
    const std::string untouched = "# nothing translated yet\r\n";
    WriteBytes(files.translation, untouched);

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = StartChild([&]() -> int {
        ::close(pipe[0]);
        EditUntilKilled(files, pipe[1]);
    });
    ASSERT_GE(child, 0);
    ::close(pipe[1]);
    // The child sends 1, 2, 3 and so on, so made is both the last key read and the number of edits
    // known to be done. The parent has closed its own write end; if the child dies early, read
    // returns 0 and the loop ends instead of waiting for good.
    int made = 0;
    while (made < kWaitFor && ::read(pipe[0], &made, sizeof made) == static_cast<ssize_t>(sizeof made)) {
    }
    ::kill(child, SIGKILL);
    const ChildEnd end = WaitForChild(child);
    ::close(pipe[0]);
    // A signal of 0 means the child left through _exit. This is checked before made, so that the
    // failure shows the exit status and not just a low count.
    ASSERT_NE(end.signal, 0) << "the editing process ended by itself with " << end.status;
    ASSERT_EQ(made, kWaitFor);

    TranslationSession session = files.open(CodePage::Win1251);
    // The child runs on between the last read and the kill, so there may be more than 150 edits.
    EXPECT_GE(session.recoverable().size(), static_cast<std::size_t>(kWaitFor));
    session.restoreJournal();
    for (int key = 1; key <= kKeys; ++key) {
        const std::string& text = session.entry(EntryOf(session, std::to_string(key))).translation();
        if (key <= made) {
            EXPECT_EQ(text, Typed(key)) << "key " << key;
        } else if (!text.empty()) {
            // Keys after 150 may or may not have reached the journal, but one that did must come
            // back whole and not cut short.
            EXPECT_EQ(text, Typed(key)) << "key " << key;
        }
    }
    // Restoring puts the texts into the session and leaves the file on disk alone until save().
    EXPECT_EQ(ReadBytes(files.translation), untouched);

    session.save();
    EXPECT_TRUE(files.open(CodePage::Win1251).recoverable().empty());
    EXPECT_TRUE(std::filesystem::is_empty(files.journals));
}

TEST(JournalTest, ADiscardedJournalIsGoneButTheEditsOfThisSessionStayKept) {
    SessionFiles files;
    WriteBytes(files.original, "{1}{}{One}\r\n{2}{}{Two}\r\n");
    WriteBytes(files.translation, "{1}{}{Eins}\r\n");
    {
        // The session ends here with its edit unsaved, which leaves the journal behind as a crash
        // would.
        TranslationSession earlier = files.open(CodePage::Win1251);
        earlier.edit(EntryOf(earlier, "1"), "Uno");
    }
    TranslationSession session = files.open(CodePage::Win1251);
    ASSERT_EQ(session.recoverable().size(), 1U);
    EXPECT_EQ(session.recoverable()[0].key, "1");
    EXPECT_EQ(session.recoverable()[0].text, "Uno");
    // Edited before the discard on purpose: key 2 shows that discardJournal() drops the edits
    // found on opening and not those made since.
    session.edit(EntryOf(session, "2"), "Due");
    session.discardJournal();
    EXPECT_TRUE(session.recoverable().empty());

    // Opened while session is still alive, so its edit of key 2 is read from a journal in use.
    const TranslationSession later = files.open(CodePage::Win1251);
    ASSERT_EQ(later.recoverable().size(), 1U);
    EXPECT_EQ(later.recoverable()[0].key, "2");
    EXPECT_EQ(later.recoverable()[0].text, "Due");
}

// "Discard" on closing a window with unsaved edits: they must not come back as a crash's would.
TEST(JournalTest, EditsThrownAwayAreOfferedToNoLaterSession) {
    SessionFiles files;
    WriteBytes(files.original, "{1}{}{One}\r\n{2}{}{Two}\r\n");
    WriteBytes(files.translation, "{1}{}{Eins}\r\n");
    {
        TranslationSession earlier = files.open(CodePage::Win1251);
        earlier.edit(EntryOf(earlier, "1"), "Uno");
    }
    {
        TranslationSession session = files.open(CodePage::Win1251);
        ASSERT_EQ(session.recoverable().size(), 1U);
        // There are now two kinds of unsaved edit, one found on opening and one made here, and
        // forgetEdits() has to drop both.
        session.edit(EntryOf(session, "2"), "Due");
        session.forgetEdits();
        EXPECT_TRUE(session.recoverable().empty());
        // Just the kept record is gone; the open session still shows the text.
        EXPECT_EQ(session.entry(EntryOf(session, "2")).translation(), "Due");
    }
    EXPECT_TRUE(files.open(CodePage::Win1251).recoverable().empty());
    EXPECT_EQ(ReadBytes(files.translation), "{1}{}{Eins}\r\n");
}

TEST(JournalTest, ASaveInOneSessionLeavesTheEditsOfAnotherSessionOfTheTranslationKept) {
    SessionFiles files;
    WriteBytes(files.original, "{1}{}{One}\r\n{2}{}{Two}\r\n");
    WriteBytes(files.translation, "{1}{}{Eins}\r\n{2}{}{Zwei}\r\n");
    TranslationSession first = files.open(CodePage::Win1251);
    first.edit(EntryOf(first, "1"), "Uno");
    // The second session finds the first one's journal, and offers its edit, but never removes it.
    TranslationSession second = files.open(CodePage::Win1251);
    ASSERT_EQ(second.recoverable().size(), 1U);
    second.edit(EntryOf(second, "2"), "Due");
    // Neither this save nor the discard after it may touch the journal of the first session, which
    // is still open.
    second.save();
    second.discardJournal();

    // Were the first session killed now, its edit would be offered back.
    {
        const TranslationSession third = files.open(CodePage::Win1251);
        ASSERT_EQ(third.recoverable().size(), 1U);
        EXPECT_EQ(third.recoverable()[0].key, "1");
        EXPECT_EQ(third.recoverable()[0].text, "Uno");
    }
    // The file has changed since the first session read it, so saving now would write over "Due".
    // After reload() the session has the new file together with its own pending "Uno", and the
    // save holds both.
    EXPECT_THROW(first.save(), TranslationChangedError);
    first.reload();
    first.save();
    EXPECT_EQ(ReadBytes(files.translation), "{1}{}{Uno}\r\n{2}{}{Due}\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(files.journals));
}

TEST(JournalTest, ARecordCutOffByACrashIsLeftOutAndTheNextAppendIsReadable) {
    // The record of key 1 and text "Trois", cut after each of its bytes but the last; cut after none,
    // the journal is whole, and a journal opened again on it appends behind its records.
    const std::string record = "1 5\n1Trois\n";
    // The record has 11 bytes, so cut runs from 0 to 10. At 10 the whole text is there and just
    // the closing newline is missing, yet the record still does not count.
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
        SessionFiles files;
        const std::filesystem::path path = files.journals / "cut.journal";
        Journal journal(path);
        // The break inside the second text shows that records cannot be told apart by splitting
        // the file at newlines.
        journal.append({{"1", "Uno"}, {"2", "Due\nwith a break"}});
        WriteBytes(path, ReadBytes(path) + record.substr(0, cut));
        EXPECT_EQ(Journal(path).read().size(), 2U);

        // Opens the journal with the cut record still at its end. Appended straight behind those
        // bytes, the new record would be read as part of the broken one.
        Journal next(path);
        next.append({{"3", "Tre"}});
        const std::vector<JournalRecord> records = Journal(path).read();
        ASSERT_EQ(records.size(), 3U);
        EXPECT_EQ(records[1].text, "Due\nwith a break");
        EXPECT_EQ(records[2].key, "3");
        EXPECT_EQ(records[2].text, "Tre");
    }
}

TEST(JournalTest, AJournalIsNamedByAHashOfThePathInsideItsFolder) {
    const std::filesystem::path folder = "/state/lexmeld";
    // The paths try to leave the folder, to bring in a line break and an ending of their own, and
    // to differ in case alone. None of this may show in the journal's name.
    const std::filesystem::path names[] = {"/home/a/game/ru.msg", "/home/a/game/../../../etc/passwd",
                                           "/home/a/game/ru.msg\n.journal", "/home/a/game/RU.msg"};
    std::vector<std::filesystem::path> journals;
    for (const std::filesystem::path& name : names) {
        SCOPED_TRACE(name.string());
        const std::filesystem::path journal = Journal::pathFor(folder, name);
        EXPECT_EQ(journal.parent_path(), folder);
        EXPECT_EQ(journal.filename().string().size(), 16U + std::string_view(".journal").size());
        // The first character that is not a lower-case hex digit is the dot at index 16, so the 16
        // before it are all digits of the hash.
        EXPECT_EQ(journal.filename().string().find_first_not_of("0123456789abcdef"), 16U);
        EXPECT_EQ(std::count(journals.begin(), journals.end(), journal), 0);
        journals.push_back(journal);
    }
    // A path spelled with "./" names the same file and must lead to the same journal, or its edits
    // would not be found again.
    EXPECT_EQ(Journal::pathFor(folder, "/home/a/game/./ru.msg"), journals[0]);
}

TEST(JournalTest, TheFolderFollowsTheXdgStateHome) {
    const char* saved = std::getenv("XDG_STATE_HOME");
    // Copied because setenv may invalidate the string getenv returned; afterwards saved is used
    // just to tell whether the variable was set.
    const std::string restore = saved != nullptr ? saved : "";
    ::setenv("XDG_STATE_HOME", "/tmp/state-home", 1);
    EXPECT_EQ(Journal::defaultFolder(), std::filesystem::path("/tmp/state-home/lexmeld"));
    ::setenv("XDG_STATE_HOME", "relative", 1);
    // A relative value does not count, and the folder falls back to the one under HOME.
    EXPECT_EQ(Journal::defaultFolder(),
              std::filesystem::path(std::getenv("HOME")) / ".local" / "state" / "lexmeld");
    // A variable that was unset is removed again and not left behind as an empty one, so later
    // tests see the environment as it was.
    if (saved != nullptr) {
        ::setenv("XDG_STATE_HOME", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_STATE_HOME");
    }
}

}  // namespace
}  // namespace lexmeld
