/*
 * Builds the message of a refused save, which names the file and tells the user that reloading
 * keeps the edits.
 */
#include "translate/TranslationChangedError.h"

#include "common/FileError.h"

namespace lexmeld {

TranslationChangedError::TranslationChangedError(const std::filesystem::path& path)
    : Error(TrText("%1 was changed by another program since it was opened; it was not overwritten. Reload it "
                   "to apply your edits to its new content",
                   {Quoted(path)})) {}

}  // namespace lexmeld
