/*
 * Holds an open translation: the aligned pair of files, the unsaved edits, the undo history, a
 * crash journal and the review marks. load() reads the files without touching the session, and
 * adopt() swaps the result in and resets what is numbered by entry. Edits pass through record()
 * and apply(), which set the texts and then journal them. save() writes through an atomic file,
 * then patches the pair to match or reads the file again. Across a reload, edits and review states
 * are carried by key, since entry numbers may change.
 */
#include "translate/TranslationSession.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FileStatus.h"
#include "translate/EntryEncoder.h"
#include "translate/OriginalChanges.h"
#include "translate/TextRules.h"
#include "translate/TranslationChangedError.h"

namespace lexmeld {
namespace {

// m_status: the low three bits are the EntryState, or kUnresolved until it is first asked for; the
// next bit says that the previous original has another text for the key.
constexpr std::uint8_t kStateBits = 0x07;
// Equal to the whole mask, so no EntryState stored in these bits may have the value 7.
constexpr std::uint8_t kUnresolved = 0x07;
constexpr std::uint8_t kOriginalChanged = 0x08;

/// Whether the file at `path` is still the version `file` read (or still missing, for a new one).
bool Unchanged(const MessageFile& file) {
    std::optional<FileStatus> now;
    try {
        now = RegularFileStatus(file.path());
    } catch (const Error&) {
        // No status could be had. That counts as unchanged only if the file was missing when it
        // was opened and there is still nothing at the path, which comparing the path with itself
        // tells.
        return !file.exists() && !SameFile(file.path(), file.path());
    }
    // A file that has appeared where there was none counts as changed too.
    return file.exists() && now->sameVersionAs(file.status());
}

/// The name a finding of `kind` has in the review marks file.
std::string FindingName(EntryFinding::Kind kind) {
    // These names are stored in the side file and compared as text, so renaming one would orphan
    // the marks already written with it.
    switch (kind) {
        case EntryFinding::Kind::DuplicateKey:
            return "duplicate-key";
        case EntryFinding::Kind::ContinuedLine:
            return "continued-line";
        case EntryFinding::Kind::Unencodable:
            break;
    }
    return "unencodable";
}

/// The position of `line` once a line was added before each of `addedBefore` (ascending).
std::size_t Moved(const std::vector<std::uint32_t>& addedBefore, std::size_t line) {
    return line + static_cast<std::size_t>(std::upper_bound(addedBefore.begin(), addedBefore.end(), line) -
                                           addedBefore.begin());
}

}  // namespace

// What adopt() needs to replace the session's content in one go. It is filled completely before
// the session changes, by load() or by save() after a reread.
struct TranslationSession::Loaded {
    AlignedPair pair;
    std::optional<MessageFile> previous;
    std::vector<std::uint32_t> changed;
    CodePage codePage = CodePage::Win1251;
};

// ---- EntryView -------------------------------------------------------------------------------------

std::string EntryView::key() const {
    return m_session->m_pair.key(m_index);
}

std::string EntryView::field() const {
    return m_session->m_pair.field(m_index);
}

std::vector<std::string> EntryView::comments() const {
    return m_session->m_pair.comments(m_index);
}

std::string EntryView::original() const {
    return m_session->m_pair.original(m_index);
}

std::string EntryView::translation() const {
    return m_session->translationOf(m_index);
}

std::string EntryView::saved() const {
    return m_session->m_pair.saved(m_index);
}

bool EntryView::modified() const {
    return m_session->m_edited.contains(static_cast<std::uint32_t>(m_index));
}

std::optional<std::string> EntryView::previousOriginal() const {
    // The flag is set only from a comparison with the previous original, so m_previous holds a
    // file whenever this test passes.
    if (!m_session->originalChanged(m_index)) {
        return std::nullopt;
    }
    return PreviousText(*m_session->m_previous, m_session->m_pair, m_index);
}

std::vector<DiffPiece> EntryView::originalDiff() const {
    const std::optional<std::string> previous = previousOriginal();
    return previous ? DiffWords(*previous, original()) : std::vector<DiffPiece>();
}

EntryState EntryView::state() const {
    return m_session->stateOf(m_index);
}

bool EntryView::raw() const {
    return m_session->m_pair.raw(m_index);
}

std::size_t EntryView::originalLine() const {
    return m_session->m_pair.originalLine(m_index);
}

std::size_t EntryView::translationLine() const {
    return m_session->m_pair.translationLine(m_index);
}

std::vector<EntryFinding> EntryView::findings() const {
    const TranslationSession& session = *m_session;
    std::vector<EntryFinding> findings = session.m_pair.lineFindings(m_index);
    // Only an edited text is checked here; a saved one was decoded from the translation file's own
    // code page.
    if (modified()) {
        for (EntryFinding& finding : UnencodableCharacters(translation(), session.m_codePage)) {
            findings.push_back(std::move(finding));
        }
    }
    // The key is fetched only when there is both a finding to drop and a mark that could drop it.
    if (!findings.empty() && !session.m_marks.empty()) {
        const std::string name = key();
        std::erase_if(findings, [&session, &name](const EntryFinding& finding) {
            return session.m_marks.ignored(name, FindingName(finding.kind));
        });
    }
    return findings;
}

std::optional<std::string> EntryView::locked() const {
    const std::optional<Text> reason = m_session->m_pair.lockedReason(m_index);
    return reason ? std::optional<std::string>(reason->translated()) : std::nullopt;
}

// ---- TranslationSession ----------------------------------------------------------------------------

TranslationSession::TranslationSession(std::filesystem::path original,
                                       const std::filesystem::path& translation, SessionOptions options)
    : m_originalPath(std::move(original)),
      m_translationPath(std::filesystem::absolute(translation)),
      m_options(std::move(options)),
      m_journal(Journal::sessionPathFor(m_options.journalFolder.value_or(Journal::defaultFolder()),
                                        m_translationPath)) {
    // An unreadable marks file does not keep the translation from opening: the session starts
    // without marks and the reason is kept in m_marksProblem.
    try {
        m_marks = ReviewMarks::read(ReviewMarks::pathFor(m_translationPath));
    } catch (const Error& error) {
        m_marksProblem = error.what();
    }
    // Has to come before the journals are compared, as find() and translationOf() below work on
    // the loaded pair.
    adopt(load());
    // The latest text of each key wins, while `order` keeps the keys as they first appeared:
    // records A=1, B=2, A=3 give A=3, then B=2.
    std::unordered_map<std::string, std::string> last;
    std::vector<std::string> order;
    const std::filesystem::path folder = m_journal.path().parent_path();
    for (const std::filesystem::path& path : Journal::journalsOf(folder, m_translationPath)) {
        for (JournalRecord& record : Journal(path).read()) {
            if (!last.contains(record.key)) {
                order.push_back(record.key);
            }
            last[record.key] = std::move(record.text);
        }
        m_earlierJournals.push_back(path);
    }
    for (const std::string& key : order) {
        const std::optional<std::size_t> entry = find(key);
        // Only what differs from the present text is offered. A key that is no longer in the pair
        // is offered as well, though applyRecords() skips it when restoring.
        if (!entry || translationOf(*entry) != last[key]) {
            m_recoverable.push_back({key, last[key]});
        }
    }
}

TranslationSession::Loaded TranslationSession::load() const {
    // Everything is read before anything is replaced, so that a failed reload leaves the session as it was.
    MessageFile original =
        MessageFile::read(m_originalPath, m_options.originalCodePage, m_options.trustChosenCodePages);
    MessageFile translation;
    try {
        translation = MessageFile::read(m_translationPath, m_options.translationCodePage,
                                        m_options.trustChosenCodePages);
    } catch (const Error&) {
        // A translation that is there but cannot be read must not be mistaken for a missing one,
        // or the session would treat it as a new file.
        if (SameFile(m_translationPath, m_translationPath)) {
            throw;
        }
        // A new file takes the chosen code page, otherwise the original's; neither is known when
        // none was chosen and the original is ASCII.
        const std::optional<CodePage> codePage =
            m_options.translationCodePage ? m_options.translationCodePage : original.codePage();
        if (!codePage) {
            throw Error(
                TrText("cannot tell which code page the new translation %1 is to be written in, as the "
                       "original is ASCII; choose dos866, win1251 or koi8r",
                       {m_translationPath.filename().string()}));
        }
        translation = MessageFile::missing(m_translationPath, *codePage);
    }
    if (!translation.codePage()) {
        // An ASCII translation: written in the original's code page, unless one is chosen.
        if (!original.codePage()) {
            throw Error(
                TrText("cannot tell which code page %1 is to be written in, as both files are ASCII; "
                       "choose dos866, win1251 or koi8r",
                       {m_translationPath.filename().string()}));
        }
        // Read again with the original's code page given as a trusted choice, because the code
        // below dereferences codePage() and needs it to be set.
        translation = MessageFile::read(m_translationPath, original.codePage(), true);
    }
    Loaded loaded;
    // Taken before the move on the next line, after which `translation` no longer holds the file.
    loaded.codePage = *translation.codePage();
    loaded.pair = AlignedPair(std::move(original), std::move(translation));
    if (m_options.previousOriginal) {
        loaded.previous = MessageFile::read(*m_options.previousOriginal, m_options.originalCodePage,
                                            m_options.trustChosenCodePages);
        // Originals are compared by key, so the keys are indexed before the comparison.
        loaded.previous->indexKeys();
        loaded.changed = ChangedOriginals(*loaded.previous, loaded.pair);
    }
    return loaded;
}

// Replaces the pair and drops what refers to its entries by number: states, edits, touched entries
// and the suggestion index. The undo history also holds entry numbers but is left alone here;
// save() and reload() decide whether to clear it.
void TranslationSession::adopt(Loaded loaded) {
    m_codePage = loaded.codePage;
    m_pair = std::move(loaded.pair);
    m_previous = std::move(loaded.previous);
    // No state is worked out here, which keeps opening cheap; stateOf() does it on demand. An
    // entry with a changed original starts as 0x07 | 0x08 = 0x0F.
    m_status.assign(m_pair.size(), kUnresolved);
    for (const std::uint32_t entry : loaded.changed) {
        m_status[entry] |= kOriginalChanged;
    }
    m_edited.clear();
    m_touched.clear();
    m_suggestions.reset();
}

EntryView TranslationSession::entry(std::size_t index) const {
    // Throws a standard exception for a caller's mistake, unlike requireIndex(), whose Error
    // carries a message for the user.
    if (index >= size()) {
        throw std::out_of_range("no entry " + std::to_string(index));
    }
    return EntryView(*this, index);
}

std::optional<std::size_t> TranslationSession::find(std::string_view key) const {
    return m_pair.find(key);
}

std::string TranslationSession::translationOf(std::size_t index) const {
    // m_edited holds only texts that differ from the saved ones, so a missing entry means that the
    // saved text is current.
    const auto edited = m_edited.find(static_cast<std::uint32_t>(index));
    return edited != m_edited.end() ? edited->second : m_pair.saved(index);
}

bool TranslationSession::originalChanged(std::size_t index) const {
    return (m_status[index] & kOriginalChanged) != 0;
}

// Works the state out at the first request and caches it in m_status, also from const methods.
// Whatever changes the text or the review state afterwards has to call setState(), or the cached
// value would go stale.
EntryState TranslationSession::stateOf(std::size_t index) const {
    std::uint8_t& status = m_status[index];
    if ((status & kStateBits) != kUnresolved) {
        return static_cast<EntryState>(status & kStateBits);
    }
    // Entries from originalCount() on have no original text, so they are obsolete whatever their
    // translation holds.
    EntryState state = EntryState::Obsolete;
    if (index < m_pair.originalCount()) {
        const auto edited = m_edited.find(static_cast<std::uint32_t>(index));
        const bool empty = edited != m_edited.end() ? edited->second.empty() : m_pair.savedEmpty(index);
        state = empty ? EntryState::Untranslated : EntryState::Translated;
        if (state == EntryState::Translated && originalChanged(index)) {
            state = EntryState::NeedsReview;
        }
        // An untranslated entry stays so whatever its marks say.
        if (!m_marks.empty() && state != EntryState::Untranslated) {
            const std::string key = m_pair.key(index);
            const std::string* reviewed = m_marks.reviewedAgainst(key);
            // A reviewed mark settles a changed original only while it names the present text. If
            // it was made against "Open" and the original now reads "Open file", the entry still
            // needs review.
            if (state == EntryState::NeedsReview && reviewed && *reviewed == m_pair.original(index)) {
                state = EntryState::Translated;
            } else if (state == EntryState::Translated && m_marks.toReview(key)) {
                state = EntryState::NeedsReview;
            }
        }
    }
    // Only the state bits are replaced; the flag for a changed original has to survive, as
    // previousOriginal() depends on it.
    status = static_cast<std::uint8_t>((status & ~kStateBits) | static_cast<std::uint8_t>(state));
    return state;
}

// Leaves the flag for a changed original set, so the earlier text can still be shown once the
// entry is reviewed.
void TranslationSession::setState(std::size_t index, EntryState state) {
    m_status[index] =
        static_cast<std::uint8_t>((m_status[index] & ~kStateBits) | static_cast<std::uint8_t>(state));
}

void TranslationSession::requireIndex(std::size_t index) const {
    if (index >= size()) {
        // Entries are numbered from 0 in the code and from 1 in the message.
        throw Error(TrText("there is no entry %1", {std::to_string(index + 1)}));
    }
}

// Returns the index it was given, so that a caller can check and use it in one expression.
std::size_t TranslationSession::editable(std::size_t index) const {
    requireIndex(index);
    if (const std::optional<Text> reason = m_pair.lockedReason(index)) {
        throw Error(*reason);
    }
    return index;
}

void TranslationSession::edit(std::size_t index, std::string text) {
    editable(index);
    if (const std::optional<Text> refused = RefusedText(text, m_pair.raw(index))) {
        throw Error(*refused);
    }
    std::string before = translationOf(index);
    // Setting the text an entry already has makes no undo step and no journal record.
    if (text != before) {
        record({{index, std::move(before), std::move(text)}});
    }
}

// Builds the whole step before recording it, so one locked entry or refused text throws with no
// text changed. The changes then form a single undo step, and the result counts only those that
// differ from the present text.
std::size_t TranslationSession::editAll(std::vector<std::pair<std::size_t, std::string>> texts) {
    EditStep step;
    for (std::pair<std::size_t, std::string>& change : texts) {
        const std::size_t index = editable(change.first);
        if (const std::optional<Text> refused = RefusedText(change.second, m_pair.raw(index))) {
            throw Error(TrText("key \"%1\": %2", {m_pair.key(index), *refused}));
        }
        std::string before = translationOf(index);
        if (change.second != before) {
            step.push_back({index, std::move(before), std::move(change.second)});
        }
    }
    const std::size_t changed = step.size();
    record(step);
    return changed;
}

std::size_t TranslationSession::replaceAll(std::string_view find, std::string_view replacement) {
    // An empty search text would match at every position without moving `from` forward, and the
    // loop below would never end.
    if (find.empty()) {
        throw Error(TrText("there is nothing to find"));
    }
    EditStep step;
    for (std::size_t i = 0; i < size(); ++i) {
        // Locked entries are passed over here, whereas editAll() refuses them, because the user
        // did not pick the entries one by one.
        if (m_pair.locked(i)) {
            continue;
        }
        const std::string translation = translationOf(i);
        if (translation.find(find) == std::string::npos) {
            continue;
        }
        std::string text;
        std::size_t from = 0;
        // Goes left to right without overlaps and does not search the inserted text again:
        // replacing "aa" by "b" in "aaa" appends "b", moves `from` to 2, finds nothing more and
        // adds the rest, giving "ba".
        for (std::size_t at = translation.find(find); at != std::string::npos;
             at = translation.find(find, from)) {
            text.append(translation, from, at - from).append(replacement);
            from = at + find.size();
        }
        text.append(translation, from);
        if (const std::optional<Text> refused = RefusedText(text, m_pair.raw(i))) {
            // One refused result stops the whole replacement; nothing has been recorded yet, so
            // the texts stay as they were.
            throw Error(TrText("key \"%1\": %2", {m_pair.key(i), *refused}));
        }
        step.push_back({i, translation, std::move(text)});
    }
    const std::size_t changed = step.size();
    record(step);
    return changed;
}

const SuggestionIndex& TranslationSession::suggestionIndex() const {
    // Built at the first request and kept across edits, since it depends only on the originals;
    // adopt() drops it with the pair it was made from.
    if (!m_suggestions) {
        m_suggestions.emplace(m_pair);
    }
    return *m_suggestions;
}

// Gives each untranslated entry the first suggestion found for it. The texts are set only by
// record() at the end, so an entry filled in this call does not serve as a source for another.
std::size_t TranslationSession::fillUntranslated(bool exactOnly) {
    const SuggestionIndex& index = suggestionIndex();
    const auto translationOf = [this](std::size_t i) { return this->translationOf(i); };
    EditStep step;
    for (std::size_t i = 0; i < m_pair.originalCount(); ++i) {
        if (m_pair.locked(i) || stateOf(i) != EntryState::Untranslated) {
            continue;
        }
        const std::vector<Suggestion> found = index.forEntry(m_pair, i, translationOf);
        // Exact matches come first in the list, so looking at the front is enough for `exactOnly`.
        // If the first text is refused for this entry's kind of line, the entry is left empty and
        // later suggestions are not tried.
        if (found.empty() || (exactOnly && !found.front().exact) ||
            RefusedText(found.front().text, m_pair.raw(i))) {
            continue;
        }
        step.push_back({i, this->translationOf(i), found.front().text});
    }
    const std::size_t changed = step.size();
    record(step);
    return changed;
}

std::vector<Suggestion> TranslationSession::suggestions(std::size_t index) const {
    requireIndex(index);
    return suggestionIndex().forEntry(m_pair, index, [this](std::size_t i) { return translationOf(i); });
}

void TranslationSession::markNeedsReview(std::size_t index) {
    requireIndex(index);
    // Other states are left alone, so marking an untranslated, obsolete or already marked entry
    // does nothing and writes no file.
    if (stateOf(index) == EntryState::Translated) {
        setState(index, EntryState::NeedsReview);
        m_marks.setToReview(m_pair.key(index), m_pair.original(index));
        writeMarks();
    }
}

void TranslationSession::markReviewed(std::size_t index) {
    requireIndex(index);
    if (stateOf(index) == EntryState::NeedsReview) {
        setState(index, EntryState::Translated);
        // The original text is stored with the mark so that a later change of the original makes
        // it stop matching in stateOf().
        m_marks.setReviewed(m_pair.key(index), m_pair.original(index));
        writeMarks();
    }
}

void TranslationSession::ignoreFindings(std::size_t index, EntryFinding::Kind kind) {
    requireIndex(index);
    // The mark belongs to the key and the kind of finding, not to the text, so it still holds
    // after the entry is edited.
    m_marks.ignore(m_pair.key(index), FindingName(kind));
    writeMarks();
}

void TranslationSession::ignoreFinding(std::size_t index, const std::string& name) {
    requireIndex(index);
    m_marks.ignore(m_pair.key(index), name);
    writeMarks();
}

bool TranslationSession::ignores(std::size_t index, const std::string& name) const {
    requireIndex(index);
    return !m_marks.empty() && m_marks.ignored(m_pair.key(index), name);
}

void TranslationSession::writeMarks() {
    try {
        m_marks.write(ReviewMarks::pathFor(m_translationPath));
        // Once a write succeeds, an earlier problem with the marks file no longer stands.
        m_marksProblem.reset();
    } catch (const Error& error) {
        // The marks in memory are not rolled back, so the message says that the mark itself was
        // made.
        throw Error(
            TrText("the mark is made, but it cannot be kept for the next session: %1", {error.reason()}));
    }
}

void TranslationSession::undo() {
    apply(m_history.undo(), false);
}

void TranslationSession::redo() {
    apply(m_history.redo(), true);
}

// The way in for new changes: edit(), editAll(), replaceAll(), fillUntranslated() and
// applyRecords() end here, while undo() and redo() go straight to apply() so as not to record
// their step again.
void TranslationSession::record(const EditStep& step) {
    if (step.empty()) {
        return;
    }
    // In the history first: a journal that fails after the texts changed still leaves the step undoable.
    m_history.record(step);
    apply(step, true);
}

// Sets the texts of a step, then journals them in one append. Undoing journals the restored texts
// like any edit, so replaying the journal ends at what the user last saw.
void TranslationSession::apply(const EditStep& step, bool forward) {
    std::vector<JournalRecord> records;
    m_lastChanged.clear();
    for (std::size_t i = 0; i < step.size(); ++i) {
        // Backward, the changes are taken in reverse, so an entry that occurs twice ends at its
        // first text: a to b, then b to c is undone as b, then a.
        const TextChange& change = forward ? step[i] : step[step.size() - 1 - i];
        m_lastChanged.push_back(change.entry);
        setTranslation(change.entry, forward ? change.after : change.before);
        records.push_back({m_pair.key(change.entry), forward ? change.after : change.before});
    }
    // Last, since it may throw: by then the texts, states and m_lastChanged agree with one
    // another.
    keep(records);
}

void TranslationSession::setTranslation(std::size_t index, std::string text) {
    // An edit clears the entry's review mark: its state follows its text.
    if (index < m_pair.originalCount()) {
        // Done while `text` still holds its value; it may be moved into m_edited below.
        setState(index, text.empty() ? EntryState::Untranslated : EntryState::Translated);
    } else {
        setState(index, EntryState::Obsolete);
    }
    const auto key = static_cast<std::uint32_t>(index);
    // Noted even when the text returns to the saved one: save() uses this list, not m_edited, to
    // find the entries whose review is settled.
    m_touched.push_back(key);
    // Keeps m_edited to real differences, so that undoing back to the saved text makes the entry
    // unmodified again.
    if (text == m_pair.saved(index)) {
        m_edited.erase(key);
    } else {
        m_edited[key] = std::move(text);
    }
}

void TranslationSession::keep(const std::vector<JournalRecord>& records) {
    // Undoing or applying an empty step must not touch the journal file.
    if (records.empty()) {
        return;
    }
    try {
        m_journal.append(records);
    } catch (const Error& error) {
        throw Error(
            TrText("the edit is made, but it cannot be kept safe against a crash: %1", {error.reason()}));
    }
}

void TranslationSession::applyRecords(const std::vector<JournalRecord>& records) {
    EditStep step;
    for (const JournalRecord& record : records) {
        const std::optional<std::size_t> found = find(record.key);
        // Records may come from another state of the files, so one that no longer fits is skipped
        // and the rest are still applied; edit() and editAll() throw instead.
        if (!found || m_pair.locked(*found) || RefusedText(record.text, m_pair.raw(*found))) {
            continue;
        }
        std::string before = translationOf(*found);
        if (before != record.text) {
            step.push_back({*found, std::move(before), record.text});
        }
    }
    record(step);
}

void TranslationSession::restoreJournal() {
    // Taken out of the session before they are applied, so a second call restores nothing, even if
    // journalling fails in the first.
    const std::vector<JournalRecord> records = std::move(m_recoverable);
    m_recoverable.clear();
    applyRecords(records);
}

void TranslationSession::removeEarlierJournals() {
    for (const std::filesystem::path& path : m_earlierJournals) {
        // Another session still open on the translation keeps its own.
        if (path != m_journal.path() && !Journal::inUse(path)) {
            Journal(path).remove();
        }
    }
    m_earlierJournals.clear();
}

// Gives up the recovered edits but not the present ones: this session's journal is removed and
// then written anew with just the unsaved edits, which stay protected against a crash.
void TranslationSession::discardJournal() {
    m_recoverable.clear();
    removeEarlierJournals();
    m_journal.remove();
    keep(unsavedEdits());
}

// Unlike discardJournal(), writes nothing back after removing the journal, so the unsaved edits
// are not offered for recovery later.
void TranslationSession::forgetEdits() {
    m_recoverable.clear();
    removeEarlierJournals();
    m_journal.remove();
}

// Returns the edits by key, which still names the right entry after a reload has renumbered them.
std::vector<JournalRecord> TranslationSession::unsavedEdits() const {
    std::vector<std::uint32_t> entries;
    entries.reserve(m_edited.size());
    for (const auto& [entry, text] : m_edited) {
        entries.push_back(entry);
    }
    // The result follows entry order, whatever order m_edited is walked in.
    std::sort(entries.begin(), entries.end());
    std::vector<JournalRecord> edits;
    edits.reserve(entries.size());
    for (const std::uint32_t entry : entries) {
        edits.push_back({m_pair.key(entry), m_edited.at(entry)});
    }
    return edits;
}

// Collects the characters of the edited entries into one error instead of stopping at the first,
// so the user can correct them together.
void TranslationSession::checkEncodable() const {
    std::vector<std::uint32_t> entries;
    entries.reserve(m_edited.size());
    for (const auto& [entry, text] : m_edited) {
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());
    std::vector<Text> list;
    for (const std::uint32_t entry : entries) {
        std::vector<Text> characters;
        for (const EntryFinding& finding : EntryView(*this, entry).findings()) {
            if (finding.kind == EntryFinding::Kind::Unencodable) {
                characters.push_back(TrText("%1 (character %2)", {ShownCharacter(finding.character),
                                                                  std::to_string(finding.position)}));
            }
        }
        if (!characters.empty()) {
            list.push_back(TrText("key \"%1\": %2", {m_pair.key(entry), Joined(characters, ", ")}));
        }
    }
    if (!list.empty()) {
        throw Error(
            TrText("cannot save: these characters are not in %1: %2; substituting replaces typographic "
                   "characters (dashes, quotes, ellipsis, spaces)",
                   {std::string(CanonicalName(m_codePage)), Joined(list, "; ")}));
    }
}

void TranslationSession::save(const SaveOptions& options) {
    // With substitution the encoder gets a chance to replace the characters first, so they are not
    // refused up front.
    if (!options.substitute) {
        checkEncodable();
    }
    const MessageFile& translation = m_pair.translation();
    // Checked before any writing starts; the commit mode below repeats the condition at the moment
    // of replacing, for a change made in between.
    if (!Unchanged(translation)) {
        throw TranslationChangedError(m_translationPath);
    }
    const bool existed = translation.exists();
    EntryEncoder encoder(m_codePage, options.substitute);
    AtomicFile file(m_translationPath, existed ? CommitMode::replaceIfUnchanged(translation.status())
                                               : CommitMode::createOnly());
    std::optional<WrittenTranslation> written;
    // Updating reports which lines it wrote. A new file gives no such report, so `written` stays
    // empty and the file is read again below.
    if (existed) {
        written = UpdatedTranslation(m_pair, m_edited, encoder, file);
    } else {
        NewTranslation(m_pair, m_edited, options.untranslated, encoder, file);
    }
    // Up to here the session is unchanged, so a failure leaves the edits, the history and the
    // journal as they were.
    file.commit();

    // An edit cleared the mark of its entry: the saved translation is the reviewed one.
    bool marksChanged = false;
    // An entry edited several times is listed several times, and unique() drops only neighbours,
    // so the list is sorted first.
    std::sort(m_touched.begin(), m_touched.end());
    m_touched.erase(std::unique(m_touched.begin(), m_touched.end()), m_touched.end());
    for (const std::uint32_t entry : m_touched) {
        // Leaves out entries that were emptied, are obsolete or were marked for review again after
        // the edit.
        if (stateOf(entry) != EntryState::Translated) {
            continue;
        }
        const std::string key = m_pair.key(entry);
        const std::string original = m_pair.original(entry);
        const std::string* reviewed = m_marks.reviewedAgainst(key);
        // Without a reviewed mark, the changed original or the old mark would bring the entry back
        // as needing review when states are next worked out. A mark that already names this
        // original is not written again.
        if ((m_marks.toReview(key) || originalChanged(entry)) && !(reviewed && *reviewed == original)) {
            m_marks.setReviewed(key, original);
            marksChanged = true;
        }
    }

    // The status of the file just committed goes into the pair, so the next save compares against
    // this version and not the one before it.
    if (written && !keepSavedLines(*written, file.committedStatus())) {
        written.reset();
    }
    if (!written) {
        // A new file, or a save that made a line continue another: the file is read again.
        MessageFile reread = MessageFile::read(m_translationPath, m_codePage, true);
        // Keys and count are read while the pair is whole; releaseOriginal() below takes the
        // original out of it, and adopt() resets the states.
        const std::vector<std::string> kept = keysToReview();
        const std::size_t before = size();
        Loaded loaded;
        loaded.codePage = m_codePage;
        loaded.pair = AlignedPair(m_pair.releaseOriginal(), std::move(reread));
        if (m_previous) {
            // The comparison needs m_previous, so it comes before the move. adopt() overwrites
            // m_previous, which is why it has to be handed on in `loaded`.
            loaded.changed = ChangedOriginals(*m_previous, loaded.pair);
            loaded.previous = std::move(m_previous);
        }
        adopt(std::move(loaded));
        keepToReview(kept);
        // Undo steps name entries by number, and a different count means that the numbering has
        // shifted.
        if (size() != before) {
            m_history.clear();
        }
    }
    m_edited.clear();
    m_touched.clear();
    // From here the edits are in the file, so the journals that guarded them can go. Edits of
    // earlier sessions that were not restored are given up as well.
    m_recoverable.clear();
    removeEarlierJournals();
    m_journal.remove();
    // Last, because it may throw: the translation is saved and the edits are settled even if the
    // marks cannot be kept.
    if (marksChanged) {
        writeMarks();
    }
}

// Brings the pair in line with the written file without reading it again. Returns false when that
// cannot be done, and save() then reads the file.
bool TranslationSession::keepSavedLines(WrittenTranslation& written, const FileStatus& status) {
    // Without a new line table no lines have moved, and replacing the written ones in place is
    // enough.
    if (!written.lines) {
        return m_pair.translationSavedInPlace(written.replaced, std::move(written.block), status);
    }
    // Lines are added only where no line continues the one above, so the lines that continue
    // another are the same ones as before, moved; should that not hold, the file is read again.
    const MessageFile& old = m_pair.translation();
    std::vector<std::uint32_t> expected;
    for (const std::uint32_t line : old.lines().continuations()) {
        expected.push_back(static_cast<std::uint32_t>(Moved(written.addedBefore, line)));
    }
    if (expected != written.lines->continuations()) {
        return false;
    }
    const std::vector<std::uint32_t>& addedBefore = written.addedBefore;
    // `old` refers into the pair, so what is needed from it is worked out before
    // translationSaved() changes the pair.
    KeyDuplicates duplicates =
        old.duplicates().movedBy([&addedBefore](std::size_t line) { return Moved(addedBefore, line); });
    std::unordered_map<std::uint32_t, std::uint32_t> added(written.added.begin(), written.added.end());
    // Gives the pair each entry's new line: one that had a line moves with the additions above it,
    // one that had none gets the line added for it, or stays without.
    m_pair.translationSaved(std::move(*written.lines), status, std::move(duplicates),
                            [&](std::size_t entry, std::size_t line) -> std::size_t {
                                if (line != kNoLine) {
                                    return addedBefore.empty() ? line : Moved(addedBefore, line);
                                }
                                const auto found = added.find(static_cast<std::uint32_t>(entry));
                                return found == added.end() ? kNoLine : found->second;
                            });
    return true;
}

std::vector<std::string> TranslationSession::keysToReview() const {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < m_status.size(); ++i) {
        // Only a changed original or a review mark makes an entry need review: the others need
        // not be worked out.
        const bool mayNeedReview = originalChanged(i) || !m_marks.empty();
        if (mayNeedReview && stateOf(i) == EntryState::NeedsReview) {
            keys.push_back(m_pair.key(i));
        }
    }
    return keys;
}

// Puts the state back after adopt() has reset it, in m_status only and without writing marks. A
// key that is gone, or an entry that is now empty or obsolete, is passed over.
void TranslationSession::keepToReview(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const std::optional<std::size_t> entry = find(key);
        if (entry && stateOf(*entry) == EntryState::Translated) {
            setState(*entry, EntryState::NeedsReview);
        }
    }
}

void TranslationSession::reload() {
    // Edits and review states are collected before adopt() discards them, and load() comes before
    // adopt() so that a failed read changes nothing.
    const std::vector<JournalRecord> edits = unsavedEdits();
    Loaded loaded = load();
    const std::vector<std::string> kept = keysToReview();
    adopt(std::move(loaded));
    keepToReview(kept);
    // Cleared before the edits are applied again, so they become the one step that undo can take
    // back; older steps hold entry numbers of the former pair.
    m_history.clear();
    applyRecords(edits);
}

}  // namespace lexmeld
