#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "combine/CombineRun.h"
#include "combine/LineBuffer.h"
#include "common/Progress.h"
#include "preprocess/ByteConversion.h"

namespace lexmeld::ui {

/// A source slot: a file-name field and the buffer kept in step with it.
enum class SourceSlot { First, Second };

/// A message for the user: `text`, with `detail` (empty when there is none) as its detailed text.
/// Both are bytes in the local 8-bit encoding, as file names and failure reasons come.
struct UserMessage {
    std::string text;
    std::string detail;

    bool operator==(const UserMessage&) const = default;
};

/// What an action did, for the window to show: which buffers now hold other lines (their views and
/// code page hints are out of date) and the messages, in the order they arose.
struct ActionOutcome {
    bool firstSourceReplaced = false;
    bool secondSourceReplaced = false;
    bool outputReplaced = false;
    std::vector<UserMessage> messages;

    bool sourceReplaced(SourceSlot slot) const {
        return slot == SourceSlot::First ? firstSourceReplaced : secondSourceReplaced;
    }
};

/// The desktop program's state apart from its controls: the two source buffers, the output buffer
/// and the file name proposed for saving, with the rules of each user action.
///
/// Each action is one call that takes everything it needs as values, asks the user nothing, reports
/// progress only through `progress` and returns what to show. It may therefore run on another
/// thread, as long as nothing else uses the workspace until it returns.
class Workspace {
public:
    const LineBuffer& source(SourceSlot slot) const;
    const LineBuffer& output() const { return m_output; }
    /// The name, without folder, of the source file named last (empty before any).
    const std::filesystem::path& proposedSaveName() const { return m_proposedSaveName; }

    /// Brings a slot's buffer in step with its file name: an empty name clears the buffer, another one
    /// loads the file. The first slot proposes the name once its file has loaded; the second proposes
    /// it before loading, so a name that does not load is proposed all the same. A failure is never
    /// reported: the buffer keeps its lines then.
    ActionOutcome refreshSlot(SourceSlot slot, const std::filesystem::path& fileName);

    /// "PreProcess": rewrites the file in place, then reloads the slot's buffer from it whether the
    /// pass succeeded or not. An empty name only asks for a file. A failed pass leaves the progress
    /// where it was and reports "Some problems 8(("; a failed reload reports its own reason.
    ActionOutcome preProcess(SourceSlot slot, const std::filesystem::path& fileName,
                             const PreprocessOptions& options, const Progress& progress = {});

    /// "Combine", once the output file is chosen: fills the output buffer from the two sources (an
    /// empty source receives a copy of the other) and saves it to `target`. Both sources empty, or a
    /// failed save, reports "Something wrong! Check input files!"; the output buffer keeps the lines
    /// it holds at that point and nothing is saved.
    ActionOutcome combineAndSave(const std::filesystem::path& target, const CombineOptions& options,
                                 const Progress& progress = {});

private:
    LineBuffer& buffer(SourceSlot slot);

    LineBuffer m_firstSource;
    LineBuffer m_secondSource;
    LineBuffer m_output;
    std::filesystem::path m_proposedSaveName;
};

}  // namespace lexmeld::ui
