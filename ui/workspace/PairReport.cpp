/*
 * Checks two line buffers against each other and lays the result out as numbered rows without
 * building their text. Build runs the checks, and each finding passes through keep, which packs it
 * into a small record with its strings in pools. arrange then sorts the records and gives each
 * group a contiguous range of rows, so it must run after the last finding is kept. rowAt reverses
 * that layout, turning a row number into a group, an item and a part of the item.
 */
#include "ui/workspace/PairReport.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

#include "common/Error.h"
#include "quality/CheckRun.h"
#include "quality/FileCodePage.h"

namespace lexmeld::ui {

namespace {


/// Rows of a finding: itself, then its line, or the lines of both sources.
std::uint64_t RowsOf(const ReportFinding& finding) {
    // The line numbers are 1-based, so 0 in otherLine marks a finding about a single line.
    return finding.otherLine != 0 ? 3 : 2;
}

std::uint32_t LineNumber(std::size_t line) {
    // Refusing here keeps the narrowing exact: 4294967296 would otherwise become 0, which in
    // otherLine means there is no other line.
    if (line > std::numeric_limits<std::uint32_t>::max()) {
        throw Error("cannot report on line " + std::to_string(line) + ": at most 4294967295 lines can be");
    }
    return static_cast<std::uint32_t>(line);
}

/// The rows of `group`'s items, given how many each takes.
template <typename RowsOfItem>
void LayOutItems(ReportGroup& group, std::size_t items, RowsOfItem rowsOf) {
    std::uint64_t total = 0;
    bool uniform = true;
    const std::uint64_t first = items == 0 ? 0 : rowsOf(0);
    for (std::size_t i = 0; i < items; ++i) {
        const std::uint64_t rows = rowsOf(i);
        uniform = uniform && rows == first;
        total += rows;
    }
    // Items of equal height need a single number, and rowAt finds them by division. Heights of 2,
    // 3 and 2 instead store the starts 0, 2, 5 and the total 7, giving 9 rows with the heading and
    // the blank. A group without items counts as uniform with height 0 and takes 2 rows.
    if (uniform) {
        group.rowsPerItem = first;
    } else {
        group.itemRows.reserve(items + 1);
        std::uint64_t before = 0;
        for (std::size_t i = 0; i < items; ++i) {
            group.itemRows.push_back(before);
            before += rowsOf(i);
        }
        group.itemRows.push_back(before);
    }
    group.rows = 1 + total + 1;
}

}  // namespace

PairReport::PairReport(std::shared_ptr<const LineBuffer> first, std::shared_ptr<const LineBuffer> second)
    : m_first(std::move(first)), m_second(std::move(second)) {}

std::shared_ptr<const PairReport> PairReport::Build(std::shared_ptr<const LineBuffer> first,
                                                    std::shared_ptr<const LineBuffer> second,
                                                    const Progress& progress) {
    // The constructor is private, which std::make_shared could not call. The buffers are moved
    // into the report, so the code below reads them through it and no longer through the
    // parameters.
    const auto report = std::shared_ptr<PairReport>(new PairReport(std::move(first), std::move(second)));
    const auto step = [&progress](int percent) {
        if (progress) {
            progress(percent);
        }
    };
    step(0);
    // The buffers are read as they are, every line with its CR LF: no copy of either is made.
    const std::string_view firstBytes = report->m_first->bytes();
    const std::string_view secondBytes = report->m_second->bytes();
    const FileCodePage firstCodePage = ChooseCodePageAssumingWin1251(firstBytes, std::nullopt);
    const FileCodePage secondCodePage = ChooseCodePageAssumingWin1251(secondBytes, std::nullopt);
    // The checks check runs by default; the duplicate group lists each key once with all its lines, from
    // the key report.
    CheckSet checks = CheckSet::errors();
    // Duplicate findings must stay out of m_findings: arrange does not step over them, so it would
    // stop there and leave the later groups empty.
    checks.remove(Check::Duplicate);
    report->m_keyReport = CheckTextPair(
        {firstBytes, *report->m_first, firstCodePage}, {secondBytes, *report->m_second, secondCodePage},
        checks, [&report](Finding&& finding) { report->keep(std::move(finding)); },
        [&step](int percent) { step(percent * 9 / 10); });
    report->m_firstCodePage = firstCodePage.codePage;
    report->m_secondCodePage = secondCodePage.codePage;
    report->arrange();
    step(100);
    step(0);
    return report;
}

void PairReport::keep(Finding&& finding) {
    m_findings.push_back({LineNumber(finding.line), LineNumber(finding.otherLine), m_keys.add(finding.key),
                          m_messages.add(finding.message.translated()), finding.check, finding.side});
}

// Groups in the order of the checks; within one, by source and line, and otherwise as found.
void PairReport::arrange() {
    // The loop below takes each check's findings as one run, which relies on the checks sorting in
    // the same order as the list it walks. The stable sort keeps findings of the same check,
    // source and line in the order they arrived.
    std::stable_sort(m_findings.begin(), m_findings.end(),
                     [](const ReportFinding& a, const ReportFinding& b) {
                         return std::tie(a.check, a.side, a.line) < std::tie(b.check, b.side, b.line);
                     });
    std::uint64_t row = 2;  // the summary and a blank row
    std::size_t next = 0;
    for (const Check check : CheckSet::errors().list()) {
        ReportGroup group;
        group.check = check;
        group.firstRow = row;
        group.firstFinding = next;
        if (check == Check::Duplicate) {
            group.count = duplicates().size();
            LayOutItems(group, group.count,
                        [this](std::size_t i) { return 1 + duplicates()[i].lines.size(); });
        } else {
            while (next < m_findings.size() && m_findings[next].check == check) {
                ++next;
            }
            group.count = next - group.firstFinding;
            // Untranslated and Obsolete keep their heading even with a count of 0; other empty
            // groups take no rows.
            if (group.count == 0 && check != Check::Untranslated && check != Check::Obsolete) {
                continue;
            }
            LayOutItems(group, group.count,
                        [this, &group](std::size_t i) { return RowsOf(m_findings[group.firstFinding + i]); });
        }
        row += group.rows;
        m_groups.push_back(std::move(group));
    }
    m_rowCount = row;
}

ReportRow PairReport::rowAt(std::uint64_t row) const {
    using Kind = ReportRow::Kind;
    if (row < 2) {
        return {row == 0 ? Kind::Summary : Kind::Blank, 0, 0, 0};
    }
    // Finds the last group starting at or before the row. The first group starts at row 2 and
    // smaller rows have returned already, so stepping back one cannot go below index 0.
    const auto after =
        std::upper_bound(m_groups.begin(), m_groups.end(), row,
                         [](std::uint64_t r, const ReportGroup& group) { return r < group.firstRow; });
    const auto index = static_cast<std::size_t>(after - m_groups.begin()) - 1;
    const ReportGroup& group = m_groups[index];
    const std::uint64_t within = row - group.firstRow;
    if (within == 0) {
        return {Kind::Heading, index, 0, 0};
    }
    if (within == group.rows - 1) {
        return {Kind::Blank, index, 0, 0};
    }
    const std::uint64_t itemRow = within - 1;
    std::size_t item = 0;
    std::uint64_t part = 0;
    // An empty group, whose rowsPerItem is also 0, does not get here: its two rows are the heading
    // and the blank handled above.
    if (group.rowsPerItem != 0) {
        item = static_cast<std::size_t>(itemRow / group.rowsPerItem);
        part = itemRow % group.rowsPerItem;
    } else {
        // With starts 0, 2, 5 and total 7, item row 4 lies in item 1 at part 2. The total at the
        // end bounds the search, so the step back lands on a real item.
        const auto start = std::upper_bound(group.itemRows.begin(), group.itemRows.end(), itemRow) - 1;
        item = static_cast<std::size_t>(start - group.itemRows.begin());
        part = itemRow - *start;
    }
    if (group.check == Check::Duplicate) {
        // Part 0 is the key itself and part n its line n - 1, so a key used on 3 lines takes 4
        // rows.
        return part == 0 ? ReportRow{Kind::Duplicate, index, item, 0}
                         : ReportRow{Kind::DuplicateLine, index, item, static_cast<std::size_t>(part - 1)};
    }
    const std::size_t finding = group.firstFinding + item;
    if (part == 0) {
        return {Kind::Finding, index, finding, 0};
    }
    if (m_findings[finding].otherLine == 0) {
        return {Kind::Line, index, finding, 0};
    }
    return {part == 1 ? Kind::Original : Kind::Translation, index, finding, 0};
}

CodePage PairReport::codePage(Side side) const {
    return side == Side::First ? m_firstCodePage : m_secondCodePage;
}

std::string_view PairReport::line(Side side, std::size_t number) const {
    const LineBuffer& lines = side == Side::First ? *m_first : *m_second;
    // Line numbers start at 1 while the buffer counts from 0; number 0 gives an empty view, just
    // as one past the end does.
    return number >= 1 && number <= lines.count() ? lines.line(number - 1) : std::string_view();
}

}  // namespace lexmeld::ui
