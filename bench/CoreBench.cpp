// In-process figures for the combine road without disks or windows: dividing a loaded text into
// lines, and the combine run (indexing the second source, then one lookup per line of the first)
// at growing sizes, with the growth fitted to see that it stays linear.
//   lexmeld-core-bench [--benchmark_filter=REGEX] [other Google Benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "combine/CombineRun.h"
#include "messages/LineBuffer.h"

namespace {

// A message file of `count` message lines with a comment every 50 lines: the first source with
// its keys in order, or the second with the same keys in a fixed shuffled order.
std::string MessageText(std::int64_t count, bool shuffled) {
    std::vector<std::int64_t> keys(static_cast<std::size_t>(count));
    std::iota(keys.begin(), keys.end(), 100000);
    if (shuffled) {
        std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    }
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i % 50 == 0) {
            text += "# section " + std::to_string(i / 50) + "\r\n";
        }
        const std::string key = std::to_string(keys[i]);
        text += "{" + key + "}{}{" + (shuffled ? "\xCF\xF0\xE8\xE2\xE5\xF2 " : "Hello ") + key + "}\r\n";
    }
    return text;
}

void BM_SplitIntoLines(benchmark::State& state) {
    const std::string text = MessageText(state.range(0), false);
    lexmeld::LineBuffer buffer;
    for (auto _ : state) {
        buffer.setText(text);
        benchmark::DoNotOptimize(buffer.count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitIntoLines)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity(benchmark::oN);

void BM_CombineDefaults(benchmark::State& state) {
    lexmeld::LineBuffer first;
    lexmeld::LineBuffer second;
    first.setText(MessageText(state.range(0), false));
    second.setText(MessageText(state.range(0), true));
    lexmeld::LineBuffer output;
    for (auto _ : state) {
        lexmeld::CombineBuffers(first, second, output, lexmeld::CombineOptions{});
        benchmark::DoNotOptimize(output.count());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(first.count()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CombineDefaults)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
