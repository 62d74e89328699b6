/*
 * Drives the workspace behind the window through real files in a temporary folder: loading two
 * source slots, rewriting a source with a preprocessing pass, and combining both into an output
 * that is saved. Each action returns an outcome that tells which buffers were replaced and which
 * messages or question to show, and the tests compare it with the buffers and the bytes on disk. A
 * refresh runs in three steps, a request, a read and a finish, and some tests take these apart to
 * finish them late or out of order. Folder listings are compared as well, so leftover files are
 * noticed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Backup.h"
#include "common/CodePage.h"
#include "tests/support/BufferLines.h"
#include "tests/support/RussianText.h"
#include "tests/support/SlotRefresh.h"
#include "tests/support/TempDir.h"
#include "ui/workspace/Workspace.h"

namespace lexmeld::testing {
namespace {

using ui::ActionOutcome;
using ui::SlotLoad;
using ui::SlotRequest;
using ui::UserMessage;
using ui::Workspace;

const Side kSlots[] = {Side::First, Side::Second};

Side Other(Side slot) {
    return slot == Side::First ? Side::Second : Side::First;
}

const char* NameOf(Side slot) {
    return slot == Side::First ? "first slot" : "second slot";
}

// Each test gets its own empty folder and workspace. The positions gather over all runs given the
// recorder, so a test that looks at them per run has to clear them.
class WorkspaceTest : public ::testing::Test {
protected:
    // Replaces a file of that name if there is one, which is how tests change a file behind the
    // workspace's back.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const {
        WriteBytes(dir / name, bytes);
        return dir / name;
    }

    /// Records every position a run reports.
    Progress recorder() {
        // The callback keeps a pointer to the fixture and only appends, so it must not be used
        // after the test ends.
        return [this](int percent) { positions.push_back(percent); };
    }

    TempDir dir;
    Workspace workspace;
    std::vector<int> positions;
};

// Both slots go through the same three steps, a file that loads, one that is missing and no name,
// and differ only in the name proposed after the second.
TEST_F(WorkspaceTest, RefreshLoadsOrClearsTheSlotAndOnlyTheSecondProposesANameThatDoesNotLoad) {
    const struct {
        Side slot;
        const char* proposedAfterMissing;
    } cases[] = {{Side::First, "a.msg"}, {Side::Second, "missing.msg"}};
    const std::filesystem::path file = write("a.msg", "{1}{}{a}\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(NameOf(c.slot));
        // A new workspace for each case, as the proposed name outlives a cleared slot and would
        // carry over.
        Workspace fresh;
        ActionOutcome outcome = RefreshSlot(fresh, c.slot, file);
        EXPECT_TRUE(outcome.sourceReplaced(c.slot));
        EXPECT_FALSE(outcome.sourceReplaced(Other(c.slot)));
        EXPECT_TRUE(outcome.messages.empty());
        EXPECT_EQ(LinesOf(fresh.source(c.slot)), Lines{"{1}{}{a}"});
        EXPECT_TRUE(fresh.source(Other(c.slot)).empty());
        EXPECT_EQ(fresh.proposedSaveName().string(), "a.msg");

        // A name that does not load leaves the slot's lines as they were and raises no message.
        outcome = RefreshSlot(fresh, c.slot, dir / "missing.msg");
        EXPECT_FALSE(outcome.sourceReplaced(c.slot));
        EXPECT_TRUE(outcome.messages.empty());
        EXPECT_EQ(LinesOf(fresh.source(c.slot)), Lines{"{1}{}{a}"});
        EXPECT_EQ(fresh.proposedSaveName().string(), c.proposedAfterMissing);

        // An empty name is a request to clear, not a failure: the slot counts as replaced, but the
        // proposed name stays.
        outcome = RefreshSlot(fresh, c.slot, {});
        EXPECT_TRUE(outcome.sourceReplaced(c.slot));
        EXPECT_TRUE(fresh.source(c.slot).empty());
        EXPECT_EQ(fresh.proposedSaveName().string(), c.proposedAfterMissing);
    }
}

TEST_F(WorkspaceTest, PreProcessWithoutAFileNameOnlyAsksForOne) {
    for (const Side slot : kSlots) {
        SCOPED_TRACE(NameOf(slot));
        const ActionOutcome outcome = workspace.preProcess(slot, {}, {}, recorder());
        EXPECT_EQ(outcome.messages, (std::vector<UserMessage>{{ui::MessageKind::SelectFile, ""}}));
        EXPECT_EQ(outcome.messages[0].text(), "Please, select file!");
        EXPECT_FALSE(outcome.sourceReplaced(slot));
    }
    // The missing name is noticed before any work starts, so not even a first 0 is reported.
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

TEST_F(WorkspaceTest, PreProcessRewritesTheFileWithTheOptionsAndReloadsTheSlot) {
    PreprocessOptions options;
    options.codePage = CodePageConversion::Dos866ToWin1251;
    for (const Side slot : kSlots) {
        SCOPED_TRACE(NameOf(slot));
        // The recorder is shared by both rounds; without this, the second could pass on positions
        // left from the first.
        positions.clear();
        // A continuation line after the word.
        const std::filesystem::path file = write("ru.msg", "{1}{}{" + kHelloDos866 + "\r\n more}\r\n");
        const ActionOutcome outcome = workspace.preProcess(slot, file, options, recorder());
        EXPECT_TRUE(outcome.messages.empty());
        EXPECT_TRUE(outcome.sourceReplaced(slot));
        EXPECT_FALSE(outcome.outputReplaced);
        // The pass joins the continuation to its entry: the line break goes, the blank in front of
        // "more" stays, and two lines become one.
        const std::string converted = "{1}{}{" + kHelloWin1251 + " more}";
        EXPECT_EQ(ReadBytes(file), SavedBytes({converted}));
        EXPECT_EQ(LinesOf(workspace.source(slot)), Lines{converted});
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(positions.back(), 0);
        // The rewritten file is alone in the folder, so neither a temporary file nor a backup
        // remains.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"ru.msg"});
    }
}

TEST_F(WorkspaceTest, AFailedPassIsReportedAndTheSlotReloadedFromTheUnchangedFile) {
    // Replace on with an empty from-value: the pass fails on the first byte.
    PreprocessOptions options;
    options.replace = true;
    for (const Side slot : kSlots) {
        SCOPED_TRACE(NameOf(slot));
        // The slot is loaded with one text and the file then changed to another, so the lines
        // found afterwards tell whether the slot was really read again.
        const std::filesystem::path file = write("a.msg", "{1}{}{loaded}\r\n");
        RefreshSlot(workspace, slot, file);
        write("a.msg", "{1}{}{on disk}\r\n");
        const ActionOutcome outcome = workspace.preProcess(slot, file, options);
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0].text(), "Some problems 8((");
        EXPECT_FALSE(outcome.messages[0].detail.empty());
        // A failed pass still reloads the slot, so the caller has to show new lines as well as the
        // message.
        EXPECT_TRUE(outcome.sourceReplaced(slot));
        EXPECT_EQ(ReadBytes(file), "{1}{}{on disk}\r\n");
        EXPECT_EQ(LinesOf(workspace.source(slot)), Lines{"{1}{}{on disk}"});
        EXPECT_EQ(dir.names(), std::vector<std::string>{"a.msg"});
    }
}

TEST_F(WorkspaceTest, AGuardedPassOverATextInAnotherCodePageAsksInsteadOfFailing) {
    PreprocessOptions options;
    options.codePage = CodePageConversion::Dos866ToKoi8R;
    options.guardConversion = true;
    // The text is already in the code page the conversion leads to; reading it as Dos866 would
    // garble it.
    const std::string converted = RussianMessages(CodePage::Koi8R);
    for (const Side slot : kSlots) {
        SCOPED_TRACE(NameOf(slot));
        // Written anew in each round, because the unguarded pass at the end of the loop changes
        // the file.
        const std::filesystem::path file = write("ru.msg", converted);
        const ActionOutcome outcome = workspace.preProcess(slot, file, options);
        EXPECT_TRUE(outcome.messages.empty());
        // The question holds all that is needed to repeat the pass, its slot, file and options,
        // plus the code page the text reads as and the one the conversion starts from.
        ASSERT_TRUE(outcome.question.has_value());
        EXPECT_EQ(outcome.question->slot, slot);
        EXPECT_EQ(outcome.question->fileName, file);
        EXPECT_EQ(outcome.question->options.codePage, CodePageConversion::Dos866ToKoi8R);
        EXPECT_EQ(outcome.question->readsAs, CodePage::Koi8R);
        EXPECT_EQ(outcome.question->from, CodePage::Dos866);
        EXPECT_EQ(ReadBytes(file), converted);
        // Nothing was converted, yet the slot is loaded from the file, which is how its code page
        // comes to be known below.
        EXPECT_TRUE(outcome.sourceReplaced(slot));
        EXPECT_EQ(workspace.sourceCodePage(slot).codePage, CodePage::Koi8R);

        // Asked again with the guard off, the pass converts as ever.
        PreprocessOptions insisted = outcome.question->options;
        // Only the guard changes; the other options are those the question brought back.
        insisted.guardConversion = false;
        const ActionOutcome again = workspace.preProcess(slot, file, insisted);
        EXPECT_FALSE(again.question.has_value());
        EXPECT_TRUE(again.messages.empty());
        EXPECT_NE(ReadBytes(file), converted);
    }
}

// The reload after a failed pass fails for the same reason; saying it twice made two message boxes.
TEST_F(WorkspaceTest, APassOnAMissingFileOrAFolderFailsOnceWithItsReasonAndKeepsTheBuffer) {
    std::filesystem::create_directory(dir / "folder");
    const struct {
        const char* what;
        const char* name;
        const char* reason;
    } cases[] = {
        {"a missing file", "missing.msg", "No such file"},
        {"a folder", "folder", "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a slot that has loaded, so there are lines to keep and no load
        // failure left from the case before.
        RefreshSlot(workspace, Side::First, write("a.msg", "{1}{}{a}\r\n"));
        const ActionOutcome outcome = workspace.preProcess(Side::First, dir / c.name, {});
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0].text(), "Some problems 8((");
        EXPECT_NE(outcome.messages[0].detail.find(c.reason), std::string::npos) << outcome.messages[0].detail;
        EXPECT_NE(outcome.messages[0].detail.find(c.name), std::string::npos) << outcome.messages[0].detail;
        EXPECT_FALSE(outcome.sourceReplaced(Side::First));
        EXPECT_EQ(LinesOf(workspace.source(Side::First)), Lines{"{1}{}{a}"});
        // The reload's own failure is kept for the slot to show, though it adds no second message.
        EXPECT_NE(workspace.loadFailure(Side::First).find(c.name), std::string::npos);
    }
}

// A load that was on its way while something newer happened to its slot must not bring back the
// lines it read: after a pass, for one, they are the file as it was before the pass.
TEST_F(WorkspaceTest, ALoadForAnEarlierRequestChangesNothing) {
    PreprocessOptions toWin1251;
    toWin1251.codePage = CodePageConversion::Dos866ToWin1251;
    // Each case does something newer to the first slot between the read and the finish of an older
    // refresh.
    const struct {
        const char* what;
        std::function<void(Workspace&, const std::filesystem::path&)> meanwhile;
        Lines expected;
    } cases[] = {
        {"a later refresh of the slot",
         [this](Workspace& w, const std::filesystem::path&) {
             RefreshSlot(w, Side::First, dir / "b.msg");
         },
         {"{2}{}{b}"}},
        {"a pass on the slot",
         [&](Workspace& w, const std::filesystem::path& file) {
             w.preProcess(Side::First, file, toWin1251);
         },
         {"{1}{}{" + kHelloWin1251 + "}"}},
        {"a combine",
         [this](Workspace& w, const std::filesystem::path&) { w.combineAndSave(dir / "out.msg", {}); },
         {"{1}{}{" + kHelloDos866 + "}"}},
    };
    write("b.msg", "{2}{}{b}\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace fresh;
        // Written again for each case, since the pass converts the file in place.
        const std::filesystem::path file = write("a.msg", "{1}{}{" + kHelloDos866 + "}\r\n");
        RefreshSlot(fresh, Side::First, file);
        // ReadSlot() is called without a workspace, on the request alone, so the file can be read
        // while the workspace moves on. Here it has read the Dos866 bytes before the newer action
        // runs.
        const SlotLoad early = Workspace::ReadSlot(fresh.requestRefresh(Side::First, file));
        c.meanwhile(fresh, file);
        const ActionOutcome outcome = fresh.finishRefresh(early);
        // After the combine the stale lines would be the same as the kept ones, so there only this
        // check shows that the load was dropped.
        EXPECT_FALSE(outcome.firstSourceReplaced);
        EXPECT_EQ(LinesOf(fresh.source(Side::First)), c.expected);
    }
}

// Loads may finish in another order than they were requested, and the proposed name has to follow
// the requests.
TEST_F(WorkspaceTest, TheNameProposedLastIsTheOneRequestedLast) {
    const std::filesystem::path a = write("a.msg", "{1}{}{a}\r\n");
    const std::filesystem::path b = write("b.msg", "{1}{}{b}\r\n");
    {
        SCOPED_TRACE("a slow load of the first slot, then a name in the second");
        Workspace fresh;
        const SlotRequest first = fresh.requestRefresh(Side::First, a);
        const SlotRequest second = fresh.requestRefresh(Side::Second, b);
        // The second slot finishes first although it was requested last. The late finish of the
        // first must not take the name back, but still fills its own slot.
        fresh.finishRefresh(Workspace::ReadSlot(second));
        fresh.finishRefresh(Workspace::ReadSlot(first));
        EXPECT_EQ(fresh.proposedSaveName().string(), "b.msg");
        EXPECT_EQ(LinesOf(fresh.source(Side::First)), Lines{"{1}{}{a}"});
    }
    {
        SCOPED_TRACE("a name in the second slot, then the first slot's file");
        Workspace fresh;
        const SlotRequest second = fresh.requestRefresh(Side::Second, b);
        const SlotRequest first = fresh.requestRefresh(Side::First, a);
        // The same with the slots exchanged: the first slot was asked for last, so its name stays
        // when the second finishes after it.
        fresh.finishRefresh(Workspace::ReadSlot(first));
        fresh.finishRefresh(Workspace::ReadSlot(second));
        EXPECT_EQ(fresh.proposedSaveName().string(), "a.msg");
        EXPECT_EQ(fresh.proposedSavePath(), a);
    }
}

TEST_F(WorkspaceTest, ALoadTellsWhyItFailedOrWhichCodePageItFound) {
    // Nothing tells the load which code page this is; it has to find out from the Russian letters.
    const std::string russian =
        EncodeUtf8(CodePage::Dos866, "{1}{}{Привет, мир! Это проверка кодировки.}\r\n").bytes;
    RefreshSlot(workspace, Side::First, write("ru.msg", russian));
    EXPECT_TRUE(workspace.loadFailure(Side::First).empty());
    EXPECT_EQ(workspace.sourceCodePage(Side::First).codePage, CodePage::Dos866);

    RefreshSlot(workspace, Side::First, dir / "missing.msg");
    const std::string& failure = workspace.loadFailure(Side::First);
    EXPECT_NE(failure.find("missing.msg"), std::string::npos) << failure;
    // The failed load kept the old lines, so the code page reported must still be theirs.
    EXPECT_EQ(workspace.sourceCodePage(Side::First).codePage, CodePage::Dos866);

    RefreshSlot(workspace, Side::First, {});
    EXPECT_TRUE(workspace.loadFailure(Side::First).empty());
    // A cleared slot has no letters left, so it falls back to plain ASCII and forgets the earlier
    // failure too.
    EXPECT_TRUE(workspace.sourceCodePage(Side::First).ascii);
}

/// A workspace with an English source and its Russian partner loaded.
class WorkspaceCombineTest : public WorkspaceTest {
protected:
    void SetUp() override { loadBoth(); }

    // Also called by tests in the middle, to bring back files and slots that a combine or an
    // earlier case has changed.
    void loadBoth() {
        RefreshSlot(workspace, Side::First,
                    write("en.msg", "{100}{}{Hello}\r\n#note\r\n{101}{}{Bye}\r\n"));
        // The keys stand in the opposite order to the first source, so the outputs below show that
        // the combine follows the order of the first and pairs by key.
        RefreshSlot(workspace, Side::Second, write("ru.msg", "{101}{}{Poka}\r\n{100}{}{Privet}\r\n"));
    }
};

TEST_F(WorkspaceCombineTest, SavesTheOutputBuiltWithTheOptions) {
    CombineOptions options;
    options.addTemplate = true;
    const ActionOutcome outcome = workspace.combineAndSave(dir / "out.msg", options, recorder());
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_TRUE(outcome.outputReplaced);
    EXPECT_FALSE(outcome.firstSourceReplaced);
    EXPECT_FALSE(outcome.secondSourceReplaced);
    // With the template each key gives three lines: the original and the translation, both
    // commented out, and an empty entry to fill in. The comment line has no key and is taken over
    // once.
    const Lines expected{"#{100}{}{Hello}", "#{100}{}{Privet}", "{100}{}{}", "#note",
                         "#{101}{}{Bye}",   "#{101}{}{Poka}",   "{101}{}{}"};
    EXPECT_EQ(LinesOf(workspace.output()), expected);
    EXPECT_EQ(ReadBytes(dir / "out.msg"), SavedBytes(expected));
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), 0);
}

TEST_F(WorkspaceCombineTest, AnEmptySourceReceivesACopyOfTheOther) {
    for (const Side empty : kSlots) {
        SCOPED_TRACE(NameOf(empty));
        // The combine fills the empty slot, so both sources are needed afresh before the other one
        // is emptied.
        loadBoth();
        RefreshSlot(workspace, empty, {});
        // Taken before the combine, as afterwards a source that was changed by mistake would be
        // compared with itself.
        const Lines kept = LinesOf(workspace.source(Other(empty)));
        const ActionOutcome outcome = workspace.combineAndSave(dir / "out.msg", {});
        EXPECT_TRUE(outcome.messages.empty());
        EXPECT_TRUE(outcome.sourceReplaced(empty));
        EXPECT_FALSE(outcome.sourceReplaced(Other(empty)));
        EXPECT_EQ(LinesOf(workspace.source(empty)), kept);
        EXPECT_EQ(LinesOf(workspace.source(Other(empty))), kept);
    }
}

TEST_F(WorkspaceCombineTest, BothSourcesEmptyIsReportedAndKeepsThePreviousOutput) {
    // This run passes no recorder, so positions can only come from the failing one below.
    ASSERT_TRUE(workspace.combineAndSave(dir / "first.msg", {}).messages.empty());
    const Lines previous = LinesOf(workspace.output());
    RefreshSlot(workspace, Side::First, {});
    RefreshSlot(workspace, Side::Second, {});
    const ActionOutcome outcome = workspace.combineAndSave(dir / "second.msg", {}, recorder());
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text(), "Something wrong! Check input files!");
    EXPECT_FALSE(outcome.messages[0].detail.empty());
    EXPECT_FALSE(outcome.outputReplaced);
    EXPECT_FALSE(outcome.firstSourceReplaced);
    EXPECT_FALSE(outcome.secondSourceReplaced);
    EXPECT_EQ(LinesOf(workspace.output()), previous);
    // Two empty sources are turned down before the combine starts: no progress, no new output and
    // no file second.msg.
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"en.msg", "first.msg", "ru.msg"}));
}

TEST_F(WorkspaceCombineTest, AFailedSaveIsReportedAndTheOutputKeepsItsLines) {
    const ActionOutcome outcome = workspace.combineAndSave(dir / "no such folder" / "out.msg", {});
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text(), "Something wrong! Check input files!");
    EXPECT_NE(outcome.messages[0].detail.find("out.msg"), std::string::npos) << outcome.messages[0].detail;
    // The combine itself succeeded, so its lines are in the output for the caller to show even
    // though they could not be saved.
    EXPECT_TRUE(outcome.outputReplaced);
    EXPECT_EQ(LinesOf(workspace.output()),
              (Lines{"#{100}{}{Hello}", "{100}{}{Privet}", "#note", "#{101}{}{Bye}", "{101}{}{Poka}"}));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"en.msg", "ru.msg"}));
}

// The keystroke refresh leaves a slot with the last file that loaded; the combine must not take
// those lines for the file named now.
TEST_F(WorkspaceCombineTest, CombinesTheNamedFilesAsTheyAreNow) {
    // Every case begins with both sources loaded and then changes the files or slots, so that the
    // lines held in memory no longer tell the whole story.
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        std::string failure;  ///< a part of the reason; empty when the combine succeeds
        Lines output;
    } cases[] = {
        {"the second file changed on disk",
         [this] { write("ru.msg", "{100}{}{Zdravstvuy}\r\n"); },
         "",
         {"#{100}{}{Hello}", "{100}{}{Zdravstvuy}", "#note", "#{101}{}{Bye}", ""}},
        // Same size and modification time: only the file layer's own version test tells it apart.
        {"the second file was replaced by one of the same size and time",
         [this] {
             const std::filesystem::path file = dir / "ru.msg";
             const std::filesystem::file_time_type modified = std::filesystem::last_write_time(file);
             // "Ciao" and "Salute" are as long as "Poka" and "Privet", which makes the two files
             // equal in size.
             const std::filesystem::path other = write("other.msg", "{101}{}{Ciao}\r\n{100}{}{Salute}\r\n");
             // The time has to be set before the rename, which carries it along to the new name.
             std::filesystem::last_write_time(other, modified);
             std::filesystem::rename(other, file);
         },
         "",
         {"#{100}{}{Hello}", "{100}{}{Salute}", "#note", "#{101}{}{Bye}", "{101}{}{Ciao}"}},
        {"the second slot names a file that did not load",
         [this] { RefreshSlot(workspace, Side::Second, dir / "missing.msg"); },
         "missing.msg",
         {}},
        {"the first file was removed", [this] { std::filesystem::remove(dir / "en.msg"); }, "en.msg", {}},
        {"the first file failed to load and is there now",
         [this] {
             // The file is away only while the slot is refreshed. The slot then remembers a
             // failure that no longer holds, and the combine has to try the file again.
             std::filesystem::rename(dir / "en.msg", dir / "later.msg");
             RefreshSlot(workspace, Side::First, dir / "en.msg");
             std::filesystem::rename(dir / "later.msg", dir / "en.msg");
         },
         "",
         {"#{100}{}{Hello}", "{100}{}{Privet}", "#note", "#{101}{}{Bye}", "{101}{}{Poka}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadBoth();
        // An output left by the case before would spoil the check that a failed combine writes
        // none. For the first case there is nothing to remove, which is no error.
        std::filesystem::remove(dir / "out.msg");
        c.meanwhile();
        const ActionOutcome outcome = workspace.combineAndSave(dir / "out.msg", {});
        // Key 101 has no partner in the first case, so its commented original is followed by an
        // empty line instead of a translation.
        if (c.failure.empty()) {
            EXPECT_TRUE(outcome.messages.empty());
            EXPECT_EQ(ReadBytes(dir / "out.msg"), SavedBytes(c.output));
            continue;
        }
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0].text(), "Something wrong! Check input files!");
        EXPECT_NE(outcome.messages[0].detail.find(c.failure), std::string::npos)
            << outcome.messages[0].detail;
        // Here the reading fails, before there is a new text, so unlike after a failed save the
        // output is not replaced.
        EXPECT_FALSE(outcome.outputReplaced);
        EXPECT_FALSE(std::filesystem::exists(dir / "out.msg"));
    }
}

// The name proposed for saving is the second source's own; accepting it used to replace the
// translation, its comments and obsolete lines, with the combined text and leave no copy.
TEST_F(WorkspaceCombineTest, SavingOverASourceKeepsItAsABackupBesideTheNameChosen) {
    const Lines combined{"#{100}{}{Hello}", "{100}{}{Privet}", "#note", "#{101}{}{Bye}", "{101}{}{Poka}"};
    const struct {
        const char* what;
        const char* chosen;
        Side source;
        std::function<void()> prepare;
    } cases[] = {
        {"the second source", "ru.msg", Side::Second, [] {}},
        {"the first source", "en.msg", Side::First, [] {}},
        {"another spelling of the second", "./ru.msg", Side::Second, [] {}},
        {"a hard link to the second", "hard.msg", Side::Second,
         [this] { std::filesystem::create_hard_link(dir / "ru.msg", dir / "hard.msg"); }},
        {"a symbolic link to the first", "soft.msg", Side::First,
         [this] { std::filesystem::create_symlink("en.msg", dir / "soft.msg"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Backups and links of the case before must go: an existing backup makes the save fail,
        // and a link cannot be created where its name is taken.
        for (const std::string& name : dir.names()) {
            std::filesystem::remove(dir / name);
        }
        loadBoth();
        // The links need the source files, so this comes after they are written. The symbolic
        // link's target is relative and is looked up in the folder of the link.
        c.prepare();
        const std::string before = ReadBytes(dir / c.chosen);
        const std::filesystem::path target = dir / c.chosen;
        // The answer goes by the file reached, not by how its path is spelled, so links and "./"
        // lead to the same source.
        EXPECT_EQ(workspace.sourceAt(target), c.source);

        const ActionOutcome outcome = workspace.combineAndSave(target, {});

        // The save succeeded; the one message is a notice of where the old text went, not an
        // error.
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0].text(),
                  "The combined text has replaced a source file. What the file held before is kept in "
                  "its backup:");
        // The backup is named after the path that was chosen: saving over hard.msg puts it beside
        // that name, not beside ru.msg.
        EXPECT_EQ(outcome.messages[0].detail, BackupName(target).string());
        EXPECT_EQ(ReadBytes(BackupName(target)), before);
        EXPECT_EQ(ReadBytes(target), SavedBytes(combined));
    }
}

TEST_F(WorkspaceCombineTest, OnlyTheFilesOfTheSourcesAreSources) {
    write("other.msg", "{1}{}{other}\r\n");
    // A file in the same folder, a name without a file and the folder itself all give no side and
    // raise no error.
    EXPECT_EQ(workspace.sourceAt(dir / "other.msg"), std::nullopt);
    EXPECT_EQ(workspace.sourceAt(dir / "missing.msg"), std::nullopt);
    EXPECT_EQ(workspace.sourceAt(dir.path()), std::nullopt);
    RefreshSlot(workspace, Side::Second, {});
    // The file is still on disk, but no slot names it any more, so saving there would not be
    // saving over a source.
    EXPECT_EQ(workspace.sourceAt(dir / "ru.msg"), std::nullopt);
    EXPECT_EQ(workspace.sourceAt(dir / "en.msg"), Side::First);
}

// A backup left by an earlier run may be the only copy of an older text: it is never replaced.
TEST_F(WorkspaceCombineTest, AnExistingBackupFailsTheSaveAndLeavesTheSourceAndTheBackup) {
    const std::string translation = ReadBytes(dir / "ru.msg");
    write("ru.msg.bak", "{101}{}{Older}\r\n");
    const ActionOutcome outcome = workspace.combineAndSave(dir / "ru.msg", {});
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text(), "Something wrong! Check input files!");
    // The detail names the backup in the way, since that is the file the user has to deal with.
    EXPECT_NE(outcome.messages[0].detail.find("ru.msg.bak\" already exists"), std::string::npos)
        << outcome.messages[0].detail;
    // The backup comes before the write: when it cannot be made, the source is not touched.
    EXPECT_EQ(ReadBytes(dir / "ru.msg"), translation);
    EXPECT_EQ(ReadBytes(dir / "ru.msg.bak"), "{101}{}{Older}\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"en.msg", "ru.msg", "ru.msg.bak"}));
}

TEST_F(WorkspaceCombineTest, TellsTheOutputsCodePageWhenItsLettersDo) {
    ASSERT_TRUE(workspace.combineAndSave(dir / "out.msg", {}).messages.empty());
    // All letters of this output are ASCII, which reads alike in each of the code pages, so no
    // answer is given rather than a guess.
    EXPECT_EQ(workspace.outputCodePage(), std::nullopt);

    const std::string russian = EncodeUtf8(CodePage::Koi8R,
                                           "{100}{}{Привет, мир! Это проверка кодировки.}\r\n"
                                           "{101}{}{Съешь же ещё этих мягких французских булок.}\r\n")
                                    .bytes;
    RefreshSlot(workspace, Side::Second, write("ru.msg", russian));
    ASSERT_TRUE(workspace.combineAndSave(dir / "out.msg", {}).messages.empty());
    // The first source is still English; the Russian lines taken from the second are enough to
    // settle it for the whole output.
    EXPECT_EQ(workspace.outputCodePage(), CodePage::Koi8R);
}

}  // namespace
}  // namespace lexmeld::testing
