/*
 * Replaces a file while keeping its old content beside it under a ".bak" name. One reader stays
 * open and locked from the copy to the replacement, and its status is what the replacement is
 * checked against; a failure after the copy removes the backup again.
 */
#include "common/Backup.h"

#include <string>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/Error.h"
#include "common/FileReader.h"

namespace lexmeld {

std::filesystem::path BackupName(const std::filesystem::path& file) {
    std::filesystem::path backup = file;
    backup += ".bak";
    return backup;
}

std::filesystem::path KeepBackup(FileReader& original) {
    std::filesystem::path backup = BackupName(original.path());
    AtomicFile copy(backup, CommitMode::createOnly());
    copy.takeMetadataFrom(original.path());
    copy.copyFrom(original);
    copy.commit();
    return backup;
}

std::filesystem::path ReplaceKeepingBackup(const std::filesystem::path& target,
                                           const std::function<void(OutputSink&)>& write) {
    FileReader original(target, FileAccess::ReadWrite);
    original.lockExclusive();
    std::filesystem::path backup;
    // Kept apart from the block below, whose handler deletes the backup: a failure here may mean
    // that an older ".bak" exists, which must stay.
    try {
        backup = KeepBackup(original);
    } catch (const Error& error) {
        throw Error(TrText("cannot keep the original: %1", {error.reason()}));
    }
    try {
        // A change another program made after the copy would be lost with the file, so it fails the run.
        AtomicFile replacement(target, CommitMode::replaceIfUnchanged(original.status()));
        write(replacement);
        replacement.commit();
    } catch (...) {
        // Takes the removal's own error, so that the first exception is the one rethrown.
        std::error_code ignored;
        std::filesystem::remove(backup, ignored);
        throw;
    }
    return backup;
}

}  // namespace lexmeld
