#include "preprocess/PreprocessPass.h"

#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "preprocess/ChainTable.h"
#include "common/ProgressMeter.h"
#include "preprocess/SourceFile.h"

namespace lexmeld {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;
constexpr std::uint8_t kBlank = 32;

/// The bytes of the source streamed into the new file, block by block.
class PassRun {
public:
    PassRun(SourceFile& source, AtomicFile& output, const ChainTable& chain, ProgressMeter& meter)
        : m_source(source),
          m_output(output),
          m_chain(chain),
          m_meter(meter),
          m_in(new std::uint8_t[kBlockSize]),
          m_out(new std::uint8_t[kBlockSize + kOutSlack]) {}

    void run() {
        while (m_inPos < m_inEnd || refill()) {
            const std::uint64_t consumed = m_blockStart + m_inPos + 1;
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
        m_inEnd = m_source.read(m_in.get(), kBlockSize);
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
        const int next = lookAhead();
        if (next < 0) {
            throw Error(
                m_source.quotedPath() +
                " ends with a lone CR (byte 13), so it cannot be preprocessed; it was left as it was");
        }
        if (next == kLF) {
            const int after = lookAhead();
            if (after == kBlank) {
                emit(kBlank);
                return;
            }
            emit(kCR);
            emit(kLF);
            if (after >= 0) {
                emit(convert(static_cast<std::uint8_t>(after)));
            }
            return;
        }
        emit(kCR);
        emit(kLF);
        emit(convert(static_cast<std::uint8_t>(next)));
    }

    /// The byte just read, through the chain.
    std::uint8_t convert(std::uint8_t byte) const {
        if (m_chain.failure[byte] != 0) {
            fail(byte, m_blockStart + m_inPos);
        }
        return m_chain.value[byte];
    }

    [[noreturn]] void fail(std::uint8_t byte, std::uint64_t position) const {
        throw Error("cannot preprocess " + m_source.quotedPath() + " at byte " + std::to_string(position) +
                    ": " + m_chain.reasons[m_chain.failure[byte] - 1u]);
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
            // A CR at the head of the loop.
            if (srcEnd - src < 3) {
                break;
            }
            if (src[1] != kLF) {
                dst[0] = kCR;
                dst[1] = kLF;
                dst[2] = table[src[1]];
                dst += 3;
                src += 2;
            } else if (src[2] == kBlank) {
                *dst++ = kBlank;
                src += 3;
            } else {
                dst[0] = kCR;
                dst[1] = kLF;
                dst[2] = table[src[2]];
                dst += 3;
                src += 3;
            }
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

    SourceFile& m_source;
    AtomicFile& m_output;
    const ChainTable& m_chain;
    ProgressMeter& m_meter;
    std::unique_ptr<std::uint8_t[]> m_in;
    std::unique_ptr<std::uint8_t[]> m_out;
    std::uint64_t m_blockStart = 0;  // the position in the source of m_in[0]
    std::size_t m_inPos = 0;
    std::size_t m_inEnd = 0;
    std::size_t m_outPos = 0;
};

}  // namespace

void PreProcessFile(const std::filesystem::path& source, const PreprocessOptions& options,
                    const Progress& progress) {
    SourceFile file(source);
    const ChainTable chain = ComposeChain(options);
    AtomicFile output(file.replacePath());
    // Another program's change to the source during the run wins over this run's result.
    output.expectUnchanged(file.status());
    ProgressMeter meter(progress, file.size());
    meter.start();
    PassRun(file, output, chain, meter).run();
    file.close();
    output.commit();
    meter.finish();
}

}  // namespace lexmeld
