/*
 * Pairs a file's size with its modification time, giving nothing if either query fails; the
 * error_code overloads report such failures without throwing filesystem_error.
 */
#include "ui/workspace/FileVersion.h"

#include <system_error>

namespace lexmeld::ui {

std::optional<FileVersion> CurrentVersion(const std::filesystem::path& path) {
    std::error_code error;
    FileVersion version;
    version.size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    version.modified = std::filesystem::last_write_time(path, error);
    if (error) {
        return std::nullopt;
    }
    return version;
}

}  // namespace lexmeld::ui
