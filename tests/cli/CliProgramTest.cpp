// Runs the built lexmeld-cli as a process of its own.
#include <locale.h>
#include <clocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/HelpLayout.h"
#include "tests/support/CliRun.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RussianText.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::kHelloLineDos866;
using testing::kHelloLineWin1251;
using testing::ReadBytes;
using testing::RunProgram;
using testing::SplitLines;
using testing::TempDir;
using testing::WriteBytes;

// The second line ends in CR without LF, which makes preprocess fail on the file. The first line
// could be converted, so a file written in part would show up as changed bytes.
const std::string kEndsInLoneCr = kHelloLineDos866 + "{2}\r";

// The failing file lies in a subfolder among three good ones, so work that stopped at the failure,
// in whatever order the folder is walked, would likely leave one of them unconverted.
TEST(CliProgramTest, BatchGoesOnPastAFailingFileAndLeavesIt) {
    TempDir dir;
    std::filesystem::create_directories(dir / "texts" / "b");
    WriteBytes(dir / "texts" / "a.msg", kHelloLineDos866);
    WriteBytes(dir / "texts" / "b" / "bad.msg", kEndsInLoneCr);
    // The extension in capitals has to be picked up as well.
    WriteBytes(dir / "texts" / "b" / "c.MSG", kHelloLineDos866);
    WriteBytes(dir / "texts" / "d.msg", kHelloLineDos866);

    const CliRun run =
        RunProgram(dir, {"preprocess", "--convert", "dos866-win1251", (dir / "texts").string()});

    // One failed file is enough for status 1, although the other three were converted.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // One line naming the file and the reason; no progress bar, as stderr is not a terminal.
    ASSERT_EQ(SplitLines(run.err).size(), 1u) << run.err;
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // the program's name and the path of the file.
    EXPECT_EQ(run.err.rfind("lexmeld-cli: " + (dir / "texts" / "b" / "bad.msg").string() + ": ", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("CR"), std::string::npos) << run.err;
    // A progress bar redraws its line with a carriage return, and the one in the file must not be
    // echoed raw either.
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
    EXPECT_EQ(ReadBytes(dir / "texts" / "a.msg"), kHelloLineWin1251);
    EXPECT_EQ(ReadBytes(dir / "texts" / "b" / "c.MSG"), kHelloLineWin1251);
    EXPECT_EQ(ReadBytes(dir / "texts" / "d.msg"), kHelloLineWin1251);
    EXPECT_EQ(ReadBytes(dir / "texts" / "b" / "bad.msg"), kEndsInLoneCr);
    // The five entries are a.msg, d.msg, the folder b, and bad.msg and c.MSG inside it. A
    // temporary or backup file left behind would raise the number. The {} stands for the end
    // iterator.
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(dir / "texts"), {}), 5);
}

// Status 2 stands for a usage error and 0 for success, help included.
TEST(CliProgramTest, ExitStatusesOfTheProgram) {
    TempDir dir;
    WriteBytes(dir / "a.msg", kHelloLineDos866);
    // The line consists of path, code page and confidence with tabs between them, a form that
    // scripts can split.
    EXPECT_EQ(RunProgram(dir, {"detect", (dir / "a.msg").string()}).out,
              (dir / "a.msg").string() + "\tDOS866\t1.00\n");
    EXPECT_EQ(RunProgram(dir, {"preprocess", "--replace", "x=1", (dir / "a.msg").string()}).status, 2);
    EXPECT_EQ(RunProgram(dir, {"check", "--help"}).status, 0);
    // The refused --replace must not have touched the file, and neither may detect, which only
    // reads it.
    EXPECT_EQ(ReadBytes(dir / "a.msg"), kHelloLineDos866);
}

/// True when the system has the locale `name`.
bool HasLocale(const char* name) {
    // newlocale builds a locale object without switching the locale of the test process, and
    // returns null when the system lacks it. An object that was built has to be freed, or each
    // call would leak one.
    const locale_t locale = ::newlocale(LC_ALL_MASK, name, nullptr);
    if (locale == nullptr) {
        return false;
    }
    ::freelocale(locale);
    return true;
}

