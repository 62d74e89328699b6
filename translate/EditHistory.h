#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lexmeld {

/// One entry's translation before and after a change.
struct TextChange {
    std::size_t entry = 0;
    std::string before;
    std::string after;
};

/// The changes an edit or a batch operation made, undone and redone as one.
using EditStep = std::vector<TextChange>;

/// The steps made, for undo and redo; a new step drops the steps undone before it.
class EditHistory {
public:
    void record(EditStep step);
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    /// The step to undo (its changes are to be reverted, last first); empty when there is none.
    EditStep undo();
    /// The step to redo; empty when there is none.
    EditStep redo();
    void clear();

private:
    std::vector<EditStep> m_steps;
    std::size_t m_done = 0;
};

}  // namespace lexmeld
