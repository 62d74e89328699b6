#include "translate/TranslationSession.h"

#include <algorithm>
#include <unordered_map>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FileStatus.h"
#include "translate/Alignment.h"
#include "translate/EntryEncoder.h"
#include "translate/OriginalChanges.h"
#include "translate/TextRules.h"
#include "translate/TranslationChangedError.h"

namespace lexmeld {
namespace {

/// Whether the file at `path` is still the version `file` read (or still missing, for a new one).
bool Unchanged(const MessageFile& file) {
    std::optional<FileStatus> now;
    try {
        now = RegularFileStatus(file.path());
    } catch (const Error&) {
        return !file.exists() && !SameFile(file.path(), file.path());
    }
    return file.exists() && now->sameVersionAs(file.status());
}

/// Marks the entries of `to` whose key is marked as needing review in `from`, and gives them the
/// previous original's text as `from` has it.
void KeepReviewMarks(const std::vector<Entry>& from, std::vector<Entry>& to) {
    std::unordered_map<std::string, const Entry*> byKey;
    for (const Entry& entry : from) {
        byKey.emplace(entry.key, &entry);
    }
    for (Entry& entry : to) {
        const auto found = byKey.find(entry.key);
        if (found == byKey.end()) {
            continue;
        }
        if (entry.state == EntryState::Translated && found->second->state == EntryState::NeedsReview) {
            entry.state = EntryState::NeedsReview;
        }
        if (entry.original == found->second->original) {
            entry.previousOriginal = found->second->previousOriginal;
            entry.originalDiff = found->second->originalDiff;
        }
    }
}

/// The name a finding of `kind` has in the review marks file.
std::string FindingName(EntryFinding::Kind kind) {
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

}  // namespace

TranslationSession::TranslationSession(std::filesystem::path original,
                                       const std::filesystem::path& translation, SessionOptions options)
    : m_originalPath(std::move(original)),
      m_translationPath(std::filesystem::absolute(translation)),
      m_options(std::move(options)),
      m_journal(
          Journal::pathFor(m_options.journalFolder.value_or(Journal::defaultFolder()), m_translationPath)) {
    try {
        m_marks = ReviewMarks::read(ReviewMarks::pathFor(m_translationPath));
    } catch (const Error& error) {
        m_marksProblem = error.what();
    }
    load();
    std::unordered_map<std::string, std::string> last;
    std::vector<std::string> order;
    for (JournalRecord& record : m_journal.read()) {
        if (!last.contains(record.key)) {
            order.push_back(record.key);
        }
        last[record.key] = std::move(record.text);
    }
    for (const std::string& key : order) {
        const auto entry =
            std::find_if(m_entries.begin(), m_entries.end(), [&key](const Entry& e) { return e.key == key; });
        if (entry == m_entries.end() || entry->translation != last[key]) {
            m_recoverable.push_back({key, last[key]});
        }
    }
}

void TranslationSession::load() {
    // Everything is read before anything is replaced, so that a failed reload leaves the session as it was.
    MessageFile original =
        MessageFile::read(m_originalPath, m_options.originalCodePage, m_options.trustChosenCodePages);
    MessageFile translation;
    try {
        translation = MessageFile::read(m_translationPath, m_options.translationCodePage,
                                        m_options.trustChosenCodePages);
    } catch (const Error&) {
        if (SameFile(m_translationPath, m_translationPath)) {
            throw;
        }
        const std::optional<CodePage> codePage =
            m_options.translationCodePage ? m_options.translationCodePage : original.codePage();
        if (!codePage) {
            throw Error("cannot tell which code page the new translation " +
                        m_translationPath.filename().string() +
                        " is to be written in, as the original is ASCII; choose dos866, win1251 or koi8r");
        }
        translation = MessageFile::missing(m_translationPath, *codePage);
    }
    if (!translation.codePage()) {
        // An ASCII translation: written in the original's code page, unless one is chosen.
        if (!original.codePage()) {
            throw Error("cannot tell which code page " + m_translationPath.filename().string() +
                        " is to be written in, as both files are ASCII; choose dos866, win1251 or koi8r");
        }
        translation = MessageFile::read(m_translationPath, original.codePage(), true);
    }
    std::vector<Entry> entries = AlignEntries(original, translation);
    if (m_options.previousOriginal) {
        MarkChangedOriginals(MessageFile::read(*m_options.previousOriginal, m_options.originalCodePage,
                                               m_options.trustChosenCodePages),
                             entries);
    }
    applyMarks(entries);
    m_codePage = *translation.codePage();
    m_original = std::move(original);
    m_translation = std::move(translation);
    m_entries = std::move(entries);
}

bool TranslationSession::modified() const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& entry) { return entry.translation != entry.saved; });
}

