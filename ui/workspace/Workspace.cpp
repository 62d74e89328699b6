#include "ui/workspace/Workspace.h"

#include <exception>

#include "preprocess/PreprocessPass.h"

namespace lexmeld::ui {

namespace {

constexpr const char* kSelectFile = "Please, select file!";
constexpr const char* kPassFailed = "Some problems 8((";
constexpr const char* kCombineFailed = "Something wrong! Check input files!";

bool& replacedFlag(ActionOutcome& outcome, SourceSlot slot) {
    return slot == SourceSlot::First ? outcome.firstSourceReplaced : outcome.secondSourceReplaced;
}

}  // namespace

const LineBuffer& Workspace::source(SourceSlot slot) const {
    return slot == SourceSlot::First ? m_firstSource : m_secondSource;
}

LineBuffer& Workspace::buffer(SourceSlot slot) {
    return slot == SourceSlot::First ? m_firstSource : m_secondSource;
}

ActionOutcome Workspace::refreshSlot(SourceSlot slot, const std::filesystem::path& fileName) {
    ActionOutcome outcome;
    try {
        if (fileName.empty()) {
            buffer(slot).clear();
        } else if (slot == SourceSlot::First) {
            m_firstSource.loadFromFile(fileName);
            m_proposedSaveName = fileName.filename();
        } else {
            m_proposedSaveName = fileName.filename();
            m_secondSource.loadFromFile(fileName);
        }
    } catch (const std::exception&) {
        // A field is refreshed on every keystroke, so a name that does not load yet is no failure.
        return outcome;
    }
    replacedFlag(outcome, slot) = true;
    return outcome;
}

ActionOutcome Workspace::preProcess(SourceSlot slot, const std::filesystem::path& fileName,
                                    const PreprocessOptions& options, const Progress& progress) {
    ActionOutcome outcome;
    if (fileName.empty()) {
        outcome.messages.push_back({kSelectFile, {}});
        return outcome;
    }
    try {
        PreProcessFile(fileName, options, progress);
    } catch (const std::exception& error) {
        outcome.messages.push_back({kPassFailed, error.what()});
    }
    // The buffer follows the file on disk either way: a failed pass has left it as it was.
    try {
        buffer(slot).loadFromFile(fileName);
    } catch (const std::exception& error) {
        outcome.messages.push_back({error.what(), {}});
        return outcome;
    }
    replacedFlag(outcome, slot) = true;
    return outcome;
}

ActionOutcome Workspace::combineAndSave(const std::filesystem::path& target, const CombineOptions& options,
                                        const Progress& progress) {
    ActionOutcome outcome;
    const bool firstWasEmpty = m_firstSource.empty();
    const bool secondWasEmpty = m_secondSource.empty();
    try {
        CombineBuffers(m_firstSource, m_secondSource, m_output, options, progress);
        outcome.firstSourceReplaced = firstWasEmpty;
        outcome.secondSourceReplaced = secondWasEmpty;
        outcome.outputReplaced = true;
        m_output.saveToFile(target);
    } catch (const std::exception& error) {
        outcome.messages.push_back({kCombineFailed, error.what()});
    }
    return outcome;
}

}  // namespace lexmeld::ui
