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
#include "ui/TranslationEditor.h"
#include "ui/workspace/EntryFacts.h"
#include "ui/workspace/SessionEntries.h"
#include "ui/workspace/SuggestionFinder.h"

namespace lexmeld::ui {

namespace {

// A pause in typing this long hands the translation to the session, and so to its journal.
constexpr int kCommitDelay = 500;
constexpr int kSearchDelay = 200;

std::filesystem::path toPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QStringList msgFilters() {
    return {QStringLiteral("MSG (*.msg)"), TranslateWindow::tr("All files (*)")};
}

QString keyText(const QKeySequence& key) {
    return key.toString(QKeySequence::NativeText);
}

}  // namespace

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
    setWindowTitle(tr("Translate — Lexmeld[*]"));
    setWindowIcon(LexmeldIcon());
    setAttribute(Qt::WA_QuitOnClose, false);

    m_list->setObjectName(QStringLiteral("entryList"));
    m_list->setToolTip(tr("Entries: the arrow and page keys choose one; %1 and %2 go to the next and the "
                          "previous entry from the translation, %3 to the next one that needs work")
                           .arg(keyText(Qt::CTRL | Qt::Key_Down), keyText(Qt::CTRL | Qt::Key_Up),
                                keyText(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)));
    m_replaceBar->hide();
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("entrySplit"));
    split->setChildrenCollapsible(false);
    split->addWidget(m_list);
    split->addWidget(m_pane);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* work = new QWidget(this);
    auto* workLayout = new QVBoxLayout(work);
    workLayout->addWidget(buildFilterBar());
    workLayout->addWidget(m_replaceBar);
    workLayout->addWidget(split, 1);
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

    buildActions();
    buildMenus();

    m_runs = std::make_unique<RunController>(*this, QList<QWidget*>{m_pages, menuBar()});
    connect(m_runs.get(), &RunController::started, this, [this] { setBusyLook(true); });
    connect(m_runs.get(), &RunController::finished, this, &TranslateWindow::runFinished);

    m_commitTimer->setSingleShot(true);
    m_commitTimer->setInterval(kCommitDelay);
    connect(m_commitTimer, &QTimer::timeout, this, [this] { commit(); });
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchDelay);
    connect(m_searchTimer, &QTimer::timeout, this, &TranslateWindow::applySearch);
    m_replaceTimer->setSingleShot(true);
    m_replaceTimer->setInterval(kSearchDelay);
    connect(m_replaceTimer, &QTimer::timeout, this, &TranslateWindow::planReplace);

    connect(m_factsScan, &EntryScan::progressed, this, [this](std::size_t done, std::size_t count) {
        const std::size_t percent = count == 0 ? 100 : done * 100 / count;
        m_progressLabel->setText(m_scanningStates ? tr("Counting the entries… %1%").arg(percent)
                                                  : tr("Checking the entries… %1%").arg(percent));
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
    connect(m_replaceScan, &EntryScan::finished, this, [this] {
        if (m_plan) {
            m_plan->complete = true;
            planReplace();
        }
    });

    connect(m_list, &EntryListView::chosen, this, &TranslateWindow::moveToRow);
    TranslationEditor* editor = m_pane->editor();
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
        m_replaceScan->stop();
        m_replaceBar->hide();
        m_pane->editor()->setFocus(Qt::ShortcutFocusReason);
    });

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
    stopScans();
    if (m_runs) {
        m_runs->waitForWork();
    }
}

