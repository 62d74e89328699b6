// Runs Translate Toolkit's pofilter (Debian translate-toolkit) on the PO file msg2po writes for a pair
// and compares, check by check, the keys it flags with those the pair checks flag.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/MessagesToPo.h"
#include "exchange/PoFile.h"
#include "messages/LineBuffer.h"
#include "quality/Characters.h"
#include "quality/PairCheck.h"
#include "quality/StructureCheck.h"
#include "tests/support/SamplePair.h"
#include "tests/support/TempDir.h"

namespace lexmeld {
namespace {

using testing::CleanMessages;
using testing::FaultyMessages;
using testing::MessageFile;
using testing::SampleMessage;
using testing::TempDir;

using KeysByCheck = std::map<std::string, std::set<std::string>>;

const std::vector<std::string> kPofilterChecks = {
    "unchanged", "printf",        "brackets", "endpunc",   "startpunc", "startwhitespace", "endwhitespace",
    "doublespacing", "numbers", "startcaps", "escapes", "long",      "short",     "xmltags"};

// The PO file msg2po writes for the pair.
std::string PoFile(const std::vector<SampleMessage>& messages) {
    const std::string original = MessageFile(messages, false, CodePage::Win1251);
    const std::string translation = MessageFile(messages, true, CodePage::Win1251);
    const ExchangeInput translationInput{translation, "ru.msg"};
    MessagesToPoOptions options;
    options.templateCodePage = CodePage::Win1251;
    options.translationCodePage = CodePage::Win1251;
    options.language = "ru";
    return MessagesToPo({original, "en.msg"}, &translationInput, options).bytes;
}

std::string OutputOf(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << command << "\n" << output;
    return output;
}

/// The keys pofilter flags, by check, among the checks compared here.
KeysByCheck RunPofilter(const TempDir& dir, const std::vector<SampleMessage>& messages) {
    testing::WriteBytes(dir / "pair.po", PoFile(messages));
    const std::filesystem::path report = dir / "report.po";
    OutputOf("pofilter --language=ru '" + (dir / "pair.po").string() + "' '" + report.string() + "' 2>&1");
    KeysByCheck flagged;
    std::istringstream lines(testing::ReadBytes(report));
    std::vector<std::string> checks;
    bool rawLine = false;
    for (std::string line; std::getline(lines, line);) {
        const std::string note = "# (pofilter) ";
        if (line.rfind(note, 0) == 0) {
            checks.push_back(line.substr(note.size(), line.find(':') - note.size()));
        } else if (line.rfind("#,", 0) == 0 && line.find(kRawLineFlag) != std::string::npos) {
            rawLine = true;
        } else if (line.rfind("msgctxt \"", 0) == 0) {
            // The one documented difference: a translation whose TEXT is empty where the original's
            // is not goes into the PO file as the whole line after the key (an empty msgstr would read
            // as untranslated and come back as the original's text), so pofilter compares those
            // lines, braces and all. The pair checks compare the TEXTs and leave an empty one alone.
            const std::string key = line.substr(9, line.size() - 10);
            for (const std::string& check : checks) {
                if (!rawLine) {
                    flagged[check].insert(key);
                }
            }
            checks.clear();
            rawLine = false;
        }
    }
    return flagged;
}

KeysByCheck RunOurs(const std::vector<SampleMessage>& messages) {
    LineBuffer original;
    original.setText(MessageFile(messages, false, CodePage::Win1251));
    LineBuffer translation;
    translation.setText(MessageFile(messages, true, CodePage::Win1251));
    KeysByCheck flagged;
    for (const Finding& finding :
         CheckPair({original, CodePage::Win1251}, {translation, CodePage::Win1251}, CheckSet::all())) {
        flagged[std::string(CheckName(finding.check))].insert(finding.key);
    }
    return flagged;
}

class PofilterAgreementTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v pofilter > /dev/null 2>&1") != 0) {
            FAIL() << "pofilter is not installed (Debian package translate-toolkit; scripts/install-deps)";
        }
    }

    TempDir m_dir;
};

