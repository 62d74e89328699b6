/*
 * Works the Translate window as a translator would, with keys sent to the focused widget, and
 * compares the outcome with the session's entries, the list, the editor's marks and the bytes on
 * disk. A test opens a small pair through the fixture, edits, and calls settle() where a save,
 * search or replacement must finish before its result is read. Typed text reaches the session
 * after a delay or when the entry is left, so tests either wait for it or move on first. Answers
 * for the scripted dialogs are queued before the action that asks. Two derived fixtures supply
 * pairs for entry states and for searching, while ReplaceBarTest runs the replace bar without a
 * window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "ui/ReplaceBar.h"
#include "ui/RowView.h"
#include "ui/workspace/DictionaryChecker.h"

#include "tests/ui/TranslateFixture.h"

namespace lexmeld::testing {
namespace {

using TranslateWindowTest = TranslateFixture;

// Entries 2 and 4 have no counterpart in kTranslation, so these are the ones that need work. Entry
// 5 has its %d in both files and so does not count among them.
constexpr std::string_view kOriginal =
    "# Main menu\r\n"
    "{1}{}{Новая игра}\r\n"
    "{2}{}{Загрузить игру}\r\n"
    "{3}{}{Выход}\r\n"
    "{4}{}{Настройки}\r\n"
    "{5}{}{Топливо: %d}\r\n";
constexpr std::string_view kTranslation =
    "{1}{}{Нова игра}\r\n"
    "{3}{}{Изход}\r\n"
    "{5}{}{Гориво: %d}\r\n";

// The whole day of a translator without the mouse: to the first entry that needs work, type, accept
// and land on the next untranslated one, type, accept, save.
TEST_F(TranslateWindowTest, TheKeyboardAloneTranslatesThePairAndTheSaveChangesOnlyTheirLines) {
    open(kOriginal, kTranslation);
    EXPECT_EQ(currentKey(), "1");
    // Opening a pair selects its first entry and puts the focus in the editor, so typing can start
    // at once.
    EXPECT_EQ(QApplication::focusWidget(), editor());

    press(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(currentKey(), "2");
    type(QStringLiteral(u"Зареди игра"));
    // Accepting with Ctrl+Return goes on to the next entry that needs work: from 2 it passes over
    // 3, which is translated, and lands on 4.
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(currentKey(), "4");
    EXPECT_EQ(QApplication::focusWidget(), editor());
    type(QStringLiteral(u"Настройки"));
    // Return alone accepts too. By now 1, 2, 3 and 5 are translated, so there is nowhere to go and
    // 4 stays current.
    press(Qt::Key_Return);
    EXPECT_EQ(currentKey(), "4") << "no other entry needs work";
    press(Qt::Key_S, Qt::ControlModifier);
    settle();

    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].detail.toStdString();
    EXPECT_EQ(ReadBytes(translationPath), InCodePage("{1}{}{Нова игра}\r\n"
                                                     "{2}{}{Зареди игра}\r\n"
                                                     "{3}{}{Изход}\r\n"
                                                     "{4}{}{Настройки}\r\n"
                                                     "{5}{}{Гориво: %d}\r\n",
                                                     CodePage::Dos866));
    EXPECT_FALSE(window.entries()->modified());
    EXPECT_FALSE(window.isWindowModified());
}

// The keys the manual lists, pressed where the translator types: each reaches its own action, and the
// keys that move go where they say (2 and 4 are the entries that need work).
TEST_F(TranslateWindowTest, EachKeyOfTheManualTriggersItsAction) {
    open(kOriginal, kTranslation);
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // The moves form one path, each starting where the last one landed. Ctrl+Shift jumps between 2
    // and 4, while Ctrl alone steps through neighbours: 2 to 3, 3 to 4 and back to 3. The last
    // jump goes up from 3, which needs no work itself, to 2.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* lands;
    } moves[] = {
        {Qt::Key_Down, ctrlShift, "2"}, {Qt::Key_Down, ctrlShift, "4"}, {Qt::Key_Up, ctrlShift, "2"},
        {Qt::Key_Down, ctrl, "3"},      {Qt::Key_Down, ctrl, "4"},      {Qt::Key_Up, ctrl, "3"},
        {Qt::Key_Up, ctrlShift, "2"},
    };
    ASSERT_EQ(currentKey(), "1");
    for (const auto& move : moves) {
        press(move.key, move.modifiers);
        EXPECT_EQ(currentKey(), move.lands);
    }
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* action;
    } cases[] = {
        {Qt::Key_Down, ctrl, "nextEntry"},
        {Qt::Key_Up, ctrl, "previousEntry"},
        {Qt::Key_Down, ctrlShift, "nextNeedingWork"},
        {Qt::Key_Up, ctrlShift, "previousNeedingWork"},
        {Qt::Key_B, ctrl, "copyOriginal"},
        {Qt::Key_U, ctrl, "toggleReview"},
        {Qt::Key_E, ctrl, "focusTranslation"},
        {Qt::Key_L, ctrl, "focusList"},
        {Qt::Key_H, ctrl, "replace"},
        {Qt::Key_F, ctrl, "find"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Actions such as focusList or find may take the focus elsewhere, so it is brought back to
        // the editor before the next key.
        editor()->setFocus(Qt::ShortcutFocusReason);
        QSignalSpy triggered(window.action(c.action), &QAction::triggered);
        QTest::keyClick(editor(), c.key, c.modifiers);
        settle();
        // Qt does not trigger an action whose shortcut is ambiguous in the window, so two actions
        // sharing a key would show up here as a count of 0.
        EXPECT_EQ(triggered.count(), 1);
    }
}

/// A pair with an entry in every state: translated (1), untranslated (2, 5), to be reviewed (3, marked
/// so in the side file), translated with a printf finding (4), and obsolete (9).
class TranslateStatesTest : public TranslateFixture {
protected:
    void SetUp() override {
        TranslateFixture::SetUp();
        // The side file has to be there before the pair is opened for its marks to count. A mark
        // names the key and the original text it was made for, here the same "Выход" the original
        // still has.
        WriteBytes(dir / "translation.msg.lexmeld", "lexmeld-review-marks 1\nreview\t3\tВыход\n");
        open("{1}{}{Новая игра}\r\n"
             "{2}{}{Загрузить игру}\r\n"
             "{3}{}{Выход}\r\n"
             "{4}{}{Топливо: %d}\r\n"
             "{5}{}{Настройки}\r\n",
             "{1}{}{Нова игра}\r\n"
             "{3}{}{Изход}\r\n"
             "{4}{}{Гориво}\r\n"
             "{9}{}{Стара реплика}\r\n");
    }
};

TEST_F(TranslateStatesTest, EachFilterListsItsEntriesAndTheStatusLineCountsThem) {
    // The current entry stays current where the new filter lists it, else the first listed is.
    const struct {
        const char* action;
        std::vector<std::string> keys;
        // This depends on the order of the cases, since the current entry carries over from one to
        // the next. Entry 1 is current at first and is not untranslated, so the first case moves
        // to 2. The last case lists everything and keeps 9 from the obsolete filter instead of
        // going back to 1.
        const char* current;
    } cases[] = {
        {"filterUntranslated", {"2", "5"}, "2"},
        {"filterNeedsReview", {"3"}, "3"},
        {"filterFindings", {"4"}, "4"},
        {"filterObsolete", {"9"}, "9"},
        {"filterAll", {"1", "2", "3", "4", "5", "9"}, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        trigger(c.action);
        EXPECT_EQ(listedKeys(), c.keys);
        EXPECT_EQ(currentKey(), c.current);
        // The widget's own row count is compared too, so a list that was filtered but not
        // refreshed on screen would fail.
        EXPECT_EQ(find<ui::EntryListView>("entryList")->rowCount(), c.keys.size());
    }
    auto* checks = find<QComboBox>("checkChoice");
    trigger("filterFindings");
    ASSERT_TRUE(checks->isEnabled());
    const struct {
        const char* check;
        std::vector<std::string> keys;
    } byCheck[] = {{"printf", {"4"}}, {"xmltags", {}}};
    // The check narrows the findings filter further. Entry 4 lacks the original's %d, which is a
    // printf finding and no xmltags one, so the second choice leaves the list empty.
    for (const auto& c : byCheck) {
        SCOPED_TRACE(c.check);
        checks->setCurrentIndex(checks->findText(QString::fromLatin1(c.check)));
        EXPECT_EQ(listedKeys(), c.keys);
    }
    // The words are those of the originals: "Новая игра" and "Топливо: %d" make 4, with %d counted
    // as a word, though their translations have only 3. Untranslated gives 2 + 1 = 3. Obsolete
    // entries have no original and so no word count. The totals cover the whole pair even though
    // the list is empty at this point.
    EXPECT_EQ(find<QLabel>("statusCounts")->text(),
              QStringLiteral("Translated: 2 (words: 4) · Untranslated: 2 (words: 3) · Needs review: 1 (words: 1) · "
                             "Obsolete: 1"));
    EXPECT_EQ(find<QLabel>("statusCodePage")->text(), QStringLiteral("DOS866"));
}

TEST_F(TranslateStatesTest, TheEntryBeingEditedStaysListedUntilTheTranslatorMovesOn) {
    press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(listedKeys(), (std::vector<std::string>{"2", "5"}));
    ASSERT_EQ(currentKey(), "2");
    editor()->setFocus();
    type(QStringLiteral(u"Зареди игра"));
    // The index is taken now, because the wait below is about this entry whatever the list does
    // meanwhile.
    const std::size_t entry = *window.currentEntry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.entries()->translation(entry) == "Зареди игра"; }, 5000))
        << "the typed text did not reach the session";
    EXPECT_EQ(window.entries()->state(entry), EntryState::Translated);
    // Entry 2 no longer matches the filter, but removing it at this moment would take it away from
    // under the typing.
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"2", "5"}));

    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(currentKey(), "5");
    // Moving on is what drops the finished entry from the list.
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"5"});
}

TEST_F(TranslateStatesTest, AcceptingAnEntryToReviewClearsItsMark) {
    press(Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(currentKey(), "3");
    editor()->setFocus();
    // Return accepts the translation as it stands; no text has to change for the mark to go.
    press(Qt::Key_Return);
    EXPECT_EQ(window.entries()->state(*window.currentEntry()), EntryState::Translated);
    // The mark leaves the side file straight away, without a save of the translation.
    EXPECT_EQ(ReadBytes(dir / "translation.msg.lexmeld").find("review\t3"), std::string::npos);
    // Choosing another filter and then this one again builds the list anew, so an entry kept only
    // because it was current does not hide the result.
    press(Qt::Key_1, Qt::ControlModifier);
    press(Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(listedKeys().empty());
}

/// Texts to search and replace in, Cyrillic in several letter cases.
class TranslateTextsTest : public TranslateFixture {
protected:
    void SetUp() override {
        TranslateFixture::SetUp();
        open("{1}{}{Новая игра}\r\n"
             "{2}{}{Игры и ИГРОКИ}\r\n"
             "{3}{}{Ёлка}\r\n"
             "{4}{}{Конец игры}\r\n"
             "{GAME_5}{}{Пауза}\r\n",
             "{1}{}{Нова игра}\r\n"
             "{2}{}{Игрите и играчите}\r\n"
             "{3}{}{Елха}\r\n"
             "{4}{}{Край на игра, игра}\r\n"
             "{GAME_5}{}{Пауза}\r\n");
    }

    void search(const QString& text, bool wholeWords) {
        // The option is set before Return starts the search, so the one search that is waited for
        // uses both the new text and the new option.
        find<QCheckBox>("searchWholeWords")->setChecked(wholeWords);
        auto* field = find<QLineEdit>("searchField");
        field->setFocus();
        field->clear();
        type(text);
        press(Qt::Key_Return);
        settle();
    }
};

TEST_F(TranslateTextsTest, TheSearchFindsKeysOriginalsAndTranslationsInAnyCaseAndWholeWordsAsAsked) {
    // The text is matched as one phrase: "пауза" and "конец" both occur, but in different entries,
    // so the last case finds nothing. As a whole word "игры" leaves out entry 1, while "игр" is
    // only ever part of a longer word.
    const struct {
        const char16_t* text;
        bool wholeWords;
        std::vector<std::string> keys;
    } cases[] = {
        {u"ИГРА", false, {"1", "2", "4"}},     // "игра" in originals and translations ("играчите")
        {u"игр", false, {"1", "2", "4"}},      // "Игры", "ИГРОКИ", "Игрите", …
        {u"игр", true, {}},                    // never a word of its own
        {u"игры", true, {"2", "4"}},           // "Игры" at the start, "игры" at the end
        {u"ёлка", false, {"3"}},               // Ё folds to ё
        {u"game", false, {"GAME_5"}},          // a key
        {u"пауза конец", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        search(QString::fromUtf16(c.text), c.wholeWords);
        EXPECT_EQ(listedKeys(), c.keys);
        if (!c.keys.empty()) {
            // The first entry found becomes the current one.
            EXPECT_EQ(currentKey(), c.keys.front());
        }
    }
    // An empty search lifts the restriction and lists all five entries again.
    search({}, false);
    EXPECT_EQ(listedKeys().size(), 5U);
}

TEST_F(TranslateTextsTest, ReplaceShowsTheEntriesItWillChangeAndIsUndoneInOneStep) {
    press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(find<QWidget>("replaceBar")->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), find<QLineEdit>("replaceFind"));
    type(QStringLiteral(u"игра"));
    find<QLineEdit>("replaceWith")->setText(QStringLiteral(u"партия"));
    find<QCheckBox>("replaceWholeWords")->setChecked(true);
    const ui::RowView* preview = find<ui::RowView>("replacePreview");
    // The preview is gathered in the background, and the button is enabled once it is complete.
    // Reading the rows earlier could catch only part of them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QPushButton>("replaceAll")->isEnabled(); }, 5000));
    // Entry 2 stays out because "играчите" merely begins with the word. Entry 4 has the word twice
    // but counts once, since rows and count are of entries, not of places.
    ASSERT_EQ(preview->rowCount(), 2U);
    EXPECT_EQ(preview->rowText(0), QStringLiteral(u"{1}  Нова игра  →  Нова партия"));
    EXPECT_EQ(preview->rowText(1), QStringLiteral(u"{4}  Край на игра, игра  →  Край на партия, партия"));
    EXPECT_EQ(find<QLabel>("replaceCount")->text(), QStringLiteral("Entries it will change: 2"));

    const std::string before = ReadBytes(translationPath);
    find<QPushButton>("replaceAll")->click();
    settle();
    // Entries are counted from 0 here, so 0 is {1}, 1 is {2} and 3 is {4}.
    const auto translationOf = [this](std::size_t entry) { return window.entries()->translation(entry); };
    EXPECT_EQ(translationOf(0), "Нова партия");
    EXPECT_EQ(translationOf(1), "Игрите и играчите");
    EXPECT_EQ(translationOf(3), "Край на партия, партия");
    // The preview is worked out again after the replacement, and no translation has the whole word
    // any more.
    EXPECT_EQ(preview->rowCount(), 0U);

    // Escape gives the focus back to the editor, where the undo key is pressed next.
    press(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), editor());
    // One undo brings back both entries, including {4}, which is not the one in the editor. The
    // session then counts as unmodified, as its texts are those of the file again.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(translationOf(0), "Нова игра");
    EXPECT_EQ(translationOf(3), "Край на игра, игра");
    EXPECT_FALSE(window.entries()->modified());
    EXPECT_EQ(editor()->text(), QStringLiteral(u"Нова игра"));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(translationOf(3), "Край на партия, партия");
    // Replacing, undoing and redoing change the session alone; the file is written by a save.
    EXPECT_EQ(ReadBytes(translationPath), before);
}

// Replace all is offered only for a preview that has looked through every translation.
TEST(ReplaceBarTest, ReplaceAllWaitsForTheWholePreview) {
    // The button needs a text to find, at least one entry and a finished preview. Each of the
    // first three cases lacks one of these, and the last has them all. An unfinished preview says
    // how many entries it has so far, and an empty text shows no label, even for a finished
    // preview.
    const struct {
        const char* find;
        std::size_t count;
        bool complete;
        bool offered;
        const char* label;
    } cases[] = {
        {"", 0, true, false, ""},
        {"игра", 2, false, false, "Looking through the translations… entries so far: 2"},
        {"игра", 0, true, false, "Entries it will change: 0"},
        {"игра", 2, true, true, "Entries it will change: 2"},
    };
    ui::ReplaceBar bar;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.find) + " " + std::to_string(c.count) +
                     (c.complete ? " complete" : " so far"));
        // The text is set before the preview arrives, since the label and the button depend on
        // both.
        bar.findChild<QLineEdit*>(QStringLiteral("replaceFind"))->setText(QString::fromUtf8(c.find));
        bar.setPreview(
            c.count, [](std::uint64_t) { return QStringLiteral("row"); }, c.complete);
        EXPECT_EQ(bar.findChild<QPushButton*>(QStringLiteral("replaceAll"))->isEnabled(), c.offered);
        EXPECT_EQ(bar.findChild<QLabel*>(QStringLiteral("replaceCount"))->text(), QString::fromUtf8(c.label));
    }
}

TEST_F(TranslateWindowTest, ReplaceAllPassesOverAnEntryLockedByAContinuedLine) {
    // The translation of entry 2 runs on into a second line, which locks it. Its text matches the
    // search as well as entry 1 does, so the lock is the only reason it is left out.
    open("{1}{}{Новая игра}\r\n{2}{}{Конец игры}\r\n",
         "{1}{}{Нова игра}\r\n{2}{}{Край на игра}\r\n и още\r\n");
    press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), find<QLineEdit>("replaceFind"));
    type(QStringLiteral(u"игра"));
    find<QLineEdit>("replaceWith")->setText(QStringLiteral(u"партия"));
    const ui::RowView* preview = find<ui::RowView>("replacePreview");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QPushButton>("replaceAll")->isEnabled(); }, 5000));
    ASSERT_EQ(preview->rowCount(), 1U);
    EXPECT_EQ(preview->rowText(0), QStringLiteral(u"{1}  Нова игра  →  Нова партия"));
    find<QPushButton>("replaceAll")->click();
    settle();
    EXPECT_EQ(window.entries()->translation(0), "Нова партия");
    // The session shows only the first line of the continued text, and that is unchanged.
    EXPECT_EQ(window.entries()->translation(1), "Край на игра");
}

TEST_F(TranslateWindowTest, ACharacterTheCodePageLacksIsUnderlinedAndTheSaveRefusedUntilSubstituted) {
    open(kOriginal, kTranslation);
    const std::string before = ReadBytes(translationPath);
    type(QStringLiteral(u" — ok"));
    const QString text = editor()->text();
    // "Нова игра" has 9 characters and a space follows, so the dash is at index 10. The mark uses
    // this index, while the finding shown to the user counts from 1 and says character 11.
    const int dash = static_cast<int>(text.indexOf(QChar(0x2014)));
    ASSERT_EQ(editor()->marks(),
              (QList<ui::TranslationEditor::Mark>{{ui::TranslationEditor::Mark::Kind::Unencodable, dash, 1}}));
    // The underline is a format of the text's layout and not part of the document, so it never
    // becomes part of the translation. Its range must cover the same place as the mark.
    const QList<QTextLayout::FormatRange> formats = editor()->document()->firstBlock().layout()->formats();
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats[0].start, dash);
    EXPECT_EQ(formats[0].format.underlineStyle(), QTextCharFormat::WaveUnderline);
    auto* findings = find<QListWidget>("findingsList");
    ASSERT_EQ(findings->count(), 1);
    EXPECT_TRUE(findings->item(0)->text().startsWith(QStringLiteral(u"unencodable: — U+2014 (character 11)")))
        << findings->item(0)->text().toStdString();
    EXPECT_TRUE(findings->item(0)->text().endsWith(QStringLiteral(u"substitute: “-”")));
    // Findings are kept as a mask with a bit for each check, and this tests the bit of the
    // unencodable one.
    EXPECT_NE(window.findingsOf(*window.currentEntry()) & ui::MaskOf(ui::kUnencodableCheck), 0U);

    // The answer no declines what the save offers, so the file keeps its bytes and the edit stays
    // unsaved in the session.
    dialogs.questionAnswers.push_back(false);
    press(Qt::Key_S, Qt::ControlModifier);
    settle();
    ASSERT_EQ(dialogs.questions.size(), 1U);
    EXPECT_EQ(dialogs.questions[0].text, QStringLiteral(u"“translation.msg” was not saved."));
    EXPECT_TRUE(dialogs.questions[0].detail.contains(QStringLiteral(u"— U+2014"))) << dialogs.questions[0].detail.toStdString();
    EXPECT_EQ(ReadBytes(translationPath), before);
    EXPECT_TRUE(window.entries()->modified());

    QMenu menu;
    const QList<QAction*> corrections = editor()->correctionsAt(dash, &menu);
    ASSERT_EQ(corrections.size(), 1);
    EXPECT_EQ(corrections[0]->text(), QStringLiteral(u"Replace “—” with “-”"));
    corrections[0]->trigger();
    EXPECT_EQ(editor()->text(), QStringLiteral(u"Нова игра - ok"));
    EXPECT_TRUE(editor()->marks().isEmpty());
    press(Qt::Key_S, Qt::ControlModifier);
    settle();
    // Still the one question from before: with the dash replaced, the second save had nothing to
    // ask.
    EXPECT_EQ(dialogs.questions.size(), 1U);
    // Entries 2 and 4 were never translated, and a save adds no empty lines for them.
    EXPECT_EQ(ReadBytes(translationPath), InCodePage("{1}{}{Нова игра - ok}\r\n"
                                                     "{3}{}{Изход}\r\n"
                                                     "{5}{}{Гориво: %d}\r\n",
                                                     CodePage::Dos866));
    EXPECT_FALSE(window.entries()->modified());
}

// Another program wrote the translation meanwhile: a save must not write over it, and reading it again
// keeps what was typed here.
TEST_F(TranslateWindowTest, AFileChangedOnDiskIsNotWrittenOverAndIsReadAgainWithTheEdits) {
    open(kOriginal, kTranslation);
    press(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    type(QStringLiteral(u"Зареди игра"));
    // The other program's version has an extra entry 6, so both a lost entry and a lost edit would
    // show in the final bytes.
    const std::string theirs = InCodePage("{1}{}{Нова игра}\r\n{3}{}{Изход}\r\n{5}{}{Гориво: %d}\r\n{6}{}{Ново}\r\n",
                                          CodePage::Dos866);
    WriteBytes(translationPath, theirs);

    // The answer yes has the file read again. That save writes nothing, and the typed text is put
    // on top of what was read, so the session still counts as modified.
    dialogs.questionAnswers.push_back(true);
    press(Qt::Key_S, Qt::ControlModifier);
    settle();
    ASSERT_EQ(dialogs.questions.size(), 1U);
    EXPECT_EQ(dialogs.questions[0].text, QStringLiteral(u"“translation.msg” was changed on disk since it was read."));
    EXPECT_EQ(ReadBytes(translationPath), theirs);
    EXPECT_EQ(currentKey(), "2");
    EXPECT_EQ(editor()->text(), QStringLiteral(u"Зареди игра"));
    EXPECT_TRUE(window.entries()->modified());

    // The session now knows the file as it is on disk, so this save goes through without a
    // question. It puts entry 2 between 1 and 3 and keeps the foreign entry 6.
    press(Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_EQ(dialogs.questions.size(), 1U);
    EXPECT_EQ(ReadBytes(translationPath),
              InCodePage("{1}{}{Нова игра}\r\n{2}{}{Зареди игра}\r\n{3}{}{Изход}\r\n{5}{}{Гориво: %d}\r\n{6}{}{Ново}\r\n",
                         CodePage::Dos866));
}

TEST_F(TranslateWindowTest, ClosingWithUnsavedEditsAsksToSaveDiscardOrCancel) {
    using Choice = ui::Dialogs::SaveChoice;
    const std::string saved = InCodePage("{1}{}{Нова игра!}\r\n{3}{}{Изход}\r\n{5}{}{Гориво: %d}\r\n", CodePage::Dos866);
    // Cancel comes last because it leaves the window open with its edit, which the check after the
    // loop relies on.
    const struct {
        const char* what;
        Choice choice;
        bool closed;
        bool written;
    } cases[] = {
        {"save", Choice::Save, true, true},
        {"discard", Choice::Discard, true, false},
        {"cancel", Choice::Cancel, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before may have closed the window. Opening writes both files afresh, so each
        // round starts from the same bytes and the same single edit.
        window.show();
        open(kOriginal, kTranslation);
        editor()->setFocus();
        type(QStringLiteral("!"));
        dialogs.saveChoices.push_back(c.choice);
        window.close();
        settle();
        // The questions pile up over the rounds, so the latest one is looked at.
        EXPECT_EQ(dialogs.saveQuestions.back().text, QStringLiteral(u"Save the changes to “translation.msg”?"));
        EXPECT_EQ(window.isVisible(), !c.closed);
        EXPECT_EQ(ReadBytes(translationPath) == saved, c.written);
        if (!c.written) {
            EXPECT_EQ(ReadBytes(translationPath), InCodePage(kTranslation, CodePage::Dos866));
        }
        // Nothing thrown away or saved is offered again.
        if (c.closed) {
            // A new session on the same files finds the edits an earlier one left behind. None may
            // remain after a save or a discard, or the next start would offer them again.
            ui::SessionEntries again(originalPath, translationPath, {});
            EXPECT_EQ(again.recoverableCount(), 0U);
        }
    }
    EXPECT_TRUE(window.entries()->modified());
}

TEST_F(TranslateWindowTest, EditsLeftUnsavedByAnEndedSessionAreOfferedBack) {
    open(kOriginal, kTranslation);
    type(QStringLiteral(" 1"));
    press(Qt::Key_Down, Qt::ControlModifier);
    type(QStringLiteral(u"Зареди"));
    // Leaving entry 2 hands its text to the session, so both edits are there for the second window
    // to find. The first window stays open with them throughout.
    press(Qt::Key_Up, Qt::ControlModifier);
    // A second window on the pair, as after the program ended with these edits unsaved.
    {
        ScriptedDialogs laterDialogs;
        // Queued before openPair(), since the offer to restore is made while the pair is being
        // opened.
        laterDialogs.questionAnswers.push_back(true);
        ui::TranslateWindow later(laterDialogs);
        ASSERT_TRUE(later.openPair(QString::fromStdString(originalPath.string()),
                                   QString::fromStdString(translationPath.string())));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !later.busy(); }, 20000));
        ASSERT_EQ(laterDialogs.questions.size(), 1U);
        // The number is of edited entries, here 1 and 2, not of the keys typed.
        EXPECT_EQ(laterDialogs.questions[0].text,
                  QStringLiteral(u"Edits of “translation.msg” left unsaved when Lexmeld last ended: 2. Restore them?"));
        EXPECT_EQ(later.entries()->translation(0), "Нова игра 1");
        EXPECT_EQ(later.entries()->translation(1), "Зареди");
        EXPECT_TRUE(later.entries()->modified());
        // The restored edits count as unsaved, so closing this window asks as well and needs its
        // own answer.
        laterDialogs.saveChoices.push_back(ui::Dialogs::SaveChoice::Discard);
        later.close();
    }
}

// The original changed since the translation was made: what changed is shown where it is translated.
TEST_F(TranslateWindowTest, AnEntryWhoseOriginalChangedShowsTheChangedWords) {
    // Entry 3 reads "Выход" in the previous original and "Выход из игры" in the present one, and
    // that difference alone puts it up for review. Entry 1 is the same in both and stays out of
    // the list.
    WriteBytes(dir / "previous.msg", InCodePage("{1}{}{Новая игра}\r\n{3}{}{Выход}\r\n", CodePage::Dos866));
    WriteBytes(originalPath, InCodePage("{1}{}{Новая игра}\r\n{3}{}{Выход из игры}\r\n", CodePage::Dos866));
    WriteBytes(translationPath, InCodePage("{1}{}{Нова игра}\r\n{3}{}{Изход}\r\n", CodePage::Dos866));
    // The window is opened directly because the fixture's openFiles() passes no previous original.
    ASSERT_TRUE(window.openPair(QString::fromStdString(originalPath.string()),
                                QString::fromStdString(translationPath.string()),
                                QString::fromStdString((dir / "previous.msg").string())));
    settle();
    press(Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(listedKeys(), std::vector<std::string>{"3"});
    const QLabel* change = find<QLabel>("originalChange");
    EXPECT_TRUE(change->isVisibleTo(&window));
    // Words that stayed are plain and added ones are bold and green. The space before the first
    // added word counts as part of the addition.
    EXPECT_EQ(change->text(), QStringLiteral(u"Выход<b style=\"color:#1e8449\"> из игры</b>"));
    press(Qt::Key_Return);
    EXPECT_EQ(window.entries()->state(*window.currentEntry()), EntryState::Translated);
    EXPECT_FALSE(change->isVisibleTo(&window)) << "a reviewed entry shows no change";
}

// With the Russian dictionary chosen, the editor underlines what Hunspell does not know, offers its
// suggestions, and a word added to the dictionary is kept in the user's own words.
TEST_F(TranslateWindowTest, TheChosenDictionaryUnderlinesUnknownWordsAndKeepsAddedOnes) {
    // The result depends on the dictionaries of the machine, so the test is skipped where the
    // Russian one is not installed.
    const std::vector<std::string> installed = ui::DictionaryChecker::installed();
    if (std::find(installed.begin(), installed.end(), "ru_RU") == installed.end()) {
        GTEST_SKIP() << "no ru_RU Hunspell dictionary (Debian hunspell-ru)";
    }
    open(kOriginal, kTranslation);
    trigger("dictionary_ru_RU");
    ASSERT_TRUE(dialogs.messages.empty());
    press(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    type(QStringLiteral(u"Загрузить игрру"));
    using Mark = ui::TranslationEditor::Mark;
    // "Загрузить" has 9 letters and a space follows, so the misspelled "игрру" starts at 10 and is
    // 5 long. The first word is known and gets no mark.
    ASSERT_EQ(editor()->marks(), (QList<Mark>{{Mark::Kind::Misspelled, 10, 5}}));
    QMenu menu;
    // Any position within the word will do; 11 is its second letter.
    const QList<QAction*> corrections = editor()->correctionsAt(11, &menu);
    // At least one suggestion is expected besides the action that adds the word, which comes last.
    ASSERT_GE(corrections.size(), 2);
    QStringList offered;
    for (const QAction* action : corrections) {
        offered << action->text();
    }
    EXPECT_TRUE(offered.contains(QStringLiteral(u"игру"))) << offered.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(corrections.back()->text(), QStringLiteral(u"Add “игрру” to the dictionary"));
    corrections.back()->trigger();
    EXPECT_TRUE(editor()->marks().isEmpty());
    // The word is written at once, on a line of its own, into the data folder that the fixture set
    // up for the test.
    EXPECT_TRUE(ReadBytes(dir / "state" / "data" / "lexmeld" / "personal-words.txt").ends_with("\nигрру\n"));

    // This action turns the spelling check off, so the next misspelled word gets no mark until a
    // dictionary is chosen again.
    trigger("dictionary");
    type(QStringLiteral(u" сейчаз"));
    EXPECT_TRUE(editor()->marks().isEmpty()) << "no dictionary, no underline";
    trigger("dictionary_ru_RU");
    // "Загрузить игрру" takes 15 characters and a space follows, so "сейчаз" starts at 16 and is 6
    // long. The text typed while the check was off is marked as soon as the dictionary is back.
    EXPECT_EQ(editor()->marks(), (QList<Mark>{{Mark::Kind::Misspelled, 16, 6}})) << "the added word is known again";
}

}  // namespace
}  // namespace lexmeld::testing
