/*
 * Reads a list of words from a text file and adds to it so that words written by others survive.
 * Reading parses the whole file; adding parses it again under an exclusive lock, so the list in
 * memory ends up as the file's contents, not as the old list plus one word. Both replacing and
 * creating the file go through AtomicFile, and losing a race to create it leads back to the locked
 * path.
 */
#include "quality/PersonalWords.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/CodePage.h"
#include "common/Error.h"
#include "common/FileReader.h"
#include "common/Text.h"

namespace lexmeld {
namespace {

constexpr std::string_view kHeader =
    "# Words the spelling check of lexmeld takes as known, one a line (UTF-8).\n";

// A last line without a newline still counts, as min turns npos into the text's size: " foo\r\n#
// x\nbar" gives "foo" and "bar". Duplicates are kept.
std::vector<std::string> WordsOf(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (!line.empty() && line.front() != '#') {
            words.emplace_back(line);
        }
    }
    return words;
}

// Keeps the file at one word a line: a line break inside a word would be read back as two words.
// U+FFFD is refused even where the text really holds it.
bool IsWord(std::string_view word) {
    if (word.empty()) {
        return false;
    }
    for (std::size_t at = 0; at < word.size();) {
        const auto [c, length] = NextUtf8Character(word, at);
        if (c == U'\uFFFD' || c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0xA0) || c == 0x2028 || c == 0x2029) {
            return false;
        }
        at += length;
    }
    return true;
}

/// The file's bytes, read through a reader that holds the file's lock.
std::string ReadAll(FileReader& reader) {
    std::string bytes;
    char buffer[65536];
    for (std::size_t got = 0; (got = reader.read(buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, got);
    }
    return bytes;
}

// A path that cannot be examined counts as existing, so the caller goes on to open it and does not
// take it for an empty list.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) || error;
}

}  // namespace

std::filesystem::path PersonalWords::defaultPath() {
    std::filesystem::path folder;
    // An empty or relative value is passed over in favour of HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        folder = data;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::filesystem::path(home != nullptr ? home : "") / ".local" / "share";
    }
    return folder / "lexmeld" / "personal-words.txt";
}

PersonalWords PersonalWords::read(const std::filesystem::path& path) {
    PersonalWords words;
    if (Exists(path)) {
        words.m_words = WordsOf(ReadWholeFile<std::string>(path));
    }
    return words;
}

void PersonalWords::add(const std::filesystem::path& path, std::string_view word) {
    if (!IsWord(word)) {
        throw Error(TrText("cannot add %1 to the personal words: a word is UTF-8 text without blanks",
                           {"\"" + std::string(word) + "\""}));
    }
    // A file another run makes between the look and the write is read on the second try.
    for (int attempt = 0;; ++attempt) {
        if (Exists(path)) {
            FileReader reader(path, FileAccess::ReadWrite);
            reader.lockExclusive();
            std::string text = ReadAll(reader);
            std::vector<std::string> words = WordsOf(text);
            if (std::find(words.begin(), words.end(), word) == words.end()) {
                // Without this, adding "bar" to a file that ends in "foo" would make the one word
                // "foobar".
                if (!text.empty() && text.back() != '\n') {
                    text += '\n';
                }
                text += std::string(word) + "\n";
                AtomicFile file(path, CommitMode::replaceIfUnchanged(reader.status()));
                file.write(text);
                file.commit();
                words.emplace_back(word);
            }
            // Done even when the word was there already, to pick up what others have added.
            m_words = std::move(words);
            return;
        }
        try {
            std::error_code ignored;
            // A failure here is left to show itself when the file is created below.
            std::filesystem::create_directories(path.parent_path(), ignored);
            AtomicFile file(path, CommitMode::createOnly());
            file.write(std::string(kHeader) + std::string(word) + "\n");
            file.commit();
            m_words = {std::string(word)};
            return;
        } catch (const Error&) {
            // Only a first failure with the file now present is worth another round; anything else
            // goes to the caller.
            if (attempt > 0 || !Exists(path)) {
                throw;
            }
        }
    }
}

}  // namespace lexmeld
