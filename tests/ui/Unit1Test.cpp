/*
 * Drives the application's main window through its real widgets, found by object name, and
 * compares what they show and what the form reports with fixed expectations. The layout tests read
 * geometry, captions and tab order, and the caption tests repeat their measurements in each
 * shipped language. The slot tests put a name into one of the two source fields and read back the
 * buffer, the tooltip and the proposed save name. Loading runs in the background, so typing,
 * tabbing or browsing is followed by settle() before a loaded buffer is read. File dialogs are
 * scripted: an answer is queued before the click that opens the dialog, and the request is
 * inspected afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "preprocess/CodePageTables.h"
#include "tests/ui/Form1Fixture.h"
#include "tests/ui/TranslateFixture.h"
#include "ui/OutputView.h"
#include "ui/LengthLimitDialog.h"
#include "ui/TranslateWindow.h"

namespace lexmeld::testing {
namespace {

using Unit1Test = Form1Fixture;

TEST_F(Unit1Test, StartsWithTheDefaults) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lexmeld 1.0"));
    // Equal minimum and maximum sizes keep the window from being resized, which the fixed pixel
    // positions checked in the next test depend on.
    EXPECT_EQ(form.minimumSize(), QSize(401, 416));
    EXPECT_EQ(form.maximumSize(), QSize(401, 416));

    const struct {
        const char* name;
        bool checked;
    } boxes[] = {{"CheckBox5", false}, {"CheckBox7", false}, {"CheckBox14", false},
                 {"CheckBox8", false}, {"CheckBox6", false}, {"CheckBox4", true},
                 {"CheckBox1", false}, {"CheckBox2", false}, {"CheckBox3", true}};
    for (const auto& box : boxes) {
        // The trace puts the control's name into a failure message, since all rows share the same
        // expectation line.
        SCOPED_TRACE(box.name);
        EXPECT_EQ(find<QCheckBox>(box.name)->isChecked(), box.checked);
    }
    const auto items = find<QGroupBox>("RadioGroup1")->findChildren<QRadioButton*>();
    // This has to be an assertion that stops the test, because items[0] is read right after it.
    ASSERT_EQ(items.size(), 7);
    EXPECT_TRUE(items[0]->isChecked());
    // The checked item 0 and the option must agree, so a fresh form converts nothing.
    EXPECT_EQ(form.preprocessOptions().codePage, CodePageConversion::None);
    EXPECT_TRUE(find<QLineEdit>("MaskEdit1")->text().isEmpty());
    EXPECT_TRUE(find<QLineEdit>("MaskEdit2")->text().isEmpty());
    EXPECT_EQ(find<QProgressBar>("ProgressBar1")->value(), 0);
    EXPECT_TRUE(find<ui::OutputView>("RichEdit3")->toPlainText().isEmpty());
    EXPECT_TRUE(fieldEdit("FilenameEdit1")->text().isEmpty());
    EXPECT_TRUE(fieldEdit("FilenameEdit2")->text().isEmpty());
    EXPECT_TRUE(form.firstSource().empty());
    EXPECT_TRUE(form.secondSource().empty());
    EXPECT_TRUE(form.output().empty());
    EXPECT_FALSE(about.isVisible());
}

// The rectangles are relative to each control's parent, not to the window, which is why CheckBox5
// and CheckBox4 can both stand at (8, 16). Moving a control into another parent changes its
// numbers even if it looks the same on screen.
TEST_F(Unit1Test, ControlsSitAtTheirPlacesWithTheirCaptions) {
    const struct {
        const char* name;
        QRect geometry;
        const char16_t* caption;
    } controls[] = {
        {"Label1", {8, 8, 74, 13}, u"First source file"},
        {"FilenameEdit1", {8, 24, 193, 21}, nullptr},
        {"Button1", {208, 24, 75, 21}, u"PreProcess"},
        {"Label2", {8, 48, 90, 13}, u"Second source file"},
        {"FilenameEdit2", {8, 64, 193, 21}, nullptr},
        {"Button4", {208, 64, 75, 21}, u"PreProcess"},
        {"Button3", {296, 16, 97, 70}, u"Combine"},
        {"Button2", {379, 1, 14, 14}, u"?"},
        {"GroupBox1", {8, 88, 201, 137}, u"Preprocess Options"},
        {"CheckBox5", {8, 16, 81, 17}, u"Fargus"},
        {"CheckBox7", {8, 40, 81, 17}, u"RUS; 7Wolf"},
        {"CheckBox14", {8, 64, 116, 17}, u"ёЁ = еЕ (win1251)"},
        {"CheckBox8", {8, 88, 113, 17}, u"Х = Ё (win1251)"},
        {"CheckBox6", {8, 112, 113, 17}, u"Replace"},
        {"MaskEdit1", {120, 108, 33, 21}, nullptr},
        {"Label3", {152, 112, 6, 13}, u"="},
        {"MaskEdit2", {160, 108, 33, 21}, nullptr},
        {"RadioGroup1", {216, 88, 177, 137}, u"CodePage Converting"},
        {"GroupBox2", {8, 232, 385, 41}, u"Combining Options"},
        {"CheckBox4", {8, 16, 89, 17}, u"Combine files"},
        {"CheckBox1", {96, 16, 87, 17}, u"Add {xxx}{}{}"},
        {"CheckBox2", {184, 16, 96, 17}, u"Add empty line"},
        {"CheckBox3", {280, 16, 103, 17}, u"Add comment #"},
        {"ProgressBar1", {8, 280, 385, 17}, nullptr},
        {"RichEdit3", {8, 304, 385, 105}, nullptr},
        {"RichEdit1", {192, 0, 33, 17}, nullptr},
        {"RichEdit2", {232, 0, 25, 17}, nullptr},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        const QWidget* widget = find<QWidget>(control.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), control.geometry);
        // A null caption marks a control without a fixed text; just its place is compared.
        if (control.caption == nullptr) {
            continue;
        }
        const QString caption = QString::fromUtf16(control.caption);
        // The kind of the control decides which property holds its caption. A captioned control of
        // another kind needs a branch of its own here before its text is compared.
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            EXPECT_EQ(label->text(), caption);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), caption);
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            EXPECT_EQ(group->title(), caption);
        }
    }
    // The form is not shown in this test, so isVisible() would be false for every control.
    // isVisibleTo() tells whether the control would appear once the form does.
    EXPECT_FALSE(find<QWidget>("RichEdit1")->isVisibleTo(&form));
    EXPECT_FALSE(find<QWidget>("RichEdit2")->isVisibleTo(&form));
    EXPECT_TRUE(find<QPushButton>("Button3")->font().bold());
    // pixelSize() is -1 for a font sized in points, so this also requires the size to be set in
    // pixels, like the layout around it.
    EXPECT_EQ(find<QPushButton>("Button3")->font().pixelSize(), 16);
}

// The radio buttons, the text table and the enumerators are parallel lists joined by position:
// item 3 shows text 3 and selects the conversion whose value is 3. A new code page has to go into
// the same place in each of them.
TEST_F(Unit1Test, RadioItemsCarryTheCodePageTextsAndFeedTheOptions) {
    const auto items = find<QGroupBox>("RadioGroup1")->findChildren<QRadioButton*>();
    // Stops before the loop could index past the end of the text table.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(kCodePageItemTexts.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->text(), QString::fromUtf8(kCodePageItemTexts[static_cast<std::size_t>(i)]));
        items[i]->click();
        EXPECT_EQ(form.preprocessOptions().codePage, static_cast<CodePageConversion>(i));
    }
}

// Switches on one box at a time and looks at all four options, so crossed wiring is caught as well
// as missing wiring. For CheckBox7, sevenWolf has to be true and the other three false.
TEST_F(Unit1Test, EachRepairBoxFeedsItsOwnOption) {
    const struct {
        const char* box;
        bool PreprocessOptions::*option;
    } cases[] = {{"CheckBox5", &PreprocessOptions::fargus},
                 {"CheckBox7", &PreprocessOptions::sevenWolf},
                 {"CheckBox14", &PreprocessOptions::yoToYe},
                 {"CheckBox8", &PreprocessOptions::khaToYo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QTest::mouseClick(find<QCheckBox>(c.box), Qt::LeftButton);
        const PreprocessOptions options = form.preprocessOptions();
        for (const auto& other : cases) {
            // Comparing the member pointers gives the expected value: true for the row being
            // tested, false for the rest.
            EXPECT_EQ(options.*other.option, other.option == c.option) << other.box;
        }
        // A second click unchecks the box, so that the next row starts with all four off.
        QTest::mouseClick(find<QCheckBox>(c.box), Qt::LeftButton);
    }
}

TEST_F(Unit1Test, ReplaceFieldsAcceptAtMostThreeDecimalDigits) {
    for (const char* name : {"MaskEdit1", "MaskEdit2"}) {
        SCOPED_TRACE(name);
        QLineEdit* edit = find<QLineEdit>(name);
        // Of the keys typed, 2 is taken, the letter and the minus are refused, 1 is taken, the
        // space is refused, 3 is taken and 7 is refused because three digits are already there.
        // That leaves 213.
        QTest::keyClicks(edit, QStringLiteral("2a-1 37"));
        EXPECT_EQ(edit->text(), QStringLiteral("213"));
    }
    EXPECT_EQ(form.preprocessOptions().replaceFrom, "213");
    EXPECT_EQ(form.preprocessOptions().replaceTo, "213");
}

/// Where a control's caption is drawn, in its parent's coordinates: the text of a label or a check
/// box runs to the right from where it starts, so a long one may reach into the next control.
/// Nothing for the other controls.
std::optional<QRect> captionExtent(const QWidget* widget) {
    const QFontMetrics metrics(widget->font());
    if (const auto* box = qobject_cast<const QAbstractButton*>(widget);
        box != nullptr && (qobject_cast<const QCheckBox*>(box) || qobject_cast<const QRadioButton*>(box))) {
        QStyleOptionButton option;
        // initFrom() copies the widget's general state and rectangle but knows nothing of its
        // caption, so the text is set separately.
        option.initFrom(box);
        option.text = box->text();
        // The style says where the text begins, after the indicator; the width of this rectangle
        // is not used here because the caption may be wider than it.
        const QRect text = box->style()->subElementRect(qobject_cast<const QCheckBox*>(box) != nullptr
                                                            ? QStyle::SE_CheckBoxContents
                                                            : QStyle::SE_RadioButtonContents,
                                                        &option, box);
        // The width is that of the whole text, even beyond the control's edge. A box at x = 96
        // whose text starts 20 pixels in and is 90 pixels wide gives 116 to 205, both included.
        // The "&" of a mnemonic is counted too, which can only make the extent longer.
        return QRect(widget->x() + text.left(), widget->y(), metrics.horizontalAdvance(box->text()),
                     widget->height());
    }
    // An empty label draws nothing, so it has no extent that could run into a neighbour.
    if (const auto* label = qobject_cast<const QLabel*>(widget);
        label != nullptr && !label->text().isEmpty()) {
        return QRect(widget->x(), widget->y(), metrics.horizontalAdvance(label->text()), widget->height());
    }
    return std::nullopt;
}

/// A caption as drawn: a single "&" marks the key of a mnemonic and is not drawn.
QString drawnText(QString caption) {
    // The match takes the "&" together with the character after it and keeps just that character:
    // "&Open" becomes "Open", and "A && B" becomes "A & B" because the second "&" is the kept one.
    // An "&" at the very end has nothing after it and stays.
    return caption.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
}

/// Checks that the caption of every visible control of `window` fits the control; with `laidOut`,
/// the window is laid out by layouts, which wrap a label that asks for it rather than widen it.
void ExpectNoCaptionClipped(QWidget* window, bool laidOut) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        SCOPED_TRACE(window->objectName().toStdString() + " " + widget->objectName().toStdString());
        // Hidden controls are passed over only in a window with layouts, where they need not have
        // been given a useful size. In a fixed layout they are measured like the others. A
        // wrapping label is passed over because the width of its text on one line says nothing
        // about whether it fits.
        if (laidOut) {
            const auto* label = qobject_cast<const QLabel*>(widget);
            if (!widget->isVisibleTo(window) || (label != nullptr && label->wordWrap())) {
                continue;
            }
        }
        const QFontMetrics metrics(widget->font());
        if (auto* box = qobject_cast<QAbstractButton*>(widget);
            box != nullptr && (qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box))) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            // Only the part beside the indicator is available to the caption, so the text is held
            // against this rectangle and not against the width of the whole control.
            const QRect text = box->style()->subElementRect(qobject_cast<QCheckBox*>(box) != nullptr
                                                                ? QStyle::SE_CheckBoxContents
                                                                : QStyle::SE_RadioButtonContents,
                                                            &option, box);
            EXPECT_LE(metrics.horizontalAdvance(drawnText(box->text())), text.width()) << box->text().toStdString();
            EXPECT_LE(metrics.height(), box->height());
        } else if (auto* button = qobject_cast<QPushButton*>(widget); button != nullptr) {
            // Four pixels are demanded on top of the text. On a button 75 pixels wide a caption of
            // 71 passes and one of 72 fails.
            EXPECT_LE(metrics.horizontalAdvance(drawnText(button->text())) + 4, button->width())
                << button->text().toStdString();
            EXPECT_LE(metrics.height(), button->height());
        } else if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && !label->text().isEmpty()) {
            EXPECT_LE(metrics.horizontalAdvance(drawnText(label->text())), label->width())
                << label->text().toStdString();
            // A label may be up to 3 pixels lower than the font's line height: one 13 pixels high
            // accepts a height of 16, but not 17.
            EXPECT_LE(metrics.height(), label->height() + 3);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget); group != nullptr) {
            // The title needs 16 pixels beyond its text, so a group box 201 pixels wide has room
            // for a title of at most 185.
            EXPECT_LE(metrics.horizontalAdvance(group->title()) + 16, group->width());
        }
    }
}

// Runs each of its tests once per language; the values come from the instantiation further down.
class Unit1CaptionTest : public Form1InLanguage {};

// The layout has fixed pixel sizes, so a face with wider letters than the one it was measured in,
// or a language with longer words, would cut captions off. The Translate window is laid out by
// layouts, which must give each of its captions room too: both with no pair open and with a pair
// and the replace bar.
TEST_P(Unit1CaptionTest, NoCaptionIsClipped) {
    // QFontInfo reports the font that was really found, while QFont::family() would repeat the one
    // asked for. With a substitute font the measured widths would prove nothing about the layout,
    // so the test stops.
    ASSERT_EQ(QFontInfo(form.font()).family(), QStringLiteral("Liberation Sans"))
        << "the Liberation fonts (Debian fonts-liberation) are needed";
    // Polishing lets the style settle the widgets' fonts and metrics without showing the form;
    // measuring earlier could use other values.
    form.ensurePolished();
    ExpectNoCaptionClipped(&form, false);
    ExpectNoCaptionClipped(&about, false);

    form.showTranslate();
    ui::TranslateWindow* translate = form.translateWindow();
    ASSERT_NE(translate, nullptr);
    // Layouts act on posted events, so the queue has to run before the controls have the sizes to
    // be measured. The same holds after each later change to a laid-out window.
    QCoreApplication::processEvents();
    ExpectNoCaptionClipped(translate, true);

    const JournalsInFolder journals(dir / "state");
    setField("FilenameEdit1", QString::fromStdString(write(
                                  "ru.msg", InCodePage("# Меню\r\n{1}{}{Выход}\r\n{2}{}{Игра}\r\n", CodePage::Dos866))));
    setField("FilenameEdit2", QString::fromStdString(write("bg.msg", InCodePage("{1}{}{Изход}\r\n", CodePage::Dos866))));
    form.showTranslate();
    // The pair is read in the background; entries() and the replace bar are looked at only once
    // the window is idle, with 20 seconds as the limit.
    ASSERT_TRUE(QTest::qWaitFor([translate] { return !translate->busy(); }, 20000));
    ASSERT_NE(translate->entries(), nullptr);
    translate->showReplaceBar();
    QCoreApplication::processEvents();
    ExpectNoCaptionClipped(translate, true);
    ui::LengthLimitDialog lengthLimit(LengthLimit{80, LengthUnit::Bytes}, translate);
    // show() returns at once, unlike exec(), so the test can go on to measure the open dialog.
    lengthLimit.show();
    QCoreApplication::processEvents();
    ExpectNoCaptionClipped(&lengthLimit, true);
    lengthLimit.close();
    // The answer is queued first because a question about saving would be asked inside close(),
    // when the test can no longer reply.
    dialogs.saveChoices.push_back(ui::Dialogs::SaveChoice::Discard);
    translate->close();
}

// A caption that fits its own control may still run into the next one to its right. (Controls
// whose places overlap by a pixel at their edges, as some do, are no fault of a caption.)
TEST_P(Unit1CaptionTest, NoCaptionRunsIntoAnotherControl) {
    ASSERT_EQ(QFontInfo(form.font()).family(), QStringLiteral("Liberation Sans"));
    form.ensurePolished();
    for (QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&about)}) {
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            const std::optional<QRect> caption = captionExtent(widget);
            if (!caption || !widget->isVisibleTo(window)) {
                continue;
            }
            // Siblings share a parent, so their geometry and the caption's extent are in the same
            // coordinates and can be compared directly.
            for (const QObject* sibling : widget->parentWidget()->children()) {
                // children() also returns objects that are not widgets, such as layouts; the cast
                // turns those into null and they are skipped.
                const auto* other = qobject_cast<const QWidget*>(sibling);
                if (other == nullptr || other == widget || !other->isVisibleTo(window)) {
                    continue;
                }
                const QRect place = other->geometry();
                // Two rows overlap when each starts no later than the other ends. A label covering
                // 112 to 124 is beside a field covering 108 to 128, while one covering 8 to 20 is
                // not beside a field that starts at 24.
                const bool besideIt = place.top() <= caption->bottom() && place.bottom() >= caption->top();
                // Only a neighbour that starts to the right of the caption's start can be run
                // into. If it starts at x = 184, the caption's last pixel may be at 183 at most.
                if (besideIt && place.left() > caption->left()) {
                    EXPECT_LT(caption->right(), place.left())
                        << widget->objectName().toStdString() << " runs into "
                        << other->objectName().toStdString();
                }
            }
        }
    }
}

// LanguageName supplies the last part of each test's name, so a failure tells which language it
// belongs to.
INSTANTIATE_TEST_SUITE_P(Languages, Unit1CaptionTest, ::testing::ValuesIn(ShippedLanguages()), LanguageName);

TEST_F(Unit1Test, TabVisitsTheControlsInTheirOrder) {
    form.show();
    // Without an active window there is no focus widget, and the key presses below would have no
    // target.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // One full round: the list starts with the stop after Button1 and ends with Button1 itself,
    // which shows that the order wraps. The radio group is a single stop, at its checked item.
    const char* const expected[] = {"FilenameEdit1", "FilenameEdit2",    "Button3",   "Button4",
                                    "RichEdit3",     "Button2",          "CheckBox5", "CheckBox6",
                                    "MaskEdit1",     "MaskEdit2",        "CheckBox7", "CheckBox14",
                                    "CheckBox8",     "CheckBox4",        "CheckBox1", "CheckBox2",
                                    "CheckBox3",     "RadioGroup1Item0", "Button1"};
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>("Button1"));
    for (const char* name : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The focus sits on the edit inside a FilenameEdit, while the expected name belongs to the
        // whole control, so the comparison moves up to the parent.
        if (qobject_cast<ui::FilenameEdit*>(focused->parentWidget()) != nullptr) {
            focused = focused->parentWidget();
        }
        EXPECT_EQ(focused->objectName().toStdString(), name);
    }
}

/// The two source slots: their field, and the buffer the window keeps for it.
struct SlotCase {
    const char* field;
    // Called as (form.*slot.buffer)() at each check, so one loop body serves both slots and reads
    // the buffer as it is at that moment.
    const LineBuffer& (ui::TForm1::*buffer)() const;
};

const SlotCase kSlots[] = {{"FilenameEdit1", &ui::TForm1::firstSource},
                           {"FilenameEdit2", &ui::TForm1::secondSource}};

TEST_F(Unit1Test, EmptyingAFieldClearsItsBuffer) {
    write("a.msg", "{1}{}{a}\r\n");
    for (const SlotCase& slot : kSlots) {
        SCOPED_TRACE(slot.field);
        setField(slot.field, pathOf("a.msg"));
        // Without a loaded line here, the emptiness checked below would prove nothing.
        ASSERT_EQ(lines((form.*slot.buffer)()), std::vector<std::string>{"{1}{}{a}"});
        fieldEdit(slot.field)->clear();
        // Read without settle(): clearing the field has to empty the buffer at once, not through a
        // background load.
        EXPECT_TRUE((form.*slot.buffer)().empty());
    }
}

// Both slots start from a loaded a.msg and are then given a missing name. The first keeps
// proposing a.msg, the second goes on to propose missing.msg, and neither opens a message box.
TEST_F(Unit1Test, OnlyTheSecondSlotProposesANameThatDoesNotLoad) {
    const struct {
        const char* field;
        const char* proposed;
    } cases[] = {{"FilenameEdit1", "a.msg"}, {"FilenameEdit2", "missing.msg"}};
    write("a.msg", "{1}{}{a}\r\n");
    for (const auto& slot : cases) {
        SCOPED_TRACE(slot.field);
        setField(slot.field, pathOf("a.msg"));
        ASSERT_EQ(form.proposedSaveName(), QStringLiteral("a.msg"));
        setField(slot.field, pathOf("missing.msg"));
        EXPECT_EQ(form.proposedSaveName(), QString::fromLatin1(slot.proposed));
        EXPECT_TRUE(dialogs.messages.empty());
    }
    // The failed loads leave the lines of the earlier successful ones in both buffers.
    EXPECT_EQ(lines(form.firstSource()), std::vector<std::string>{"{1}{}{a}"});
    EXPECT_EQ(lines(form.secondSource()), std::vector<std::string>{"{1}{}{a}"});
}

TEST_F(Unit1Test, FocusReloadsAChangedFile) {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct {
        // Each row's focusedBefore is the stop just ahead of its field in the tab order, so a
        // single Tab enters the field. Changing the tab order means changing these names too.
        const char* field;
        const char* focusedBefore;
        const LineBuffer& (ui::TForm1::*buffer)() const;
    } cases[] = {{"FilenameEdit1", "Button1", &ui::TForm1::firstSource},
                 {"FilenameEdit2", "FilenameEdit1", &ui::TForm1::secondSource}};
    for (const auto& slot : cases) {
        SCOPED_TRACE(slot.field);
        write("a.msg", "{1}{}{old}\r\n");
        find<QWidget>(slot.focusedBefore)->setFocus(Qt::OtherFocusReason);
        setField(slot.field, pathOf("a.msg"));
        write("a.msg", "{1}{}{new}\r\n");
        // The file on disk is already new, yet the buffer is still old; this shows that it is the
        // Tab below that brings the new text in.
        ASSERT_EQ(lines((form.*slot.buffer)()), std::vector<std::string>{"{1}{}{old}"});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        EXPECT_EQ(lines((form.*slot.buffer)()), std::vector<std::string>{"{1}{}{new}"});
    }
}

// A refresh per keystroke, each in the background: the file named last is the one that stays, even
// when a name typed on the way ("a") is a file too.
TEST_F(Unit1Test, TypingANameKeystrokeByKeystrokeEndsWithTheLastNameLoaded) {
    // On the way to the full path the field passes through the path of this file, then through
    // names such as "a.m" that do not exist. Neither a slower load of "a" nor a failed one may
    // replace the final result.
    write("a", "{1}{}{not this one}\r\n");
    write("a.msg", "{1}{}{this one}\r\n");
    for (const SlotCase& slot : kSlots) {
        SCOPED_TRACE(slot.field);
        fieldEdit(slot.field)->clear();
        QTest::keyClicks(fieldEdit(slot.field), pathOf("a.msg"));
        settle();
        EXPECT_EQ(lines((form.*slot.buffer)()), std::vector<std::string>{"{1}{}{this one}"});
        EXPECT_EQ(form.proposedSaveName(), QStringLiteral("a.msg"));
        EXPECT_TRUE(find<QWidget>(slot.field)->toolTip().startsWith(QStringLiteral("Detected: ")));
    }
}

TEST_F(Unit1Test, ANameThatDoesNotLoadKeepsTheBufferAndTheTooltipSaysWhy) {
    write("a.msg", "{1}{}{a}\r\n");
    std::filesystem::create_directory(dir / "folder");
    const struct {
        const char* what;
        QString name;
        const char* reason;
    } cases[] = {
        {"a missing file", pathOf("missing.msg"), "No such file"},
        {"a folder", pathOf("folder"), "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row first loads a good file again, so that the buffer has something to keep and the
        // tooltip has to change from success to failure.
        setField("FilenameEdit1", pathOf("a.msg"));
        setField("FilenameEdit1", c.name);
        EXPECT_EQ(lines(form.firstSource()), std::vector<std::string>{"{1}{}{a}"});
        const QString tip = find<QWidget>("FilenameEdit1")->toolTip();
        EXPECT_TRUE(tip.startsWith(QStringLiteral("Not loaded: ")) &&
                    tip.contains(QString::fromLatin1(c.reason)))
            << tip.toStdString();
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

// Focus that comes back with the window (from a dialog, another program) or from a popup menu is not
// entering the field.
TEST_F(Unit1Test, ComingBackFromAnotherWindowOrAMenuDoesNotRefreshASlot) {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    write("a.msg", "{1}{}{old}\r\n");
    setField("FilenameEdit1", pathOf("a.msg"));
    fieldEdit("FilenameEdit1")->setFocus(Qt::OtherFocusReason);
    // Entering the field may itself start a refresh. It has to finish before the file is
    // rewritten, or it could read the new text and spoil the check at the end.
    settle();
    write("a.msg", "{1}{}{new}\r\n");

    about.show();
    QApplication::setActiveWindow(&about);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The focus must really be back in the field; otherwise no focus event would have reached it
    // and the test would pass for the wrong reason.
    ASSERT_EQ(QApplication::focusWidget(), fieldEdit("FilenameEdit1"));
    QFocusEvent fromMenu(QEvent::FocusIn, Qt::PopupFocusReason);
    // sendEvent() delivers the event before it returns and does not take ownership, so the event
    // can live on the stack.
    QCoreApplication::sendEvent(fieldEdit("FilenameEdit1"), &fromMenu);
    // Checked before settle(), while a refresh that had been started could still be seen running.
    EXPECT_FALSE(form.busy());
    settle();
    EXPECT_EQ(lines(form.firstSource()), std::vector<std::string>{"{1}{}{old}"});
}

TEST_F(Unit1Test, BrowseCancelKeepsTheNameAndReloadsItsFile) {
    write("a.msg", "{1}{}{old}\r\n");
    setField("FilenameEdit1", pathOf("a.msg"));
    write("a.msg", "{1}{}{new}\r\n");
    // An empty answer stands for Cancel. It is queued before the click because the dialog is
    // opened and answered within it.
    dialogs.openAnswers.push_back(std::nullopt);
    find<ui::FilenameEdit>("FilenameEdit1")->browseButton()->click();
    settle();
    EXPECT_EQ(fieldEdit("FilenameEdit1")->text(), pathOf("a.msg"));
    EXPECT_EQ(lines(form.firstSource()), std::vector<std::string>{"{1}{}{new}"});
}

TEST_F(Unit1Test, BrowsingLoadsTheChosenFileAndProposesItsName) {
    write("b.msg", "{2}{}{b}\r\n");
    dialogs.openAnswers.push_back(pathOf("b.msg"));
    find<ui::FilenameEdit>("FilenameEdit1")->browseButton()->click();
    settle();
    // The count is asserted before the request is indexed.
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filters, (QStringList{"MSG (*.msg)", "All files (*)"}));
    EXPECT_EQ(fieldEdit("FilenameEdit1")->text(), pathOf("b.msg"));
    EXPECT_EQ(lines(form.firstSource()), std::vector<std::string>{"{2}{}{b}"});
    EXPECT_EQ(form.proposedSaveName(), QStringLiteral("b.msg"));

    dialogs.openAnswers.push_back(std::nullopt);
    find<ui::FilenameEdit>("FilenameEdit2")->browseButton()->click();
    ASSERT_EQ(dialogs.openRequests.size(), 2u);
    // Only the first field offers the MSG filter; the second lists all files from the start.
    EXPECT_EQ(dialogs.openRequests[1].filters, QStringList{"All files (*)"});
}

// The second field's dialog used to open in the program's working folder, far from the first file.
TEST_F(Unit1Test, AnEmptyFieldBrowsesWhereTheOtherFieldsFileIs) {
    std::filesystem::create_directory(dir / "en");
    std::filesystem::create_directory(dir / "ru");
    write("en/game.msg", "{1}{}{a}\r\n");
    write("ru/game.msg", "{1}{}{b}\r\n");
    const struct {
        const char* what;
        const char* browsed;
        const char* other;
        QString otherName;
        QString folder;
    } cases[] = {
        {"the second beside the first", "FilenameEdit2", "FilenameEdit1", pathOf("en/game.msg"),
         pathOf("en")},
        {"the first beside the second", "FilenameEdit1", "FilenameEdit2", pathOf("ru/game.msg"),
         pathOf("ru")},
        {"the other's folder is missing", "FilenameEdit2", "FilenameEdit1", pathOf("none/game.msg"),
         QStringLiteral(".")},
        {"the other field is empty too", "FilenameEdit1", "FilenameEdit2", QString(), QStringLiteral(".")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both fields are emptied so that no name from the previous row can decide the folder.
        fieldEdit("FilenameEdit1")->clear();
        fieldEdit("FilenameEdit2")->clear();
        setField(c.other, c.otherName);
        dialogs.openAnswers.push_back(std::nullopt);
        find<ui::FilenameEdit>(c.browsed)->browseButton()->click();
        settle();
        ASSERT_FALSE(dialogs.openRequests.empty());
        // cleanPath() removes doubled separators and "." parts, so two spellings of the same
        // folder compare equal.
        EXPECT_EQ(QDir::cleanPath(dialogs.openRequests.back().folder), QDir::cleanPath(c.folder));
        // Only the folder is borrowed from the other field; its file name must not be offered,
        // although both files here are called game.msg.
        EXPECT_TRUE(dialogs.openRequests.back().fileName.isEmpty());
    }
    // A field that names a file still opens where that file is.
    setField("FilenameEdit1", pathOf("en/game.msg"));
    // The two names lie in different folders, so opening in "ru" proves that the field's own name
    // goes before the other field's.
    setField("FilenameEdit2", pathOf("ru/game.msg"));
    dialogs.openAnswers.push_back(std::nullopt);
    find<ui::FilenameEdit>("FilenameEdit2")->browseButton()->click();
    settle();
    EXPECT_EQ(QDir::cleanPath(dialogs.openRequests.back().folder), QDir::cleanPath(pathOf("ru")));
    EXPECT_EQ(dialogs.openRequests.back().fileName, QStringLiteral("game.msg"));
}

TEST_F(Unit1Test, FieldTooltipNamesTheDetectedCodePage) {
    // "Привет, мир! Это проверка кодировки." in Windows-1251.
    write("win.msg",
          "{1}{}{\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! \xDD\xF2\xEE \xEF\xF0\xEE\xE2\xE5\xF0\xEA\xE0 "
          "\xEA\xEE\xE4\xE8\xF0\xEE\xE2\xEA\xE8.}\r\n");
    setField("FilenameEdit2", pathOf("win.msg"));
    // The bytes above are spelled as escapes, so the file's encoding does not depend on that of
    // the source. Only the start of the tooltip is fixed; what follows the bracket is left open.
    EXPECT_TRUE(find<QWidget>("FilenameEdit2")->toolTip().startsWith(QStringLiteral("Detected: WIN1251 (")))
        << find<QWidget>("FilenameEdit2")->toolTip().toStdString();
    fieldEdit("FilenameEdit2")->clear();
    // Emptying the field takes the tooltip away at once, without settle(), just as it does the
    // buffer.
    EXPECT_TRUE(find<QWidget>("FilenameEdit2")->toolTip().isEmpty());
}

}  // namespace
}  // namespace lexmeld::testing
