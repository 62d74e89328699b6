/*
 * Takes the input byte by byte: ordinary bytes are converted, a bare CR gains an LF, and a CR LF
 * before a space is dropped, which joins the two lines. Line ends written here bypass the
 * conversion.
 */
#include "tests/support/ReferencePass.h"

#include <cmath>
#include <cstdint>

#include "common/Error.h"

namespace lexmeld::testing {

PassResult ReferencePass(std::string_view input, const PreprocessOptions& options) {
    PassResult result;
    std::size_t consumed = 0;
    int position = 0;
    // Repeats are skipped, but the first call is recorded although position already holds 0.
    auto setPosition = [&](int percent) {
        if (percent != position || result.progress.empty()) {
            result.progress.push_back(percent);
        }
        position = percent;
    };
    auto convert = [&](char b) {
        return static_cast<char>(ConvertByte(static_cast<std::uint8_t>(b), options));
    };
    setPosition(0);
    try {
        while (consumed < input.size()) {
            const char b = input[consumed++];
            // Three plain bytes report 33, 67 and 100.
            setPosition(static_cast<int>(std::lround(100.0 * consumed / input.size())));
            if (b != '\r') {
                result.output += convert(b);
                continue;
            }
            if (consumed == input.size()) {
                throw Error("lone CR");
            }
            // The bytes after a CR are read ahead: they report no progress of their own.
            const char n = input[consumed++];
            if (n != '\n') {
                result.output += "\r\n";
                result.output += convert(n);
            } else if (consumed == input.size()) {
                result.output += "\r\n";
            } else if (const char m = input[consumed++]; m == ' ') {
                result.output += ' ';
            } else {
                // m counts as an ordinary byte even if it is a CR, so in CR LF CR LF space the
                // second pair is not tested for a join.
                result.output += "\r\n";
                result.output += convert(m);
            }
        }
    } catch (const Error& error) {
        result.error = error.what();
        return result;
    }
    // Empty input adds nothing here, leaving a single 0.
    setPosition(0);
    return result;
}

}  // namespace lexmeld::testing
