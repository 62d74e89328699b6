#include "preprocess/PreprocessPass.h"

#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include "common/OutputTarget.h"
#include "common/ProgressMeter.h"
#include "preprocess/ChainTable.h"
#include "preprocess/ConversionGuard.h"
#include "messages/LineBreakRule.h"
#include "preprocess/SourceFile.h"

namespace lexmeld {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
constexpr std::uint8_t kCR = kLineBreakCR;

/// The bytes of the input streamed into the new file, block by block.
class PassRun {
public:
    PassRun(FileReader& input, OutputSink& output, const ChainTable& chain, ProgressMeter& meter)
        : m_input(input),
          m_output(output),
          m_chain(chain),
          m_meter(meter),
          m_in(new std::uint8_t[kBlockSize]),
          m_out(new std::uint8_t[kBlockSize + kOutSlack]) {}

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
        m_output.write({reinterpret_cast<const char*>(m_out.get()), m_outPos});
        m_outPos = 0;
    }

private:
    // Room behind a full block, so that the fast loop checks for a full block once per step.
    static constexpr std::size_t kOutSlack = 32;

    bool refill() {
        m_blockStart += m_inEnd;
        m_inPos = 0;
        m_inEnd = m_input.read(m_in.get(), kBlockSize);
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
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
        const std::uint8_t* table = m_chain.value.data();
        const std::uint8_t* const begin = m_in.get();
        const std::uint8_t* src = begin + m_inPos;
        const std::uint8_t* const srcLimit = begin + limit;
        const std::uint8_t* const srcEnd = begin + m_inEnd;
        std::uint8_t* const outBegin = m_out.get();
        std::uint8_t* dst = outBegin + m_outPos;
        while (src < srcLimit) {
            if (dst >= outBegin + kBlockSize) {
                m_outPos = static_cast<std::size_t>(dst - outBegin);
                flushFullBlock();
                dst = outBegin + m_outPos;
            }
            if (srcLimit - src >= 8) {
                // Eight bytes in a register: eight look-ups and the CR test with no second pass over
                // the bytes. A word with a CR is converted whole; what follows the CR is overwritten.
                std::uint64_t word;
                std::memcpy(&word, src, 8);
                std::uint64_t converted = 0;
                for (unsigned shift = 0; shift < 64; shift += 8) {
                    converted |= static_cast<std::uint64_t>(table[(word >> shift) & 0xFF]) << shift;
                }
                std::memcpy(dst, &converted, 8);
                const std::uint64_t crAsZero = word ^ (kOnes * kCR);
                // Exact for the lowest zero byte, which is the only one used.
                const std::uint64_t crMarks = (crAsZero - kOnes) & ~crAsZero & kHighBits;
                if (crMarks == 0) {
                    src += 8;
                    dst += 8;
                    continue;
                }
                std::size_t before = 0;
                if constexpr (std::endian::native == std::endian::little) {
                    before = static_cast<std::size_t>(std::countr_zero(crMarks) / 8);
                } else {
                    while (src[before] != kCR) {
                        ++before;
                    }
                }
                src += before;
                dst += before;
            } else {
                while (src < srcLimit && *src != kCR) {
                    *dst++ = table[*src++];
                }
                if (src == srcLimit) {
                    break;
                }
            }
            // A CR at the head of the loop, taken here while both look-ahead bytes are in this block.
            if (srcEnd - src < 3) {
                break;
            }
            ++src;
            static_cast<void>(LineBreakRule([&src] { return static_cast<int>(*src++); },
                                            [&dst](std::uint8_t b) { *dst++ = b; },
                                            [table](std::uint8_t b) { return table[b]; }));
        }
        m_inPos = static_cast<std::size_t>(src - begin);
        m_outPos = static_cast<std::size_t>(dst - outBegin);
        if (m_outPos >= kBlockSize) {
            flushFullBlock();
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
        if (m_outPos >= kBlockSize) {
            flushFullBlock();
        }
    }

    /// Writes the first kBlockSize bytes of the output and keeps the rest.
    void flushFullBlock() {
        m_output.write({reinterpret_cast<const char*>(m_out.get()), kBlockSize});
        m_outPos -= kBlockSize;
        std::memmove(m_out.get(), m_out.get() + kBlockSize, m_outPos);
    }

    FileReader& m_input;
    OutputSink& m_output;
    const ChainTable& m_chain;
    ProgressMeter& m_meter;
    std::unique_ptr<std::uint8_t[]> m_in;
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
            InputCheck check) {
    const ChainTable chain = ComposeChain(options);
    ProgressMeter meter(progress, input.size());
    meter.start();
    PassRun(input, output, chain, meter).run();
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
    FileReader input = OpenSourceFile(source);
    GuardConversion(input, options);
    if (before) {
        before();
    }
    // Another program's change to the source during the run wins over this run's result.
    AtomicFile output(source, CommitMode::replaceIfUnchanged(input.status()));
    // The commit's own check covers the source here.
    Stream(input, output, options, progress, InputCheck::None);
}

void PreProcessFileTo(const std::filesystem::path& input, const std::filesystem::path& output,
                      const PreprocessOptions& options, const Progress& progress) {
    FileReader reader(input);
    GuardConversion(reader, options);
    const std::unique_ptr<OutputSink> writer = OpenOutput(output);
    Stream(reader, *writer, options, progress, InputCheck::Unchanged);
}

void PreProcessFileTo(const std::filesystem::path& input, OutputSink& output, const PreprocessOptions& options,
                      const Progress& progress) {
    FileReader reader(input);
    GuardConversion(reader, options);
    Stream(reader, output, options, progress, InputCheck::Unchanged);
}

}  // namespace lexmeld
