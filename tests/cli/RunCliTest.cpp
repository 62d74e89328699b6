/*
 * Runs whole command lines through RunCliWith and judges them by exit status, standard output,
 * error output and the files left in a temporary folder. Status 2 stands for arguments that cannot
 * be accepted, 1 for a run in which something failed, and 0 for success. The option tests for
 * preprocess and combine hold no expected bytes: they give the same input and matching settings to
 * the command and to the library, then compare the two files. Several tests loop over a case table
 * whose rows share one folder, so a row finds there what the earlier rows left.
 */
#include "cli/RunCli.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combine/CombineRun.h"
#include "messages/LineBuffer.h"
#include "preprocess/PreprocessPass.h"
#include "tests/cli/HelpLayout.h"
#include "tests/support/CliRun.h"
#include "tests/support/PassOptions.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::ConvertOptions;
using testing::ReadBytes;
using testing::ReplaceOptions;
using testing::RunCliWith;
using testing::SplitLines;
using testing::TempDir;
using testing::WriteBytes;

// Bytes that every option of the pass changes: all 256 values, a continuation line and a lone CR.
std::string EveryByte() {
    // A letter follows the CR, so the CR stays alone. In the loop below 10 comes after 9 and 13
    // after 12, so those two bytes do not form a CR LF pair either.
    std::string bytes = "{1}{}{a}\r\n {2}\rB";
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end. Byte 0 is among the values, so this text must be handled by its length and not as a
    // C string.
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes + "\r\n";
}

// The bytes are escapes, so the encoding of this source file does not matter. A hex escape
// swallows all hex digits after it, so a digit or a letter from a to f must not directly follow
// one.
const std::string kCyrillic1251 =
    "{1}{}{\xD1\xF3\xED\xE4\xF3\xEA \xE7\xE0\xEF\xE5\xF0\xF2, \xED\xF3\xE6\xE5\xED \xEA\xEB\xFE\xF7 \xEE\xF2 "
    "\xE1\xE0\xF8\xED\xE8}\r\n";

// The pointer to member lets one helper serve the bool switches: Flag(&PreprocessOptions::yoToYe)
// gives the default options with yoToYe set to true.
PreprocessOptions Flag(bool PreprocessOptions::*flag) {
    PreprocessOptions options;
    options.*flag = true;
    return options;
}

// Gives these tests a suite name of their own; m_dir and path() come from the base fixture.
class RunCliTest : public testing::CliFolderTest {};

