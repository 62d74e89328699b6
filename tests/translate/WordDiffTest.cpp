/*
 * Checks the word diff from both sides: the marked-up string has to read as expected, and the
 * pieces have to rebuild the two texts they came from. A table drives the short cases through
 * DiffWords and ShowDiff, while a separate test feeds thousands of words and expects a coarse
 * result of just two pieces.
 */
#include "translate/WordDiff.h"

#include <gtest/gtest.h>

#include <string>

namespace lexmeld {
namespace {

struct DiffCase {
    const char* name;
    std::string before;
    std::string after;
    // The text with its marks: removed parts stand in [-...-], added parts in {+...+}, and kept
    // parts are bare.
    std::string shown;
};

const DiffCase kCases[] = {
    {"the same text", "Open the file", "Open the file", "Open the file"},
    {"one word replaced", "Open the file", "Open the folder", "Open the [-file-]{+folder+}"},
    {"a word added", "Save file", "Save the file", "Save {+the +}file"},
    {"a word removed", "Delete the old file", "Delete the file", "Delete the [-old -]file"},
    {"punctuation is a separator of its own", "Done.", "Done!", "Done[-.-]{+!+}"},
    {"digits are words", "Page 10 of 20", "Page 11 of 20", "Page [-10-]{+11+} of 20"},
    {"Cyrillic words", "Открыть файл", "Открыть папку", "Открыть [-файл-]{+папку+}"},
    {"a whole text replaced", "Yes", "No", "[-Yes-]{+No+}"},
    {"from nothing", "", "New text", "{+New text+}"},
    {"to nothing", "Old text", "", "[-Old text-]"},
};

TEST(WordDiffTest, MarksTheWordsThatChanged) {
    for (const DiffCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<DiffPiece> diff = DiffWords(c.before, c.after);
        EXPECT_EQ(ShowDiff(diff), c.shown);
        std::string before;
        std::string after;
        for (const DiffPiece& piece : diff) {
            // Kept pieces belong to both texts, so skipping the added ones gives the old text and
            // skipping the removed ones the new. With "Save {+the +}file" the first sum is "Save
            // file" and the second "Save the file".
            before += piece.kind == DiffPiece::Kind::Added ? "" : piece.text;
            after += piece.kind == DiffPiece::Kind::Removed ? "" : piece.text;
        }
        EXPECT_EQ(before, c.before);
        EXPECT_EQ(after, c.after);
    }
}

TEST(WordDiffTest, AVeryLongTextIsOneRemovalAndOneAddition) {
    std::string before;
    std::string after;
    // The words differ throughout, but the spaces between them are equal, so a word-by-word
    // comparison would keep those and yield far more than two pieces.
    for (int i = 0; i < 3000; ++i) {
        before += "a" + std::to_string(i) + " ";
        after += "b" + std::to_string(i) + " ";
    }
    const std::vector<DiffPiece> diff = DiffWords(before, after);
    ASSERT_EQ(diff.size(), 2U);
    EXPECT_EQ(diff[0], (DiffPiece{DiffPiece::Kind::Removed, before}));
    EXPECT_EQ(diff[1], (DiffPiece{DiffPiece::Kind::Added, after}));
}

}  // namespace
}  // namespace lexmeld
