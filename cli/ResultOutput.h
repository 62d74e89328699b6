#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/FileStatus.h"
#include "common/OutputSink.h"

namespace lexmeld::cli {

class Console;

/// True for the OUTPUT "-", which names the standard output.
bool IsStandardOutputName(const std::filesystem::path& output);

/// The sink for a result meant for `output`: the console's stream for results when it is "-",
/// otherwise as OpenOutput says (a file replaced in one step or created, a named pipe or device written
/// into; a folder, socket or read-only file refused). Throws lexmeld::Error.
std::unique_ptr<OutputSink> OpenResult(const std::filesystem::path& output, Console& console);

/// Writes `bytes` as the result meant for `output` (see OpenResult), creating the missing folders
/// above a file (and removing them again when the write fails). Notes when the file replaced has other
/// names (see NoteOtherNames). Throws lexmeld::Error or std::filesystem::filesystem_error.
void WriteResult(const std::filesystem::path& output, std::string_view bytes, Console& console);

/// As WriteResult, with the bytes written by `write` into the open sink as they are made; the result
/// is committed once `write` returns, and left out whole when it throws.
void WriteResult(const std::filesystem::path& output, const std::function<void(OutputSink&)>& write,
                 Console& console);

/// The message that refuses `output` when it is one of `sources` (the same file by device and inode,
/// whatever the spelling or link), naming both; nullopt when it is none of them. An empty source
/// stands for none.
std::optional<std::string> OutputIsASource(const std::filesystem::path& output,
                                           const std::vector<std::filesystem::path>& sources);

/// Once the regular file at `path` was replaced, `replaced` its status from before (see
/// RegularFileStatusOrNone): a note that only `path` has the new content when the file had other names
/// (hard links), which keep the old one (a replaced file is a new file). Nothing for a file of one name
/// or none.
void NoteOtherNames(const std::filesystem::path& path, const std::optional<FileStatus>& replaced,
                    Console& console);

}  // namespace lexmeld::cli
