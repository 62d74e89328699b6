// The checks of the Translate window that look beyond the entry at hand: inconsistent and reused among
// the other entries of the pair, as lexmeld-cli check finds them, and maxlength with the limit the
// translator sets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <map>
#include <set>

#include "messages/LineBuffer.h"
#include "quality/ConsistencyCheck.h"
#include "tests/ui/TranslateFixture.h"

namespace lexmeld::testing {
namespace {

/// The Translate window, its settings (kept in the test's folder) cleared.
class TranslateChecksTest : public TranslateFixture {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("lexmeld"), QStringLiteral("lexmeld")).clear();
        TranslateFixture::SetUp();
    }

    /// Makes the entry with `key` the current one, going through the list as the keys do.
    void goTo(const std::string& key) {
        trigger("filterAll");
        for (std::size_t step = 0; step < window.rows().size() && currentKey() != key; ++step) {
            trigger("previousEntry");
        }
        for (std::size_t step = 0; step < window.rows().size() && currentKey() != key; ++step) {
            trigger("nextEntry");
        }
        ASSERT_EQ(currentKey(), key);
        editor()->setFocus();
    }

    /// Replaces the translation being edited by `text`, typed.
    void retype(const QString& text) {
        editor()->setFocus();
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        type(text);
    }

    /// The keys whose entries the list marks with a finding of `check`.
    std::set<std::string> marked(Check check) const {
        std::set<std::string> keys;
        for (std::size_t entry = 0; entry < window.entries()->count(); ++entry) {
            if ((window.findingsOf(entry) & ui::MaskOf(static_cast<ui::EntryCheck>(check))) != 0) {
                keys.insert(window.entries()->key(entry));
            }
        }
        return keys;
    }

    /// The findings the editing pane lists whose text starts with `name`.
    std::vector<std::string> shown(const char* name) const {
        std::vector<std::string> texts;
        auto* list = find<QListWidget>("findingsList");
        for (int i = 0; i < list->count(); ++i) {
            const std::string text = list->item(i)->text().toStdString();
            if (text.rfind(std::string(name) + ": ", 0) == 0) {
                texts.push_back(text);
            }
        }
        return texts;
    }

    /// Lists the entries with findings of the check named `name`.
    void filterBy(const char* name) {
        trigger("filterFindings");
        auto* checks = find<QComboBox>("checkChoice");
        checks->setCurrentIndex(checks->findText(QString::fromLatin1(name)));
    }
};

// Every group check finds: keys beyond the five named, texts beyond the three shown, ties, a key given
// twice (the last counts), and the entries that take no part (blank texts, a key only one file has).
constexpr std::string_view kOriginal =
    "{1}{}{Open}\r\n{2}{}{Open}\r\n{3}{}{Open}\r\n{4}{}{Open}\r\n{5}{}{Open}\r\n{6}{}{Open}\r\n{7}{}{Open}\r\n"
    "{10}{}{Save}\r\n{11}{}{Save}\r\n{12}{}{Save}\r\n{13}{}{Save}\r\n{14}{}{Save}\r\n{15}{}{Save}\r\n"
    "{20}{}{Yes}\r\n{21}{}{Sure}\r\n{22}{}{OK}\r\n"
    "{30}{}{Back}\r\n{31}{}{Back}\r\n"
    "{40}{}{  }\r\n{41}{}{  }\r\n"
    "{50}{}{Quit}\r\n{51}{}{Exit}\r\n";
constexpr std::string_view kTranslation =
    "{7}{}{Открыть}\r\n"
    "{1}{}{Открыть}\r\n{2}{}{Открыть}\r\n{3}{}{Открыть}\r\n{4}{}{Открыть}\r\n{5}{}{Открыть}\r\n{6}{}{Открыть}\r\n"
    "{7}{}{Отворить}\r\n"
    "{10}{}{Сохранить}\r\n{11}{}{Запись}\r\n{12}{}{Сохр.}\r\n{13}{}{Записать}\r\n{14}{}{Сохранение}\r\n"
    "{15}{}{Сохранить}\r\n"
    "{20}{}{Да}\r\n{21}{}{Да}\r\n{22}{}{Да}\r\n"
    "{30}{}{Назад}\r\n{31}{}{ }\r\n"
    "{40}{}{Пусто}\r\n{41}{}{Другое}\r\n"
    "{50}{}{Выход}\r\n{60}{}{Выход}\r\n";

