// What a user waits for after pressing "Combine" with two large sources loaded: the combine run,
// filling the output view and saving. Runs the real window (use QT_QPA_PLATFORM=offscreen without a
// display). Prints the seconds from the press until the view shows the output and the file is saved,
// then the program's peak resident memory in KiB.
// With --key-report, what a user waits for after choosing "Key report…" instead: the seconds from
// the choice until the report's window shows its rows, then the peak memory; nothing is combined.
// With --translate, the Translate window's figures on a pair instead (see TranslateWindowBench.cpp).
// Usage: lexmeld-window-bench FIRST SECOND OUTPUT
//        lexmeld-window-bench --key-report FIRST SECOND
//        lexmeld-window-bench --translate ORIGINAL TRANSLATION
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>
#include <optional>

#include "ui/Dialogs.h"
#include "ui/FilenameEdit.h"
#include "ui/KeyReportWindow.h"
#include "ui/RunController.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

// Answers the save dialog with the output path; any message box means the run failed.
class BenchDialogs : public lexmeld::ui::Dialogs {
public:
    explicit BenchDialogs(QString output) : m_output(std::move(output)) {}
    std::optional<QString> openFile(QWidget* /*parent*/, const QString& /*title*/, const QString& /*folder*/,
                                    const QString& /*fileName*/, const QStringList& /*filters*/) override {
        return std::nullopt;
    }
    std::optional<QString> saveFile(QWidget* /*parent*/, const QString& /*folder*/,
                                    const QString& /*fileName*/, const QStringList& /*filters*/,
                                    const ReplaceQuestion& /*question*/) override {
        return m_output;
    }
    void message(QWidget* /*parent*/, const QString& text, const QString& detail) override {
        std::fprintf(stderr, "%s %s\n", qPrintable(text), qPrintable(detail));
        failed = true;
    }
    bool question(QWidget* /*parent*/, const QString& text, const QString& detail) override {
        std::fprintf(stderr, "%s %s\n", qPrintable(text), qPrintable(detail));
        failed = true;
        return false;
    }
    SaveChoice askToSave(QWidget* /*parent*/, const QString& text, const QString& detail) override {
        std::fprintf(stderr, "%s %s\n", qPrintable(text), qPrintable(detail));
        failed = true;
        return SaveChoice::Cancel;
    }
    bool failed = false;

private:
    QString m_output;
};

void waitWhileBusy(const lexmeld::ui::TForm1& window) {
    while (window.busy()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QApplication::processEvents();
}

/// Prints the seconds since `timer` started and the peak resident memory.
void printFigures(const QElapsedTimer& timer) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%.3f %ld\n", static_cast<double>(timer.elapsed()) / 1000.0, usage.ru_maxrss);
}

}  // namespace

int RunTranslateBench(const QStringList& args);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    if (args.size() > 1 && args[1] == QStringLiteral("--translate")) {
        return RunTranslateBench(args);
    }
    const bool keyReport = args.size() > 1 && args[1] == QStringLiteral("--key-report");
    if (keyReport) {
        args.removeAt(1);
        args << QString();
    }
    if (args.size() != 4) {
        std::fprintf(stderr,
                     "usage: lexmeld-window-bench FIRST SECOND OUTPUT\n"
                     "       lexmeld-window-bench --key-report FIRST SECOND\n");
        return 2;
    }
    BenchDialogs dialogs(args[3]);
    lexmeld::ui::TForm2 about;
    lexmeld::ui::TForm1 window(dialogs, about);
    window.show();
    window.findChild<lexmeld::ui::FilenameEdit*>(QStringLiteral("FilenameEdit1"))->setText(args[1]);
    window.findChild<lexmeld::ui::FilenameEdit*>(QStringLiteral("FilenameEdit2"))->setText(args[2]);
    waitWhileBusy(window);
    if (window.firstSource().empty() || window.secondSource().empty()) {
        std::fprintf(stderr, "lexmeld-window-bench: the sources did not load\n");
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    if (keyReport) {
        window.showKeyReport();
        waitWhileBusy(window);
        auto* report = window.findChild<lexmeld::ui::KeyReportWindow*>(QStringLiteral("KeyReport"));
        if (dialogs.failed || report == nullptr || !report->isVisible() || report->report() == nullptr) {
            std::fprintf(stderr, "lexmeld-window-bench: the key report was not shown\n");
            return 1;
        }
        // Shown means drawn: the rows in sight are made and painted now.
        report->repaint();
        QApplication::processEvents();
        printFigures(timer);
        return 0;
    }
    window.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    waitWhileBusy(window);
    if (dialogs.failed) {
        return 1;
    }
    printFigures(timer);
    return 0;
}
