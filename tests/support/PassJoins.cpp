#include "tests/support/PassJoins.h"

#include <string>

#include "common/Error.h"
#include "common/MemoryFile.h"
#include "common/OutputSink.h"
#include "messages/LineBuffer.h"
#include "preprocess/PreprocessPass.h"

namespace lexmeld::testing {
namespace {

// Keeps what the pass writes.
class KeptOutput : public OutputSink {
public:
    void write(std::string_view bytes) override { m_bytes.append(bytes); }
    void copyFrom(FileReader& /*input*/) override { throw Error("the pass writes every byte itself"); }
    void commit() override {}

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

}  // namespace

std::optional<std::set<std::size_t>> LinesThePassJoins(std::string_view bytes) {
    MemoryFile input;
    input.assign(bytes);
    KeptOutput kept;
    try {
        PreProcessFileTo(input.path(), kept, PreprocessOptions{});
    } catch (const Error&) {
        return std::nullopt;
    }
    const std::string& output = kept.bytes();
    std::set<std::size_t> joined;
    std::size_t j = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        if (j < output.size() && bytes[i] == output[j]) {
            const bool lfAdded = bytes[i] == '\r' && output.compare(j, 2, "\r\n") == 0 &&
                                 (i + 1 == bytes.size() || bytes[i + 1] != '\n');
            i += 1;
            j += lfAdded ? 2 : 1;
            continue;
        }
        // The CR LF at i is gone: the line after it begins at i + 2.
        if (bytes.compare(i, 2, "\r\n") != 0) {
            return std::nullopt;
        }
        LineBuffer before;
        before.setText(bytes.substr(0, i + 2));
        joined.insert(before.count() + 1);
        i += 2;
    }
    if (j != output.size()) {
        return std::nullopt;
    }
    return joined;
}

}  // namespace lexmeld::testing