// The window says what check says, of the same keys, in the same words.
TEST_F(TranslateChecksTest, InconsistentAndReusedFindWhatCheckFindsInTheSameWords) {
    open(kOriginal, kTranslation, CodePage::Win1251);
    std::map<std::string, std::vector<std::string>> expected;
    {
        LineBuffer original;
        LineBuffer translation;
        original.loadFromFile(originalPath);
        translation.loadFromFile(translationPath);
        ConsistencyCheck consistency;
        consistency.add({original, CodePage::Win1251}, {translation, CodePage::Win1251}, "translation.msg");
        CheckSet checks;
        checks.add(Check::Inconsistent);
        checks.add(Check::Reused);
        for (const PairFinding& found : consistency.findings(checks)) {
            expected[found.finding.key].push_back(std::string(CheckName(found.finding.check)) + ": " +
                                                  found.finding.message.english());
        }
    }
    ASSERT_EQ(expected.size(), 7U) << "the pair is to have findings of both checks";
    std::map<std::string, std::vector<std::string>> got;
    trigger("filterAll");
    for (std::size_t row = 0; row < window.rows().size(); ++row) {
        trigger(row == 0 ? "filterAll" : "nextEntry");
        std::vector<std::string> texts = shown("inconsistent");
        for (std::string& text : shown("reused")) {
            texts.push_back(std::move(text));
        }
        if (!texts.empty()) {
            got[currentKey()] = texts;
        }
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(marked(Check::Inconsistent), (std::set<std::string>{"7", "11", "12", "13", "14"}));
    EXPECT_EQ(marked(Check::Reused), (std::set<std::string>{"21", "22"}));

    filterBy("reused");
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"21", "22"}));
    filterBy("inconsistent");
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"7", "11", "12", "13", "14"}));
}

