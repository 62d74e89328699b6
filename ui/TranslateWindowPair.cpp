// The Translate window's runs: opening a pair, the journal, saving, reading again, closing; and the
// passes that learn the facts of every entry beside the window.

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
#include "ui/workspace/EntryFacts.h"
#include "ui/workspace/SessionEntries.h"
#include "ui/workspace/SuggestionFinder.h"

namespace lexmeld::ui {

using translate_window::ToPath;

namespace {

// The same patterns as the open panel's, here for the dialog that asks where a new translation
// goes. The unnamed namespace keeps the two functions of this name apart when linking.
QStringList msgFilters() {
    return {QStringLiteral("MSG (*.msg)"), TranslateWindow::tr("All files (*)")};
}

}  // namespace

// Runs: the work happens on the run's thread while the window paints what it showed before.

void TranslateWindow::startRun(std::function<void()> work, std::function<void(const ActionOutcome&)> done) {
    // The typed text is committed and the passes are stopped before the run starts, so that work()
    // finds the session up to date and no pass is left going beside it. The handler waits in
    // m_afterRun, which holds just one: callers check running() first.
    commit();
    stopScans();
    m_afterRun = std::move(done);
    m_runChangedOnDisk = false;
    m_runs->start([this, work = std::move(work)](const Progress& /*progress*/) {
        ActionOutcome outcome;
        try {
            work();
        } catch (const TranslationChangedError&) {
            // This failure leaves no message, just the flag. A handler must not take an outcome
            // without messages for success before it has looked at the flag, as saved() does.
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
    // Comes first because it clears m_progressLabel, into which the handler or a pass started
    // below may put its own text.
    setBusyLook(false);
    // The handler is taken out of the member before it is called, since it may start another run,
    // as saved() does when it saves with substitutes. Clearing m_afterRun after the call would
    // lose that run's handler.
    const std::function<void(const ActionOutcome&)> done = std::move(m_afterRun);
    m_afterRun = nullptr;
    if (done) {
        done(outcome);
    }
    // Tested after the handler, which may have closed the pair or started a new run. Just the
    // first pass that is missing is started: factsLearnt() goes on from states to facts to groups.
    if (m_entries && !running()) {
        if (!m_statesKnown) {
            learnStates();
        } else if (!m_factsKnown) {
            learnFacts();
        } else if (!m_groupsKnown) {
            learnGroups();
        }
        updateActions();
        updateStatus();
    }
    // Takes up a close that closeEvent() refused during the run. If the handler started another
    // run, the flag stays set until that one ends.
    if (m_closeAfterRun && !running()) {
        m_closeAfterRun = false;
        close();
    }
}

void TranslateWindow::stopScans() {
    // Asked before stop(), which ends the running state. The one scan object serves three kinds of
    // pass, and m_scanPhase tells which was cut short. A states pass needs nothing here, as
    // learnStates() cleared m_statesKnown when it began.
    const bool factsUnfinished = m_factsScan->running();
    m_factsScan->stop();
    if (factsUnfinished && m_scanPhase == ScanPhase::Facts) {
        m_factsKnown = false;
    }
    if (factsUnfinished && m_scanPhase == ScanPhase::Groups) {
        m_groupsKnown = false;
    }
    m_searchScan->stop();
    m_replaceScan->stop();
    m_progressLabel->clear();
}

// The pair.

bool TranslateWindow::openPair(const QString& original, const QString& translation, const QString& previous) {
    // Returns true when the run that reads the pair has started, not when the pair is open;
    // opened() tells when that run has ended. An open pair is closed first, and an empty
    // translation name is asked for.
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
        // Set before closePair(), which may start a save and return false. When that save
        // succeeds, saved() calls this and the opening begins again with the same three names.
        m_afterSave = [this, original, translation, previous] { openPair(original, translation, previous); };
        if (!closePair()) {
            // Refused with no run going means the user cancelled, so the follow-up is dropped;
            // left in place, it would open this pair after some later save. With a run going, the
            // save is under way and still needs it.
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
        // completeBaseName() cuts off just the last suffix: "game.en.msg" proposes
        // "game.en-translation.msg", and "texts" without a suffix proposes "texts-translation".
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
    const std::filesystem::path originalPath = ToPath(original);
    const std::filesystem::path translationPath = ToPath(chosen);
    SessionOptions options;
    if (!previous.isEmpty()) {
        options.previousOriginal = ToPath(previous);
    }
    startRun(
        [this, originalPath, translationPath, options] {
            // Built on the run's thread, into m_opening and not m_entries, so the window does not
            // see a half-read session. The paths and options are captured by value because
            // openPair() has returned by then.
            m_opening = std::make_unique<SessionEntries>(originalPath, translationPath, options);
        },
        [this](const ActionOutcome& outcome) {
            // If the constructor throws, m_opening stays null. Testing it too catches a failure
            // that brought no message, which leaves the detail text empty.
            if (!outcome.messages.empty() || !m_opening) {
                m_pages->setCurrentIndex(0);
                showFailure(tr("The pair could not be opened."),
                            outcome.messages.empty() ? QString()
                                                     : QString::fromStdString(outcome.messages[0].detail));
                // Emitted after a failure as well, so a receiver cannot conclude from the signal
                // that a pair is open.
                emit opened();
                return;
            }
            pairOpened();
        });
    return true;
}

// Runs on the window's thread once the session is read. It takes the session over, makes the
// per-entry helpers for its number of entries, forgets what was known of the entries before and
// starts the first pass.
void TranslateWindow::pairOpened() {
    m_entries = std::move(m_opening);
    const std::size_t count = m_entries->count();
    m_facts = std::make_unique<EntryFacts>(count);
    m_statesKnown = false;
    m_suggestions = std::make_unique<SuggestionFinder>(count);
    // Made with a reference to the suggestion finder, so that one has to exist first.
    m_consistency = std::make_unique<ConsistencyFinder>(count, *m_suggestions);
    m_suggestionsReady = false;
    m_factsKnown = false;
    m_groupsKnown = false;
    m_current.reset();
    m_liveText.clear();
    m_pane->editor()->setCodePage(m_entries->codePage());
    // Qt shows its modified mark in place of "[*]" when the window is set as modified, and leaves
    // it out otherwise.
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
    // Comes last, as restoring starts a run: startRun() stops the pass begun above, and
    // runFinished() starts what is missing afterwards.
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
        // Throwing the journal away happens here without a run. If it fails, the user is told and
        // the pair stays open.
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

// Saves on the run's thread; saved() deals with the result. The count and the current key are
// taken beforehand, because saving reads the translation anew and may change the number of
// entries, after which an index could mean another entry.
void TranslateWindow::saveWith(bool substitute) {
    const std::size_t countBefore = m_entries->count();
    std::optional<std::string> currentKey;
    if (m_current) {
        currentKey = m_entries->key(*m_current);
    }
    startRun(
        [this, substitute, countBefore] {
            m_entries->save({.substitute = substitute, .untranslated = {}});
            // With another count all states have to be replaced, and they are gathered here so
            // that the window need not wait for them. Otherwise m_runStates stays empty, and
            // afterReading() asks just for the states of the edited entries.
            if (m_entries->count() != countBefore) {
                m_runStates = m_entries->states();
            }
        },
             [this, substitute, countBefore, currentKey](const ActionOutcome& outcome) {
                 saved(outcome, substitute, countBefore, currentKey);
             });
}

// Tells whether a failed save may be due to characters the code page lacks. The current entry is
// judged by its live mask first, as the stored mask may be older than what was typed.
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
    // Looked at before the messages, since a file changed on disk brings none. The follow-up is
    // dropped because nothing was saved: closing or opening another pair now would pass over the
    // edits.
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
        // Offered on the first try only; the second comes with substitute set and cannot ask
        // again. m_afterSave is kept across the retry, so a close or an opening that waits for the
        // save still happens.
        if (!substitute && anyUnencodable() &&
            m_dialogs.question(this, tr("“%1” was not saved.").arg(name),
                               reason + QStringLiteral("\n\n") +
                                   tr("Replace the typographic characters the code page lacks (dashes, "
                                      "quotes, the ellipsis, …) by their substitutes and save?"))) {
            saveWith(true);
            return;
        }
        m_afterSave = nullptr;
        // When the question above was asked and declined, it has already shown the reason, so no
        // second message follows.
        if (substitute || !anyUnencodable()) {
            showFailure(tr("“%1” was not saved.").arg(name), reason);
        }
        m_noteLabel->setText(tr("Not saved"));
        return;
    }
    m_noteLabel->setText(tr("Saved “%1”").arg(name));
    afterReading(countBefore, currentKey);
    // Moved out and cleared before the call, because the follow-up may be openPair() or close(),
    // which can set m_afterSave anew for a save of their own.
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
        // Released before the suggestion finder it was made with is replaced, so that it does not
        // outlive it.
        m_consistency.reset();
        m_suggestions = std::make_unique<SuggestionFinder>(m_entries->count());
        m_consistency = std::make_unique<ConsistencyFinder>(m_entries->count(), *m_suggestions);
        m_suggestionsReady = false;
        // The keys of the original come first in either case; the current one is found by its key.
        m_current = currentKey ? m_entries->find(*currentKey) : std::nullopt;
    }
    // Filled by a reload, or by a save that changed the number of entries; then every state is
    // replaced.
    if (!m_runStates.empty()) {
        takeRunStates();
    } else {
        // Saved as they were, the entries keep their states, but for those just saved.
        for (std::size_t i = 0; i < m_edited.size(); ++i) {
            // Needs the marks as they were before the save, so this loop has to stay ahead of the
            // assign() below that clears them.
            if (m_edited[i]) {
                m_facts->setState(i, m_entries->state(i));
            }
        }
    }
    // No pass is started here. This runs inside the handler of a run, and runFinished() sees the
    // cleared flags afterwards and starts the pass.
    m_factsKnown = false;
    m_groupsKnown = false;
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

// Reads the files again while keeping the edits. Unlike saveWith(), it gathers the states whatever
// the count, because the text of any entry may have changed on disk.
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
                 // The original is read again too: the hashes of its texts are made anew.
                 m_suggestionsReady = false;
                 afterReading(countBefore, currentKey);
                 m_noteLabel->setText(tr("Read again with your edits kept: save to write them"));
             });
}

// Returns true once no pair is open. False means that a run is going, that the user cancelled or
// that a save has just started; in the last case m_afterSave carries on when the save has
// succeeded.
bool TranslateWindow::closePair() {
    if (!m_entries) {
        return true;
    }
    if (running()) {
        return false;
    }
    // Before modified() is asked, so that text still being typed counts as a change.
    commit();
    if (m_entries->modified()) {
        const QString name = fileName(m_entries->translationPath());
        switch (m_dialogs.askToSave(this, tr("Save the changes to “%1”?").arg(name),
                                    tr("Unsaved, they are kept only in the journal, which offers them back "
                                       "the next time the translation is opened."))) {
            case Dialogs::SaveChoice::Save:
                // openPair() has set its own follow-up by now. If there is none, the window itself
                // is being closed, and close() is called again after the save.
                if (!m_afterSave) {
                    m_afterSave = [this] { close(); };
                }
                saveWith(false);
                return false;
            case Dialogs::SaveChoice::Discard:
                try {
                    // A journal that cannot be removed is reported but does not keep the pair
                    // open: the switch is left and the closing goes on.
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
    // The passes work with plain pointers to the session, the facts and the finders, all freed
    // below, so they have to be stopped first. The list and the pane are emptied while the session
    // still exists.
    stopScans();
    m_current.reset();
    m_rows.showAll(0);
    showRows();
    m_pane->showEntry(std::nullopt);
    m_entries.reset();
    m_facts.reset();
    // Goes before the suggestion finder, which it was made with.
    m_consistency.reset();
    m_suggestions.reset();
    m_pages->setCurrentIndex(0);
    setWindowTitle(tr("Translate — Lexmeld[*]"));
    updateActions();
    updateStatus();
    return true;
}

// Refuses the event while a run is going and notes the wish for runFinished(). It also refuses
// when closePair() returns false; if a save was started there, its end calls close() and this is
// entered again.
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
    // closePair() returns early when no pair is open, without stopping anything, so the scans are
    // stopped here for that case.
    stopScans();
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        emit closed();
    }
}

// The facts of every entry: checks and word counts, and the hashes suggestions are found by.

void TranslateWindow::takeRunStates() {
    // Moved out and cleared, because afterReading() takes a filled m_runStates as a sign that new
    // states have come. Left filled, they would be applied again after the next save.
    const std::vector<EntryState> states = std::move(m_runStates);
    m_runStates.clear();
    for (std::size_t i = 0; i < states.size() && i < m_facts->count(); ++i) {
        m_facts->setState(i, states[i]);
    }
    // Known only with one state for each entry. Three states for five entries would set the first
    // three and leave the flag false, and runFinished() would then start learnStates().
    m_statesKnown = states.size() == m_facts->count();
}

// Answers from the facts where it can; otherwise it asks the session and stores the answer, so the
// next call is quick. The list can thus show an entry the states pass has not reached. The method
// is const although it fills the facts behind m_facts.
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
    // Plain pointers go into the pass, so it must be stopped before the session or the facts are
    // replaced or freed.
    SessionEntries* entries = m_entries.get();
    EntryFacts* facts = m_facts.get();
    // Set before the scan starts: factsLearnt() has no other way to tell which kind of pass has
    // ended.
    m_scanPhase = ScanPhase::States;
    m_factsScan->start(*entries, entries->count(), [entries, facts](std::size_t begin, std::size_t end) {
        LearnStates(*entries, begin, end, *facts);
    });
}

void TranslateWindow::learnFacts() {
    if (!m_entries) {
        return;
    }
    // The hashes for suggestions are made only if they are not ready yet. A new length limit, for
    // instance, repeats the checks but not the hashing.
    const bool withSuggestions = !m_suggestionsReady;
    // The old pass is stopped before restart(), since it writes to the same consistency finder.
    m_factsScan->stop();
    m_factsKnown = false;
    m_groupsKnown = false;
    SessionEntries* entries = m_entries.get();
    EntryFacts* facts = m_facts.get();
    SuggestionFinder* suggestions = withSuggestions ? m_suggestions.get() : nullptr;
    ConsistencyFinder* consistency = m_consistency.get();
    consistency->restart();
    m_scanPhase = ScanPhase::Facts;
    // The check settings are copied into the pass, so a change made meanwhile does not reach some
    // slices and miss others; setLengthLimit() starts a new pass instead.
    m_factsScan->start(*entries, entries->count(),
                       [entries, facts, suggestions, consistency, settings = m_checkSettings](std::size_t begin,
                                                                                              std::size_t end) {
                           LearnFacts(*entries, begin, end, *facts, settings, *consistency);
                           if (suggestions != nullptr) {
                               suggestions->index(*entries, begin, end);
                           }
                       });
    // Lets factsLearnt() mark the suggestions as ready only after a pass that indexed them. A pass
    // stopped midway leaves them not ready, and the next one indexes again.
    m_factsWithSuggestions = withSuggestions;
}

// The groups of inconsistent and reused, once every entry's translation is hashed.
void TranslateWindow::learnGroups() {
    if (!m_entries) {
        return;
    }
    m_factsScan->stop();
    m_groupsKnown = false;
    SessionEntries* entries = m_entries.get();
    EntryFacts* facts = m_facts.get();
    ConsistencyFinder* consistency = m_consistency.get();
    std::size_t steps = 0;
    {
        // Held for startPass() alone: the inner block ends its life before the scan below starts
        // on the same session.
        const SessionEntries::Held held(*entries);
        steps = consistency->startPass();
    }
    m_scanPhase = ScanPhase::Groups;
    // Counts in the steps startPass() gave, not in entries, so begin and end are not entry numbers
    // here.
    m_factsScan->start(*entries, steps, [entries, facts, consistency](std::size_t begin, std::size_t end) {
        consistency->passSlice(*entries, begin, end, *facts);
    });
}

// The last of the three passes has ended. The entry being edited is checked again first, so that
// the mask stored for it includes the findings that depend on the groups.
void TranslateWindow::groupsLearnt() {
    m_groupsKnown = true;
    m_progressLabel->clear();
    if (m_current) {
        // The pass read the entry being edited as typed; its findings now have their groups.
        checkCurrent();
        m_facts->setMask(*m_current, m_liveMask);
    }
    showLearnt();
}

// Called when a pass has ended; it stores what is now known and starts the next one. States lead
// to facts and facts to groups, and after the groups nothing more is started.
void TranslateWindow::factsLearnt() {
    if (m_scanPhase == ScanPhase::States) {
        m_statesKnown = true;
        recount();
        updateStatus();
        learnFacts();
        return;
    }
    if (m_scanPhase == ScanPhase::Groups) {
        groupsLearnt();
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
    // Shown before the groups are worked out, so the findings already known do not wait for the
    // last pass; groupsLearnt() shows the list again.
    showLearnt();
    learnGroups();
}

// What a pass over the entries learnt reaches the counts, the filtered list, the list's marks and the
// status line.
void TranslateWindow::showLearnt() {
    recount();
    // New findings can add rows to this filter or take them away, so the rows are chosen anew. For
    // the other filters a repaint is enough here.
    if (m_filter.kind == EntryFilter::Kind::WithFindings) {
        refilter(true);
    }
    // The rows may be the same while their marks have changed. The viewport is what a scroll area
    // paints on, so the update has to go to it and not to the list.
    m_list->viewport()->update();
    updateStatus();
}

}  // namespace lexmeld::ui
