#pragma once

#include <filesystem>
#include <functional>

namespace lexmeld {

class FileReader;
class OutputSink;

/// The name of the copy of `file` that is kept before the file is replaced: the same path with ".bak"
/// added ("texts/a.msg" gives "texts/a.msg.bak"), so that the copy lies beside the file.
std::filesystem::path BackupName(const std::filesystem::path& file);

/// Copies what `original` has left to read (all of it, for a reader just opened) into a new file named
/// BackupName(original.path()) that takes the owner, group, permissions and extended attributes of the
/// file read. An existing file or link of that name is never replaced: the copy then fails with
/// "x.bak" already exists. Returns the backup's name. Throws lexmeld::Error; no backup is left then.
std::filesystem::path KeepBackup(FileReader& original);

/// Replaces the regular file at `target` with the bytes `write` puts into the sink it is given (without
/// committing it), after keeping the file as it is now with KeepBackup. From the copy to the
/// replacement the file is held against other Lexmeld runs, and it is replaced only while it is still
/// the file that was copied. Returns the backup's name. Throws lexmeld::Error: on any failure `target`
/// is as it was and the backup is gone again.
std::filesystem::path ReplaceKeepingBackup(const std::filesystem::path& target,
                                           const std::function<void(OutputSink&)>& write);

}  // namespace lexmeld
