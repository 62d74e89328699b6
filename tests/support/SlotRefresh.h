#pragma once

#include <filesystem>

#include "ui/workspace/Workspace.h"

namespace lexmeld::testing {

/// A slot refresh in one call: its three steps one after the other on this thread, as the window runs
/// them when the file is read at once.
inline ui::ActionOutcome RefreshSlot(ui::Workspace& workspace, Side slot,
                                     const std::filesystem::path& fileName) {
    return workspace.finishRefresh(ui::Workspace::ReadSlot(workspace.requestRefresh(slot, fileName)));
}

}  // namespace lexmeld::testing
