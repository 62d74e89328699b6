#include "translate/MessageFile.h"

#include <algorithm>

#include "common/Error.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include "exchange/MessageLine.h"
#include "exchange/SourceText.h"
#include "common/CodePageDetect.h"
#include "common/CodePageMismatch.h"

namespace lexmeld {
namespace {

struct FileRead {
    std::string bytes;
    FileStatus status;
};

FileRead ReadAll(const std::filesystem::path& path) {
    FileReader reader(path);
    FileRead read;
    read.bytes.resize(static_cast<std::size_t>(reader.size()) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == read.bytes.size()) {
            read.bytes.resize(read.bytes.size() * 2);
        }
        const std::size_t got = reader.read(read.bytes.data() + used, read.bytes.size() - used);
        if (got == 0) {
            break;
        }
        used += got;
    }
    read.bytes.resize(used);
    reader.requireUnchanged();
    read.status = reader.status();
    return read;
}

std::optional<CodePage> DetectedCodePage(std::string_view bytes, const std::filesystem::path& path) {
    const CodePageGuess guess = DetectSampled(bytes);
    if (guess.ascii) {
        return std::nullopt;
    }
    if (!guess.codePage) {
        throw Error("cannot tell which code page " + Quoted(path) +
                    " is written in; choose dos866, win1251 or koi8r");
    }
    return guess.codePage;
}

}  // namespace

MessageFile::MessageFile(std::filesystem::path path, std::string_view bytes, std::optional<CodePage> codePage)
    : m_path(std::move(path)),
      m_codePage(codePage),
      m_lines(bytes),
      m_keys(m_lines.count()),
      m_counts(m_lines.count()),
      m_previous(m_lines.count(), npos) {
    m_lastLine.reserve(m_lines.count());
    for (std::size_t i = 0; i < m_lines.count(); ++i) {
        const FileLine& line = m_lines[i];
        if (line.continuation || !IsKeyedLine(line.bytes)) {
            continue;
        }
        m_keys[i] = decode(SplitMessageLine(line.bytes).key);
        const auto [last, added] = m_lastLine.try_emplace(m_keys[i], i);
        if (!added) {
            m_previous[i] = last->second;
            m_counts[last->second] = false;
            last->second = i;
        }
        m_counts[i] = true;
    }
}

MessageFile MessageFile::missing(std::filesystem::path path, CodePage codePage) {
    return MessageFile(std::move(path), {}, codePage);
}

MessageFile MessageFile::read(std::filesystem::path path, std::optional<CodePage> codePage,
                              bool trustCodePage) {
    const FileRead read = ReadAll(path);
    if (codePage && !trustCodePage) {
        if (const std::optional<CodePage> readsAs = ReadsAsAnother(SampleOf(read.bytes), *codePage)) {
            throw CodePageMismatch(path.filename().string(), *readsAs, *codePage, "the chosen code page");
        }
    }
    const std::optional<CodePage> readIn = codePage ? codePage : DetectedCodePage(read.bytes, path);
    MessageFile file(std::move(path), read.bytes, readIn);
    file.m_exists = true;
    file.m_status = read.status;
    return file;
}

std::string MessageFile::decode(std::string_view bytes) const {
    return DecodeText(m_codePage, bytes);
}

std::size_t MessageFile::lineOf(const std::string& key) const {
    const auto found = m_lastLine.find(key);
    return found == m_lastLine.end() ? npos : found->second;
}

std::vector<std::size_t> MessageFile::linesWithKeyOf(std::size_t index) const {
    std::vector<std::size_t> lines;
    for (std::size_t line = lineOf(m_keys[index]); line != npos; line = m_previous[line]) {
        lines.push_back(line);
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

}  // namespace lexmeld