/// The language settings that ask for Russian texts: LANGUAGE beside a UTF-8 locale, which works
/// everywhere, and the Russian locale itself where the system has it.
std::vector<std::vector<std::string>> RussianSettings() {
    // This entry is there on any system, so the list is not empty and its front() can be used
    // without a check, as several tests do.
    std::vector<std::vector<std::string>> settings = {{"LC_ALL=C.UTF-8", "LANGUAGE=ru"}};
    if (HasLocale("ru_RU.UTF-8")) {
        settings.push_back({"LC_ALL=ru_RU.UTF-8"});
    }
    return settings;
}

// Joins the settings into a label for SCOPED_TRACE, so that a failure inside a loop names the
// environment it happened in.
std::string Shown(const std::vector<std::string>& settings) {
    std::string shown;
    for (const std::string& setting : settings) {
        shown += setting + " ";
    }
    return shown;
}

TEST(CliProgramTest, HelpIsInTheLanguageOfTheLocale) {
    TempDir dir;
    const std::string russian = "Использование: lexmeld-cli [ПАРАМЕТРЫ] КОМАНДА\n";
    const std::string english = "Usage: lexmeld-cli [OPTIONS] SUBCOMMAND\n";
    // Each pair holds the settings of one run and the usage line its help must contain, so the
    // Russian and the English cases go through the same loop.
    std::vector<std::pair<std::vector<std::string>, std::string>> cases;
    for (const std::vector<std::string>& settings : RussianSettings()) {
        cases.emplace_back(settings, russian);
    }
    // gettext keeps its texts in the C locale whatever LANGUAGE asks for; no catalog, no translation.
    cases.push_back({{"LC_ALL=C", "LANGUAGE=ru"}, english});
    cases.push_back({{"LANG=de_DE.UTF-8"}, english});
    // Without any settings the help is expected in English. Other tests build on this when they
    // use a run without settings as their English side.
    cases.push_back({{}, english});
    for (const auto& [settings, usage] : cases) {
        SCOPED_TRACE(Shown(settings));
        const CliRun run = RunProgram(dir, {"--help"}, settings);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(usage), std::string::npos) << run.out;
        // The names of the commands stay as they are typed.
        EXPECT_NE(run.out.find("\n  preprocess  "), std::string::npos) << run.out;
    }
}

// Translated descriptions differ in length from the English ones, so the layout is examined again
// for the help of each command in the list.
TEST(CliProgramTest, RussianHelpKeepsEveryDescriptionInItsColumn) {
    TempDir dir;
    for (const std::string& command : testing::kHelpCommands) {
        SCOPED_TRACE(command);
        const std::vector<std::string> args = testing::HelpArguments(command);
        // One Russian setting is enough here, as the layout depends on the text and not on how the
        // language was asked for. The first is taken because it needs no installed Russian locale.
        const CliRun run = RunProgram(dir, args, RussianSettings().front());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(testing::OptionLayoutProblems(run.out), std::vector<std::string>{}) << run.out;
    }
    // The layout check alone could also pass on English help. This sentence shows that Russian
    // text was really printed, and that FILE.bak and --output stay as they are.
    const CliRun preprocess = RunProgram(dir, {"preprocess", "--help"}, RussianSettings().front());
    EXPECT_NE(preprocess.out.find("сначала сохранить оригинал рядом как FILE.bak (не вместе с --output)"),
              std::string::npos)
        << preprocess.out;
}

