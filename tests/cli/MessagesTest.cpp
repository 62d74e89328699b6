/*
 * Checks how numbered places in a message are filled with arguments, and which folder is chosen
 * for the message catalogs from the folder of the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/Messages.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::TempDir;

TEST(MessagesTest, FillPutsEachArgumentWhereItsNumberStands) {
    // Each text gets the same two arguments, "a" and "b". A sign without a matching argument stays
    // as it stands, so %3, %s and a final % come through unchanged.
    const struct {
        const char* name;
        const char* text;
        std::string filled;
    } cases[] = {
        {"in order", "%1 and %2", "a and b"},
        {"the other way round", "%2, then %1", "b, then a"},
        {"twice", "%1/%1", "a/a"},
        {"a number without an argument", "%1 %3", "a %3"},
        {"a lone sign and a sign before a letter", "100% of %1, %s", "100% of a, %s"},
        {"a sign at the end", "%1%", "a%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cli::Fill(c.text, {"a", "b"}), c.filled);
    }
    // What an argument holds is never read as a place for another one.
    EXPECT_EQ(cli::Fill("%1 and %2", {"%2", "b"}), "%2 and b");
}

TEST(MessagesTest, CatalogsAreBesideTheProgramInTheBuildAndUnderShareWhenInstalled) {
    TempDir dir;
    std::filesystem::create_directories(dir / "usr" / "bin");
    // No locale folder stands beside the program yet, so the answer is the share folder next to
    // bin, although that folder does not exist either.
    EXPECT_EQ(cli::CatalogFolder(dir / "usr" / "bin"), dir / "usr" / "share" / "locale");
    std::filesystem::create_directories(dir / "build" / "cli" / "locale");
    EXPECT_EQ(cli::CatalogFolder(dir / "build" / "cli"), dir / "build" / "cli" / "locale");
}

}  // namespace
}  // namespace lexmeld
