/*
 * Runs the checks of a single entry and gives every check a name, a bit and a place in the order.
 * The list from EntryChecks() is the base for the last two: MaskOf() takes a check's bit from its
 * position there, and SortFindings() sorts by the same position. CheckEntry() gathers findings
 * from the text checks, the length limit and the session, and drops those ignored for the entry.
 * The lists and tables are built once, on first use.
 */
#include "ui/workspace/EntryChecks.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "common/CodePage.h"
#include "exchange/TextEncoder.h"
#include "quality/TextChecks.h"
#include "ui/workspace/SessionEntries.h"

namespace lexmeld::ui {

namespace {

// Clearing first lets a caller reuse one buffer for many texts. The loop ends only because each
// character moves `at` forward by its length.
void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = NextUtf8Character(text, at);
        out.push_back(c);
        at += length;
    }
}

/// The checks of texts that come out wrong in the program, as lexmeld-cli check runs them by default.
const CheckSet& TextChecks() {
    static const CheckSet checks = CheckSet::errors();
    return checks;
}

}  // namespace

std::string EntryCheckName(EntryCheck check) {
    // The three checks named here are the window's own; any other value is taken to be a Check and
    // cast back to it.
    switch (check) {
        case kUnencodableCheck:
            return "unencodable";
        case kDuplicateKeyCheck:
            return "duplicate-key";
        case kContinuedLineCheck:
            return "continued-line";
        default:
            return std::string(CheckName(static_cast<Check>(check)));
    }
}

// The order matters: moving or inserting a check changes the bits of those after it, as well as
// the sort order.
const std::vector<EntryCheck>& EntryChecks() {
    static const std::vector<EntryCheck> checks = [] {
        std::vector<EntryCheck> list;
        // The keys and the FIELD are the session's to align; of the errors, the checks of an entry's
        // two texts are run here (those among the other entries would need every text of the pair).
        constexpr Check kOfTexts[] = {Check::Unchanged,       Check::Printf,        Check::Brackets,
                                      Check::Endpunc,         Check::Startpunc,     Check::Startwhitespace,
                                      Check::Endwhitespace,   Check::Doublespacing, Check::Numbers,
                                      Check::Startcaps,       Check::Escapes,       Check::Long,
                                      Check::Short,           Check::Xmltags};
        for (const Check check : kOfTexts) {
            // A check that is not in the default error set gets no place, and so no bit.
            if (TextChecks().has(check)) {
                list.push_back(static_cast<EntryCheck>(check));
            }
        }
        // Among the other entries (reused as well, though check runs it only when asked for), and the
        // length once the translator sets a limit.
        for (const Check check : {Check::Inconsistent, Check::Reused, Check::Maxlength}) {
            list.push_back(static_cast<EntryCheck>(check));
        }
        list.push_back(kUnencodableCheck);
        list.push_back(kDuplicateKeyCheck);
        list.push_back(kContinuedLineCheck);
        return list;
    }();
    return checks;
}

// A table indexed by the check's value turns the list position into a bit: the third check, at
// position 2, gets 1 << 2 = 4. A check that is not in the list gets 0 and leaves a mask unchanged.
FindingMask MaskOf(EntryCheck check) {
    static const std::array<FindingMask, 256> bits = [] {
        std::array<FindingMask, 256> table{};
        const std::vector<EntryCheck>& checks = EntryChecks();
        // The list can hold up to 14 + 3 + 3 = 20 checks, so the mask type needs a bit for each; a
        // shift beyond its width would be lost in the cast.
        if (checks.size() > 8 * sizeof(FindingMask)) {
            throw std::logic_error("more checks than bits of a FindingMask");
        }
        for (std::size_t i = 0; i < checks.size(); ++i) {
            table[checks[i]] = static_cast<FindingMask>(1U << i);
        }
        return table;
    }();
    return bits[check];
}

std::vector<ShownFinding> CheckEntry(const SessionEntries& entries, std::size_t index, std::string_view translation,
                                     const CheckSettings& settings) {
    std::vector<ShownFinding> findings;
    const auto keep = [&](ShownFinding finding) {
        if (!entries.ignores(index, EntryCheckName(finding.check))) {
            findings.push_back(std::move(finding));
        }
    };
    // An empty translation skips the text checks and the length limit, but what the session
    // reports below is still collected.
    if (!translation.empty() && entries.hasOriginal(index) && !entries.raw(index)) {
        // Each thread keeps its own buffers, so their memory is reused from call to call without
        // being shared.
        thread_local std::u32string original;
        thread_local std::u32string translated;
        DecodeUtf8(entries.original(index), original);
        DecodeUtf8(translation, translated);
        for (const TextFinding& found : CheckTexts(original, translated, TextChecks())) {
            keep({static_cast<EntryCheck>(found.check), found.message.translated()});
        }
        // A limit of 0 or below counts as no limit.
        if (settings.maxLength && settings.maxLength->limit > 0) {
            // Bytes are counted as the file's code page writes them: "é" takes two bytes in UTF-8
            // but one in Windows-1252. For any other unit the number of decoded characters stands
            // in.
            const std::size_t bytes = settings.maxLength->unit == LengthUnit::Bytes
                                          ? BytesInCodePage(translation, entries.codePage())
                                          : translated.size();
            if (const std::optional<Text> tooLong = TooLong(translated.size(), bytes, *settings.maxLength)) {
                keep({static_cast<EntryCheck>(Check::Maxlength), tooLong->translated()});
            }
        }
    }
    for (const SessionFinding& found : entries.unencodable(translation)) {
        // The finding's position is one lower than the session's, so 1 becomes 0.
        keep({kUnencodableCheck, found.text, found.character, found.position - 1});
    }
    // Session findings of other kinds are passed over here.
    for (const SessionFinding& found : entries.findings(index)) {
        if (found.kind == EntryFinding::Kind::DuplicateKey) {
            keep({kDuplicateKeyCheck, found.text});
        } else if (found.kind == EntryFinding::Kind::ContinuedLine) {
            keep({kContinuedLineCheck, found.text});
        }
    }
    return findings;
}

std::size_t BytesInCodePage(std::string_view utf8, CodePage codePage) {
    TextEncoder encoder(codePage, true);
    std::string written;
    encoder.append(utf8, written);
    return written.size();
}

// The stable sort keeps several findings of one check in the order they were found. A check
// missing from the list goes to the end.
void SortFindings(std::vector<ShownFinding>& findings) {
    const std::vector<EntryCheck>& checks = EntryChecks();
    const auto place = [&checks](EntryCheck check) {
        return std::find(checks.begin(), checks.end(), check) - checks.begin();
    };
    std::stable_sort(findings.begin(), findings.end(), [&place](const ShownFinding& a, const ShownFinding& b) {
        return place(a.check) < place(b.check);
    });
}

// The two bits that depend on other entries, joined so that both can be cleared at once when an
// entry stops taking part.
FindingMask ConsistencyMask() {
    return static_cast<FindingMask>(MaskOf(static_cast<EntryCheck>(Check::Inconsistent)) |
                                    MaskOf(static_cast<EntryCheck>(Check::Reused)));
}

// Several findings of one check set the same bit, and an empty list gives 0.
FindingMask MaskOf(const std::vector<ShownFinding>& findings) {
    FindingMask mask = 0;
    for (const ShownFinding& finding : findings) {
        mask = static_cast<FindingMask>(mask | MaskOf(finding.check));
    }
    return mask;
}

}  // namespace lexmeld::ui