// The files are written once, before the loop. Each row must leave them untouched so that the next
// one starts from the same folder; a row that wrote something would make later rows fail as well.
TEST_F(RunCliTest, UsageErrorsExitWithTwoAndTouchNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // A fragment that the error output must contain, so the wording around it is free to
        // change.
        std::string message;
        // The help command that the error output must point to. An empty string is found at
        // position 0 of any text, so rows with "" check the message alone.
        std::string hint;
    };
    const std::string file = path("a.msg");
    const std::string other = path("b.msg");
    const std::string folder = path("folder");
    WriteBytes(file, "A\r\n B\r\n");
    WriteBytes(other, "A\r\n B\r\n");
    std::filesystem::create_directory(folder);
    WriteBytes(m_dir / "folder" / "c.msg", "A\r\n B\r\n");
    // Errors found before the subcommand is known point to the help of the program, later ones to
    // that of the subcommand. Where the expected message has quotes, the rejected value must be
    // repeated exactly: "5= 3" has to come back with its blank. The output paths in the rows, such
    // as out.msg, do not exist beforehand, so creating one would show in the listing checked
    // below.
    const Case cases[] = {
        {"no command", {}, "A subcommand is required", "lexmeld-cli --help"},
        {"unknown command", {"frobnicate"}, "frobnicate", "lexmeld-cli --help"},
        {"no path", {"preprocess"}, "PATH is required", "lexmeld-cli preprocess --help"},
        {"unknown option", {"preprocess", "--utf8", file}, "--utf8", "lexmeld-cli preprocess --help"},
        {"replace without =", {"preprocess", "--replace", "12", file}, "FROM=TO", "preprocess --help"},
        {"replace with a letter", {"preprocess", "--replace", "a=5", file}, "\"a=5\"", "preprocess --help"},
        {"replace without TO", {"preprocess", "--replace", "5=", file}, "\"5=\"", "preprocess --help"},
        {"replace with a fraction",
         {"preprocess", "--replace", "1.5=3", file},
         "\"1.5=3\"",
         "preprocess --help"},
        {"replace with a blank", {"preprocess", "--replace", "5= 3", file}, "\"5= 3\"", "preprocess --help"},
        {"unknown conversion",
         {"preprocess", "--convert", "utf8-win1251", file},
         "utf8-win1251",
         "preprocess"},
        {"conversion to the same code page",
         {"preprocess", "--convert", "cp866-dos866", file},
         "the conversions are dos866-win1251, dos866-koi8r",
         "preprocess"},
        {"output with two inputs",
         {"preprocess", "-o", path("out.msg"), file, other},
         "exactly one input",
         ""},
        {"output with a folder", {"preprocess", "-o", path("out.msg"), folder}, "exactly one input", ""},
        {"backup with output", {"preprocess", "--backup", "-o", path("out.msg"), file}, "--backup", ""},
        {"combine without output", {"combine", file}, "--output is required", "lexmeld-cli combine --help"},
        {"combine folder with file",
         {"combine", folder, file, "-o", path("out")},
         "both be folders",
         "combine"},
        {"combine folder into file", {"combine", folder, "-o", other}, "must name a folder", "combine"},
        {"check without a file", {"check"}, "FIRST is required", "lexmeld-cli check --help"},
        {"check with an unknown check",
         {"check", file, "--checks", "printf,grammar"},
         "\"grammar\"",
         "check"},
        {"check with a list and exclusions",
         {"check", file, "--checks", "printf", "--exclude-checks", "long"},
         "excludes",
         "check"},
        {"check in utf-8", {"check", file, "--encoding", "utf-8"}, "\"utf-8\"", "check"},
        {"template encoding of a lone file",
         {"check", file, "--template-encoding", "cp866"},
         "when there is a SECOND",
         "check"},
        {"check folder with file", {"check", folder, file}, "both be folders", "check"},
        {"check in xml", {"check", file, other, "--format", "xml"}, "xml", "check"},
        {"detect without path", {"detect"}, "PATH is required", "lexmeld-cli detect --help"},
        {"msg2po without output", {"msg2po", file}, "--output is required", "lexmeld-cli msg2po --help"},
        {"msg2po folder with file",
         {"msg2po", "-t", folder, file, "-o", path("out")},
         "both be folders",
         "msg2po"},
        {"msg2po folder into file", {"msg2po", folder, "-o", other}, "must name a folder", "msg2po"},
        {"msg2po unknown code page",
         {"msg2po", file, "-o", path("a.pot"), "--encoding", "utf8"},
         "unknown code page \"utf8\"; the code pages are dos866, win1251 and koi8r",
         "msg2po --help"},
        {"msg2po unknown code page of the template",
         {"msg2po", "-t", file, other, "-o", path("a.po"), "--template-encoding", "latin1"},
         "unknown code page \"latin1\"",
         "msg2po --help"},
        {"po2msg unknown code page of the template",
         {"po2msg", "-t", file, other, "-o", path("x.msg"), "--template-encoding", "utf8"},
         "unknown code page \"utf8\"",
         "po2msg --help"},
        {"check unknown code page of the original",
         {"check", file, other, "--template-encoding", "cp1252"},
         "unknown code page \"cp1252\"",
         "check --help"},
        {"msg2po language with a line break",
         {"msg2po", file, "-o", path("a.pot"), "--language", "ru\nX-Other: 1"},
         "a language is a code such as ru",
         "msg2po --help"},
        {"po2msg without template",
         {"po2msg", file, "-o", path("x.msg")},
         "--template is required",
         "po2msg --help"},
        {"po2msg unknown choice for untranslated",
         {"po2msg", "-t", file, other, "-o", path("x.msg"), "--untranslated", "keep"},
         "keep",
         "po2msg --help"},
        {"po2msg folder with file",
         {"po2msg", "-t", folder, file, "-o", path("out")},
         "both be folders",
         "po2msg"},
        {"po2msg folder into file",
         {"po2msg", "-t", folder, folder, "-o", other},
         "must name a folder",
         "po2msg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = RunCliWith(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Limiting rfind to position 0 makes it a test of how the text starts: a match further on
        // does not count and gives npos.
        EXPECT_EQ(run.err.rfind("lexmeld-cli: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.hint), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(file), "A\r\n B\r\n");
        EXPECT_EQ(ReadBytes(m_dir / "folder" / "c.msg"), "A\r\n B\r\n");
        // This is the complete listing of the top folder, so an output file, a .bak copy or a
        // temporary file left behind fails the row.
        EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"a.msg", "b.msg", "folder"}));
    }
}

