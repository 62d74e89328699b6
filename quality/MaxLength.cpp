/*
 * Measures a translation in the unit its limit counts in and words any excess as a translatable
 * message.
 */
#include "quality/MaxLength.h"

#include <string>

namespace lexmeld {

std::optional<Text> TooLong(std::size_t characters, std::size_t bytes, const LengthLimit& limit) {
    const std::size_t length = limit.unit == LengthUnit::Bytes ? bytes : characters;
    // A length equal to the limit fits, so the unsigned subtraction below cannot wrap: length 73
    // with limit 70 gives an `over` of 3.
    if (length <= limit.limit) {
        return std::nullopt;
    }
    const std::string over = std::to_string(length - limit.limit);
    if (limit.unit == LengthUnit::Bytes) {
        return TrPlural("%1 byte, %2 over the limit of %3", "%1 bytes, %2 over the limit of %3", length,
                        {std::to_string(length), over, std::to_string(limit.limit)});
    }
    return TrPlural("%1 character, %2 over the limit of %3", "%1 characters, %2 over the limit of %3", length,
                    {std::to_string(length), over, std::to_string(limit.limit)});
}

}  // namespace lexmeld
