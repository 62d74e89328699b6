/*
 * Builds the Translate window and wires its parts together, and holds its smaller services: the
 * search, the spelling dictionary and the reporting of failures. Typing restarts a single-shot
 * timer, and its timeout hands the text to the session or plans a replace once the user pauses.
 * Long work goes to m_runs and to three EntryScan objects, whose signals come back to update the
 * labels, the rows and the replace plan. Methods that touch the session first ask running(), so
 * m_runs has to exist before any of them can be called.
 */
#include "ui/TranslateWindow.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

#include "common/Error.h"
#include "translate/TranslationChangedError.h"
#include "ui/AppIcon.h"
#include "ui/Dialogs.h"
#include "ui/EntryListView.h"
#include "ui/EntryPane.h"
#include "ui/EntryScan.h"
#include "ui/FilenameEdit.h"
#include "ui/ReplaceBar.h"
#include "ui/RowView.h"
#include "ui/RunController.h"
#include "ui/TranslateWindowText.h"
#include "ui/TranslationEditor.h"
#include "ui/workspace/ConsistencyFinder.h"
#include "ui/workspace/DictionaryChecker.h"
#include "ui/workspace/EntryFacts.h"
#include "ui/workspace/SessionEntries.h"
#include "ui/workspace/SuggestionFinder.h"

