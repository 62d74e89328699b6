/*
 * Lays out the option and command lists of CLI11's help. CLI11 calls the overrides; make_option
 * and make_subcommand put together a name and a description and hand them to row, which pads the
 * name to the column and wraps the description. Widths are counted in characters so that
 * translated text lines up.
 */
#include "cli/HelpFormatter.h"

#include <set>
#include <string_view>

#include "cli/Messages.h"

namespace lexmeld::cli {
namespace {

/// The width of UTF-8 text in characters.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (const char ch : text) {
        // Continuation bytes of UTF-8 have the form 10xxxxxx and are not counted, so a two-byte
        // letter adds one column.
        columns += (static_cast<unsigned char>(ch) & 0xC0) == 0x80 ? 0 : 1;
    }
    return columns;
}

/// `text` in lines of at most `width` characters, broken between words (a longer word stands alone);
/// every line after the first starts with `indent` blanks. A line break in `text` is kept.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    const std::string margin(indent, ' ');
    std::string wrapped;
    std::size_t used = 0;
    bool lineStart = true;
    // Takes one word a turn; a run of blanks gives empty words and so shrinks to one blank. With
    // width 10, "alpha beta" fills a line (5 + 1 + 4) and a following "gamma" starts the next.
    // `used` leaves out the indent.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::string_view word = text.substr(at, end - at);
        if (!word.empty()) {
            const std::size_t length = Columns(word);
            if (!lineStart && used + 1 + length > width) {
                wrapped += "\n" + margin;
                used = 0;
                lineStart = true;
            }
            if (!lineStart) {
                wrapped += ' ';
                ++used;
            }
            wrapped += word;
            used += length;
            lineStart = false;
        }
        if (end < text.size() && text[end] == '\n') {
            wrapped += "\n" + margin;
            used = 0;
            lineStart = true;
        }
        at = end + 1;
    }
    return wrapped;
}

std::string Names(const std::set<CLI::Option*>& options) {
    std::string names;
    for (const CLI::Option* option : options) {
        names += (names.empty() ? "" : ", ") + option->get_name();
    }
    return names;
}

}  // namespace

std::string HelpFormatter::make_option(const CLI::Option* option, bool positional) const {
    return row(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option));
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    std::string opts = CLI::Formatter::make_option_opts(option);
    // CLI11 lists what the option needs, then what it excludes, after everything else.
    for (const char* label : {"Needs", "Excludes"}) {
        // Cutting at Needs also drops Excludes, which stands after it; make_option_desc says both
        // instead. get_label gives the label as the formatter prints it, even if it was changed.
        const std::size_t at = opts.find(" " + get_label(label) + ":");
        if (at != std::string::npos) {
            opts.resize(at);
        }
    }
    return opts;
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
    std::string description = option->get_description();
    if (!option->get_needs().empty()) {
        description += " " + Fill(Tr("(needs %1)"), {Names(option->get_needs())});
    }
    if (!option->get_excludes().empty()) {
        description += " " + Fill(Tr("(not with %1)"), {Names(option->get_excludes())});
    }
    return description;
}

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
    return row(command->get_display_name(true), command->get_description());
}

std::string HelpFormatter::row(const std::string& name, const std::string& description) const {
    const std::size_t column = get_column_width();
    std::string line = "  " + name;
    if (description.empty()) {
        return line + "\n";
    }
    std::size_t used = Columns(line);
    // Two blanks must fit before the column; without this test the unsigned subtraction below
    // could wrap around. With column 30, a name of 26 characters after its 2 blanks keeps the
    // description beside it, and one of 27 sends it to the next line.
    if (used + 2 > column) {
        line += "\n";
        used = 0;
    }
    line += std::string(column - used, ' ');
    return line + Wrapped(description, column, kHelpWidth - column) + "\n";
}

}  // namespace lexmeld::cli
