#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/DurableLog.h"

namespace lexmeld {

/// An entry's translation as an edit left it.
struct JournalRecord {
    std::string key;
    std::string text;
};

/// The edits made to one translation and not yet saved, kept on disk as they are made so that a
/// crash or a kill loses none of them.
class Journal {
public:
    /// The folder journals are kept in: $XDG_STATE_HOME/lexmeld, or ~/.local/state/lexmeld.
    static std::filesystem::path defaultFolder();
    /// The journal of the translation at `translation` (an absolute path) in `folder`; its name is
    /// made from a hash of the path, never from the path itself.
    static std::filesystem::path pathFor(const std::filesystem::path& folder,
                                         const std::filesystem::path& translation);

    /// A journal of its own for one session of the translation at `translation` in `folder`: the
    /// name pathFor() gives with a random part before ".journal", so that two sessions of one
    /// translation never write, or remove, each other's.
    static std::filesystem::path sessionPathFor(const std::filesystem::path& folder,
                                                const std::filesystem::path& translation);
    /// The journals of the translation at `translation` in `folder` (pathFor() and every
    /// sessionPathFor()), oldest first.
    static std::vector<std::filesystem::path> journalsOf(const std::filesystem::path& folder,
                                                         const std::filesystem::path& translation);
    /// True while a session holds the journal at `path` (see append()); a journal left by a session
    /// that ended, or was killed, is held by none.
    static bool inUse(const std::filesystem::path& path);

    explicit Journal(std::filesystem::path path) : m_path(std::move(path)) {}

    /// The records the journal holds, in the order they were made; a record cut off by a crash is
    /// left out. Empty when there is no journal. Throws lexmeld::Error when it cannot be read.
    std::vector<JournalRecord> read() const;
    /// Appends the records and flushes them to disk before returning; from the first append until
    /// remove() the journal is held (see inUse()). Throws lexmeld::Error.
    void append(const std::vector<JournalRecord>& records);
    /// Removes the journal. Throws lexmeld::Error.
    void remove();

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::unique_ptr<DurableLog> m_log;
};

}  // namespace lexmeld
