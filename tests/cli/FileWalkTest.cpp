// A folder is walked in sorted order, so that what a run over it prints, and the order in which its
// failures come, do not depend on the order in which the file system happens to list the folder.
#include "cli/FileWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CliRun.h"
#include "tests/support/RussianText.h"

namespace lexmeld {
namespace {

using testing::CliRun;
using testing::kHelloDos866;
using testing::RunCliWith;

// Created neither in sorted nor in reverse order, and more than a handful, so that a walk that does
// not sort comes out in another order on any file system.
const std::vector<std::string> kCreationOrder = {"d.msg", "b.msg",     "sub/c.msg", "h.msg", "a.msg",
                                                 "g.MSG", "sub/a.msg", "e.msg",     "f.msg"};
const std::vector<std::string> kSorted = {"a.msg", "b.msg", "d.msg",     "e.msg",    "f.msg",
                                          "g.MSG", "h.msg", "sub/a.msg", "sub/c.msg"};

// The path at the start of each line: before a tab for a result, between the program's name and
// the reason for a failure ("lexmeld-cli: PATH: REASON").
std::vector<std::string> PathsOf(const std::string& text) {
    std::vector<std::string> paths;
    for (std::string line : testing::SplitLines(text)) {
        const std::string program = "lexmeld-cli: ";
        if (line.rfind(program, 0) == 0) {
            line = line.substr(program.size());
            line = line.substr(0, line.find(": "));
        } else {
            line = line.substr(0, line.find('\t'));
        }
        paths.push_back(line);
    }
    return paths;
}

class FileWalkTest : public testing::CliFolderTest {
protected:
    std::vector<std::string> sortedPaths(const std::string& folder) const {
        std::vector<std::string> paths;
        for (const std::string& name : kSorted) {
            paths.push_back(path(folder + "/" + name));
        }
        return paths;
    }
};

TEST_F(FileWalkTest, CommandsOverAFolderGoInSortedOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string content;
        bool failures;  // the paths come on the error stream, one failure each
    };
    const Case cases[] = {
        {"detect prints its results", {"detect", path("texts")}, "{1}{}{" + kHelloDos866 + "}\r\n", false},
        {"preprocess reports its failures", {"preprocess", path("texts")}, "{1}{}{a}\r\n{2}\r", true},
        // Both sides hold only empty files, so every pair fails; each must have found its partner
        // (a missing one would add a note).
        {"combine pairs and reports its failures",
         {"combine", path("texts"), path("other"), "-o", path("out")},
         "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : kCreationOrder) {
            write("texts/" + name, c.content);
        }
        for (auto name = kCreationOrder.rbegin(); name != kCreationOrder.rend(); ++name) {
            write("other/" + *name, c.content);
        }
        const CliRun run = RunCliWith(c.args);
        EXPECT_EQ(run.status, c.failures ? 1 : 0) << run.err;
        EXPECT_EQ(PathsOf(c.failures ? run.err : run.out), sortedPaths("texts")) << run.out << run.err;
        if (!c.failures) {
            EXPECT_EQ(run.err, "");
        }
    }
}

}  // namespace
}  // namespace lexmeld
