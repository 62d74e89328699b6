// The PO files written are given to the programs translators use: GNU gettext's msgfmt and
// Translate Toolkit's pocount and pofilter.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/PoFile.h"
#include "tests/exchange/ExchangeSamples.h"
#include "tests/support/Spawn.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::CurrentEnvironment;
using testing::FinishProgram;
using testing::InCodePage;
using testing::kOriginal;
using testing::kTranslation;
using testing::MakePo;
using testing::ProgramRun;
using testing::ReadBytes;
using testing::SpawnProgram;
using testing::TempDir;
using testing::WriteBytes;

/// True when `program` is found on the PATH.
bool Installed(const std::string& program) {
    // PATH may be unset, and building a std::string from a null pointer is undefined, so it is
    // replaced by an empty string.
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    // The comparison includes the end so that an empty last element is tried too. For "/bin:" the
    // second pass starts at 5, the size of the string, and tests the bare program name, which
    // means the current directory.
    for (std::size_t at = 0; at <= folders.size();) {
        // After the last colon find returns npos. Taking the smaller value turns that into the end
        // of the string, and also keeps end + 1 from wrapping to 0 and looping forever.
        const std::size_t end = std::min(folders.find(':', at), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(at, end - at)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

/// Runs a program found on the PATH, its output streams in files of `dir`.
ProgramRun RunTool(const TempDir& dir, const std::vector<std::string>& args) {
    // The list must not be empty: its first element names the program and is also passed on as
    // argument zero.
    return FinishProgram(dir, SpawnProgram(args[0], args, CurrentEnvironment(), dir));
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body. In a
// helper it would leave only the helper, and the test would go on without the tool.
#define REQUIRE_TOOL(program)                                                                   \
    if (!Installed(program)) {                                                                  \
        GTEST_SKIP() << (program) << " is not installed (Debian package " << PackageOf(program) \
                     << "; scripts/install-deps installs it)";                                  \
    }

std::string PackageOf(const std::string& program) {
    return program == "msgfmt" || program == "msgunfmt" ? "gettext" : "translate-toolkit";
}

/// PO files of every kind msg2po writes: templates, translations in each code page (with raw lines,
/// empty msgids, long lines and quotes), and one with a translation that drops a placeholder.
std::vector<std::pair<std::string, std::string>> WrittenPoFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("template.pot", MakePo(kOriginal, std::nullopt).bytes);
    for (const CodePage codePage : kCodePages) {
        MessagesToPoOptions options;
        // The code page is named for every file, so these samples do not depend on detection.
        options.translationCodePage = codePage;
        options.language = "ru";
        files.emplace_back(std::string(CanonicalName(codePage)) + ".po",
                           MakePo(kOriginal, InCodePage(codePage, kTranslation), options).bytes);
    }
    return files;
}

/// The msgctxt of each entry of pofilter's output that `check` flagged.
std::vector<std::string> FlaggedKeys(const std::string& flagged, const std::string& check) {
    std::vector<std::string> keys;
    const std::string mark = "# (pofilter) " + check + ":";
    for (std::size_t at = flagged.find(mark); at != std::string::npos; at = flagged.find(mark, at + 1)) {
        // The 10 skips the searched text itself: a newline, the seven letters of msgctxt, a blank
        // and a quote. This relies on each flagged entry having a msgctxt line after the mark and
        // on keys without quotes, as the sample keys are.
        const std::size_t context = flagged.find("\nmsgctxt \"", at) + 10;
        keys.push_back(flagged.substr(context, flagged.find('"', context) - context));
    }
    return keys;
}

TEST(PeerToolsTest, MsgfmtChecksEveryPoFileWrittenWithoutAComplaint) {
    REQUIRE_TOOL("msgfmt");
    const TempDir dir;
    for (const auto& [name, bytes] : WrittenPoFiles()) {
        SCOPED_TRACE(name);
        WriteBytes(dir / name, bytes);
        const ProgramRun run =
            RunTool(dir, {"msgfmt", "--check-format", "-o", "/dev/null", (dir / name).string()});
        EXPECT_EQ(run.status, 0);
        // msgfmt can print a warning and still exit with 0, so the status alone would not show
        // that it had nothing to say.
        EXPECT_EQ(run.err, "");
    }
}

TEST(PeerToolsTest, MsgfmtRejectsATranslationThatDropsAPlaceholder) {
    REQUIRE_TOOL("msgfmt");
    const TempDir dir;
    std::string translation(kTranslation);
    const std::string welcome = "Добро пожаловать на маяк, %s!";
    // Only the translation loses its %s. The entry is still marked c-format because of the
    // original, and that mark is what makes msgfmt compare the two.
    translation.replace(translation.find(welcome), welcome.size(), "Добро пожаловать на маяк!");
    const std::string po = MakePo(kOriginal, InCodePage(CodePage::Dos866, translation)).bytes;
    WriteBytes(dir / "ru.po", po);

    const ProgramRun run =
        RunTool(dir, {"msgfmt", "--check-format", "-o", "/dev/null", (dir / "ru.po").string()});

    EXPECT_EQ(run.status, 1);
    const std::size_t entry = po.find("msgstr \"Добро пожаловать на маяк!\"");
    ASSERT_NE(entry, std::string::npos) << po;
    const auto line = std::count(po.begin(), po.begin() + static_cast<std::ptrdiff_t>(entry), '\n') + 1;
    EXPECT_NE(run.err.find((dir / "ru.po").string() + ":" + std::to_string(line) + ":"), std::string::npos)
        << run.err;
}

/// Pairs of one-line texts of Russian catalogues of C programs installed on this system (UTF-8),
/// read back with msgunfmt: real programs' texts and their real translations.
std::vector<std::vector<std::pair<std::string, std::string>>> InstalledCatalogues(const TempDir& dir) {
    std::vector<std::vector<std::pair<std::string, std::string>>> catalogues;
    for (const char* name : {"coreutils", "libc", "glib20", "bash", "git", "dpkg", "apt", "gettext-tools",
                             "grep", "findutils", "diffutils", "make", "tar", "sed"}) {
        const std::filesystem::path file = std::filesystem::path("/usr/share/locale/ru/LC_MESSAGES") / name;
        if (!std::filesystem::exists(file.string() + ".mo")) {
            continue;
        }
        const ProgramRun run = RunTool(dir, {"msgunfmt", file.string() + ".mo"});
        // A catalogue that ReadPo rejects becomes nullopt and is skipped below, so one odd file on
        // the system does not fail the whole test.
        const std::optional<PoCatalog> catalog = [&run, &file]() -> std::optional<PoCatalog> {
            try {
                return ReadPo(run.out, file.string());
            } catch (const Error&) {
                return std::nullopt;
            }
        }();
        // The pairs are later encoded from UTF-8, so catalogues in another charset are left out. A
        // missing Content-Type field becomes an empty string and is left out in the same way.
        if (run.status != 0 || !catalog ||
            PoHeaderField(catalog->header, "Content-Type").value_or("").find("UTF-8") == std::string::npos) {
            continue;
        }
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const PoMessage& message : catalog->messages) {
            const std::string both = message.msgid + message.msgstr;
            // Braces would change the shape of a message line and line breaks would split it, so
            // such pairs cannot be placed in a plain "{key}{}{text}" line. Untranslated messages
            // are dropped as well.
            if (!message.msgstr.empty() && both.find_first_of("{}\r\n") == std::string::npos) {
                pairs.emplace_back(message.msgid, message.msgstr);
            }
        }
        catalogues.push_back(std::move(pairs));
    }
    return catalogues;
}

TEST(PeerToolsTest, PoFilesOfRealTextPassMsgfmtCheckFormat) {
    REQUIRE_TOOL("msgfmt");
    REQUIRE_TOOL("msgunfmt");
    const TempDir dir;
    const auto catalogues = InstalledCatalogues(dir);
    if (catalogues.empty()) {
        GTEST_SKIP() << "no Russian catalogues are installed in /usr/share/locale/ru/LC_MESSAGES";
    }
    std::size_t marked = 0;
    for (std::size_t n = 0; n < catalogues.size(); ++n) {
        for (const CodePage codePage : kCodePages) {
            std::string original;
            std::string translation;
            for (std::size_t i = 0; i < catalogues[n].size(); ++i) {
                const auto& [english, russian] = catalogues[n][i];
                const Encoded a = EncodeUtf8(codePage, english);
                const Encoded b = EncodeUtf8(codePage, russian);
                // A pair goes in whole or not at all, so both files hold the same keys. The key
                // comes from the position in the catalogue, so a dropped pair leaves a gap but
                // never shifts the others.
                if (a.unencodable.empty() && b.unencodable.empty()) {
                    const std::string head = "{" + std::to_string(i + 1) + "}{}{";
                    original += head + a.bytes + "}\r\n";
                    translation += head + b.bytes + "}\r\n";
                }
            }
            MessagesToPoOptions options;
            options.templateCodePage = codePage;
            options.translationCodePage = codePage;
            const std::string po = MakePo(original, translation, options).bytes;
            // The name is the same for each code page, so every pass overwrites the last file.
            // That works because msgfmt has finished with it by then.
            const std::filesystem::path path = dir / ("catalogue-" + std::to_string(n) + ".po");
            WriteBytes(path, po);
            for (std::size_t at = po.find("#, c-format"); at != std::string::npos;
                 at = po.find("#, c-format", at + 1)) {
                ++marked;
            }

            const ProgramRun run =
                RunTool(dir, {"msgfmt", "--check-format", "-o", "/dev/null", path.string()});

            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
        }
    }
    // msgfmt checks formats only in marked entries. Without this, a run in which nothing was
    // marked would pass without having tested anything.
    EXPECT_GT(marked, 0u);
}

TEST(PeerToolsTest, PocountCountsTranslatedAndUntranslatedEntries) {
    REQUIRE_TOOL("pocount");
    const TempDir dir;
    for (const auto& [name, bytes] : WrittenPoFiles()) {
        SCOPED_TRACE(name);
        WriteBytes(dir / name, bytes);
        const ProgramRun run = RunTool(dir, {"pocount", "--csv", (dir / name).string()});
        ASSERT_EQ(run.status, 0) << run.err;
        // Under a heading line: file name, translated messages, their source and target words, fuzzy
        // messages and words, untranslated messages and words, all messages, ...
        std::vector<std::string> cells;
        // The heading line is skipped, and the row is split at every comma, which is enough as
        // long as the file name holds none.
        std::istringstream row(run.out.substr(run.out.find('\n') + 1));
        for (std::string cell; std::getline(row, cell, ',');) {
            cells.push_back(cell);
        }
        ASSERT_GE(cells.size(), 9u) << run.out;
        // pocount leaves out the entry whose msgid is empty unless it is translated.
        const bool isTemplate = name == "template.pot";
        // The original has 11 keys and the translation lacks only 102, which gives 10 translated,
        // 1 untranslated and 11 in all. In the template key 106, whose text is empty, is not
        // counted, so 10 of the 11 remain and all are untranslated.
        EXPECT_EQ(std::stoi(cells[1]), isTemplate ? 0 : 10);
        EXPECT_EQ(std::stoi(cells[6]), isTemplate ? 10 : 1);
        EXPECT_EQ(std::stoi(cells[8]), isTemplate ? 10 : 11);
    }
}

TEST(PeerToolsTest, PofilterFindsTheEntriesThatFailItsChecks) {
    REQUIRE_TOOL("pofilter");
    const TempDir dir;
    std::string translation(kTranslation);
    // The length is taken from a std::string because replace works in bytes, and each Cyrillic
    // letter takes two in UTF-8.
    translation.replace(translation.find("У вас %d монет"), std::string("У вас %d монет").size(),
                        "У вас монет");
    WriteBytes(dir / "ru.po", MakePo(kOriginal, InCodePage(CodePage::Win1251, translation)).bytes);

    const ProgramRun run =
        RunTool(dir, {"pofilter", "--progress=none", "--test=printf", "--test=untranslated",
                      (dir / "ru.po").string(), (dir / "flagged.po").string()});

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string flagged = ReadBytes(dir / "flagged.po");
    // Key 102 is the one kTranslation leaves out. Key 106 has an empty msgid but does have a
    // translation, so it must not appear here.
    EXPECT_EQ(FlaggedKeys(flagged, "untranslated"), std::vector<std::string>{"102"}) << flagged;
    // The original of 105 has %d twice and the changed translation only once, which is the
    // mismatch the printf check has to find.
    EXPECT_EQ(FlaggedKeys(flagged, "printf"), std::vector<std::string>{"105"}) << flagged;
}

}  // namespace
}  // namespace lexmeld