const Entry& TranslationSession::editable(std::size_t index) const {
    if (index >= m_entries.size()) {
        throw Error("there is no entry " + std::to_string(index + 1));
    }
    const Entry& entry = m_entries[index];
    if (entry.locked) {
        throw Error(*entry.locked);
    }
    return entry;
}

void TranslationSession::edit(std::size_t index, std::string text) {
    const Entry& entry = editable(index);
    if (const std::optional<std::string> refused = RefusedText(text, entry.raw)) {
        throw Error(*refused);
    }
    if (text != entry.translation) {
        record({{index, entry.translation, std::move(text)}});
    }
}

std::size_t TranslationSession::editAll(std::vector<std::pair<std::size_t, std::string>> texts) {
    EditStep step;
    for (auto& [index, text] : texts) {
        const Entry& entry = editable(index);
        if (const std::optional<std::string> refused = RefusedText(text, entry.raw)) {
            throw Error("key \"" + entry.key + "\": " + *refused);
        }
        if (text != entry.translation) {
            step.push_back({index, entry.translation, std::move(text)});
        }
    }
    const std::size_t changed = step.size();
    record(step);
    return changed;
}

std::size_t TranslationSession::replaceAll(std::string_view find, std::string_view replacement) {
    if (find.empty()) {
        throw Error("there is nothing to find");
    }
    EditStep step;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (entry.locked || entry.translation.find(find) == std::string::npos) {
            continue;
        }
        std::string text;
        std::size_t from = 0;
        for (std::size_t at = entry.translation.find(find); at != std::string::npos;
             at = entry.translation.find(find, from)) {
            text.append(entry.translation, from, at - from).append(replacement);
            from = at + find.size();
        }
        text.append(entry.translation, from);
        if (const std::optional<std::string> refused = RefusedText(text, entry.raw)) {
            throw Error("key \"" + entry.key + "\": " + *refused);
        }
        step.push_back({i, entry.translation, std::move(text)});
    }
    const std::size_t changed = step.size();
    record(step);
    return changed;
}

std::size_t TranslationSession::fillUntranslated(bool exactOnly) {
    const SuggestionIndex index(m_entries);
    EditStep step;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (entry.locked || entry.state != EntryState::Untranslated) {
            continue;
        }
        const std::vector<Suggestion> found = index.forEntry(i);
        if (found.empty() || (exactOnly && !found.front().exact) ||
            RefusedText(found.front().text, entry.raw)) {
            continue;
        }
        step.push_back({i, entry.translation, found.front().text});
    }
    const std::size_t changed = step.size();
    record(step);
    return changed;
}

std::vector<Suggestion> TranslationSession::suggestions(std::size_t index) const {
    return SuggestionIndex(m_entries).forEntry(index);
}

void TranslationSession::markNeedsReview(std::size_t index) {
    Entry& entry = m_entries.at(index);
    if (entry.state == EntryState::Translated) {
        entry.state = EntryState::NeedsReview;
        m_marks.setToReview(entry.key, entry.original);
        writeMarks();
    }
}

