/*
 * Gives a command's result one way out, whether it goes to a file or to the standard output.
 * WriteResult creates missing folders, opens a sink through OpenResult, lets the caller write and
 * then commits; on an exception it removes the folders it created and passes the exception on. The
 * other functions serve around a write: one refuses an output that is also a source, one tells of
 * hard links left with the old content.
 */
#include "cli/ResultOutput.h"

#include "cli/Console.h"
#include "cli/Messages.h"
#include "cli/OutputFolders.h"
#include "common/Error.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include "common/OutputTarget.h"

namespace lexmeld::cli {
namespace {

/// The console's stream for results as a sink; what is written cannot be taken back.
class ResultStream final : public OutputSink {
public:
    explicit ResultStream(std::ostream& out) : m_out(out) {}

    void write(std::string_view bytes) override {
        m_out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A stream records a failure in its state and by default does not throw, so the state is
        // tested after each write to stop at the first lost block.
        check();
    }
    void copyFrom(FileReader& input) override {
        input.readRest([this](std::string_view block) { write(block); });
    }
    void commit() override {
        // Buffered bytes may fail only when they are flushed, so a result counts as written after
        // this test.
        m_out.flush();
        check();
    }

private:
    void check() const {
        if (!m_out) {
            throw Error(Tr("cannot write the standard output"));
        }
    }

    // Borrowed, not owned: the stream has to outlive the sink.
    std::ostream& m_out;
};

}  // namespace

bool IsStandardOutputName(const std::filesystem::path& output) {
    // Compares the exact spelling, so "./-" still names a file called "-".
    return output.native() == "-";
}

std::unique_ptr<OutputSink> OpenResult(const std::filesystem::path& output, Console& console) {
    if (IsStandardOutputName(output)) {
        return std::make_unique<ResultStream>(console.out());
    }
    return OpenOutput(output);
}

void WriteResult(const std::filesystem::path& output, std::string_view bytes, Console& console) {
    WriteResult(
        output, [bytes](OutputSink& sink) { sink.write(bytes); }, console);
}

void WriteResult(const std::filesystem::path& output, const std::function<void(OutputSink&)>& write,
                 Console& console) {
    // Taken before the write, while the name still leads to the old file.
    const std::optional<FileStatus> replaced = RegularFileStatusOrNone(output);
    std::vector<std::filesystem::path> created;
    try {
        if (!IsStandardOutputName(output)) {
            created = CreateFoldersFor(output);
        }
        const std::unique_ptr<OutputSink> sink = OpenResult(output, console);
        write(*sink);
        sink->commit();
    } catch (...) {
        // The sink was local to the try block, so it is already destroyed when the folders are
        // removed.
        RemoveEmptyFolders(created);
        throw;
    }
    NoteOtherNames(output, replaced, console);
}

std::optional<std::string> OutputIsASource(const std::filesystem::path& output,
                                           const std::vector<std::filesystem::path>& sources) {
    if (IsStandardOutputName(output)) {
        return std::nullopt;
    }
    for (const std::filesystem::path& source : sources) {
        if (!source.empty() && SameFile(output, source)) {
            return Fill(
                Tr("the output %1 is the source %2: the result would replace it; name another output"),
                {Quoted(output), Quoted(source)});
        }
    }
    return std::nullopt;
}

void NoteOtherNames(const std::filesystem::path& path, const std::optional<FileStatus>& replaced,
                    Console& console) {
    if (replaced && replaced->links > 1) {
        console.note(Fill(Tr("%1 has other names (hard links): only this name has the new content, the "
                             "others keep the old"),
                          {path.string()}));
    }
}

}  // namespace lexmeld::cli
