/*
 * Compares an original with its translation, guided by a key report that tells which lines have
 * their key in one file only and which pair up. The CheckPair overloads make that report when they
 * are not given one, then drive a PairRun over the lone keys and after them the shared ones,
 * passing findings to a sink. Shared keys are addressed by their index in the report, so a caller
 * may split them into ranges instead; the run itself is not changed by its checks.
 */
#include "quality/PairCheck.h"

#include <string>

#include "messages/MessageKey.h"
#include "messages/MessageLine.h"
#include "quality/ConsistencyCheck.h"
#include "quality/Characters.h"
#include "quality/TextChecks.h"
#include "quality/TextQuote.h"

namespace lexmeld {
namespace {

void Decode(std::u32string& out, CodePage codePage, std::string_view bytes) {
    out.clear();
    AppendDecoded(out, codePage, bytes);
}

}  // namespace

PairRun::PairRun(const PairSide& original, const PairSide& translation, const KeyReport& keys,
                 const CheckSet& checks, ConsistencyEntries* entries)
    : m_original(original), m_translation(translation), m_keys(keys), m_checks(checks), m_entries(entries) {}

std::size_t PairRun::sharedCount() const {
    return m_keys.lookups.both.size();
}

// A lookup makes a key of any line; one not in braces is no message to translate, and its structure
// findings tell what it is.
void PairRun::checkLoneKeys(const FindingSink& sink) const {
    const auto lone = [&sink](const LineBuffer& lines, const std::vector<std::uint32_t>& at, Check check,
                              Side side, const char* message) {
        for (const std::uint32_t line : at) {
            if (CarriesKey(lines.line(line))) {
                // The report counts lines from 0 and a finding from 1. The key is copied, so the
                // finding does not depend on the line buffer.
                sink(Finding{check, side, line + 1u, std::string(ExtractKeyView(lines.line(line))),
                             TrText(message), 0});
            }
        }
    };
    if (m_checks.has(Check::Untranslated)) {
        lone(m_original.lines, m_keys.lookups.firstOnly, Check::Untranslated, Side::First,
             TrNoop("no line of the translation has this key"));
    }
    if (m_checks.has(Check::Obsolete)) {
        lone(m_translation.lines, m_keys.lookups.secondOnly, Check::Obsolete, Side::Second,
             TrNoop("no line of the original has this key"));
    }
}

void PairRun::checkShared(std::size_t from, std::size_t to, const FindingSink& sink) const {
    // Reused from key to key to save allocations, and local to the call so that ranges checked on
    // different threads do not share them.
    std::u32string originalText;
    std::u32string translationText;
    const LineBuffer& first = m_original.lines;
    const LineBuffer& second = m_translation.lines;
    // The original's lines come in no order: each is asked for a few keys ahead of its turn.
    constexpr std::size_t kAhead = 4;
    for (std::size_t i = from; i < to; ++i) {
        // Looks ahead only within this range: from 0 to 10, turns 0 to 5 fetch keys 4 to 9, and
        // the first four keys go without.
        if (i + kAhead < to) {
            first.prefetch(m_keys.lookups.both[i + kAhead].first);
            if (m_entries != nullptr) {
                m_entries->prefetch(i + kAhead);
            }
        }
        const PairedKey& key = m_keys.lookups.both[i];
        // The groups as the checks read them: a TEXT with braces inside is compared as it stands.
        const MessageLine original = ParseMessageLine(first.line(key.first));
        const MessageLine translation = ParseMessageLine(second.line(key.second));
        // A pair skipped here never reaches `m_entries` either, so some indexes may be left
        // without texts there.
        if (!original.carriesKey || !translation.carriesKey || !original.problem.empty() ||
            !translation.problem.empty()) {
            continue;
        }
        if (m_entries != nullptr) {
            // Handed over before any check is consulted, so the texts arrive whichever checks are
            // on. The index is the key's place among all shared keys, not within this range, and
            // so stays the same however the work is split.
            m_entries->take(i, original.text, translation.text);
        }
        const auto found = [&](Check check, Text message) {
            sink(Finding{check, Side::Second, key.second + 1u, std::string(translation.key),
                         std::move(message), key.first + 1u});
        };
        if (m_checks.has(Check::Field)) {
            // Compared as decoded characters, since the two files may use different code pages,
            // where the same FIELD has different bytes.
            Decode(originalText, m_original.codePage, original.field);
            Decode(translationText, m_translation.codePage, translation.field);
            if (originalText != translationText) {
                found(Check::Field, TrText("the FIELD is %1, the original's %2",
                                           {QuoteText(translationText), QuoteText(originalText)}));
            }
        }
        // This overwrites the FIELDs in the same buffers, so their comparison and its message must
        // be finished by now.
        Decode(originalText, m_original.codePage, original.text);
        Decode(translationText, m_translation.codePage, translation.text);
        for (TextFinding& text : CheckTexts(originalText, translationText, m_checks)) {
            found(text.check, std::move(text.message));
        }
    }
}

std::vector<Finding> CheckPair(const PairSide& original, const PairSide& translation,
                               const CheckSet& checks) {
    // The temporary report lives until the call returns, which covers the whole life of the
    // PairRun that refers to it.
    return CheckPair(original, translation, BuildKeyReport(original.lines, translation.lines), checks);
}

std::vector<Finding> CheckPair(const PairSide& original, const PairSide& translation, const KeyReport& keys,
                               const CheckSet& checks) {
    std::vector<Finding> findings;
    CheckPair(original, translation, keys, checks,
              [&findings](Finding&& finding) { findings.push_back(std::move(finding)); });
    // Findings arrive with the lone keys of both files ahead of the shared ones, so they are not
    // yet in side and line order.
    SortFindings(findings);
    return findings;
}

void CheckPair(const PairSide& original, const PairSide& translation, const KeyReport& keys,
               const CheckSet& checks, const FindingSink& sink) {
    const PairRun run(original, translation, keys, checks);
    run.checkLoneKeys(sink);
    // All shared keys form one range on the calling thread, and without entries no TEXTs are
    // gathered.
    run.checkShared(0, run.sharedCount(), sink);
}

void CheckPair(const PairSide& original, const PairSide& translation, const CheckSet& checks,
               const FindingSink& sink) {
    CheckPair(original, translation, BuildKeyReport(original.lines, translation.lines), checks, sink);
}

}  // namespace lexmeld
