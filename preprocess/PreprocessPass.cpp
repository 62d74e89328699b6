#include "preprocess/PreprocessPass.h"

#include <algorithm>
#include <memory>
#include <string>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include "common/OutputTarget.h"
#include "common/ProgressMeter.h"
#include "messages/LineBreakRule.h"
#include "preprocess/ChainTable.h"
#include "preprocess/ConversionGuard.h"
#include "preprocess/RunKernels.h"
#include "preprocess/SourceFile.h"

namespace lexmeld {
namespace {

constexpr std::uint8_t kCR = kLineBreakCR;

/// The bytes of the input streamed into the new file, block by block.
class PassRun {
public:
    PassRun(FileReader& input, OutputSink& output, const ChainTable& chain, ProgressMeter& meter,
            const PassTuning& tuning)
        : m_input(input),
          m_output(output),
          m_chain(chain),
          m_meter(meter),
          m_blockSize(std::max<std::size_t>(tuning.blockSize, 1)),
          m_convert(tuning.convert != nullptr ? tuning.convert : *RunConverterFor(FastestRunPath())),
          // The converters read a little before the block and write a little past what they made.
          m_inStorage(new std::uint8_t[kRunSlack + m_blockSize]()),
          m_in(m_inStorage.get() + kRunSlack),
          // Below one block waiting to be written, and what one block can make: 3 bytes for every 2.
          m_out(new std::uint8_t[m_blockSize + m_blockSize / 2 * 3 + 3 + kRunSlack]) {}

    void run() {
        std::uint64_t lastHead = 0;
        while (m_inPos < m_inEnd || refill()) {
            const std::uint64_t consumed = m_blockStart + m_inPos + 1;
            // Every round takes at least one byte; a round that did not would repeat for ever.
            if (consumed <= lastHead) {
                throw Error(
                    TrText("cannot preprocess %1: the pass stopped at byte %2 (an internal fault); it was "
                           "left as it was",
                           {Quoted(m_input.path()), std::to_string(consumed)}));
            }
            lastHead = consumed;
            if (consumed >= m_meter.next()) {
                m_meter.reach(consumed);
            }
            if (m_in[m_inPos] == kCR) {
                ++m_inPos;
                lineBreak();
                continue;
            }
            // Head bytes before the next one that moves the progress need no look at the meter.
            std::size_t limit = m_inEnd;
            const std::uint64_t progressIndex = m_meter.next() - 1 - m_blockStart;
            if (progressIndex < limit) {
                limit = static_cast<std::size_t>(progressIndex);
            }
            if (m_chain.mayFail) {
                convertChecked(limit);
            } else {
                convertFast(limit);
            }
        }
        flush();
    }

private:
    bool refill() {
        m_blockStart += m_inEnd;
        m_inPos = 0;
        m_inEnd = m_input.read(m_in, m_blockSize);
        return m_inEnd > 0;
    }

    /// The next byte, read without looking at it as the start of a line break; -1 at the end.
    int lookAhead() {
        if (m_inPos == m_inEnd && !refill()) {
            return -1;
        }
        return m_in[m_inPos++];
    }

    /// The line break of a CR just read at the head of the loop, with its look-ahead bytes.
    void lineBreak() {
        const bool complete =
            LineBreakRule([this] { return lookAhead(); }, [this](std::uint8_t b) { emit(b); },
                          [this](std::uint8_t b) { return convert(b); });
        if (!complete) {
            throw Error(TrText(
                "%1 ends with a lone CR (byte 13), so it cannot be preprocessed; it was left as it was",
                {Quoted(m_input.path())}));
        }
    }

    /// The byte just read, through the chain.
    std::uint8_t convert(std::uint8_t byte) const {
        if (m_chain.failure[byte] != 0) {
            fail(byte, m_blockStart + m_inPos);
        }
        return m_chain.value[byte];
    }

    [[noreturn]] void fail(std::uint8_t byte, std::uint64_t position) const {
        throw Error(TrText(
            "cannot preprocess %1 at byte %2: %3",
            {Quoted(m_input.path()), std::to_string(position), m_chain.reasons[m_chain.failure[byte] - 1u]}));
    }

