#include "common/FileError.h"

#include <cstring>

#include "common/Error.h"

namespace lexmeld {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

void ThrowErrno(std::string_view what, const std::filesystem::path& path, int error,
                std::string_view detail) {
    std::string message(what);
    message += ' ';
    message += Quoted(path);
    message += detail;
    message += ": ";
    message += ErrnoText(error);
    throw Error(message);
}

}  // namespace lexmeld