TEST_F(PofilterAgreementTest, EveryCheckFlagsTheKeysPofilterFlags) {
    std::vector<SampleMessage> messages = CleanMessages();
    messages.insert(messages.end(), FaultyMessages().begin(), FaultyMessages().end());
    KeysByCheck theirs = RunPofilter(m_dir, messages);
    KeysByCheck ours = RunOurs(messages);
    for (const std::string& check : kPofilterChecks) {
        SCOPED_TRACE(check);
        EXPECT_FALSE(theirs[check].empty()) << "the sample has no fault this check finds";
        EXPECT_EQ(ours[check], theirs[check]);
    }
}

TEST_F(PofilterAgreementTest, ACleanPairIsCleanForBoth) {
    KeysByCheck theirs = RunPofilter(m_dir, CleanMessages());
    for (const std::string& check : kPofilterChecks) {
        EXPECT_TRUE(theirs[check].empty()) << check;
    }
    const std::string original = MessageFile(CleanMessages(), false, CodePage::Win1251);
    const std::string translation = MessageFile(CleanMessages(), true, CodePage::Win1251);
    const FileCodePage codePage = ChooseCodePageAssumingWin1251(translation, std::nullopt);
    EXPECT_EQ(codePage.origin, FileCodePage::Origin::Detected);
    EXPECT_TRUE(CheckStructure(original, ChooseCodePageAssumingWin1251(original, std::nullopt),
                               CheckSet::all(), Side::First)
                    .empty());
    EXPECT_TRUE(CheckStructure(translation, codePage, CheckSet::all(), Side::Second).empty());
    EXPECT_TRUE(RunOurs(CleanMessages()).empty());
}

// The checks read letters, digits and blanks as Python's str methods do; every character of the three
// code pages is compared with what Python says of it.
TEST_F(PofilterAgreementTest, CharacterClassesAreThoseOfPython) {
    const std::string script =
        "for name in ('cp866', 'cp1251', 'koi8_r'):\n"
        "    for b in range(256):\n"
        "        c = '\\x98' if (name, b) == ('cp1251', 0x98) else bytes([b]).decode(name)\n"
        "        flags = (c.isspace(), c.isupper(), c.islower(), c.isalpha(), c.isdecimal(), c.isdigit(),\n"
        "                 c.isnumeric(), c.isalnum())\n"
        "        low, up = c.lower(), c.upper()\n"
        "        print(''.join('1' if f else '0' for f in flags), ord(low) if len(low) == 1 else 0,\n"
        "              ord(up) if len(up) == 1 else 0)\n";
    testing::WriteBytes(m_dir / "classes.py", script);
    std::istringstream python(OutputOf("/usr/bin/python3 '" + (m_dir / "classes.py").string() + "'"));
    for (const CodePage codePage : kCodePages) {
        for (unsigned b = 0; b < 256; ++b) {
            const char32_t c = Decode(codePage, static_cast<std::uint8_t>(b));
            std::string flags;
            unsigned long lower = 0;
            unsigned long upper = 0;
            ASSERT_TRUE(python >> flags >> lower >> upper);
            SCOPED_TRACE(std::string(CanonicalName(codePage)) + " byte " + std::to_string(b));
            std::string ours;
            for (const bool flag : {IsSpace(c), IsUpper(c), IsLower(c), IsAlpha(c), IsDecimal(c), IsDigit(c),
                                    IsDigit(c), IsAlnum(c)}) {
                ours += flag ? '1' : '0';
            }
            EXPECT_EQ(ours, flags);
            EXPECT_EQ(ToLower(c), lower);
            EXPECT_EQ(ToUpper(c), upper);
        }
    }
}

}  // namespace
}  // namespace lexmeld
