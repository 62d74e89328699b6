/*
 * Runs the streamed pass against a sink in memory and returns the same PassResult that
 * ReferencePass fills, so the two can be compared field by field.
 */
#include "tests/support/TunedPass.h"

#include <stdexcept>
#include <string>

#include "common/Error.h"
#include "common/OutputSink.h"

namespace lexmeld::testing {
namespace {

/// The bytes written, in memory.
class MemorySink : public OutputSink {
public:
    explicit MemorySink(std::string& bytes) : m_bytes(bytes) {}
    void write(std::string_view bytes) override { m_bytes.append(bytes); }
    void copyFrom(FileReader& /*input*/) override { throw std::logic_error("the pass copies no file"); }
    // The bytes are in the string as soon as write() returns.
    void commit() override {}

private:
    // Not owned: the string must outlive the sink.
    std::string& m_bytes;
};

}  // namespace

PassResult TunedPass(const std::filesystem::path& input, const PreprocessOptions& options,
                     const PassTuning& tuning) {
    PassResult result;
    // The sink appends straight to the result, which is how bytes written before a failure survive
    // it.
    MemorySink sink(result.output);
    try {
        PreProcessFileTo(
            input, sink, options, [&result](int percent) { result.progress.push_back(percent); }, tuning);
    } catch (const Error& error) {
        // Only Error becomes part of the result; a std::logic_error is not caught here.
        result.error = error.what();
    }
    return result;
}

PassTuning TuningFor(RunPath path, std::size_t blockSize) {
    const std::optional<RunConverter> convert = RunConverterFor(path);
    // No other path is tried in its place.
    if (!convert) {
        throw std::logic_error("this machine does not run the path " + std::string(RunPathName(path)));
    }
    return {blockSize, *convert};
}

}  // namespace lexmeld::testing
