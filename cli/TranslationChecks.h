#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CheckReport.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "messages/LineBuffer.h"
#include "quality/ConsistencyCheck.h"
#include "quality/EntryCheck.h"

namespace lexmeld::cli {

/// The checks of `check` that look at a translation beyond its own texts: among the other entries
/// of the run (inconsistent, reused), at its length (maxlength) and at its spelling: their options,
/// the dictionary, and the files the checks among entries keep until the run's end.
class TranslationChecks {
public:
    /// Adds --language, --personal-words, --max-length and --length-unit to the command.
    void declare(CommandOptions& command);

    /// Makes ready for a run of `results.checks`: loads the dictionary when spelling is among them, or
    /// notes once that there is none and leaves spelling out. Throws UsageError for maxlength named
    /// in `checkList` without a limit, lexmeld::Error when the personal words cannot be read.
    void prepare(const std::string& checkList, CheckResults& results, Console& console);

    /// The findings of maxlength and spelling of one pair, whose key report is `keys`, added to
    /// `findings`.
    void checkPair(const PairSide& original, const PairSide& translation, const KeyReport& keys,
                   const CheckSet& checks, std::vector<Finding>& findings) const;

    /// True when the checks among entries run, so that the pairs are kept for them (see hold).
    bool keepsPairs() const { return m_amongEntries; }

    /// Keeps the lines of a pair for the checks among entries until the run's end, and returns where
    /// they are kept from now on, for the other checks to read them there.
    std::pair<const LineBuffer*, const LineBuffer*> hold(LineBuffer original, LineBuffer translation);

    /// Takes in the entries of the pair held last, whose key report is `keys` and whose translation
    /// `name` tells in the messages of other pairs. It reads only the held lines, so that it may run
    /// beside the other checks of the pair.
    void takeEntries(CodePage originalCodePage, CodePage translationCodePage, const KeyReport& keys,
                     std::string name);

    /// Places the pair held last at `firstFile` and `secondFile` of the results.
    void place(std::size_t firstFile, std::size_t secondFile);

    /// Adds the findings of the checks among entries of every pair kept, and lets go of the pairs and
    /// the entries taken in, which nothing reads any more, before the findings take their room.
    void finish(CheckResults& results);

private:
    struct KeptPair {
        std::unique_ptr<LineBuffer> original;
        std::unique_ptr<LineBuffer> translation;
        std::size_t firstFile = 0;
        std::size_t secondFile = 0;
    };

    std::string m_language;
    std::string m_personalWords;
    std::size_t m_maxLength = 0;
    std::string m_lengthUnit = "characters";
    std::optional<SpellChecker> m_spelling;
    EntryCheckOptions m_options;
    bool m_amongEntries = false;
    ConsistencyCheck m_consistency;
    std::vector<KeptPair> m_kept;
};

}  // namespace lexmeld::cli
