#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/CodePage.h"
#include "common/FileStatus.h"
#include "messages/KeyIndex.h"
#include "translate/FileLines.h"

namespace lexmeld {

/// The keyed lines of a file that a later line with the same key hides, and for each line that
/// counts the earlier lines with its key. Files seldom have any.
class KeyDuplicates {
public:
    /// Line `earlier` has the key of line `later`, which now counts instead of it (and of the lines
    /// `earlier` hid).
    void hide(std::size_t earlier, std::size_t later);
    /// True for a keyed line that a later one hides.
    bool hidden(std::size_t line) const { return m_hiddenSet.contains(static_cast<std::uint32_t>(line)); }
    /// The earlier lines with the key of line `counting`, ascending; none for most lines.
    const std::vector<std::uint32_t>& earlierThan(std::size_t counting) const;
    bool empty() const { return m_earlier.empty(); }
    /// The same duplicates with every line number moved as `moved` says.
    template <class Moved>
    KeyDuplicates movedBy(Moved&& moved) const {
        KeyDuplicates result;
        for (const auto& [counting, earlier] : m_earlier) {
            std::vector<std::uint32_t>& lines = result.m_earlier[static_cast<std::uint32_t>(moved(counting))];
            for (const std::uint32_t line : earlier) {
                lines.push_back(static_cast<std::uint32_t>(moved(line)));
                result.m_hiddenSet.emplace(lines.back());
            }
        }
        return result;
    }

private:
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> m_earlier;
    std::unordered_set<std::uint32_t> m_hiddenSet;
};

/// A message file as read for a session: its bytes, held once and cut into lines, its code page,
/// its status when read, and which of its keyed lines count.
class MessageFile {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    /// A file of no lines and no name.
    MessageFile() = default;
    MessageFile(MessageFile&&) = default;
    MessageFile& operator=(MessageFile&&) = default;

    /// An empty file that does not exist yet, to be written in `codePage`.
    static MessageFile missing(std::filesystem::path path, CodePage codePage);
    /// Reads the file at `path` in `codePage`, or in the code page its text tells when not given
    /// (nullopt for a file without a byte above 0x7F). Throws lexmeld::Error when it cannot be read
    /// or its code page cannot be told, and CodePageMismatch when its text clearly reads as another
    /// code page than `codePage`, unless `trustCodePage`; both name `option` as the way to choose the
    /// code page when one is given (see ChooseCodePageOrFail).
    static MessageFile read(std::filesystem::path path, std::optional<CodePage> codePage,
                            bool trustCodePage = false, std::string_view option = {});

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
    bool keyed(std::size_t index) const;
    /// The key of line `index` as the file's bytes; empty for a line that is not keyed.
    std::string_view keyBytes(std::size_t index) const;
    /// The key of line `index` as UTF-8; empty for a line that is not keyed.
    std::string keyOf(std::size_t index) const { return decode(keyBytes(index)); }

    /// Builds the index of the keyed lines by key, and finds the duplicates with it.
    void indexKeys();
    /// The line of `key` (bytes of this file) that counts; npos when none has it. Needs indexKeys().
    std::size_t lineOf(std::string_view key) const;
    /// The line that counts of the key `key` of `other` (bytes of `other`), as its text reads; npos
    /// when none has it. Needs indexKeys().
    std::size_t lineOfKeyFrom(const MessageFile& other, std::string_view key) const;
    /// lineOf() for every key at once (quicker for many); `lines` has the size of `keys`.
    void findLines(std::span<const std::string_view> keys, std::span<std::size_t> lines) const;
    /// `key` (bytes of `other`) as the bytes of this file; nullopt when this file cannot hold it.
    std::optional<std::string> keyFrom(const MessageFile& other, std::string_view key) const;

    /// True for the keyed line that counts for its key: the last one. Needs indexKeys() or
    /// setDuplicates().
    bool counts(std::size_t index) const { return keyed(index) && !m_duplicates.hidden(index); }
    /// Every keyed line with the key of line `index` (which must count), in file order.
    std::vector<std::size_t> linesWithKeyOf(std::size_t index) const;
    const KeyDuplicates& duplicates() const { return m_duplicates; }
    void setDuplicates(KeyDuplicates duplicates) { m_duplicates = std::move(duplicates); }

    /// The file as a save left it: `lines` in place of the lines, `status` as its version on disk;
    /// the key index is dropped.
    void replaceLines(FileLines lines, const FileStatus& status, KeyDuplicates duplicates);
    /// The file as a save that added no line left it: `lines` in place of the lines they name (see
    /// FileLines::replace), `status` as its version on disk. False, changing nothing, when that
    /// could change which lines continue another.
    bool replaceSomeLines(const std::vector<std::pair<std::uint32_t, LineRef>>& lines, ByteBlock block,
                          const FileStatus& status);

private:
    MessageFile(std::filesystem::path path, ByteBlock bytes, std::optional<CodePage> codePage);

    std::filesystem::path m_path;
    bool m_exists = false;
    FileStatus m_status;
    std::optional<CodePage> m_codePage;
    FileLines m_lines;
    KeyDuplicates m_duplicates;
    std::optional<KeyIndex> m_index;
};

}  // namespace lexmeld
