#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/CodePage.h"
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

/// An original and its translation open for editing: the entries aligned by key, the edits with
/// their undo history, the journal that keeps them safe, and the save that changes only what was
/// edited. Texts are UTF-8; the translation's code page is used only when saving.
class TranslationSession {
public:
    /// Reads both files (the translation may be missing). Throws lexmeld::Error when a file cannot be
    /// read or its code page cannot be told.
    TranslationSession(std::filesystem::path original, const std::filesystem::path& translation,
                       SessionOptions options = {});

    const std::vector<Entry>& entries() const { return m_entries; }
    /// The code page the translation is saved in.
    CodePage codePage() const { return m_codePage; }
    /// True while the translation does not exist on disk.
    bool isNew() const { return !m_translation.exists(); }
    /// True when an entry's translation differs from the file's.
    bool modified() const;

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

    /// The edits a journal left by an earlier session of this translation holds (the last text of
    /// each key that differs from the file's).
    const std::vector<JournalRecord>& recoverable() const { return m_recoverable; }
    /// Applies recoverable() as one step; keys the pair no longer has are passed over.
    void restoreJournal();
    /// Forgets recoverable() and removes the earlier session's journal; the edits of this session
    /// stay kept.
    void discardJournal();
    /// Removes the journal with recoverable() and this session's unsaved edits, for a user who throws
    /// the edits away: the next session is offered none of them. The texts stay as they are.
    void forgetEdits();

    /// Writes the translation through the file layer (replaced in one step, its attributes kept)
    /// and removes the journal. Throws TranslationChangedError when the file was changed on disk
    /// since it was read, and lexmeld::Error, leaving the file as it was, when it cannot be written
    /// or a translation holds a character the code page cannot hold (unless substituted).
    void save(const SaveOptions& options = {});
    /// Reads both files anew and applies this session's edits to them by key, as one step of a new
    /// history. Throws lexmeld::Error as the constructor does.
    void reload();

private:
    void load();
    void apply(const EditStep& step, bool forward);
    void record(const EditStep& step);
    void keep(const std::vector<JournalRecord>& records);
    void applyRecords(const std::vector<JournalRecord>& records);
    void updateEntry(Entry& entry);
    void applyMarks(std::vector<Entry>& entries) const;
    void writeMarks();
    void checkEncodable() const;
    std::vector<JournalRecord> unsavedEdits() const;
    const Entry& editable(std::size_t index) const;

    std::filesystem::path m_originalPath;
    std::filesystem::path m_translationPath;
    SessionOptions m_options;
    MessageFile m_original;
    MessageFile m_translation;
    CodePage m_codePage = CodePage::Win1251;
    std::vector<Entry> m_entries;
    EditHistory m_history;
    Journal m_journal;
    std::vector<JournalRecord> m_recoverable;
    ReviewMarks m_marks;
    std::optional<std::string> m_marksProblem;
    std::vector<std::size_t> m_lastChanged;
};

}  // namespace lexmeld
