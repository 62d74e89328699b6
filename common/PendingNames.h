#pragma once

// The file layer's list of new files that exist under a name of their own but are not yet in place,
// so that a signal handler can remove them; not for use outside common/.

#include <filesystem>

namespace lexmeld::detail {

/// Records `path` (made absolute) as a name to remove when the process is ended by a signal; returns
/// the entry to pass to DropPendingName, or -1 when it cannot be recorded (the list is full or the
/// path too long), in which case the file is only removed the usual way.
int AddPendingName(const std::filesystem::path& path) noexcept;
/// Forgets the entry `entry` (nothing for -1).
void DropPendingName(int entry) noexcept;
/// Removes every recorded file; async-signal-safe.
void RemovePendingNames() noexcept;

}  // namespace lexmeld::detail
