// The in-place pass against a plain byte-at-a-time version of the same algorithm: the bytes, the
// failures and every progress position must agree. So must the pass into memory on every way of
// converting runs that this machine has, with blocks small enough that the input's line breaks fall on
// block edges and the wide steps meet them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Error.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchDir.h"
#include "preprocess/ChainTable.h"
#include "preprocess/PreprocessPass.h"
#include "tests/support/ReferencePass.h"
#include "tests/support/TunedPass.h"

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

    // A chain that may fail converts byte by byte on every path.
    if (lexmeld::ComposeChain(options).mayFail) {
        std::filesystem::remove(source);
        return 0;
    }
    // The pass stops its runs at each percentage, so the wide paths take whole steps only in a file
    // of more than 100 of them: the input is also tried repeated to some 16 KB, in small blocks.
    std::string tiled;
    while (!content.empty() && tiled.size() < 16384) {
        tiled += content;
    }
    const PassResult expectedTiled = lexmeld::testing::ReferencePass(tiled, options);
    struct Run {
        const std::string& input;
        const PassResult& expected;
        std::initializer_list<std::size_t> blockSizes;
    };
    for (const Run& run : {Run{content, expected, {3, 65536}}, Run{tiled, expectedTiled, {131, 1000}}}) {
        lexmeld::fuzz::WriteBytes(source, run.input);
        for (const lexmeld::RunPath path : lexmeld::AvailableRunPaths()) {
            for (const std::size_t blockSize : run.blockSizes) {
                const PassResult tuned = lexmeld::testing::TunedPass(
                    source, options, lexmeld::testing::TuningFor(path, blockSize));
                if (tuned.error.empty() != run.expected.error.empty() ||
                    tuned.progress != run.expected.progress ||
                    (run.expected.error.empty() && tuned.output != run.expected.output)) {
                    std::abort();
                }
            }
        }
    }
    std::filesystem::remove(source);
    return 0;
}
