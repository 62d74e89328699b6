// What a translator waits for in the Translate window on a large pair: the list after opening, a
// switch of the filter, a jump to the next entry that needs work, and a keystroke with the checks of
// the entry. Prints one line of figures (see RunTranslateBench); the window runs as the program runs
// it, its checks of every entry going on beside it while it is measured.
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/Dialogs.h"
#include "ui/EntryListView.h"
#include "ui/TranslateWindow.h"
#include "ui/TranslationEditor.h"
#include "ui/workspace/SessionEntries.h"

namespace {

// Any question or message means the pair did not open as it should.
class QuietDialogs : public lexmeld::ui::Dialogs {
public:
    std::optional<QString> openFile(QWidget* /*parent*/, const QString& /*title*/, const QString& /*folder*/,
                                    const QString& /*fileName*/, const QStringList& /*filters*/) override {
        return std::nullopt;
    }
    std::optional<QString> saveFile(QWidget* /*parent*/, const QString& /*folder*/, const QString& /*fileName*/,
                                    const QStringList& /*filters*/, const ReplaceQuestion& /*question*/) override {
        return std::nullopt;
    }
    void message(QWidget* /*parent*/, const QString& text, const QString& detail) override {
        std::fprintf(stderr, "%s %s\n", qPrintable(text), qPrintable(detail));
        failed = true;
    }
    bool question(QWidget* /*parent*/, const QString& text, const QString& detail) override {
        message(nullptr, text, detail);
        return false;
    }
    SaveChoice askToSave(QWidget* /*parent*/, const QString& /*text*/, const QString& /*detail*/) override {
        return SaveChoice::Discard;
    }
    bool failed = false;
};

/// Lets the window handle what is queued and paint what changed, as the screen would show it.
void show() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

double millisecondsOf(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

// Usage: lexmeld-window-bench --translate ORIGINAL TRANSLATION
// Prints: the seconds from asking for the pair until its list is drawn; the slowest filter switch and
// the slowest jump to the next entry that needs work, in milliseconds, each until the list is drawn;
// the slowest keystroke in the translation until it and the entry's findings are drawn, in
// milliseconds; the peak resident memory in KiB once the checks of every entry are done; and the
// seconds from asking for the pair until those checks were done.
int RunTranslateBench(const QStringList& args) {
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: lexmeld-window-bench --translate ORIGINAL TRANSLATION\n");
        return 2;
    }
    QuietDialogs dialogs;
    lexmeld::ui::TranslateWindow window(dialogs);
    window.show();
    show();
    auto* list = window.findChild<lexmeld::ui::EntryListView*>(QStringLiteral("entryList"));
    auto* editor = window.findChild<lexmeld::ui::TranslationEditor*>(QStringLiteral("translationEditor"));

    QElapsedTimer timer;
    QElapsedTimer sinceOpening;
    timer.start();
    sinceOpening.start();
    if (!window.openPair(args[2], args[3])) {
        std::fprintf(stderr, "lexmeld-window-bench: the pair was not opened\n");
        return 1;
    }
    while (window.running()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    list->repaint();
    const double openSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (dialogs.failed || window.entries() == nullptr || list->rowCount() == 0) {
        std::fprintf(stderr, "lexmeld-window-bench: the list was not shown\n");
        return 1;
    }

    // Typing while the checks of every entry still run beside the window, then once they are done.
    editor->setFocus();
    double slowestKey = 0;
    const auto type = [&](int keys) {
        for (int i = 0; i < keys; ++i) {
            timer.restart();
            QTest::keyClick(editor, static_cast<char>('a' + i % 26));
            show();
            slowestKey = std::max(slowestKey, millisecondsOf(timer));
        }
    };
    type(40);
    while (window.busy()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double checkedSeconds = static_cast<double>(sinceOpening.nsecsElapsed()) / 1e9;
    type(40);

    double slowestFilter = 0;
    for (const char* name : {"filterUntranslated", "filterFindings", "filterNeedsReview", "filterObsolete",
                             "filterAll", "filterUntranslated", "filterAll"}) {
        timer.restart();
        window.action(name)->trigger();
        show();
        slowestFilter = std::max(slowestFilter, millisecondsOf(timer));
    }

    // From the first entry to the last that needs work, the long stretches between included.
    double slowestJump = 0;
    for (int jump = 0; jump < 60; ++jump) {
        timer.restart();
        window.action("nextNeedingWork")->trigger();
        show();
        slowestJump = std::max(slowestJump, millisecondsOf(timer));
    }
    if (dialogs.failed) {
        return 1;
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%.3f %.1f %.1f %.1f %ld %.1f\n", openSeconds, slowestFilter, slowestJump, slowestKey,
                usage.ru_maxrss, checkedSeconds);
    return 0;
}
