#pragma once

#include <string_view>
#include <vector>

#include "quality/Check.h"
#include "quality/FileCodePage.h"
#include "quality/Finding.h"

namespace lexmeld {

/// The findings of the structure checks in `checks` (shape, continuation, linebreak, key, duplicate,
/// codepage, control, trailing; others are left out) on the whole bytes of one file, which is
/// `side` of the run. Lines are divided as LineBuffer divides them (at CR LF, a lone LF or a lone
/// CR) and numbered from 1. Findings come in line order.
std::vector<Finding> CheckStructure(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks,
                                    Side side);

/// CheckStructure that hands each finding to `sink` as it is found, in no particular order, and keeps
/// none.
void CheckStructure(std::string_view bytes, const FileCodePage& codePage, const CheckSet& checks, Side side,
                    const FindingSink& sink);

}  // namespace lexmeld
