/*
 * Keeps all steps in one vector split at m_done: those before it can be undone, those from it on
 * redone, so undo and redo only move the split.
 */
#include "translate/EditHistory.h"

namespace lexmeld {

void EditHistory::record(EditStep step) {
    if (step.empty()) {
        return;
    }
    // With 5 steps and m_done at 3, the last two are dropped here.
    m_steps.resize(m_done);
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
}

EditStep EditHistory::undo() {
    if (!canUndo()) {
        return {};
    }
    return m_steps[--m_done];
}

EditStep EditHistory::redo() {
    if (!canRedo()) {
        return {};
    }
    return m_steps[m_done++];
}

void EditHistory::clear() {
    m_steps.clear();
    m_done = 0;
}

}  // namespace lexmeld