TEST(CliProgramTest, UsageFailuresAndNotesAreTranslatedButNamesStay) {
    TempDir dir;
    WriteBytes(dir / "a.msg", kHelloLineDos866);
    // A folder without message files leads to a note and status 0, not to a failure.
    std::filesystem::create_directories(dir / "empty");
    for (const std::vector<std::string>& settings : RussianSettings()) {
        SCOPED_TRACE(Shown(settings));
        const CliRun usage =
            RunProgram(dir, {"preprocess", "--replace", "x=1", (dir / "a.msg").string()}, settings);
        EXPECT_EQ(usage.status, 2);
        // The message is compared in full, so option names, FROM=TO and the command to type have
        // to stay untranslated within the Russian sentences.
        EXPECT_EQ(usage.err,
                  "lexmeld-cli: --replace: ожидается FROM=TO с двумя десятичными числами, а не \"x=1\"\n"
                  "Параметры и пример покажет «lexmeld-cli preprocess --help».\n");
        const CliRun note = RunProgram(dir, {"detect", (dir / "empty").string()}, settings);
        EXPECT_EQ(note.status, 0);
        EXPECT_EQ(note.err, "lexmeld-cli: примечание: в " + (dir / "empty").string() + " нет файлов *.msg\n");
    }
    EXPECT_EQ(ReadBytes(dir / "a.msg"), kHelloLineDos866);
}

// A failure names the file and then the reason, in that order in Russian too; the reason is the
// system's own text, in the system's language.
TEST(CliProgramTest, AFailedWriteNamesItsFileBeforeTheReasonInRussian) {
    TempDir dir;
    WriteBytes(dir / "a.msg", kHelloLineDos866);
    const std::string source = (dir / "a.msg").string();
    const std::string unreached = (dir / "none" / "out.msg").string();
    // The two outputs fail at different steps. /dev/full can be opened, but each write to it fails
    // for lack of space; the other path lies in a folder that was never made, so no temporary file
    // can be created beside it.
    const struct {
        std::string output;
        std::string failure;
    } cases[] = {
        {"/dev/full", "не удаётся записать \"/dev/full\": "},
        {unreached, "не удаётся создать временный файл рядом с \"" + unreached + "\": "},
    };
    for (const std::vector<std::string>& settings : RussianSettings()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(Shown(settings) + c.output);
            const CliRun run = RunProgram(dir, {"preprocess", source, "-o", c.output}, settings);
            EXPECT_EQ(run.status, 1);
            // The message starts with the source file being worked on, then gives the output that
            // failed.
            const std::string head = "lexmeld-cli: " + source + ": " + c.failure;
            // substr stops at the end of a shorter text, so a message cut short shows up as a
            // mismatch and does not throw.
            EXPECT_EQ(run.err.substr(0, head.size()), head) << run.err;
            // The reason comes from the system and may differ between settings, so only its
            // presence is tested. The 1 stands for the final newline: an output of the head and a
            // newline alone is not enough.
            EXPECT_GT(run.err.size(), head.size() + 1) << "the reason is missing: " << run.err;
            // The first newline has to be the last character, which means the failure takes
            // exactly one line.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        }
    }
    // The output was to go elsewhere, so a failed write must leave the source as it was.
    EXPECT_EQ(ReadBytes(dir / "a.msg"), kHelloLineDos866);
}

TEST(CliProgramTest, WhatPo2MsgLeftAsItWasAndAnUnpreprocessedSourceAreToldInRussian) {
    TempDir dir;
    // Key 2 has no entry in ru.po. It is the 1 key of 2 that the first note counts, and it keeps
    // its English text.
    WriteBytes(dir / "en.msg", "{1}{}{One}\r\n{2}{}{Two}\r\n");
    WriteBytes(
        dir / "ru.po",
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\nX-Lexmeld-Code-Page: cp866\\n\"\n\n"
        "msgctxt \"1\"\nmsgid \"One\"\nmsgstr \"Привет\"\n");
    WriteBytes(dir / "joined.msg", "{1}{}{One\r\n more}\r\n");
    const std::string po = (dir / "ru.po").string();
    for (const std::vector<std::string>& settings : RussianSettings()) {
        SCOPED_TRACE(Shown(settings));
        // Written again for each setting, because the run replaces it. With the file of an earlier
        // round in place, key 3 would be gone already and the second note would not appear.
        WriteBytes(dir / "out.msg", "{1}{}{x}\r\n{3}{}{y}\r\n");
        const CliRun notes = RunProgram(
            dir, {"po2msg", "-t", (dir / "en.msg").string(), po, "-o", (dir / "out.msg").string()}, settings);
        // Both notes are information only: the file is written and the status stays 0.
        EXPECT_EQ(notes.status, 0);
        EXPECT_EQ(SplitLines(notes.err),
                  (std::vector<std::string>{"lexmeld-cli: примечание: " + po +
                                                ": без перевода 1 ключ из 2, у него оставлен текст из " +
                                                (dir / "en.msg").string() + "; список выводит --verbose",
                                            "lexmeld-cli: примечание: " + (dir / "out.msg").string() +
                                                ": ключа заменённого файла нет в новом: \"3\""}));

        const CliRun refused = RunProgram(
            dir, {"msg2po", (dir / "joined.msg").string(), "-o", (dir / "joined.pot").string()}, settings);
        // Unlike the notes, this ends the command with status 1.
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err,
                  "lexmeld-cli: " + (dir / "joined.msg").string() + ": " + (dir / "joined.msg").string() +
                      ":2: строка начинается с пробела после CR LF, поэтому обработка присоединит её к "
                      "строке 1; сначала обработайте файл: lexmeld-cli preprocess " +
                      (dir / "joined.msg").string() + "\n");
    }
}