namespace lexmeld::ui {

using translate_window::KeyText;

namespace {

// A pause in typing this long hands the translation to the session, and so to its journal.
constexpr int kCommitDelay = 500;
// Shared by the search and the replace preview. Each restart puts the work off again, so changes
// at 0, 100 and 150 ms lead to one pass at 350 ms.
constexpr int kSearchDelay = 200;

}  // namespace

// The objects made here are children of the window, so Qt deletes them and the raw pointers own
// nothing. Pointers missing from this list, such as m_filterChoice, hold no usable value until the
// build methods called below have run.
TranslateWindow::TranslateWindow(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      m_dialogs(dialogs),
      m_factsScan(new EntryScan(this)),
      m_searchScan(new EntryScan(this)),
      m_replaceScan(new EntryScan(this)),
      m_commitTimer(new QTimer(this)),
      m_searchTimer(new QTimer(this)),
      m_replaceTimer(new QTimer(this)),
      m_pages(new QStackedWidget(this)),
      m_replaceBar(new ReplaceBar(this)),
      m_list(new EntryListView(this)),
      m_pane(new EntryPane(this)),
      m_countsLabel(new QLabel(this)),
      m_codePageLabel(new QLabel(this)),
      m_bytesLabel(new QLabel(this)),
      m_progressLabel(new QLabel(this)),
      m_noteLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("TranslateWindow"));
    // Qt shows an asterisk in place of [*] while the window is marked as modified, which
    // noteEdited() does when an entry differs from the file.
    setWindowTitle(tr("Translate — Lexmeld[*]"));
    setWindowIcon(LexmeldIcon());
    // Closing this window does not count for Qt's quitting on the last window closed;
    // RunTranslate() ends the program through the closed signal instead.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_list->setObjectName(QStringLiteral("entryList"));
    m_list->setToolTip(tr("Entries: the arrow and page keys choose one; %1 and %2 go to the next and the "
                          "previous entry from the translation, %3 to the next one that needs work")
                           .arg(KeyText(Qt::CTRL | Qt::Key_Down), KeyText(Qt::CTRL | Qt::Key_Up),
                                KeyText(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)));
    m_replaceBar->hide();
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("entrySplit"));
    split->setChildrenCollapsible(false);
    split->addWidget(m_list);
    split->addWidget(m_pane);
    // Spare height is shared about three to two, so of 100 pixels gained the list takes about 60.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* work = new QWidget(this);
    auto* workLayout = new QVBoxLayout(work);
    workLayout->addWidget(buildFilterBar());
    workLayout->addWidget(m_replaceBar);
    workLayout->addWidget(split, 1);
    // The stack shows the page added first, so the window starts on the panel for opening a pair.
    m_pages->addWidget(buildOpenPanel());
    m_pages->addWidget(work);
    setCentralWidget(m_pages);

    m_countsLabel->setObjectName(QStringLiteral("statusCounts"));
    m_codePageLabel->setObjectName(QStringLiteral("statusCodePage"));
    m_codePageLabel->setToolTip(tr("The code page the translation is saved in"));
    m_bytesLabel->setObjectName(QStringLiteral("statusBytes"));
    m_bytesLabel->setToolTip(tr("How many bytes the translation of this entry takes in the file"));
    m_progressLabel->setObjectName(QStringLiteral("statusProgress"));
    m_noteLabel->setObjectName(QStringLiteral("statusNote"));
    statusBar()->addWidget(m_countsLabel);
    statusBar()->addWidget(m_noteLabel, 1);
    statusBar()->addPermanentWidget(m_progressLabel);
    statusBar()->addPermanentWidget(m_bytesLabel);
    statusBar()->addPermanentWidget(m_codePageLabel);

    // The actions must exist before updateActions() at the end, which looks them up by name and
    // uses the result unchecked.
    buildActions();
    buildMenus();
    m_checkSettings.maxLength = keptLengthLimit();

    m_runs = std::make_unique<RunController>(*this, QList<QWidget*>{m_pages, menuBar()});
    connect(m_runs.get(), &RunController::started, this, [this] { setBusyLook(true); });
    connect(m_runs.get(), &RunController::finished, this, &TranslateWindow::runFinished);

    m_commitTimer->setSingleShot(true);
    m_commitTimer->setInterval(kCommitDelay);
    // The result can be dropped here: when the session refuses the text, commit() has already put
    // the reason in the note label.
    connect(m_commitTimer, &QTimer::timeout, this, [this] { commit(); });
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchDelay);
    connect(m_searchTimer, &QTimer::timeout, this, &TranslateWindow::applySearch);
    m_replaceTimer->setSingleShot(true);
    m_replaceTimer->setInterval(kSearchDelay);
    connect(m_replaceTimer, &QTimer::timeout, this, &TranslateWindow::planReplace);

    connect(m_factsScan, &EntryScan::progressed, this, [this](std::size_t done, std::size_t count) {
        // Multiplying before dividing keeps the fraction: 50 of 200 gives 25, while 50 / 200 would
        // already be 0. An empty pair counts as done rather than dividing by zero.
        const std::size_t percent = count == 0 ? 100 : done * 100 / count;
        switch (m_scanPhase) {
            case ScanPhase::States:
                m_progressLabel->setText(tr("Counting the entries… %1%").arg(percent));
                break;
            case ScanPhase::Facts:
                m_progressLabel->setText(tr("Checking the entries… %1%").arg(percent));
                break;
            case ScanPhase::Groups:
                m_progressLabel->setText(tr("Comparing the entries… %1%").arg(percent));
                break;
        }
    });
    connect(m_factsScan, &EntryScan::finished, this, &TranslateWindow::factsLearnt);
    connect(m_searchScan, &EntryScan::progressed, this, [this](std::size_t done, std::size_t count) {
        m_progressLabel->setText(tr("Searching… %1%").arg(count == 0 ? 100 : done * 100 / count));
    });
    connect(m_searchScan, &EntryScan::finished, this, [this] {
        m_searching = false;
        m_progressLabel->clear();
        m_noteLabel->setText(tr("Entries found: %1").arg(m_rows.size()));
    });
    // The scan's end calls planReplace() again, this time with the plan marked complete. Without a
    // plan there is nothing to finish.
    connect(m_replaceScan, &EntryScan::finished, this, [this] {
        if (m_plan) {
            m_plan->complete = true;
            planReplace();
        }
    });

    connect(m_list, &EntryListView::chosen, this, &TranslateWindow::moveToRow);
    TranslationEditor* editor = m_pane->editor();
    // The signal also comes when loadCurrent() fills the editor; typed() tells the two apart by
    // m_loading.
    connect(editor, &QPlainTextEdit::textChanged, this, &TranslateWindow::typed);
    connect(editor, &TranslationEditor::acceptRequested, this, &TranslateWindow::acceptAndNext);
    connect(editor, &TranslationEditor::refused, this, [this](const QString& reason) {
        m_noteLabel->setText(reason);
    });
    connect(editor, &TranslationEditor::undoBeyond, this, &TranslateWindow::undo);
    connect(editor, &TranslationEditor::redoBeyond, this, &TranslateWindow::redo);
    connect(m_pane, &EntryPane::ignoreRequested, this, &TranslateWindow::ignoreFinding);
    connect(m_replaceBar, &ReplaceBar::changed, this, [this] { m_replaceTimer->start(); });
    connect(m_replaceBar, &ReplaceBar::replaceAllRequested, this, &TranslateWindow::replaceAll);
    connect(m_replaceBar, &ReplaceBar::closeRequested, this, [this] {
        // Once the bar is hidden, commit() and afterChange() no longer restart the preview, as
        // they test its visibility.
        m_replaceScan->stop();
        m_replaceBar->hide();
        m_pane->editor()->setFocus(Qt::ShortcutFocusReason);
    });

    // Each call places its second widget right after its first, so the calls must follow the chain
    // from front to back.
    setTabOrder(m_filterChoice, m_checkChoice);
    setTabOrder(m_checkChoice, m_searchField);
    setTabOrder(m_searchField, m_wholeWords);
    setTabOrder(m_wholeWords, m_list);
    setTabOrder(m_list, editor);
    resize(1000, 720);
    updateActions();
    updateStatus();
}