TEST_F(RunCliTest, EveryCommandHasHelpWithAnExample) {
    // An empty command name stands for the program without a subcommand, hence the two choices by
    // command.empty() below.
    for (const std::string& command : testing::kHelpCommands) {
        SCOPED_TRACE(command);
        const std::vector<std::string> args = testing::HelpArguments(command);
        const CliRun run = RunCliWith(args);
        const std::string name = command.empty() ? "lexmeld-cli" : "lexmeld-cli " + command;
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find("Usage: " + name + " [OPTIONS]"), std::string::npos) << run.out;
        // The first example must come right after the heading and use the command itself; the help
        // of the program opens with a preprocess example instead.
        EXPECT_NE(run.out.find("Examples:\n  lexmeld-cli " + (command.empty() ? "preprocess" : command)),
                  std::string::npos)
            << run.out;
        // Comparing with an empty list, rather than asking whether the result is empty, makes a
        // failure print the problems found.
        EXPECT_EQ(testing::OptionLayoutProblems(run.out), std::vector<std::string>{}) << run.out;
        // Scripts and the manual pages take the exit statuses from here.
        EXPECT_NE(run.out.find("Exit status: 0 when every file succeeded, 1 when any failed"),
                  std::string::npos)
            << run.out;
    }
    // An option another excludes says so in its description, in words.
    const std::string preprocess = RunCliWith({"preprocess", "--help"}).out;
    // The search is for the unbroken text, so a line break that wrapping puts inside this
    // description would fail the test.
    EXPECT_NE(preprocess.find("keep the original beside it as FILE.bak first (not with --output)"),
              std::string::npos)
        << preprocess;
}

TEST_F(RunCliTest, VersionIsPrinted) {
    const CliRun run = RunCliWith({"--version"});
    EXPECT_EQ(run.status, 0);
    // Only the major number is fixed: 1.2 and 1.10 would both pass, 2.0 would not.
    EXPECT_EQ(run.out.rfind("lexmeld-cli 1.", 0), 0u) << run.out;
}

