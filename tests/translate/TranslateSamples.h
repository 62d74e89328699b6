#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/CodePage.h"
#include "tests/support/TempDir.h"
#include "translate/TranslationSession.h"

namespace lexmeld::testing {

/// UTF-8 text in a code page; the text must hold only characters the code page has.
inline std::string InPage(std::string_view utf8, CodePage codePage) {
    return EncodeUtf8(codePage, utf8).bytes;
}

/// A folder with an original, a translation and a journal folder of its own.
struct SessionFiles {
    TempDir folder{"lexmeld-translate"};
    std::filesystem::path original = folder / "original.msg";
    std::filesystem::path translation = folder / "translation.msg";
    std::filesystem::path journals = folder / "state";

    SessionOptions options(std::optional<CodePage> codePage = std::nullopt) const {
        SessionOptions options;
        options.originalCodePage = codePage;
        options.translationCodePage = codePage;
        options.journalFolder = journals;
        return options;
    }
    TranslationSession open(std::optional<CodePage> codePage = std::nullopt) const {
        return TranslationSession(original, translation, options(codePage));
    }
};

/// The index of the entry with `key`; throws when there is none.
inline std::size_t EntryOf(const TranslationSession& session, std::string_view key) {
    for (std::size_t i = 0; i < session.size(); ++i) {
        if (session.entry(i).key() == key) {
            return i;
        }
    }
    throw std::runtime_error("no entry " + std::string(key));
}

}  // namespace lexmeld::testing
