#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quality/PersonalWords.h"
#include "quality/SpellChecker.h"
#include "ui/workspace/SpellChecker.h"

namespace lexmeld::ui {

/// The spell checker of the translation editor: a Hunspell dictionary with the user's own words (see
/// PersonalWords), judging the words the spelling check of lexmeld-cli judges.
class DictionaryChecker : public SpellChecker {
public:
    /// The names of the dictionaries installed where SpellChecker::dictionaryFolders() looks
    /// ("bg_BG", "ru_RU", ...), sorted, each once.
    static std::vector<std::string> installed();
    /// The dictionary `name` with the words of the file at `personalWords`; nullptr when it is not
    /// installed. Throws lexmeld::Error when it or the words cannot be read.
    static std::unique_ptr<DictionaryChecker> load(const std::string& name,
                                                   std::filesystem::path personalWords);

    const std::string& dictionary() const { return m_spelling.dictionary(); }

    std::vector<MisspelledWord> misspellings(std::u32string_view text) override;
    std::vector<std::string> suggestions(std::string_view word) override;
    void addToDictionary(std::string_view word) override;

private:
    DictionaryChecker(lexmeld::SpellChecker spelling, std::filesystem::path personalWords, PersonalWords words);

    lexmeld::SpellChecker m_spelling;
    std::filesystem::path m_personalWordsPath;
    PersonalWords m_personalWords;
};

}  // namespace lexmeld::ui