    /// Converts head bytes from the read position up to `limit`, line breaks included as long as their
    /// look-ahead bytes are in this block; stops earlier at a line break it leaves to lineBreak().
    /// Only for a chain that cannot fail.
    void convertFast(std::size_t limit) {
        const std::uint8_t* const inLimit = m_in + limit;
        const std::uint8_t* const inEnd = m_in + m_inEnd;
        std::uint8_t* const outBegin = m_out.get();
        RunCursor at{m_in + m_inPos, outBegin + m_outPos};
        while (at.in < inLimit) {
            if (static_cast<std::size_t>(at.out - outBegin) >= m_blockSize) {
                m_outPos = static_cast<std::size_t>(at.out - outBegin);
                flush();
                at.out = outBegin;
            }
            at = m_convert(at, inLimit, inEnd, m_chain);
            if (at.in >= inLimit) {
                break;
            }
            if (*at.in != kCR) {
                // Fewer heads left than a wide converter takes in a step.
                at = detail::ConvertRunPortable(at, inLimit, inEnd, m_chain);
                continue;
            }
            // A CR that the converter left, taken here while both look-ahead bytes are in this block.
            if (inEnd - at.in < 3) {
                break;
            }
            ++at.in;
            const std::uint8_t* table = m_chain.value.data();
            static_cast<void>(LineBreakRule([&at] { return static_cast<int>(*at.in++); },
                                            [&at](std::uint8_t b) { *at.out++ = b; },
                                            [table](std::uint8_t b) { return table[b]; }));
        }
        m_inPos = static_cast<std::size_t>(at.in - m_in);
        m_outPos = static_cast<std::size_t>(at.out - outBegin);
        if (m_outPos >= m_blockSize) {
            flush();
        }
    }

    /// Converts head bytes up to the next CR or `limit`, failing where the chain fails.
    void convertChecked(std::size_t limit) {
        while (m_inPos < limit && m_in[m_inPos] != kCR) {
            ++m_inPos;
            emit(convert(m_in[m_inPos - 1]));
        }
    }

    void emit(std::uint8_t byte) {
        m_out[m_outPos++] = byte;
        if (m_outPos >= m_blockSize) {
            flush();
        }
    }

    /// Writes what the output holds.
    void flush() {
        m_output.write({reinterpret_cast<const char*>(m_out.get()), m_outPos});
        m_outPos = 0;
    }

    FileReader& m_input;
    OutputSink& m_output;
    const ChainTable& m_chain;
    ProgressMeter& m_meter;
    std::size_t m_blockSize;
    RunConverter m_convert;
    std::unique_ptr<std::uint8_t[]> m_inStorage;
    std::uint8_t* m_in;  // the block, behind kRunSlack bytes of m_inStorage
    std::unique_ptr<std::uint8_t[]> m_out;
    std::uint64_t m_blockStart = 0;  // the position in the input of m_in[0]
    std::size_t m_inPos = 0;
    std::size_t m_inEnd = 0;
    std::size_t m_outPos = 0;
};

/// Whether the pass checks, before it commits, that its input stayed as it was while it was read.
enum class InputCheck { None, Unchanged };

/// The pass from `input` into `output`, which is committed when every byte went through. The input
/// stays open until then, as it may hold the file's lock.
void Stream(FileReader& input, OutputSink& output, const PreprocessOptions& options, const Progress& progress,
            InputCheck check, const PassTuning& tuning) {
    const ChainTable chain = ComposeChain(options);
    ProgressMeter meter(progress, input.size());
    meter.start();
    PassRun(input, output, chain, meter, tuning).run();
    if (check == InputCheck::Unchanged) {
        input.requireUnchanged();
    }
    output.commit();
    input.close();
    meter.finish();
}

}  // namespace

void PreProcessFile(const std::filesystem::path& source, const PreprocessOptions& options,
                    const Progress& progress) {
    PreProcessFile(source, options, progress, {});
}

void PreProcessFile(const std::filesystem::path& source, const PreprocessOptions& options,
                    const Progress& progress, const std::function<void()>& before) {
    PreProcessFile(source, options, progress, before, {});
}

void PreProcessFile(const std::filesystem::path& source, const PreprocessOptions& options,
                    const Progress& progress, const std::function<void()>& before, const PassTuning& tuning) {
    FileReader input = OpenSourceFile(source);
    GuardConversion(input, options);
    if (before) {
        before();
    }
    // Another program's change to the source during the run wins over this run's result.
    AtomicFile output(source, CommitMode::replaceIfUnchanged(input.status()));
    // The commit's own check covers the source here.
    Stream(input, output, options, progress, InputCheck::None, tuning);
}

void PreProcessFileTo(const std::filesystem::path& input, const std::filesystem::path& output,
                      const PreprocessOptions& options, const Progress& progress) {
    FileReader reader(input);
    GuardConversion(reader, options);
    const std::unique_ptr<OutputSink> writer = OpenOutput(output);
    Stream(reader, *writer, options, progress, InputCheck::Unchanged, {});
}

void PreProcessFileTo(const std::filesystem::path& input, OutputSink& output,
                      const PreprocessOptions& options, const Progress& progress) {
    PreProcessFileTo(input, output, options, progress, PassTuning{});
}

void PreProcessFileTo(const std::filesystem::path& input, OutputSink& output,
                      const PreprocessOptions& options, const Progress& progress, const PassTuning& tuning) {
    FileReader reader(input);
    GuardConversion(reader, options);
    Stream(reader, output, options, progress, InputCheck::Unchanged, tuning);
}

}  // namespace lexmeld
