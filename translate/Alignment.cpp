/*
 * Pairs the lines of two message files by key and answers questions about each pair from the
 * files' bytes. The constructor numbers the original's counting lines as entries, looks the
 * translation's keys up among them in blocks and appends the keys left over; findLocked() then
 * marks the entries with a continued line, for which it needs the full entry list. The two line
 * vectors run in parallel, indexed by entry. Up to m_originalCount the original's line numbers
 * ascend, and the binary searches from line to entry depend on that.
 */
#include "translate/Alignment.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "common/CodePage.h"
#include "common/Error.h"
#include "common/Text.h"
#include "messages/MessageLine.h"

namespace lexmeld {
namespace {

// Translation lines whose keys are looked up in the original together.
constexpr std::size_t kBlock = 64;

// Entries hold line numbers in 32 bits and the largest value is kNone, so a file whose line
// numbers could reach it is refused before any number is narrowed.
void RequireLines(const MessageFile& file) {
    if (file.lines().count() >= std::numeric_limits<std::uint32_t>::max()) {
        throw Error(TrText("cannot index %1 lines: at most 4294967295 can be",
                           {std::to_string(file.lines().count())}));
    }
}

/// The findings of the line that counts for an entry in one file; `locked` gets the reason the
/// last continued line gives.
void AddLineFindings(const MessageFile& file, std::size_t index, std::string_view key,
                     std::vector<EntryFinding>& findings, std::optional<Text>* locked) {
    if (index == kNoLine) {
        return;
    }
    const std::vector<std::size_t> lines = file.linesWithKeyOf(index);
    if (lines.size() > 1) {
        findings.push_back(
            {EntryFinding::Kind::DuplicateKey,
             TrText("%1: the key is used on lines %2; the last counts", {file.name(), LineList(lines)}), 0,
             0});
    }
    // Goes through all lines with the key, not just the counting one, so an earlier duplicate that
    // continues is reported as well.
    for (const std::size_t line : lines) {
        if (!file.lines().continued(line)) {
            continue;
        }
        const std::string next = std::to_string(line + 2);
        findings.push_back(
            {EntryFinding::Kind::ContinuedLine,
             TrText("%1:%2: the line continues the message line above; the file is not preprocessed",
                    {file.name(), next}),
             0, 0});
        if (locked != nullptr) {
            *locked = TrText(
                "the message line of key \"%1\" continues on line %2 of %3; preprocess %3 "
                "before editing it",
                {std::string(key), next, file.name()});
        }
    }
}

}  // namespace

AlignedPair::AlignedPair(MessageFile original, MessageFile translation)
    : m_original(std::move(original)), m_translation(std::move(translation)) {
    RequireLines(m_original);
    RequireLines(m_translation);
    m_original.indexKeys();
    const std::size_t originalLines = m_original.lines().count();
    LargeVector<std::uint32_t> entryOfLine(originalLines, kNone);
    for (std::size_t i = 0; i < originalLines; ++i) {
        if (m_original.counts(i)) {
            entryOfLine[i] = static_cast<std::uint32_t>(m_originalLines.size());
            m_originalLines.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // Fixed before the obsolete entries are appended, since it marks where they begin.
    m_originalCount = m_originalLines.size();
    m_translationLines.assign(m_originalCount, kNone);

    // Each keyed line of the translation is looked up in the original; the last line of a key is
    // the one that stays, and the earlier ones are its duplicates. Keys the original lacks are few.
    KeyDuplicates duplicates;
    // Keyed by the translation's own bytes, not the converted ones, so keys that have no form in
    // the original's code page still stay apart from each other.
    std::unordered_map<std::string_view, std::uint32_t> obsolete;
    const bool samePage = m_original.codePage() == m_translation.codePage();
    std::array<std::string_view, kBlock> keys;
    // Owns the bytes that converted keys point to. Each key of a block has its own string, as all
    // of them must stay intact until findLines() has run.
    std::array<std::string, kBlock> converted;
    std::array<std::uint32_t, kBlock> linesOfKeys;
    std::array<std::size_t, kBlock> found;
    const std::size_t lines = m_translation.lines().count();
    for (std::size_t begin = 0; begin < lines; begin += kBlock) {
        const std::size_t end = std::min(lines, begin + kBlock);
        std::size_t count = 0;
        for (std::size_t t = begin; t < end; ++t) {
            const std::string_view key = m_translation.keyBytes(t);
            if (key.empty()) {
                continue;
            }
            keys[count] = key;
            // ASCII keys are looked up unchanged even between different code pages, which saves
            // the conversion for them and relies on both pages sharing the ASCII bytes.
            if (!samePage && !IsAscii(key)) {
                const std::optional<std::string> bytes = m_original.keyFrom(m_translation, key);
                // A key that cannot be converted is looked up as an empty string.
                converted[count] = bytes.value_or(std::string());
                keys[count] = converted[count];
            }
            linesOfKeys[count++] = static_cast<std::uint32_t>(t);
        }
        m_original.findLines(std::span(keys).first(count), std::span(found).first(count));
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t t = linesOfKeys[k];
            if (found[k] != MessageFile::npos) {
                std::uint32_t& line = m_translationLines[entryOfLine[found[k]]];
                if (line != kNone) {
                    duplicates.hide(line, t);
                }
                line = t;
                continue;
            }
            const auto [place, added] = obsolete.try_emplace(m_translation.keyBytes(t), t);
            if (!added) {
                duplicates.hide(place->second, t);
                place->second = t;
            }
        }
    }
    // The map has no defined order, so the lines are sorted to put the obsolete entries in the
    // translation's order. A repeated key is placed by its last line.
    std::vector<std::uint32_t> obsoleteLines;
    obsoleteLines.reserve(obsolete.size());
    for (const auto& [key, line] : obsolete) {
        obsoleteLines.push_back(line);
    }
    std::sort(obsoleteLines.begin(), obsoleteLines.end());
    // Both vectors grow together to keep one index per entry; kNone stands for the line the
    // original does not have.
    for (const std::uint32_t line : obsoleteLines) {
        m_originalLines.push_back(kNone);
        m_translationLines.push_back(line);
    }
    m_translation.setDuplicates(std::move(duplicates));
    findLocked();
}

void AlignedPair::findLocked() {
    for (const std::uint32_t continuation : m_original.lines().continuations()) {
        const std::size_t line = continuation - 1;
        if (!m_original.keyed(line)) {
            continue;
        }
        const std::size_t counting = m_original.lineOf(m_original.keyBytes(line));
        const auto entry = std::lower_bound(
            m_originalLines.begin(), m_originalLines.begin() + static_cast<std::ptrdiff_t>(m_originalCount),
            static_cast<std::uint32_t>(counting));
        m_locked.insert(static_cast<std::uint32_t>(entry - m_originalLines.begin()));
    }
    for (const std::uint32_t continuation : m_translation.lines().continuations()) {
        const std::size_t line = continuation - 1;
        if (!m_translation.keyed(line)) {
            continue;
        }
        if (const std::optional<std::size_t> entry = entryOfTranslationKey(m_translation.keyBytes(line))) {
            m_locked.insert(static_cast<std::uint32_t>(*entry));
        }
    }
}

// Tries the original first, through its index, then compares bytes with each obsolete entry in
// turn. That scan is linear, which suits the few continued lines findLocked() asks about.
std::optional<std::size_t> AlignedPair::entryOfTranslationKey(std::string_view key) const {
    const std::size_t line = m_original.lineOfKeyFrom(m_translation, key);
    if (line != MessageFile::npos) {
        const auto entry = std::lower_bound(
            m_originalLines.begin(), m_originalLines.begin() + static_cast<std::ptrdiff_t>(m_originalCount),
            static_cast<std::uint32_t>(line));
        return static_cast<std::size_t>(entry - m_originalLines.begin());
    }
    for (std::size_t i = m_originalCount; i < size(); ++i) {
        if (m_translation.keyBytes(m_translationLines[i]) == key) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> AlignedPair::find(std::string_view key) const {
    if (!key.empty()) {
        const std::optional<CodePage> page = m_original.codePage();
        const std::string bytes = page ? EncodeUtf8(*page, key).bytes : std::string(key);
        const std::size_t line = m_original.lineOf(bytes);
        // Encoding can lose characters, so the bytes might match a different key; reading the
        // line's key back as UTF-8 and comparing it rules that out.
        if (line != MessageFile::npos && m_original.keyOf(line) == key) {
            const auto entry =
                std::lower_bound(m_originalLines.begin(),
                                 m_originalLines.begin() + static_cast<std::ptrdiff_t>(m_originalCount),
                                 static_cast<std::uint32_t>(line));
            return static_cast<std::size_t>(entry - m_originalLines.begin());
        }
    }
    // Built once and kept until translationSaved() drops it, because the entries' translation
    // lines may change there. An empty key skips the original and is sought only here.
    if (!m_obsoleteKeys) {
        m_obsoleteKeys.emplace();
        for (std::size_t i = m_originalCount; i < size(); ++i) {
            m_obsoleteKeys->emplace(m_translation.keyOf(m_translationLines[i]),
                                    static_cast<std::uint32_t>(i));
        }
    }
    const auto found = m_obsoleteKeys->find(std::string(key));
    return found == m_obsoleteKeys->end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

std::string AlignedPair::key(std::size_t index) const {
    return index < m_originalCount ? m_original.keyOf(m_originalLines[index])
                                   : m_translation.keyOf(m_translationLines[index]);
}

// One line of another shape makes the whole entry raw, so that the original and the translation
// are shown cut in the same way. An obsolete entry is judged by its translation line alone.
bool AlignedPair::raw(std::size_t index) const {
    if (index < m_originalCount && !ParseMessageLine(m_original.lines()[m_originalLines[index]]).plain) {
        return true;
    }
    const std::size_t line = translationLine(index);
    return line != kNoLine && !ParseMessageLine(m_translation.lines()[line]).plain;
}

// The original's FIELD goes first; the translation's is used when the original has no line, is not
// plain or has an empty FIELD.
std::string AlignedPair::field(std::size_t index) const {
    if (index < m_originalCount) {
        // The plain reading: only a line without braces inside its groups has a FIELD of its own.
        const MessageLine line = ParseMessageLine(m_original.lines()[m_originalLines[index]]);
        if (line.plain && !line.field.empty()) {
            return m_original.decode(line.field);
        }
    }
    const std::size_t line = translationLine(index);
    if (line == kNoLine) {
        return {};
    }
    const MessageLine parts = ParseMessageLine(m_translation.lines()[line]);
    return parts.plain ? m_translation.decode(parts.field) : std::string();
}

std::vector<std::string> AlignedPair::comments(std::size_t index) const {
    std::vector<std::string> comments;
    if (index >= m_originalCount) {
        return comments;
    }
    const FileLines& lines = m_original.lines();
    const std::size_t line = m_originalLines[index];
    std::size_t first = line;
    while (first > 0 && !lines[first - 1].empty() && lines[first - 1].front() == '#') {
        --first;
    }
    for (std::size_t i = first; i < line; ++i) {
        comments.push_back(m_original.decode(lines[i]));
    }
    return comments;
}

std::string AlignedPair::original(std::size_t index) const {
    if (index >= m_originalCount) {
        return {};
    }
    const MessageLine line = ParseMessageLine(m_original.lines()[m_originalLines[index]]);
    // Depends on both lines: a plain original still gives its rest when the translation's line is
    // not plain.
    return m_original.decode(raw(index) ? line.rest : line.text);
}

std::string AlignedPair::saved(std::size_t index) const {
    const std::size_t line = translationLine(index);
    if (line == kNoLine) {
        return {};
    }
    const MessageLine parts = ParseMessageLine(m_translation.lines()[line]);
    return m_translation.decode(raw(index) ? parts.rest : parts.text);
}

// Answers without decoding the text. It has to choose between rest and text just as saved() does,
// or the two could disagree about an entry.
bool AlignedPair::savedEmpty(std::size_t index) const {
    const std::size_t line = translationLine(index);
    if (line == kNoLine) {
        return true;
    }
    const MessageLine parts = ParseMessageLine(m_translation.lines()[line]);
    return (raw(index) ? parts.rest : parts.text).empty();
}

std::vector<EntryFinding> AlignedPair::lineFindings(std::size_t index) const {
    std::vector<EntryFinding> findings;
    const std::string name = key(index);
    AddLineFindings(m_original, originalLine(index), name, findings, nullptr);
    AddLineFindings(m_translation, translationLine(index), name, findings, nullptr);
    return findings;
}

// Uses AddLineFindings() only for the reason and drops the findings. The translation is asked
// second, so its reason replaces the original's when both files have a continued line.
std::optional<Text> AlignedPair::lockedReason(std::size_t index) const {
    if (!locked(index)) {
        return std::nullopt;
    }
    std::vector<EntryFinding> findings;
    std::optional<Text> reason;
    const std::string name = key(index);
    AddLineFindings(m_original, originalLine(index), name, findings, &reason);
    AddLineFindings(m_translation, translationLine(index), name, findings, &reason);
    return reason;
}

}  // namespace lexmeld
