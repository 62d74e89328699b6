/*
 * Weaves two sources into one: each non-empty line of the first goes out, and a message line is
 * followed by its partner from the second, a template and an empty line, as the options ask.
 * CombineLines makes the lines without knowing where they go. CombineBuffers and CombineToSink
 * settle what an empty source stands for, then pass it an `emit` that fills a buffer or feeds a
 * sink.
 */
#include "combine/CombineRun.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "messages/KeyIndex.h"
#include "messages/LineBufferWriter.h"
#include "messages/MessageKey.h"
#include "common/Error.h"
#include "common/ProgressMeter.h"

namespace lexmeld {
namespace {

// Lines of the first source whose partners are looked up together.
constexpr std::size_t kBlock = 64;

/// A rough size of the output, so that it is rarely moved while it grows.
std::size_t ExpectedBytes(const LineBuffer& first, const LineBuffer& second, const CombineOptions& options) {
    const std::size_t n = first.count();
    const std::size_t firstBytes = LineBufferWriter::size(first);
    // One byte more per line leaves room for a "#" before it.
    std::size_t bytes = firstBytes + n;
    if (options.addTemplate) {
        // The 8 bytes are what a template adds around its key: "{", "}{}{}" and CR LF are 1 + 5 +
        // 2. The keys themselves are guessed at half of the source.
        bytes += firstBytes / 2 + 8 * n;
    }
    if (options.combineFiles) {
        bytes += LineBufferWriter::size(second) + n;
    }
    return bytes;
}

// Appends the lines of a combine run to `emit`: emit(a, b, c) for the line a + b + c and its CR LF.
template <class Emit>
void CombineLines(const LineBuffer& first, const LineBuffer& second, const CombineOptions& options,
                  const Progress& progress, Emit&& emit) {
    const std::size_t n = first.count();
    ProgressMeter meter(progress, n);
    meter.start();

    std::optional<KeyIndex> index;
    if (options.combineFiles) {
        index.emplace(second);
    }
    const std::string_view comment = options.addComment ? "#" : "";
    // With addComment alone the partner stays uncommented below its commented original. With a
    // template as well, both are commented and the template is the one line left open.
    const std::string_view partnerPrefix = options.addTemplate && options.addComment ? "#" : "";

    std::array<std::string_view, kBlock> keys;
    std::array<KeyIndex::Match, kBlock> partners;
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        const std::size_t end = std::min(n, begin + kBlock);
        std::size_t messages = 0;
        // The first pass packs the keys of the block's message lines, so that the index can look
        // them up in one call. With message lines at 3 and 10, their keys are keys[0] and keys[1].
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
            if (i >= meter.next()) {
                meter.reach(i);
            }
            const std::string_view line = first.line(i);
            // Empty lines of the source are dropped; those in the output come from addEmptyLine or
            // from an empty partner.
            if (line.empty()) {
                continue;
            }
            if (!IsMessageLine(line)) {
                emit(line, {}, {});
                continue;
            }
            const std::string_view key = keys[m];
            emit(comment, line, {});
            // Emitted without asking whether a partner was found, so each message takes the same
            // number of lines.
            if (index) {
                emit(partnerPrefix, partners[m].line, {});
            }
            if (options.addTemplate) {
                emit("{", key, "}{}{}");
            }
            if (options.addEmptyLine) {
                emit({}, {}, {});
            }
            // Must advance for message lines only, by the same test as in the first pass;
            // otherwise keys and partners would slip to the wrong lines.
            ++m;
        }
    }
    meter.finish();
}

// Lines gathered into pieces of this size before they go to a sink.
constexpr std::size_t kSinkPiece = std::size_t{1} << 20;

}  // namespace

void RequireASource(const LineBuffer& first, const LineBuffer& second) {
    if (first.empty() && second.empty()) {
        throw Error(TrText("cannot combine: both sources are empty"));
    }
}

void CombineBuffers(LineBuffer& first, LineBuffer& second, LineBuffer& output, const CombineOptions& options,
                    const Progress& progress) {
    RequireASource(first, second);
    // At most one source is empty after the check above, so one copy is enough.
    if (first.empty()) {
        first = second;
    } else if (second.empty()) {
        second = first;
    }

    // Built aside and moved in at the end, so that `output` may also be one of the sources.
    LineBuffer result;
    LineBufferWriter writer(result);
    const std::size_t linesPerMessage =
        1 + (options.combineFiles ? 1 : 0) + (options.addTemplate ? 1 : 0) + (options.addEmptyLine ? 1 : 0);
    // The line count treats every line as a message, so plain and empty lines only make it too
    // high. The default options give 2 per line.
    writer.reserve(ExpectedBytes(first, second, options), first.count() * linesPerMessage);
    CombineLines(
        first, second, options, progress,
        [&writer](std::string_view a, std::string_view b, std::string_view c) { writer.add(a, b, c); });
    output = std::move(result);
}

void CombineToSink(const LineBuffer& first, const LineBuffer& second, OutputSink& sink,
                   const CombineOptions& options, const Progress& progress) {
    RequireASource(first, second);
    // References stand in for the copies CombineBuffers makes; with one source empty, both names
    // mean the same buffer.
    const LineBuffer& original = first.empty() ? second : first;
    const LineBuffer& translation = second.empty() ? first : second;
    std::string piece;
    // The size is tested after a line is added, so a piece can pass the limit; the spare room
    // takes most such overruns without a reallocation.
    piece.reserve(kSinkPiece + 4096);
    CombineLines(original, translation, options, progress,
                 [&piece, &sink](std::string_view a, std::string_view b, std::string_view c) {
                     piece.append(a).append(b).append(c).append("\r\n", 2);
                     if (piece.size() >= kSinkPiece) {
                         sink.write(piece);
                         piece.clear();
                     }
                 });
    // The rest that never reached a full piece, possibly nothing.
    sink.write(piece);
}

}  // namespace lexmeld
