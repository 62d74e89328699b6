/*
 * Checks the mapping between visible rows and entry numbers, and the rules that decide which
 * entries a filter takes. The row tests change one EntryRows step by step, so their expectations
 * build on the earlier calls. The filter test is table-driven, combining an entry's state with a
 * bit mask of its findings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/workspace/EntryFilter.h"

namespace lexmeld::testing {
namespace {

// Reads the rows back through size() and entryAt(), so the result is the same whether or not the
// rows hold an explicit list.
std::vector<std::size_t> Shown(const ui::EntryRows& rows) {
    std::vector<std::size_t> entries;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        entries.push_back(rows.entryAt(row));
    }
    return entries;
}

// "All" keeps no list of a million entries until one has to leave it.
TEST(EntryRowsTest, AllEntriesBecomeAListOnlyWhenOneLeavesOrComes) {
    ui::EntryRows rows;
    rows.showAll(5);
    EXPECT_EQ(rows.size(), 5U);
    // While all five are shown, row and entry number are equal; 5 is just past the last entry, 4.
    EXPECT_EQ(rows.rowOf(3), std::optional<std::size_t>(3));
    EXPECT_EQ(rows.rowOf(5), std::nullopt);
    rows.remove(2);
    EXPECT_EQ(Shown(rows), (std::vector<std::size_t>{0, 1, 3, 4}));
    // With entry 2 gone, entry 3 moves up from row 3 to row 2.
    EXPECT_EQ(rows.rowOf(3), std::optional<std::size_t>(2));
    rows.insert(2);
    // Repeating the insert must not add a duplicate row.
    rows.insert(2);
    EXPECT_EQ(Shown(rows), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

// A search delivers what it found in entry order, but the entry being edited may be shown already.
TEST(EntryRowsTest, FoundEntriesJoinInEntryOrderOnceEach) {
    ui::EntryRows rows;
    rows.show({});
    rows.insert(7);
    // Entry 7 is already shown, so 2 has to go before it and 9 after it.
    rows.append({2, 7, 9});
    rows.append({12});
    EXPECT_EQ(Shown(rows), (std::vector<std::size_t>{2, 7, 9, 12}));
    // Entry 8 is not shown; the first entry not below it is 9, at row 2.
    EXPECT_EQ(rows.lowerBound(8), 2U);
    rows.remove(100);
    EXPECT_EQ(rows.size(), 4U);
}

TEST(EntryFilterTest, EachFilterTakesItsEntriesAndNeedsWorkLeavesObsoleteOnesOut) {
    using Kind = ui::EntryFilter::Kind;
    const ui::FindingMask printf = ui::MaskOf(static_cast<ui::EntryCheck>(Check::Printf));
    const ui::FindingMask unencodable = ui::MaskOf(ui::kUnencodableCheck);
    // Zero or equal masks would make the table below unable to tell one finding from another.
    ASSERT_NE(printf, 0);
    ASSERT_NE(unencodable, 0);
    ASSERT_NE(printf, unencodable);
    // Without a check, WithFindings takes an entry with any finding; with one, that check's bit
    // must be set, though others may be too.
    const struct {
        ui::EntryFilter filter;
        EntryState state;
        ui::FindingMask mask;
        bool matches;
    } cases[] = {
        {{Kind::All, std::nullopt}, EntryState::Obsolete, 0, true},
        {{Kind::Untranslated, std::nullopt}, EntryState::Untranslated, 0, true},
        {{Kind::Untranslated, std::nullopt}, EntryState::Translated, 0, false},
        {{Kind::NeedsReview, std::nullopt}, EntryState::NeedsReview, 0, true},
        {{Kind::WithFindings, std::nullopt}, EntryState::Translated, unencodable, true},
        {{Kind::WithFindings, static_cast<ui::EntryCheck>(Check::Printf)}, EntryState::Translated, unencodable,
         false},
        {{Kind::WithFindings, static_cast<ui::EntryCheck>(Check::Printf)}, EntryState::Translated,
         static_cast<ui::FindingMask>(printf | unencodable), true},
        {{Kind::Obsolete, std::nullopt}, EntryState::Obsolete, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.filter.kind));
        EXPECT_EQ(c.filter.matches(c.state, c.mask), c.matches);
    }
    EXPECT_TRUE(ui::NeedsWork(EntryState::Translated, printf));
    EXPECT_TRUE(ui::NeedsWork(EntryState::Untranslated, 0));
    EXPECT_FALSE(ui::NeedsWork(EntryState::Translated, 0));
    // Being obsolete outweighs a finding that would make a translated entry need work.
    EXPECT_FALSE(ui::NeedsWork(EntryState::Obsolete, printf));
}

}  // namespace
}  // namespace lexmeld::testing
