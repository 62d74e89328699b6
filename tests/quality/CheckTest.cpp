/*
 * Pins down how a comma-separated list of check and group names becomes a CheckSet. Each set is
 * flattened to a string of its checks in list order plus a marker for bracket counting, so one
 * comparison covers both membership and that separate flag. The tests parse lists, take a group or
 * a single check out again, and read the error for an unknown name.
 */
#include "quality/Check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Error.h"

namespace lexmeld {
namespace {

std::string Names(const CheckSet& checks) {
    std::string names;
    for (const Check check : checks.list()) {
        names += (names.empty() ? "" : ",") + std::string(CheckName(check));
    }
    // The marker is needed because having the brackets check and counting brackets are separate:
    // the errors group holds the check without the counting, so the names alone would not tell it
    // from "errors,brackets".
    return names + (checks.countsBrackets() ? " (brackets counted)" : "");
}

TEST(CheckTest, ListsOfNamesAndGroupsGiveTheirChecks) {
    const std::string errors =
        "shape,continuation,linebreak,key,duplicate,codepage,control,trailing,untranslated,"
        "obsolete,field,printf,brackets,numbers,escapes,xmltags,inconsistent,maxlength";
    const std::string style =
        "unchanged,brackets,endpunc,startpunc,startwhitespace,endwhitespace,doublespacing,startcaps,long,"
        "short,reused";
    const std::string all =
        "shape,continuation,linebreak,key,duplicate,codepage,control,trailing,untranslated,obsolete,field,"
        "unchanged,printf,brackets,endpunc,startpunc,startwhitespace,endwhitespace,doublespacing,numbers,"
        "startcaps,escapes,long,short,xmltags,inconsistent,reused,maxlength (brackets counted)";
    struct ListCase {
        const char* list;
        std::string checks;
    };
    const ListCase cases[] = {
        {"errors", errors},
        {"style", style + " (brackets counted)"},
        {"all", all},
        {"errors,style", all},
        {"printf,startcaps", "printf,startcaps"},
        {"errors,startcaps",
         "shape,continuation,linebreak,key,duplicate,codepage,control,trailing,untranslated,obsolete,field,"
         "printf,brackets,numbers,startcaps,escapes,xmltags,inconsistent,maxlength"},
        // Spelling needs a dictionary, and runs only when named.
        {"all,spelling", all.substr(0, all.find(" (")) + ",spelling (brackets counted)"},
        {"brackets", "brackets (brackets counted)"},
        {"errors,brackets", errors + " (brackets counted)"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(Names(ParseCheckList(c.list)), c.checks);
    }
    EXPECT_EQ(Names(CheckSet::errors()), errors);
}

TEST(CheckTest, LeavingOutAGroupKeepsTheOtherWhole) {
    CheckSet errors = CheckSet::all();
    // Brackets belongs to both groups, so it must outlive the removal of style; the counting,
    // which the errors group lacks, goes.
    errors.remove(CheckSet::style());
    EXPECT_EQ(Names(errors), Names(CheckSet::errors()));
    EXPECT_TRUE(errors.has(Check::Brackets));
    EXPECT_FALSE(errors.countsBrackets());

    CheckSet withoutBrackets = CheckSet::all();
    // Taken out by itself, the check must go although both groups hold it, and the counting must
    // not stay switched on.
    withoutBrackets.remove(Check::Brackets);
    EXPECT_FALSE(withoutBrackets.has(Check::Brackets));
    EXPECT_FALSE(withoutBrackets.countsBrackets());
}

TEST(CheckTest, UnknownNameFailsNamingItAndTheGroups) {
    try {
        ParseCheckList("printf,grammar,sytle");
        // Reached only when the parse returns normally; without it a list accepted by mistake
        // would pass, since the expectations sit in the handler.
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        const std::string what = error.what();
        // The first unknown name is the one told.
        EXPECT_NE(what.find("unknown check \"grammar\""), std::string::npos) << what;
        EXPECT_EQ(what.find("sytle"), std::string::npos) << what;
        EXPECT_NE(what.find("the groups errors, style and all"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace lexmeld
