#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/CodePage.h"
#include "translate/Alignment.h"
#include "translate/EditHistory.h"
#include "translate/Entry.h"
#include "translate/Journal.h"
#include "translate/MessageFile.h"
#include "translate/ReviewMarks.h"
#include "translate/Suggestions.h"
#include "translate/TranslationWriter.h"

namespace lexmeld {

struct SessionOptions {
    /// The original's code page; told from its text when not set.
    std::optional<CodePage> originalCodePage;
    /// The translation's code page; when not set, told from its text, and a new translation takes
    /// the original's.
    std::optional<CodePage> translationCodePage;
    /// Read the files in the code pages chosen above even where their text clearly reads as another;
    /// otherwise such a file fails with CodePageMismatch.
    bool trustChosenCodePages = false;
    /// The version of the original the translation was made from: entries whose original text it
    /// holds otherwise get that text and its word diff, and translated ones need review.
    std::optional<std::filesystem::path> previousOriginal;
    /// Where the journal is kept; Journal::defaultFolder() when not set.
    std::optional<std::filesystem::path> journalFolder;
};

struct SaveOptions {
    /// Replace typographic characters the code page lacks, as po2msg --substitute does; otherwise a
    /// save with such characters is refused.
    bool substitute = false;
    /// What a new translation holds for keys without a translation.
    UntranslatedLines untranslated = UntranslatedLines::Original;
};

class TranslationSession;

/// One entry of a session: a key of the original and its translation, read from the files' bytes
/// when asked for (texts are UTF-8). Cheap to make and to copy; valid while the session lives, and
/// it shows the entry as the session has it at the time of each call. A row of a list asks for
/// what it shows and nothing else.
class EntryView {
public:
    /// The entry's place in the session (0 to size() - 1).
    std::size_t index() const { return m_index; }
    std::string key() const;
    /// The FIELD of the line (the original's; the translation's for an obsolete key).
    std::string field() const;
    /// The comment lines directly above the original's line, as they stand.
    std::vector<std::string> comments() const;
    /// The original's TEXT; for a line of another shape than {KEY}{FIELD}{TEXT}, all after the key.
    std::string original() const;
    /// The translation as edited; for a line of another shape, all after the key.
    std::string translation() const;
    /// The translation as the file on disk holds it.
    std::string saved() const;
    /// True when translation() differs from saved().
    bool modified() const;
    /// The text of the previous original, when one was given and its text of the key differs.
    std::optional<std::string> previousOriginal() const;
    /// How the previous original's text became original(), word by word; empty when it did not change.
    std::vector<DiffPiece> originalDiff() const;
    EntryState state() const;
    /// One of the lines is not of the shape {KEY}{FIELD}{TEXT}: the texts are all after the key.
    bool raw() const;
    /// The 0-based lines that count in each file; kNoLine when the file lacks the key.
    std::size_t originalLine() const;
    std::size_t translationLine() const;
    /// Duplicate keys and continued lines of both files, then characters the code page lacks; the
    /// kinds the translator chose to ignore for this key are left out.
    std::vector<EntryFinding> findings() const;
    /// Why the entry cannot be edited; nullopt when it can.
    std::optional<std::string> locked() const;

private:
    friend class TranslationSession;
    EntryView(const TranslationSession& session, std::size_t index) : m_session(&session), m_index(index) {}

    const TranslationSession* m_session;
    std::size_t m_index;
};

/// An original and its translation open for editing: the entries aligned by key, the edits with
/// their undo history, the journal that keeps them safe, and the save that changes only what was
/// edited. Texts are UTF-8; the translation's code page is used only when saving.
///
/// The session holds each file's bytes once and reads an entry's texts from them when asked: an
/// entry costs a few bytes however long its texts are, and only edited translations are held as
/// texts of their own. One thread at a time: the const calls fill caches (an entry's state, the
/// suggestions' index) as they go.
class TranslationSession {
public:
    /// Reads both files (the translation may be missing). Throws lexmeld::Error when a file cannot be
    /// read or its code page cannot be told. The session keeps a journal of its own: another session
    /// open on the same translation never writes or removes it, and a session opened later offers
    /// the edits of every journal of the translation (see recoverable()).
    TranslationSession(std::filesystem::path original, const std::filesystem::path& translation,
                       SessionOptions options = {});

    /// How many entries there are: the original's keys, then the keys only the translation has.
    std::size_t size() const { return m_pair.size(); }
    /// Entry `index` (0 to size() - 1; std::out_of_range otherwise).
    EntryView entry(std::size_t index) const;
    /// The index of the entry with `key` (UTF-8); nullopt when there is none.
    std::optional<std::size_t> find(std::string_view key) const;

    /// The code page the translation is saved in.
    CodePage codePage() const { return m_codePage; }
    /// True while the translation does not exist on disk.
    bool isNew() const { return !m_pair.translation().exists(); }
    /// True when an entry's translation differs from the file's.
    bool modified() const { return !m_edited.empty(); }

