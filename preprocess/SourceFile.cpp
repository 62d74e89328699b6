#include "preprocess/SourceFile.h"

#include "common/Error.h"
#include "common/FileError.h"

namespace lexmeld {

FileReader OpenSourceFile(const std::filesystem::path& path) {
    // Root may write any file; a file that nobody may write is still left alone.
    if ((RegularFileStatus(path).permissions & 0222u) == 0) {
        throw Error(TrText("%1 is read-only; make it writable to preprocess it", {Quoted(path)}));
    }
    FileReader source(path, FileAccess::ReadWrite);
    source.lockExclusive();
    return source;
}

}  // namespace lexmeld
