#pragma once

#include <string_view>

namespace lexmeld {

class FileReader;

/// Where a run writes its result: a new file put in place of its target at commit() (AtomicFile), or a
/// stream written into as the bytes come (StreamWriter). Every failure throws lexmeld::Error.
class OutputSink {
public:
    OutputSink() = default;
    virtual ~OutputSink() = default;
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    /// Appends bytes (buffered).
    virtual void write(std::string_view bytes) = 0;
    /// Appends every byte `input` has left to read; fails when the file `input` reads was changed,
    /// replaced or removed meanwhile (the copy may be torn then).
    virtual void copyFrom(FileReader& input) = 0;
    /// Makes the written bytes the result: every byte is written and flushed, or an error is thrown.
    virtual void commit() = 0;
};

}  // namespace lexmeld