    /// Sets the translation of entry `index`, as one step of the history. Throws lexmeld::Error,
    /// changing nothing, for a locked entry or a text no translation may hold (see RefusedText).
    void edit(std::size_t index, std::string text);
    /// Sets the translations of several entries (index and text) as one step; entries whose text does
    /// not change are passed over. Returns how many changed. Throws lexmeld::Error, changing nothing,
    /// as edit() does for any of them.
    std::size_t editAll(std::vector<std::pair<std::size_t, std::string>> texts);
    /// Replaces every `find` in the translations of the entries that can be edited by `replacement`,
    /// as one step; returns how many entries changed. Throws lexmeld::Error, changing nothing, when
    /// `find` is empty or a result is a text no translation may hold.
    std::size_t replaceAll(std::string_view find, std::string_view replacement);
    /// Gives each untranslated entry that can be edited its first suggestion (only an exact one when
    /// `exactOnly`), as one step; returns how many entries got one.
    std::size_t fillUntranslated(bool exactOnly = true);
    /// The translations given elsewhere in the pair to entry `index`'s original text.
    std::vector<Suggestion> suggestions(std::size_t index) const;
    /// Marks entry `index`, when translated, as to be looked at again; an edit clears the mark. The
    /// mark is kept in the review marks file (see ReviewMarks). Throws lexmeld::Error, with the entry
    /// marked, when that file cannot be written.
    void markNeedsReview(std::size_t index);
    /// Clears the mark of entry `index` and keeps that its translation was looked at against the
    /// original as it is now: opened again, it is not marked until the original changes. Throws as
    /// markNeedsReview() does.
    void markReviewed(std::size_t index);
    /// Stops showing entry `index` the findings of `kind` and keeps that in the review marks file.
    /// Throws as markNeedsReview() does.
    void ignoreFindings(std::size_t index, EntryFinding::Kind kind);
    /// Stops showing entry `index` the finding named `name` (a check's name, such as "printf") and
    /// keeps that in the review marks file. Throws as markNeedsReview() does.
    void ignoreFinding(std::size_t index, const std::string& name);
    /// Whether the finding named `name` is not to be shown for entry `index`.
    bool ignores(std::size_t index, const std::string& name) const;
    /// Why the review marks file could not be read ("FILE:LINE: ..."): the session went on without
    /// its marks, and the next mark replaces the file. nullopt when it was read or is missing.
    const std::optional<std::string>& reviewMarksProblem() const { return m_marksProblem; }

    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    void undo();
    void redo();
    /// The entries whose translation the last edit, batch operation, undo, redo or restore changed.
    const std::vector<std::size_t>& lastChanged() const { return m_lastChanged; }

    /// The edits the journals of earlier sessions of this translation hold, and of sessions still
    /// open on it (the last text of each key that differs from the file's).
    const std::vector<JournalRecord>& recoverable() const { return m_recoverable; }
    /// Applies recoverable() as one step; keys the pair no longer has are passed over.
    void restoreJournal();
    /// Forgets recoverable() and removes the journals of earlier sessions that have ended (those of
    /// sessions still open stay); the edits of this session stay kept.
    void discardJournal();
    /// Removes the journals with recoverable() and this session's unsaved edits, for a user who throws
    /// the edits away: the next session is offered none of them (those of other sessions still open
    /// stay). The texts stay as they are.
    void forgetEdits();

    /// Writes the translation through the file layer (replaced in one step, its attributes kept)
    /// and removes its journal and those of earlier sessions that have ended. The lines not edited are
    /// written from the bytes read, in long runs. Throws TranslationChangedError when the file was changed on
    /// disk since it was read, and lexmeld::Error, leaving the file as it was, when it cannot be written or a
    /// translation holds a character the code page cannot hold (unless substituted).
    void save(const SaveOptions& options = {});
    /// Reads both files anew and applies this session's edits to them by key, as one step of a new
    /// history. Throws lexmeld::Error as the constructor does, leaving the session as it was.
    void reload();

private:
    friend class EntryView;

    struct Loaded;
    Loaded load() const;
    void adopt(Loaded loaded);
    std::string translationOf(std::size_t index) const;
    EntryState stateOf(std::size_t index) const;
    void setState(std::size_t index, EntryState state);
    bool originalChanged(std::size_t index) const;
    void apply(const EditStep& step, bool forward);
    void record(const EditStep& step);
    void keep(const std::vector<JournalRecord>& records);
    void setTranslation(std::size_t index, std::string text);
    void writeMarks();
    void checkEncodable() const;
    std::vector<JournalRecord> unsavedEdits() const;
    void applyRecords(const std::vector<JournalRecord>& records);
    void requireIndex(std::size_t index) const;
    std::size_t editable(std::size_t index) const;
    const SuggestionIndex& suggestionIndex() const;
    bool keepSavedLines(WrittenTranslation& written, const FileStatus& status);
    /// The keys of the entries that need review, to keep them so through a new reading of the files.
    std::vector<std::string> keysToReview() const;
    void keepToReview(const std::vector<std::string>& keys);
    void removeEarlierJournals();

    std::filesystem::path m_originalPath;
    std::filesystem::path m_translationPath;
    SessionOptions m_options;
    CodePage m_codePage = CodePage::Win1251;
    AlignedPair m_pair;
    std::optional<MessageFile> m_previous;
    // By entry: its state (kUnresolved until first asked for, as it depends on its translation and
    // the review marks) and flags (see TranslationSession.cpp).
    mutable std::vector<std::uint8_t> m_status;
    // The translations that differ from the file's, by entry.
    std::unordered_map<std::uint32_t, std::string> m_edited;
    // Entries an edit, undo or redo went through since the last save: their review mark was cleared.
    std::vector<std::uint32_t> m_touched;
    mutable std::optional<SuggestionIndex> m_suggestions;
    EditHistory m_history;
    Journal m_journal;
    // The journals of earlier (or other open) sessions of the translation, read when it was opened.
    std::vector<std::filesystem::path> m_earlierJournals;
    std::vector<JournalRecord> m_recoverable;
    ReviewMarks m_marks;
    std::optional<std::string> m_marksProblem;
    std::vector<std::size_t> m_lastChanged;
};

}  // namespace lexmeld
