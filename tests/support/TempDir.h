#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lexmeld::testing {

/// A fresh folder under the system's temporary folder, named PREFIX-XXXXXX, removed with everything
/// in it when the object goes.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "lexmeld-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

    /// The names in the folder (not recursive), sorted.
    std::vector<std::string> names() const;

private:
    std::filesystem::path m_path;
};

/// Creates or truncates the file and writes the bytes; throws std::runtime_error when it cannot.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

/// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);

/// True when the process may ignore file permissions (root), which makes read-only tests moot.
bool IgnoresPermissions();

}  // namespace lexmeld::testing
