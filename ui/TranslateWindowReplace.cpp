// The Translate window's replace: the entries it will change, and the change as one step.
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
    // Each batch of the scan ends in another call of this method. While the find text,
    // replacement, options and m_changes are those of the plan, such a call only refreshes the
    // preview; a difference in one of them starts a new plan.
    const bool stale = !m_plan || m_plan->changes != m_changes || m_plan->find != m_replaceBar->findText() ||
                       m_plan->replacement != m_replaceBar->replacement() ||
                       m_plan->options != m_replaceBar->options();
    if (stale) {
        // The scan reads the entries, so it stops before commit(). m_changes is read after
        // commit(), or a change made there would make the new plan stale at once.
        m_replaceScan->stop();
        commit();
        m_plan = std::make_shared<Plan>();
        m_plan->changes = m_changes;
        m_plan->find = m_replaceBar->findText();
        m_plan->replacement = m_replaceBar->replacement();
        m_plan->options = m_replaceBar->options();
        const TextSearch search(m_plan->find.toStdString(), m_plan->options);
        if (!search.empty()) {
            // The scan gets a bare pointer and owns nothing, so m_entries must stay alive until
            // the scan has stopped or ended.
            const SessionEntries* entries = m_entries.get();
            const std::string replacement = m_plan->replacement.toStdString();
            // Both scan callbacks share this list: the first adds to it, the second empties it
            // into a batch.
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
                        // An entry that comes out unchanged is not listed, so replacing “a” by “a”
                        // lists nothing.
                        if (replaced != text) {
                            found->emplace_back(entry, std::move(replaced));
                        }
                    }
                },
                [this, found, plan]() -> std::function<void()> {
                    auto batch = std::make_shared<std::vector<std::pair<std::size_t, std::string>>>(std::move(*found));
                    // A vector that was moved from has no promised content; clearing it makes the
                    // next batch start empty.
                    found->clear();
                    return [this, batch, plan] {
                        // The batch goes to the plan its scan was started for, so a late one
                        // cannot mix into a newer m_plan.
                        plan->texts.insert(plan->texts.end(), std::make_move_iterator(batch->begin()),
                                           std::make_move_iterator(batch->end()));
                        planReplace();
                    };
                });
        } else {
            m_plan->complete = true;
        }
    }
    // The row callback keeps its own hold on the plan, as m_plan may be replaced while the preview
    // still asks for rows.
    const std::shared_ptr<Plan> plan = m_plan;
    m_replaceBar->setPreview(
        plan->texts.size(),
        [this, plan](std::uint64_t row) {
            const auto& [entry, after] = plan->texts[static_cast<std::size_t>(row)];
            // One arg() call with all three texts fills the places in a single pass, so a “%2”
            // inside a translation stays as it is.
            return QStringLiteral("{%1}  %2  →  %3")
                .arg(Shown(m_entries->key(entry)), Shown(m_entries->translation(entry)), Shown(after));
        },
        plan->complete);
}

void TranslateWindow::replaceAll() {
    if (!m_entries || running() || !m_plan || !m_plan->complete) {
        return;
    }
    commit();
    // If commit() moved m_changes on, the listed texts may no longer fit the entries: the list is
    // made anew and nothing is replaced in this call.
    if (m_plan->changes != m_changes) {
        planReplace();
        return;
    }
    // A copy, because the run moves the texts away while the preview still reads those of the
    // plan.
    auto texts = std::make_shared<std::vector<std::pair<std::size_t, std::string>>>(m_plan->texts);
    startRun([this, texts] { m_entries->editAll(std::move(*texts)); },
             [this](const ActionOutcome& outcome) {
                 if (!outcome.messages.empty()) {
                     showFailure(tr("Nothing was replaced."), QString::fromStdString(outcome.messages[0].detail));
                     return;
                 }
                 const std::vector<std::size_t> changed = m_entries->lastChanged();
                 m_noteLabel->setText(tr("Entries changed by the replace: %1").arg(changed.size()));
                 afterChange(changed);
                 planReplace();
             });
}

}  // namespace lexmeld::ui
