#pragma once

#include <filesystem>

#include "common/Error.h"

namespace lexmeld {

/// A save refused because the translation was changed, replaced, removed or created on disk since
/// the session read it. TranslationSession::reload() reads it anew and keeps the edits.
class TranslationChangedError : public Error {
public:
    explicit TranslationChangedError(const std::filesystem::path& path);
};

}  // namespace lexmeld
