/*
 * Turns a failed system call into a thrown Error, filling the quoted path, the errno reason and a
 * detail into one message text.
 */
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

void ThrowErrno(const char* format, const std::filesystem::path& path, int error, const std::string& detail) {
    throw Error(TrText(format, {Quoted(path), ErrnoText(error), detail}));
}

}  // namespace lexmeld
