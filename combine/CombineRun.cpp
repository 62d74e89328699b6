#include "combine/CombineRun.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "combine/KeyIndex.h"
#include "combine/LineBufferWriter.h"
#include "combine/MessageKey.h"
#include "common/Error.h"

namespace lexmeld {
namespace {

// Lines of the first source whose partners are looked up together.
constexpr std::size_t kBlock = 64;

/// Reports the whole percentage nearest to done / total (halves round up) when it changes.
class PercentReporter {
public:
    PercentReporter(const Progress& progress, std::size_t total) : m_progress(progress), m_total(total) {
        report(0);
    }

    void at(std::size_t done) {
        // Dividing once per line would cost more than the rest of a short line's work.
        if (done < m_next) {
            return;
        }
        const auto percent =
            static_cast<int>((std::uint64_t{200} * done + m_total) / (std::uint64_t{2} * m_total));
        if (percent != m_shown) {
            report(percent);
        }
        // The first line that rounds to the next percentage.
        m_next = (m_total * (2 * static_cast<std::uint64_t>(percent) + 1) + 199) / 200;
    }

    void finish() { report(0); }

private:
    void report(int percent) {
        m_shown = percent;
        if (m_progress) {
            m_progress(percent);
        }
    }

    const Progress& m_progress;
    std::uint64_t m_total;
    std::uint64_t m_next = 0;
    int m_shown = 0;
};

/// A rough size of the output, so that it is rarely moved while it grows.
std::size_t ExpectedBytes(const LineBuffer& first, const LineBuffer& second, const CombineOptions& options) {
    const std::size_t n = first.count();
    const std::size_t firstBytes = LineBufferWriter::size(first);
    std::size_t bytes = firstBytes + n;
    if (options.addTemplate) {
        bytes += firstBytes / 2 + 8 * n;
    }
    if (options.combineFiles) {
        bytes += LineBufferWriter::size(second) + n;
    }
    return bytes;
}

}  // namespace

void CombineBuffers(LineBuffer& first, LineBuffer& second, LineBuffer& output, const CombineOptions& options,
                    const Progress& progress) {
    if (first.empty() && second.empty()) {
        throw Error("cannot combine: both sources are empty");
    }
    if (first.empty()) {
        first = second;
    } else if (second.empty()) {
        second = first;
    }

    const std::size_t n = first.count();
    // Built aside and moved in at the end, so that `output` may also be one of the sources.
    LineBuffer result;
    LineBufferWriter writer(result);
    const std::size_t linesPerMessage =
        1 + (options.combineFiles ? 1 : 0) + (options.addTemplate ? 1 : 0) + (options.addEmptyLine ? 1 : 0);
    writer.reserve(ExpectedBytes(first, second, options), n * linesPerMessage);
    PercentReporter percent(progress, n);

    std::optional<KeyIndex> index;
    if (options.combineFiles) {
        index.emplace(second);
    }
    const std::string_view comment = options.addComment ? "#" : "";
    const std::string_view partnerPrefix = options.addTemplate && options.addComment ? "#" : "";

    std::array<std::string_view, kBlock> keys;
    std::array<KeyIndex::Match, kBlock> partners;
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        const std::size_t end = std::min(n, begin + kBlock);
        std::size_t messages = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const std::string_view line = first.line(i);
            if (IsMessageLine(line)) {
                keys[messages++] = ExtractKeyView(line);
            }
        }
        if (index) {
            index->findAll(std::span(keys).first(messages), std::span(partners).first(messages));
        }

        std::size_t m = 0;
        for (std::size_t i = begin; i < end; ++i) {
            percent.at(i);
            const std::string_view line = first.line(i);
            if (line.empty()) {
                continue;
            }
            if (!IsMessageLine(line)) {
                writer.add(line);
                continue;
            }
            const std::string_view key = keys[m];
            writer.add(comment, line);
            if (index) {
                writer.add(partnerPrefix, partners[m].line);
            }
            if (options.addTemplate) {
                writer.add("{", key, "}{}{}");
            }
            if (options.addEmptyLine) {
                writer.add({});
            }
            ++m;
        }
    }

    percent.finish();
    output = std::move(result);
}

}  // namespace lexmeld
