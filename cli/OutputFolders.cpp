/*
 * Creates the folders an output file needs and remembers which ones were new, so that they can be
 * taken away again without touching folders that existed before.
 */
#include "cli/OutputFolders.h"

#include <algorithm>
#include <system_error>

namespace lexmeld::cli {

std::vector<std::filesystem::path> CreateFoldersFor(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> missing;
    // Climbs from the file until a folder exists or a relative path runs out.
    for (std::filesystem::path folder = file.parent_path();
         !folder.empty() && !std::filesystem::exists(folder); folder = folder.parent_path()) {
        missing.push_back(folder);
    }
    // Collected deepest first, but create_directory needs the parent to exist.
    std::reverse(missing.begin(), missing.end());
    std::vector<std::filesystem::path> created;
    for (const std::filesystem::path& folder : missing) {
        std::filesystem::create_directory(folder);
        created.push_back(folder);
    }
    return created;
}

void RemoveEmptyFolders(const std::vector<std::filesystem::path>& created) {
    // Backwards, so that children go before their parents.
    std::for_each(created.rbegin(), created.rend(), [](const std::filesystem::path& folder) {
        std::error_code ignored;
        std::filesystem::remove(folder, ignored);  // only removes a folder that is still empty
    });
}

}  // namespace lexmeld::cli
