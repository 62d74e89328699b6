#pragma once

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace lexmeld::testing {

/// The program itself ("") and each of its commands: every one has a help text.
inline const std::vector<std::string> kHelpCommands = {"",       "preprocess", "combine", "check",
                                                       "detect", "msg2po",     "po2msg",  "update"};

/// The arguments that ask for the help text of `command` ("" for the program's own).
inline std::vector<std::string> HelpArguments(const std::string& command) {
    std::vector<std::string> args;
    if (!command.empty()) {
        args.push_back(command);
    }
    args.push_back("--help");
    return args;
}

/// The width of a help line in characters (UTF-8 sequences count once).
inline std::size_t Columns(std::string_view line) {
    std::size_t columns = 0;
    for (const char ch : line) {
        columns += (static_cast<unsigned char>(ch) & 0xC0) == 0x80 ? 0 : 1;
    }
    return columns;
}

/// What is wrong with the lists of a help text (the options, positionals and commands under their
/// headings, before the text below them): a description must start in the column `column` (counted
/// in characters) after a gap of two blanks at least, or on a line of its own there, and nothing such
/// as "Excludes: --output" may follow the name of an option and its value. No line of the whole text
/// may be wider than `width`. Empty when the layout is clean.
inline std::vector<std::string> OptionLayoutProblems(const std::string& help, std::size_t column = 30,
                                                     std::size_t width = 100) {
    std::vector<std::string> problems;
    std::istringstream in(help);
    bool inList = false;
    bool seenList = false;
    bool pastLists = false;
    const std::string indent(column, ' ');
    for (std::string line; std::getline(in, line);) {
        if (Columns(line) > width) {
            problems.push_back("wider than " + std::to_string(width) + ": " + line);
        }
        if (pastLists) {
            continue;
        }
        if (!line.empty() && line.front() != ' ') {
            inList = line.back() == ':';
            seenList = seenList || inList;
            pastLists = seenList && !inList;
            continue;
        }
        if (line.empty()) {
            inList = false;
        }
        if (!inList || line.rfind(indent, 0) == 0) {
            continue;
        }
        // "  NAME [VALUE] [LABEL]", then the description.
        const std::size_t gap = line.find("  ", 2);
        const std::string name = line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2);
        if (std::count(name.begin(), name.end(), ' ') > 2) {
            problems.push_back("more than a name and its value: " + line);
        }
        if (gap != std::string::npos && Columns(line.substr(0, line.find_first_not_of(' ', gap))) != column) {
            problems.push_back("description out of its column: " + line);
        }
    }
    return problems;
}

}  // namespace lexmeld::testing
