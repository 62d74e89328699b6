/*
 * Answers help and version requests before a window exists, and turns the other arguments into
 * what the window should open. The first step either returns nullopt or ends the process through
 * Qt's parser. The second only reads a list, and hands a usage error back as text in its result.
 */
#include "ui/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <string_view>

#include "ui/Translations.h"

#ifndef LEXMELD_VERSION
#define LEXMELD_VERSION ""
#endif

namespace lexmeld::ui {
namespace {

// Matches whole arguments only, so a joined form such as -vh does not count. Starting at min(argc,
// 1) skips the program's name and keeps the range valid when argc is 0.
bool AsksForHelpOrVersion(int argc, char* argv[]) {
    constexpr std::string_view kInfoOptions[] = {"-h", "--help", "-?", "-v", "--version"};
    return std::any_of(argv + std::min(argc, 1), argv + argc, [&](const char* arg) {
        return std::find(std::begin(kInfoOptions), std::end(kInfoOptions), arg) != std::end(kInfoOptions);
    });
}

}  // namespace

std::optional<int> AnswerHelpOrVersion(int argc, char* argv[]) {
    if (!AsksForHelpOrVersion(argc, argv)) {
        return std::nullopt;
    }
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lexmeld"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LEXMELD_VERSION));
    // Must come before the texts below, which are translated as they are built.
    InstallTranslations(QLocale::system());
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "lexmeld::ui::CommandLine",
        "Lexmeld preprocesses and combines translators' 8-bit message files in one window.\n"
        "Their files are picked in the window; with --translate the window to translate a pair in\n"
        "opens instead. The options every Qt program takes, such as -platform and -style, are\n"
        "accepted too."));
    // Qt's own help option would add --help-all, which lists Qt's options of a program without a
    // window, not the ones QApplication takes. Its text is Qt's, translated with Qt's own texts.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QCoreApplication::translate("QCommandLineParser", "Displays help on commandline options."));
    // To the parser this is an ordinary option, so process() does not act on it; showHelp() at the
    // end does.
    parser.addOption(help);
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QStringLiteral("translate"),
        QCoreApplication::translate("lexmeld::ui::CommandLine",
                                    "Open the Translate window on the files that follow: ORIGINAL, then its "
                                    "TRANSLATION (a new translation when that file does not exist; asked for when "
                                    "not given).")));
    // Shows the version or a usage error and ends the program when asked to.
    parser.process(app);
    // Reached when process() found neither a version request nor an error. It exits the process,
    // so no return follows.
    parser.showHelp(0);
}

WindowArguments ReadWindowArguments(const QStringList& arguments) {
    WindowArguments read;
    const qsizetype at = arguments.indexOf(QStringLiteral("--translate"));
    if (at < 1) {
        return read;
    }
    read.translate = true;
    // Files count on either side of the option: "lexmeld a --translate b" has it at index 2 and
    // gives a, b.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (i != at) {
            read.files << arguments[i];
        }
    }
    if (read.files.size() > 2) {
        read.error = QCoreApplication::translate("lexmeld::ui::CommandLine",
                                                 "--translate takes an original and at most one translation, "
                                                 "not %1 files")
                         .arg(read.files.size());
    }
    return read;
}

}  // namespace lexmeld::ui
