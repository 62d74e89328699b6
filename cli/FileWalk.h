#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lexmeld::cli {

class Console;

/// True for a file name that ends in ".msg", in any letter case.
bool IsMessageFileName(const std::filesystem::path& path);

/// The *.msg files under `folder` and its subfolders, as paths relative to `folder`, sorted. Links
/// are not followed, to files or to folders. A folder that cannot be read, and an entry that cannot
/// be looked at (in a folder without search permission, or at a path longer than the system takes),
/// is reported to `console` as a failure and the walk goes on without it.
std::vector<std::filesystem::path> ListMessageFiles(const std::filesystem::path& folder, Console& console);

/// The files that PATH arguments name: a file as given, a folder as its *.msg files (see
/// ListMessageFiles), each file once, at the first place it is named. A path that does not exist is
/// reported as a failure, a folder without *.msg files as a note.
std::vector<std::filesystem::path> CollectFiles(const std::vector<std::string>& paths, Console& console);

/// A relative path found under one or both of two folders.
struct FolderPair {
    std::filesystem::path relative;
    bool inFirst = false;
    bool inSecond = false;
};

/// The relative paths of the *.msg files under `first` and, unless it is empty, under `second`,
/// sorted: those of `first`, and when `withSecondOnly`, also those that only `second` has.
std::vector<FolderPair> PairFolders(const std::filesystem::path& first, const std::filesystem::path& second,
                                    bool withSecondOnly, Console& console);

/// What two sources named on the command line are called in messages ("FIRST", "SECOND").
struct SourceNames {
    const char* first;
    const char* second;
};

/// Looks at the two sources of a command, `first` and `second` (empty: none): whether both are files
/// or both folders. A source that does not exist is reported to `console` as a failed file, and the
/// answer is nullopt. With folders, `output` (empty: none) may only name a folder or nothing yet,
/// not the standard output ("-").
/// Throws UsageError when a file and a folder are mixed, or the output of folders is a file.
std::optional<bool> SourcesAreFolders(const std::string& first, const std::string& second,
                                      const std::string& output, SourceNames names, Console& console);

}  // namespace lexmeld::cli