QAction* TranslateWindow::addAction(const char* name, const QString& text, const QKeySequence& key,
                                    void (TranslateWindow::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    if (slot != nullptr) {
        connect(action, &QAction::triggered, this, slot);
    }
    QMainWindow::addAction(action);
    return action;
}

QAction* TranslateWindow::action(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void TranslateWindow::buildActions() {
    addAction("openPair", tr("&Open a pair…"), Qt::CTRL | Qt::Key_O, nullptr);
    connect(action("openPair"), &QAction::triggered, this, [this] {
        if (running()) {
            return;
        }
        if (m_entries) {
            m_originalField->setText(
                QFile::decodeName(QByteArray::fromStdString(m_entries->originalPath().native())));
            m_translationField->setText(
                QFile::decodeName(QByteArray::fromStdString(m_entries->translationPath().native())));
        }
        m_pages->setCurrentIndex(0);
        m_originalField->setFocus(Qt::ShortcutFocusReason);
    });
    addAction("save", tr("&Save"), Qt::CTRL | Qt::Key_S, &TranslateWindow::save);
    addAction("closeWindow", tr("&Close"), Qt::CTRL | Qt::Key_W, nullptr);
    connect(action("closeWindow"), &QAction::triggered, this, &QWidget::close);

    addAction("undo", tr("&Undo"), Qt::CTRL | Qt::Key_Z, &TranslateWindow::undo);
    addAction("redo", tr("&Redo"), Qt::CTRL | Qt::SHIFT | Qt::Key_Z, &TranslateWindow::redo);
    action("redo")->setShortcuts({Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y});
    addAction("find", tr("&Find…"), Qt::CTRL | Qt::Key_F, nullptr);
    connect(action("find"), &QAction::triggered, this, [this] {
        m_searchField->setFocus(Qt::ShortcutFocusReason);
        m_searchField->selectAll();
    });
    addAction("replace", tr("Replace in &translations…"), Qt::CTRL | Qt::Key_H, &TranslateWindow::showReplaceBar);
    addAction("copyOriginal", tr("&Copy the original"), Qt::CTRL | Qt::Key_B, &TranslateWindow::copyOriginal);
    addAction("toggleReview", tr("&Needs review"), Qt::CTRL | Qt::Key_U, &TranslateWindow::toggleReview);
    addAction("ignoreFinding", tr("&Ignore the finding here"), Qt::CTRL | Qt::Key_I, &TranslateWindow::ignoreFinding);

    addAction("acceptAndNext", tr("&Accept and go to the next that needs work"), Qt::CTRL | Qt::Key_Return,
              &TranslateWindow::acceptAndNext);
    action("acceptAndNext")->setShortcuts({Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter});
    addAction("nextEntry", tr("&Next entry"), Qt::CTRL | Qt::Key_Down, &TranslateWindow::nextEntry);
    addAction("previousEntry", tr("&Previous entry"), Qt::CTRL | Qt::Key_Up, &TranslateWindow::previousEntry);
    addAction("nextNeedingWork", tr("Next that needs &work"), Qt::CTRL | Qt::SHIFT | Qt::Key_Down,
              &TranslateWindow::nextNeedingWork);
    addAction("previousNeedingWork", tr("Previous that needs w&ork"), Qt::CTRL | Qt::SHIFT | Qt::Key_Up,
              &TranslateWindow::previousNeedingWork);
    addAction("focusList", tr("Go to the &list"), Qt::CTRL | Qt::Key_L, nullptr);
    connect(action("focusList"), &QAction::triggered, this, [this] { m_list->setFocus(Qt::ShortcutFocusReason); });
    addAction("focusTranslation", tr("Go to the &translation"), Qt::CTRL | Qt::Key_E, nullptr);
    connect(action("focusTranslation"), &QAction::triggered, this,
            [this] { m_pane->editor()->setFocus(Qt::ShortcutFocusReason); });

    const struct {
        const char* name;
        QString text;
        EntryFilter::Kind kind;
    } filters[] = {
        {"filterAll", tr("&All entries"), EntryFilter::Kind::All},
        {"filterUntranslated", tr("&Untranslated"), EntryFilter::Kind::Untranslated},
        {"filterNeedsReview", tr("Needs &review"), EntryFilter::Kind::NeedsReview},
        {"filterFindings", tr("With &findings"), EntryFilter::Kind::WithFindings},
        {"filterObsolete", tr("&Obsolete"), EntryFilter::Kind::Obsolete},
    };
    int number = 1;
    for (const auto& filter : filters) {
        QAction* shown = addAction(filter.name, filter.text, Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + number++), nullptr);
        connect(shown, &QAction::triggered, this, [this, kind = filter.kind] { setFilter({.kind = kind, .check = std::nullopt}); });
    }
    for (std::size_t i = 0; i < SuggestionFinder::kMost; ++i) {
        const std::string name = "suggestion" + std::to_string(i + 1);
        QAction* take = addAction(name.c_str(), tr("Suggestion %1").arg(i + 1), EntryPane::suggestionKey(i), nullptr);
        connect(take, &QAction::triggered, this, [this, i] { takeSuggestion(i); });
    }
}

void TranslateWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addActions({action("openPair"), action("save")});
    file->addSeparator();
    file->addAction(action("closeWindow"));
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addActions({action("undo"), action("redo")});
    edit->addSeparator();
    edit->addActions({action("find"), action("replace")});
    edit->addSeparator();
    edit->addActions({action("copyOriginal"), action("toggleReview"), action("ignoreFinding")});
    QMenu* take = edit->addMenu(tr("Take a &suggestion"));
    for (std::size_t i = 0; i < SuggestionFinder::kMost; ++i) {
        take->addAction(action(("suggestion" + std::to_string(i + 1)).c_str()));
    }
    QMenu* go = menuBar()->addMenu(tr("&Go"));
    go->addAction(action("acceptAndNext"));
    go->addSeparator();
    go->addActions({action("nextEntry"), action("previousEntry"), action("nextNeedingWork"),
                    action("previousNeedingWork")});
    go->addSeparator();
    go->addActions({action("focusList"), action("focusTranslation")});
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addActions({action("filterAll"), action("filterUntranslated"), action("filterNeedsReview"),
                      action("filterFindings"), action("filterObsolete")});
}

