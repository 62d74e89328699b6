/*
 * Turns command-line paths into the message files to work on and checks that two sources fit
 * together. Walk gathers relative paths recursively, ListMessageFiles sorts them, and two callers
 * build on that list: CollectFiles drops duplicates and PairFolders merges two folders. While
 * listing, trouble with one file or folder goes to the console and the rest is still done; sources
 * or an output of the wrong kind throw UsageError.
 */
#include "cli/FileWalk.h"

#include <algorithm>
#include <set>

#include "cli/Console.h"
#include "cli/Messages.h"
#include "cli/ResultOutput.h"
#include "cli/UsageError.h"

namespace lexmeld::cli {
namespace {

// Appends paths relative to `root`, so that lists from two roots can be compared. The entries of a
// folder come in no defined order; the caller sorts.
void Walk(const std::filesystem::path& root, const std::filesystem::path& relative,
          std::vector<std::filesystem::path>& files, Console& console) {
    const std::filesystem::path folder = relative.empty() ? root : root / relative;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    const std::filesystem::directory_iterator end;
    for (; !error && it != end; it.increment(error)) {
        // A separate error code keeps one bad entry from ending the loop, which stops as soon as
        // `error` is set.
        std::error_code unreadable;
        // symlink_status describes a link itself, so a link is neither a folder nor a regular file
        // here and is skipped. This also keeps a link to a parent folder from causing endless
        // recursion.
        const std::filesystem::file_status status = it->symlink_status(unreadable);
        const std::filesystem::path name = it->path().filename();
        if (unreadable) {
            // What cannot be looked at may be a folder of *.msg files or a *.msg file itself.
            console.fail(it->path(), Fill(Tr("cannot read it: %1"), {unreadable.message()}));
        } else if (std::filesystem::is_directory(status)) {
            Walk(root, relative / name, files, console);
        } else if (std::filesystem::is_regular_file(status) && IsMessageFileName(name)) {
            files.push_back(relative / name);
        }
    }
    if (error) {
        console.fail(folder, Fill(Tr("cannot read the folder: %1"), {error.message()}));
    }
}

}  // namespace

bool IsMessageFileName(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    // The extension includes its dot, so .msg and .MSG both have four characters; a file named
    // just .msg has no extension and is refused.
    if (extension.size() != 4 || extension[0] != '.') {
        return false;
    }
    std::string lower;
    for (const char ch : extension) {
        lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    }
    return lower == ".msg";
}

std::vector<std::filesystem::path> ListMessageFiles(const std::filesystem::path& folder, Console& console) {
    std::vector<std::filesystem::path> files;
    Walk(folder, {}, files, console);
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::filesystem::path> CollectFiles(const std::vector<std::string>& paths, Console& console) {
    std::vector<std::filesystem::path> result;
    std::set<std::filesystem::path> seen;
    // A file is known by its resolved path, so a.msg, ./a.msg and a link to it count as one, while
    // the result keeps the spelling met first. Where resolving fails, the absolute path is
    // compared by its text.
    auto take = [&](const std::filesystem::path& file) {
        std::error_code error;
        std::filesystem::path identity = std::filesystem::weakly_canonical(file, error);
        if (error) {
            identity = std::filesystem::absolute(file, error).lexically_normal();
        }
        if (seen.insert(identity).second) {
            result.push_back(file);
        }
    };
    for (const std::string& text : paths) {
        const std::filesystem::path path(text);
        std::error_code error;
        // status follows links, unlike the look at entries in Walk, so a link named on the command
        // line is taken for what it points to.
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (!std::filesystem::exists(status)) {
            console.fail(path, error && error != std::errc::no_such_file_or_directory
                                   ? Fill(Tr("cannot read it: %1"), {error.message()})
                                   : std::string(Tr("no such file or folder")));
        } else if (std::filesystem::is_directory(status)) {
            const std::vector<std::filesystem::path> files = ListMessageFiles(path, console);
            if (files.empty()) {
                console.note(Fill(Tr("no *.msg files in %1"), {path.string()}));
            }
            for (const std::filesystem::path& file : files) {
                take(path / file);
            }
        } else {
            // A file named outright is taken whatever its extension.
            take(path);
        }
    }
    return result;
}

std::vector<FolderPair> PairFolders(const std::filesystem::path& first, const std::filesystem::path& second,
                                    bool withSecondOnly, Console& console) {
    const std::vector<std::filesystem::path> firstFiles = ListMessageFiles(first, console);
    const std::vector<std::filesystem::path> secondFiles =
        second.empty() ? std::vector<std::filesystem::path>{} : ListMessageFiles(second, console);
    std::vector<FolderPair> pairs;
    auto a = firstFiles.begin();
    auto b = secondFiles.begin();
    // Merges the two lists by taking the smaller path each time, which relies on both being sorted
    // by the same comparison. With a.msg and c.msg in the first folder and b.msg and c.msg in the
    // second, the result is a.msg (first), b.msg (second, if asked for) and c.msg (both).
    while (a != firstFiles.end() || b != secondFiles.end()) {
        if (b == secondFiles.end() || (a != firstFiles.end() && *a < *b)) {
            pairs.push_back({*a++, true, false});
        } else if (a == firstFiles.end() || *b < *a) {
            if (withSecondOnly) {
                pairs.push_back({*b, false, true});
            }
            ++b;
        } else {
            pairs.push_back({*a, true, true});
            ++a;
            ++b;
        }
    }
    return pairs;
}

std::optional<bool> SourcesAreFolders(const std::string& first, const std::string& second,
                                      const std::string& output, SourceNames names, Console& console) {
    std::error_code ignored;
    bool missing = false;
    // Both sources are looked at before returning, so that two missing ones are both reported.
    for (const std::string& source : {first, second}) {
        if (!source.empty() && !std::filesystem::exists(source, ignored)) {
            console.fail(source, Tr("no such file or folder"));
            missing = true;
        }
    }
    if (missing) {
        return std::nullopt;
    }
    const bool folders = std::filesystem::is_directory(first, ignored);
    if (!second.empty() && std::filesystem::is_directory(second, ignored) != folders) {
        throw UsageError(
            Fill(Tr("%1 and %2 must both be files or both be folders"), {names.first, names.second}));
    }
    if (folders && IsStandardOutputName(output)) {
        throw UsageError(Fill(Tr("--output - (the standard output) takes one file; %1 is a folder"), {names.first}));
    }
    if (folders && !output.empty() && std::filesystem::exists(output, ignored) &&
        !std::filesystem::is_directory(output, ignored)) {
        throw UsageError(Fill(Tr("--output must name a folder when %1 is a folder"), {names.first}));
    }
    return folders;
}

}  // namespace lexmeld::cli
