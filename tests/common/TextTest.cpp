/*
 * Checks that a Text gives both its English form and a translated one, and that the translation is
 * looked up when translated() is called, not when the Text is built. The texts are therefore built
 * first, compared with no translator installed, and compared again once a scoped object has
 * installed one. SetTranslator changes state that outlives a single Text, so the scoped object has
 * to take its translator out again before the next case or test runs. Shortened lists are checked
 * in English only.
 */
#include "common/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lexmeld {
namespace {

/// A translation of a few formats, with the arguments in another order and Russian plural forms.
const char* Translate(const char* format, const char* plural, unsigned long count) {
    if (std::strcmp(format, "%1 of %2") == 0) {
        return "%2: %1";
    }
    if (plural != nullptr && std::strcmp(format, "%1 file") == 0) {
        // This holds the last two digits, not the tens digit. A count of 21 has ones 1 and tens 21
        // and takes the first form, while 11 also has ones 1 but is held back by the tens check
        // and falls through to the last form.
        const unsigned long tens = count % 100;
        const unsigned long ones = count % 10;
        return ones == 1 && tens != 11                               ? "%1 файл"
               : ones >= 2 && ones <= 4 && (tens < 10 || tens >= 20) ? "%1 файла"
                                                                     : "%1 файлов";
    }
    if (std::strcmp(format, "missing %1") == 0) {
        return "не хватает %1";
    }
    // A null result means there is no translation, and the Text is then expected to fall back to
    // English, as "%1 left" does below.
    return nullptr;
}

/// Installs Translate for one test.
class Translated {
public:
    Translated() { SetTranslator(Translate); }
    ~Translated() { SetTranslator(nullptr); }
    // A copy would reset the translator in its own destructor while the first object still counts
    // on it.
    Translated(const Translated&) = delete;
    Translated& operator=(const Translated&) = delete;
};

TEST(TextTest, EnglishAndTranslatedForms) {
    struct Case {
        const char* what;
        Text text;
        const char* english;
        const char* russian;
    };
    const Case cases[] = {
        {"arguments in another order", TrText("%1 of %2", {"3", "7"}), "3 of 7", "7: 3"},
        {"English plural of one", TrPlural("%1 file", "%1 files", 1, {"1"}), "1 file", "1 файл"},
        {"plural of none", TrPlural("%1 file", "%1 files", 0, {"0"}), "0 files", "0 файлов"},
        {"plural of a few", TrPlural("%1 file", "%1 files", 3, {"3"}), "3 files", "3 файла"},
        {"plural of eleven", TrPlural("%1 file", "%1 files", 11, {"11"}), "11 files", "11 файлов"},
        {"plural of twenty-one", TrPlural("%1 file", "%1 files", 21, {"21"}), "21 files", "21 файл"},
        {"a translated argument", TrText("%1 of %2", {TrText("missing %1", {"x"}), "y"}), "missing x of y",
         "y: не хватает x"},
        {"a format without a translation", TrText("%1 left", {"5"}), "5 left", "5 left"},
        {"percent signs that are no argument", TrText("100% of %1, %2%3", {"a"}), "100% of a, %2%3",
         "100% of a, %2%3"},
        {"an argument holding a marker", TrText("missing %1", {"%1"}), "missing %1", "не хватает %1"},
        {"texts joined", Joined({TrText("missing %1", {"a"}), Text("b")}, "; "), "missing a; b",
         "не хватает a; b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text.english(), c.english);
        EXPECT_EQ(c.text.translated(), c.english);
        // Declared inside the loop, so it is destroyed at the end of each pass and the next case
        // again starts without a translator.
        const Translated russian;
        EXPECT_EQ(c.text.english(), c.english);
        EXPECT_EQ(c.text.translated(), c.russian);
    }
}

TEST(TextTest, AppendedTextsKeepTheirOrder) {
    Text text;
    EXPECT_TRUE(text.empty());
    text += TrText("missing %1", {"a"});
    text += Text(", ");
    // An empty Text must add nothing, neither characters nor a separator.
    text += Text();
    text += TrText("%1 of %2", {"1", "2"});
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.english(), "missing a, 1 of 2");
    const Translated russian;
    EXPECT_EQ(text.translated(), "не хватает a, 2: 1");
}

TEST(TextTest, AShortListTellsWhatItLeavesOut) {
    const std::vector<std::string> items = {"a", "b", "c", "d"};
    struct Case {
        std::size_t count;
        std::size_t shown;
        LeftOut leftOut;
        const char* expected;
    };
    // Asking for more than there is, as with 9 of 4, shows the whole list without a closing
    // remark. With 2 of 4 shown, Counted names the remaining 4 - 2 = 2.
    const Case cases[] = {
        {4, 4, LeftOut::Counted, "a, b, c, d"},
        {4, 9, LeftOut::Counted, "a, b, c, d"},
        {4, 2, LeftOut::Counted, "a, b and 2 more"},
        {4, 2, LeftOut::Elided, "a, b, ..."},
        {1, 1, LeftOut::Elided, "a"},
        {0, 2, LeftOut::Elided, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The count is passed apart from the items, so no case may use a count above items.size(),
        // or the callback could index past the end.
        const Text list = ShortList(
            c.count, c.shown, ", ", [&items](std::size_t i) { return Text(items[i]); }, c.leftOut);
        EXPECT_EQ(list.english(), c.expected);
    }
}

}  // namespace
}  // namespace lexmeld