void TranslationSession::markReviewed(std::size_t index) {
    Entry& entry = m_entries.at(index);
    if (entry.state == EntryState::NeedsReview) {
        entry.state = EntryState::Translated;
        m_marks.setReviewed(entry.key, entry.original);
        writeMarks();
    }
}

void TranslationSession::ignoreFindings(std::size_t index, EntryFinding::Kind kind) {
    Entry& entry = m_entries.at(index);
    std::erase_if(entry.findings, [kind](const EntryFinding& finding) { return finding.kind == kind; });
    m_marks.ignore(entry.key, FindingName(kind));
    writeMarks();
}

void TranslationSession::ignoreFinding(std::size_t index, const std::string& name) {
    m_marks.ignore(m_entries.at(index).key, name);
    writeMarks();
}

bool TranslationSession::ignores(std::size_t index, const std::string& name) const {
    return m_marks.ignored(m_entries.at(index).key, name);
}

void TranslationSession::applyMarks(std::vector<Entry>& entries) const {
    for (Entry& entry : entries) {
        const std::string* reviewed = m_marks.reviewedAgainst(entry.key);
        if (entry.state == EntryState::NeedsReview && reviewed && *reviewed == entry.original) {
            entry.state = EntryState::Translated;
        } else if (entry.state == EntryState::Translated && m_marks.toReview(entry.key)) {
            entry.state = EntryState::NeedsReview;
        }
        std::erase_if(entry.findings, [this, &entry](const EntryFinding& finding) {
            return m_marks.ignored(entry.key, FindingName(finding.kind));
        });
    }
}

void TranslationSession::writeMarks() {
    try {
        m_marks.write(ReviewMarks::pathFor(m_translationPath));
        m_marksProblem.reset();
    } catch (const Error& error) {
        throw Error(std::string("the mark is made, but it cannot be kept for the next session: ") +
                    error.what());
    }
}

void TranslationSession::undo() {
    apply(m_history.undo(), false);
}

void TranslationSession::redo() {
    apply(m_history.redo(), true);
}

void TranslationSession::record(const EditStep& step) {
    if (step.empty()) {
        return;
    }
    // In the history first: a journal that fails after the texts changed still leaves the step undoable.
    m_history.record(step);
    apply(step, true);
}

void TranslationSession::apply(const EditStep& step, bool forward) {
    std::vector<JournalRecord> records;
    m_lastChanged.clear();
    for (std::size_t i = 0; i < step.size(); ++i) {
        const TextChange& change = forward ? step[i] : step[step.size() - 1 - i];
        m_lastChanged.push_back(change.entry);
        Entry& entry = m_entries[change.entry];
        entry.translation = forward ? change.after : change.before;
        updateEntry(entry);
        records.push_back({entry.key, entry.translation});
    }
    keep(records);
}

void TranslationSession::keep(const std::vector<JournalRecord>& records) {
    if (records.empty()) {
        return;
    }
    try {
        m_journal.append(records);
    } catch (const Error& error) {
        throw Error(std::string("the edit is made, but it cannot be kept safe against a crash: ") +
                    error.what());
    }
}

void TranslationSession::updateEntry(Entry& entry) {
    if (entry.state != EntryState::Obsolete) {
        entry.state = entry.translation.empty() ? EntryState::Untranslated : EntryState::Translated;
    }
    std::erase_if(entry.findings, [](const EntryFinding& finding) {
        return finding.kind == EntryFinding::Kind::Unencodable;
    });
    if (!m_marks.ignored(entry.key, FindingName(EntryFinding::Kind::Unencodable))) {
        for (EntryFinding& finding : UnencodableCharacters(entry.translation, m_codePage)) {
            entry.findings.push_back(std::move(finding));
        }
    }
}

