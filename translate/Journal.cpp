/*
 * Keeps unsaved edits as length-prefixed records in a log file, so that a reader can tell a whole
 * record from a torn one without escaping anything. File names come from a hash of the
 * translation's path; a session adds a random part, and the listing finds both kinds again by the
 * shared hash. The first append opens the log and rebuilds a damaged file, later ones only add
 * bytes, and removal closes the log before deleting the file. Reading goes by the path alone and
 * needs no open log.
 */
#include "translate/Journal.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <random>

namespace lexmeld {
namespace {

constexpr std::string_view kHeader = "lexmeld journal 1\n";

// The sizes count bytes, so key and text may themselves hold spaces and newlines. Key "ab" with
// text "xyz" becomes "2 3", a newline, "abxyz" and a newline; read() checks that last one to see
// that the record is whole.
std::string Record(const JournalRecord& record) {
    return std::to_string(record.key.size()) + " " + std::to_string(record.text.size()) + "\n" + record.key +
           record.text + "\n";
}

/// Reads a number ended by `end` at `at`, moving past both.
std::optional<std::size_t> Number(std::string_view bytes, std::size_t& at, char end) {
    // Neither a sign nor leading blanks are taken here, and a number too large for the type is an
    // error. One that runs up to the end of the bytes is refused too, since its end mark is
    // missing. `at` moves only on success.
    std::size_t value = 0;
    const auto [next, error] = std::from_chars(bytes.data() + at, bytes.data() + bytes.size(), value);
    const auto stop = static_cast<std::size_t>(next - bytes.data());
    if (error != std::errc() || stop >= bytes.size() || bytes[stop] != end) {
        return std::nullopt;
    }
    at = stop + 1;
    return value;
}

// The 64-bit FNV-1a hash. Journal names are made from it, so another result would leave existing
// journals unfound.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        // The cast keeps a byte above 0x7F from being sign-extended, which would flip the upper
        // bits of the hash where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

}  // namespace

std::filesystem::path Journal::defaultFolder() {
    // A relative or empty XDG_STATE_HOME is passed over in favour of the folder under HOME.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
        return std::filesystem::path(state) / "lexmeld";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".local" / "state" / "lexmeld";
}

std::filesystem::path Journal::pathFor(const std::filesystem::path& folder,
                                       const std::filesystem::path& translation) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // Normalizing first gives /a/./b and /a/x/../b the same name. It works on the text of the path
    // only, so symbolic links are not followed.
    std::uint64_t hash = Fnv1a(translation.lexically_normal().native());
    std::string name(16, '0');
    // Fills the digits from the right, four bits each, so leading zeros stay: 0x2F gives fourteen
    // zeros and then "2f".
    for (std::size_t i = name.size(); i-- > 0; hash >>= 4) {
        name[i] = kDigits[hash & 0xF];
    }
    return folder / (name + ".journal");
}

std::filesystem::path Journal::sessionPathFor(const std::filesystem::path& folder,
                                              const std::filesystem::path& translation) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;
    std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    std::string part(16, '0');
    for (std::size_t i = part.size(); i-- > 0; bits >>= 4) {
        part[i] = kDigits[bits & 0xF];
    }
    std::filesystem::path path = pathFor(folder, translation);
    // replace_extension() adds the dot before the random part itself, which keeps the beginning
    // and the ending that journalsOf() looks for.
    return path.replace_extension(part + ".journal");
}

std::vector<std::filesystem::path> Journal::journalsOf(const std::filesystem::path& folder,
                                                       const std::filesystem::path& translation) {
    const std::string stem = pathFor(folder, translation).stem().string();
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
    std::error_code error;
    // With the error code, a folder that cannot be opened, such as one not made yet, gives an
    // empty range instead of an exception.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(stem + ".") && name.ends_with(".journal")) {
            std::error_code timeError;
            // A file whose time cannot be read gets the smallest time and so sorts as the oldest.
            found.emplace_back(entry.last_write_time(timeError), entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> paths;
    paths.reserve(found.size());
    for (auto& [time, path] : found) {
        paths.push_back(std::move(path));
    }
    return paths;
}

bool Journal::inUse(const std::filesystem::path& path) {
    return DurableLog::held(path);
}

std::vector<JournalRecord> Journal::read() const {
    const std::optional<std::string> bytes = DurableLog::readIfExists(m_path);
    std::vector<JournalRecord> records;
    if (!bytes || !bytes->starts_with(kHeader)) {
        return records;
    }
    std::size_t at = kHeader.size();
    while (at < bytes->size()) {
        const std::optional<std::size_t> keySize = Number(*bytes, at, ' ');
        const std::optional<std::size_t> textSize = keySize ? Number(*bytes, at, '\n') : std::nullopt;
        // Number() leaves `at` no further than the size, so the subtraction cannot wrap. Reading
        // ends at the first bad record, because without its sizes the start of the next is
        // unknown.
        if (!textSize || bytes->size() - at < *keySize + *textSize + 1 ||
            (*bytes)[at + *keySize + *textSize] != '\n') {
            break;
        }
        records.push_back({bytes->substr(at, *keySize), bytes->substr(at + *keySize, *textSize)});
        at += *keySize + *textSize + 1;
    }
    return records;
}

void Journal::append(const std::vector<JournalRecord>& records) {
    std::string bytes;
    if (!m_log) {
        // A journal cut off by a crash is written anew from what can be read of it, so that the
        // records appended now are not hidden behind a torn one.
        const std::optional<std::string> old = DurableLog::readIfExists(m_path);
        const std::vector<JournalRecord> kept = read();
        std::string whole(kHeader);
        for (const JournalRecord& record : kept) {
            whole += Record(record);
        }
        // The file differs from its rebuilt form when it ends in a torn record or lacks the
        // header. It is removed before the log is opened on the path.
        if (old && *old != whole) {
            DurableLog::remove(m_path);
        }
        m_log = std::make_unique<DurableLog>(m_path);
        // A new or removed file gets the header and the kept records in the same append as the new
        // ones; an intact file has them already.
        if (!old || *old != whole) {
            bytes = whole;
        }
    }
    for (const JournalRecord& record : records) {
        bytes += Record(record);
    }
    m_log->append(bytes);
}

void Journal::remove() {
    // Dropping the log also makes a later append() start over, header included.
    m_log.reset();
    DurableLog::remove(m_path);
}

}  // namespace lexmeld
