#pragma once

#include <cstdint>
#include <limits>

#include "common/Progress.h"

namespace lexmeld {

/// The progress of a run over `size` units (bytes, lines): 0 at the start, then the nearest whole
/// percentage of the units done (halves round up) each time it changes, and 0 again at a successful
/// end. Callers check next() before reach(), so the division happens only when the value moves.
class ProgressMeter {
public:
    ProgressMeter(const Progress& progress, std::uint64_t size) : m_progress(progress), m_size(size) {}

    void start() {
        report(0);
        m_next = thresholdAbove(0);
    }
    /// The smallest number of consumed bytes at which the percentage moves.
    std::uint64_t next() const { return m_next; }
    /// Called with the number of units done once it is at least next().
    void reach(std::uint64_t consumed) {
        const int percent = percentOf(consumed);
        if (percent != m_last) {
            report(percent);
        }
        m_next = thresholdAbove(percent);
    }
    void finish() {
        if (m_last != 0) {
            report(0);
        }
    }

private:
    int percentOf(std::uint64_t consumed) const {
        if (consumed >= m_size) {
            return 100;
        }
        return static_cast<int>((consumed * 200 + m_size) / (m_size * 2));
    }
    // The least count whose nearest percentage is above `percent`: 200 * count >= size * (2 * percent + 1).
    std::uint64_t thresholdAbove(int percent) const {
        if (percent >= 100) {
            return std::numeric_limits<std::uint64_t>::max();
        }
        return (m_size * static_cast<std::uint64_t>(2 * percent + 1) + 199) / 200;
    }
    void report(int percent) {
        m_last = percent;
        if (m_progress) {
            m_progress(percent);
        }
    }

    const Progress& m_progress;
    std::uint64_t m_size;
    std::uint64_t m_next = 0;
    int m_last = 0;
};

}  // namespace lexmeld
