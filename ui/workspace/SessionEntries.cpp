#include "ui/workspace/SessionEntries.h"

namespace lexmeld::ui {

namespace {

/// The session's own findings that it ignores by kind, with the names its review marks give them.
std::optional<EntryFinding::Kind> SessionKindNamed(const std::string& name) {
    if (name == "duplicate-key") {
        return EntryFinding::Kind::DuplicateKey;
    }
    if (name == "continued-line") {
        return EntryFinding::Kind::ContinuedLine;
    }
    if (name == "unencodable") {
        return EntryFinding::Kind::Unencodable;
    }
    return std::nullopt;
}

}  // namespace

SessionEntries::SessionEntries(const std::filesystem::path& original, const std::filesystem::path& translation,
                               SessionOptions options)
    : m_originalPath(original),
      m_translationPath(translation),
      m_session(std::make_unique<TranslationSession>(original, translation, std::move(options))) {}

SessionEntries::~SessionEntries() = default;

const Entry& SessionEntries::entry(std::size_t index) const {
    return m_session->entries()[index];
}

CodePage SessionEntries::codePage() const {
    return m_session->codePage();
}

bool SessionEntries::isNew() const {
    return m_session->isNew();
}

bool SessionEntries::modified() const {
    return m_session->modified();
}

std::optional<std::string> SessionEntries::reviewMarksProblem() const {
    return m_session->reviewMarksProblem();
}

std::size_t SessionEntries::count() const {
    return m_session->entries().size();
}

std::string SessionEntries::key(std::size_t index) const {
    return entry(index).key;
}

std::string SessionEntries::field(std::size_t index) const {
    return entry(index).field;
}

std::string SessionEntries::original(std::size_t index) const {
    return entry(index).original;
}

std::string SessionEntries::translation(std::size_t index) const {
    return entry(index).translation;
}

std::vector<std::string> SessionEntries::comments(std::size_t index) const {
    return entry(index).comments;
}

std::optional<std::string> SessionEntries::previousOriginal(std::size_t index) const {
    return entry(index).previousOriginal;
}

std::vector<DiffPiece> SessionEntries::originalDiff(std::size_t index) const {
    return entry(index).originalDiff;
}

EntryState SessionEntries::state(std::size_t index) const {
    return entry(index).state;
}

bool SessionEntries::raw(std::size_t index) const {
    return entry(index).raw;
}

bool SessionEntries::hasOriginal(std::size_t index) const {
    return entry(index).originalLine != Entry::npos;
}

std::optional<std::string> SessionEntries::locked(std::size_t index) const {
    return entry(index).locked;
}

std::vector<EntryFinding> SessionEntries::findings(std::size_t index) const {
    return entry(index).findings;
}

bool SessionEntries::edited(std::size_t index) const {
    return entry(index).translation != entry(index).saved;
}

bool SessionEntries::ignores(std::size_t index, const std::string& name) const {
    return m_session->ignores(index, name);
}

std::size_t SessionEntries::recoverableCount() const {
    return m_session->recoverable().size();
}

void SessionEntries::edit(std::size_t index, std::string text) {
    const std::lock_guard guard(m_lock);
    m_session->edit(index, std::move(text));
}

std::size_t SessionEntries::editAll(std::vector<std::pair<std::size_t, std::string>> texts) {
    const std::lock_guard guard(m_lock);
    return m_session->editAll(std::move(texts));
}

bool SessionEntries::canUndo() const {
    return m_session->canUndo();
}

bool SessionEntries::canRedo() const {
    return m_session->canRedo();
}

void SessionEntries::undo() {
    const std::lock_guard guard(m_lock);
    m_session->undo();
}

void SessionEntries::redo() {
    const std::lock_guard guard(m_lock);
    m_session->redo();
}

std::vector<std::size_t> SessionEntries::lastChanged() const {
    return m_session->lastChanged();
}

void SessionEntries::markReviewed(std::size_t index) {
    const std::lock_guard guard(m_lock);
    m_session->markReviewed(index);
}

void SessionEntries::markNeedsReview(std::size_t index) {
    const std::lock_guard guard(m_lock);
    m_session->markNeedsReview(index);
}

void SessionEntries::ignoreFinding(std::size_t index, const std::string& name) {
    const std::lock_guard guard(m_lock);
    if (const std::optional<EntryFinding::Kind> kind = SessionKindNamed(name)) {
        m_session->ignoreFindings(index, *kind);
    } else {
        m_session->ignoreFinding(index, name);
    }
}

void SessionEntries::restoreJournal() {
    const std::lock_guard guard(m_lock);
    m_session->restoreJournal();
}

void SessionEntries::discardJournal() {
    const std::lock_guard guard(m_lock);
    m_session->discardJournal();
}

void SessionEntries::forgetEdits() {
    const std::lock_guard guard(m_lock);
    m_session->forgetEdits();
}

void SessionEntries::save(const SaveOptions& options) {
    const std::lock_guard guard(m_lock);
    m_session->save(options);
}

void SessionEntries::reload() {
    const std::lock_guard guard(m_lock);
    m_session->reload();
}

}  // namespace lexmeld::ui
