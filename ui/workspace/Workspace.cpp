/*
 * Keeps two source texts and their combined output in step with files on disk. A load runs in
 * three steps: requestRefresh() numbers it, ReadSlot() reads the file without touching the
 * workspace, and finishRefresh() adopts the result if no newer request for that slot was made.
 * preProcess() and combineAndSave() number their own reloads the same way, which makes loads still
 * on their way obsolete. Failures come back as messages in the outcome or stay with the slot,
 * whose previous text is kept.
 */
#include "ui/workspace/Workspace.h"

#include <exception>
#include <string_view>
#include <utility>

#include "common/Backup.h"
#include "common/FileStatus.h"
#include "common/OutputSink.h"
#include "common/CodePageMismatch.h"
#include "preprocess/PreprocessPass.h"

namespace lexmeld::ui {

namespace {

constexpr CodePageGuess kEmptyGuess{std::nullopt, true, 1.0};

bool& replacedFlag(ActionOutcome& outcome, Side slot) {
    return slot == Side::First ? outcome.firstSourceReplaced : outcome.secondSourceReplaced;
}

}  // namespace

std::string_view EnglishText(MessageKind kind) {
    switch (kind) {
        case MessageKind::SelectFile:
            return "Please, select file!";
        case MessageKind::PassFailed:
            return "Some problems 8((";
        case MessageKind::CombineFailed:
            return "Something wrong! Check input files!";
        case MessageKind::SourceReplaced:
            return "The combined text has replaced a source file. What the file held before is kept in its "
                   "backup:";
        case MessageKind::Failure:
            // This kind has no fixed sentence; its message carries the reason as its detail.
            break;
    }
    return {};
}

Workspace::Slot& Workspace::slotOf(Side slot) {
    return m_slots[IndexOf(slot)];
}

const Workspace::Slot& Workspace::slotOf(Side slot) const {
    return m_slots[IndexOf(slot)];
}

const LineBuffer& Workspace::source(Side slot) const {
    return *slotOf(slot).lines;
}

const std::string& Workspace::loadFailure(Side slot) const {
    return slotOf(slot).failure;
}

const CodePageGuess& Workspace::sourceCodePage(Side slot) const {
    return slotOf(slot).codePage;
}

// One counter serves both slots, so the numbers also tell which slot was asked for later.
// Recording the number as the latest is what makes finishRefresh() drop earlier loads of this
// slot.
SlotRequest Workspace::nextRequest(Side slot, const std::filesystem::path& fileName) {
    SlotRequest request{slot, fileName, ++m_requests};
    slotOf(slot).requested = fileName;
    slotOf(slot).latest = request.number;
    return request;
}

// Proposals are numbered like the requests behind them, so that a slow load of the first slot never
// takes the place of a name the second slot proposed after it was asked for.
void Workspace::propose(const std::filesystem::path& fileName, std::uint64_t number) {
    // If the first slot's load is number 1 and the second slot has proposed with number 2, the
    // first finishes late and changes nothing; asked for in the other order, it takes over.
    if (number > m_proposalNumber) {
        m_proposedSavePath = fileName;
        m_proposalNumber = number;
    }
}

SlotRequest Workspace::requestRefresh(Side slot, const std::filesystem::path& fileName) {
    SlotRequest request = nextRequest(slot, fileName);
    // The second slot proposes its name at once, the first only after its file has loaded, in
    // finishRefresh().
    if (slot == Side::Second && !fileName.empty()) {
        propose(fileName, request.number);
    }
    return request;
}

SlotLoad Workspace::ReadSlot(const SlotRequest& request) {
    SlotLoad load;
    load.request = request;
    // No file name means an empty text, not a failure, and leaves the version unset.
    if (request.fileName.empty()) {
        load.lines.emplace();
        load.codePage = kEmptyGuess;
        return load;
    }
    try {
        // Taken before reading: a change made while the file is read shows as a change later.
        load.version = RegularFileStatusOrNone(request.fileName);
        LineBuffer lines;
        lines.loadFromFile(request.fileName);
        load.codePage = DetectFileCodePage(lines.bytes());
        load.lines = std::move(lines);
    } catch (const std::exception& error) {
        load.lines.reset();
        load.failure = error.what();
    }
    return load;
}

// Takes the lines out of the load. On failure only the message changes, so the slot goes on
// showing its old text. On success the slot gets a new buffer instead of overwriting the old one,
// which a report may still share.
bool Workspace::adopt(SlotLoad& load) {
    Slot& target = slotOf(load.request.slot);
    if (!load.lines) {
        target.failure = load.failure;
        return false;
    }
    target.lines = std::make_shared<LineBuffer>(std::move(*load.lines));
    target.codePage = load.codePage;
    target.loadedName = load.request.fileName;
    target.loadedVersion = load.version;
    target.failure.clear();
    return true;
}

// A failed load gives an outcome without flags or messages; its reason is read through
// loadFailure().
ActionOutcome Workspace::finishRefresh(SlotLoad load) {
    ActionOutcome outcome;
    if (load.request.number != slotOf(load.request.slot).latest) {
        return outcome;
    }
    const SlotRequest request = load.request;
    if (adopt(load)) {
        replacedFlag(outcome, request.slot) = true;
        if (request.slot == Side::First && !request.fileName.empty()) {
            propose(request.fileName, request.number);
        }
    }
    return outcome;
}

ActionOutcome Workspace::preProcess(Side slot, const std::filesystem::path& fileName,
                                    const PreprocessOptions& options, const Progress& progress) {
    ActionOutcome outcome;
    // Whatever load of this slot is still on its way is older than the reload below.
    const SlotRequest reload = nextRequest(slot, fileName);
    if (fileName.empty()) {
        outcome.messages.push_back({MessageKind::SelectFile, {}});
        return outcome;
    }
    bool passed = true;
    try {
        PreProcessFile(fileName, options, progress);
    } catch (const CodePageMismatch& mismatch) {
        // A mismatch becomes a question holding what is needed to repeat the pass. It leaves
        // passed true, so a reload that fails after it is still reported.
        outcome.question =
            ConversionQuestion{slot, fileName, options, mismatch.readsAs(), mismatch.expected()};
    } catch (const std::exception& error) {
        outcome.messages.push_back({MessageKind::PassFailed, error.what()});
        passed = false;
    }
    // The buffer follows the file on disk either way: a failed pass has left it as it was.
    SlotLoad load = ReadSlot(reload);
    if (!adopt(load)) {
        // After a failed pass the file is unreadable for the reason already given.
        if (passed) {
            outcome.messages.push_back({MessageKind::Failure, load.failure});
        }
        return outcome;
    }
    replacedFlag(outcome, slot) = true;
    return outcome;
}

// Current means that the last load succeeded, was for the name now requested, and that the file
// still has the version noted then. A name that is requested but not yet loaded therefore counts
// as out of date.
bool Workspace::isCurrent(Side slot) const {
    const Slot& source = slotOf(slot);
    if (!source.failure.empty() || source.loadedName != source.requested || !source.loadedVersion) {
        return false;
    }
    const std::optional<FileStatus> now = RegularFileStatusOrNone(source.requested);
    return now && now->sameVersionAs(*source.loadedVersion);
}

std::optional<Side> Workspace::sourceAt(const std::filesystem::path& file) const {
    for (const Side slot : {Side::First, Side::Second}) {
        const std::filesystem::path& named = slotOf(slot).requested;
        // Compares files rather than spellings, so a source reached by another path is recognised
        // too.
        if (!named.empty() && SameFile(file, named)) {
            return slot;
        }
    }
    return std::nullopt;
}

ActionOutcome Workspace::combineAndSave(const std::filesystem::path& target, const CombineOptions& options,
                                        const Progress& progress) {
    ActionOutcome outcome;
    for (const Side slot : {Side::First, Side::Second}) {
        const std::filesystem::path fileName = slotOf(slot).requested;
        // Loads still on their way would only bring what is read here, or something older.
        const SlotRequest reload = nextRequest(slot, fileName);
        // The request above is numbered even when nothing is read, so that loads on their way are
        // dropped in this case as well.
        if (fileName.empty() || isCurrent(slot)) {
            continue;
        }
        SlotLoad load = ReadSlot(reload);
        if (!adopt(load)) {
            outcome.messages.push_back({MessageKind::CombineFailed, load.failure});
            // Stops before anything is combined or written; flags already set for the first slot
            // stay in the outcome.
            return outcome;
        }
        replacedFlag(outcome, slot) = true;
    }

    Slot& first = slotOf(Side::First);
    Slot& second = slotOf(Side::Second);
    // Noted before combining, which may fill an empty source and so hide that it was empty.
    const bool firstWasEmpty = first.lines->empty();
    const bool secondWasEmpty = second.lines->empty();
    // An empty source receives a copy of the other: one that a report shares must stay as it is.
    for (Slot* source : {&first, &second}) {
        if (source->lines->empty() && source->lines.use_count() > 1) {
            source->lines = std::make_shared<LineBuffer>();
        }
    }
    try {
        CombineBuffers(*first.lines, *second.lines, m_output, options, progress);
        if (firstWasEmpty) {
            // The filled source holds a copy of the other, so it takes over that one's code page.
            first.codePage = second.codePage;
            outcome.firstSourceReplaced = true;
        }
        if (secondWasEmpty) {
            second.codePage = first.codePage;
            outcome.secondSourceReplaced = true;
        }
        // Set before saving: if the write fails, the caller learns of the new output as well as
        // the failure.
        outcome.outputReplaced = true;
        m_outputCodePage = DetectFileCodePage(m_output.bytes()).codePage;
        // A target that is also a source goes through a backup, whose path is passed on in the
        // message.
        if (sourceAt(target)) {
            const std::filesystem::path backup =
                ReplaceKeepingBackup(target, [this](OutputSink& sink) { sink.write(m_output.bytes()); });
            outcome.messages.push_back({MessageKind::SourceReplaced, backup.string()});
        } else {
            m_output.saveToFile(target);
        }
    } catch (const std::exception& error) {
        outcome.messages.push_back({MessageKind::CombineFailed, error.what()});
    }
    return outcome;
}

ActionOutcome Workspace::keyReport(const Progress& progress) {
    ActionOutcome outcome;
    // The report shares the buffers instead of copying them, which is why slots are given new
    // buffers when they change.
    outcome.report =
        PairReport::Build(slotOf(Side::First).lines, slotOf(Side::Second).lines, progress);
    return outcome;
}

}  // namespace lexmeld::ui
