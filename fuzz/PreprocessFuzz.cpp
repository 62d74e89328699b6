// The in-place pass against a plain byte-at-a-time version of the same algorithm.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/Error.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchDir.h"
#include "preprocess/PreprocessPass.h"

namespace {

using lexmeld::ConvertByte;
using lexmeld::PreprocessOptions;

std::optional<std::string> ReferencePass(std::string_view in, const PreprocessOptions& options) {
    std::string out;
    std::size_t i = 0;
    auto next = [&] { return static_cast<std::uint8_t>(in[i++]); };
    auto convert = [&](std::uint8_t b) { out.push_back(static_cast<char>(ConvertByte(b, options))); };
    try {
        while (i < in.size()) {
            const std::uint8_t b = next();
            if (b != 13) {
                convert(b);
                continue;
            }
            if (i == in.size()) {
                return std::nullopt;
            }
            const std::uint8_t n = next();
            if (n == 10 && i == in.size()) {
                out += "\r\n";
            } else if (n == 10) {
                const std::uint8_t m = next();
                if (m == 32) {
                    out.push_back(' ');
                } else {
                    out += "\r\n";
                    convert(m);
                }
            } else {
                out += "\r\n";
                convert(n);
            }
        }
    } catch (const lexmeld::Error&) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lexmeld::fuzz::FuzzInput input(data, size);
    PreprocessOptions options;
    const std::uint8_t flags = input.byte();
    options.fargus = (flags & 1) != 0;
    options.sevenWolf = (flags & 2) != 0;
    options.yoToYe = (flags & 4) != 0;
    options.khaToYo = (flags & 8) != 0;
    options.replace = (flags & 16) != 0;
    options.codePage = static_cast<lexmeld::CodePageConversion>(input.byte() % 7);
    options.replaceFrom = input.text(6);
    options.replaceTo = input.text(6);
    const std::string content(input.rest());

    const auto& dir = lexmeld::fuzz::ScratchDir();
    const auto source = dir / "source.msg";
    lexmeld::fuzz::WriteBytes(source, content);

    const std::optional<std::string> expected = ReferencePass(content, options);
    int last = -1;
    bool failed = false;
    try {
        lexmeld::PreProcessFile(source, options, [&](int percent) {
            if (percent < 0 || percent > 100) {
                std::abort();
            }
            last = percent;
        });
    } catch (const lexmeld::Error&) {
        failed = true;
    }
    if (failed != !expected.has_value()) {
        std::abort();
    }
    const std::string after = lexmeld::fuzz::ReadBytes(source);
    if (after != (failed ? content : *expected)) {
        std::abort();
    }
    if (!failed && last > 0) {
        std::abort();  // a finished run ends at 0
    }
    if (lexmeld::fuzz::EntryCount(dir) != 1) {
        std::abort();  // no stray temporary file
    }
    std::filesystem::remove(source);
    return 0;
}
