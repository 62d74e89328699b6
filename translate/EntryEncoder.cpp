/*
 * Converts text to the target code page and gathers problems instead of stopping at the first, so
 * that one error can name them all. text() and bytesOf() return bytes even when characters were
 * missing, so finish() has to be called after the last of them and before the result is used.
 */
#include "translate/EntryEncoder.h"

#include "common/Error.h"

namespace lexmeld {
namespace {

std::string Names(const std::vector<char32_t>& characters) {
    std::string names;
    for (const char32_t c : characters) {
        names += (names.empty() ? "" : ", ") + ShownCharacter(c);
    }
    return names;
}

}  // namespace

std::string EntryEncoder::text(std::string_view utf8, const std::string& key) {
    std::string bytes;
    if (const std::vector<char32_t> missing = m_encoder.append(utf8, bytes); !missing.empty()) {
        m_problems.push_back(TrText("key \"%1\": %2", {key, Names(missing)}));
    }
    return bytes;
}

std::string EntryEncoder::bytesOf(const MessageFile& file, std::string_view bytes, std::size_t index) {
    // With the same code page, or none known for the file, the bytes are copied exactly; otherwise
    // they go through UTF-8.
    if (!file.codePage() || *file.codePage() == m_encoder.codePage()) {
        return std::string(bytes);
    }
    std::string converted;
    if (const std::vector<char32_t> missing = m_encoder.append(file.decode(bytes), converted);
        !missing.empty()) {
        m_problems.emplace_back(file.name() + ":" + std::to_string(index + 1) + ": " + Names(missing));
    }
    return converted;
}

void EntryEncoder::finish() const {
    if (m_problems.empty()) {
        return;
    }
    throw Error(TrText("cannot save: these characters are not in %1: %2",
                       {std::string(CanonicalName(m_encoder.codePage())), Joined(m_problems, "; ")}));
}

}  // namespace lexmeld
