/*
 * Checks translations either singly, with CheckEntry(), or over a whole pair, with CheckEntries().
 * Both decode the text to characters and share CheckTranslation() for maxlength and spelling, so
 * the two routes agree on these. CheckEntry() also runs the checks of the texts themselves and
 * those against the consistency index, then sorts everything by check. CheckEntries() hands its
 * findings to the sink as it goes, keeping none.
 */
#include "quality/EntryCheck.h"

#include <algorithm>

#include "common/CodePage.h"
#include "messages/MessageKey.h"
#include "quality/Characters.h"
#include "quality/PairedLines.h"
#include "quality/TextQuote.h"

namespace lexmeld {
namespace {

constexpr std::size_t kWordsShown = 10;

/// "\"превет\" is not in the ru_RU dictionary": each word once, in the order they come.
std::optional<Text> SpellingProblem(const SpellChecker& spelling, const std::vector<Misspelling>& misspelled) {
    if (misspelled.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> words;
    // A linear search rather than a set keeps the words in the order they first appear.
    for (const Misspelling& word : misspelled) {
        if (std::find(words.begin(), words.end(), word.word) == words.end()) {
            words.push_back(word.word);
        }
    }
    std::string list;
    for (std::size_t i = 0; i < words.size() && i < kWordsShown; ++i) {
        list += (i == 0 ? "\"" : ", \"") + words[i] + "\"";
    }
    Text shown = list;
    // The plural form below follows all distinct words, not those shown: with 12, ten are quoted,
    // "and 2 more" follows, and the form is chosen for 12.
    if (words.size() > kWordsShown) {
        const std::size_t more = words.size() - kWordsShown;
        shown = TrText("%1 and %2 more", {list, std::to_string(more)});
    }
    return TrPlural("%1 is not in the %2 dictionary", "%1 are not in the %2 dictionary", words.size(),
                    {std::move(shown), spelling.dictionary()});
}

/// maxlength and spelling of a translation.
void CheckTranslation(std::u32string_view translation, std::size_t bytes, const CheckSet& checks,
                      const EntryCheckOptions& options, std::vector<TextFinding>& findings) {
    // The length is passed both in characters and in bytes, as the limit may be in either.
    if (checks.has(Check::Maxlength) && options.maxLength) {
        if (std::optional<Text> problem = TooLong(translation.size(), bytes, *options.maxLength)) {
            findings.push_back({Check::Maxlength, std::move(*problem)});
        }
    }
    if (checks.has(Check::Spelling) && options.spelling != nullptr) {
        if (std::optional<Text> problem =
                SpellingProblem(*options.spelling, FindMisspellings(*options.spelling, translation))) {
            findings.push_back({Check::Spelling, std::move(*problem)});
        }
    }
}

}  // namespace

std::vector<Misspelling> FindMisspellings(const SpellChecker& spelling, std::u32string_view text) {
    std::vector<Misspelling> misspelled;
    // Spans are found on decoded characters, so offsets count characters, while the dictionary is
    // asked with the UTF-8 form of the word.
    for (const WordSpan& span : SpellingWords(text, spelling.script())) {
        std::string word = ToUtf8(text.substr(span.offset, span.length));
        if (!spelling.knows(word)) {
            misspelled.push_back({span.offset, span.length, std::move(word)});
        }
    }
    return misspelled;
}

std::vector<Misspelling> FindMisspellings(const SpellChecker& spelling, std::string_view utf8) {
    // The decoded text is a temporary that lasts until the call returns. The result holds offsets
    // and its own copies of the words, so nothing refers to it afterwards.
    return FindMisspellings(spelling, std::u32string_view(FromUtf8(utf8)));
}

std::vector<TextFinding> CheckEntry(const EntryTexts& entry, const CheckSet& checks,
                                    const EntryCheckOptions& options) {
    const std::u32string original = FromUtf8(entry.original);
    const std::u32string translation = FromUtf8(entry.translation);
    std::vector<TextFinding> findings = CheckTexts(original, translation, checks);
    if (options.consistency != nullptr) {
        // The index works on UTF-8, so it gets the entry's texts as they came, not the decoded
        // ones.
        std::vector<TextFinding> found =
            options.consistency->check(entry.key, entry.original, entry.translation, checks);
        findings.insert(findings.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    // Without a byte count, one byte per character is assumed, which fits single-byte code pages.
    CheckTranslation(translation, entry.translationBytes.value_or(translation.size()), checks, options, findings);
    // The parts above append in their own order, so the findings are brought into check order
    // here; being stable, the sort keeps the order of several findings of one check.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const TextFinding& a, const TextFinding& b) { return a.check < b.check; });
    return findings;
}

void CheckEntries(const PairSide& original, const PairSide& translation, const CheckSet& checks,
                  const EntryCheckOptions& options, const FindingSink& sink) {
    CheckEntries(original, translation, BuildKeyReport(original.lines, translation.lines), checks, options,
                 sink);
}

void CheckEntries(const PairSide& original, const PairSide& translation, const KeyReport& keys,
                  const CheckSet& checks, const EntryCheckOptions& options, const FindingSink& sink) {
    const bool length = checks.has(Check::Maxlength) && options.maxLength;
    const bool spelling = checks.has(Check::Spelling) && options.spelling != nullptr;
    // With neither check able to find anything, the walk over the pair's lines and their decoding
    // is skipped.
    if (!length && !spelling) {
        return;
    }
    // Both buffers live outside the callback and are cleared for each key, so their storage is
    // reused.
    std::u32string text;
    std::vector<TextFinding> findings;
    ForEachPairedLines(original, translation, keys, [&](const PairedLines& lines) {
        const std::string_view bytes = lines.translationText;
        text.clear();
        AppendDecoded(text, translation.codePage, bytes);
        findings.clear();
        // The bytes are still in the file's own code page, so their number is the translation's
        // real size in the file.
        CheckTranslation(text, bytes.size(), checks, options, findings);
        for (TextFinding& found : findings) {
            // Line numbers index the buffer from 0, while findings count from 1. The key is copied
            // into the finding, which then doesn't depend on the line buffer.
            sink({found.check, Side::Second, lines.translation + std::size_t{1},
                  std::string(ExtractKeyView(translation.lines.line(lines.translation))),
                  std::move(found.message), lines.original + std::size_t{1}});
        }
    });
}

}  // namespace lexmeld
