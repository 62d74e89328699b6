/*
 * Sizes the pool of worker threads from the cores at hand.
 */
#include "quality/OrderedPieces.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>

namespace lexmeld {
namespace {

constexpr std::size_t kMostThreads = 8;

/// The cores this process may run on.
std::size_t CoresAvailable() {
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return static_cast<std::size_t>(CPU_COUNT(&allowed));
    }
#endif
    return std::thread::hardware_concurrency();
}

}  // namespace

std::size_t WorkerThreads() {
    const std::size_t cores = CoresAvailable();
    // An unknown core count is reported as 0, which must not wrap in the subtraction; 4 cores give
    // 3 workers, 16 give 8.
    return std::min(cores > 1 ? cores - 1 : 0, kMostThreads);
}

}  // namespace lexmeld
