#pragma once

// The file layer's copy of extended attributes; not for use outside common/.

#include <filesystem>
#include <optional>
#include <string>

namespace lexmeld::detail {

/// The attribute that could not be copied, and why.
struct AttributeFailure {
    std::string name;
    int error = 0;
};

/// Gives the open file `fd` every extended attribute of the file at `model` (a link followed), the
/// access control list included, and takes away an access control list that `fd` has and `model`
/// lacks. Attributes the file system does not support are left out, as are security and trusted
/// attributes that this user may not set (the system owns those); any other failure stops the copy
/// and is returned, since the new file would grant other access than the old one.
std::optional<AttributeFailure> CopyExtendedAttributes(const std::filesystem::path& model, int fd);

/// The access control list's attribute name.
inline constexpr const char* kAccessAclName = "system.posix_acl_access";

}  // namespace lexmeld::detail