QWidget* TranslateWindow::buildOpenPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("openPanel"));
    m_originalField = new FilenameEdit(m_dialogs, msgFilters(), panel);
    m_originalField->setObjectName(QStringLiteral("originalField"));
    m_translationField = new FilenameEdit(m_dialogs, msgFilters(), panel);
    m_translationField->setObjectName(QStringLiteral("translationField"));
    m_translationField->setToolTip(tr("A file that does not exist yet is a new translation"));
    m_previousField = new FilenameEdit(m_dialogs, msgFilters(), panel);
    m_previousField->setObjectName(QStringLiteral("previousField"));
    m_previousField->setToolTip(tr("The version of the original the translation was made from, if any: the "
                                   "translated entries whose original changed since need review"));
    m_originalField->setPartner(m_translationField);
    m_translationField->setPartner(m_originalField);
    m_previousField->setPartner(m_originalField);
    m_openButton = new QPushButton(tr("&Open"), panel);
    m_openButton->setObjectName(QStringLiteral("openButton"));
    m_openButton->setDefault(true);
    connect(m_openButton, &QPushButton::clicked, this,
            [this] { openPair(m_originalField->text(), m_translationField->text(), m_previousField->text()); });
    auto* form = new QFormLayout;
    auto* originalLabel = new QLabel(tr("&Original:"), panel);
    originalLabel->setBuddy(m_originalField->lineEdit());
    auto* translationLabel = new QLabel(tr("&Translation:"), panel);
    translationLabel->setBuddy(m_translationField->lineEdit());
    auto* previousLabel = new QLabel(tr("&Previous original:"), panel);
    previousLabel->setBuddy(m_previousField->lineEdit());
    form->addRow(originalLabel, m_originalField);
    form->addRow(translationLabel, m_translationField);
    form->addRow(previousLabel, m_previousField);
    auto* intro = new QLabel(tr("Choose the original and its translation. An empty translation field asks "
                                "where a new translation is to be saved."),
                             panel);
    intro->setWordWrap(true);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(m_openButton, 0, Qt::AlignRight);
    layout->addStretch(1);
    for (FilenameEdit* field : {m_originalField, m_translationField, m_previousField}) {
        connect(field->lineEdit(), &QLineEdit::returnPressed, m_openButton, &QPushButton::click);
    }
    return panel;
}

