#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/CodePage.h"
#include "translate/Entry.h"
#include "translate/TranslationSession.h"

namespace lexmeld::ui {

/// What the session itself found in an entry, in a sentence of the user's language.
struct SessionFinding {
    EntryFinding::Kind kind = EntryFinding::Kind::DuplicateKey;
    std::string text;
    /// For Unencodable: the character and its 1-based place among the translation's characters.
    char32_t character = 0;
    std::size_t position = 0;
};

/// A translation session as the Translate window uses it: every read of an entry's data and every
/// change of the session goes through this class, so that the window meets the session's interface in
/// this one place. Texts are UTF-8 and handed out as copies.
///
/// Threads: every call holds the session's lock, as even a read may fill the session's caches. The
/// scans that work through the entries beside the window take the lock a slice at a time (see
/// ScanSlice) and only once the other threads have left the session alone for a moment, so that the
/// window's thread, which reads in bursts (a paint, a keystroke), hardly ever waits for them.
class SessionEntries {
public:
    /// Opens the pair. Throws lexmeld::Error as TranslationSession does.
    SessionEntries(const std::filesystem::path& original, const std::filesystem::path& translation,
                   SessionOptions options);
    ~SessionEntries();
    SessionEntries(const SessionEntries&) = delete;
    SessionEntries& operator=(const SessionEntries&) = delete;

    /// The lock a scan holds for one slice of its work, taken once the session has been left alone by
    /// the other threads for a moment; the calls the scan makes meanwhile do not count as theirs.
    class ScanSlice {
    public:
        explicit ScanSlice(const SessionEntries& entries);
        ~ScanSlice();
        ScanSlice(const ScanSlice&) = delete;
        ScanSlice& operator=(const ScanSlice&) = delete;

    private:
        std::unique_lock<std::recursive_mutex> m_lock;
    };

    /// The lock the window's thread holds for a burst of calls that must see the session as one (the
    /// scans' slices wait for it), counted as the window's.
    class Held {
    public:
        explicit Held(const SessionEntries& entries);
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        std::unique_lock<std::recursive_mutex> m_lock;
    };

    const std::filesystem::path& originalPath() const { return m_originalPath; }
    const std::filesystem::path& translationPath() const { return m_translationPath; }
    CodePage codePage() const;
    /// True while the translation does not exist on disk.
    bool isNew() const;
    /// True when a translation differs from the file's. Goes through every entry.
    bool modified() const;
    /// Why the review marks file could not be read, if it could not.
    std::optional<std::string> reviewMarksProblem() const;

    std::size_t count() const;
    /// The index of the entry with `key`; nullopt when there is none.
    std::optional<std::size_t> find(const std::string& key) const;
    /// The state of every entry, in entry order.
    std::vector<EntryState> states() const;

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
    /// The 0-based line of the original that counts for the entry; kNoLine when it lacks the key.
    std::size_t originalLine(std::size_t index) const;
    /// Why the entry cannot be edited; nullopt when it can.
    std::optional<std::string> locked(std::size_t index) const;
    /// What the session itself found (duplicate keys, continued lines, characters the code page
    /// lacks), without the findings ignored for the entry.
    std::vector<SessionFinding> findings(std::size_t index) const;
    /// An Unencodable finding for each character of `text` (UTF-8) that the translation's code page
    /// cannot hold, as the session finds them in a translation.
    std::vector<SessionFinding> unencodable(std::string_view text) const;
    /// True when the entry's translation differs from the file's.
    bool edited(std::size_t index) const;
    /// Whether the finding named `name` is ignored for the entry.
    bool ignores(std::size_t index, const std::string& name) const;

    /// How many edits an earlier session of this translation left unsaved in its journal.
    std::size_t recoverableCount() const;

    // Changes throw lexmeld::Error as the session's calls do.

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
    /// Holds the lock for a call, noting when a thread other than a scan's last came.
    std::unique_lock<std::recursive_mutex> hold() const;
    EntryView entry(std::size_t index) const;

    std::filesystem::path m_originalPath;
    std::filesystem::path m_translationPath;
    std::unique_ptr<TranslationSession> m_session;
    mutable std::recursive_mutex m_lock;
    // When a thread other than a scan's last held the lock, in steady-clock nanoseconds.
    mutable std::atomic<std::int64_t> m_lastForeground{0};
};

}  // namespace lexmeld::ui
