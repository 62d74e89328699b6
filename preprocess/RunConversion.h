#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lexmeld {

struct ChainTable;

/// Where a run of the pass's conversion stopped: the next byte to read and the next byte to write.
struct RunCursor {
    const std::uint8_t* in;
    std::uint8_t* out;
};

/// The ways the pass converts runs of bytes within a block. Every way gives the same bytes; the wide
/// ones only take more bytes per step.
enum class RunPath {
    /// Plain C++, eight bytes to a 64-bit word: on every machine.
    Portable,
    /// 32 bytes at a time with AVX2 (x86-64).
    Avx2,
    /// 64 bytes at a time with AVX-512 (VBMI for the table, VBMI2 to drop the bytes of joined lines).
    Avx512,
};

/// Bytes a run may write past the place it returns, and may read before the place it starts at: the
/// buffers need that much room around the block.
inline constexpr std::size_t kRunSlack = 64;

/// Converts the head bytes from `at.in` (the bytes the pass takes at the head of its loop) that lie
/// before `limit`, each through `chain.value`, and the line breaks whose CR is such a head byte as
/// LineBreakRule does, when their look-ahead bytes lie before `end` (`limit` <= `end`). Returns where it
/// stopped: at `limit`, a byte or two past it when a break's look-ahead bytes went on past it, or at a
/// head byte before it that it left to the caller: a CR (for its look-ahead bytes the caller may have
/// to read the next block), or, for a wide path, a byte nearer to `limit` or `end` than its width.
/// Reads up to kRunSlack bytes before `at.in` and writes up to kRunSlack bytes past the returned
/// `out`. Only for a chain that cannot fail.
using RunConverter = RunCursor (*)(RunCursor at, const std::uint8_t* limit, const std::uint8_t* end,
                                   const ChainTable& chain);

/// The converter of `path`; nullopt when this machine cannot run it.
std::optional<RunConverter> RunConverterFor(RunPath path);

/// The widest path this machine runs, worked out once: the one the pass uses.
RunPath FastestRunPath();

/// Every path this machine runs, the portable one first.
std::vector<RunPath> AvailableRunPaths();

/// The path's name as the benchmark and the tests print it: "portable", "avx2" or "avx512".
std::string_view RunPathName(RunPath path);

/// The path named `name` (as RunPathName gives it); nullopt for another name.
std::optional<RunPath> RunPathNamed(std::string_view name);

}  // namespace lexmeld
