#pragma once

#include <filesystem>
#include <memory>

#include "common/OutputSink.h"

namespace lexmeld {

/// How a result reaches the path it is meant for.
enum class OutputKind {
    /// A regular file or a missing name (a link followed to where it points): a new file put in its
    /// place in one step (AtomicFile).
    File,
    /// An existing named pipe or character device (a terminal, /dev/null, /dev/stdout): written into
    /// as a stream, never replaced (StreamWriter).
    Stream,
};

/// What `path` is as the place for a result. Throws lexmeld::Error for what no result may replace:
/// cannot write "x": it is a folder (a socket, a block device), not a regular file, a named pipe or a
/// character device; and for an existing regular file that may not be written, as the in-place pass
/// refuses its source: "x" is read-only; make it writable to replace it (no write permission bit at
/// all, respected even for root), cannot write "x": <reason> (no right to write it).
OutputKind ClassifyOutput(const std::filesystem::path& path);

/// The sink for a result meant for `path`, as ClassifyOutput says: an AtomicFile in plain replace mode
/// or a StreamWriter. Throws lexmeld::Error as ClassifyOutput, AtomicFile and StreamWriter do.
std::unique_ptr<OutputSink> OpenOutput(const std::filesystem::path& path);

}  // namespace lexmeld
