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
    InstallTranslations(QLocale::system());
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "lexmeld::ui::CommandLine",
        "Lexmeld preprocesses and combines translators' 8-bit message files in one window.\n"
        "It takes no files on the command line: they are picked in the window. The options every\n"
        "Qt program takes, such as -platform and -style, are accepted too."));
    // Qt's own help option would add --help-all, which lists Qt's options of a program without a
    // window, not the ones QApplication takes. Its text is Qt's, translated with Qt's own texts.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QCoreApplication::translate("QCommandLineParser", "Displays help on commandline options."));
    parser.addOption(help);
    parser.addVersionOption();
    // Shows the version or a usage error and ends the program when asked to.
    parser.process(app);
    parser.showHelp(0);
}

}  // namespace lexmeld::ui
