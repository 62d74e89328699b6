/*
 * Puts one recursive lock in front of a translation session and makes background scans yield to
 * the other threads. Calls take the lock through hold(), which also stamps the time unless the
 * thread is working a scan. ScanSlice watches that stamp, takes the lock only after a quiet spell,
 * and marks its thread so that its own calls leave the stamp alone. Results are copied out before
 * the lock goes, so they stay usable afterwards.
 */
#include "ui/workspace/SessionEntries.h"

#include <thread>

#include "translate/TextRules.h"

namespace lexmeld::ui {

namespace {

// A scan waits for this long a pause of the other threads before it takes a slice.
constexpr std::chrono::milliseconds kQuiet{2};

// True on a thread while it works a slice of a scan.
thread_local bool t_scanning = false;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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

// The paths are not changed after this, which is why their accessors can hand out references
// without the lock.
SessionEntries::SessionEntries(const std::filesystem::path& original, const std::filesystem::path& translation,
                               SessionOptions options)
    : m_originalPath(original),
      m_translationPath(translation),
      m_session(std::make_unique<TranslationSession>(original, translation, std::move(options))) {}

SessionEntries::~SessionEntries() = default;

// Loops until the quiet spell and the lock are had together. With a stamp 0.5 ms old it sleeps the
// remaining 1.5 ms and reads the stamp again, since a call may have renewed it meanwhile; steady
// foreground calls thus keep a scan waiting. Slices must not be nested on one thread: the end of
// the inner one would clear the flag for the outer.
SessionEntries::ScanSlice::ScanSlice(const SessionEntries& entries) {
    const std::int64_t quiet = std::chrono::duration_cast<std::chrono::nanoseconds>(kQuiet).count();
    for (;;) {
        // Relaxed order is enough, as the stamp only steers timing; the mutex is what orders
        // access to the session.
        const std::int64_t since = Now() - entries.m_lastForeground.load(std::memory_order_relaxed);
        if (since < quiet) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(quiet - since));
            continue;
        }
        m_lock = std::unique_lock(entries.m_lock);
        // Another thread may have come while this one waited for the lock: it goes first.
        if (Now() - entries.m_lastForeground.load(std::memory_order_relaxed) >= quiet) {
            break;
        }
        // Released before the next sleep, because the thread whose stamp was just seen may be
        // blocked on this very lock.
        m_lock.unlock();
    }
    t_scanning = true;
}

SessionEntries::ScanSlice::~ScanSlice() {
    t_scanning = false;
}

// Calls made while this lives lock again on the same thread, which the recursive mutex allows.
SessionEntries::Held::Held(const SessionEntries& entries) : m_lock(entries.hold()) {}

// A foreground thread stamps twice. The first stamp tells a scan about to start that someone is
// coming. The second covers a long wait: after 5 ms behind a slice, the first would already look
// older than the 2 ms of quiet.
std::unique_lock<std::recursive_mutex> SessionEntries::hold() const {
    if (!t_scanning) {
        m_lastForeground.store(Now(), std::memory_order_relaxed);
    }
    std::unique_lock lock(m_lock);
    if (!t_scanning) {
        m_lastForeground.store(Now(), std::memory_order_relaxed);
    }
    return lock;
}

// Takes no lock itself: callers hold it while they create the view and read from it.
EntryView SessionEntries::entry(std::size_t index) const {
    return m_session->entry(index);
}

CodePage SessionEntries::codePage() const {
    const auto lock = hold();
    return m_session->codePage();
}

bool SessionEntries::isNew() const {
    const auto lock = hold();
    return m_session->isNew();
}

bool SessionEntries::modified() const {
    const auto lock = hold();
    return m_session->modified();
}

std::optional<std::string> SessionEntries::reviewMarksProblem() const {
    const auto lock = hold();
    return m_session->reviewMarksProblem();
}

// The lock ends with the call, so a caller that goes on to use indices below this count needs a
// Held or a ScanSlice around the whole sequence if other threads may change the session.
std::size_t SessionEntries::count() const {
    const auto lock = hold();
    return m_session->size();
}

std::optional<std::size_t> SessionEntries::find(const std::string& key) const {
    const auto lock = hold();
    return m_session->find(key);
}

// One lock spans the loop, so the states belong to a single moment; other threads wait until the
// last entry is done.
std::vector<EntryState> SessionEntries::states() const {
    const auto lock = hold();
    std::vector<EntryState> states;
    states.reserve(m_session->size());
    for (std::size_t i = 0; i < m_session->size(); ++i) {
        states.push_back(m_session->entry(i).state());
    }
    return states;
}

std::string SessionEntries::key(std::size_t index) const {
    const auto lock = hold();
    return entry(index).key();
}

