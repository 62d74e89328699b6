#pragma once

#include <iconv.h>

#include <optional>
#include <string>

namespace lexmeld::testing {

/// The C library's own idea of the code pages (iconv(3)), as an independent witness of what the
/// system's tables and its code page model say.
class Iconv {
public:
    /// A conversion from the encoding `from` into `to`, as iconv_open names them ("CP866", "UTF-32LE",
    /// "KOI8-R//TRANSLIT").
    Iconv(const std::string& to, const std::string& from);
    ~Iconv();
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    /// False when the system cannot convert between the two.
    bool valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    /// `input` converted whole; nullopt when iconv refuses any of it.
    std::optional<std::string> convert(std::string input) const;

private:
    iconv_t m_handle;
};

}  // namespace lexmeld::testing
