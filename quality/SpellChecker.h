#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quality/SpellingWords.h"

namespace lexmeld {

/// A Hunspell dictionary of one language, and the words added to it. Words go in and come out as
/// UTF-8, whatever the dictionary's own encoding (it is asked, and words are converted). Not for use
/// by two threads at once.
class SpellChecker {
public:
    /// Where dictionaries are looked for: each folder of $DICPATH (separated by ":"), as the hunspell
    /// program takes it, then /usr/share/hunspell, where Debian's hunspell-* packages put them.
    static std::vector<std::filesystem::path> dictionaryFolders();

    /// The dictionary of `language` ("ru", "ru_RU", "en-US") from the first folder of `folders` that
    /// holds one: the files LANGUAGE.aff and LANGUAGE.dic (a "-" read as "_"); for a language without a
    /// region, the one of its own country ("ru_RU"), the usual one ("en_US", "uk_UA", "be_BY",
    /// "sr_RS"), else the first in alphabetical order. nullopt when no folder has one. Throws
    /// lexmeld::Error when the dictionary's encoding cannot be converted to.
    static std::optional<SpellChecker> load(std::string_view language,
                                            const std::vector<std::filesystem::path>& folders);

    SpellChecker(SpellChecker&&) noexcept;
    SpellChecker& operator=(SpellChecker&&) noexcept;
    ~SpellChecker();

    /// The dictionary's name, as its files are named: "ru_RU".
    const std::string& dictionary() const { return m_name; }
    /// The script of the dictionary's language: Cyrillic for Russian, Ukrainian, Belarusian,
    /// Bulgarian, Serbian, Macedonian and the other languages written in it; Latin otherwise.
    Script script() const { return m_script; }

    /// True when the dictionary or the added words have `word` (in the forms Hunspell accepts: its
    /// capitalised and upper-case forms, compounds the dictionary allows).
    bool knows(std::string_view word) const;
    /// Hunspell's suggestions for a word, best first; none for a known word.
    std::vector<std::string> suggest(std::string_view word) const;
    /// Takes `word` as known from now on, in this checker only (see PersonalWords to keep it).
    void add(std::string_view word);

private:
    struct Handles;

    SpellChecker(std::string name, Script script, std::unique_ptr<Handles> handles);
    /// The word in the dictionary's encoding; nullopt when that encoding cannot hold it.
    std::optional<std::string> toDictionary(std::string_view word) const;
    std::string fromDictionary(std::string_view word) const;

    std::string m_name;
    Script m_script = Script::Latin;
    std::unique_ptr<Handles> m_handles;
    std::unordered_set<std::string> m_added;
    // What the dictionary said of each word asked about.
    mutable std::unordered_map<std::string, bool> m_known;
};

}  // namespace lexmeld
