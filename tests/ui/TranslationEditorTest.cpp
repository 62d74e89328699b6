/*
 * Tests how the translation editor marks unknown words and characters its code page lacks, which
 * corrections it offers at a position, and what typing and pasting may put into the text. The
 * fixture gives the editor a small stub dictionary and the Win1251 code page before a test sets
 * any text. Marks and actions are then read back by character position, and triggering an action
 * is expected to change the text or the dictionary, after which the marks are read again.
 */
#include "ui/TranslationEditor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "ui/workspace/SpellChecker.h"

namespace lexmeld::testing {
namespace {

using Mark = ui::TranslationEditor::Mark;

/// A dictionary of a few words, offering "игра" for any word it does not know. Its words are runs of
/// two letters or more not right after a "%".
class FewWords : public ui::SpellChecker {
public:
    std::vector<ui::MisspelledWord> misspellings(std::u32string_view text) override {
        std::vector<ui::MisspelledWord> words;
        // The loop has no step of its own: a non-letter advances by one and a word advances to its
        // end, so both paths move forward and an empty text gives an empty list.
        for (std::size_t at = 0; at < text.size();) {
            if (!QChar::isLetter(text[at])) {
                ++at;
                continue;
            }
            const std::size_t start = at;
            while (at < text.size() && QChar::isLetter(text[at])) {
                ++at;
            }
            const std::u32string_view word = text.substr(start, at - start);
            // Testing start first keeps the look-back inside the text when a word begins at index
            // 0.
            const bool directive = start > 0 && text[start - 1] == U'%';
            // The dictionary holds UTF-8 strings, so the UTF-32 slice is converted before the
            // lookup. The lookup is exact, case included: "Нова" is known but "нова" would be
            // reported.
            if (!directive && word.size() > 1 &&
                !known.contains(QString::fromUcs4(word.data(), static_cast<qsizetype>(word.size())).toStdString())) {
                words.push_back({start, word.size()});
            }
        }
        return words;
    }
    // The fixed order matters, because the menu test expects the corrections in this same order.
    std::vector<std::string> suggestions(std::string_view /*word*/) override { return {"игра", "игри"}; }
    // Stores the word as given, so the next call of misspellings() finds it in the set and stops
    // reporting it.
    void addToDictionary(std::string_view word) override { known.insert(std::string(word)); }

    std::set<std::string> known{"Нова", "игра"};
};

/// The editor with what a paste or a drop hands it reachable.
class PastingEditor : public ui::TranslationEditor {
public:
    using TranslationEditor::insertFromMimeData;
};

class TranslationEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        editor.setCodePage(CodePage::Win1251);
        editor.setSpellChecker(&words);
        editor.show();
    }

    QList<QAction*> correctionsAt(int position) { return editor.correctionsAt(position, &menu); }

    // Declared before the editor, which receives its address in SetUp(): members are destroyed in
    // reverse order, so the dictionary outlives the editor.
    FewWords words;
    PastingEditor editor;
    QMenu menu;
};

TEST_F(TranslationEditorTest, AnUnknownWordIsUnderlinedAndCorrectedFromTheMenu) {
    // By index, "Нова" takes 0 to 3, the blank 4, "игар" 5 to 8 and the next blank 9, which gives
    // the mark {5, 4} and the positions asked about below.
    editor.setText(QStringLiteral(u"Нова игар и %s"));
    // "и" is too short to be asked about, and the "s" of "%s" is no word.
    ASSERT_EQ(editor.marks(), (QList<Mark>{{Mark::Kind::Misspelled, 5, 4}}));
    EXPECT_TRUE(correctionsAt(0).isEmpty());
    // The blanks either side of the word are not part of it.
    EXPECT_TRUE(correctionsAt(4).isEmpty());
    EXPECT_TRUE(correctionsAt(9).isEmpty());

    const QList<QAction*> corrections = correctionsAt(6);
    // Two suggestions from the stub plus the entry that adds the word; the assertion stops the
    // test before a shorter list is indexed.
    ASSERT_EQ(corrections.size(), 3);
    EXPECT_EQ(corrections[0]->text(), QStringLiteral(u"игра"));
    EXPECT_EQ(corrections[1]->text(), QStringLiteral(u"игри"));
    EXPECT_EQ(corrections[2]->text(), QStringLiteral(u"Add “игар” to the dictionary"));
    corrections[0]->trigger();
    EXPECT_EQ(editor.text(), QStringLiteral(u"Нова игра и %s"));
    EXPECT_TRUE(editor.marks().isEmpty());
    // The correction is a single undo step, so one undo brings the misspelling back.
    editor.undo();
    EXPECT_EQ(editor.text(), QStringLiteral(u"Нова игар и %s"));
}

