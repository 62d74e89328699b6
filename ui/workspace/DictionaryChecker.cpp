/*
 * Joins a loaded dictionary with the user's personal words for the translation editor. load() adds
 * those words to the dictionary in memory, so checking and suggesting go through m_spelling alone,
 * while the separate word list and its path are kept for later additions.
 */
#include "ui/workspace/DictionaryChecker.h"

#include <algorithm>
#include <system_error>

#include "quality/EntryCheck.h"

namespace lexmeld::ui {

std::vector<std::string> DictionaryChecker::installed() {
    std::vector<std::string> names;
    for (const std::filesystem::path& folder : lexmeld::SpellChecker::dictionaryFolders()) {
        std::error_code error;
        // The error_code overloads make a folder that is missing or cannot be read end its own
        // loop instead of throwing, and the search goes on with the next folder.
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::filesystem::path& path = it->path();
            std::filesystem::path aff = path;
            aff.replace_extension(".aff");
            // A dictionary counts only as a pair: bg_BG.dic gives "bg_BG" when bg_BG.aff lies
            // beside it.
            if (path.extension() == ".dic" && std::filesystem::exists(aff, error)) {
                names.push_back(path.stem().string());
            }
        }
    }
    std::sort(names.begin(), names.end());
    // unique() removes only neighbouring duplicates, so it depends on the sort; the same name can
    // turn up in several folders.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::unique_ptr<DictionaryChecker> DictionaryChecker::load(const std::string& name,
                                                           std::filesystem::path personalWords) {
    std::optional<lexmeld::SpellChecker> spelling =
        lexmeld::SpellChecker::load(name, lexmeld::SpellChecker::dictionaryFolders());
    if (!spelling) {
        return nullptr;
    }
    PersonalWords words = PersonalWords::read(personalWords);
    // Done before both objects are moved into the checker.
    for (const std::string& word : words.words()) {
        spelling->add(word);
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<DictionaryChecker>(
        new DictionaryChecker(std::move(*spelling), std::move(personalWords), std::move(words)));
}

DictionaryChecker::DictionaryChecker(lexmeld::SpellChecker spelling, std::filesystem::path personalWords,
                                     PersonalWords words)
    : m_spelling(std::move(spelling)),
      m_personalWordsPath(std::move(personalWords)),
      m_personalWords(std::move(words)) {}

std::vector<MisspelledWord> DictionaryChecker::misspellings(std::u32string_view text) {
    std::vector<MisspelledWord> words;
    for (const Misspelling& misspelled : FindMisspellings(m_spelling, text)) {
        words.push_back({misspelled.offset, misspelled.length});
    }
    return words;
}

std::vector<std::string> DictionaryChecker::suggestions(std::string_view word) {
    return m_spelling.suggest(word);
}

void DictionaryChecker::addToDictionary(std::string_view word) {
    // The personal list comes first: should that throw, the dictionary in memory does not accept a
    // word that was not recorded.
    m_personalWords.add(m_personalWordsPath, word);
    m_spelling.add(word);
}

}  // namespace lexmeld::ui
