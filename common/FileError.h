#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lexmeld {

/// A short reason for an errno value, as in "No such file or directory".
std::string ErrnoText(int error);

/// The path in double quotes, for messages.
std::string Quoted(const std::filesystem::path& path);

/// Throws lexmeld::Error with the text `what` "path"`detail`: <reason for error>, for example
/// cannot open "a.msg": No such file or directory.
[[noreturn]] void ThrowErrno(std::string_view what, const std::filesystem::path& path, int error,
                             std::string_view detail = {});

}  // namespace lexmeld
