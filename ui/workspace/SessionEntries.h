#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/CodePage.h"
#include "translate/Entry.h"
#include "translate/TranslationSession.h"

namespace lexmeld::ui {

/// A translation session as the Translate window uses it: every read of an entry's data and every
/// change of the session goes through this class, so that the window meets the session's interface in
/// this one place. Texts are UTF-8 and handed out as copies.
///
/// Threads: only the window's thread changes the session (or a run it started while it waits), and
/// every change holds lock(). The window's thread reads without the lock; any other thread reads
/// only while holding it.
class SessionEntries {
public:
    /// Opens the pair. Throws lexmeld::Error as TranslationSession does.
    SessionEntries(const std::filesystem::path& original, const std::filesystem::path& translation,
                   SessionOptions options);
    ~SessionEntries();
    SessionEntries(const SessionEntries&) = delete;
    SessionEntries& operator=(const SessionEntries&) = delete;

    /// Held by a thread other than the window's while it reads, and by every change.
    std::mutex& lock() const { return m_lock; }

    const std::filesystem::path& originalPath() const { return m_originalPath; }
    const std::filesystem::path& translationPath() const { return m_translationPath; }
    CodePage codePage() const;
    /// True while the translation does not exist on disk.
    bool isNew() const;
    /// True when a translation differs from the file's.
    bool modified() const;
    /// Why the review marks file could not be read, if it could not.
    std::optional<std::string> reviewMarksProblem() const;

    std::size_t count() const;
    std::string key(std::size_t index) const;
    std::string field(std::size_t index) const;
    std::string original(std::size_t index) const;
    std::string translation(std::size_t index) const;
    std::vector<std::string> comments(std::size_t index) const;
    /// The previous original's text, when it differs from the original's.
    std::optional<std::string> previousOriginal(std::size_t index) const;
    std::vector<DiffPiece> originalDiff(std::size_t index) const;
    EntryState state(std::size_t index) const;
    /// True when a line of the entry is not of the shape {KEY}{FIELD}{TEXT}.
    bool raw(std::size_t index) const;
    /// True when the original has the key.
    bool hasOriginal(std::size_t index) const;
    /// Why the entry cannot be edited; nullopt when it can.
    std::optional<std::string> locked(std::size_t index) const;
    /// What the session itself found (duplicate keys, continued lines, characters the code page
    /// lacks), without the findings ignored for the entry.
    std::vector<EntryFinding> findings(std::size_t index) const;
    /// True when the entry's translation differs from the file's.
    bool edited(std::size_t index) const;
    /// Whether the finding named `name` is ignored for the entry.
    bool ignores(std::size_t index, const std::string& name) const;

    /// How many edits an earlier session of this translation left unsaved in its journal.
    std::size_t recoverableCount() const;

    // Changes: each holds lock() and throws lexmeld::Error as the session's call does.

    void edit(std::size_t index, std::string text);
    std::size_t editAll(std::vector<std::pair<std::size_t, std::string>> texts);
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    /// The entries the last change of translations touched.
    std::vector<std::size_t> lastChanged() const;
    void markReviewed(std::size_t index);
    void markNeedsReview(std::size_t index);
    /// Stops showing the finding named `name` for the entry, and keeps that for later sessions.
    void ignoreFinding(std::size_t index, const std::string& name);
    void restoreJournal();
    void discardJournal();
    /// Removes every unsaved edit from the journal: the user throws them away.
    void forgetEdits();
    /// Throws TranslationChangedError when the file changed on disk since it was read.
    void save(const SaveOptions& options);
    void reload();

private:
    const Entry& entry(std::size_t index) const;

    std::filesystem::path m_originalPath;
    std::filesystem::path m_translationPath;
    std::unique_ptr<TranslationSession> m_session;
    mutable std::mutex m_lock;
};

}  // namespace lexmeld::ui
