/*
 * Converts runs of bytes through a 256-entry table in portable C++ and picks the converter that
 * suits the machine. RunConverterFor gives nothing for a path the processor cannot run;
 * AvailableRunPaths keeps the paths that get an answer, and FastestRunPath takes the last of them.
 * The name functions use the enum value as an index into one array, so the enum and the array must
 * keep the same order.
 */
#include "preprocess/RunConversion.h"

#include <array>
#include <bit>
#include <cstring>

#include "messages/LineBreakRule.h"
#include "preprocess/ChainTable.h"
#include "preprocess/RunKernels.h"

namespace lexmeld {
namespace detail {

RunCursor ConvertRunPortable(RunCursor at, const std::uint8_t* limit, const std::uint8_t* end,
                             const ChainTable& chain) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const std::uint8_t* table = chain.value.data();
    const std::uint8_t* src = at.in;
    std::uint8_t* dst = at.out;
    while (src < limit) {
        if (limit - src >= 8) {
            // Eight bytes in a register: eight look-ups and the CR test with no second pass over the
            // bytes. A word with a CR is converted whole; what follows the CR is overwritten.
            std::uint64_t word;
            std::memcpy(&word, src, 8);
            std::uint64_t converted = 0;
            for (unsigned shift = 0; shift < 64; shift += 8) {
                // Each converted byte returns to the position it came from, so the result is right
                // in either byte order.
                converted |= static_cast<std::uint64_t>(table[(word >> shift) & 0xFF]) << shift;
            }
            // All eight bytes are stored even when fewer count, which is why `out` needs the room
            // of kRunSlack.
            std::memcpy(dst, &converted, 8);
            const std::uint64_t crAsZero = word ^ (kOnes * kLineBreakCR);
            // Exact for the lowest zero byte, which is the only one used.
            const std::uint64_t crMarks = (crAsZero - kOnes) & ~crAsZero & kHighBits;
            if (crMarks == 0) {
                src += 8;
                dst += 8;
                continue;
            }
            // The mark is the top bit of its byte: with the first CR at src[2], the lowest set bit
            // is 23, and 23 / 8 = 2.
            std::size_t before = 0;
            if constexpr (std::endian::native == std::endian::little) {
                before = static_cast<std::size_t>(std::countr_zero(crMarks) / 8);
            } else {
                // On a big-endian machine the lowest byte of the word is the last in memory, so
                // the first CR is searched for from the front.
                while (src[before] != kLineBreakCR) {
                    ++before;
                }
            }
            src += before;
            dst += before;
        } else {
            while (src < limit && *src != kLineBreakCR) {
                *dst++ = table[*src++];
            }
            if (src == limit) {
                break;
            }
        }
        // A CR at the head, taken here while both look-ahead bytes are before `end`.
        if (end - src < 3) {
            break;
        }
        // The look-ahead may carry `src` past `limit`, which ends the loop.
        ++src;
        static_cast<void>(LineBreakRule([&src] { return static_cast<int>(*src++); },
                                        [&dst](std::uint8_t b) { *dst++ = b; },
                                        [table](std::uint8_t b) { return table[b]; }));
    }
    return {src, dst};
}

}  // namespace detail

std::optional<RunConverter> RunConverterFor(RunPath path) {
    switch (path) {
        case RunPath::Portable:
            return &detail::ConvertRunPortable;
#if defined(__x86_64__)
        case RunPath::Avx2:
            if (detail::MachineRunsAvx2()) {
                return &detail::ConvertRunAvx2;
            }
            break;
        case RunPath::Avx512:
            if (detail::MachineRunsAvx512()) {
                return &detail::ConvertRunAvx512;
            }
            break;
#else
        case RunPath::Avx2:
        case RunPath::Avx512:
            break;
#endif
    }
    return std::nullopt;
}

std::vector<RunPath> AvailableRunPaths() {
    std::vector<RunPath> paths;
    // Narrowest to widest, because FastestRunPath relies on the widest being last. Portable is
    // always available, so the list is never empty.
    for (const RunPath path : {RunPath::Portable, RunPath::Avx2, RunPath::Avx512}) {
        if (RunConverterFor(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

RunPath FastestRunPath() {
    static const RunPath fastest = AvailableRunPaths().back();
    return fastest;
}

namespace {

constexpr std::array<std::string_view, 3> kRunPathNames = {"portable", "avx2", "avx512"};

}  // namespace

std::string_view RunPathName(RunPath path) {
    // A value outside the enum makes at() throw std::out_of_range.
    return kRunPathNames.at(static_cast<std::size_t>(path));
}

std::optional<RunPath> RunPathNamed(std::string_view name) {
    for (std::size_t i = 0; i < kRunPathNames.size(); ++i) {
        // The match is exact, so "AVX2" finds nothing.
        if (kRunPathNames[i] == name) {
            return static_cast<RunPath>(i);
        }
    }
    return std::nullopt;
}

}  // namespace lexmeld
