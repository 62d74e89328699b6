#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combine/CombineRun.h"
#include "messages/LineBuffer.h"
#include "common/CodePage.h"
#include "common/FileStatus.h"
#include "common/Progress.h"
#include "preprocess/ByteConversion.h"
#include "common/CodePageDetect.h"
#include "messages/Side.h"
#include "ui/workspace/PairReport.h"

namespace lexmeld::ui {

/// The messages the window shows for the workspace; the window gives each in its language.
enum class MessageKind {
    SelectFile,      ///< "Please, select file!"
    PassFailed,      ///< "Some problems 8(("
    CombineFailed,   ///< "Something wrong! Check input files!"
    SourceReplaced,  ///< the combined text took a source's place; the detail names its backup
    Failure,         ///< a reason the file layer or the system gave, in the detail, shown as it comes
};

/// The message's text in English, as the window shows it untranslated (empty for a Failure).
std::string_view EnglishText(MessageKind kind);

/// A message for the user: which one, with `detail` (empty when there is none) as its detailed
/// text, bytes in the local 8-bit encoding, as file names and failure reasons come.
struct UserMessage {
    MessageKind kind = MessageKind::SelectFile;
    std::string detail;

    /// The message's English text; a Failure's is its detail.
    std::string_view text() const { return kind == MessageKind::Failure ? detail : EnglishText(kind); }
    bool operator==(const UserMessage&) const = default;
};

/// A pass that "PreProcess" left undone because the file's text reads as another code page than the
/// one its conversion goes from: whether to run it all the same is the user's to say.
struct ConversionQuestion {
    Side slot = Side::First;
    std::filesystem::path fileName;
    /// The options of the pass, to run it with when the user says so.
    PreprocessOptions options;
    CodePage readsAs = CodePage::Win1251;
    /// The code page the conversion goes from.
    CodePage from = CodePage::Dos866;
};

/// What an action did, for the window to show: which buffers now hold other lines (their views and
/// code page hints are out of date), the messages, in the order they arose, and what to ask.
struct ActionOutcome {
    bool firstSourceReplaced = false;
    bool secondSourceReplaced = false;
    bool outputReplaced = false;
    std::vector<UserMessage> messages;
    std::optional<ConversionQuestion> question;
    /// The report the action made, to be shown; none for other actions.
    std::shared_ptr<const PairReport> report;

    bool sourceReplaced(Side slot) const {
        return slot == Side::First ? firstSourceReplaced : secondSourceReplaced;
    }
};

/// A request to bring a slot in step with a file name, numbered in the order requests are made.
struct SlotRequest {
    Side slot = Side::First;
    std::filesystem::path fileName;
    std::uint64_t number = 0;
};

/// A slot's file as read for a request, aside from the workspace: its lines, or why it did not load.
struct SlotLoad {
    SlotRequest request;
    std::optional<LineBuffer> lines;
    /// The file as it was when reading began; nothing when that could not be told.
    std::optional<FileStatus> version;
    CodePageGuess codePage;
    std::string failure;
};

/// The desktop program's state apart from its controls: the two source buffers, the output buffer
/// and the file name proposed for saving, with the rules of each user action.
///
/// Each action is one call that takes everything it needs as values, asks the user nothing, reports
/// progress only through `progress` and returns what to show. It may therefore run on another
/// thread, as long as nothing else uses the workspace until it returns. A slot refresh comes in
/// three steps so that only its middle one, the reading, need leave the window's thread.
class Workspace {
public:
    const LineBuffer& source(Side slot) const;
    const LineBuffer& output() const { return m_output; }
    /// Why the slot's file did not load the last time it was tried; empty when it loaded.
    const std::string& loadFailure(Side slot) const;
    /// The code page a source's lines seem to be in (ASCII when it is empty).
    const CodePageGuess& sourceCodePage(Side slot) const;
    /// The code page the output's lines seem to be in; nothing when they do not tell.
    std::optional<CodePage> outputCodePage() const { return m_outputCodePage; }
    /// The path of the source file named last, whose name part is proposed for saving (empty before
    /// any).
    const std::filesystem::path& proposedSavePath() const { return m_proposedSavePath; }
    /// The name, without folder, of the source file named last (empty before any).
    std::filesystem::path proposedSaveName() const { return m_proposedSavePath.filename(); }

