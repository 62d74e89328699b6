// The wide converters of x86-64. Each takes a whole step of heads at a time (32 or 64 bytes): it
// converts all of them through the table, finds the CRs of the step with one compare, and takes every
// break "CR LF X" (X not a CR) within the step without a branch: the CR and LF go out as they are, X
// through the table, or as it is when it is the blank of a joined line. A break whose look-ahead bytes
// lie in the next step is finished there. Any other CR (a lone one, or CR LF CR) ends the run at that
// CR, for the caller to take with LineBreakRule. Compiled for the instruction sets named on each
// function only; RunConverterFor picks one only where the machine runs it.
#include "preprocess/RunKernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>

#include "messages/LineBreakRule.h"
#include "preprocess/ChainTable.h"

namespace lexmeld::detail {
namespace {

__attribute__((target("avx2"))) inline __m256i Load32(const std::uint8_t* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

/// The byte of each lane through the table, sixteen rows of sixteen with one shuffle each; with
/// `kKeepsAscii` only the eight rows of the upper half.
template <bool kKeepsAscii>
__attribute__((target("avx2"))) inline __m256i LookUp32(__m256i bytes, const __m256i (&rows)[16]) {
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    const __m256i column = _mm256_and_si256(bytes, lowNibble);
    const __m256i row = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), lowNibble);
    constexpr int kFirstRow = kKeepsAscii ? 8 : 1;
    __m256i converted = kKeepsAscii ? bytes : _mm256_shuffle_epi8(rows[0], column);
    for (int r = kFirstRow; r < 16; ++r) {
        const __m256i inRow = _mm256_cmpeq_epi8(row, _mm256_set1_epi8(static_cast<char>(r)));
        converted = _mm256_blendv_epi8(converted, _mm256_shuffle_epi8(rows[r], column), inRow);
    }
    return converted;
}

__attribute__((target("avx2"))) inline std::uint32_t Lanes32(__m256i bytes, char value) {
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(value))));
}

template <bool kKeepsAscii>
__attribute__((target("avx2,bmi"))) RunCursor ConvertRunAvx2With(RunCursor at, const std::uint8_t* limit,
                                                                 const std::uint8_t* end,
                                                                 const ChainTable& chain) {
    constexpr std::ptrdiff_t kStep = 32;
    // A step reads the two bytes after its last head as well.
    if (end - at.in < kStep + 2) {
        return at;
    }
    const std::uint8_t* table = chain.value.data();
    __m256i rows[16] = {};
    for (std::size_t r = kKeepsAscii ? 8 : 0; r < 16; ++r) {
        rows[r] =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * r)));
    }
    // The lanes whose byte before is the CR of a break: all but the first, or all when the step before
    // ended with the CR of a break.
    static constexpr std::array<std::uint8_t, 2 * kStep> kAfterCr = [] {
        std::array<std::uint8_t, 2 * kStep> lanes{};
        lanes.fill(0xFF);
        lanes[0] = 0;
        return lanes;
    }();
    const std::uint8_t* in = at.in;
    std::uint8_t* out = at.out;
    const std::uint8_t* const stepsEnd = std::min(limit, end - 2);
    // The breaks whose CR was in the last two lanes of the step before (bit 1: the last lane).
    std::uint32_t tail = 0;
    while (stepsEnd - in >= kStep) {
        const auto bytes = Load32(in);
        const auto previous = Load32(in - 1);
        const auto next = Load32(in + 1);
        const auto afterNext = Load32(in + 2);
        const __m256i crLanes = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(kLineBreakCR)));
        const auto crs = static_cast<std::uint32_t>(_mm256_movemask_epi8(crLanes));
        const std::uint32_t lfNext = Lanes32(next, static_cast<char>(kLineBreakLF));
        const std::uint32_t blankAfter = Lanes32(afterNext, static_cast<char>(kLineBreakBlank));
        const std::uint32_t crAfter = Lanes32(afterNext, static_cast<char>(kLineBreakCR));
        const std::uint32_t breaks = crs & lfNext & ~crAfter & ~blankAfter;
        const __m256i afterCr =
            _mm256_and_si256(_mm256_cmpeq_epi8(previous, _mm256_set1_epi8(static_cast<char>(kLineBreakCR))),
                             Load32(kAfterCr.data() + ((tail >> 1) != 0 ? kStep : 0)));
        const __m256i kept = _mm256_or_si256(crLanes, afterCr);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_blendv_epi8(LookUp32<kKeepsAscii>(bytes, rows), bytes, kept));
        if (const std::uint32_t others = crs & ~breaks; others != 0) {
            const auto lane = static_cast<unsigned>(std::countr_zero(others));
            in += lane;
            out += lane;
            tail = 0;
            if (((lfNext & blankAfter) >> lane & 1) == 0) {
                return {in, out};
            }
            // A joined line: only its blank goes out.
            *out++ = kLineBreakBlank;
            in += 3;
            continue;
        }
        tail = breaks >> (kStep - 2);
        in += kStep;
        out += kStep;
    }
    // A break begun in the last step: the bytes of it that lie here.
    if ((tail & 2) != 0) {
        *out++ = kLineBreakLF;
        *out++ = table[in[1]];
        in += 2;
    } else if ((tail & 1) != 0) {
        *out++ = table[in[0]];
        in += 1;
    }
    return {in, out};
}

}  // namespace