void TranslationSession::applyRecords(const std::vector<JournalRecord>& records) {
    std::unordered_map<std::string, std::size_t> byKey;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        byKey[m_entries[i].key] = i;
    }
    EditStep step;
    for (const JournalRecord& record : records) {
        const auto found = byKey.find(record.key);
        if (found == byKey.end()) {
            continue;
        }
        const Entry& entry = m_entries[found->second];
        if (entry.locked || entry.translation == record.text || RefusedText(record.text, entry.raw)) {
            continue;
        }
        step.push_back({found->second, entry.translation, record.text});
    }
    record(step);
}

void TranslationSession::restoreJournal() {
    const std::vector<JournalRecord> records = std::move(m_recoverable);
    m_recoverable.clear();
    applyRecords(records);
}

void TranslationSession::discardJournal() {
    m_recoverable.clear();
    m_journal.remove();
    keep(unsavedEdits());
}

void TranslationSession::forgetEdits() {
    m_recoverable.clear();
    m_journal.remove();
}

std::vector<JournalRecord> TranslationSession::unsavedEdits() const {
    std::vector<JournalRecord> edits;
    for (const Entry& entry : m_entries) {
        if (entry.translation != entry.saved) {
            edits.push_back({entry.key, entry.translation});
        }
    }
    return edits;
}

void TranslationSession::checkEncodable() const {
    std::string list;
    for (const Entry& entry : m_entries) {
        std::string characters;
        for (const EntryFinding& finding : entry.findings) {
            if (finding.kind == EntryFinding::Kind::Unencodable) {
                characters += (characters.empty() ? "" : ", ") + ShownCharacter(finding.character) +
                              " (character " + std::to_string(finding.position) + ")";
            }
        }
        if (!characters.empty()) {
            list += (list.empty() ? "" : "; ") + ("key \"" + entry.key + "\": ") + characters;
        }
    }
    if (!list.empty()) {
        throw Error("cannot save: these characters are not in " + std::string(CanonicalName(m_codePage)) +
                    ": " + list +
                    "; substituting replaces typographic characters (dashes, quotes, ellipsis, spaces)");
    }
}

void TranslationSession::save(const SaveOptions& options) {
    if (!options.substitute) {
        checkEncodable();
    }
    if (!Unchanged(m_translation)) {
        throw TranslationChangedError(m_translationPath);
    }
    EntryEncoder encoder(m_codePage, options.substitute);
    const std::string bytes = m_translation.exists()
                                  ? UpdatedTranslation(m_original, m_translation, m_entries, encoder)
                                  : NewTranslation(m_original, m_entries, options.untranslated, encoder);
    AtomicFile file(m_translationPath, m_translation.exists()
                                           ? CommitMode::replaceIfUnchanged(m_translation.status())
                                           : CommitMode::createOnly());
    file.write(bytes);
    file.commit();

    m_translation = MessageFile::read(m_translationPath, m_codePage, true);
    std::vector<Entry> entries = AlignEntries(m_original, m_translation);
    KeepReviewMarks(m_entries, entries);
    // An edit cleared the mark of its entry: the saved translation is the reviewed one.
    bool marksChanged = false;
    for (const Entry& entry : m_entries) {
        const std::string* reviewed = m_marks.reviewedAgainst(entry.key);
        if (entry.state == EntryState::Translated &&
            (m_marks.toReview(entry.key) || entry.previousOriginal) &&
            !(reviewed && *reviewed == entry.original)) {
            m_marks.setReviewed(entry.key, entry.original);
            marksChanged = true;
        }
    }
    applyMarks(entries);
    if (entries.size() != m_entries.size()) {
        m_history.clear();
    }
    m_entries = std::move(entries);
    m_recoverable.clear();
    m_journal.remove();
    if (marksChanged) {
        writeMarks();
    }
}

void TranslationSession::reload() {
    const std::vector<JournalRecord> edits = unsavedEdits();
    const std::vector<Entry> before = m_entries;
    load();
    KeepReviewMarks(before, m_entries);
    m_history.clear();
    applyRecords(edits);
}

}  // namespace lexmeld