TEST_F(TranslationEditorTest, AWordAddedToTheDictionaryIsNoLongerUnderlined) {
    editor.setText(QStringLiteral(u"Нова игар, игар"));
    ASSERT_EQ(editor.marks().size(), 2);
    // The add entry comes last in the list, hence back(). Adding the word once must clear both
    // marks, so the whole text has to be checked again and not just the word at position 6.
    correctionsAt(6).back()->trigger();
    EXPECT_TRUE(words.known.contains("игар"));
    EXPECT_TRUE(editor.marks().isEmpty());
}

TEST_F(TranslationEditorTest, ACharacterTheCodePageLacksIsMarkedBesideAMisspelling) {
    // The ellipsis exists in Win1251 and the arrow does not, so of the two only the arrow at index
    // 5 is marked at first.
    editor.setText(QStringLiteral(u"игар → игра…"));
    EXPECT_EQ(editor.marks(), (QList<Mark>{{Mark::Kind::Misspelled, 0, 4}, {Mark::Kind::Unencodable, 5, 1}}));
    const QList<QAction*> arrow = correctionsAt(5);
    ASSERT_EQ(arrow.size(), 1);
    EXPECT_FALSE(arrow[0]->isEnabled()) << "no substitute for an arrow";
    // Changing the code page must recompute the marks with no edit of the text: the misspelling,
    // the arrow and now the ellipsis make three.
    editor.setCodePage(CodePage::Dos866);
    EXPECT_EQ(editor.marks().size(), 3) << "the ellipsis is not in CP866";
}

// A translation is one line of the file, whose shape braces would change.
TEST_F(TranslationEditorTest, ReturnAcceptsAndBracesAndLineBreaksNeverReachTheText) {
    QSignalSpy accepted(&editor, &ui::TranslationEditor::acceptRequested);
    QSignalSpy refused(&editor, &ui::TranslationEditor::refused);
    editor.setFocus();
    // The two letters get through and the two braces are turned away one by one, which accounts
    // for the count of two refusals below.
    QTest::keyClicks(&editor, QStringLiteral("a{b}"));
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(editor.text(), QStringLiteral("ab"));
    EXPECT_EQ(accepted.size(), 2);
    EXPECT_EQ(refused.size(), 2);

    QMimeData pasted;
    // Holds the three kinds of line break. "\r\n" must count as one break and become one blank, or
    // the result would show two blanks between "c" and "d".
    pasted.setText(QStringLiteral("c\r\nd\ne\rf"));
    editor.insertFromMimeData(&pasted);
    EXPECT_EQ(editor.text(), QStringLiteral("abc d e f"));
    pasted.setText(QStringLiteral("{x}"));
    // A paste with braces is dropped whole; the "x" between them does not get in either.
    editor.insertFromMimeData(&pasted);
    EXPECT_EQ(editor.text(), QStringLiteral("abc d e f"));

    editor.setBracesAllowed(true);
    editor.insertFromMimeData(&pasted);
    EXPECT_EQ(editor.text(), QStringLiteral("abc d e f{x}"));
}

}  // namespace
}  // namespace lexmeld::testing
