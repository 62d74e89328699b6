#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/FileDescriptor.h"

namespace lexmeld {

/// A file that only grows, each append on disk before append() returns, for records that must
/// outlive a crash or a kill. Created readable by its owner only; a link is never followed. While a
/// DurableLog has the file open it holds a shared advisory lock on it (see held()), which the
/// system lets go when the process ends, however it ends.
class DurableLog {
public:
    /// Opens the file at `path` for appending, creating it (and the folders above it) when missing. Throws
    /// lexmeld::Error: cannot open "x" for writing: <reason>.
    explicit DurableLog(std::filesystem::path path);

    /// Writes `bytes` at the end and flushes them to disk. Throws lexmeld::Error: cannot write "x":
    /// <reason>; what was appended before stays.
    void append(std::string_view bytes);

    const std::filesystem::path& path() const { return m_path; }

    /// Every byte of the file at `path`; nullopt when there is no such file. Throws lexmeld::Error
    /// when it cannot be read.
    static std::optional<std::string> readIfExists(const std::filesystem::path& path);
    /// True while a DurableLog, in this process or another, has the file at `path` open; false for a
    /// log left behind by one that was closed or killed, and for no file.
    static bool held(const std::filesystem::path& path);
    /// Removes the file at `path`; nothing when it is missing. Throws lexmeld::Error: cannot remove
    /// "x": <reason>.
    static void remove(const std::filesystem::path& path);

private:
    std::filesystem::path m_path;
    FileDescriptor m_file;
};

}  // namespace lexmeld
