#include "common/OutputTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FileError.h"
#include "common/FileStatus.h"
#include "common/StreamWriter.h"

namespace lexmeld {

OutputKind ClassifyOutput(const std::filesystem::path& path) {
    FileStatus status;
    if (!detail::StatPath(path, status)) {
        // Missing, or a link to nothing: the new file is made there. Any other reason shows when it is.
        return OutputKind::File;
    }
    switch (status.kind) {
        case FileKind::Regular:
            break;
        case FileKind::NamedPipe:
        case FileKind::Device:
            return OutputKind::Stream;
        case FileKind::BlockDevice:
            throw Error(TrText(
                "cannot write %1: it is a block device, not a regular file, a named pipe or a character "
                "device",
                {Quoted(path)}));
        case FileKind::Folder:
        case FileKind::Socket:
        case FileKind::Other:
            throw Error(
                TrText("cannot write %1: it is %2, not a regular file, a named pipe or a character device",
                       {Quoted(path), KindName(status.kind)}));
    }
    // Root may write any file; a file that nobody may write is still left alone.
    if ((status.permissions & 0222u) == 0) {
        throw Error(TrText("%1 is read-only; make it writable to replace it", {Quoted(path)}));
    }
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        ThrowErrno(TrNoop("cannot write %1: %2"), path, errno);
    }
    return OutputKind::File;
}

std::unique_ptr<OutputSink> OpenOutput(const std::filesystem::path& path) {
    if (ClassifyOutput(path) == OutputKind::Stream) {
        return std::make_unique<StreamWriter>(path);
    }
    return std::make_unique<AtomicFile>(path);
}

}  // namespace lexmeld
