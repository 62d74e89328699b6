// The Translate window's actions, menus, open panel and filter bar.

#include "ui/TranslateWindow.h"

#include <QAction>
#include <QActionGroup>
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
#include <QSettings>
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
#include "ui/LengthLimitDialog.h"
#include "ui/ReplaceBar.h"
#include "ui/RowView.h"
#include "ui/RunController.h"
#include "ui/TranslateWindowText.h"
#include "ui/TranslationEditor.h"
#include "ui/workspace/DictionaryChecker.h"
#include "ui/workspace/EntryFacts.h"
#include "ui/workspace/SessionEntries.h"
#include "ui/workspace/SuggestionFinder.h"

namespace lexmeld::ui {

using translate_window::KeyText;

namespace {

// The name patterns for the file dialogs of the open panel's three fields. A free function has no
// tr() of its own, so the second text is looked up in TranslateWindow's translation context.
QStringList msgFilters() {
    return {QStringLiteral("MSG (*.msg)"), TranslateWindow::tr("All files (*)")};
}

}  // namespace

// Makes an action owned by the window and names it, so that action() can find it again by the same
// name. A null slot makes no connection: the caller then connects a lambda itself, as is done
// where the handler needs an argument or more than one step. An empty key sequence leaves the
// action without a shortcut.
QAction* TranslateWindow::addAction(const char* name, const QString& text, const QKeySequence& key,
                                    void (TranslateWindow::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    if (slot != nullptr) {
        connect(action, &QAction::triggered, this, slot);
    }
    // The class name is needed because this addAction() hides the inherited one. Adding the action
    // to the window itself makes its shortcut work whether or not a menu holds it.
    QMainWindow::addAction(action);
    return action;
}

// Searches the window's children, at any depth, by object name and gives null when none matches.
// The names in buildMenus() must therefore be spelt exactly as in buildActions(), and
// buildActions() must have run first.
QAction* TranslateWindow::action(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void TranslateWindow::buildActions() {
    addAction("openPair", tr("&Open a pair…"), Qt::CTRL | Qt::Key_O, nullptr);
    // Shows the open panel without closing the pair at hand: that happens in openPair(), once the
    // user really opens another. Nothing happens during a run, whose thread may be working on the
    // session.
    connect(action("openPair"), &QAction::triggered, this, [this] {
        if (running()) {
            return;
        }
        if (m_entries) {
            // The path's native bytes go through QFile::decodeName(), so that a file name is shown
            // by Qt's own rule for file names and not as plain Latin-1 or UTF-8 text.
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
    // QWidget::close() sends a close event, so this takes the same way as the window's close
    // button: closeEvent() asks about unsaved edits and may refuse.
    connect(action("closeWindow"), &QAction::triggered, this, &QWidget::close);

    addAction("undo", tr("&Undo"), Qt::CTRL | Qt::Key_Z, &TranslateWindow::undo);
    addAction("redo", tr("&Redo"), Qt::CTRL | Qt::SHIFT | Qt::Key_Z, &TranslateWindow::redo);
    // setShortcuts() replaces the key given to addAction(), so that key has to be repeated here.
    // It stands first because menus show the first shortcut.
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
    // Qt tells the main Return key from the keypad's Enter, so both are listed.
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

    // The order gives the number keys and has to match the items of the filter box in
    // buildFilterBar(), whose tooltip names Ctrl+1 to Ctrl+5 as their range.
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
        // The digit keys follow one another in Qt::Key, so the first filter gets Key_0 + 1, which
        // is Key_1, and the fifth gets Key_5. The counter goes up after its value is used.
        QAction* shown = addAction(filter.name, filter.text, Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + number++), nullptr);
        // The kind is copied into the lambda, as the array is gone when this method returns. No
        // check is set, so the "With findings" key shows the findings of every check, even if one
        // check was chosen before.
        connect(shown, &QAction::triggered, this, [this, kind = filter.kind] { setFilter({.kind = kind, .check = std::nullopt}); });
    }
    addAction("lengthLimit", tr("&Length limit…"), {}, &TranslateWindow::chooseLengthLimit);
    // Names and labels count from 1, while the key and takeSuggestion() take the index from 0: for
    // i = 0 the action is "suggestion1", labelled "Suggestion 1", and triggers takeSuggestion(0).
    // buildMenus() builds the same names.
    for (std::size_t i = 0; i < SuggestionFinder::kMost; ++i) {
        const std::string name = "suggestion" + std::to_string(i + 1);
        QAction* take = addAction(name.c_str(), tr("Suggestion %1").arg(i + 1), EntryPane::suggestionKey(i), nullptr);
        connect(take, &QAction::triggered, this, [this, i] { takeSuggestion(i); });
    }
}

// Apart from the dictionary choices, which are made here, the menus hold the actions
// buildActions() made, so a shortcut, a text or an enabled state set on the action shows in the
// menu too.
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
        // The temporary string lives until the end of the whole statement, so the pointer from
        // c_str() is good for the lookup.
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
    view->addSeparator();
    view->addAction(action("lengthLimit"));
    // The translation's language is the translator's to tell: no dictionary is used until one is chosen.
    QMenu* spelling = view->addMenu(tr("&Spelling"));
    spelling->setObjectName(QStringLiteral("spellingMenu"));
    // An action group is exclusive by default: checking one dictionary unchecks the one before.
    // The group belongs to the menu and the actions to the group, so they go when the menu goes.
    auto* dictionaries = new QActionGroup(spelling);
    auto* none = new QAction(tr("&No spell checking"), dictionaries);
    none->setObjectName(QStringLiteral("dictionary"));
    none->setCheckable(true);
    // setChecked() emits toggled() but not triggered(), so useDictionary() is not called while the
    // menu is being built.
    none->setChecked(true);
    connect(none, &QAction::triggered, this, [this] { useDictionary({}); });
    spelling->addAction(none);
    spelling->addSeparator();
    for (const std::string& name : DictionaryChecker::installed()) {
        auto* choice = new QAction(QString::fromStdString(name), dictionaries);
        choice->setObjectName(QStringLiteral("dictionary_%1").arg(QString::fromStdString(name)));
        choice->setCheckable(true);
        // The clicked item is already checked when this runs. If the dictionary cannot be used,
        // the check mark goes back to "No spell checking"; as that does not emit triggered(),
        // useDictionary() is not called a second time.
        connect(choice, &QAction::triggered, this, [this, name, none] {
            if (!useDictionary(name)) {
                none->setChecked(true);
            }
        });
        spelling->addAction(choice);
    }
}

namespace {

// The window keeps the length limit between sessions in $XDG_CONFIG_HOME/lexmeld/lexmeld.conf.

constexpr QLatin1StringView kLengthLimitKey("translate/lengthLimit");
constexpr QLatin1StringView kLengthUnitKey("translate/lengthUnit");

}  // namespace

// Reads what setLengthLimit() stored. A missing value, one that is not a number, zero and a
// negative number all give no limit. A unit other than "bytes" counts as characters: 40 with
// "bytes" gives 40 bytes, 40 with no unit gives 40 characters.
std::optional<LengthLimit> TranslateWindow::keptLengthLimit() {
    const QSettings settings(QStringLiteral("lexmeld"), QStringLiteral("lexmeld"));
    const int limit = settings.value(kLengthLimitKey, 0).toInt();
    if (limit <= 0) {
        return std::nullopt;
    }
    const bool bytes = settings.value(kLengthUnitKey).toString() == QStringLiteral("bytes");
    return LengthLimit{static_cast<std::size_t>(limit), bytes ? LengthUnit::Bytes : LengthUnit::Characters};
}

// Stores the limit, puts it into the check settings and has the entries checked again if it really
// changed. A limit of 0 is taken as none, so that the rest of the method has one form of "no
// limit" to deal with.
void TranslateWindow::setLengthLimit(std::optional<LengthLimit> limit) {
    if (limit && limit->limit == 0) {
        limit.reset();
    }
    QSettings settings(QStringLiteral("lexmeld"), QStringLiteral("lexmeld"));
    // No limit is written as 0, which keptLengthLimit() reads back as none.
    settings.setValue(kLengthLimitKey, limit ? static_cast<qulonglong>(limit->limit) : 0);
    settings.setValue(kLengthUnitKey, limit && limit->unit == LengthUnit::Bytes ? QStringLiteral("bytes")
                                                                                : QStringLiteral("characters"));
    // Must be worked out before the old limit is overwritten below. Two absent limits are the
    // same; 40 characters and 40 bytes are not. maxLength is dereferenced only when both sides are
    // known to hold a value.
    const bool same = limit.has_value() == m_checkSettings.maxLength.has_value() &&
                      (!limit || (limit->limit == m_checkSettings.maxLength->limit &&
                                  limit->unit == m_checkSettings.maxLength->unit));
    m_checkSettings.maxLength = limit;
    if (same || !m_entries || running()) {
        return;
    }
    // The entry at hand at once, every other one in the background.
    if (m_current) {
        checkCurrent();
        if (const std::optional<std::size_t> row = currentRow()) {
            m_list->updateRow(*row);
        }
    }
    // Comes after the new limit is in m_checkSettings, because the pass takes a copy of the
    // settings when it starts.
    learnFacts();
}

// The dialog starts from the limit in force and blocks until it is closed. Cancelling it leaves
// both the limit and the stored setting alone.
void TranslateWindow::chooseLengthLimit() {
    LengthLimitDialog dialog(m_checkSettings.maxLength, this);
    if (dialog.exec() == QDialog::Accepted) {
        setLengthLimit(dialog.limit());
    }
}

// Builds the page for choosing a pair. openPair() writes its arguments back into these three
// fields, so they show the last pair tried even when the call came from elsewhere.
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
    // Done once all three fields exist, as the original and the translation refer to each other.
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
    // The buddy is the inner line edit, so that the label's mnemonic puts the cursor straight into
    // the text.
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
        // A default button answers Return by itself in a dialog, but this panel sits in a main
        // window, so Return in a field has to click the button. click() does nothing while the
        // button is disabled.
        connect(field->lineEdit(), &QLineEdit::returnPressed, m_openButton, &QPushButton::click);
    }
    return panel;
}

// Builds the filter and search row. Both boxes lead to setFilter() at once, while the search field
// and the whole-words box go through m_searchTimer.
QWidget* TranslateWindow::buildFilterBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("filterBar"));
    m_filterChoice = new QComboBox(bar);
    m_filterChoice->setObjectName(QStringLiteral("filterChoice"));
    // The position of an item is cast to EntryFilter::Kind below, so these texts must stay in the
    // order of that enum's values. A new kind needs its item at the same place.
    m_filterChoice->addItems({tr("All entries"), tr("Untranslated"), tr("Needs review"), tr("With findings"),
                              tr("Obsolete")});
    m_filterChoice->setToolTip(tr("Which entries the list shows (%1 to %2)")
                                   .arg(KeyText(Qt::CTRL | Qt::Key_1), KeyText(Qt::CTRL | Qt::Key_5)));
    m_checkChoice = new QComboBox(bar);
    m_checkChoice->setObjectName(QStringLiteral("checkChoice"));
    // Item 0 carries no check and means all of them; the real checks start at item 1 and carry
    // their value as item data.
    m_checkChoice->addItem(tr("any check"));
    for (const EntryCheck check : EntryChecks()) {
        m_checkChoice->addItem(QString::fromStdString(EntryCheckName(check)), check);
    }
    m_checkChoice->setToolTip(tr("The check whose findings the list shows"));
    // The bar starts on "All entries", where the choice of a check has no effect.
    m_checkChoice->setEnabled(false);
    m_searchField = new QLineEdit(bar);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setPlaceholderText(tr("Search the keys, originals and translations"));
    m_searchField->setToolTip(tr("Search the keys, originals and translations, in any letter case (%1)")
                                  .arg(KeyText(Qt::CTRL | Qt::Key_F)));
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

    // Builds the filter from both boxes, whichever of them changed. With item 3, "With findings",
    // and check item 2, the filter asks for the second check of EntryChecks(); with check item 0,
    // or another kind, the check stays empty.
    const auto chosen = [this] {
        EntryFilter filter{.kind = static_cast<EntryFilter::Kind>(m_filterChoice->currentIndex()), .check = std::nullopt};
        if (filter.kind == EntryFilter::Kind::WithFindings && m_checkChoice->currentIndex() > 0) {
            filter.check = static_cast<EntryCheck>(m_checkChoice->currentData().toInt());
        }
        setFilter(filter);
    };
    // Connected after the boxes are filled: adding the first item moves the current index from -1
    // to 0, which would otherwise call setFilter() while the window is still being built.
    connect(m_filterChoice, &QComboBox::currentIndexChanged, this, chosen);
    connect(m_checkChoice, &QComboBox::currentIndexChanged, this, chosen);
    // Starting a running timer sets it back to its full interval, so each key typed puts the
    // search off and a quickly typed word is not searched letter by letter.
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { m_searchTimer->start(); });
    connect(m_wholeWords, &QCheckBox::toggled, this, [this] { m_searchTimer->start(); });
    // Return does not wait for the timer. It is stopped before the search is applied, or the same
    // search would run once more; if it is not active, nothing is waiting and just the focus moves
    // to the list.
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        if (m_searchTimer->isActive()) {
            m_searchTimer->stop();
            applySearch();
        }
        m_list->setFocus(Qt::ShortcutFocusReason);
    });
    return bar;
}

}  // namespace lexmeld::ui
