#include "tests/support/Iconv.h"

namespace lexmeld::testing {

Iconv::Iconv(const std::string& to, const std::string& from)
    : m_handle(::iconv_open(to.c_str(), from.c_str())) {}

Iconv::~Iconv() {
    if (valid()) {
        ::iconv_close(m_handle);
    }
}

std::optional<std::string> Iconv::convert(std::string input) const {
    // Four bytes out for each byte in is room enough between UTF-8, UTF-32 and the 8-bit code pages.
    std::string output(input.size() * 4 + 16, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    ::iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(m_handle, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
}

}  // namespace lexmeld::testing