QWidget* TranslateWindow::buildFilterBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("filterBar"));
    m_filterChoice = new QComboBox(bar);
    m_filterChoice->setObjectName(QStringLiteral("filterChoice"));
    m_filterChoice->addItems({tr("All entries"), tr("Untranslated"), tr("Needs review"), tr("With findings"),
                              tr("Obsolete")});
    m_filterChoice->setToolTip(tr("Which entries the list shows (%1 to %2)")
                                   .arg(keyText(Qt::CTRL | Qt::Key_1), keyText(Qt::CTRL | Qt::Key_5)));
    m_checkChoice = new QComboBox(bar);
    m_checkChoice->setObjectName(QStringLiteral("checkChoice"));
    m_checkChoice->addItem(tr("any check"));
    for (const EntryCheck check : EntryChecks()) {
        m_checkChoice->addItem(QString::fromStdString(EntryCheckName(check)), check);
    }
    m_checkChoice->setToolTip(tr("The check whose findings the list shows"));
    m_checkChoice->setEnabled(false);
    m_searchField = new QLineEdit(bar);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setPlaceholderText(tr("Search the keys, originals and translations"));
    m_searchField->setToolTip(tr("Search the keys, originals and translations, in any letter case (%1)")
                                  .arg(keyText(Qt::CTRL | Qt::Key_F)));
    m_wholeWords = new QCheckBox(tr("Whole wor&ds"), bar);
    m_wholeWords->setObjectName(QStringLiteral("searchWholeWords"));
    auto* showLabel = new QLabel(tr("&Show:"), bar);
    showLabel->setBuddy(m_filterChoice);
    auto* searchLabel = new QLabel(tr("Search:"), bar);
    searchLabel->setBuddy(m_searchField);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(showLabel);
    layout->addWidget(m_filterChoice);
    layout->addWidget(m_checkChoice);
    layout->addSpacing(12);
    layout->addWidget(searchLabel);
    layout->addWidget(m_searchField, 1);
    layout->addWidget(m_wholeWords);

    const auto chosen = [this] {
        EntryFilter filter{.kind = static_cast<EntryFilter::Kind>(m_filterChoice->currentIndex()), .check = std::nullopt};
        if (filter.kind == EntryFilter::Kind::WithFindings && m_checkChoice->currentIndex() > 0) {
            filter.check = static_cast<EntryCheck>(m_checkChoice->currentData().toInt());
        }
        setFilter(filter);
    };
    connect(m_filterChoice, &QComboBox::currentIndexChanged, this, chosen);
    connect(m_checkChoice, &QComboBox::currentIndexChanged, this, chosen);
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { m_searchTimer->start(); });
    connect(m_wholeWords, &QCheckBox::toggled, this, [this] { m_searchTimer->start(); });
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        if (m_searchTimer->isActive()) {
            m_searchTimer->stop();
            applySearch();
        }
        m_list->setFocus(Qt::ShortcutFocusReason);
    });
    return bar;
}

void TranslateWindow::applySearch() {
    if (running()) {
        m_searchTimer->start();
        return;
    }
    leaveCurrent();
    m_search = TextSearch(m_searchField->text().toStdString(),
                          {.wholeWords = m_wholeWords->isChecked(), .matchCase = false});
    refilter(false);
}

void TranslateWindow::setSpellChecker(SpellChecker* checker) {
    m_spellChecker = checker;
    m_pane->editor()->setSpellChecker(checker);
}

bool TranslateWindow::running() const {
    return m_runs->running();
}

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

// Runs: the work happens on the run's thread while the window paints what it showed before.

void TranslateWindow::startRun(std::function<void()> work, std::function<void(const ActionOutcome&)> done) {
    commit();
    stopScans();
    m_afterRun = std::move(done);
    m_runChangedOnDisk = false;
    m_runs->start([this, work = std::move(work)](const Progress& /*progress*/) {
        ActionOutcome outcome;
        try {
            work();
        } catch (const TranslationChangedError&) {
            m_runChangedOnDisk = true;
        } catch (const Error& error) {
            outcome.messages.push_back({MessageKind::Failure, error.reason().translated()});
        }
        return outcome;
    });
}

void TranslateWindow::setBusyLook(bool busy) {
    m_list->setBusy(busy);
    if (busy) {
        m_progressLabel->setText(tr("Working…"));
    } else {
        m_progressLabel->clear();
    }
}

void TranslateWindow::runFinished(const ActionOutcome& outcome) {
    setBusyLook(false);
    const std::function<void(const ActionOutcome&)> done = std::move(m_afterRun);
    m_afterRun = nullptr;
    if (done) {
        done(outcome);
    }
    if (m_entries && !running()) {
        if (!m_statesKnown) {
            learnStates();
        } else if (!m_factsKnown) {
            learnFacts();
        }
        updateActions();
        updateStatus();
    }
    if (m_closeAfterRun && !running()) {
        m_closeAfterRun = false;
        close();
    }
}

void TranslateWindow::stopScans() {
    const bool factsUnfinished = m_factsScan->running();
    m_factsScan->stop();
    if (factsUnfinished) {
        m_factsKnown = false;
    }
    m_searchScan->stop();
    m_replaceScan->stop();
    m_progressLabel->clear();
}

// The pair.

