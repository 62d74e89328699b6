// The Translate window's list, current entry, editing and replacing (the rest is in TranslateWindow.cpp).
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
#include "ui/TranslationEditor.h"
#include "ui/workspace/EntryFacts.h"
#include "ui/workspace/SessionEntries.h"
#include "ui/workspace/SuggestionFinder.h"

namespace lexmeld::ui {

namespace {

// Up to this many entries changed at once are checked again at once; more are left to a pass.
constexpr std::size_t kCheckedAtOnce = 2000;

// Takes the bytes as UTF-8; the pane, the list and the replace preview get the session's strings
// through it.
QString shown(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Counts the bytes that do not continue a UTF-8 sequence, which gives the number of code points.
// For "né", stored as 6E C3 A9, the last byte masked with C0 is 80 and is passed over, so the
// result is 2.
std::size_t characters(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// For the current entry the answer follows the text being typed, which the stored facts do not
// know until commit() writes the mask there. Without facts an entry counts as having no findings.
FindingMask TranslateWindow::findingsOf(std::size_t entry) const {
    if (m_current && *m_current == entry) {
        return m_liveMask;
    }
    return m_facts ? m_facts->mask(entry) : 0;
}

// Rows.

void TranslateWindow::refilter(bool pin) {
    // The old search is stopped before the rows are rebuilt, or a late batch would append entries
    // chosen by the previous filter.
    m_searchScan->stop();
    m_searching = false;
    if (!m_entries) {
        return;
    }
    // The rows are replaced below, so the current entry is remembered and put back afterwards.
    // With pin it stays even if the filter or the search would refuse it; otherwise it has to pass
    // stillShown().
    const std::optional<std::size_t> keep = m_current;
    std::vector<std::uint32_t> candidates;
    const bool all = m_filter.kind == EntryFilter::Kind::All;
    if (!all) {
        candidates = FilterEntries(*m_facts, m_filter, [this](std::size_t entry) { return stateOf(entry); });
    }
    // With a search, the candidates are the search's to look through; the rows come as it finds them.
    std::vector<std::uint32_t> toSearch;
    if (!m_search.empty()) {
        toSearch = std::move(candidates);
        // The list starts empty and startSearch() fills it in batches. An empty candidate list is
        // normal when the filter takes everything, because the flag all then tells the search to
        // go through the whole session.
        m_rows.show({});
    } else if (all) {
        m_rows.showAll(m_entries->count());
    } else {
        m_rows.show(std::move(candidates));
    }
    if (keep && (pin || stillShown(*keep))) {
        m_rows.insert(*keep);
    } else {
        m_current.reset();
    }
    if (!m_search.empty()) {
        startSearch(std::move(toSearch), all);
    }
    // A kept entry is not loaded again, so the editor keeps its text. A dropped one gives way to
    // the first row, or to an empty pane when there are no rows yet; the search's first batch then
    // picks an entry.
    if (!m_current && !m_rows.empty()) {
        m_current = m_rows.entryAt(0);
        loadCurrent();
    } else if (!m_current) {
        loadCurrent();
    }
    showRows();
    updateStatus();
}

// Runs the search as a scan over positions, not entries. With all, position 7 is entry 7;
// otherwise it is an index into the candidates, so with candidates 4, 9 and 12 position 1 means
// entry 9. The scan holds a plain pointer to the session's entries, so it must be stopped before
// they are replaced or destroyed.
void TranslateWindow::startSearch(std::vector<std::uint32_t> candidates, bool all) {
    m_searching = true;
    auto source = std::make_shared<const std::vector<std::uint32_t>>(std::move(candidates));
    auto found = std::make_shared<std::vector<std::uint32_t>>();
    const SessionEntries* entries = m_entries.get();
    // Copied so that a later change of m_search cannot alter a scan that is under way.
    const TextSearch search = m_search;
    const std::size_t count = all ? entries->count() : source->size();
    m_searchScan->start(
        *entries, count,
        [entries, search, source, found, all](std::size_t begin, std::size_t end) {
            for (std::size_t at = begin; at < end; ++at) {
                const std::size_t entry = all ? at : (*source)[at];
                if (SearchFinds(search, *entries, entry)) {
                    found->push_back(static_cast<std::uint32_t>(entry));
                }
            }
        },
        [this, found]() -> std::function<void()> {
            // An empty function means this stretch found nothing, so the list need not be rebuilt.
            if (found->empty()) {
                return {};
            }
            auto batch = std::make_shared<std::vector<std::uint32_t>>(std::move(*found));
            // A vector that was moved from has no guaranteed content, so it is emptied before the
            // next stretch adds to it. The batch belongs to the returned function, which is what
            // touches the rows and the widgets.
            found->clear();
            return [this, batch] {
                m_rows.append(*batch);
                if (!m_current && !m_rows.empty()) {
                    m_current = m_rows.entryAt(0);
                    loadCurrent();
                }
                showRows();
            };
        });
}

void TranslateWindow::showRows() {
    // The list gets a row count and a function that builds a row when asked, so a long list needs
    // no copy of its texts. The function reads m_rows, hence showRows() has to follow a change to
    // the rows.
    m_list->setRows(m_rows.size(), [this](std::size_t row) { return rowData(row); }, currentRow());
}

// The current row is built from the live text, state and findings, so the list follows the typing
// before anything is stored.
EntryRow TranslateWindow::rowData(std::size_t row) const {
    const std::size_t entry = m_rows.entryAt(row);
    const bool current = m_current && *m_current == entry;
    return {.key = shown(m_entries->key(entry)),
            .original = shown(m_entries->original(entry)),
            .translation = current ? shown(m_liveText) : shown(m_entries->translation(entry)),
            .state = current ? liveState() : stateOf(entry),
            .findings = findingsOf(entry)};
}

std::optional<std::size_t> TranslateWindow::currentRow() const {
    return m_current ? m_rows.rowOf(*m_current) : std::nullopt;
}

// Judges by the stored state, mask and translation, not by the live text. Typed text therefore has
// to be committed first, as leaveCurrent() does.
bool TranslateWindow::stillShown(std::size_t entry) const {
    return m_filter.matches(stateOf(entry), m_facts->mask(entry)) &&
           (m_search.empty() || SearchFinds(m_search, *m_entries, entry));
}

// The entry being edited stays listed while it is; once left, it goes if the filter no longer takes it.
void TranslateWindow::leaveCurrent() {
    if (!m_current || !m_entries) {
        return;
    }
    commit();
    if (!stillShown(*m_current)) {
        m_rows.remove(*m_current);
    }
}

// Makes another entry current, or none when given no value. Asking for the entry that is already
// current does nothing, so the text being typed is not reloaded.
void TranslateWindow::moveTo(std::optional<std::size_t> entry, bool focusEditor) {
    if (!m_entries || running() || entry == m_current) {
        return;
    }
    // Asked before the pane is filled again, since a widget that gets disabled loses the focus.
    // The focus is given back below if the new entry can be edited.
    const bool editing = focusEditor || m_pane->editor()->hasFocus();
    // Has to come before m_current changes, because commit() stores the live text under the
    // current entry.
    leaveCurrent();
    m_current = entry;
    // The entry may lie outside the filter, for instance when an undo leads to it; it is listed
    // anyway so that the current entry has a row.
    if (entry && !m_rows.rowOf(*entry)) {
        m_rows.insert(*entry);
    }
    loadCurrent();
    showRows();
    if (editing && m_pane->editor()->isEnabled()) {
        m_pane->editor()->setFocus(Qt::OtherFocusReason);
    }
}

void TranslateWindow::moveToRow(std::size_t row) {
    if (row < m_rows.size()) {
        moveTo(m_rows.entryAt(row), false);
    }
}

// Without a current row this starts at the first one; on the last row it stays put. The target is
// passed on as an entry, not a row, because leaving the current entry may remove its row and shift
// those after it.
void TranslateWindow::nextEntry() {
    const std::optional<std::size_t> row = currentRow();
    const std::size_t next = row ? *row + 1 : 0;
    if (next < m_rows.size()) {
        moveTo(m_rows.entryAt(next), false);
    }
}

void TranslateWindow::previousEntry() {
    const std::optional<std::size_t> row = currentRow();
    if (row && *row > 0) {
        moveTo(m_rows.entryAt(*row - 1), false);
    }
}

// Walks the listed rows once around from the current one, so entries hidden by the filter are not
// found. The last step comes back to the start, where the current entry is skipped.
std::optional<std::size_t> TranslateWindow::findNeedingWork(bool forward) const {
    const std::size_t size = m_rows.size();
    if (!m_entries || size == 0) {
        return std::nullopt;
    }
    // Without a current row the start is chosen so that the first step lands on the first row
    // going forward and on the last row going back.
    const std::size_t from = currentRow().value_or(forward ? size - 1 : 0);
    for (std::size_t step = 1; step <= size; ++step) {
        // Size is added before subtracting so that the unsigned value cannot wrap below zero. With
        // 5 rows, from row 1, two steps back give (1 + 5 - 2) % 5 = 4.
        const std::size_t row = forward ? (from + step) % size : (from + size - step % size) % size;
        const std::size_t entry = m_rows.entryAt(row);
        if ((!m_current || entry != *m_current) && NeedsWork(stateOf(entry), findingsOf(entry))) {
            return entry;
        }
    }
    return std::nullopt;
}

void TranslateWindow::nextNeedingWork() {
    if (const std::optional<std::size_t> entry = findNeedingWork(true)) {
        moveTo(entry, false);
    } else {
        m_noteLabel->setText(tr("No other entry needs work"));
    }
}

void TranslateWindow::previousNeedingWork() {
    if (const std::optional<std::size_t> entry = findNeedingWork(false)) {
        moveTo(entry, false);
    } else {
        m_noteLabel->setText(tr("No other entry needs work"));
    }
}

// Stores the typed text, marks the entry reviewed if it still needs review, and goes on to the
// next entry needing work with the focus in the editor. If the session refuses the text, the entry
// stays current so that nothing typed is lost.
void TranslateWindow::acceptAndNext() {
    if (!m_entries || !m_current || running()) {
        return;
    }
    if (!commit()) {
        return;
    }
    // Read after the commit, since the edit itself may change the state.
    const bool reviewed = stateOf(*m_current) == EntryState::NeedsReview;
    if (reviewed) {
        try {
            m_entries->markReviewed(*m_current);
        } catch (const Error& error) {
            m_noteLabel->setText(reasonOf(error));
        }
        noteState(*m_current);
    }
    if (const std::optional<std::size_t> entry = findNeedingWork(true)) {
        moveTo(entry, true);
    } else {
        // With nowhere to go the entry stays, so the pane is loaded again here to show the new
        // state; otherwise moveTo() refills it.
        if (reviewed) {
            loadCurrent();
        }
        m_list->updateRow(currentRow().value_or(0));
        m_noteLabel->setText(tr("No other entry needs work"));
    }
    updateStatus();
}

// Does nothing for the same filter or during a run. The typed text is committed first because the
// new rows are chosen from the stored states and masks.
void TranslateWindow::setFilter(const EntryFilter& filter) {
    if (filter == m_filter || running()) {
        return;
    }
    leaveCurrent();
    m_filter = filter;
    // The choices are set to match the filter without sending their signals, so that setting them
    // does not count as a new choice by the user.
    const QSignalBlocker blockFilter(m_filterChoice);
    const QSignalBlocker blockCheck(m_checkChoice);
    // The kind serves as the index, so the choice's items must keep the order of
    // EntryFilter::Kind.
    m_filterChoice->setCurrentIndex(static_cast<int>(filter.kind));
    m_checkChoice->setEnabled(filter.kind == EntryFilter::Kind::WithFindings);
    if (!filter.check) {
        m_checkChoice->setCurrentIndex(0);
    }
    refilter(false);
}

// The current entry.

void TranslateWindow::loadCurrent() {
    // A pending commit belongs to the text that is about to be replaced. Text not yet committed is
    // dropped here, so callers that want it kept must call commit() first.
    m_commitTimer->stop();
    if (!m_entries || !m_current) {
        // While m_loading is set, typed() ignores the editor's changes, so filling the pane is not
        // taken for typing.
        m_loading = true;
        m_pane->showEntry(std::nullopt);
        m_loading = false;
        m_liveText.clear();
        m_liveFindings.clear();
        m_liveMask = 0;
        updateStatus();
        return;
    }
    const std::size_t entry = *m_current;
    PaneEntry shownEntry;
    shownEntry.key = shown(m_entries->key(entry));
    shownEntry.field = shown(m_entries->field(entry));
    for (const std::string& comment : m_entries->comments(entry)) {
        shownEntry.comments << shown(comment);
    }
    shownEntry.original = shown(m_entries->original(entry));
    const EntryState state = m_entries->state(entry);
    // The change of the original is shown just for an entry that needs review and whose earlier
    // original is known.
    if (state == EntryState::NeedsReview && m_entries->previousOriginal(entry)) {
        shownEntry.originalChange = m_entries->originalDiff(entry);
    }
    shownEntry.state = EntryListView::stateName(state);
    // From here the live text equals the stored one, so commit() has nothing to do until something
    // is typed. It must be set before checkCurrent(), which checks the live text.
    m_liveText = m_entries->translation(entry);
    shownEntry.translation = shown(m_liveText);
    shownEntry.locked = shown(m_entries->locked(entry).value_or(std::string()));
    shownEntry.raw = m_entries->raw(entry);
    m_loading = true;
    m_pane->showEntry(shownEntry);
    m_loading = false;
    checkCurrent();
    showSuggestions();
    updateStatus();
}

// Takes the editor's text as the live text and refreshes what depends on it. Nothing is stored
// yet: the timer is started again at each change, so the commit waits for a pause in the typing.
void TranslateWindow::typed() {
    if (m_loading || !m_current || !m_entries) {
        return;
    }
    m_liveText = m_pane->editor()->text().toStdString();
    checkCurrent();
    m_pane->showState(EntryListView::stateName(liveState()));
    if (const std::optional<std::size_t> row = currentRow()) {
        m_list->updateRow(*row);
    }
    m_bytesLabel->setText(tr("Bytes: %1").arg(characters(m_liveText)));
    m_commitTimer->start();
}

// Needs a current entry. Text equal to the stored one keeps its state, and an obsolete entry stays
// obsolete. An entry needing review thus shows as translated once its text is altered, as
// untranslated if it is emptied, and as needing review again when the old text is typed back.
EntryState TranslateWindow::liveState() const {
    const EntryState state = stateOf(*m_current);
    if (state == EntryState::Obsolete || m_liveText == m_entries->translation(*m_current)) {
        return state;
    }
    return m_liveText.empty() ? EntryState::Untranslated : EntryState::Translated;
}

// Keeps the findings and their mask in step for the live text. The mask reaches the facts later,
// through commit() or ignoreFinding().
void TranslateWindow::checkCurrent() {
    m_liveFindings = CheckEntry(*m_entries, *m_current, m_liveText);
    m_liveMask = MaskOf(m_liveFindings);
    showFindings();
}

void TranslateWindow::showFindings() {
    QStringList texts;
    // The texts are built in the order of the findings, one for each, so that the pane can pair
    // them by position.
    for (const ShownFinding& finding : m_liveFindings) {
        QString text = QStringLiteral("%1: %2").arg(shown(EntryCheckName(finding.check)), shown(finding.message));
        if (finding.check == kUnencodableCheck) {
            // A character the code page cannot hold gets a hint when a substitute for it is known;
            // without one the message stands alone.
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
    // Until the finder is ready the pane is given an empty list, which also clears the suggestions
    // of the entry shown before.
    if (!m_current || !m_suggestionsReady) {
        m_pane->showSuggestions({});
        return;
    }
    m_pane->showSuggestions(m_suggestions->find(*m_entries, *m_current));
}

// Hands the typed translation to the session; false when it refused it.
bool TranslateWindow::commit() {
    m_commitTimer->stop();
    // Nothing to store counts as success, so callers can go on. During a run nothing is stored and
    // the result is also true.
    if (!m_current || !m_entries || running() || m_liveText == m_entries->translation(*m_current)) {
        return true;
    }
    bool made = true;
    try {
        m_entries->edit(*m_current, m_liveText);
    } catch (const Error& error) {
        m_noteLabel->setText(reasonOf(error));
        // An error does not prove that the text was refused, so the entry is asked what it now
        // holds: if that is the typed text, the edit was made.
        made = m_liveText == m_entries->translation(*m_current);
    }
    // A new number makes the replace plan out of date, since its texts were worked out from the
    // earlier translations.
    ++m_changes;
    m_facts->setMask(*m_current, m_liveMask);
    noteState(*m_current);
    noteEdited({*m_current});
    updateActions();
    updateStatus();
    if (m_replaceBar->isVisible()) {
        // The plan is renewed by the timer rather than here, so several commits in quick
        // succession do not each start a scan.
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
    // The findings are worked out again after the ignore, and the mask goes straight to the facts
    // because no commit need follow.
    checkCurrent();
    m_facts->setMask(*m_current, m_liveMask);
    if (const std::optional<std::size_t> row = currentRow()) {
        m_list->updateRow(*row);
    }
}

void TranslateWindow::toggleReview() {
    // The commit comes first because an edit may change the state that the switch below decides
    // by.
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
    noteState(*m_current);
    // Loaded again because the pane shows the state, and also the change of the original while the
    // entry needs review.
    loadCurrent();
    if (const std::optional<std::size_t> row = currentRow()) {
        m_list->updateRow(*row);
    }
}

void TranslateWindow::copyOriginal() {
    if (m_current && m_pane->editor()->isEnabled()) {
        TranslationEditor* editor = m_pane->editor();
        // Replaces the whole text through the editor, not in the session, so the result can still
        // be altered before it is committed.
        editor->replaceRange(0, static_cast<int>(editor->text().size()), shown(m_entries->original(*m_current)));
    }
}

void TranslateWindow::takeSuggestion(std::size_t number) {
    // A number without a suggestion gives no text, and the editor is left alone.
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
    // Typed text is committed before canUndo() is asked, so it becomes a step of its own and is
    // the first to be undone.
    if (!m_entries || running() || !commit() || !m_entries->canUndo()) {
        return;
    }
    try {
        m_entries->undo();
    } catch (const Error& error) {
        m_noteLabel->setText(reasonOf(error));
    }
    afterChange(m_entries->lastChanged());
}

void TranslateWindow::redo() {
    TranslationEditor* editor = m_pane->editor();
    if (editor->hasFocus() && editor->document()->isRedoAvailable()) {
        editor->redo();
        return;
    }
    // The commit may add an edit, so whether a redo is possible is asked after it.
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
    // A change of 2000 entries is checked here at once; one of 2001 goes to learnFacts().
    if (changed.size() <= kCheckedAtOnce) {
        for (const std::size_t entry : changed) {
            m_facts->setMask(entry, MaskOf(CheckEntry(*m_entries, entry, m_entries->translation(entry))));
        }
    } else {
        learnFacts();
    }
    // The states are stored before recount(), which counts from the facts.
    for (const std::size_t entry : changed) {
        m_facts->setState(entry, m_entries->state(entry));
    }
    noteEdited(changed);
    recount();
    // A single change elsewhere is brought into view by making that entry current. With several
    // changes the current entry stays.
    if (changed.size() == 1 && (!m_current || changed[0] != *m_current)) {
        moveTo(changed[0], false);
    } else if (m_current && std::find(changed.begin(), changed.end(), *m_current) != changed.end()) {
        // Without this the live text would still be the old one, and the next commit would write
        // it back over the change.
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

// Replace.

void TranslateWindow::showReplaceBar() {
    if (!m_entries || running()) {
        return;
    }
    commit();
    if (!m_replaceBar->isVisible()) {
        m_replaceBar->show();
        planReplace();
    }
    m_replaceBar->focusFind();
}

// Lists the entries a replace would change, looking through them on the scan's thread; once the list is
// complete and no translation changed since, "Replace all" may go ahead.
void TranslateWindow::planReplace() {
    if (!m_entries || running()) {
        return;
    }
    // The plan is valid for one set of inputs and one m_changes. When a batch arrives and these
    // still match, the scan is left running and the call just refreshes the preview.
    const bool stale = !m_plan || m_plan->changes != m_changes || m_plan->find != m_replaceBar->findText() ||
                       m_plan->replacement != m_replaceBar->replacement() ||
                       m_plan->options != m_replaceBar->options();
    if (stale) {
        m_replaceScan->stop();
        // Commits before m_changes is read, because a commit raises it and would make the new plan
        // out of date at once.
        commit();
        m_plan = std::make_shared<Plan>();
        m_plan->changes = m_changes;
        m_plan->find = m_replaceBar->findText();
        m_plan->replacement = m_replaceBar->replacement();
        m_plan->options = m_replaceBar->options();
        const TextSearch search(m_plan->find.toStdString(), m_plan->options);
        if (!search.empty()) {
            const SessionEntries* entries = m_entries.get();
            const std::string replacement = m_plan->replacement.toStdString();
            auto found = std::make_shared<std::vector<std::pair<std::size_t, std::string>>>();
            const std::shared_ptr<Plan> plan = m_plan;
            m_replaceScan->start(
                *entries, entries->count(),
                [entries, search, replacement, found](std::size_t begin, std::size_t end) {
                    for (std::size_t entry = begin; entry < end; ++entry) {
                        if (entries->locked(entry)) {
                            continue;
                        }
                        const std::string text = entries->translation(entry);
                        std::string replaced = search.replace(text, replacement);
                        // Entries whose text would stay the same are left out, so the preview's
                        // count is of real changes.
                        if (replaced != text) {
                            found->emplace_back(entry, std::move(replaced));
                        }
                    }
                },
                [this, found, plan]() -> std::function<void()> {
                    auto batch = std::make_shared<std::vector<std::pair<std::size_t, std::string>>>(std::move(*found));
                    found->clear();
                    return [this, batch, plan] {
                        // The batch goes to the plan its scan was started for, not to m_plan, so
                        // results of an older scan cannot mix with a newer plan.
                        plan->texts.insert(plan->texts.end(), std::make_move_iterator(batch->begin()),
                                           std::make_move_iterator(batch->end()));
                        planReplace();
                    };
                });
        } else {
            // With nothing to find no scan is started, so the plan is complete with no entries.
            m_plan->complete = true;
        }
    }
    const std::shared_ptr<Plan> plan = m_plan;
    m_replaceBar->setPreview(
        plan->texts.size(),
        [this, plan](std::uint64_t row) {
            // The row reads the plan through a shared pointer, so the texts live as long as the
            // preview may ask for them.
            const auto& [entry, after] = plan->texts[static_cast<std::size_t>(row)];
            return QStringLiteral("{%1}  %2  →  %3")
                .arg(shown(m_entries->key(entry)), shown(m_entries->translation(entry)), shown(after));
        },
        plan->complete);
}

void TranslateWindow::replaceAll() {
    if (!m_entries || running() || !m_plan || !m_plan->complete) {
        return;
    }
    commit();
    // If the commit stored something, the planned texts may be out of date. They are planned
    // again, and the replace has to be asked for once more.
    if (m_plan->changes != m_changes) {
        planReplace();
        return;
    }
    // A copy is handed over because editAll() takes its texts by move; the plan stays whole for
    // the preview and for a run that fails.
    auto texts = std::make_shared<std::vector<std::pair<std::size_t, std::string>>>(m_plan->texts);
    startRun([this, texts] { m_entries->editAll(std::move(*texts)); },
             [this](const ActionOutcome& outcome) {
                 if (!outcome.messages.empty()) {
                     showFailure(tr("Nothing was replaced."), QString::fromStdString(outcome.messages[0].detail));
                     return;
                 }
                 const std::vector<std::size_t> changed = m_entries->lastChanged();
                 m_noteLabel->setText(tr("Entries changed by the replace: %1").arg(changed.size()));
                 // Raises m_changes, so the planReplace() that follows finds the plan out of date
                 // and makes a new one.
                 afterChange(changed);
                 planReplace();
             });
}

// The status line and the actions.

void TranslateWindow::recount() {
    if (m_entries && m_statesKnown) {
        m_counts = CountStates(*m_facts);
    }
}

void TranslateWindow::noteState(std::size_t entry) {
    const EntryState state = m_entries->state(entry);
    // The old state has to be read before setState() overwrites it. Until the states are known
    // there are no totals to adjust; recount() sets them in full.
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
        // The count moves just when an entry's flag flips, so naming an entry twice does not count
        // it twice. With 3 edited entries, an undo that brings one back to its saved text leaves
        // 2.
        if (edited != m_edited[entry]) {
            m_edited[entry] = edited;
            m_editedCount = edited ? m_editedCount + 1 : m_editedCount - 1;
        }
    }
    setWindowModified(m_editedCount != 0);
}

void TranslateWindow::updateStatus() {
    // During a run the labels keep their last values; without entries they are cleared.
    if (!m_entries || running()) {
        if (!m_entries) {
            m_countsLabel->clear();
            m_codePageLabel->clear();
            m_bytesLabel->clear();
        }
        return;
    }
    m_codePageLabel->setText(QString::fromLatin1(Caption(m_entries->codePage())));
    m_bytesLabel->setText(m_current ? tr("Bytes: %1").arg(characters(m_liveText)) : QString());
    if (!m_statesKnown) {
        // The progress beside says how far the counting is.
        m_countsLabel->clear();
        return;
    }
    const StateCounts& counts = m_counts;
    const auto part = [this](const QString& label, std::size_t entries, std::uint64_t words) {
        // Word counts are shown once the facts are known; before that the entry counts stand
        // alone.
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
    for (const char* name : {"save", "find", "replace", "copyOriginal", "toggleReview", "ignoreFinding",
                             "acceptAndNext", "nextEntry", "previousEntry", "nextNeedingWork",
                             "previousNeedingWork", "focusList", "focusTranslation", "filterAll",
                             "filterUntranslated", "filterNeedsReview", "filterFindings", "filterObsolete"}) {
        action(name)->setEnabled(open);
    }
    // Undo and redo do not depend on canUndo() or canRedo(), since the editor's own history may
    // have a step when the session has none; undo() and redo() ask both themselves.
    action("undo")->setEnabled(open);
    action("redo")->setEnabled(open);
}

}  // namespace lexmeld::ui
