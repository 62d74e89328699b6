/*
 * Loads a message file into one shared block of bytes cut into lines, and answers which line
 * counts for a key. Reading settles the code page; building the key index is a separate step,
 * which also records the earlier lines that a repeated key hides. Lookups by key give npos until
 * that step has run, and again after a save replaces lines, since this drops the index. Keys from
 * a file in another code page are re-encoded before the lookup unless they are ASCII.
 */
#include "translate/MessageFile.h"

#include <algorithm>
#include <array>

#include "common/CodePage.h"
#include "common/Error.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include "exchange/SourceText.h"
#include "messages/KeyMerge.h"
#include "messages/MessageKey.h"
#include "messages/MessageLine.h"

namespace lexmeld {
namespace {

struct FileRead {
    ByteBlock bytes;
    FileStatus status;
};

FileRead ReadAll(const std::filesystem::path& path) {
    FileReader reader(path);
    auto bytes = std::make_shared<LargeString>();
    // The extra byte leaves room for the read that returns 0, so a file of the reported size never
    // makes the buffer grow. It also keeps the buffer of an empty file from having size 0, which
    // doubling could not enlarge.
    bytes->resize(static_cast<std::size_t>(reader.size()) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes->size()) {
            bytes->resize(bytes->size() * 2);
        }
        const std::size_t got = reader.read(bytes->data() + used, bytes->size() - used);
        if (got == 0) {
            break;
        }
        used += got;
    }
    bytes->resize(used);
    reader.requireUnchanged();
    return {std::move(bytes), reader.status()};
}

// earlierThan() returns a reference to this for lines without duplicates, so it has to outlive the
// call.
const std::vector<std::uint32_t> kNoLines;

}  // namespace

void KeyDuplicates::hide(std::size_t earlier, std::size_t later) {
    std::vector<std::uint32_t> lines;
    if (auto node = m_earlier.extract(static_cast<std::uint32_t>(earlier)); !node.empty()) {
        lines = std::move(node.mapped());
    }
    lines.push_back(static_cast<std::uint32_t>(earlier));
    m_hiddenSet.insert(static_cast<std::uint32_t>(earlier));
    // This replaces a list that `later` already had, so a line should be the later one only once.
    m_earlier[static_cast<std::uint32_t>(later)] = std::move(lines);
}

const std::vector<std::uint32_t>& KeyDuplicates::earlierThan(std::size_t counting) const {
    if (m_earlier.empty()) {
        return kNoLines;
    }
    const auto found = m_earlier.find(static_cast<std::uint32_t>(counting));
    return found == m_earlier.end() ? kNoLines : found->second;
}

MessageFile::MessageFile(std::filesystem::path path, ByteBlock bytes, std::optional<CodePage> codePage)
    : m_path(std::move(path)), m_codePage(codePage), m_lines(std::move(bytes)) {}

MessageFile MessageFile::missing(std::filesystem::path path, CodePage codePage) {
    // The file counts as not existing, with a default status, until replaceLines() or
    // replaceSomeLines() records a save.
    return MessageFile(std::move(path), std::make_shared<LargeString>(), codePage);
}

MessageFile MessageFile::read(std::filesystem::path path, std::optional<CodePage> codePage,
                              bool trustCodePage, std::string_view option) {
    FileRead read = ReadAll(path);
    // Uses the bytes and the path before the next statement moves both away.
    const std::optional<CodePage> readIn =
        ChooseCodePageOrFail(*read.bytes, codePage, path.filename().string(), option, trustCodePage);
    MessageFile file(std::move(path), std::move(read.bytes), readIn);
    file.m_exists = true;
    file.m_status = read.status;
    return file;
}

std::string MessageFile::decode(std::string_view bytes) const {
    return DecodeText(m_codePage, bytes);
}

bool MessageFile::keyed(std::size_t index) const {
    return IsKeyedLine(m_lines[index]) && !m_lines.continuation(index);
}

std::string_view MessageFile::keyBytes(std::size_t index) const {
    return keyed(index) ? ExtractKeyView(m_lines[index]) : std::string_view();
}

