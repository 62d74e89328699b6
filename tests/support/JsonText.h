#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lexmeld::testing {

/// Parses JSON text as lexmeld-cli writes it: strict RFC 8259, pure ASCII, and no object naming a
/// member twice. Throws nlohmann::json::exception or std::runtime_error on anything else.
inline nlohmann::json ParseJson(std::string_view text) {
    for (const char ch : text) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            throw std::runtime_error("a byte above 0x7F in the JSON text");
        }
    }
    std::vector<std::set<std::string>> names;  // of each object being parsed
    const auto checkNames = [&names](int /*depth*/, nlohmann::json::parse_event_t event,
                                     nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::object_start) {
            names.emplace_back();
        } else if (event == nlohmann::json::parse_event_t::object_end) {
            names.pop_back();
        } else if (event == nlohmann::json::parse_event_t::key &&
                   !names.back().insert(parsed.get<std::string>()).second) {
            throw std::runtime_error("member " + parsed.dump() + " named twice");
        }
        return true;
    };
    return nlohmann::json::parse(text, checkNames);
}

/// The bytes of a JSON string whose code points each stand for one byte (U+0000 to U+00FF), as
/// JsonWriter writes bytes. Throws on a value that is not a string or a code point above U+00FF.
inline std::string JsonBytes(const nlohmann::json& value) {
    // The parser hands strings over as UTF-8: U+0080 to U+00FF come as C2 80 to C3 BF.
    const auto& utf8 = value.get_ref<const std::string&>();
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
        } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            bytes += static_cast<char>(((lead & 0x03u) << 6) | (next & 0x3Fu));
        } else {
            throw std::runtime_error("a code point above U+00FF in " + value.dump());
        }
    }
    return bytes;
}

}  // namespace lexmeld::testing