    /// A refresh brings a slot's buffer in step with its file name: an empty name clears the buffer,
    /// another one loads the file. The first slot proposes the name once its file has loaded; the second
    /// proposes it before loading, so a name that does not load is proposed all the same. A failure is
    /// never reported as a message: the buffer keeps its lines and loadFailure() tells why.
    ///
    /// The first step of a refresh: numbers the request, which makes every earlier one of the slot
    /// stale, and lets the second slot propose the name.
    SlotRequest requestRefresh(Side slot, const std::filesystem::path& fileName);
    /// The second step: reads the file a request names. Touches no workspace, so it may run on any
    /// thread at any time. An empty name gives an empty buffer without reading anything.
    static SlotLoad ReadSlot(const SlotRequest& request);
    /// The last step: puts a load in place, unless a later request of its slot, or a run, has come
    /// since; such a stale load changes nothing.
    ActionOutcome finishRefresh(SlotLoad load);

    /// "PreProcess": rewrites the file in place, then reloads the slot's buffer from it whether the
    /// pass succeeded or not. An empty name only asks for a file. A failed pass leaves the progress
    /// where it was and reports "Some problems 8((" with its reason, and nothing more; a reload that
    /// fails after a pass that succeeded reports its own reason. A pass whose guard of the conversion
    /// refuses the file (see PreprocessOptions::guardConversion) is no failure: the outcome asks the
    /// question instead.
    ActionOutcome preProcess(Side slot, const std::filesystem::path& fileName,
                             const PreprocessOptions& options, const Progress& progress = {});

    /// The source slot whose file `file` is (the same file under any name: another spelling, a link or
    /// a hard link); nothing when it is neither source's or does not exist.
    std::optional<Side> sourceAt(const std::filesystem::path& file) const;

    /// "Combine", once the output file is chosen: first loads again each named slot whose last load
    /// failed or whose file has changed since it loaded, then fills the output buffer from the two
    /// sources (an empty source receives a copy of the other) and saves it to `target`. A `target` that
    /// is a source's file (see sourceAt) is kept as its backup first (ReplaceKeepingBackup), and a
    /// message names the backup. A slot that does not load, both sources empty, or a failed save
    /// (a backup that exists already, for one) reports "Something wrong! Check input files!" with the
    /// reason; the output buffer keeps the lines it holds at that point and nothing is saved.
    ActionOutcome combineAndSave(const std::filesystem::path& target, const CombineOptions& options,
                                 const Progress& progress = {});

    /// "Key report…": the report of the two sources as their buffers hold them now (see PairReport),
    /// which shares the buffers: a buffer it holds is never changed, a new one takes its place.
    ActionOutcome keyReport(const Progress& progress = {});

private:
    struct Slot {
        // Shared with the reports made of it.
        std::shared_ptr<LineBuffer> lines = std::make_shared<LineBuffer>();
        CodePageGuess codePage{std::nullopt, true, 1.0};
        // The name of the slot's latest request and its number; a load for an earlier one is stale.
        std::filesystem::path requested;
        std::uint64_t latest = 0;
        // The file the lines were loaded from and its version then (empty when they are not a file's).
        std::filesystem::path loadedName;
        std::optional<FileStatus> loadedVersion;
        std::string failure;
    };

    Slot& slotOf(Side slot);
    const Slot& slotOf(Side slot) const;
    SlotRequest nextRequest(Side slot, const std::filesystem::path& fileName);
    void propose(const std::filesystem::path& fileName, std::uint64_t number);
    /// Puts a load in place (or records why it failed); true when the buffer was replaced.
    bool adopt(SlotLoad& load);
    bool isCurrent(Side slot) const;

    std::array<Slot, 2> m_slots;
    LineBuffer m_output;
    std::optional<CodePage> m_outputCodePage;
    std::filesystem::path m_proposedSavePath;
    std::uint64_t m_proposalNumber = 0;
    std::uint64_t m_requests = 0;
};

}  // namespace lexmeld::ui