TEST_F(RunCliTest, PreprocessOptionsGiveTheBytesOfTheLibraryWithTheSameSettings) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // The library settings that the arguments of the same row must amount to. A new command
        // option needs both sides filled in, or the comparison below proves nothing about it.
        PreprocessOptions options;
    };
    // In --replace=65=300 the first = ends the option name and the second parts FROM from TO. 300
    // is 256 + 44, so its low 8 bits are 44; those of -1 are 255. Both names in
    // koi8-r-windows-1251 contain a dash: a cut at the first dash leaves koi8 and a cut at the
    // last leaves 1251, so neither simple rule finds the two names. The last row fills the options
    // by position and therefore depends on the order of the fields.
    const Case cases[] = {
        {"defaults", {}, {}},
        {"fargus", {"--fargus"}, Flag(&PreprocessOptions::fargus)},
        {"7wolf", {"--7wolf"}, Flag(&PreprocessOptions::sevenWolf)},
        {"yo to ye", {"--yo-to-ye"}, Flag(&PreprocessOptions::yoToYe)},
        {"kha to yo", {"--kha-to-yo"}, Flag(&PreprocessOptions::khaToYo)},
        {"replace", {"--replace", "213=168"}, ReplaceOptions("213", "168")},
        {"replace to keeps low 8 bits", {"--replace=65=300"}, ReplaceOptions("65", "300")},
        {"replace from above 255", {"--replace", "321=66"}, ReplaceOptions("321", "66")},
        {"replace with signs", {"--replace", "+65=-1"}, ReplaceOptions("+65", "-1")},
        {"dos866-win1251",
         {"--convert", "dos866-win1251"},
         ConvertOptions(CodePageConversion::Dos866ToWin1251)},
        {"dos866-koi8r", {"--convert", "dos866-koi8r"}, ConvertOptions(CodePageConversion::Dos866ToKoi8R)},
        {"win1251-dos866",
         {"--convert", "win1251-dos866"},
         ConvertOptions(CodePageConversion::Win1251ToDos866)},
        {"win1251-koi8r", {"--convert", "win1251-koi8r"}, ConvertOptions(CodePageConversion::Win1251ToKoi8R)},
        {"koi8r-win1251", {"--convert", "koi8r-win1251"}, ConvertOptions(CodePageConversion::Koi8RToWin1251)},
        {"koi8r-dos866", {"--convert", "koi8r-dos866"}, ConvertOptions(CodePageConversion::Koi8RToDos866)},
        {"aliases", {"--convert", "CP866-Windows-1251"}, ConvertOptions(CodePageConversion::Dos866ToWin1251)},
        {"aliases with a dash each",
         {"--convert", "koi8-r-windows-1251"},
         ConvertOptions(CodePageConversion::Koi8RToWin1251)},
        {"all together",
         {"--fargus", "--7wolf", "--yo-to-ye", "--kha-to-yo", "--replace", "66=67", "--convert",
          "koi8r-dos866"},
         {true, true, true, true, true, "66", "67", CodePageConversion::Koi8RToDos866}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written afresh for each row, because the pass changes them in place and
        // the next row needs the original bytes.
        WriteBytes(m_dir / "cli.msg", EveryByte());
        WriteBytes(m_dir / "library.msg", EveryByte());
        std::vector<std::string> args = {"preprocess"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(path("cli.msg"));

        const CliRun run = RunCliWith(args);
        PreProcessFile(m_dir / "library.msg", c.options);

        EXPECT_EQ(run.status, 0) << run.err;
        // Joining the two outputs checks in one step that a successful run is silent on both.
        EXPECT_EQ(run.out + run.err, "");
        EXPECT_EQ(ReadBytes(m_dir / "cli.msg"), ReadBytes(m_dir / "library.msg"));
    }
}

TEST_F(RunCliTest, CombineOptionsGiveTheBytesOfTheLibraryWithTheSameSettings) {
    struct Case {
        const char* what;
        std::vector<std::string> flags;
        CombineOptions options;
        // When false, the command gets one input and the library an empty second buffer, so both
        // sides must pair first.msg with itself.
        bool withSecond = true;
    };
    // The switches that begin with --no- clear a field that is true by default; the other two set
    // one that is false by default. The row given by position follows the order combineFiles,
    // addTemplate, addEmptyLine, addComment.
    const Case cases[] = {
        {"defaults", {}, {}},
        {"no combine", {"--no-combine"}, {.combineFiles = false}},
        {"template", {"--template"}, {.addTemplate = true}},
        {"empty line", {"--empty-line"}, {.addEmptyLine = true}},
        {"no comment", {"--no-comment"}, {.addComment = false}},
        {"every flag",
         {"--no-combine", "--template", "--empty-line", "--no-comment"},
         {false, true, true, false}},
        {"first paired with itself", {"--template"}, {.addTemplate = true}, false},
    };
    // Together the sources hold a comment, an empty line, a line without braces and keys in a
    // different order. Key 100 occurs twice in the second file, where the last one counts, so
    // Hello is paired with Zdravstvuy.
    WriteBytes(m_dir / "first.msg", "{100}{}{Hello}\r\n#note\r\n\r\n{101}{}{Bye}\r\nno braces\r\n");
    WriteBytes(m_dir / "second.msg", "{101}{}{Poka}\r\n{100}{}{Privet}\r\n{100}{}{Zdravstvuy}\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"combine", path("first.msg")};
        if (c.withSecond) {
            args.push_back(path("second.msg"));
        }
        // From the second row on cli.msg already exists, so the loop also shows that -o replaces
        // an existing file.
        args.insert(args.end(), {"-o", path("cli.msg")});
        args.insert(args.end(), c.flags.begin(), c.flags.end());

        const CliRun run = RunCliWith(args);
        // The buffers must be new in each round: CombineBuffers fills an empty source with a copy
        // of the other one, and a reused second buffer would not be empty when the last row needs
        // it so.
        LineBuffer first;
        LineBuffer second;
        LineBuffer output;
        first.loadFromFile(m_dir / "first.msg");
        if (c.withSecond) {
            second.loadFromFile(m_dir / "second.msg");
        }
        CombineBuffers(first, second, output, c.options);
        output.saveToFile(m_dir / "library.msg");

        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");
        EXPECT_EQ(ReadBytes(m_dir / "cli.msg"), ReadBytes(m_dir / "library.msg"));
    }
}

TEST_F(RunCliTest, CombiningTwoEmptySourcesFailsWithoutOutput) {
    WriteBytes(m_dir / "empty.msg", "");
    const CliRun run = RunCliWith({"combine", path("empty.msg"), path("empty.msg"), "-o", path("out.msg")});
    // The status is 1 and not 2 because the arguments are well formed; it is the contents of the
    // files that cannot be combined.
    EXPECT_EQ(run.status, 1);
    // One line is expected although the same file is named twice. ASSERT ends the test here if the
    // count differs.
    ASSERT_EQ(SplitLines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(path("empty.msg") + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("empty"), std::string::npos) << run.err;
    EXPECT_EQ(m_dir.names(), std::vector<std::string>{"empty.msg"});
}

// b.msg is not created and stands between the two good files, so the result for c.msg shows that
// the run went on after the failure, while the status still reports it.
TEST_F(RunCliTest, DetectPrintsPathNameAndConfidenceAndGoesOnAfterAFailure) {
    WriteBytes(m_dir / "a.msg", "{1}{}{Hello}\r\n");
    WriteBytes(m_dir / "c.msg", kCyrillic1251);
    const CliRun run = RunCliWith({"detect", path("a.msg"), path("b.msg"), path("c.msg")});
    EXPECT_EQ(run.status, 1);
    // The fields are separated by tabs and the lines keep the order of the arguments. The failure
    // goes to the error output alone, so a script that reads standard output gets nothing but
    // results.
    EXPECT_EQ(SplitLines(run.out),
              (std::vector<std::string>{path("a.msg") + "\tASCII\t1.00", path("c.msg") + "\tWIN1251\t1.00"}));
    EXPECT_EQ(run.err, "lexmeld-cli: " + path("b.msg") + ": no such file or folder\n");
}

TEST_F(RunCliTest, ProgressBarOnlyOnATerminalWithSeveralFilesAndNotWhenQuiet) {
    struct Case {
        const char* what;
        bool terminal;
        bool quiet;
        int files;
        bool bar;
    };
    // Each of the last three rows changes one condition of the first: no terminal, --quiet, or a
    // single file. Any one of them is enough to suppress the bar.
    const Case cases[] = {
        {"terminal, two files", true, false, 2, true},
        {"not a terminal", false, false, 2, false},
        {"quiet", true, true, 2, false},
        {"one small file", true, false, 1, false},
    };
    WriteBytes(m_dir / "a.msg", "{1}{}{a}\r\n");
    WriteBytes(m_dir / "b.msg", "{1}{}{b}\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"preprocess", "--fargus", path("a.msg")};
        if (c.files == 2) {
            args.push_back(path("b.msg"));
        }
        if (c.quiet) {
            args.push_back("--quiet");
        }
        const CliRun run = RunCliWith(args, c.terminal);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "");
        if (c.bar) {
            // The leading CR takes the cursor back to the start of the line, so each drawing
            // covers the one before; 2/2 counts files.
            EXPECT_NE(run.err.find("\r[##############################] 100% 2/2"), std::string::npos)
                << run.err;
            // Rubbed out at the end, so that the shell prompt starts on a clean line.
            EXPECT_EQ(run.err.back(), '\r');
            // A line feed would leave an old drawing on the line above, where the final clearing
            // cannot reach it.
            EXPECT_EQ(run.err.find('\n'), std::string::npos);
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

}  // namespace
}  // namespace lexmeld
