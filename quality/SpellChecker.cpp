/*
 * Finds a Hunspell dictionary for a language, and answers whether words are known and what might
 * be meant instead. Loading turns the language into a file name, tries the folders in order and
 * opens the first match, with a pair of iconv converters when the dictionary is not in UTF-8.
 * Callers deal in UTF-8 throughout; words are converted on the way into Hunspell and suggestions
 * on the way out. Answers are cached until a word is added, as that can change them. The const
 * lookups write to this cache and use stateful handles without a lock, so one checker must not
 * serve several threads at once.
 */
#include "quality/SpellChecker.h"

#include <hunspell.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "common/Error.h"
#include "common/Text.h"

namespace lexmeld {
namespace {

// Lower case, as ScriptOf compares them with the lowered part of a dictionary name before its
// first "_".
constexpr std::array<std::string_view, 17> kCyrillicLanguages = {
    "ab", "ba", "be", "bg", "ce", "cv", "kk", "ky", "mk", "mn", "os", "ru", "sah", "sr", "tg", "tt", "uk"};

// The region to prefer where doubling the language code, as in "de_DE", does not give the usual
// name: "en" would become "en_EN".
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kUsualRegions = {
    {{"en", "en_US"}, {"uk", "uk_UA"}, {"be", "be_BY"}, {"sr", "sr_RS"}, {"el", "el_GR"}, {"da", "da_DK"}}};

// The name becomes part of a file path, so separators and dots are kept out of it.
bool IsLanguageName(std::string_view name) {
    return !name.empty() && name.size() < 64 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-';
           });
}

// Changes ASCII letters only, whatever the locale.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// An explicit "latn" wins over the language: "sr_Latn_RS" is Latin, while "sr_RS" and plain "sr"
// are Cyrillic. Languages not in the table count as Latin.
Script ScriptOf(std::string_view dictionary) {
    const std::string name = Lower(dictionary);
    if (name.find("latn") != std::string::npos) {
        return Script::Latin;
    }
    const std::string_view language = std::string_view(name).substr(0, name.find('_'));
    return std::find(kCyrillicLanguages.begin(), kCyrillicLanguages.end(), language) != kCyrillicLanguages.end()
               ? Script::Cyrillic
               : Script::Latin;
}

// Hunspell needs both files, so half a pair counts as none. An error while looking counts as
// absent too.
bool HasDictionary(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / (name + ".aff"), error) &&
           std::filesystem::is_regular_file(folder / (name + ".dic"), error);
}

/// The dictionary of `language` in one folder, by the rules load() names; empty when there is none.
std::string DictionaryIn(const std::filesystem::path& folder, const std::string& language) {
    if (HasDictionary(folder, language)) {
        return language;
    }
    // A region that was asked for is never swapped for another: "pt_BR" does not fall back to
    // "pt_PT".
    if (language.find('_') != std::string::npos) {
        return {};
    }
    // The code doubled as its own region: "de" gives "de_DE".
    std::string own = language + "_";
    for (const char c : language) {
        own += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    if (HasDictionary(folder, own)) {
        return own;
    }
    for (const auto& [from, usual] : kUsualRegions) {
        if (from == language && HasDictionary(folder, std::string(usual))) {
            return std::string(usual);
        }
    }
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        const std::string stem = path.stem().string();
        // The "_" in the prefix keeps longer codes out: "sa" must not match "sah_RU".
        if (path.extension() == ".dic" && stem.starts_with(language + "_") && HasDictionary(folder, stem)) {
            found.push_back(stem);
        }
    }
    // Directory order is unspecified; sorting makes the choice the same on every run.
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}

/// Converts between UTF-8 and another encoding; nothing to do for UTF-8 itself.
class Converter {
public:
    Converter() = default;
    Converter(const std::string& to, const std::string& from) : m_handle(::iconv_open(to.c_str(), from.c_str())) {
        // iconv_open tells a failure by the handle (iconv_t)-1.
        m_valid = reinterpret_cast<std::intptr_t>(m_handle) != -1;
    }
    // The handle has one owner, since a copy would close it twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (valid()) {
            ::iconv_close(m_handle);
        }
    }

    bool valid() const { return m_valid; }

    /// The text converted; nullopt when it holds something the other encoding cannot.
    std::optional<std::string> convert(std::string_view text) const {
        // Room for four bytes out of each byte in, plus a little. "é" is two bytes of UTF-8, so it
        // gets 16; in ISO-8859-1 it fills one, leaving 15, and the resize below cuts the string to
        // 1.
        std::string out(text.size() * 4 + 8, '\0');
        // iconv takes a non-const input pointer, but does not write through it.
        char* in = const_cast<char*>(text.data());  // NOLINT(cppcoreguidelines-pro-type-const-cast)
        std::size_t inLeft = text.size();
        char* to = out.data();
        std::size_t outLeft = out.size();
        ::iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        if (::iconv(m_handle, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_handle = nullptr;
    bool m_valid = false;
};

/// The name iconv knows a Hunspell "SET" encoding by.
std::string IconvName(std::string_view encoding) {
    // Hunspell's own names for the Windows code pages ("microsoft-cp1251") are iconv's without the prefix.
    constexpr std::string_view kMicrosoft = "microsoft-";
    return Lower(encoding).starts_with(kMicrosoft) ? std::string(encoding.substr(kMicrosoft.size()))
                                                   : std::string(encoding);
}

bool IsUtf8(std::string_view encoding) {
    const std::string name = Lower(encoding);
    return name == "utf-8" || name == "utf8";
}

}  // namespace

// Owns the Hunspell handle and, unless utf8 is set, both converters; these stay null for a UTF-8
// dictionary. The destructor also covers a load that throws after Hunspell was created.
struct SpellChecker::Handles {
    Hunhandle* hunspell = nullptr;
    bool utf8 = true;
    std::unique_ptr<Converter> toDictionary;
    std::unique_ptr<Converter> fromDictionary;

    ~Handles() {
        if (hunspell != nullptr) {
            Hunspell_destroy(hunspell);
        }
    }
};

std::vector<std::filesystem::path> SpellChecker::dictionaryFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* path = std::getenv("DICPATH"); path != nullptr) {
        std::string_view rest(path);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            // With no colon left, substr takes all that remains. "/a::/b" gives "/a" and "/b", as
            // empty parts are skipped, and the system folder always comes last.
            const std::string_view folder = rest.substr(0, colon);
            if (!folder.empty()) {
                folders.emplace_back(folder);
            }
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    folders.emplace_back("/usr/share/hunspell");
    return folders;
}