void MessageFile::indexKeys() {
    const bool continued = !m_lines.continuations().empty();
    // A continuation is shown to the index as an empty line, so that nothing in it is taken for a
    // key, while the line numbers stay those of m_lines.
    const LineSource source{m_lines.count(), [this, continued](std::size_t i) {
                                return continued && m_lines.continuation(i) ? std::string_view() : m_lines[i];
                            }};
    KeyDuplicates duplicates;
    m_index.emplace(source, [this, &duplicates](std::size_t earlier, std::size_t later) {
        // Lines without a key share the empty one; they carry no key to count.
        if (!ExtractKeyView(m_lines[earlier]).empty()) {
            duplicates.hide(earlier, later);
        }
    });
    // Replaces the duplicates as a whole, including those given by setDuplicates().
    m_duplicates = std::move(duplicates);
}

std::size_t MessageFile::lineOf(std::string_view key) const {
    // The empty key is refused because lines without a key share it in the index.
    if (key.empty() || !m_index) {
        return npos;
    }
    const std::size_t line = m_index->find(key).index;
    return line == KeyIndex::npos ? npos : line;
}

void MessageFile::findLines(std::span<const std::string_view> keys, std::span<std::size_t> lines) const {
    constexpr std::size_t kBlock = 64;
    // Working in blocks keeps the matches in a fixed array on the stack: 150 keys are looked up as
    // 64, 64 and 22.
    std::array<KeyIndex::Match, kBlock> matches;
    for (std::size_t begin = 0; begin < keys.size(); begin += kBlock) {
        const std::size_t count = std::min(kBlock, keys.size() - begin);
        if (m_index) {
            m_index->findAll(keys.subspan(begin, count), std::span(matches).first(count));
        }
        for (std::size_t k = 0; k < count; ++k) {
            // Without an index the matches were not filled in, so they are not read and each line
            // becomes npos, as in lineOf().
            const std::size_t line = m_index ? matches[k].index : KeyIndex::npos;
            lines[begin + k] = keys[begin + k].empty() || line == KeyIndex::npos ? npos : line;
        }
    }
}

std::optional<std::string> MessageFile::keyFrom(const MessageFile& other, std::string_view key) const {
    if (other.m_codePage == m_codePage || IsAscii(key)) {
        return std::string(key);
    }
    // A file has no code page when it was read without a byte above 0x7F, so it cannot hold a key
    // that is not ASCII.
    if (!m_codePage) {
        return std::nullopt;
    }
    Encoded encoded = EncodeUtf8(*m_codePage, other.decode(key));
    // One character that the code page lacks is enough to give up the whole key, so a lookup is
    // not made with altered bytes.
    if (!encoded.unencodable.empty()) {
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

std::size_t MessageFile::lineOfKeyFrom(const MessageFile& other, std::string_view key) const {
    // The same test as in keyFrom(), made here first so that the plain case looks the key up
    // without copying it.
    if (other.m_codePage == m_codePage || IsAscii(key)) {
        return lineOf(key);
    }
    const std::optional<std::string> bytes = keyFrom(other, key);
    return bytes ? lineOf(*bytes) : npos;
}

std::vector<std::size_t> MessageFile::linesWithKeyOf(std::size_t index) const {
    const std::vector<std::uint32_t>& earlier = m_duplicates.earlierThan(index);
    std::vector<std::size_t> lines(earlier.begin(), earlier.end());
    // `index` is the last line with its key, so adding it at the end keeps file order. For a
    // hidden line the result would be that line alone, as hide() moved its list on.
    lines.push_back(index);
    return lines;
}

bool MessageFile::replaceSomeLines(const std::vector<std::pair<std::uint32_t, LineRef>>& lines,
                                   ByteBlock block, const FileStatus& status) {
    if (!m_lines.replace(lines, std::move(block))) {
        return false;
    }
    m_status = status;
    m_exists = true;
    // No line was added, so the numbers in m_duplicates are kept, but the index was built over the
    // old lines. Lookups by key need indexKeys() again.
    m_index.reset();
    return true;
}

void MessageFile::replaceLines(FileLines lines, const FileStatus& status, KeyDuplicates duplicates) {
    m_lines = std::move(lines);
    m_status = status;
    m_exists = true;
    // Lines may have moved here, so the caller hands in duplicates with the new numbers, such as
    // KeyDuplicates::movedBy() makes.
    m_duplicates = std::move(duplicates);
    m_index.reset();
}

}  // namespace lexmeld
