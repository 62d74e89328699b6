#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

#include "common/Progress.h"
#include "preprocess/ByteConversion.h"
#include "preprocess/RunConversion.h"

namespace lexmeld {

class OutputSink;

/// How the pass streams: the size of the blocks it reads and writes, and the way it converts runs of
/// bytes. The defaults are what every entry point without a PassTuning uses; the bytes, failures and
/// progress are the same with any tuning.
struct PassTuning {
    std::size_t blockSize = std::size_t{64} * 1024;
    /// nullptr: the converter of FastestRunPath().
    RunConverter convert = nullptr;
};

/// Rewrites `source` in place: continuation lines joined, lone CRs made CR LF, every other byte
/// through ConvertByte. Progress goes 0, the percentage of bytes consumed, then 0 at the end.
/// Throws lexmeld::Error on failure; the source is then byte for byte as it was and no temporary
/// file remains.
/// The percentage is the nearest whole one (halves round up) and is reported only when it changes;
/// a failed run reports no final 0. A source without any write permission bit is refused as
/// read-only, even for root. Through a link, the file the link points to is rewritten. A source that
/// another program changes, replaces or removes during the run fails it and is left as it is; another
/// Lexmeld run on the same file waits for this one to end (see OpenSourceFile). With
/// `options.guardConversion`, a text that reads as another code page than the conversion's source
/// fails with CodePageMismatch before anything is written (see GuardConversion).
void PreProcessFile(const std::filesystem::path& source, const PreprocessOptions& options,
                    const Progress& progress = {});

/// PreProcessFile that first runs `before` (a copy of the source kept elsewhere, for one) while the
/// run holds the source's lock, so that no other Lexmeld run changes the source between the two.
/// When `before` throws, the pass does not run and the source is left as it is; nor does `before`
/// run when the guard of the conversion refuses the source.
void PreProcessFile(const std::filesystem::path& source, const PreprocessOptions& options,
                    const Progress& progress, const std::function<void()>& before);

/// PreProcessFile with `before` and the pass tuned as `tuning` says.
void PreProcessFile(const std::filesystem::path& source, const PreprocessOptions& options,
                    const Progress& progress, const std::function<void()>& before, const PassTuning& tuning);

/// The same pass from `input` into `output`: `input` is only read (it may be read-only), and
/// `output` is replaced in one step, or created, as an AtomicFile does, or written into as a stream
/// when it is a named pipe or a character device (see OpenOutput; a read-only output is refused).
/// Progress and the guard of the conversion as for PreProcessFile. Throws lexmeld::Error, also when
/// `input` was changed by another program while it was read; a file `output` is then as it was and
/// no temporary file remains.
void PreProcessFileTo(const std::filesystem::path& input, const std::filesystem::path& output,
                      const PreprocessOptions& options, const Progress& progress = {});

/// The same pass from `input` into an open `output`, which is committed when every byte went through.
void PreProcessFileTo(const std::filesystem::path& input, OutputSink& output, const PreprocessOptions& options,
                      const Progress& progress = {});

/// The same pass from `input` into an open `output`, tuned as `tuning` says.
void PreProcessFileTo(const std::filesystem::path& input, OutputSink& output, const PreprocessOptions& options,
                      const Progress& progress, const PassTuning& tuning);

}  // namespace lexmeld