bool TranslateWindow::openPair(const QString& original, const QString& translation, const QString& previous) {
    if (running()) {
        return false;
    }
    m_originalField->setText(original);
    m_translationField->setText(translation);
    m_previousField->setText(previous);
    if (original.isEmpty()) {
        m_pages->setCurrentIndex(0);
        m_originalField->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (m_entries) {
        m_afterSave = [this, original, translation, previous] { openPair(original, translation, previous); };
        if (!closePair()) {
            if (!running()) {
                m_afterSave = nullptr;
            }
            return false;
        }
        m_afterSave = nullptr;
    }
    QString chosen = translation;
    if (chosen.isEmpty()) {
        const QFileInfo info(original);
        const QString proposed = info.completeBaseName() + QStringLiteral("-translation") +
                                 (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix());
        const std::optional<QString> answer = m_dialogs.saveFile(
            this, info.absolutePath(), proposed, msgFilters(), [](const QString& existing) {
                return tr("“%1” exists already. Open it as the translation?").arg(QFileInfo(existing).fileName());
            });
        if (!answer) {
            m_pages->setCurrentIndex(0);
            return false;
        }
        chosen = *answer;
        m_translationField->setText(chosen);
    }
    const std::filesystem::path originalPath = toPath(original);
    const std::filesystem::path translationPath = toPath(chosen);
    SessionOptions options;
    if (!previous.isEmpty()) {
        options.previousOriginal = toPath(previous);
    }
    startRun(
        [this, originalPath, translationPath, options] {
            m_opening = std::make_unique<SessionEntries>(originalPath, translationPath, options);
        },
        [this](const ActionOutcome& outcome) {
            if (!outcome.messages.empty() || !m_opening) {
                m_pages->setCurrentIndex(0);
                showFailure(tr("The pair could not be opened."),
                            outcome.messages.empty() ? QString()
                                                     : QString::fromStdString(outcome.messages[0].detail));
                emit opened();
                return;
            }
            pairOpened();
        });
    return true;
}

void TranslateWindow::pairOpened() {
    m_entries = std::move(m_opening);
    const std::size_t count = m_entries->count();
    m_facts = std::make_unique<EntryFacts>(count);
    m_statesKnown = false;
    m_suggestions = std::make_unique<SuggestionFinder>(count);
    m_suggestionsReady = false;
    m_factsKnown = false;
    m_current.reset();
    m_liveText.clear();
    m_pane->editor()->setCodePage(m_entries->codePage());
    setWindowTitle(tr("%1 — Translate — Lexmeld[*]").arg(fileName(m_entries->translationPath())));
    m_pages->setCurrentIndex(1);
    m_edited.assign(count, false);
    m_editedCount = 0;
    recount();
    refilter(false);
    learnStates();
    updateActions();
    updateStatus();
    m_pane->editor()->setFocus(Qt::OtherFocusReason);
    emit opened();
    if (const std::optional<std::string> problem = m_entries->reviewMarksProblem()) {
        showFailure(tr("The review marks of this translation could not be read; it is open without them."),
                    QString::fromStdString(*problem));
    }
    offerJournal();
}

void TranslateWindow::offerJournal() {
    const std::size_t count = m_entries->recoverableCount();
    if (count == 0) {
        return;
    }
    if (!m_dialogs.question(this,
                            tr("Edits of “%1” left unsaved when Lexmeld last ended: %2. Restore them?")
                                .arg(fileName(m_entries->translationPath()))
                                .arg(count),
                            tr("“No” throws them away."))) {
        try {
            m_entries->discardJournal();
        } catch (const Error& error) {
            showFailure(tr("The unsaved edits could not be thrown away."), reasonOf(error));
        }
        return;
    }
    startRun([this] { m_entries->restoreJournal(); },
             [this](const ActionOutcome& outcome) {
                 if (!outcome.messages.empty()) {
                     showFailure(tr("The unsaved edits could not be restored."),
                                 QString::fromStdString(outcome.messages[0].detail));
                 }
                 afterChange(m_entries->lastChanged());
                 m_noteLabel->setText(tr("Edits restored: %1").arg(m_entries->lastChanged().size()));
             });
}

void TranslateWindow::save() {
    if (!m_entries || running()) {
        return;
    }
    saveWith(false);
}

void TranslateWindow::saveWith(bool substitute) {
    const std::size_t countBefore = m_entries->count();
    std::optional<std::string> currentKey;
    if (m_current) {
        currentKey = m_entries->key(*m_current);
    }
    startRun(
        [this, substitute, countBefore] {
            m_entries->save({.substitute = substitute, .untranslated = {}});
            if (m_entries->count() != countBefore) {
                m_runStates = m_entries->states();
            }
        },
             [this, substitute, countBefore, currentKey](const ActionOutcome& outcome) {
                 saved(outcome, substitute, countBefore, currentKey);
             });
}

bool TranslateWindow::anyUnencodable() const {
    if (m_current && (m_liveMask & MaskOf(kUnencodableCheck)) != 0) {
        return true;
    }
    for (std::size_t i = 0; i < m_facts->count(); ++i) {
        if ((m_facts->mask(i) & MaskOf(kUnencodableCheck)) != 0) {
            return true;
        }
    }
    return false;
}

void TranslateWindow::saved(const ActionOutcome& outcome, bool substitute, std::size_t countBefore,
                            const std::optional<std::string>& currentKey) {
    const QString name = fileName(m_entries->translationPath());
    if (m_runChangedOnDisk) {
        m_afterSave = nullptr;
        if (m_dialogs.question(this, tr("“%1” was changed on disk since it was read.").arg(name),
                               tr("Saving would write over those changes, so nothing was saved. Read the "
                                  "file again, keeping your edits?"))) {
            reloadPair();
        }
        return;
    }
    if (!outcome.messages.empty()) {
        const QString reason = QString::fromStdString(outcome.messages[0].detail);
        if (!substitute && anyUnencodable() &&
            m_dialogs.question(this, tr("“%1” was not saved.").arg(name),
                               reason + QStringLiteral("\n\n") +
                                   tr("Replace the typographic characters the code page lacks (dashes, "
                                      "quotes, the ellipsis, …) by their substitutes and save?"))) {
            saveWith(true);
            return;
        }
        m_afterSave = nullptr;
        if (substitute || !anyUnencodable()) {
            showFailure(tr("“%1” was not saved.").arg(name), reason);
        }
        m_noteLabel->setText(tr("Not saved"));
        return;
    }
    m_noteLabel->setText(tr("Saved “%1”").arg(name));
    afterReading(countBefore, currentKey);
    if (const std::function<void()> next = std::move(m_afterSave)) {
        m_afterSave = nullptr;
        next();
    }
}

// A save or a reload reads the translation anew: the entries are the same keys, but their texts, marks
// and findings are read again.
void TranslateWindow::afterReading(std::size_t countBefore, const std::optional<std::string>& currentKey) {
    ++m_changes;
    if (m_entries->count() != countBefore) {
        m_facts = std::make_unique<EntryFacts>(m_entries->count());
        m_suggestions = std::make_unique<SuggestionFinder>(m_entries->count());
        m_suggestionsReady = false;
        // The keys of the original come first in either case; the current one is found by its key.
        m_current = currentKey ? m_entries->find(*currentKey) : std::nullopt;
    }
    if (!m_runStates.empty()) {
        takeRunStates();
    } else {
        // Saved as they were, the entries keep their states, but for those just saved.
        for (std::size_t i = 0; i < m_edited.size(); ++i) {
            if (m_edited[i]) {
                m_facts->setState(i, m_entries->state(i));
            }
        }
    }
    m_factsKnown = false;
    // Read anew, every entry holds what the file does, but for the edits a reload put back.
    m_edited.assign(m_entries->count(), false);
    m_editedCount = 0;
    noteEdited(m_entries->lastChanged());
    recount();
    refilter(true);
    loadCurrent();
    updateActions();
    updateStatus();
}

void TranslateWindow::reloadPair() {
    const std::size_t countBefore = m_entries->count();
    std::optional<std::string> currentKey;
    if (m_current) {
        currentKey = m_entries->key(*m_current);
    }
    startRun(
        [this] {
            m_entries->reload();
            m_runStates = m_entries->states();
        },
             [this, countBefore, currentKey](const ActionOutcome& outcome) {
                 if (!outcome.messages.empty()) {
                     showFailure(tr("“%1” could not be read again.").arg(fileName(m_entries->translationPath())),
                                 QString::fromStdString(outcome.messages[0].detail));
                     return;
                 }
                 afterReading(countBefore, currentKey);
                 m_noteLabel->setText(tr("Read again with your edits kept: save to write them"));
             });
}

bool TranslateWindow::closePair() {
    if (!m_entries) {
        return true;
    }
    if (running()) {
        return false;
    }
    commit();
    if (m_entries->modified()) {
        const QString name = fileName(m_entries->translationPath());
        switch (m_dialogs.askToSave(this, tr("Save the changes to “%1”?").arg(name),
                                    tr("Unsaved, they are kept only in the journal, which offers them back "
                                       "the next time the translation is opened."))) {
            case Dialogs::SaveChoice::Save:
                if (!m_afterSave) {
                    m_afterSave = [this] { close(); };
                }
                saveWith(false);
                return false;
            case Dialogs::SaveChoice::Discard:
                try {
                    m_entries->forgetEdits();
                } catch (const Error& error) {
                    showFailure(tr("The journal of the unsaved edits could not be removed."),
                                reasonOf(error));
                }
                break;
            case Dialogs::SaveChoice::Cancel:
                return false;
        }
    }
    stopScans();
    m_current.reset();
    m_rows.showAll(0);
    showRows();
    m_pane->showEntry(std::nullopt);
    m_entries.reset();
    m_facts.reset();
    m_suggestions.reset();
    m_pages->setCurrentIndex(0);
    setWindowTitle(tr("Translate — Lexmeld[*]"));
    updateActions();
    updateStatus();
    return true;
}

void TranslateWindow::closeEvent(QCloseEvent* event) {
    if (running()) {
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    if (!closePair()) {
        event->ignore();
        return;
    }
    stopScans();
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        emit closed();
    }
}

// The facts of every entry: checks and word counts, and the hashes suggestions are found by.

void TranslateWindow::takeRunStates() {
    const std::vector<EntryState> states = std::move(m_runStates);
    m_runStates.clear();
    for (std::size_t i = 0; i < states.size() && i < m_facts->count(); ++i) {
        m_facts->setState(i, states[i]);
    }
    m_statesKnown = states.size() == m_facts->count();
}

EntryState TranslateWindow::stateOf(std::size_t entry) const {
    if (const std::optional<EntryState> known = m_facts->state(entry)) {
        return *known;
    }
    const EntryState state = m_entries->state(entry);
    m_facts->setState(entry, state);
    return state;
}

// The states of every entry first, for the counts; then the checks and the words, which take longer.
void TranslateWindow::learnStates() {
    if (!m_entries) {
        return;
    }
    m_statesKnown = false;
    m_progressLabel->setText(tr("Counting the entries…"));
    SessionEntries* entries = m_entries.get();
    EntryFacts* facts = m_facts.get();
    m_scanningStates = true;
    m_factsScan->start(*entries, entries->count(), [entries, facts](std::size_t begin, std::size_t end) {
        LearnStates(*entries, begin, end, *facts);
    });
}

void TranslateWindow::learnFacts() {
    if (!m_entries) {
        return;
    }
    const bool withSuggestions = !m_suggestionsReady;
    m_factsKnown = false;
    SessionEntries* entries = m_entries.get();
    EntryFacts* facts = m_facts.get();
    SuggestionFinder* suggestions = withSuggestions ? m_suggestions.get() : nullptr;
    m_scanningStates = false;
    m_factsScan->start(*entries, entries->count(),
                       [entries, facts, suggestions](std::size_t begin, std::size_t end) {
                           LearnFacts(*entries, begin, end, *facts);
                           if (suggestions != nullptr) {
                               suggestions->index(*entries, begin, end);
                           }
                       });
    m_factsWithSuggestions = withSuggestions;
}

void TranslateWindow::factsLearnt() {
    if (m_scanningStates) {
        m_statesKnown = true;
        recount();
        updateStatus();
        learnFacts();
        return;
    }
    m_factsKnown = true;
    if (m_factsWithSuggestions) {
        m_suggestionsReady = true;
        showSuggestions();
    }
    m_progressLabel->clear();
    if (m_current) {
        // The pass read the text as last handed to the session; what is typed since counts.
        m_facts->setMask(*m_current, m_liveMask);
    }
    recount();
    if (m_filter.kind == EntryFilter::Kind::WithFindings) {
        refilter(true);
    }
    m_list->viewport()->update();
    updateStatus();
}

}  // namespace lexmeld::ui
