#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/common/TempDir.h"

namespace lexmeld::fuzz {

/// One private folder for the whole fuzzing process, emptied between inputs.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lexmeld-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

using testing::ReadBytes;
using testing::WriteBytes;

inline std::size_t EntryCount(const std::filesystem::path& dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++count;
    }
    return count;
}

}  // namespace lexmeld::fuzz
