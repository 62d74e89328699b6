#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lexmeld {

inline constexpr std::uint8_t kLineBreakCR = 13;
inline constexpr std::uint8_t kLineBreakLF = 10;
inline constexpr std::uint8_t kLineBreakBlank = 32;

/// The one rule for a CR read at the head of the pass's loop. `next()` gives the byte after the last
/// one taken, -1 at the end; `out` writes a byte; `convert` sends a byte through the chain. Returns
/// false for a CR that is the last byte, which the pass refuses.
///
/// CR LF and a blank drop the break, so the line continues; CR LF at the end stays; any other CR
/// becomes CR LF. The byte after the break goes through the chain and is never itself taken as the
/// start of another break.
template <typename Next, typename Out, typename Convert>
inline bool LineBreakRule(Next&& next, Out&& out, Convert&& convert) {
    const int n = next();
    if (n < 0) {
        return false;
    }
    int after = n;
    if (n == kLineBreakLF) {
        after = next();
        if (after == kLineBreakBlank) {
            out(kLineBreakBlank);
            return true;
        }
    }
    out(kLineBreakCR);
    out(kLineBreakLF);
    if (after >= 0) {
        out(convert(static_cast<std::uint8_t>(after)));
    }
    return true;
}

/// The offset of the first blank, at `from` or later, before which the pass drops a CR LF, so that
/// the blank's line continues the line above; std::string_view::npos when there is none. `from` is
/// 0, or the offset just after such a blank: a place where the pass takes a byte at the head of its
/// loop.
std::size_t NextJoinedLine(std::string_view bytes, std::size_t from);

}  // namespace lexmeld
