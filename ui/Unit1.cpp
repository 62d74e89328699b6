#include "ui/Unit1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <exception>
#include <filesystem>

#include "combine/KeyReport.h"
#include "preprocess/CodePageDetect.h"
#include "preprocess/CodePageTables.h"
#include "preprocess/PreprocessPass.h"
#include "ui/AppIcon.h"
#include "ui/Dialogs.h"
#include "ui/FilenameEdit.h"
#include "ui/KeyReportWindow.h"
#include "ui/OutputView.h"
#include "ui/Unit2.h"
#include "ui/WindowLook.h"

namespace lexmeld::ui {

namespace {

// "*" rather than "*.*": here a name need not contain a dot.
const QStringList kMsgFilters{QStringLiteral("MSG (*.msg)"), QStringLiteral("All files (*)")};
const QStringList kAllFilesFilters{QStringLiteral("All files (*)")};

/// A field's text as a path, with the bytes the file system uses for it.
std::filesystem::path toPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QCheckBox* newCheckBox(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                       bool checked) {
    auto* box = new QCheckBox(caption, parent);
    Place(box, name, geometry);
    box->setChecked(checked);
    return box;
}

QLineEdit* newReplaceField(QWidget* parent, const char* name, const QRect& geometry) {
    auto* edit = new QLineEdit(parent);
    Place(edit, name, geometry);
    edit->setMaxLength(3);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
    return edit;
}

QPlainTextEdit* newHiddenView(QWidget* parent, const char* name, const QRect& geometry) {
    auto* view = new QPlainTextEdit(parent);
    Place(view, name, geometry);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->hide();
    return view;
}

}  // namespace

TForm1::TForm1(Dialogs& dialogs, TForm2& about, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_about(about) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lexmeld 1.0"));
    setWindowIcon(LexmeldIcon());
    setFont(FormFont());
    setFixedSize(401, 416);
    buildControls();
    arrangeTabOrder();
    Button1->setFocus();
    CentreOnScreen(*this);
}

// Positions and sizes are those of the original window; a few controls are wider so that their
// captions fit in Liberation Sans, each only as far as its neighbour allows.
void TForm1::buildControls() {
    Label1 = new QLabel(QStringLiteral("First source file"), this);
    Place(Label1, "Label1", {8, 8, 74, 13});
    FilenameEdit1 = new FilenameEdit(m_dialogs, kMsgFilters, this);
    Place(FilenameEdit1, "FilenameEdit1", {8, 24, 193, 21});
    Button1 = new QPushButton(QStringLiteral("PreProcess"), this);
    Place(Button1, "Button1", {208, 24, 75, 21});

    Label2 = new QLabel(QStringLiteral("Second source file"), this);
    Place(Label2, "Label2", {8, 48, 90, 13});
    FilenameEdit2 = new FilenameEdit(m_dialogs, kAllFilesFilters, this);
    Place(FilenameEdit2, "FilenameEdit2", {8, 64, 193, 21});
    Button4 = new QPushButton(QStringLiteral("PreProcess"), this);
    Place(Button4, "Button4", {208, 64, 75, 21});

    Button3 = new QPushButton(QStringLiteral("Combine"), this);
    Place(Button3, "Button3", {296, 16, 97, 70});
    Button3->setFont(FormFont(16, true));
    Button2 = new QPushButton(QStringLiteral("?"), this);
    Place(Button2, "Button2", {379, 1, 14, 14});

    GroupBox1 = new QGroupBox(QStringLiteral("Preprocess Options"), this);
    Place(GroupBox1, "GroupBox1", {8, 88, 201, 137});
    CheckBox5 = newCheckBox(GroupBox1, "CheckBox5", QStringLiteral("Fargus"), {8, 16, 81, 17}, false);
    CheckBox7 = newCheckBox(GroupBox1, "CheckBox7", QStringLiteral("RUS; 7Wolf"), {8, 40, 81, 17}, false);
    CheckBox14 =
        newCheckBox(GroupBox1, "CheckBox14", QStringLiteral(u"ёЁ = еЕ (win1251)"), {8, 64, 116, 17}, false);
    CheckBox8 =
        newCheckBox(GroupBox1, "CheckBox8", QStringLiteral(u"Х = Ё (win1251)"), {8, 88, 113, 17}, false);
    CheckBox6 = newCheckBox(GroupBox1, "CheckBox6", QStringLiteral("Replace"), {8, 112, 113, 17}, false);
    MaskEdit1 = newReplaceField(GroupBox1, "MaskEdit1", {120, 108, 33, 21});
    Label3 = new QLabel(QStringLiteral("="), GroupBox1);
    Place(Label3, "Label3", {152, 112, 6, 13});
    MaskEdit2 = newReplaceField(GroupBox1, "MaskEdit2", {160, 108, 33, 21});

    RadioGroup1 = new QGroupBox(QStringLiteral("CodePage Converting"), this);
    Place(RadioGroup1, "RadioGroup1", {216, 88, 177, 137});
    m_codePageItems = new QButtonGroup(RadioGroup1);
    const int itemHeight = (RadioGroup1->height() - 20) / static_cast<int>(kCodePageItemTexts.size());
    for (std::size_t i = 0; i < kCodePageItemTexts.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* item = new QRadioButton(QString::fromUtf8(kCodePageItemTexts[i]), RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(index));
        item->setGeometry(8, 16 + index * itemHeight, RadioGroup1->width() - 16, itemHeight);
        m_codePageItems->addButton(item, index);
    }
    m_codePageItems->button(0)->setChecked(true);

    GroupBox2 = new QGroupBox(QStringLiteral("Combining Options"), this);
    Place(GroupBox2, "GroupBox2", {8, 232, 385, 41});
    CheckBox4 = newCheckBox(GroupBox2, "CheckBox4", QStringLiteral("Combine files"), {8, 16, 89, 17}, true);
    CheckBox1 = newCheckBox(GroupBox2, "CheckBox1", QStringLiteral("Add {xxx}{}{}"), {96, 16, 87, 17}, false);
    CheckBox2 =
        newCheckBox(GroupBox2, "CheckBox2", QStringLiteral("Add empty line"), {184, 16, 96, 17}, false);
    CheckBox3 =
        newCheckBox(GroupBox2, "CheckBox3", QStringLiteral("Add comment #"), {280, 16, 103, 17}, true);

    ProgressBar1 = new QProgressBar(this);
    Place(ProgressBar1, "ProgressBar1", {8, 280, 385, 17});
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    RichEdit3 = new OutputView(m_output, this);
    Place(RichEdit3, "RichEdit3", {8, 304, 385, 105});
    RichEdit1 = newHiddenView(this, "RichEdit1", {192, 0, 33, 17});
    RichEdit2 = newHiddenView(this, "RichEdit2", {232, 0, 25, 17});

    connect(FilenameEdit1, &FilenameEdit::changed, this, &TForm1::FilenameEdit1Change);
    connect(FilenameEdit1, &FilenameEdit::entered, this, &TForm1::FilenameEdit1Enter);
    connect(FilenameEdit1, &FilenameEdit::afterDialog, this, &TForm1::FilenameEdit1AfterDialog);
    connect(FilenameEdit2, &FilenameEdit::changed, this, &TForm1::FilenameEdit2Change);
    connect(FilenameEdit2, &FilenameEdit::entered, this, &TForm1::FilenameEdit2Enter);
    connect(FilenameEdit2, &FilenameEdit::afterDialog, this, &TForm1::FilenameEdit2AfterDialog);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(RichEdit3, &OutputView::keyReportRequested, this, &TForm1::showKeyReport);
}

// Controls are visited in the window's order first, then inside each group box; hidden views and the
// progress bar never take the focus.
void TForm1::arrangeTabOrder() {
    QWidget* const order[] = {Button1,    FilenameEdit1, FilenameEdit2, Button3,   Button4,   RichEdit3,
                              Button2,    CheckBox5,     CheckBox6,     MaskEdit1, MaskEdit2, CheckBox7,
                              CheckBox14, CheckBox8,     CheckBox4,     CheckBox1, CheckBox2, CheckBox3};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    QWidget::setTabOrder(CheckBox3, m_codePageItems->button(0));
    ProgressBar1->setFocusPolicy(Qt::NoFocus);
}

PreprocessOptions TForm1::preprocessOptions() const {
    PreprocessOptions options;
    options.fargus = CheckBox5->isChecked();
    options.sevenWolf = CheckBox7->isChecked();
    options.yoToYe = CheckBox14->isChecked();
    options.khaToYo = CheckBox8->isChecked();
    options.replace = CheckBox6->isChecked();
    options.replaceFrom = MaskEdit1->text().toStdString();
    options.replaceTo = MaskEdit2->text().toStdString();
    options.codePage = static_cast<CodePageConversion>(m_codePageItems->checkedId());
    return options;
}

CombineOptions TForm1::combineOptions() const {
    CombineOptions options;
    options.combineFiles = CheckBox4->isChecked();
    options.addTemplate = CheckBox1->isChecked();
    options.addEmptyLine = CheckBox2->isChecked();
    options.addComment = CheckBox3->isChecked();
    return options;
}

FilenameEdit* TForm1::field(Slot slot) const {
    return slot == Slot::First ? FilenameEdit1 : FilenameEdit2;
}

LineBuffer& TForm1::buffer(Slot slot) {
    return slot == Slot::First ? m_firstSource : m_secondSource;
}

// Slot 1 proposes its name only once the file has loaded; slot 2 proposes it first, so a name that
// does not load is still proposed.
void TForm1::RefreshSlot(Slot slot) {
    const QString fileName = field(slot)->text();
    try {
        if (fileName.isEmpty()) {
            buffer(slot).clear();
        } else if (slot == Slot::First) {
            m_firstSource.loadFromFile(toPath(fileName));
            m_proposedSaveName = QFileInfo(fileName).fileName();
        } else {
            m_proposedSaveName = QFileInfo(fileName).fileName();
            m_secondSource.loadFromFile(toPath(fileName));
        }
    } catch (const std::exception&) {
        return;
    }
    showDetectedCodePage(slot);
}

void TForm1::showDetectedCodePage(Slot slot) {
    const LineBuffer& source = buffer(slot);
    if (source.empty()) {
        field(slot)->setToolTip({});
        return;
    }
    const CodePageGuess guess = DetectCodePage(source.text());
    field(slot)->setToolTip(tr("Detected: %1 (%2)")
                                .arg(QString::fromLatin1(GuessName(guess)))
                                .arg(guess.confidence, 0, 'f', 2));
}

void TForm1::setProgress(int percent) {
    ProgressBar1->setValue(percent);
    ProgressBar1->repaint();
}

void TForm1::preProcessSlot(Slot slot) {
    const QString fileName = field(slot)->text();
    if (fileName.isEmpty()) {
        m_dialogs.message(this, QStringLiteral("Please, select file!"), {});
        return;
    }
    try {
        PreProcessFile(toPath(fileName), preprocessOptions(), [this](int percent) { setProgress(percent); });
    } catch (const std::exception& error) {
        m_dialogs.message(this, QStringLiteral("Some problems 8(("), QString::fromLocal8Bit(error.what()));
    }
    try {
        buffer(slot).loadFromFile(toPath(fileName));
    } catch (const std::exception& error) {
        m_dialogs.message(this, QString::fromLocal8Bit(error.what()), {});
        return;
    }
    showDetectedCodePage(slot);
}

void TForm1::Button1Click() {
    preProcessSlot(Slot::First);
}

void TForm1::Button4Click() {
    preProcessSlot(Slot::Second);
}

void TForm1::Button3Click() {
    const std::optional<QString> target = m_dialogs.saveFile(this, m_proposedSaveName, kMsgFilters);
    if (!target) {
        return;
    }
    const bool firstWasEmpty = m_firstSource.empty();
    const bool secondWasEmpty = m_secondSource.empty();
    try {
        CombineBuffers(m_firstSource, m_secondSource, m_output, combineOptions(),
                       [this](int percent) { setProgress(percent); });
        // An empty source has received a copy of the other.
        if (firstWasEmpty) {
            showDetectedCodePage(Slot::First);
        }
        if (secondWasEmpty) {
            showDetectedCodePage(Slot::Second);
        }
        RichEdit3->refresh();
        m_output.saveToFile(toPath(*target));
    } catch (const std::exception& error) {
        m_dialogs.message(this, QStringLiteral("Something wrong! Check input files!"),
                          QString::fromLocal8Bit(error.what()));
    }
}

void TForm1::Button2Click() {
    m_about.show();
    m_about.raise();
}

void TForm1::showKeyReport() {
    if (m_keyReport == nullptr) {
        m_keyReport = new KeyReportWindow(this);
        m_keyReport->setAttribute(Qt::WA_QuitOnClose, false);
        QRect placement(QPoint(0, 0), m_keyReport->size());
        placement.moveCenter(geometry().center());
        m_keyReport->move(placement.topLeft());
    }
    m_keyReport->showReport(BuildKeyReport(m_firstSource, m_secondSource), RichEdit3->decoder());
}

void TForm1::FilenameEdit1Change() {
    RefreshSlot(Slot::First);
}
void TForm1::FilenameEdit1Enter() {
    RefreshSlot(Slot::First);
}
void TForm1::FilenameEdit1AfterDialog() {
    RefreshSlot(Slot::First);
}
void TForm1::FilenameEdit2Change() {
    RefreshSlot(Slot::Second);
}
void TForm1::FilenameEdit2Enter() {
    RefreshSlot(Slot::Second);
}
void TForm1::FilenameEdit2AfterDialog() {
    RefreshSlot(Slot::Second);
}

void TForm1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        emit closed();
    }
}

}  // namespace lexmeld::ui
