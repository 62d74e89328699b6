/*
 * Holds the settings and the state for checking pairs of original and translation. prepare() runs
 * after parsing and before any pair: it turns the options into m_options and drops the spelling
 * check when there is no dictionary. checkPair() looks at one pair alone, while hold(),
 * takeEntries() and place() gather pairs for the checks that compare entries across them.
 * takeEntries() and place() work on the pair held last, so hold() comes first; finish() then adds
 * the findings made among the pairs.
 */
#include "cli/TranslationChecks.h"

#include <algorithm>
#include <utility>

#include "cli/Messages.h"
#include "cli/UsageError.h"
#include "quality/PersonalWords.h"

namespace lexmeld::cli {
namespace {

// Without --language, words in Cyrillic letters are taken for Russian, as most of these files are.
constexpr const char* kDefaultLanguage = "ru";

// An empty result accepts the value. Letters, digits, "_" and "-" pass, so "pt_BR" is taken and
// "en.US" or a path is refused.
std::string CheckLanguage(const std::string& language) {
    const bool plain = !language.empty() && std::all_of(language.begin(), language.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
               ch == '-';
    });
    return plain ? std::string() : Fill(Tr("a language is a code such as ru, uk or pt_BR, not \"%1\""), {language});
}

std::string CheckLimit(const std::string& limit) {
    // At most 18 digits, which always fit a signed 64-bit number. Refusing a leading 0 rules out 0
    // itself and also "007".
    const bool number = !limit.empty() && limit.size() < 19 && limit.front() != '0' &&
                        std::all_of(limit.begin(), limit.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    return number ? std::string() : Fill(Tr("a limit is a whole number above 0, not \"%1\""), {limit});
}

// Compares whole items between commas, so a longer word that contains `name` does not match.
// Spaces are not trimmed.
bool Names(const std::string& list, std::string_view name) {
    for (std::size_t from = 0; from <= list.size();) {
        // Without a further comma find() gives npos, and min() cuts it to the end of the list.
        // After the last item `from` becomes size() + 1, which ends the loop.
        const std::size_t comma = std::min(list.find(',', from), list.size());
        if (std::string_view(list).substr(from, comma - from) == name) {
            return true;
        }
        from = comma + 1;
    }
    return false;
}

}  // namespace

// None of these options is required; prepare() reads an empty string or a limit of 0 as not given
// and chooses the default there.
void TranslationChecks::declare(CommandOptions& command) {
    command
        .option("--language", m_language,
                Tr("the language of SECOND for the spelling check, such as ru, uk or en_US (default: ru)"))
        .valueName("LL")
        .checkedBy(CheckLanguage, "language code");
    command
        .option("--personal-words", m_personalWords,
                Tr("a file of words the spelling check takes as known, one a line (default: "
                   "$XDG_DATA_HOME/lexmeld/personal-words.txt)"))
        .valueName("FILE");
    command.option("--max-length", m_maxLength, Tr("the longest TEXT a translation may have, for maxlength"))
        .valueName("N")
        .checkedBy(CheckLimit, "N");
    command
        .option("--length-unit", m_lengthUnit,
                Tr("what --max-length counts: characters (the default) or bytes of SECOND's code page"))
        .valueName("UNIT")
        .oneOf({"characters", "bytes"});
}

void TranslationChecks::prepare(const std::string& checkList, CheckResults& results, Console& console) {
    if (m_maxLength > 0) {
        // Any unit but "bytes", also none at all, counts characters.
        m_options.maxLength =
            LengthLimit{m_maxLength, m_lengthUnit == "bytes" ? LengthUnit::Bytes : LengthUnit::Characters};
    } else if (Names(checkList, CheckName(Check::Maxlength))) {
        // The list as typed is asked, not results.checks, so this error is for a user who wrote
        // maxlength out.
        throw UsageError(Tr("maxlength needs the limit: --max-length N"));
    }
    m_amongEntries = results.checks.has(Check::Inconsistent) || results.checks.has(Check::Reused);
    if (!results.checks.has(Check::Spelling)) {
        return;
    }
    const std::filesystem::path wordsPath =
        m_personalWords.empty() ? PersonalWords::defaultPath() : std::filesystem::path(m_personalWords);
    // Only a file the user named has to exist; a missing default file is no error here.
    if (!m_personalWords.empty() && !std::filesystem::exists(wordsPath)) {
        throw UsageError(Fill(Tr("%1 does not exist; --personal-words names a file of words"), {m_personalWords}));
    }
    const std::string language = m_language.empty() ? kDefaultLanguage : m_language;
    const std::vector<std::filesystem::path> folders = SpellChecker::dictionaryFolders();
    m_spelling = SpellChecker::load(language, folders);
    if (!m_spelling) {
        std::string where;
        for (const std::filesystem::path& folder : folders) {
            where += (where.empty() ? "" : ", ") + folder.string();
        }
        // Kept as a Text because it is used twice: translated in the note, then moved into the
        // results, so the note has to come first.
        Text reason = TrText("there is no Hunspell dictionary of the language \"%1\" in %2", {language, where});
        console.note(Fill(Tr("spelling is not checked: %1"), {reason.translated()}));
        results.skipped.push_back({Check::Spelling, std::move(reason)});
        // Taken out of the set as well, so that whoever reads results.checks later does not count
        // spelling as checked.
        results.checks.remove(Check::Spelling);
        return;
    }
    const PersonalWords personal = PersonalWords::read(wordsPath);
    for (const std::string& word : personal.words()) {
        m_spelling->add(word);
    }
    // Points to the checker m_spelling owns, so m_spelling must not be reset or replaced while
    // checks still run.
    m_options.spelling = &*m_spelling;
}

void TranslationChecks::checkPair(const PairSide& original, const PairSide& translation,
                                  const KeyReport& keys, const CheckSet& checks,
                                  std::vector<Finding>& findings) const {
    CheckEntries(original, translation, keys, checks, m_options,
                 [&findings](Finding&& finding) { findings.push_back(std::move(finding)); });
}

std::pair<const LineBuffer*, const LineBuffer*> TranslationChecks::hold(LineBuffer original,
                                                                        LineBuffer translation) {
    // Each buffer has its own allocation, so the pointers returned stay valid when m_kept grows,
    // until finish() clears it. Both file numbers are 0 until place() sets them.
    KeptPair& kept =
        m_kept.emplace_back(KeptPair{std::make_unique<LineBuffer>(std::move(original)),
                                     std::make_unique<LineBuffer>(std::move(translation)), 0, 0});
    return {kept.original.get(), kept.translation.get()};
}

void TranslationChecks::takeEntries(CodePage originalCodePage, CodePage translationCodePage,
                                    const KeyReport& keys, std::string name) {
    // back() needs a pair in the container, so hold() must have been called for this pair.
    const KeptPair& kept = m_kept.back();
    m_consistency.add({*kept.original, originalCodePage}, {*kept.translation, translationCodePage}, keys,
                      std::move(name));
}

void TranslationChecks::place(std::size_t firstFile, std::size_t secondFile) {
    m_kept.back().firstFile = firstFile;
    m_kept.back().secondFile = secondFile;
}

void TranslationChecks::finish(CheckResults& results) {
    if (!m_amongEntries) {
        return;
    }
    std::vector<PairFinding> found = m_consistency.findings(results.checks);
    // Emptied before m_kept is, since it was given the buffers held there.
    m_consistency = ConsistencyCheck();
    std::vector<std::pair<std::size_t, std::size_t>> files;
    files.reserve(m_kept.size());
    for (const KeptPair& pair : m_kept) {
        // The second file goes first, in the order the findings below take: a pair with firstFile
        // 3 and secondFile 7 is stored as (7, 3).
        files.emplace_back(pair.secondFile, pair.firstFile);
    }
    m_kept.clear();
    results.findings.reserve(results.findings.size() + found.size());
    for (PairFinding& finding : found) {
        // finding.pair is used as an index into the pairs held, so takeEntries() has to be called
        // once for each hold(), in the same order; a pair left out would shift the file numbers of
        // those after it.
        const auto [secondFile, firstFile] = files[finding.pair];
        results.findings.push_back({std::move(finding.finding), secondFile, firstFile});
    }
}

}  // namespace lexmeld::cli
