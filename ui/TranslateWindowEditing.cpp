// The Translate window's current entry: its translation as typed, handed to the session, checked,
// undone and redone; and the status line.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "common/Error.h"
#include "exchange/Substitution.h"
#include "ui/EntryListView.h"
#include "ui/EntryPane.h"
#include "ui/EntryScan.h"
#include "ui/ReplaceBar.h"
#include "ui/RunController.h"
#include "ui/TranslateWindow.h"
#include "ui/TranslateWindowText.h"
#include "ui/TranslationEditor.h"
#include "ui/workspace/ConsistencyFinder.h"
#include "ui/workspace/EntryFacts.h"
#include "ui/workspace/SessionEntries.h"
#include "ui/workspace/SuggestionFinder.h"

namespace lexmeld::ui {

using translate_window::CharacterCount;
using translate_window::Shown;

namespace {

// Up to this many entries changed at once are checked again at once; more are left to a pass.
constexpr std::size_t kCheckedAtOnce = 2000;
// Up to this many changed entries have their groups of inconsistent and reused found again at once
// (each takes a look through the hashes of every entry); more are left to a pass.
constexpr std::size_t kRegroupedAtOnce = 16;

}  // namespace

// The current entry.

void TranslateWindow::loadCurrent() {
    // A commit still pending belongs to the text that is about to be replaced. Callers that want
    // to keep typed text call commit() first, because m_liveText is overwritten below.
    m_commitTimer->stop();
    if (!m_entries || !m_current) {
        m_loading = true;
        m_pane->showEntry(std::nullopt);
        m_loading = false;
        if (m_entries) {
            const SessionEntries::Held held(*m_entries);
            // With no current entry, the group marks made for typed text have nothing to refer to
            // any more. m_consistency and m_facts are used unchecked, so both must exist whenever
            // m_entries does.
            m_consistency->live(*m_entries, std::nullopt, {}, *m_facts);
        }
        m_liveText.clear();
        m_liveFindings.clear();
        m_liveMask = 0;
        updateStatus();
        return;
    }
    const std::size_t entry = *m_current;
    PaneEntry shownEntry;
    shownEntry.key = Shown(m_entries->key(entry));
    shownEntry.field = Shown(m_entries->field(entry));
    for (const std::string& comment : m_entries->comments(entry)) {
        shownEntry.comments << Shown(comment);
    }
    shownEntry.original = Shown(m_entries->original(entry));
    const EntryState state = m_entries->state(entry);
    // The changed words can be shown only if the session still has the earlier original to compare
    // with; otherwise the entry is shown without a difference.
    if (state == EntryState::NeedsReview && m_entries->previousOriginal(entry)) {
        shownEntry.originalChange = m_entries->originalDiff(entry);
    }
    shownEntry.state = EntryListView::stateName(state);
    // The live text starts out equal to the session's, so commit() finds nothing to do until the
    // user changes it.
    m_liveText = m_entries->translation(entry);
    shownEntry.translation = Shown(m_liveText);
    shownEntry.locked = Shown(m_entries->locked(entry).value_or(std::string()));
    shownEntry.raw = m_entries->raw(entry);
    // Filling the editor emits textChanged. The flag makes typed() ignore it, or merely showing an
    // entry would start the commit timer.
    m_loading = true;
    m_pane->showEntry(shownEntry);
    m_loading = false;
    // The checks work on m_liveText, so it has to be set before this call.
    checkCurrent();
    showSuggestions();
    updateStatus();
}

// Brings the checks, the state, the list row and the length up to date on each change, but leaves
// the session alone; the text reaches it through commit().
void TranslateWindow::typed() {
    if (m_loading || !m_current || !m_entries) {
        return;
    }
    m_liveText = m_pane->editor()->text().toStdString();
    // Done before the row is updated, as the list marks the current entry by its findings as
    // typed.
    checkCurrent();
    m_pane->showState(EntryListView::stateName(liveState()));
    if (const std::optional<std::size_t> row = currentRow()) {
        m_list->updateRow(*row);
    }
    m_bytesLabel->setText(tr("Bytes: %1").arg(CharacterCount(m_liveText)));
    // Starting a running timer begins its 500 ms anew: keys at 0, 300 and 600 ms give one commit
    // at 1100 ms.
    m_commitTimer->start();
}

// The state shown for the text as typed; needs a current entry. An entry that needs review appears
// as translated once its text differs from the session's, as untranslated if it is emptied, and as
// needing review again if the old text is typed back. An obsolete entry stays obsolete.
EntryState TranslateWindow::liveState() const {
    const EntryState state = stateOf(*m_current);
    if (state == EntryState::Obsolete || m_liveText == m_entries->translation(*m_current)) {
        return state;
    }
    return m_liveText.empty() ? EntryState::Untranslated : EntryState::Translated;
}

// Joins the findings of the entry alone with those that come from comparing it with others, then
// sorts them and derives the mask. The mask stays in m_liveMask; callers such as commit() store it
// in m_facts.
void TranslateWindow::checkCurrent() {
    m_liveFindings = CheckEntry(*m_entries, *m_current, m_liveText, m_checkSettings);
    {
        // The groups the entry leaves and joins get their marks as it is typed.
        const SessionEntries::Held held(*m_entries);
        std::vector<ShownFinding> among = m_consistency->live(*m_entries, m_current, m_liveText, *m_facts);
        m_liveFindings.insert(m_liveFindings.end(), std::make_move_iterator(among.begin()),
                              std::make_move_iterator(among.end()));
    }
    SortFindings(m_liveFindings);
    m_liveMask = MaskOf(m_liveFindings);
    // The stored mask lends its group bits alone: if the group bit were 4, a live mask of 1 and a
    // stored one of 6 would give 5.
    if (!m_groupsKnown) {
        // Until the groups are known, the mark the pass gives stays.
        m_liveMask = static_cast<FindingMask>(m_liveMask | (m_facts->mask(*m_current) & ConsistencyMask()));
    }
    showFindings();
}

void TranslateWindow::showFindings() {
    // Holds one text for each finding, in the same order, as the pane receives both lists
    // together.
    QStringList texts;
    for (const ShownFinding& finding : m_liveFindings) {
        // Passing both values to one arg() call fills them in a single pass, so a %1 or %2 inside
        // a name or message is left as it is.
        QString text = QStringLiteral("%1: %2").arg(Shown(EntryCheckName(finding.check)), Shown(finding.message));
        if (finding.check == kUnencodableCheck) {
            if (const std::optional<std::u32string_view> substitute =
                    SubstituteFor(m_entries->codePage(), finding.character)) {
                text += QStringLiteral(" — ") +
                        tr("substitute: “%1”")
                            .arg(QString::fromUcs4(substitute->data(), static_cast<qsizetype>(substitute->size())));
            }
        }
        texts << text;
    }
    m_pane->showFindings(m_liveFindings, texts);
}

void TranslateWindow::showSuggestions() {
    // An empty list is passed on purpose, so that the suggestions of the entry shown before do not
    // remain.
    if (!m_current || !m_suggestionsReady) {
        m_pane->showSuggestions({});
        return;
    }
    m_pane->showSuggestions(m_suggestions->find(*m_entries, *m_current));
}

// Hands the typed translation to the session; false when it refused it.
bool TranslateWindow::commit() {
    m_commitTimer->stop();
    // True means that nothing stands in the way, not that the text was handed over: during a run
    // it stays in m_liveText. Callers that need it in the session test running() first, as undo()
    // and toggleReview() do.
    if (!m_current || !m_entries || running() || m_liveText == m_entries->translation(*m_current)) {
        return true;
    }
    bool made = true;
    try {
        m_entries->edit(*m_current, m_liveText);
    } catch (const Error& error) {
        m_noteLabel->setText(reasonOf(error));
        // An exception does not settle whether the edit took effect, so the session's text is
        // compared with the typed one. If they are equal, the edit counts as made although the
        // reason is shown.
        made = m_liveText == m_entries->translation(*m_current);
    }
    ++m_changes;
    m_facts->setMask(*m_current, m_liveMask);
    noteState(*m_current);
    noteEdited({*m_current});
    updateActions();
    updateStatus();
    // The preview was planned from the earlier translations, so it is planned again after the
    // usual pause.
    if (m_replaceBar->isVisible()) {
        m_replaceTimer->start();
    }
    return made;
}

void TranslateWindow::ignoreFinding() {
    if (!m_current || !m_entries || running()) {
        return;
    }
    const std::optional<EntryCheck> check = m_pane->chosenFinding();
    if (!check) {
        return;
    }
    try {
        m_entries->ignoreFinding(*m_current, EntryCheckName(*check));
    } catch (const Error& error) {
        m_noteLabel->setText(reasonOf(error));
    }
    // Checking again takes the ignored finding out of the pane. The mask is then stored directly,
    // because commit() does nothing when the text is unchanged.
    checkCurrent();
    m_facts->setMask(*m_current, m_liveMask);
    if (const std::optional<std::size_t> row = currentRow()) {
        m_list->updateRow(*row);
    }
}

void TranslateWindow::toggleReview() {
    // The typed text goes to the session first, so that the state switched below is that of the
    // text on screen. If the session refuses the text, the state is left alone.
    if (!m_current || !m_entries || running() || !commit()) {
        return;
    }
    try {
        switch (stateOf(*m_current)) {
            case EntryState::NeedsReview:
                m_entries->markReviewed(*m_current);
                break;
            case EntryState::Translated:
                m_entries->markNeedsReview(*m_current);
                break;
            default:
                m_noteLabel->setText(tr("Only a translated entry can be marked for review"));
                return;
        }
    } catch (const Error& error) {
        m_noteLabel->setText(reasonOf(error));
    }
    // Also reached after a failed call: the state is read back from the session rather than
    // assumed.
    noteState(*m_current);
    loadCurrent();
    if (const std::optional<std::size_t> row = currentRow()) {
        m_list->updateRow(*row);
    }
}

// Replaces the whole text through the editor instead of writing to the session, so the change
// passes through typed() and is checked and committed like typing. takeSuggestion() works the same
// way.
void TranslateWindow::copyOriginal() {
    if (m_current && m_pane->editor()->isEnabled()) {
        TranslationEditor* editor = m_pane->editor();
        editor->replaceRange(0, static_cast<int>(editor->text().size()), Shown(m_entries->original(*m_current)));
    }
}

void TranslateWindow::takeSuggestion(std::size_t number) {
    // Empty when the pane has no suggestion of that number, in which case the key does nothing.
    const std::optional<QString> text = m_pane->suggestion(number);
    if (m_current && text && m_pane->editor()->isEnabled()) {
        TranslationEditor* editor = m_pane->editor();
        editor->replaceRange(0, static_cast<int>(editor->text().size()), *text);
    }
}

// Undo and redo: the editor's own history first while it has the focus, then the session's steps.

void TranslateWindow::undo() {
    TranslationEditor* editor = m_pane->editor();
    if (editor->hasFocus() && editor->document()->isUndoAvailable()) {
        editor->undo();
        return;
    }
    // The order of the tests matters: commit() comes before canUndo(), so text typed a moment ago
    // is in the session before it is asked for a step to undo.
    if (!m_entries || running() || !commit() || !m_entries->canUndo()) {
        return;
    }
    try {
        m_entries->undo();
    } catch (const Error& error) {
        m_noteLabel->setText(reasonOf(error));
    }
    // Runs after a failure as well, so the view follows whatever entries the session reports as
    // changed.
    afterChange(m_entries->lastChanged());
}

void TranslateWindow::redo() {
    TranslationEditor* editor = m_pane->editor();
    if (editor->hasFocus() && editor->document()->isRedoAvailable()) {
        editor->redo();
        return;
    }
    // As in undo(), typed text is handed over before canRedo() is asked, so the answer takes it
    // into account.
    if (!m_entries || running() || !commit() || !m_entries->canRedo()) {
        return;
    }
    try {
        m_entries->redo();
    } catch (const Error& error) {
        m_noteLabel->setText(reasonOf(error));
    }
    afterChange(m_entries->lastChanged());
}

// After translations changed by undo, redo, a replace or a restore: their checks and the view.
void TranslateWindow::afterChange(const std::vector<std::size_t>& changed) {
    ++m_changes;
    // The work grows with the number of entries: 10 are checked and regrouped at once, 500 are
    // checked at once with their groups left to a pass, and 3000 are left to a pass altogether.
    if (changed.size() <= kCheckedAtOnce) {
        for (const std::size_t entry : changed) {
            // CheckEntry() looks at one entry by itself, so the stored group bits are carried
            // over; otherwise they would be wiped until the groups are found again.
            const auto among = static_cast<FindingMask>(m_facts->mask(entry) & ConsistencyMask());
            m_facts->setMask(entry, static_cast<FindingMask>(
                                        MaskOf(CheckEntry(*m_entries, entry, m_entries->translation(entry),
                                                          m_checkSettings)) |
                                        among));
        }
        const bool regroup = changed.size() <= kRegroupedAtOnce;
        {
            const SessionEntries::Held held(*m_entries);
            m_consistency->changed(*m_entries, changed, regroup, *m_facts);
        }
        // While the facts are still being learnt no pass is started here, as the groups come after
        // the facts anyway.
        if (!regroup && m_factsKnown) {
            learnGroups();
        }
    } else {
        learnFacts();
    }
    // The states must be stored before recount(), which counts from m_facts and not from the
    // session.
    for (const std::size_t entry : changed) {
        m_facts->setState(entry, m_entries->state(entry));
    }
    noteEdited(changed);
    recount();
    // A single change elsewhere is brought into view without taking the focus. After several
    // changes the current entry stays, and is loaded again if it is one of them.
    if (changed.size() == 1 && (!m_current || changed[0] != *m_current)) {
        moveTo(changed[0], false);
    } else if (m_current && std::find(changed.begin(), changed.end(), *m_current) != changed.end()) {
        loadCurrent();
    }
    showRows();
    m_list->viewport()->update();
    updateActions();
    updateStatus();
    if (m_replaceBar->isVisible()) {
        m_replaceTimer->start();
    }
}

// The status line and the actions.

void TranslateWindow::recount() {
    // Until the states are known m_counts is left alone, since a count over unread states would be
    // wrong.
    if (m_entries && m_statesKnown) {
        m_counts = CountStates(*m_facts);
    }
}

// Moves one entry between the counts instead of counting all again. If an entry of 7 words goes
// from translated to needs review, 10 and 4 entries become 9 and 5, and the 7 words move along.
// The old state is read from m_facts, so it must not be overwritten before the move.
void TranslateWindow::noteState(std::size_t entry) {
    const EntryState state = m_entries->state(entry);
    if (const std::optional<EntryState> before = m_facts->state(entry); before && m_statesKnown) {
        m_counts.move(*before, state, m_facts->words(entry));
    }
    m_facts->setState(entry, state);
}

void TranslateWindow::noteEdited(const std::vector<std::size_t>& changed) {
    for (const std::size_t entry : changed) {
        if (entry >= m_edited.size()) {
            continue;
        }
        const bool edited = m_entries->edited(entry);
        // The count changes only when the flag does, so an entry listed twice is counted once and
        // the count cannot fall below zero.
        if (edited != m_edited[entry]) {
            m_edited[entry] = edited;
            m_editedCount = edited ? m_editedCount + 1 : m_editedCount - 1;
        }
    }
    setWindowModified(m_editedCount != 0);
}

void TranslateWindow::updateStatus() {
    // During a run the labels keep their last values and the session is not asked. They are
    // cleared only when no pair is open.
    if (!m_entries || running()) {
        if (!m_entries) {
            m_countsLabel->clear();
            m_codePageLabel->clear();
            m_bytesLabel->clear();
        }
        return;
    }
    m_codePageLabel->setText(QString::fromLatin1(Caption(m_entries->codePage())));
    m_bytesLabel->setText(m_current ? tr("Bytes: %1").arg(CharacterCount(m_liveText)) : QString());
    if (!m_statesKnown) {
        // The progress beside says how far the counting is.
        m_countsLabel->clear();
        return;
    }
    const StateCounts& counts = m_counts;
    // Words are added once the facts are known, as that pass counts them: "Translated: 12" later
    // becomes "Translated: 12 (words: 340)".
    const auto part = [this](const QString& label, std::size_t entries, std::uint64_t words) {
        return m_factsKnown ? tr("%1 %2 (words: %3)").arg(label).arg(entries).arg(words)
                            : QStringLiteral("%1 %2").arg(label).arg(entries);
    };
    QString text = part(tr("Translated:"), counts.translated, counts.translatedWords) + QStringLiteral(" · ") +
                   part(tr("Untranslated:"), counts.untranslated, counts.untranslatedWords) +
                   QStringLiteral(" · ") +
                   part(tr("Needs review:"), counts.needsReview, counts.needsReviewWords);
    if (counts.obsolete != 0) {
        text += QStringLiteral(" · ") + tr("Obsolete: %1").arg(counts.obsolete);
    }
    m_countsLabel->setText(text);
}

void TranslateWindow::updateActions() {
    const bool open = m_entries != nullptr;
    // Each name must belong to an existing action, since the result of the lookup is used
    // unchecked.
    for (const char* name : {"save", "find", "replace", "copyOriginal", "toggleReview", "ignoreFinding",
                             "acceptAndNext", "nextEntry", "previousEntry", "nextNeedingWork",
                             "previousNeedingWork", "focusList", "focusTranslation", "filterAll",
                             "filterUntranslated", "filterNeedsReview", "filterFindings", "filterObsolete"}) {
        action(name)->setEnabled(open);
    }
    // Not tied to canUndo() and canRedo(): the editor's own history and text not yet committed can
    // be undone too, and undo() and redo() test the session themselves.
    action("undo")->setEnabled(open);
    action("redo")->setEnabled(open);
}

}  // namespace lexmeld::ui