// An edit changes the marks of the groups its entry leaves and joins as it is typed, and an undo of it
// puts them back.
TEST_F(TranslateChecksTest, InconsistentAndReusedFollowAnEntryAsItIsEditedAndUndone) {
    open("{1}{}{Open}\r\n{2}{}{Open}\r\n{3}{}{Open}\r\n{4}{}{Close}\r\n{5}{}{Quit}\r\n",
         "{1}{}{Открыть}\r\n{2}{}{Открыть}\r\n{3}{}{Отворить}\r\n{4}{}{Закрыть}\r\n{5}{}{Выход}\r\n",
         CodePage::Win1251);
    const struct {
        const char* step;
        std::function<void()> act;
        std::set<std::string> inconsistent;
        std::set<std::string> reused;
        /// The current entry's findings of the two checks.
        std::vector<std::string> shown;
    } steps[] = {
        {"as opened", [] {}, {"3"}, {}, {}},
        {"a translation another original has",
         [this] {
             goTo("4");
             retype(QStringLiteral(u"Открыть"));
         },
         {"3"},
         {"4"},
         {"reused: the same translation is given to the originals of 2 other keys: \"Open\" (1, 2)"}},
        {"its own again", [this] { retype(QStringLiteral(u"Закрыть")); }, {"3"}, {}, {}},
        {"the unusual one made usual",
         [this] {
             goTo("3");
             retype(QStringLiteral(u"Открыть"));
         },
         {},
         {},
         {}},
        {"another made unusual, which makes the first usual no more",
         [this] {
             goTo("1");
             retype(QStringLiteral(u"Отворить"));
             goTo("2");
             retype(QStringLiteral(u"Отворить"));
         },
         {"3"},
         {},
         {}},
        {"emptied: it takes no part",
         [this] {
             goTo("3");
             retype(QString());
         },
         {},
         {},
         {}},
        {"moved on, then undone in the session",
         [this] {
             goTo("5");
             trigger("focusList");
             trigger("undo");
         },
         {"3"},
         {},
         {"inconsistent: the same original is translated otherwise at 2 other keys: \"Отворить\" (1, 2)"}},
        {"undone once more",
         [this] {
             trigger("focusList");
             trigger("undo");
         },
         {"1"},
         {},
         {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        EXPECT_EQ(marked(Check::Inconsistent), step.inconsistent);
        EXPECT_EQ(marked(Check::Reused), step.reused);
        std::vector<std::string> texts = shown("inconsistent");
        for (std::string& text : shown("reused")) {
            texts.push_back(std::move(text));
        }
        EXPECT_EQ(texts, step.shown);
    }
    settle();
    EXPECT_TRUE(dialogs.messages.empty());
}

// A translation changed on disk is read again with the original beside it; an original whose text changed
// while the number of its entries stayed puts its entries into the groups of their new texts.
TEST_F(TranslateChecksTest, AnOriginalReadAgainWithAsManyEntriesIsGroupedByItsNewTexts) {
    open("{1}{}{Open}\r\n{2}{}{Open}\r\n{3}{}{Close}\r\n{4}{}{Quit}\r\n",
         "{1}{}{Открыть}\r\n{2}{}{Открыть}\r\n{3}{}{Закрыть}\r\n{4}{}{Выход}\r\n", CodePage::Win1251);
    EXPECT_EQ(marked(Check::Inconsistent), std::set<std::string>{});
    goTo("4");
    type(QStringLiteral("!"));
    WriteBytes(originalPath, "{1}{}{Open}\r\n{2}{}{Open}\r\n{3}{}{Open}\r\n{4}{}{Quit}\r\n");
    WriteBytes(translationPath, InCodePage("{4}{}{Выход}\r\n{1}{}{Открыть}\r\n{2}{}{Открыть}\r\n{3}{}{Закрыть}\r\n",
                                           CodePage::Win1251));

    dialogs.questionAnswers.push_back(true);
    press(Qt::Key_S, Qt::ControlModifier);
    settle();
    ASSERT_EQ(dialogs.questions.size(), 1U);
    EXPECT_EQ(marked(Check::Inconsistent), std::set<std::string>{"3"});
}

// A limit in characters counts what is typed; one in bytes counts what a save writes in the
// translation's code page: a Cyrillic letter is one byte there, not the two of UTF-8, and a character
// the code page lacks is its substitute ("..." for "…" in CP866, which lacks it; CP1251 has it).
TEST_F(TranslateChecksTest, MaxlengthCountsCharactersOrTheBytesOfTheCodePage) {
    const struct {
        const char* name;
        CodePage codePage;
        LengthUnit unit;
        std::size_t limit;
        QString typed;
        std::vector<std::string> shown;
    } cases[] = {
        {"characters over", CodePage::Win1251, LengthUnit::Characters, 5, QStringLiteral(u"Привет"),
         {"maxlength: 6 characters, 1 over the limit of 5"}},
        {"characters within", CodePage::Win1251, LengthUnit::Characters, 6, QStringLiteral(u"Привет"), {}},
        {"Cyrillic in bytes of CP1251: one each", CodePage::Win1251, LengthUnit::Bytes, 6, QStringLiteral(u"Привет"),
         {}},
        {"bytes over", CodePage::Win1251, LengthUnit::Bytes, 5, QStringLiteral(u"Привет"),
         {"maxlength: 6 bytes, 1 over the limit of 5"}},
        {"an ellipsis CP1251 has", CodePage::Win1251, LengthUnit::Bytes, 4, QStringLiteral(u"Жди…"), {}},
        {"an ellipsis CP866 writes as three dots", CodePage::Dos866, LengthUnit::Bytes, 5, QStringLiteral(u"Жди…"),
         {"maxlength: 6 bytes, 1 over the limit of 5"}},
        {"the same in characters", CodePage::Dos866, LengthUnit::Characters, 4, QStringLiteral(u"Жди…"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before typed a translation: it is thrown away.
        if (window.entries() != nullptr) {
            dialogs.saveChoices.push_back(ui::Dialogs::SaveChoice::Discard);
        }
        open("{1}{}{Hello}\r\n{2}{}{Wait}\r\n", "{1}{}{Привет}\r\n", c.codePage);
        window.setLengthLimit(LengthLimit{c.limit, c.unit});
        goTo("2");
        retype(c.typed);
        EXPECT_EQ(shown("maxlength"), c.shown);
        settle();
    }
}

// The limit is set in its dialog from the View menu, checks every entry of the pair in the background,
// is a check of the filter, and is kept for the next window; 0 sets none.
TEST_F(TranslateChecksTest, TheLengthLimitIsChosenInItsDialogAndChecksThePair) {
    open("{1}{}{Hello}\r\n{2}{}{Good bye}\r\n{3}{}{Yes}\r\n",
         "{1}{}{Здравствуйте}\r\n{2}{}{До свидания}\r\n{3}{}{Да}\r\n", CodePage::Win1251);
    const auto answer = [](int limit, int unit) {
        QTimer::singleShot(0, [limit, unit] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QSpinBox*>(QStringLiteral("lengthLimit"))->setValue(limit);
            dialog->findChild<QComboBox*>(QStringLiteral("lengthUnit"))->setCurrentIndex(unit);
            dialog->accept();
        });
    };
    answer(11, 1);
    trigger("lengthLimit");
    settle();
    ASSERT_TRUE(window.checkSettings().maxLength);
    EXPECT_EQ(window.checkSettings().maxLength->limit, 11U);
    EXPECT_EQ(window.checkSettings().maxLength->unit, LengthUnit::Bytes);
    EXPECT_EQ(marked(Check::Maxlength), std::set<std::string>{"1"});
    filterBy("maxlength");
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"1"});

    ui::TranslateWindow next{dialogs};
    ASSERT_TRUE(next.checkSettings().maxLength) << "the limit is kept";
    EXPECT_EQ(next.checkSettings().maxLength->limit, 11U);
    EXPECT_EQ(next.checkSettings().maxLength->unit, LengthUnit::Bytes);

    answer(0, 0);
    trigger("lengthLimit");
    settle();
    EXPECT_FALSE(window.checkSettings().maxLength);
    EXPECT_EQ(marked(Check::Maxlength), std::set<std::string>{});
}

}  // namespace
}  // namespace lexmeld::testing
