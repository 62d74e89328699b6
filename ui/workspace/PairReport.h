#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "common/CodePage.h"
#include "common/Progress.h"
#include "messages/KeyReport.h"
#include "messages/LineBuffer.h"
#include "quality/Check.h"
#include "quality/Finding.h"
#include "ui/workspace/TextPool.h"

namespace lexmeld::ui {

/// A finding of the report in a few bytes; its key and message are kept in the report's pools.
struct ReportFinding {
    std::uint32_t line = 0;       ///< 1-based line of `side`
    std::uint32_t otherLine = 0;  ///< for a finding about both texts of a key: the original's line
    std::uint32_t key = 0;
    std::uint32_t message = 0;
    Check check = Check::Shape;
    Side side = Side::First;
};

/// A group of the report: one check with what it found, under a heading with their count.
struct ReportGroup {
    Check check = Check::Shape;
    /// The findings, or for Duplicate the duplicate keys.
    std::size_t count = 0;
    /// The group's first finding in PairReport::finding(); unused for Duplicate.
    std::size_t firstFinding = 0;
    /// The row of the heading; the items follow it and a blank row ends the group.
    std::uint64_t firstRow = 0;
    std::uint64_t rows = 0;
    /// How many rows each item takes when all take as many; 0 otherwise, and `itemRows` tells.
    std::uint64_t rowsPerItem = 0;
    /// When the items take different numbers of rows: the rows before each item, and all of them.
    std::vector<std::uint64_t> itemRows;
};

/// What one row of the report shows.
struct ReportRow {
    enum class Kind : std::uint8_t {
        Summary,        ///< how many message lines of the first source have a partner
        Blank,          ///< after the summary and after each group
        Heading,        ///< the group's check and count
        Finding,        ///< a finding: its key, source, line and message
        Line,           ///< the line of a finding about one line
        Original,       ///< the original's line of a finding about both texts of a key
        Translation,    ///< the translation's line of such a finding
        Duplicate,      ///< a key used on several lines of one source
        DuplicateLine,  ///< one of those lines
    };
    Kind kind = Kind::Summary;
    std::size_t group = 0;
    /// The finding (an index for PairReport::finding()) or the duplicate key (for duplicates()).
    std::size_t item = 0;
    /// For DuplicateLine: which of the duplicate's lines.
    std::size_t line = 0;
};

/// The report of two sources that the window lists: the message lines of the first with a partner,
/// then, grouped by check in the order of Check, what each check found, with the duplicate
/// keys of both sources; the untranslated, obsolete and duplicate groups always, the others when they
/// found something. Within a group, findings go by source and line.
///
/// The report shares the two buffers it was made from and keeps each finding in a few bytes, so that
/// it stays small beside its sources; the text of a row is made only when the row is shown.
class PairReport {
public:
    /// Checks the two buffers as the command line checks two files (see CheckTextPair), each read in
    /// the code page its text is detected to be in. Progress goes 0, steps up to 100, then 0, reported
    /// on the calling thread. Throws lexmeld::Error for a source of 2^32 lines or more.
    static std::shared_ptr<const PairReport> Build(std::shared_ptr<const LineBuffer> first,
                                                   std::shared_ptr<const LineBuffer> second,
                                                   const Progress& progress = {});

    std::uint64_t rowCount() const { return m_rowCount; }
    /// The row at `row`, which must be below rowCount().
    ReportRow rowAt(std::uint64_t row) const;

    const std::vector<ReportGroup>& groups() const { return m_groups; }
    const ReportFinding& finding(std::size_t index) const { return m_findings[index]; }
    std::size_t findingCount() const { return m_findings.size(); }
    std::string_view key(const ReportFinding& finding) const { return m_keys.at(finding.key); }
    /// The message in UTF-8, in the language of the texts the program installed (see SetTranslator).
    std::string_view message(const ReportFinding& finding) const { return m_messages.at(finding.message); }
    const std::vector<DuplicateKey>& duplicates() const { return m_keyReport.duplicates; }
    /// Message lines of the first source whose key the second has.
    std::size_t paired() const { return m_keyReport.paired; }
    /// The code page a source's text was read in.
    CodePage codePage(Side side) const;
    /// The 1-based line `number` of a source; empty past its end.
    std::string_view line(Side side, std::size_t number) const;

private:
    PairReport(std::shared_ptr<const LineBuffer> first, std::shared_ptr<const LineBuffer> second);
    void keep(Finding&& finding);
    void arrange();

    std::shared_ptr<const LineBuffer> m_first;
    std::shared_ptr<const LineBuffer> m_second;
    CodePage m_firstCodePage = CodePage::Win1251;
    CodePage m_secondCodePage = CodePage::Win1251;
    std::vector<ReportFinding> m_findings;
    TextPool m_keys{TextPool::Reuse::Last};
    TextPool m_messages{TextPool::Reuse::Any};
    KeyReport m_keyReport;
    std::vector<ReportGroup> m_groups;
    std::uint64_t m_rowCount = 0;
};

}  // namespace lexmeld::ui