std::string SessionEntries::field(std::size_t index) const {
    const auto lock = hold();
    return entry(index).field();
}

std::string SessionEntries::original(std::size_t index) const {
    const auto lock = hold();
    return entry(index).original();
}

std::string SessionEntries::translation(std::size_t index) const {
    const auto lock = hold();
    return entry(index).translation();
}

std::vector<std::string> SessionEntries::comments(std::size_t index) const {
    const auto lock = hold();
    return entry(index).comments();
}

std::optional<std::string> SessionEntries::previousOriginal(std::size_t index) const {
    const auto lock = hold();
    return entry(index).previousOriginal();
}

std::vector<DiffPiece> SessionEntries::originalDiff(std::size_t index) const {
    const auto lock = hold();
    return entry(index).originalDiff();
}

EntryState SessionEntries::state(std::size_t index) const {
    const auto lock = hold();
    return entry(index).state();
}

bool SessionEntries::raw(std::size_t index) const {
    const auto lock = hold();
    return entry(index).raw();
}

bool SessionEntries::hasOriginal(std::size_t index) const {
    const auto lock = hold();
    return entry(index).originalLine() != kNoLine;
}

std::size_t SessionEntries::originalLine(std::size_t index) const {
    const auto lock = hold();
    return entry(index).originalLine();
}

std::optional<std::string> SessionEntries::locked(std::size_t index) const {
    const auto lock = hold();
    return entry(index).locked();
}

std::vector<SessionFinding> SessionEntries::findings(std::size_t index) const {
    const auto lock = hold();
    std::vector<SessionFinding> findings;
    for (const EntryFinding& finding : entry(index).findings()) {
        findings.push_back({finding.kind, finding.text.translated(), finding.character, finding.position});
    }
    return findings;
}

// Locks only inside codePage(); checking the text needs nothing more from the session.
std::vector<SessionFinding> SessionEntries::unencodable(std::string_view text) const {
    std::vector<SessionFinding> findings;
    for (const EntryFinding& finding : UnencodableCharacters(text, codePage())) {
        findings.push_back({finding.kind, finding.text.translated(), finding.character, finding.position});
    }
    return findings;
}

bool SessionEntries::edited(std::size_t index) const {
    const auto lock = hold();
    return entry(index).modified();
}

bool SessionEntries::ignores(std::size_t index, const std::string& name) const {
    const auto lock = hold();
    return m_session->ignores(index, name);
}

std::size_t SessionEntries::recoverableCount() const {
    const auto lock = hold();
    return m_session->recoverable().size();
}

void SessionEntries::edit(std::size_t index, std::string text) {
    const auto lock = hold();
    m_session->edit(index, std::move(text));
}

std::size_t SessionEntries::editAll(std::vector<std::pair<std::size_t, std::string>> texts) {
    const auto lock = hold();
    return m_session->editAll(std::move(texts));
}

bool SessionEntries::canUndo() const {
    const auto lock = hold();
    return m_session->canUndo();
}

bool SessionEntries::canRedo() const {
    const auto lock = hold();
    return m_session->canRedo();
}

void SessionEntries::undo() {
    const auto lock = hold();
    m_session->undo();
}

void SessionEntries::redo() {
    const auto lock = hold();
    m_session->redo();
}

std::vector<std::size_t> SessionEntries::lastChanged() const {
    const auto lock = hold();
    return m_session->lastChanged();
}

void SessionEntries::markReviewed(std::size_t index) {
    const auto lock = hold();
    m_session->markReviewed(index);
}

void SessionEntries::markNeedsReview(std::size_t index) {
    const auto lock = hold();
    m_session->markNeedsReview(index);
}

// A name that SessionKindNamed() knows, such as "duplicate-key", is ignored by its kind; any other
// goes to the session as the name it is.
void SessionEntries::ignoreFinding(std::size_t index, const std::string& name) {
    const auto lock = hold();
    if (const std::optional<EntryFinding::Kind> kind = SessionKindNamed(name)) {
        m_session->ignoreFindings(index, *kind);
    } else {
        m_session->ignoreFinding(index, name);
    }
}

void SessionEntries::restoreJournal() {
    const auto lock = hold();
    m_session->restoreJournal();
}

void SessionEntries::discardJournal() {
    const auto lock = hold();
    m_session->discardJournal();
}

void SessionEntries::forgetEdits() {
    const auto lock = hold();
    m_session->forgetEdits();
}

// The lock is held for the whole save, so no edit from another thread can land in the middle of
// it.
void SessionEntries::save(const SaveOptions& options) {
    const auto lock = hold();
    m_session->save(options);
}

void SessionEntries::reload() {
    const auto lock = hold();
    m_session->reload();
}

}  // namespace lexmeld::ui