/// A line of check's text report up to its message: "FILE:LINE: CHECK: KEY: ".
std::string PlaceOfFinding(const std::string& line) {
    // Finds the third ": " and cuts after it. "en.msg:4: trailing: 4: 2 blanks" has separators at
    // 8, 18 and 21, so the first 23 characters, "en.msg:4: trailing: 4: ", are kept. The colon
    // between file and line does not count, as no blank follows it. With fewer than three
    // separators the loop stops and the whole line is returned.
    std::size_t end = 0;
    for (int part = 0; part < 3 && end != std::string::npos; ++part) {
        end = line.find(": ", end == 0 ? 0 : end + 2);
    }
    return end == std::string::npos ? line : line.substr(0, end + 2);
}

// What scripts read (detect's lines, JSON, where check's findings are and the counts after them) is
// the same in every language, numbers included; only messages and notes are translated.
TEST(CliProgramTest, MachineReadableOutputIsTheSameInEveryLanguage) {
    TempDir dir;
    // The folders differ on purpose: keys 3 and 4 stand on one side only and b.msg has no
    // counterpart, so the reports have findings to compare.
    std::filesystem::create_directories(dir / "en");
    std::filesystem::create_directories(dir / "ru");
    WriteBytes(dir / "en" / "a.msg", "{1}{}{Hello!}\r\n{2}{}{Bye}\r\n{3}{}{Who?}\r\n");
    WriteBytes(dir / "ru" / "a.msg", kHelloLineDos866 + "{2}{}{\x8F\xAE\xAA\xA0}\r\n{4}{}{old}\r\n");
    WriteBytes(dir / "en" / "b.msg", "{1}{}{Alone}\r\n");
    const std::vector<std::vector<std::string>> commands = {
        {"detect", (dir / "ru").string(), (dir / "en").string()},
        {"check", (dir / "en").string(), (dir / "ru").string(), "--format", "json"},
        {"check", (dir / "en").string(), (dir / "ru").string()},
        {"check", (dir / "ru" / "a.msg").string(), "--encoding", "cp866"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0] + " " + command.back());
        // Tells the text report from the JSON one by the last argument, so a JSON command has to
        // keep "json" at its end. The last command ends in "cp866" and counts as text.
        const bool textReport = command[0] == "check" && command.back() != "json";
        const CliRun english = RunProgram(dir, command);
        // Two empty outputs would be equal as well, so the English one has to hold something
        // before any comparison.
        ASSERT_FALSE(english.out.empty());
        for (const std::vector<std::string>& settings : RussianSettings()) {
            SCOPED_TRACE(Shown(settings));
            const CliRun russian = RunProgram(dir, command, settings);
            EXPECT_EQ(russian.status, english.status);
            if (!textReport) {
                // For detect and JSON each byte must agree, which means that the messages inside
                // the JSON are not translated either.
                EXPECT_EQ(russian.out, english.out);
                continue;
            }
            const std::vector<std::string> russianLines = SplitLines(russian.out);
            const std::vector<std::string> englishLines = SplitLines(english.out);
            // The loop below indexes both vectors with one counter, so unequal lengths have to end
            // the test here.
            ASSERT_EQ(russianLines.size(), englishLines.size()) << russian.out;
            // The last line, with the counts, is left out; it is compared on its own afterwards.
            // Writing i + 1 on the left avoids size() - 1, which would wrap round on an empty
            // vector.
            for (std::size_t i = 0; i + 1 < englishLines.size(); ++i) {
                EXPECT_EQ(PlaceOfFinding(russianLines[i]), PlaceOfFinding(englishLines[i]));
                // The place must agree but the line as a whole must not, as its message is
                // expected in Russian. A finding left untranslated fails here.
                EXPECT_NE(russianLines[i], englishLines[i]);
            }
            EXPECT_EQ(russianLines.back(), englishLines.back());
        }
    }
    // Index 2 is the text report on the two folders; a command inserted before it would shift the
    // index. Its note on stderr has to be Russian.
    const CliRun paired = RunProgram(dir, commands[2], RussianSettings().front());
    EXPECT_NE(paired.err.find("lexmeld-cli: примечание: у "), std::string::npos) << paired.err;
}

