/*
 * Drives the main window through its two kinds of run, the pass that rewrites one source file and
 * the combine that merges both sources into a new file. The checks cover the files on disk, the
 * buffers, the progress bar, the message boxes and the state of the controls. Answers to dialogs
 * are queued before the click that needs them, and the dialogs record what was asked. Tests that
 * look at the window during a run click with QTest::mouseClick and call settle() later, whereas
 * results are checked straight after click(). CombineTest adds two loaded sources with their keys
 * in different order.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "preprocess/CodePageTables.h"
#include "tests/support/RussianText.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/OutputView.h"
#include "ui/RunController.h"

namespace lexmeld::testing {
namespace {

using Unit1RunsTest = Form1Fixture;

/// A "PreProcess" button and the slot it belongs to.
struct PreProcessCase {
    const char* button;
    const char* field;
    // A pointer to the accessor, not to a buffer, so the table can be built before there is a
    // window; a test applies it to its own form as (form.*slot.buffer)().
    const LineBuffer& (ui::TForm1::*buffer)() const;
};

// Keeps button, field and buffer of a source together, so a test that loops over the table shows
// that a button works on its own slot and not on the other.
const PreProcessCase kPreProcessButtons[] = {{"Button1", "FilenameEdit1", &ui::TForm1::firstSource},
                                             {"Button4", "FilenameEdit2", &ui::TForm1::secondSource}};

TEST_F(Unit1RunsTest, PreProcessWithAnEmptyFieldAsksForAFile) {
    for (const PreProcessCase& slot : kPreProcessButtons) {
        SCOPED_TRACE(slot.button);
        dialogs.messages.clear();
        click(slot.button);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Please, select file!"));
        EXPECT_TRUE(dialogs.messages[0].detail.isEmpty());
    }
    // Nothing may be created in the directory when there is no file to work on.
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

TEST_F(Unit1RunsTest, PreProcessRewritesTheFileWithTheChosenOptionsAndReloadsIt) {
    QProgressBar* progress = find<QProgressBar>("ProgressBar1");
    find<QRadioButton>("RadioGroup1Item1")->click();  // DOS866 to WIN1251
    for (const PreProcessCase& slot : kPreProcessButtons) {
        SCOPED_TRACE(slot.button);
        // A continuation line after the word.
        const std::string path = write("ru.msg", "{1}{}{" + kHelloDos866 + "\r\n more}\r\n");
        setField(slot.field, QString::fromStdString(path));
        // Created after the field is set, so only values from the pass itself are recorded.
        QSignalSpy positions(progress, &QProgressBar::valueChanged);
        click(slot.button);
        EXPECT_TRUE(dialogs.messages.empty());
        // The line break before the continuation is removed and its leading blank is kept, so
        // "word\r\n more}" becomes "word more}" on one line.
        const std::string converted = "{1}{}{" + kHelloWin1251 + " more}\r\n";
        EXPECT_EQ(ReadBytes(path), converted);
        // Buffer lines carry no line ending, so the last two characters, "\r\n", are cut from the
        // expected text.
        EXPECT_EQ(lines((form.*slot.buffer)()),
                  std::vector<std::string>{converted.substr(0, converted.size() - 2)});
        ASSERT_FALSE(positions.isEmpty());
        // The bar has to climb above 90 during the pass and be back at 0 as its last change;
        // checking the final value alone would also accept a bar that never moved.
        EXPECT_EQ(positions.constLast().at(0).toInt(), 0);
        EXPECT_TRUE(std::any_of(positions.cbegin(), positions.cend(),
                                [](const QList<QVariant>& args) { return args.at(0).toInt() > 90; }));
        // The directory holds just the source again, so the rewrite leaves neither a temporary
        // file nor a backup.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"ru.msg"});
    }
}

TEST_F(Unit1RunsTest, PreProcessAsksBeforeConvertingATextThatReadsAsAnotherCodePage) {
    find<QRadioButton>("RadioGroup1Item1")->click();  // DOS866 to WIN1251
    const std::string converted = RussianMessages(CodePage::Win1251);
    // The expected result of a second conversion: the same table applied to bytes that are
    // converted already.
    std::string twice = converted;
    for (char& ch : twice) {
        // The cast to unsigned char comes before the indexing because bytes from 0x80 up would be
        // negative indexes where char is signed.
        ch = static_cast<char>(Dos866ToWin1251[static_cast<unsigned char>(ch)]);
    }
    // Splits the expected bytes with the same LineBuffer code the window uses, so the comparison
    // does not depend on how lines are divided.
    const auto linesOf = [](const std::string& text) {
        LineBuffer buffer;
        buffer.setText(text);
        return LinesOf(buffer);
    };
    for (const PreProcessCase& slot : kPreProcessButtons) {
        SCOPED_TRACE(slot.button);
        dialogs.questions.clear();
        // Puts the unconverted text back, so the first press converts without a question in the
        // second slot too.
        const std::string path = write("ru.msg", RussianMessages(CodePage::Dos866));
        setField(slot.field, QString::fromStdString(path));
        click(slot.button);
        EXPECT_TRUE(dialogs.questions.empty());
        ASSERT_EQ(ReadBytes(path), converted);
        // After the pass the field describes the file by its new code page, which shows that the
        // reload has looked at the converted text.
        EXPECT_TRUE(find<ui::FilenameEdit>(slot.field)->toolTip().contains(QStringLiteral("WIN1251")));

        // A second press asks; No leaves the file as it is.
        dialogs.questionAnswers.push_back(false);
        click(slot.button);
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text,
                  QStringLiteral("Convert \u201Cru.msg\u201D with DOS866 -->> WIN1251 "
                                 "all the same?"));
        EXPECT_EQ(
            dialogs.questions[0].detail,
            QStringLiteral("Its text reads as WIN1251, not as DOS866, so converting it would garble it. "
                           "Perhaps it is converted already."));
        EXPECT_EQ(ReadBytes(path), converted);
        EXPECT_EQ(lines((form.*slot.buffer)()), linesOf(converted));

        // Yes converts it as the pass always has.
        dialogs.questionAnswers.push_back(true);
        click(slot.button);
        // The list is not cleared between the two presses, so it now holds the question answered
        // with No and the one answered with Yes.
        EXPECT_EQ(dialogs.questions.size(), 2u);
        EXPECT_EQ(ReadBytes(path), twice);
        EXPECT_EQ(lines((form.*slot.buffer)()), linesOf(twice));
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(dir.names(), std::vector<std::string>{"ru.msg"});
    }
}

/// Clicks a button through the event queue, as a click that waits there is delivered.
void PostClick(QPushButton* button) {
    // The centre is taken in the button's own coordinates; the event needs it a second time in
    // screen coordinates, which mapToGlobal() supplies.
    const QPointF centre = QRectF(button->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // postEvent() takes ownership of the event and deletes it after delivery, so it must come
        // from the heap. The press is posted first and events of equal priority keep their order.
        // The set of held buttons is the left one for the press and empty for the release, as the
        // button is already up by then.
        QCoreApplication::postEvent(
            button, new QMouseEvent(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                    Qt::NoModifier));
    }
}

// Converting twice would turn "Привет" into CF A8 F8 F2 F5 F2.
TEST_F(Unit1RunsTest, ASecondClickNeverStartsASecondRun) {
    find<QRadioButton>("RadioGroup1Item1")->click();  // DOS866 to WIN1251
    const struct {
        const char* what;
        std::function<void(QPushButton*)> clickTwice;
    } cases[] = {
        {"a double click, its second click during the run",
         [](QPushButton* button) {
             // What the window system delivers: two clicks, the second press also as a double click.
             QTest::mouseClick(button, Qt::LeftButton);
             QTest::mousePress(button, Qt::LeftButton);
             QTest::mouseDClick(button, Qt::LeftButton);
             QTest::mouseRelease(button, Qt::LeftButton);
         }},
        {"a second click that waits in the queue behind the run's end",
         [this](QPushButton* button) {
             QTest::mouseClick(button, Qt::LeftButton);
             // Waiting for the work without handling its end leaves that end in the event queue.
             // The click posted next lies behind it and reaches a button that may be enabled
             // again, so disabling the button is not enough to stop it.
             form.runs().waitForWork();
             PostClick(button);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from unconverted bytes, so exactly one conversion gives the expected
        // text: none would leave DOS866 and two would garble it.
        const std::string path = write("ru.msg", "{1}{}{" + kHelloDos866 + "}\r\n");
        setField("FilenameEdit1", QString::fromStdString(path));
        c.clickTwice(find<QPushButton>("Button1"));
        // Lets the run end and the waiting events arrive before anything is checked; a second run
        // would have changed the file by then.
        settle();
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(ReadBytes(path), "{1}{}{" + kHelloWin1251 + "}\r\n");
        EXPECT_EQ(lines(form.firstSource()), std::vector<std::string>{"{1}{}{" + kHelloWin1251 + "}"});
    }
}

TEST_F(Unit1RunsTest, ControlsThatStartOrChangeARunAreDisabledUntilItEnds) {
    // Covers both slots, the combine button, options of the pass and of the combine, and the
    // output view, since a change to one of these during a run could disagree with what the run is
    // using.
    const char* const controls[] = {"FilenameEdit1", "Button1",   "FilenameEdit2", "Button4",
                                    "Button3",       "CheckBox5", "MaskEdit1",     "RadioGroup1Item3",
                                    "CheckBox4",     "RichEdit3"};
    setField("FilenameEdit1", QString::fromStdString(write("a.msg", "{1}{}{a}\r\n")));
    // Unlike click(), this returns with the run still in progress, which the assertion after it
    // confirms.
    QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
    ASSERT_TRUE(form.runs().running());
    for (const char* name : controls) {
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name << " during the run";
    }
    // Not part of the lock: this button stays usable throughout the run.
    EXPECT_TRUE(find<QWidget>("Button2")->isEnabled());
    settle();
    for (const char* name : controls) {
        // Enabled again without exception, so a control that is disabled at the start but
        // forgotten at the end shows up here.
        EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name << " after the run";
    }
}

// Disabling the focused button must not hand the focus to a field on the way: entering a field
// reloads its file, which would race with the run.
TEST_F(Unit1RunsTest, ARunGivesTheFocusBackAndEntersNoField) {
    form.show();
    QApplication::setActiveWindow(&form);
    // Without an active window there is no focus widget to compare, so the test stops here if the
    // window system does not activate the form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    setField("FilenameEdit1", QString::fromStdString(write("a.msg", "{1}{}{a}\r\n")));
    setField("FilenameEdit2", QString::fromStdString(write("b.msg", "{2}{}{old}\r\n")));
    // The file changes after it was loaded. Should the focus pass through the second field, the
    // reload would bring in "new"; the old line at the end proves that the field was not entered.
    write("b.msg", "{2}{}{new}\r\n");
    QPushButton* button = find<QPushButton>("Button1");
    // The button must hold the focus before the run, since the run disables it and is expected to
    // give the focus back to it.
    button->setFocus(Qt::OtherFocusReason);
    click("Button1");
    EXPECT_EQ(QApplication::focusWidget(), button);
    EXPECT_EQ(lines(form.secondSource()), std::vector<std::string>{"{2}{}{old}"});
}

TEST_F(Unit1RunsTest, ClosingDuringARunClosesTheWindowWhenTheRunIsOver) {
    form.show();
    // Counts the signal, so the test can tell a close that was put off from one that was announced
    // early or twice.
    QSignalSpy closed(&form, &ui::TForm1::closed);
    std::string text;
    // Only the first source is named. The second receives a copy of it, and the default options
    // write a commented original and a translation for each message, so 20000 lines become the
    // 40000 expected below.
    for (int i = 0; i < 20000; ++i) {
        text += "{" + std::to_string(i) + "}{}{line " + std::to_string(i) + "}\r\n";
    }
    setField("FilenameEdit1", QString::fromStdString(write("en.msg", text)));
    dialogs.saveAnswers.push_back(pathOf("out.msg"));
    QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton);
    ASSERT_TRUE(form.runs().running());
    // close() returns false while the run goes on: the request is remembered and the window stays
    // visible.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(closed.count(), 0);
    settle();
    // One signal after the run, with no second call of close() by the test.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.output().count(), 40000u);
    // The saved file is as long as the output held in memory, so closing did not cut the save
    // short.
    EXPECT_EQ(ReadBytes(dir / "out.msg").size(), form.output().bytes().size());
}

TEST_F(Unit1RunsTest, TheProgressBarKeepsItsPositionAfterAFailedPassAndAFailedCombine) {
    QProgressBar* progress = find<QProgressBar>("ProgressBar1");
    // Replace on, with a from-value but no to-value: the pass fails at the first "A", half way.
    QTest::mouseClick(find<QCheckBox>("CheckBox6"), Qt::LeftButton);
    // 65 is the character code of "A", entered as digits in the field for the value to replace.
    QTest::keyClicks(find<QLineEdit>("MaskEdit1"), QStringLiteral("65"));
    // Six characters come before the first "x", so the "A" is at offset 5006 of 10008 bytes, close
    // to 50 percent. The range from 40 to 60 leaves room for progress being reported in steps.
    const std::string path =
        write("a.msg", "{1}{}{" + std::string(5000, 'x') + "A" + std::string(5000, 'x') + "}");
    setField("FilenameEdit1", QString::fromStdString(path));
    click("Button1");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Some problems 8(("));
    const int afterPass = progress->value();
    EXPECT_GE(afterPass, 40);
    EXPECT_LE(afterPass, 60);

    // A second source that does not load makes the combine fail before it starts.
    setField("FilenameEdit2", pathOf("missing.msg"));
    dialogs.saveAnswers.push_back(pathOf("out.msg"));
    click("Button3");
    // The list still holds the message of the failed pass, so the new one is at index 1.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Something wrong! Check input files!"));
    // A successful run would have put the bar back to 0; a combine that fails before it starts
    // must not touch it.
    EXPECT_EQ(progress->value(), afterPass);
}

TEST_F(Unit1RunsTest, AFailedPassIsReportedAndTheBufferReloadedFromTheUnchangedFile) {
    // Replace on with an empty from-value: the chain fails on the first byte.
    QTest::mouseClick(find<QCheckBox>("CheckBox6"), Qt::LeftButton);
    // Makes sure the click has really switched Replace on, as otherwise the pass would succeed and
    // the test would look for a failure that cannot come.
    ASSERT_TRUE(form.preprocessOptions().replace);
    for (const PreProcessCase& slot : kPreProcessButtons) {
        SCOPED_TRACE(slot.button);
        dialogs.messages.clear();
        const std::string path = write("a.msg", "{1}{}{loaded}\r\n");
        // Loads the first version of the file into the buffer, which the second write then makes
        // out of date.
        setField(slot.field, QString::fromStdString(path));
        // Changed behind the window's back: only a reload can bring this into the buffer.
        write("a.msg", "{1}{}{on disk}\r\n");
        click(slot.button);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Some problems 8(("));
        EXPECT_FALSE(dialogs.messages[0].detail.isEmpty());
        // The pass stops without writing, so the file keeps the bytes of the second write.
        EXPECT_EQ(ReadBytes(path), "{1}{}{on disk}\r\n");
        EXPECT_EQ(lines((form.*slot.buffer)()), std::vector<std::string>{"{1}{}{on disk}"});
        // A failed pass must not leave a partly written file beside the source.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"a.msg"});
    }
}

// One failure, one box: the reload after the pass fails for the same reason and says nothing more.
TEST_F(Unit1RunsTest, APassOnAMissingFileOrAFolderShowsOneBoxWithTheReason) {
    // A folder exists but cannot be read as a file, so it fails in another way than a name that is
    // not there.
    std::filesystem::create_directory(dir / "folder");
    for (const char* name : {"missing.msg", "folder"}) {
        for (const PreProcessCase& slot : kPreProcessButtons) {
            SCOPED_TRACE(std::string(name) + " in " + slot.field);
            dialogs.messages.clear();
            // Setting the field already tries to load the path and fails. The box count below
            // therefore also shows that this attempt opens no box of its own.
            setField(slot.field, pathOf(name));
            click(slot.button);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Some problems 8(("));
            EXPECT_TRUE(dialogs.messages[0].detail.contains(QString::fromLatin1(name)))
                << dialogs.messages[0].detail.toStdString();
            // Nothing was ever loaded into this slot, so the buffer is empty after both failures.
            EXPECT_TRUE((form.*slot.buffer)().empty());
            // The field itself keeps the reason in its tooltip, where it can still be read once
            // the box is closed.
            EXPECT_TRUE(find<QWidget>(slot.field)->toolTip().startsWith(QStringLiteral("Not loaded: ")));
        }
    }
}

/// A window with both sources loaded, ready to combine.
class CombineTest : public Form1Fixture {
protected:
    // The two files list keys 100 and 101 in opposite order, so a combine that paired lines by
    // position would put "Poka" under "Hello". The first file also has a note and an empty line,
    // which show what happens to lines without a key.
    void SetUp() override {
        write("en.msg", "{100}{}{Hello}\r\n#note\r\n\r\n{101}{}{Bye}\r\n");
        write("ru.msg", "{101}{}{Poka}\r\n{100}{}{Privet}\r\n");
        setField("FilenameEdit1", pathOf("en.msg"));
        setField("FilenameEdit2", pathOf("ru.msg"));
    }

    // The view separates lines with "\n" and has no break after the last one, so callers adapt
    // text read from a file before they compare.
    QString shownOutput() const { return find<ui::OutputView>("RichEdit3")->toPlainText(); }

    // Queues the answer first, since the save dialog asks for it during the click. The name may
    // include a folder.
    void combineInto(const std::string& name) {
        dialogs.saveAnswers.push_back(pathOf(name));
        click("Button3");
    }
};

TEST_F(CombineTest, WritesTheCombinedFileWithTheOptionsOfTheCheckBoxes) {
    const struct {
        const char* what;
        std::vector<const char*> clicked;
        std::string expected;
    } cases[] = {
        {"defaults", {}, "#{100}{}{Hello}\r\n{100}{}{Privet}\r\n#note\r\n#{101}{}{Bye}\r\n{101}{}{Poka}\r\n"},
        {"template on",
         {"CheckBox1"},
         "#{100}{}{Hello}\r\n#{100}{}{Privet}\r\n{100}{}{}\r\n#note\r\n#{101}{}{Bye}\r\n#{101}{}{Poka}\r\n"
         "{101}{}{}\r\n"},
        {"combining and comment off, empty line on",
         {"CheckBox4", "CheckBox3", "CheckBox2"},
         "{100}{}{Hello}\r\n\r\n#note\r\n{101}{}{Bye}\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A click toggles a box, so a case lists just the boxes that differ from their defaults,
        // and the same clicks after the checks restore them for the next case.
        for (const char* box : c.clicked) {
            QTest::mouseClick(find<QCheckBox>(box), Qt::LeftButton);
        }
        combineInto("out.msg");
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(ReadBytes(dir / "out.msg"), c.expected);
        QString shown = QString::fromStdString(c.expected);
        // Turns the expected file text into what the view returns: single "\n" breaks, and none
        // after the last line.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).chop(1);
        EXPECT_EQ(shownOutput(), shown);
        EXPECT_EQ(find<QProgressBar>("ProgressBar1")->value(), 0);
        for (const char* box : c.clicked) {
            QTest::mouseClick(find<QCheckBox>(box), Qt::LeftButton);
        }
    }
    // One request for each of the three cases. The proposed name is that of the second source, the
    // translation.
    ASSERT_EQ(dialogs.saveRequests.size(), 3u);
    EXPECT_EQ(dialogs.saveRequests[0].fileName, QStringLiteral("ru.msg"));
    EXPECT_EQ(dialogs.saveRequests[0].filters, (QStringList{"MSG (*.msg)", "All files (*)"}));
}

TEST_F(CombineTest, CancellingTheSaveDialogChangesNothing) {
    combineInto("first.msg");
    const QString shown = shownOutput();
    const auto first = lines(form.firstSource());
    // Leaves the second source empty. A combine that went ahead would fill it with a copy of the
    // first, so finding it still empty afterwards proves that cancelling comes before that copy.
    fieldEdit("FilenameEdit2")->clear();
    // An empty optional is the answer of a cancelled dialog.
    dialogs.saveAnswers.push_back(std::nullopt);
    click("Button3");
    EXPECT_EQ(shownOutput(), shown);
    EXPECT_EQ(lines(form.firstSource()), first);
    EXPECT_TRUE(form.secondSource().empty());
    EXPECT_TRUE(dialogs.messages.empty());
    // The file from the first combine is the only addition; the cancelled one wrote nothing.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"en.msg", "first.msg", "ru.msg"}));
}

TEST_F(CombineTest, BothSourcesEmptyIsReportedAndKeepsThePreviousOutput) {
    combineInto("first.msg");
    const QString shown = shownOutput();
    // With both fields cleared there is no source to copy from, unlike the case of one empty
    // source, so the combine reports a failure.
    fieldEdit("FilenameEdit1")->clear();
    fieldEdit("FilenameEdit2")->clear();
    combineInto("second.msg");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Something wrong! Check input files!"));
    EXPECT_FALSE(dialogs.messages[0].detail.isEmpty());
    // The view still shows the first combine: its lines are not cleared until there is something
    // to replace them.
    EXPECT_EQ(shownOutput(), shown);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"en.msg", "first.msg", "ru.msg"}));
}

TEST_F(CombineTest, AFailedSaveIsReportedAndTheViewKeepsTheLines) {
    // The folder does not exist, so the combine itself succeeds and only the writing at its end
    // fails.
    combineInto("no such folder/out.msg");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Something wrong! Check input files!"));
    // The text of the box is the same as for unusable sources, so the detail has to name the file
    // that could not be written.
    EXPECT_TRUE(dialogs.messages[0].detail.contains(QStringLiteral("out.msg")))
        << dialogs.messages[0].detail.toStdString();
    EXPECT_TRUE(shownOutput().startsWith(QStringLiteral("#{100}{}{Hello}\n{100}{}{Privet}")));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"en.msg", "ru.msg"}));
}

TEST_F(CombineTest, AnEmptySourceReceivesACopyOfTheOther) {
    fieldEdit("FilenameEdit2")->clear();
    combineInto("out.msg");
    // The copy goes into the buffer itself and not just into the output, so the two sources are
    // equal afterwards.
    EXPECT_EQ(lines(form.secondSource()), lines(form.firstSource()));
    // With the copy in place of a translation, each message appears twice, commented and plain,
    // while the note is still written once.
    EXPECT_EQ(ReadBytes(dir / "out.msg"),
              "#{100}{}{Hello}\r\n{100}{}{Hello}\r\n#note\r\n#{101}{}{Bye}\r\n{101}{}{Bye}\r\n");
}

TEST_F(CombineTest, CombinesTheNamedFilesAsTheyAreNow) {
    // Changed since it was loaded: the combine reads it again.
    write("ru.msg", "{100}{}{Zdravstvuy}\r\n");
    combineInto("out.msg");
    EXPECT_TRUE(dialogs.messages.empty());
    // The new translation has no line for key 101, so an empty line stands where its translation
    // would be.
    EXPECT_EQ(ReadBytes(dir / "out.msg"),
              "#{100}{}{Hello}\r\n{100}{}{Zdravstvuy}\r\n#note\r\n#{101}{}{Bye}\r\n\r\n");

    // Named but not loadable: the lines of the file named before are not combined in its place.
    setField("FilenameEdit2", pathOf("missing.msg"));
    // The failed load leaves the earlier lines in the buffer. They are there to be combined by
    // mistake, which is what the rest of the test rules out.
    ASSERT_FALSE(form.secondSource().empty());
    combineInto("second.msg");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Something wrong! Check input files!"));
    EXPECT_TRUE(dialogs.messages[0].detail.contains(QStringLiteral("missing.msg")))
        << dialogs.messages[0].detail.toStdString();
    // The failed combine leaves no second.msg, although the dialog was given that name.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"en.msg", "out.msg", "ru.msg"}));
}

// Accepting the proposed name, the translation's own, used to replace the translation with the
// combined text and leave no copy of it.
TEST_F(CombineTest, SavingOverASourceSaysSoInTheQuestionAndKeepsTheSourceAsABackup) {
    // Read before the combine, which replaces this file; afterwards only the backup has these
    // bytes.
    const std::string translation = ReadBytes(dir / "ru.msg");
    combineInto("ru.msg");
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].fileName, QStringLiteral("ru.msg"));
    const QString question = dialogs.saveRequests[0].question;
    // The question must say which source would be replaced and under what name its old content is
    // kept.
    for (const char* said : {"\u201Cru.msg\u201D is the second source file", "\u201Cru.msg.bak\u201D"}) {
        EXPECT_TRUE(question.contains(QString::fromUtf8(said)))
            << said << " not in " << question.toStdString();
    }
    EXPECT_EQ(ReadBytes(dir / "ru.msg.bak"), translation);
    // The output still contains the old translation, so the sources are read before the file is
    // overwritten.
    EXPECT_EQ(ReadBytes(dir / "ru.msg"),
              "#{100}{}{Hello}\r\n{100}{}{Privet}\r\n#note\r\n#{101}{}{Bye}\r\n{101}{}{Poka}\r\n");
    // Success is normally silent; replacing a source is the exception, and the box gives the path
    // of the backup as its detail.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(
        dialogs.messages[0].text,
        QStringLiteral("The combined text has replaced a source file. What the file held before is kept "
                       "in its backup:"));
    EXPECT_EQ(dialogs.messages[0].detail, pathOf("ru.msg.bak"));

    // The first source, named through a link, is a source too.
    std::filesystem::create_symlink("en.msg", dir / "link.msg");
    combineInto("link.msg");
    EXPECT_TRUE(dialogs.saveRequests.back().question.contains(QStringLiteral("is the first source file")))
        << dialogs.saveRequests.back().question.toStdString();
    // The backup takes its name from the link that was chosen and its content from the file behind
    // it.
    EXPECT_EQ(ReadBytes(dir / "link.msg.bak"), "{100}{}{Hello}\r\n#note\r\n\r\n{101}{}{Bye}\r\n");
}

TEST_F(CombineTest, AnOutputThatIsNoSourceGetsTheUsualQuestionAndNoBackup) {
    combineInto("out.msg");
    // The second combine meets an existing out.msg. Replacing an earlier output is not replacing a
    // source, so the question stays empty and the dialog asks in its own words.
    combineInto("out.msg");
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_TRUE(dialogs.saveRequests[1].question.isEmpty()) << dialogs.saveRequests[1].question.toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
    // No out.msg.bak appears, even though out.msg was overwritten.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"en.msg", "out.msg", "ru.msg"}));
}

TEST_F(CombineTest, SaveDialogOpensInTheFolderOfTheProposedFile) {
    std::filesystem::create_directory(dir / "sub");
    write("sub/de.msg", "{100}{}{Hallo}\r\n");
    // In the second case the folder "none" does not exist, so the dialog is given no folder but is
    // still offered the file name.
    const struct {
        const char* what;
        std::string secondSource;
        QString folder;
        QString fileName;
    } cases[] = {
        {"a file in another folder", "sub/de.msg", pathOf("sub"), QStringLiteral("de.msg")},
        {"the proposed file's folder is missing", "none/x.msg", QString(), QStringLiteral("x.msg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setField("FilenameEdit2", pathOf(c.secondSource));
        // Cancels the dialog: only the request matters here, and nothing is combined or saved.
        dialogs.saveAnswers.push_back(std::nullopt);
        click("Button3");
        // The dialog opens even when the second source cannot be loaded; without a request, back()
        // would read from an empty list.
        ASSERT_FALSE(dialogs.saveRequests.empty());
        EXPECT_EQ(dialogs.saveRequests.back().folder, c.folder);
        EXPECT_EQ(dialogs.saveRequests.back().fileName, c.fileName);
    }
}

}  // namespace
}  // namespace lexmeld::testing
