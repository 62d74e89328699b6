#pragma once

#include <exception>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lexmeld::cli {

/// The gettext domain of lexmeld-cli's texts: its catalogs are LANGUAGE/LC_MESSAGES/lexmeld-cli.mo.
inline constexpr const char* kTextDomain = "lexmeld-cli";

/// Takes the user's locale from the environment (setlocale), finds the catalogs of lexmeld-cli's
/// texts (in a folder `locale` beside the program, as the build leaves them, or in share/locale of
/// the prefix the program is installed in) and has the libraries' texts (lexmeld::Text) translated
/// through them too. Texts stay in English when the locale is
/// C or POSIX, when none of its languages has a catalog, and when this is never called (as in the
/// tests that run commands in-process).
void SetUpMessages();

/// The folder of catalogs for a program in `programFolder`: `programFolder`/locale when it is a
/// folder, otherwise `programFolder`/../share/locale.
std::filesystem::path CatalogFolder(const std::filesystem::path& programFolder);

/// `text` in the user's language, or `text` itself. Marks the text for xgettext as well.
const char* Tr(const char* text);

/// Marks `text` for xgettext without translating it, for tables of texts translated where they are
/// shown.
constexpr const char* TrNoop(const char* text) {
    return text;
}

/// What `error` says, in the user's language where it is a lexmeld::Error.
std::string ReasonOf(const std::exception& error);

/// `text` with each "%1", "%2", ... replaced by the argument of that number, so that a translation
/// may put them in another order. Other "%" signs stay as they are.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace lexmeld::cli