// Looks at each line, since the one wanted may follow other findings. Matching only its start
// leaves room for what a message adds at its end.
bool HasLineStartingWith(const std::string& text, const std::string& start) {
    const std::vector<std::string> lines = SplitLines(text);
    return std::any_of(lines.begin(), lines.end(),
                       [&start](const std::string& line) { return line.starts_with(start); });
}

// The texts the libraries make (findings, notes, the reasons of errors) and CLI11's usage errors are
// in the user's language; in English they read as they always did.
TEST(CliProgramTest, TextsOfTheLibrariesAndUsageErrorsAreToldInRussian) {
    TempDir dir;
    // Each line serves a case: the %d of key 1 is missing from the translation, key 2 ends in
    // another mark there, key 3 is absent from it, and key 4 has two blanks after its last brace.
    WriteBytes(dir / "en.msg", "{1}{}{%d files}\r\n{2}{}{Done.}\r\n{3}{}{Three}\r\n{4}{}{a}  \r\n");
    WriteBytes(dir / "ru.msg", "{1}{}{\x94\xA0\xA9\xAB\xEB}\r\n{2}{}{\x83\xAE\xE2\xAE\xA2\xAE!}\r\n");
    WriteBytes(dir / "twice.msg", "{1}{}{One}\r\n{1}{}{Two}\r\n");
    WriteBytes(dir / "locked.msg", kHelloLineDos866);
    // permissions() replaces all the bits by default, so only reading by the owner remains and
    // preprocess is expected to refuse the file.
    std::filesystem::permissions(dir / "locked.msg", std::filesystem::perms::owner_read);
    const std::string en = (dir / "en.msg").string();
    const std::string ru = (dir / "ru.msg").string();
    // One command with the status it must end in and the start of the same line in both languages.
    // The status does not depend on the language.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string english;  ///< the start of a line of the output or of the errors, in English
        std::string russian;  ///< the start of the same line in Russian
    };
    // The cases go from findings and a note (status 0) through a failed file (1) to usage errors
    // (2). The plural case needs two blanks, for which Russian takes the form "пробела". Command,
    // option and check names are the same in both columns.
    const Case cases[] = {
        {"printf finding",
         {"check", en, ru, "--encoding", "cp866"},
         0,
         ru + ":1: printf: 1: missing printf variable %d",
         ru + ":1: printf: 1: нет переменной printf %d"},
        {"punctuation finding",
         {"check", en, ru, "--encoding", "cp866", "--checks", "all"},
         0,
         ru + ":2: endpunc: 2: the original ends in \".\", the translation in \"!\"",
         ru + ":2: endpunc: 2: оригинал заканчивается на \".\", перевод — на \"!\""},
        {"a count in the plural",
         {"check", en, "--checks", "trailing"},
         0,
         en + ":4: trailing: 4: 2 blanks after the last \"}\"",
         en + ":4: trailing: 4: 2 пробела после последней \"}\""},
        {"untranslated finding",
         {"check", en, ru, "--encoding", "cp866"},
         0,
         en + ":3: untranslated: 3: no line of the translation has this key",
         en + ":3: untranslated: 3: ни в одной строке перевода нет этого ключа"},
        {"a note of the exchange",
         {"msg2po", (dir / "twice.msg").string(), "-o", (dir / "twice.pot").string()},
         0,
         "lexmeld-cli: note: " + (dir / "twice.msg").string() +
             ": key \"1\" is used on lines 1 and 2; the last counts",
         "lexmeld-cli: примечание: " + (dir / "twice.msg").string() +
             ": ключ \"1\" стоит в строках 1 и 2; действует последняя"},
        {"the reason of an error",
         {"preprocess", (dir / "locked.msg").string()},
         1,
         "lexmeld-cli: " + (dir / "locked.msg").string() + ": \"" + (dir / "locked.msg").string() +
             "\" is read-only; make it writable to preprocess it",
         "lexmeld-cli: " + (dir / "locked.msg").string() + ": \"" + (dir / "locked.msg").string() +
             "\" доступен только для чтения; чтобы обработать его, разрешите запись"},
        {"a required option",
         {"combine", en},
         2,
         "lexmeld-cli: --output is required",
         "lexmeld-cli: не указан обязательный параметр --output"},
        {"an argument too many",
         {"combine", en, ru, "extra", "-o", (dir / "out.msg").string()},
         2,
         "lexmeld-cli: The following argument was not expected: extra",
         "lexmeld-cli: лишний аргумент: extra"},
        {"an option without its value",
         {"check", en, "--format"},
         2,
         "lexmeld-cli: --format needs a value",
         "lexmeld-cli: --format: нужно хотя бы 1 значение"},
        {"an option given twice",
         {"check", en, "--format", "json", "--format", "text"},
         2,
         "lexmeld-cli: --format takes at most 1 value, not 2",
         "lexmeld-cli: --format: можно указать не больше 1 значения, а указано 2"},
        {"a value not in the list",
         {"check", en, "--format", "xml"},
         2,
         "lexmeld-cli: --format: \"xml\" is not one of: text json",
         "lexmeld-cli: --format: недопустимое значение \"xml\"; возможны: text json"},
        {"options that exclude each other",
         {"preprocess", "--backup", "-o", (dir / "out.msg").string(), en},
         2,
         "lexmeld-cli: --output excludes --backup",
         "lexmeld-cli: --output нельзя указывать вместе с --backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs in English first and then once for each Russian setting, so a command has
        // to bear being repeated: msg2po writes twice.pot anew each time.
        const CliRun english = RunProgram(dir, c.args);
        EXPECT_EQ(english.status, c.status);
        // Findings go to stdout, notes and errors to stderr. Searching both joined together spares
        // each case from saying where its line appears.
        EXPECT_TRUE(HasLineStartingWith(english.out + english.err, c.english)) << english.out << english.err;
        for (const std::vector<std::string>& settings : RussianSettings()) {
            SCOPED_TRACE(Shown(settings));
            const CliRun russian = RunProgram(dir, c.args, settings);
            EXPECT_EQ(russian.status, c.status);
            EXPECT_TRUE(HasLineStartingWith(russian.out + russian.err, c.russian))
                << russian.out << russian.err;
        }
    }
    // After all the refused runs the read-only file still has its first content.
    EXPECT_EQ(ReadBytes(dir / "locked.msg"), kHelloLineDos866);
}

TEST(CliProgramTest, TheRussianLocaleIsThereToTry) {
    // RussianSettings() leaves the locale out without a word when the system lacks it. Skipping
    // here makes the smaller coverage visible in the test results.
    if (!HasLocale("ru_RU.UTF-8")) {
        GTEST_SKIP() << "the locale ru_RU.UTF-8 is missing (scripts/install-deps makes it); Russian is "
                        "tried with LANGUAGE=ru only";
    }
    TempDir dir;
    // LANGUAGE is not among the settings, so the language has to come from the locale itself.
    const CliRun run = RunProgram(dir, {"detect", "--help"}, {"LC_ALL=ru_RU.UTF-8"});
    EXPECT_NE(run.out.find("Использование: lexmeld-cli detect"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace lexmeld
