
/*
 * Runs the po2msg command, which takes an original message file and a PO file and writes the
 * translated message file. The tests follow a translation through msg2po and back, then look at
 * the notes on keys that are untranslated, fuzzy, obsolete, overridden or lost from the file being
 * replaced. The order of the output comes from the original, its texts from the PO file, and its
 * code page from a header of the PO file. Failures must leave an existing output as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CodePage.h"
#include "tests/support/CliRun.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::RunCliWith;
using testing::SplitLines;

// Gives the bytes expected in the output, as the PO files here name koi8r as their code page.
std::string Koi8R(std::string_view utf8) {
    return EncodeUtf8(CodePage::Koi8R, utf8).bytes;
}

const std::string kPoHeader =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"X-Lexmeld-Code-Page: koi8r\\n\"\n\n";

class Po2MsgCommandTest : public testing::CliFolderTest {};

TEST_F(Po2MsgCommandTest, TranslationComesBackThroughBothCommands) {
    write("en.msg", "# Menu\r\n{1}{}{Start}\r\n{2}{snd.wav}{Quit}\r\n{3}{}{Help}\r\n");
    // The translation has its keys in another order than the original and lacks key 3, so the
    // output shows which file decides the order.
    write("ru.msg", Koi8R("{2}{snd.wav}{Выйти из игры}\r\n{1}{}{Начать новую игру}\r\n"));

    ASSERT_EQ(RunCliWith({"msg2po", "-t", path("en.msg"), path("ru.msg"), "-o", path("ru.po")}).status, 0);
    // No code page is named in either command: msg2po works out koi8r from the text and records it
    // in ru.po, where this run finds it.
    const CliRun run = RunCliWith({"po2msg", "-t", path("en.msg"), path("ru.po"), "-o", path("out.msg")});
    const CliRun skipped = RunCliWith(
        {"po2msg", "-t", path("en.msg"), path("ru.po"), "-o", path("skipped.msg"), "--untranslated", "skip"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "lexmeld-cli: note: " + path("ru.po") +
                           ": 1 of 3 keys has no translation and keeps the text of " + path("en.msg") +
                           "; --verbose lists them\n");
    // The comment line and the order are those of en.msg. Key 3 has no translation and keeps its
    // English text, while with --untranslated skip its line is missing.
    EXPECT_EQ(read("out.msg"),
              Koi8R("# Menu\r\n{1}{}{Начать новую игру}\r\n{2}{snd.wav}{Выйти из игры}\r\n{3}{}{Help}\r\n"));
    EXPECT_EQ(skipped.status, 0) << skipped.err;
    EXPECT_EQ(skipped.err, "lexmeld-cli: note: " + path("ru.po") +
                               ": 1 of 3 keys has no translation and is left out; --verbose lists them\n");
    EXPECT_EQ(read("skipped.msg"),
              Koi8R("# Menu\r\n{1}{}{Начать новую игру}\r\n{2}{snd.wav}{Выйти из игры}\r\n"));
}

TEST_F(Po2MsgCommandTest, FailedFileWritesNothingAndLeavesTheOldOutput) {
    write("en.msg", "{1}{}{One}\r\n{2}{}{Two}\r\n");
    // KOI8-R has no em dash, so key 1 cannot be written as it stands. Key 5 is not in en.msg, and
    // key 2 has no entry here.
    write("ru.po", kPoHeader +
                       "msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один — первый\"\n\n"
                       "msgctxt \"5\"\nmsgid \"Five\"\nmsgstr \"Пять\"\n");
    write("out.msg", "old\r\n");

    const CliRun failed = RunCliWith({"po2msg", "-t", path("en.msg"), path("ru.po"), "-o", path("out.msg")});

    EXPECT_EQ(failed.status, 1);
    // The line number is that of the msgstr, 5 header lines and then the third line of the entry.
    // The obsolete key 5 is not mentioned, as the notes belong to a file that is written.
    EXPECT_EQ(failed.err,
              "lexmeld-cli: " + path("ru.po") + ": " + path("ru.po") +
                  ":8: key \"1\": — U+2014 not in koi8r; --substitute replaces typographic characters "
                  "(dashes, quotes, ellipsis, spaces)\n");
    EXPECT_EQ(read("out.msg"), "old\r\n");
    // The full list of names shows that no half-written file is left beside the old output.
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"en.msg", "out.msg", "ru.po"}));

    const CliRun substituted =
        RunCliWith({"po2msg", "-t", path("en.msg"), path("ru.po"), "-o", path("out.msg"), "--substitute"});
    EXPECT_EQ(substituted.status, 0);
    EXPECT_EQ(read("out.msg"), Koi8R("{1}{}{Один - первый}\r\n{2}{}{Two}\r\n"));
    EXPECT_EQ(SplitLines(substituted.err),
              (std::vector<std::string>{
                  "lexmeld-cli: note: " + path("ru.po") + ": 1 entry is obsolete (" + path("en.msg") +
                      " has no such key) and not written: \"5\" (line 12)",
                  "lexmeld-cli: note: " + path("ru.po") + ": --substitute replaced — U+2014 by \"-\" (once)",
                  "lexmeld-cli: note: " + path("ru.po") +
                      ": 1 of 2 keys has no translation and keeps the text of " + path("en.msg") +
                      "; --verbose lists them"}));
}

TEST_F(Po2MsgCommandTest, NotesTellWhichKeysKeepTheOriginalAndWhichTheReplacedFileLoses) {
    std::string original;
    std::string entries;
    // Key 1 is translated, key 2 has a fuzzy translation, the other twelve none.
    for (int key = 1; key <= 14; ++key) {
        const std::string n = std::to_string(key);
        original += "{" + n + "}{}{Text " + n + "}\r\n";
        // For key 2 this gives "#, fuzzy" and a msgstr, for key 1 a msgstr alone, and from key 3
        // on an empty msgstr, which counts as no translation. The first operand is made a
        // std::string because two character pointers cannot be added.
        entries += std::string(key == 2 ? "#, fuzzy\n" : "") + "msgctxt \"" + n + "\"\nmsgid \"Text " + n +
                   "\"\nmsgstr \"" + (key <= 2 ? "Текст" : "") + "\"\n\n";
    }
    write("en.msg", original);
    write("ru.po", kPoHeader + entries);
    // Keys 20 and 21 are not in en.msg, so replacing this file loses them.
    const std::string old = Koi8R("{1}{}{Старый текст}\r\n{20}{}{Лишний}\r\n{21}{}{Ещё один}\r\n");

    struct NoteCase {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> notes;
    };
    const std::string po = "lexmeld-cli: note: " + path("ru.po");
    const std::string out = "lexmeld-cli: note: " + path("out.msg");
    // Of 14 keys only key 1 has a usable translation, which leaves 13. With --fuzzy key 2 counts
    // as translated too, leaving 12, and the part about fuzzy translations disappears from the
    // note.
    const NoteCase cases[] = {
        {"counted",
         {},
         {po + ": 13 of 14 keys have no translation and keep the text of " + path("en.msg") +
              ", 1 of them with a translation marked fuzzy, which --fuzzy uses; --verbose lists them",
          out + ": 2 keys of the file replaced are not in the new one: \"20\", \"21\""}},
        {"listed",
         {"--verbose"},
         {po + ": 13 of 14 keys have no translation and keep the text of " + path("en.msg") +
              ", 1 of them with a translation marked fuzzy, which --fuzzy uses: \"2\" (fuzzy), \"3\", \"4\", "
              "\"5\", "
              "\"6\", \"7\", \"8\", \"9\", \"10\", \"11\", \"12\", \"13\", \"14\"",
          out + ": 2 keys of the file replaced are not in the new one: \"20\", \"21\""}},
        {"fuzzy used, the rest left out",
         {"--fuzzy", "--untranslated", "skip"},
         {po + ": 12 of 14 keys have no translation and are left out; --verbose lists them",
          out + ": 2 keys of the file replaced are not in the new one: \"20\", \"21\""}},
    };
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each run replaces out.msg, so the old file is put back first; otherwise the note on lost
        // keys would appear in the first round alone.
        write("out.msg", old);
        std::vector<std::string> args = {"po2msg",      "-t", path("en.msg"),
                                         path("ru.po"), "-o", path("out.msg")};
        args.insert(args.end(), c.options.begin(), c.options.end());

        const CliRun run = RunCliWith(args);

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(SplitLines(run.err), c.notes);
    }
    // Run again, the file replaced is the one written before: it loses nothing.
    const CliRun again = RunCliWith({"po2msg", "-t", path("en.msg"), path("ru.po"), "-o", path("out.msg")});
    // The last round used skip and left only keys 1 and 2 in out.msg. The new file has all 14, so
    // just the note on untranslated keys remains.
    EXPECT_EQ(SplitLines(again.err), std::vector<std::string>{cases[0].notes[0]});
}

TEST_F(Po2MsgCommandTest, FoldersArePairedByRelativePathAndAFileWithoutPoIsLeftOut) {
    write("en/menu.msg", "{1}{}{Start}\r\n");
    write("en/sub/talk.msg", "{7}{}{Hi}\r\n");
    write("po/menu.po", kPoHeader + "msgctxt \"1\"\nmsgid \"Start\"\nmsgstr \"Старт\"\n");

    const CliRun run = RunCliWith({"po2msg", "-t", path("en"), path("po"), "-o", path("ru")});

    EXPECT_EQ(run.status, 0);
    // A missing PO file is not an error: the run ends with status 0 and a note that names both the
    // PO file and the original it would have belonged to.
    EXPECT_EQ(SplitLines(run.err),
              std::vector<std::string>{"lexmeld-cli: note: " + path("po/sub/talk.po") +
                                       " does not exist; nothing is written for " + path("en/sub/talk.msg")});
    EXPECT_EQ(read("ru/menu.msg"), Koi8R("{1}{}{Старт}\r\n"));
    // Not even the folder for the file left out is made.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "ru" / "sub"));
}

TEST_F(Po2MsgCommandTest, EntryOverriddenByALaterOneWithTheSameContextIsNotedAsSuch) {
    write("en.msg", "{1}{}{One}\r\n{2}{}{Two}\r\n");
    // The third entry has the context of the first but another msgid. The context holds the key
    // and decides, so "Раз" is written although its msgid is not the text in en.msg.
    write("ru.po", kPoHeader +
                       "msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Один\"\n\n"
                       "msgctxt \"2\"\nmsgid \"Two\"\nmsgstr \"Два\"\n\n"
                       "msgctxt \"1\"\nmsgid \"One!\"\nmsgstr \"Раз\"\n");

    const CliRun run = RunCliWith({"po2msg", "-t", path("en.msg"), path("ru.po"), "-o", path("out.msg")});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read("out.msg"), Koi8R("{1}{}{Раз}\r\n{2}{}{Два}\r\n"));
    EXPECT_EQ(run.err,
              "lexmeld-cli: note: " + path("ru.po") +
                  ": key \"1\": the entry on line 8 is overridden by a later entry with the same context, "
                  "on line 16\n");
}

}  // namespace
}  // namespace lexmeld
