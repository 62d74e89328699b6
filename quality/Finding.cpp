/*
 * Puts findings in order by comparing side, line and check as one tuple of references, copying no
 * strings.
 */
#include "quality/Finding.h"

#include <algorithm>
#include <tuple>

namespace lexmeld {

void SortFindings(std::vector<Finding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.side, a.line, a.check) < std::tie(b.side, b.line, b.check);
    });
}

}  // namespace lexmeld
