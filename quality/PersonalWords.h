#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lexmeld {

/// The words a user has told the spelling check to take as known, kept in a plain text file: UTF-8,
/// one word a line; empty lines and lines that start with "#" are passed over, and so are blanks at
/// either end of a line. The file is the user's to edit as well.
class PersonalWords {
public:
    /// $XDG_DATA_HOME/lexmeld/personal-words.txt, or ~/.local/share/lexmeld/personal-words.txt.
    static std::filesystem::path defaultPath();

    /// The words of the file at `path`; none when there is no such file. Throws lexmeld::Error when it
    /// cannot be read.
    static PersonalWords read(const std::filesystem::path& path);

    const std::vector<std::string>& words() const { return m_words; }

    /// Adds `word` to the file at `path` (made, with its folder, when missing) unless it is there,
    /// and to words(). The file is read again and replaced in one step, so that a word another
    /// program added meanwhile stays, and two Lexmeld runs adding words take turns; its other lines
    /// are kept as they are. Throws lexmeld::Error, leaving the file as it was, when it cannot be
    /// written, or when `word` is empty, holds a blank or a control character, or is not UTF-8.
    void add(const std::filesystem::path& path, std::string_view word);

private:
    std::vector<std::string> m_words;
};

}  // namespace lexmeld
