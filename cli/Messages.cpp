/*
 * Connects the program to gettext. SetUpMessages picks the locale and the catalog folder, so it
 * must run before Tr can find translations there, and it registers TranslateLibraryText through
 * SetTranslator. Tr looks up a text, and Fill then puts values in place of its numbered
 * placeholders.
 */
#include "cli/Messages.h"

#include <libintl.h>

#include <clocale>
#include <system_error>

#include "common/Error.h"

#ifndef LEXMELD_LOCALE_DIR
#define LEXMELD_LOCALE_DIR ""
#endif

namespace lexmeld::cli {

std::filesystem::path CatalogFolder(const std::filesystem::path& programFolder) {
    std::error_code ignored;
    std::filesystem::path beside = programFolder / "locale";
    if (std::filesystem::is_directory(beside, ignored)) {
        return beside;
    }
    // A program in /usr/bin gets /usr/share/locale.
    return (programFolder / ".." / "share" / "locale").lexically_normal();
}

namespace {

// A null `plural` marks a text with a single form, and `count` is then ignored.
const char* TranslateLibraryText(const char* format, const char* plural, unsigned long count) {
    return plural == nullptr ? ::dgettext(kTextDomain, format)
                             : ::dngettext(kTextDomain, format, plural, count);
}

}  // namespace

void SetUpMessages() {
    std::setlocale(LC_ALL, "");
    // Numbers are written and read the same in every language: the confidence of detect, JSON.
    std::setlocale(LC_NUMERIC, "C");
    std::error_code failed;
    // This link names the real file of the running program, so the catalogs are found relative to
    // it however the program was called.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    const std::filesystem::path folder =
        failed ? std::filesystem::path(LEXMELD_LOCALE_DIR) : CatalogFolder(program.parent_path());
    if (!folder.empty()) {
        ::bindtextdomain(kTextDomain, folder.c_str());
    }
    SetTranslator(TranslateLibraryText);
}

const char* Tr(const char* text) {
    return ::dgettext(kTextDomain, text);
}

std::string ReasonOf(const std::exception& error) {
    const auto* own = dynamic_cast<const Error*>(&error);
    return own != nullptr ? own->reason().translated() : std::string(error.what());
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // args.size() stands for "no placeholder", so %3 with two arguments is copied as it is.
        // One digit is read: %10 is %1 followed by 0. Inserted values are not searched for
        // placeholders.
        const std::size_t number =
            next >= '1' && next <= '9' ? static_cast<std::size_t>(next - '1') : args.size();
        if (text[i] == '%' && number < args.size()) {
            filled += *(args.begin() + number);
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

}  // namespace lexmeld::cli
