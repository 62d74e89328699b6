#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/CodePage.h"
#include "common/FileStatus.h"
#include "translate/FileLines.h"

namespace lexmeld {

/// A message file as read for a session: its lines byte for byte, its code page, and its keyed lines.
class MessageFile {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    /// A file of no lines and no name.
    MessageFile() = default;

    /// An empty file that does not exist yet, to be written in `codePage`.
    static MessageFile missing(std::filesystem::path path, CodePage codePage);
    /// Reads the file at `path` in `codePage`, or in the code page its text tells when not given
    /// (nullopt for a file without a byte above 0x7F). Throws lexmeld::Error when it cannot be read
    /// or its code page cannot be told, and CodePageMismatch when its text clearly reads as another
    /// code page than `codePage`, unless `trustCodePage`.
    static MessageFile read(std::filesystem::path path, std::optional<CodePage> codePage,
                            bool trustCodePage = false);

    const std::filesystem::path& path() const { return m_path; }
    /// The name messages call it by.
    std::string name() const { return m_path.filename().string(); }
    bool exists() const { return m_exists; }
    /// The file's status when it was read (the version a save may replace).
    const FileStatus& status() const { return m_status; }
    std::optional<CodePage> codePage() const { return m_codePage; }
    const FileLines& lines() const { return m_lines; }

    /// The bytes as UTF-8 text.
    std::string decode(std::string_view bytes) const;
    /// True for a line that carries a key and is not the continuation of the line above.
    bool keyed(std::size_t index) const { return !m_keys[index].empty(); }
    /// True for the keyed line that counts for its key: the last one.
    bool counts(std::size_t index) const { return m_counts[index]; }
    /// The line of `key` (UTF-8) that counts; npos when none has it.
    std::size_t lineOf(const std::string& key) const;
    /// Every keyed line with the key of line `index` (which must be keyed), in file order.
    std::vector<std::size_t> linesWithKeyOf(std::size_t index) const;
    /// The key of line `index` as UTF-8; empty for a line that is not keyed.
    const std::string& keyOf(std::size_t index) const { return m_keys[index]; }

private:
    MessageFile(std::filesystem::path path, std::string_view bytes, std::optional<CodePage> codePage);

    std::filesystem::path m_path;
    bool m_exists = false;
    FileStatus m_status;
    std::optional<CodePage> m_codePage;
    FileLines m_lines;
    // By line: its key, whether it counts, and the line before it with the same key (npos for none).
    std::vector<std::string> m_keys;
    std::vector<bool> m_counts;
    std::vector<std::size_t> m_previous;
    std::unordered_map<std::string, std::size_t> m_lastLine;
};

}  // namespace lexmeld
