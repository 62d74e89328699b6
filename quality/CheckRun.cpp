/*
 * Splits the checking of two files into pieces of work and delivers their findings in one fixed
 * order. Each public overload ends in RunPair, which builds the structure run of each file and
 * then the pair run, queues pieces over them and has OrderedPieces run them. The order in which
 * pieces are queued is the order of the findings. The pieces only refer to the runs and the key
 * report, so these must live until delivery ends.
 */
#include "quality/CheckRun.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "quality/OrderedPieces.h"
#include "quality/PairCheck.h"
#include "quality/StructureCheck.h"

namespace lexmeld {
namespace {

using Pieces = OrderedPieces<Finding>;
using Piece = Pieces::Piece;

// Zero is passed on as a real choice and means no thread beside the calling one.
std::size_t ThreadsFor(const CheckRunShape& shape) {
    return shape.threads != CheckRunShape::kByCores ? shape.threads : WorkerThreads();
}

/// Pieces of about `size` lines of a file, each beginning where a message line does.
void AddLinePieces(const StructureRun& run, std::size_t size, std::vector<Piece>& pieces) {
    for (std::size_t from = 0; from < run.lineCount();) {
        // A piece ends where the next begins, so no line is skipped or checked twice. The loop
        // needs pieceStart to return a line past `from`, or it would never end.
        const std::size_t to = run.pieceStart(std::min(from + size, run.lineCount()));
        pieces.emplace_back([&run, from, to](const FindingSink& sink) { run.checkLines(from, to, sink); });
        from = to;
    }
}

void RunPair(const CheckedText& first, const CheckedText& second, const KeyReport& keys,
             ConsistencyEntries* entries, const CheckSet& checks, const FindingSink& sink,
             const Progress& progress, const CheckRunShape& shape);

}  // namespace

KeyReport CheckTextPair(const CheckedText& first, const CheckedText& second, const CheckSet& checks,
                        const FindingSink& sink, const Progress& progress, const CheckRunShape& shape) {
    // The keys of the pair first: they take the most memory while they are merged, and the lines of the
    // files are not made before that memory is free again.
    KeyReport keys = BuildKeyReport(first.lines, second.lines);
    CheckTextPair(first, second, keys, checks, sink, progress, shape);
    return keys;
}

void CheckTextPair(const CheckedText& first, const CheckedText& second, const KeyReport& keys,
                   const CheckSet& checks, const FindingSink& sink, const Progress& progress,
                   const CheckRunShape& shape) {
    // Null entries: the texts compared are not collected for the checks among entries.
    RunPair(first, second, keys, nullptr, checks, sink, progress, shape);
}

void CheckTextPair(const CheckedText& first, const CheckedText& second, const KeyReport& keys,
                   ConsistencyEntries& entries, const CheckSet& checks, const FindingSink& sink,
                   const Progress& progress, const CheckRunShape& shape) {
    RunPair(first, second, keys, &entries, checks, sink, progress, shape);
}

namespace {

void RunPair(const CheckedText& first, const CheckedText& second, const KeyReport& keys,
             ConsistencyEntries* entries, const CheckSet& checks, const FindingSink& sink,
             const Progress& progress, const CheckRunShape& shape) {
    if (progress) {
        progress(0);
    }
    const std::size_t threads = ThreadsFor(shape);
    // A piece size of 0 would keep the loop over the shared keys from advancing.
    const std::size_t pieceSize = std::max<std::size_t>(shape.piece, 1);

    // The lines of each file, side by side.
    std::optional<StructureRun> firstRun;
    std::optional<StructureRun> secondRun;
    // Both runs must exist before the pieces are made, as these keep references to them.
    BesideEachOther(
        threads > 0, [&] { secondRun.emplace(second.bytes, second.codePage, checks, Side::Second); },
        [&] { firstRun.emplace(first.bytes, first.codePage, checks, Side::First); });

    const PairSide original{first.lines, first.codePage.codePage};
    const PairSide translation{second.lines, second.codePage.codePage};
    const PairRun pairRun(original, translation, keys, checks, entries);
    std::vector<Piece> pieces;
    for (const StructureRun* run : {&*firstRun, &*secondRun}) {
        AddLinePieces(*run, pieceSize, pieces);
        // `run` is captured by value because the loop variable is gone when the piece runs. Queued
        // after the file's line pieces, so its findings about the whole file follow those of its
        // lines.
        pieces.emplace_back([run, &keys](const FindingSink& to) { run->checkFile(&keys, to); });
    }
    pieces.emplace_back([&pairRun](const FindingSink& to) { pairRun.checkLoneKeys(to); });
    // With 40000 shared keys and pieces of 16384, the ranges are 0 to 16384, 16384 to 32768 and
    // 32768 to 40000, the end being excluded.
    for (std::size_t from = 0; from < pairRun.sharedCount(); from += pieceSize) {
        const std::size_t to = std::min(from + pieceSize, pairRun.sharedCount());
        pieces.emplace_back(
            [&pairRun, from, to](const FindingSink& out) { pairRun.checkShared(from, to, out); });
    }
    Pieces(pieces, threads).deliver(sink, progress);
}

}  // namespace

}  // namespace lexmeld
