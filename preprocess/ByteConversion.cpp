#include "preprocess/ByteConversion.h"

#include <string_view>

#include "common/Error.h"

namespace lexmeld {
namespace {

// A Replace field read as a decimal integer: an optional "+" or "-" and then one or more of the
// digits 0 to 9, nothing else (no blanks). The value is kept only as far as the chain needs it.
struct DecimalField {
    bool isNumber = false;
    bool isByte = false;    // 0 to 255 ("-0" included)
    std::uint8_t low8 = 0;  // the low 8 bits of the two's-complement value: 300 gives 44, -1 gives 255
};

DecimalField ReadDecimal(std::string_view text) {
    DecimalField field;
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return field;
    }
    // Kept below 512 so that huge fields cannot overflow; only "above 255" and the low 8 bits matter.
    unsigned capped = 0;
    unsigned low8 = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') {
            return field;
        }
        const auto digit = static_cast<unsigned>(ch - '0');
        capped = capped * 10 + digit;
        if (capped > 255) {
            capped = 256;
        }
        low8 = (low8 * 10 + digit) % 256;
    }
    field.isNumber = true;
    field.isByte = capped <= 255 && (!negative || capped == 0);
    field.low8 = static_cast<std::uint8_t>(negative ? (256 - low8) % 256 : low8);
    return field;
}

[[noreturn]] void NotANumber(const char* which, const std::string& text) {
    if (text.empty()) {
        throw Error(TrText("the Replace %1 is empty, not a number", {which}));
    }
    throw Error(TrText("the Replace %1 \"%2\" is not a number", {which, text}));
}

}  // namespace

std::uint8_t ConvertByte(std::uint8_t b, const PreprocessOptions& options) {
    std::uint8_t c = b;
    if (options.fargus && c == 0xF0) {
        c = 0x95;
    }
    if (options.yoToYe) {
        if (c == 0xB8) {
            c = 0xE5;
        } else if (c == 0xA8) {
            c = 0xC5;
        }
    }
    if (options.khaToYo && c == 0xD5) {
        c = 0xA8;
    }
    if (options.sevenWolf && c >= 0xB0 && c <= 0xBF) {
        c = static_cast<std::uint8_t>(c + 0x30);
    }
    if (options.replace) {
        const DecimalField from = ReadDecimal(options.replaceFrom);
        if (!from.isNumber) {
            NotANumber("from-value", options.replaceFrom);
        }
        if (from.isByte && from.low8 == c) {
            const DecimalField to = ReadDecimal(options.replaceTo);
            if (!to.isNumber) {
                NotANumber("to-value", options.replaceTo);
            }
            c = to.low8;
        }
    }
    if (const CodePageTableData* table = CodePageTable(options.codePage)) {
        c = (*table)[c];
    }
    return c;
}

bool IsDecimalInteger(std::string_view text) {
    return ReadDecimal(text).isNumber;
}

std::optional<ReplaceFields> ReadReplaceFields(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || !IsDecimalInteger(text.substr(0, equals)) ||
        !IsDecimalInteger(text.substr(equals + 1))) {
        return std::nullopt;
    }
    return ReplaceFields{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

}  // namespace lexmeld
