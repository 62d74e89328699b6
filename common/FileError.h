#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lexmeld {

/// A short reason for an errno value, as in "No such file or directory".
std::string ErrnoText(int error);

/// The path in double quotes, for messages.
std::string Quoted(const std::filesystem::path& path);

/// Throws lexmeld::Error with the text `format` (marked with TrNoop) in which %1 is the path in
/// quotes, %2 the reason for `error` and %3 `detail`, for example
/// cannot open "a.msg": No such file or directory.
[[noreturn]] void ThrowErrno(const char* format, const std::filesystem::path& path, int error,
                             const std::string& detail = {});

}  // namespace lexmeld
