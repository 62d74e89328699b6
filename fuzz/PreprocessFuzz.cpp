// The in-place pass against a plain byte-at-a-time version of the same algorithm: the bytes, the
// failures and every progress position must agree.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Error.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchDir.h"
#include "preprocess/PreprocessPass.h"
#include "tests/support/ReferencePass.h"

using lexmeld::PreprocessOptions;
using lexmeld::testing::PassResult;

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

    const PassResult expected = lexmeld::testing::ReferencePass(content, options);
    std::vector<int> progress;
    bool failed = false;
    try {
        lexmeld::PreProcessFile(source, options, [&](int percent) { progress.push_back(percent); });
    } catch (const lexmeld::Error&) {
        failed = true;
    }
    if (failed != !expected.error.empty()) {
        std::abort();
    }
    const std::string after = lexmeld::fuzz::ReadBytes(source);
    if (after != (failed ? content : expected.output)) {
        std::abort();
    }
    if (progress != expected.progress) {
        std::abort();
    }
    if (dir.names().size() != 1) {
        std::abort();  // no stray temporary file
    }
    std::filesystem::remove(source);
    return 0;
}
