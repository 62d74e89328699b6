// The Translate window's list: the rows a filter and a search let through, and moving between entries.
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
#include "ui/workspace/EntryFacts.h"
#include "ui/workspace/SessionEntries.h"
#include "ui/workspace/SuggestionFinder.h"

namespace lexmeld::ui {

using translate_window::Shown;

// The live mask wins for the current entry, so the list and the search for work see the findings
// of unsaved typing.
FindingMask TranslateWindow::findingsOf(std::size_t entry) const {
    if (m_current && *m_current == entry) {
        return m_liveMask;
    }
    return m_facts ? m_facts->mask(entry) : 0;
}

// Rows.

void TranslateWindow::refilter(bool pin) {
    m_searchScan->stop();
    m_searching = false;
    if (!m_entries) {
        return;
    }
    const std::optional<std::size_t> keep = m_current;
    std::vector<std::uint32_t> candidates;
    const bool all = m_filter.kind == EntryFilter::Kind::All;
    if (!all) {
        // Filtering reads the facts, so they must exist whenever entries are open and a filter
        // other than All is set.
        candidates = FilterEntries(*m_facts, m_filter, [this](std::size_t entry) { return stateOf(entry); });
    }
    // With a search, the candidates are the search's to look through; the rows come as it finds them.
    std::vector<std::uint32_t> toSearch;
    if (!m_search.empty()) {
        toSearch = std::move(candidates);
        m_rows.show({});
    } else if (all) {
        m_rows.showAll(m_entries->count());
    } else {
        m_rows.show(std::move(candidates));
    }
    if (keep && (pin || stillShown(*keep))) {
        // Comes after the rows were replaced, which would otherwise drop the entry again. While a
        // search runs, this may be the one row shown until the first batch arrives.
        m_rows.insert(*keep);
    } else {
        m_current.reset();
    }
    if (!m_search.empty()) {
        startSearch(std::move(toSearch), all);
    }
    if (!m_current && !m_rows.empty()) {
        m_current = m_rows.entryAt(0);
        loadCurrent();
    } else if (!m_current) {
        // With no entry to show, this empties the pane and resets the live text and findings.
        loadCurrent();
    }
    showRows();
    updateStatus();
}

// Starts a scan that hands over its hits in batches. The work function touches just what it
// captured, while the window's rows and widgets are changed by the function returned for each
// batch.
void TranslateWindow::startSearch(std::vector<std::uint32_t> candidates, bool all) {
    m_searching = true;
    auto source = std::make_shared<const std::vector<std::uint32_t>>(std::move(candidates));
    auto found = std::make_shared<std::vector<std::uint32_t>>();
    const SessionEntries* entries = m_entries.get();
    const TextSearch search = m_search;
    const std::size_t count = all ? entries->count() : source->size();
    m_searchScan->start(
        *entries, count,
        [entries, search, source, found, all](std::size_t begin, std::size_t end) {
            for (std::size_t at = begin; at < end; ++at) {
                // Without a filter the position is the entry itself and the source is empty, so it
                // must not be indexed.
                const std::size_t entry = all ? at : (*source)[at];
                if (SearchFinds(search, *entries, entry)) {
                    found->push_back(static_cast<std::uint32_t>(entry));
                }
            }
        },
        [this, found]() -> std::function<void()> {
            if (found->empty()) {
                return {};
            }
            auto batch = std::make_shared<std::vector<std::uint32_t>>(std::move(*found));
            found->clear();
            return [this, batch] {
                m_rows.append(*batch);
                // The first hits supply a current entry if the filter left none; later batches
                // leave the user's place alone.
                if (!m_current && !m_rows.empty()) {
                    m_current = m_rows.entryAt(0);
                    loadCurrent();
                }
                showRows();
            };
        });
}

void TranslateWindow::showRows() {
    // The current row is worked out anew each time, because added or removed rows may have shifted
    // it.
    m_list->setRows(m_rows.size(), [this](std::size_t row) { return rowData(row); }, currentRow());
}

EntryRow TranslateWindow::rowData(std::size_t row) const {
    const std::size_t entry = m_rows.entryAt(row);
    const bool current = m_current && *m_current == entry;
    return {.key = Shown(m_entries->key(entry)),
            .original = Shown(m_entries->original(entry)),
            .translation = current ? Shown(m_liveText) : Shown(m_entries->translation(entry)),
            .state = current ? liveState() : stateOf(entry),
            .findings = findingsOf(entry)};
}

std::optional<std::size_t> TranslateWindow::currentRow() const {
    // No value means either that there is no current entry or that it is not listed; callers have
    // to allow for both.
    return m_current ? m_rows.rowOf(*m_current) : std::nullopt;
}

bool TranslateWindow::stillShown(std::size_t entry) const {
    // The search is tried last, and just for an entry the filter takes, since it has to look
    // through the entry's text.
    return m_filter.matches(stateOf(entry), m_facts->mask(entry)) &&
           (m_search.empty() || SearchFinds(m_search, *m_entries, entry));
}

// The entry being edited stays listed while it is; once left, it goes if the filter no longer takes it.
void TranslateWindow::leaveCurrent() {
    if (!m_current || !m_entries) {
        return;
    }
    // Updates the stored state and mask that stillShown() judges by. For example, with a filter
    // for untranslated entries, an entry just translated loses its row here.
    commit();
    if (!stillShown(*m_current)) {
        m_rows.remove(*m_current);
    }
}

void TranslateWindow::moveTo(std::optional<std::size_t> entry, bool focusEditor) {
    if (!m_entries || running() || entry == m_current) {
        return;
    }
    const bool editing = focusEditor || m_pane->editor()->hasFocus();
    // Done while the old entry is still current. Afterwards its row may be gone, so row numbers
    // taken earlier no longer hold, though entry numbers do.
    leaveCurrent();
    m_current = entry;
    if (entry && !m_rows.rowOf(*entry)) {
        m_rows.insert(*entry);
    }
    loadCurrent();
    showRows();
    // An entry whose editor is disabled does not get the focus, even when it was asked for.
    if (editing && m_pane->editor()->isEnabled()) {
        m_pane->editor()->setFocus(Qt::OtherFocusReason);
    }
}

void TranslateWindow::moveToRow(std::size_t row) {
    // A row past the end is ignored, as the list may have become shorter since the row was chosen.
    if (row < m_rows.size()) {
        moveTo(m_rows.entryAt(row), false);
    }
}

void TranslateWindow::nextEntry() {
    const std::optional<std::size_t> row = currentRow();
    const std::size_t next = row ? *row + 1 : 0;
    if (next < m_rows.size()) {
        moveTo(m_rows.entryAt(next), false);
    }
}

void TranslateWindow::previousEntry() {
    const std::optional<std::size_t> row = currentRow();
    // The test for zero keeps the unsigned row from wrapping around; on the first row nothing
    // happens.
    if (row && *row > 0) {
        moveTo(m_rows.entryAt(*row - 1), false);
    }
}

std::optional<std::size_t> TranslateWindow::findNeedingWork(bool forward) const {
    const std::size_t size = m_rows.size();
    if (!m_entries || size == 0) {
        return std::nullopt;
    }
    // With 5 rows and no current one, going forward starts from 4, so the first step gives (4 + 1)
    // % 5 = 0; going back starts from 0 and gives (0 + 5 - 1) % 5 = 4.
    const std::size_t from = currentRow().value_or(forward ? size - 1 : 0);
    for (std::size_t step = 1; step <= size; ++step) {
        const std::size_t row = forward ? (from + step) % size : (from + size - step % size) % size;
        const std::size_t entry = m_rows.entryAt(row);
        // The current entry is left out even if it needs work, so a full round without another hit
        // returns no value and the callers show a note.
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

void TranslateWindow::acceptAndNext() {
    if (!m_entries || !m_current || running()) {
        return;
    }
    // A refused text stops here, before the entry is marked reviewed or left.
    if (!commit()) {
        return;
    }
    const bool reviewed = stateOf(*m_current) == EntryState::NeedsReview;
    if (reviewed) {
        try {
            m_entries->markReviewed(*m_current);
        } catch (const Error& error) {
            m_noteLabel->setText(reasonOf(error));
        }
        // Brings the counts and the facts up to date before the next entry is looked for; after an
        // error it simply records the state the entry still has.
        noteState(*m_current);
    }
    if (const std::optional<std::size_t> entry = findNeedingWork(true)) {
        // Asks for the focus in the editor, unlike the plain moves, so that the user can type on
        // at once.
        moveTo(entry, true);
    } else {
        if (reviewed) {
            loadCurrent();
        }
        m_list->updateRow(currentRow().value_or(0));
        m_noteLabel->setText(tr("No other entry needs work"));
    }
    updateStatus();
}

void TranslateWindow::setFilter(const EntryFilter& filter) {
    if (filter == m_filter || running()) {
        return;
    }
    // Goes before the filter is replaced, so the new rows are chosen with the typed text already
    // stored.
    leaveCurrent();
    m_filter = filter;
    const QSignalBlocker blockFilter(m_filterChoice);
    const QSignalBlocker blockCheck(m_checkChoice);
    m_filterChoice->setCurrentIndex(static_cast<int>(filter.kind));
    // A particular check can be chosen just while the filter is for entries with findings; a
    // filter without one puts the choice back to its first item.
    m_checkChoice->setEnabled(filter.kind == EntryFilter::Kind::WithFindings);
    if (!filter.check) {
        m_checkChoice->setCurrentIndex(0);
    }
    // The current entry is not pinned, so it stays current just if the new filter and the search
    // take it.
    refilter(false);
}

}  // namespace lexmeld::ui
