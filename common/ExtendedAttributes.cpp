#include "common/ExtendedAttributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "common/FaultInjection.h"

namespace lexmeld::detail {

namespace {

bool NotSupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP;
}

/// Calls `get(buffer, size)` (a listxattr or getxattr of the system) until the value fits; false with
/// errno set when it fails.
template <typename Get>
bool ReadValue(std::vector<char>& value, Get get) {
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = get(value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
        // The value grew between the two calls: ask again.
    }
}

bool OwnedBySystem(std::string_view name) {
    return name.starts_with("security.") || name.starts_with("trusted.");
}

}  // namespace

std::optional<AttributeFailure> CopyExtendedAttributes(const std::filesystem::path& model, int fd) {
    std::vector<char> names;
    if (!ReadValue(names, [&](char* buffer, std::size_t size) {
            return ::listxattr(model.c_str(), buffer, size);
        })) {
        if (NotSupported(errno)) {
            return std::nullopt;
        }
        return AttributeFailure{"", errno};
    }
    bool modelHasAcl = false;
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        modelHasAcl = modelHasAcl || name == kAccessAclName;
        if (!ReadValue(value, [&](char* buffer, std::size_t size) {
                return ::getxattr(model.c_str(), name.c_str(), buffer, size);
            })) {
            if (errno == ENODATA) {
                continue;  // removed since the list was read
            }
            return AttributeFailure{name, errno};
        }
        int result = ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0);
        if (const int injected = Faults().attributeError; injected != 0) {
            errno = injected;
            result = -1;
        }
        if (result == 0 || NotSupported(errno) ||
            (OwnedBySystem(name) && (errno == EPERM || errno == EACCES))) {
            continue;
        }
        return AttributeFailure{name, errno};
    }
    // A list the new file took from its folder's default list would give access the old file did not.
    if (!modelHasAcl && ::fremovexattr(fd, kAccessAclName) != 0 && errno != ENODATA && !NotSupported(errno)) {
        return AttributeFailure{kAccessAclName, errno};
    }
    return std::nullopt;
}

}  // namespace lexmeld::detail
