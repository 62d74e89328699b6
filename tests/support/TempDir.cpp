/*
 * Gives tests a folder of their own and whole-file byte access. The folder lives exactly as long
 * as its TempDir, so paths taken from it must not be used afterwards.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace lexmeld::testing {

TempDir::TempDir(std::string_view prefix) {
    // mkdtemp replaces the six X in place, so it needs a writable string, which then holds the
    // real name.
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    // The error_code overloads report failures here instead of throwing out of the destructor.
    std::error_code ignored;
    // Give back write access first so that tests that lock a folder do not leave it behind.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // permissions() follows symbolic links, so without the second test a link could change a
        // folder outside this one.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    // The walk visits only what is inside, so the folder itself needs its own call.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> TempDir::names() const {
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
        result.push_back(entry.path().filename().string());
    }
    std::sort(result.begin(), result.end());
    return result;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then is still seen by the check
    // below.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write the test file " + path.string());
    }
}

std::string ReadBytes(const std::filesystem::path& path) {
    // In large pieces: a character at a time takes most of a sanitizer build's time on big files.
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    std::string piece(std::size_t{1} << 20, '\0');
    // The last, short read sets the fail state yet still delivers bytes, which gcount() reveals. A
    // file of 1.5 MiB gives 1 MiB, then 0.5 MiB through the second condition, then nothing.
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        bytes.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    }
    return bytes;
}

bool IgnoresPermissions() {
    return ::geteuid() == 0;
}

}  // namespace lexmeld::testing