TranslateWindow::~TranslateWindow() {
    // Members such as m_entries and m_facts are destroyed right after this body, but the scans,
    // being child objects, only later by the base class. Their threads and the run's thread must
    // therefore have stopped using the entries here.
    stopScans();
    if (m_runs) {
        m_runs->waitForWork();
    }
}

void TranslateWindow::applySearch() {
    // The session is not searched during a run. The timer is started again instead, so the search
    // is retried every 200 ms until the run is over.
    if (running()) {
        m_searchTimer->start();
        return;
    }
    leaveCurrent();
    m_search = TextSearch(m_searchField->text().toStdString(),
                          {.wholeWords = m_wholeWords->isChecked(), .matchCase = false});
    refilter(false);
}

// The editor keeps using the pointer, so the checker must live until another one or null is set
// here.
void TranslateWindow::setSpellChecker(SpellChecker* checker) {
    m_spellChecker = checker;
    m_pane->editor()->setSpellChecker(checker);
}

// A failure leaves the dictionary in use untouched, as nothing is replaced until the new one has
// loaded. An exception means that loading failed, a null result that the dictionary is not
// installed.
bool TranslateWindow::useDictionary(const std::string& name) {
    if (name.empty()) {
        setSpellChecker(nullptr);
        m_dictionary.reset();
        return true;
    }
    std::unique_ptr<DictionaryChecker> dictionary;
    try {
        dictionary = DictionaryChecker::load(name, PersonalWords::defaultPath());
    } catch (const Error& error) {
        showFailure(tr("The dictionary %1 could not be loaded.").arg(QString::fromStdString(name)), reasonOf(error));
        return false;
    }
    if (!dictionary) {
        showFailure(tr("The dictionary %1 is not installed.").arg(QString::fromStdString(name)), {});
        return false;
    }
    // The editor gets the new checker before the assignment destroys the old one, so it never
    // holds a dangling pointer. Moving the unique_ptr does not move the object, so the pointer
    // passed stays valid.
    setSpellChecker(dictionary.get());
    m_dictionary = std::move(dictionary);
    return true;
}

bool TranslateWindow::running() const {
    return m_runs->running();
}

// A pending timer does not count: with typed text still waiting for its commit this can be false.
bool TranslateWindow::busy() const {
    return running() || m_factsScan->running() || m_searchScan->running() || m_replaceScan->running();
}

QString TranslateWindow::fileName(const std::filesystem::path& path) const {
    return QFile::decodeName(QByteArray::fromStdString(path.filename().native()));
}

QString TranslateWindow::reasonOf(const Error& error) {
    return QString::fromStdString(error.reason().translated());
}

void TranslateWindow::showFailure(const QString& text, const QString& detail) {
    m_dialogs.message(this, text, detail);
}

}  // namespace lexmeld::ui
