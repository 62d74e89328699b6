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
        m_problems.push_back("key \"" + key + "\": " + Names(missing));
    }
    return bytes;
}

std::string EntryEncoder::bytesOf(const MessageFile& file, std::string_view bytes, std::size_t index) {
    if (!file.codePage() || *file.codePage() == m_encoder.codePage()) {
        return std::string(bytes);
    }
    std::string converted;
    if (const std::vector<char32_t> missing = m_encoder.append(file.decode(bytes), converted);
        !missing.empty()) {
        m_problems.push_back(file.name() + ":" + std::to_string(index + 1) + ": " + Names(missing));
    }
    return converted;
}

void EntryEncoder::finish() const {
    if (m_problems.empty()) {
        return;
    }
    std::string reason =
        "cannot save: these characters are not in " + std::string(CanonicalName(m_encoder.codePage())) + ": ";
    for (std::size_t i = 0; i < m_problems.size(); ++i) {
        reason += (i == 0 ? "" : "; ") + m_problems[i];
    }
    throw Error(reason);
}

}  // namespace lexmeld