// Folder order counts for more than the quality of the match: for "en", a first folder with only
// "en_GB" wins over a later one with "en_US". Nullopt means a malformed name or no dictionary,
// while an encoding iconv does not know throws and ends the search.
std::optional<SpellChecker> SpellChecker::load(std::string_view language,
                                               const std::vector<std::filesystem::path>& folders) {
    if (!IsLanguageName(language)) {
        return std::nullopt;
    }
    std::string wanted(language);
    // Language tags use "-" where dictionary files use "_": "pt-BR" becomes "pt_BR".
    std::replace(wanted.begin(), wanted.end(), '-', '_');
    for (const std::filesystem::path& folder : folders) {
        const std::string name = DictionaryIn(folder, wanted);
        if (name.empty()) {
            continue;
        }
        auto handles = std::make_unique<Handles>();
        const std::string aff = (folder / (name + ".aff")).string();
        const std::string dic = (folder / (name + ".dic")).string();
        handles->hunspell = Hunspell_create(aff.c_str(), dic.c_str());
        const std::string encoding = Hunspell_get_dic_encoding(handles->hunspell);
        handles->utf8 = IsUtf8(encoding);
        if (!handles->utf8) {
            handles->toDictionary = std::make_unique<Converter>(IconvName(encoding), "UTF-8");
            handles->fromDictionary = std::make_unique<Converter>("UTF-8", IconvName(encoding));
            if (!handles->toDictionary->valid() || !handles->fromDictionary->valid()) {
                throw Error(TrText("the Hunspell dictionary %1 is in the encoding %2, which cannot be read",
                                   {(folder / (name + ".dic")).string(), encoding}));
            }
        }
        return SpellChecker(name, ScriptOf(name), std::move(handles));
    }
    return std::nullopt;
}

SpellChecker::SpellChecker(std::string name, Script script, std::unique_ptr<Handles> handles)
    : m_name(std::move(name)), m_script(script), m_handles(std::move(handles)) {}

// Defined here because Handles is incomplete outside this file and unique_ptr must see the whole
// type to delete it. A checker that was moved from has no handles and must not be asked anything.
SpellChecker::SpellChecker(SpellChecker&&) noexcept = default;
SpellChecker& SpellChecker::operator=(SpellChecker&&) noexcept = default;
SpellChecker::~SpellChecker() = default;

std::optional<std::string> SpellChecker::toDictionary(std::string_view word) const {
    if (m_handles->utf8) {
        return std::string(word);
    }
    return m_handles->toDictionary->convert(word);
}

// An empty result stands for text that could not be converted, and suggest() drops it.
std::string SpellChecker::fromDictionary(std::string_view word) const {
    if (m_handles->utf8) {
        return std::string(word);
    }
    return m_handles->fromDictionary->convert(word).value_or(std::string());
}

bool SpellChecker::knows(std::string_view word) const {
    const std::string key(word);
    // Added words come first, since Hunspell can never confirm one its encoding cannot hold.
    if (m_added.contains(key)) {
        return true;
    }
    if (const auto found = m_known.find(key); found != m_known.end()) {
        return found->second;
    }
    const std::optional<std::string> converted = toDictionary(word);
    // A word that does not convert cannot be in the dictionary, so it is unknown without asking
    // Hunspell. That answer is cached as well.
    const bool known = converted && Hunspell_spell(m_handles->hunspell, converted->c_str()) != 0;
    m_known.emplace(key, known);
    return known;
}

std::vector<std::string> SpellChecker::suggest(std::string_view word) const {
    std::vector<std::string> suggestions;
    const std::optional<std::string> converted = toDictionary(word);
    // Known words, added ones included, get no suggestions, which spares the much slower search.
    if (!converted || knows(word)) {
        return suggestions;
    }
    char** list = nullptr;
    const int count = Hunspell_suggest(m_handles->hunspell, &list, converted->c_str());
    for (int i = 0; i < count; ++i) {
        std::string suggestion = fromDictionary(list[i]);
        if (!suggestion.empty()) {
            suggestions.push_back(std::move(suggestion));
        }
    }
    // Hunspell allocated the list, so it must free it, with the full count even when some
    // suggestions were dropped.
    Hunspell_free_list(m_handles->hunspell, &list, count);
    return suggestions;
}

// Affects this checker only and writes nothing to disk.
void SpellChecker::add(std::string_view word) {
    if (const std::optional<std::string> converted = toDictionary(word)) {
        Hunspell_add(m_handles->hunspell, converted->c_str());
    }
    // Other forms of the word (capitalised, upper case) may be known now, and Hunspell tells them; a
    // word the dictionary's encoding cannot hold is known as it was added.
    m_added.emplace(word);
    m_known.clear();
}

}  // namespace lexmeld
