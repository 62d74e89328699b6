#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace lexmeld::ui {

/// Which version of a file a buffer was loaded from: enough to tell that the file has been written,
/// replaced or removed since.
struct FileVersion {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    bool operator==(const FileVersion&) const = default;
};

/// The version of the file at `path` now; nothing when it cannot be told.
std::optional<FileVersion> CurrentVersion(const std::filesystem::path& path);

}  // namespace lexmeld::ui
