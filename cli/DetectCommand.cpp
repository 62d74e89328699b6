/*
 * Guesses the Cyrillic code page of each file and prints one line of three tab-separated fields
 * for it. The paths parsed into m_paths are expanded to a list of files, and RunBatch calls back
 * with an index into that list. The command writes no files, so it keeps the base class's
 * interrupt mode, which ends it at once.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Batch.h"
#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/FileWalk.h"
#include "cli/Messages.h"
#include "common/FileReader.h"
#include "common/CodePageDetect.h"

namespace lexmeld::cli {
namespace {

constexpr const char* kHelp = TrNoop(
    "Prints one line per file: the path, a TAB, DOS866, WIN1251, KOI8-R, ASCII (no byte above\n"
    "0x7F) or UNSURE (too little text, or no clear winner), a TAB, and a confidence from 0 to 1.\n"
    "A backslash, TAB, CR or line break in a path is written as \\\\, \\t, \\r or \\n, so that every\n"
    "file is one line of three fields.\n"
    "Folders are walked for *.msg files as by preprocess.\n");

constexpr const char* kExamples = "  lexmeld-cli detect texts/*.msg\n  lexmeld-cli detect game\n";

/// The path as one field of a line: backslash, TAB, CR and line break escaped.
std::string PathField(const std::string& path) {
    std::string field;
    field.reserve(path.size());
    for (const char ch : path) {
        // The backslash is escaped as well, so that the field can be turned back into the path
        // without doubt: a TAB gives \t, while a backslash followed by the letter t gives \\t.
        switch (ch) {
            case '\\':
                field += "\\\\";
                break;
            case '\t':
                field += "\\t";
                break;
            case '\r':
                field += "\\r";
                break;
            case '\n':
                field += "\\n";
                break;
            default:
                field += ch;
        }
    }
    return field;
}

class DetectCommand : public Command {
public:
    CLI::App& declare(CLI::App& app) override {
        CommandOptions command(app, "detect", Tr("Tell which Cyrillic code page files are written in."));
        command.option("PATH", m_paths, Tr("files and folders")).required().valueName("");
        command.footer(CommandFooter(Tr(kHelp), kExamples));
        return command.app();
    }

    int run(Console& console) override {
        const std::vector<std::filesystem::path> files = CollectFiles(m_paths, console);
        // The progress callback goes unused, as a file is read and judged in one go; the bar can
        // still move from file to file.
        return RunBatch(console, BatchOf(files), [&](std::size_t i, const Progress& /*progress*/) {
            // Reading and guessing come before any output, so a file that throws here leaves no
            // partial line among the results.
            const CodePageGuess guess = DetectCodePage(ReadWholeFile<std::string>(files[i]));
            // Two decimals of a value from 0 to 1, such as "0.87", need five bytes with the
            // closing null; snprintf would cut anything longer to fit.
            char confidence[16];
            std::snprintf(confidence, sizeof confidence, "%.2f", guess.confidence);
            // Calling out() for each line rubs the progress bar out first, in case both streams
            // share a terminal.
            console.out() << PathField(files[i].string()) << '\t' << GuessName(guess) << '\t' << confidence << '\n';
        });
    }

private:
    std::vector<std::string> m_paths;
};

}  // namespace

std::unique_ptr<Command> MakeDetectCommand() {
    return std::make_unique<DetectCommand>();
}

}  // namespace lexmeld::cli