bool MachineRunsAvx2() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
}

bool MachineRunsAvx512() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
}

RunCursor ConvertRunAvx2(RunCursor at, const std::uint8_t* limit, const std::uint8_t* end,
                         const ChainTable& chain) {
    return chain.keepsAscii ? ConvertRunAvx2With<true>(at, limit, end, chain)
                            : ConvertRunAvx2With<false>(at, limit, end, chain);
}

__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,popcnt"))) RunCursor ConvertRunAvx512(
    RunCursor at, const std::uint8_t* limit, const std::uint8_t* end, const ChainTable& chain) {
    constexpr std::ptrdiff_t kStep = 64;
    if (end - at.in < kStep + 2) {
        return at;
    }
    const std::uint8_t* table = chain.value.data();
    const auto lower0 = _mm512_loadu_si512(table);
    const auto lower1 = _mm512_loadu_si512(table + 64);
    const auto upper0 = _mm512_loadu_si512(table + 128);
    const auto upper1 = _mm512_loadu_si512(table + 192);
    const __m512i cr = _mm512_set1_epi8(static_cast<char>(kLineBreakCR));
    const __m512i lf = _mm512_set1_epi8(static_cast<char>(kLineBreakLF));
    const __m512i blank = _mm512_set1_epi8(static_cast<char>(kLineBreakBlank));
    const std::uint8_t* in = at.in;
    std::uint8_t* out = at.out;
    const std::uint8_t* const stepsEnd = std::min(limit, end - 2);
    // The lanes of this step that a break of the step before reaches: its LF or blank, kept as it is,
    // and the LF of a joined line, dropped.
    std::uint64_t carriedKept = 0;
    std::uint64_t carriedDropped = 0;
    // The breaks and joins whose CR was in the last two lanes of the step before (bit 1: the last lane).
    std::uint64_t tail = 0;
    std::uint64_t tailJoins = 0;
    while (stepsEnd - in >= kStep) {
        const auto bytes = _mm512_loadu_si512(in);
        const auto next = _mm512_loadu_si512(in + 1);
        const auto afterNext = _mm512_loadu_si512(in + 2);
        const __m512i converted = _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes),
                                                         _mm512_permutex2var_epi8(lower0, bytes, lower1),
                                                         _mm512_permutex2var_epi8(upper0, bytes, upper1));
        const std::uint64_t crs = _mm512_cmpeq_epi8_mask(bytes, cr);
        const std::uint64_t others =
            crs & ~(_mm512_cmpeq_epi8_mask(next, lf) & ~_mm512_cmpeq_epi8_mask(afterNext, cr));
        // Only the lanes before a CR left to the caller belong to this run.
        const std::uint64_t lanes = others != 0 ? (others & (0 - others)) - 1 : ~std::uint64_t{0};
        const std::uint64_t breaks = crs & ~others & lanes;
        const std::uint64_t joins = breaks & _mm512_cmpeq_epi8_mask(afterNext, blank);
        const std::uint64_t kept = breaks | (breaks << 1) | (joins << 2) | carriedKept;
        const std::uint64_t written = ~(joins | (joins << 1) | carriedDropped) & lanes;
        _mm512_storeu_si512(
            out, _mm512_maskz_compress_epi8(written, _mm512_mask_blend_epi8(kept, converted, bytes)));
        out += std::popcount(written);
        if (others != 0) {
            // No break of this step reaches past that CR, so nothing is left over.
            return {in + std::countr_zero(others), out};
        }
        carriedKept = (breaks >> 63) | (joins >> 62);
        carriedDropped = joins >> 63;
        tail = breaks >> 62;
        tailJoins = joins >> 62;
        in += kStep;
    }
    // A break begun in the last step: the bytes of it that lie here.
    if ((tail & 2) != 0) {
        if ((tailJoins & 2) != 0) {
            *out++ = kLineBreakBlank;
        } else {
            *out++ = kLineBreakLF;
            *out++ = table[in[1]];
        }
        in += 2;
    } else if ((tail & 1) != 0) {
        *out++ = (tailJoins & 1) != 0 ? kLineBreakBlank : table[in[0]];
        in += 1;
    }
    return {in, out};
}

}  // namespace lexmeld::detail

#endif
