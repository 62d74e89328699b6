/*
 * Builds a fixed-size window, turns its controls into option values, has the workspace act on two
 * source files, and shows the results. Edits in a name field go through RefreshSlot to a
 * background loader and come back through slotLoaded; the buttons go through startRun to a second
 * thread and come back through runFinished. Both paths end in showOutcome, which updates the
 * tooltips and the output view and then shows messages and questions. The workspace is shared by
 * both paths and belongs to the run while one is going, so loads and refreshes that arrive then
 * are parked until runFinished. Closing is put off in the same way, by a flag that repeats the
 * close later.
 */
#include "ui/Unit1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QAction>
#include <QCloseEvent>
#include <QDir>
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
#include <QWindow>
#include <filesystem>
#include <utility>

#include "common/Backup.h"
#include "common/CodePageDetect.h"
#include "preprocess/CodePageTables.h"
#include "ui/AppIcon.h"
#include "ui/Dialogs.h"
#include "ui/FilenameEdit.h"
#include "ui/KeyReportWindow.h"
#include "ui/OptionTips.h"
#include "ui/OutputView.h"
#include "ui/RunController.h"
#include "ui/SlotLoader.h"
#include "ui/TranslateWindow.h"
#include "ui/Unit2.h"
#include "ui/WindowLook.h"

namespace lexmeld::ui {

namespace {

// "*" rather than "*.*": here a name need not contain a dot.
QStringList allFilesFilters() {
    return {TForm1::tr("All files (*)")};
}

// The MSG filter stands first, ahead of the catch-all. The first source field and the save dialog
// use this list, while the second source field offers only the catch-all.
QStringList msgFilters() {
    return QStringList{QStringLiteral("MSG (*.msg)")} + allFilesFilters();
}

// The workspace's messages in the window's language.
QString shownMessage(MessageKind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a kind is added. Failure has no fixed text and yields an empty string; showOutcome
    // shows that kind's detail as the message itself.
    switch (kind) {
        case MessageKind::SelectFile:
            return TForm1::tr("Please, select file!");
        case MessageKind::PassFailed:
            return TForm1::tr("Some problems 8((");
        case MessageKind::CombineFailed:
            return TForm1::tr("Something wrong! Check input files!");
        case MessageKind::SourceReplaced:
            return TForm1::tr("The combined text has replaced a source file. What the file held before is kept "
                              "in its backup:");
        case MessageKind::Failure:
            break;
    }
    return {};
}

/// A field's text as a path, with the bytes the file system uses for it.
std::filesystem::path toPath(const QString& fileName) {
    // QFile::decodeName is the way back, and the other methods here use it on paths that come from
    // the workspace. Empty text gives an empty path, which is how preProcessSlot recognises that
    // no file is named.
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

// The geometry is relative to `parent`, here a group box, which also owns the new box. No signal
// is connected: the state is read only when preprocessOptions or combineOptions is called.
QCheckBox* newCheckBox(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                       bool checked) {
    auto* box = new QCheckBox(caption, parent);
    Place(box, name, geometry);
    box->setChecked(checked);
    return box;
}

// The validator accepts nothing up to three digits, so both an empty field and "999" pass. It
// limits the characters, not the value, and the text is handed on as a string.
QLineEdit* newReplaceField(QWidget* parent, const char* name, const QRect& geometry) {
    auto* edit = new QLineEdit(parent);
    Place(edit, name, geometry);
    edit->setMaxLength(3);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
    return edit;
}

// The explicit hide() matters: Qt shows a window's children along with it, except those that were
// hidden explicitly.
QPlainTextEdit* newHiddenView(QWidget* parent, const char* name, const QRect& geometry) {
    auto* view = new QPlainTextEdit(parent);
    Place(view, name, geometry);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->hide();
    return view;
}

}  // namespace

// The order matters. The controls have to exist before the run controller gets its list of them,
// and RefreshSlot uses m_runs without a null check, so nothing before that point may make a source
// field emit its signals.
TForm1::TForm1(Dialogs& dialogs, TForm2& about, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_about(about) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lexmeld 1.0"));
    setWindowIcon(LexmeldIcon());
    setFont(FormFont());
    setFixedSize(401, 416);
    buildControls();
    arrangeTabOrder();
    m_firstPreProcessButton->setFocus();
    CentreOnScreen(*this);

    // Every control that starts a run or changes what a run reads, and the view of what a run writes;
    // "?" and the labels stay as they are.
    m_runs = std::make_unique<RunController>(
        *this, QList<QWidget*>{m_firstSourceField, m_firstPreProcessButton, m_secondSourceField,
                               m_secondPreProcessButton, m_combineButton, m_preprocessGroup, m_codePageGroup,
                               m_combiningGroup, m_outputView});
    // The view is built on the workspace's output, which a run may change from its own thread, so
    // it is marked busy from the start of a run until runFinished clears the mark.
    connect(m_runs.get(), &RunController::started, this, [this] { m_outputView->setBusy(true); });
    connect(m_runs.get(), &RunController::progressed, m_progressBar, &QProgressBar::setValue);
    connect(m_runs.get(), &RunController::finished, this, &TForm1::runFinished);
    // Each slot has its own loader, so that naming a second file does not supersede a first one
    // still being read. The callback ends in slotLoaded, which works on widgets, so it has to
    // arrive on the window's thread.
    for (const Side slot : {Side::First, Side::Second}) {
        m_loaders[IndexOf(slot)] =
            std::make_unique<SlotLoader>([this](SlotLoad load) { slotLoaded(std::move(load)); });
    }
}

// Defined here because the header only forward-declares RunController and SlotLoader, and
// unique_ptr needs the complete types to delete them.
TForm1::~TForm1() = default;

// Every control has a fixed place in pixels. A few are wider than their neighbours' places suggest,
// so that their captions fit in Liberation Sans, each only as far as the next control allows.
void TForm1::buildControls() {
    m_firstSourceLabel = new QLabel(tr("First source file"), this);
    Place(m_firstSourceLabel, "Label1", {8, 8, 74, 13});
    m_firstSourceField = new FilenameEdit(m_dialogs, msgFilters(), this);
    Place(m_firstSourceField, "FilenameEdit1", {8, 24, 193, 21});
    m_firstPreProcessButton = new QPushButton(tr("PreProcess"), this);
    Place(m_firstPreProcessButton, "Button1", {208, 24, 75, 21});

    m_secondSourceLabel = new QLabel(tr("Second source file"), this);
    Place(m_secondSourceLabel, "Label2", {8, 48, 90, 13});
    m_secondSourceField = new FilenameEdit(m_dialogs, allFilesFilters(), this);
    Place(m_secondSourceField, "FilenameEdit2", {8, 64, 193, 21});
    // The partners are linked in both directions, which is possible only once both fields exist.
    m_firstSourceField->setPartner(m_secondSourceField);
    m_secondSourceField->setPartner(m_firstSourceField);
    m_secondPreProcessButton = new QPushButton(tr("PreProcess"), this);
    Place(m_secondPreProcessButton, "Button4", {208, 64, 75, 21});

    m_combineButton = new QPushButton(tr("Combine"), this);
    Place(m_combineButton, "Button3", {296, 16, 97, 70});
    m_combineButton->setFont(FormFont(16, true));
    m_aboutButton = new QPushButton(QStringLiteral("?"), this);
    Place(m_aboutButton, "Button2", {379, 1, 14, 14});

    m_preprocessGroup = new QGroupBox(tr("Preprocess Options"), this);
    Place(m_preprocessGroup, "GroupBox1", {8, 88, 201, 137});
    // The byte repairs are known by these names whatever the language, so they are never translated.
    m_fargusBox =
        newCheckBox(m_preprocessGroup, "CheckBox5", QStringLiteral("Fargus"), {8, 16, 81, 17}, false);
    m_sevenWolfBox =
        newCheckBox(m_preprocessGroup, "CheckBox7", QStringLiteral("RUS; 7Wolf"), {8, 40, 81, 17}, false);
    m_yoToYeBox = newCheckBox(m_preprocessGroup, "CheckBox14", QStringLiteral(u"ёЁ = еЕ (win1251)"),
                              {8, 64, 116, 17}, false);
    m_khaToYoBox = newCheckBox(m_preprocessGroup, "CheckBox8", QStringLiteral(u"Х = Ё (win1251)"),
                               {8, 88, 113, 17}, false);
    // Each row ties a box to the option it switches and to the code page its tooltip is made for.
    // The loop sets that one flag in otherwise default options, so the "Fargus" tooltip describes
    // `fargus` alone, in Dos866.
    const struct {
        QCheckBox* box;
        bool PreprocessOptions::*repair;
        CodePage shownIn;
    } repairs[] = {{m_fargusBox, &PreprocessOptions::fargus, CodePage::Dos866},
                   {m_sevenWolfBox, &PreprocessOptions::sevenWolf, CodePage::Dos866},
                   {m_yoToYeBox, &PreprocessOptions::yoToYe, CodePage::Win1251},
                   {m_khaToYoBox, &PreprocessOptions::khaToYo, CodePage::Win1251}};
    for (const auto& repair : repairs) {
        PreprocessOptions alone;
        alone.*repair.repair = true;
        repair.box->setToolTip(OptionTips::repair(alone, repair.shownIn));
    }
    m_replaceBox = newCheckBox(m_preprocessGroup, "CheckBox6", tr("Replace"), {8, 112, 113, 17}, false);
    m_replaceFromField = newReplaceField(m_preprocessGroup, "MaskEdit1", {120, 108, 33, 21});
    m_replaceEqualsLabel = new QLabel(QStringLiteral("="), m_preprocessGroup);
    Place(m_replaceEqualsLabel, "Label3", {152, 112, 6, 13});
    m_replaceToField = newReplaceField(m_preprocessGroup, "MaskEdit2", {160, 108, 33, 21});

    m_codePageGroup = new QGroupBox(tr("CodePage Converting"), this);
    Place(m_codePageGroup, "RadioGroup1", {216, 88, 177, 137});
    m_codePageItems = new QButtonGroup(m_codePageGroup);
    // The caption and margins take 20 pixels, so a group 137 high leaves 117 to share out. The
    // division rounds down and the items start at 16, so the last one ends at 133 at the latest,
    // inside the group.
    const int itemHeight = (m_codePageGroup->height() - 20) / static_cast<int>(kCodePageItemTexts.size());
    for (std::size_t i = 0; i < kCodePageItemTexts.size(); ++i) {
        const int index = static_cast<int>(i);
        // The items that name code pages read the same in every language.
        const QString text = i == 0 ? tr("Don't convert") : QString::fromUtf8(kCodePageItemTexts[i]);
        auto* item = new QRadioButton(text, m_codePageGroup);
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(index));
        item->setToolTip(OptionTips::conversion(static_cast<CodePageConversion>(index)));
        item->setGeometry(8, 16 + index * itemHeight, m_codePageGroup->width() - 16, itemHeight);
        // The button's id is its index in kCodePageItemTexts and also the numeric value of its
        // CodePageConversion. preprocessOptions casts the id back and askToConvert indexes the
        // texts by the enum, so the table and the enum must keep the same order.
        m_codePageItems->addButton(item, index);
    }
    // One item has to be checked from the start: checkedId() returns -1 when none is, and
    // preprocessOptions would cast that to a conversion. The group is exclusive by default, so one
    // stays checked afterwards.
    m_codePageItems->button(0)->setChecked(true);

    m_combiningGroup = new QGroupBox(tr("Combining Options"), this);
    Place(m_combiningGroup, "GroupBox2", {8, 232, 385, 41});
    m_combineFilesBox =
        newCheckBox(m_combiningGroup, "CheckBox4", tr("Combine files"), {8, 16, 89, 17}, true);
    m_addTemplateBox =
        newCheckBox(m_combiningGroup, "CheckBox1", tr("Add {xxx}{}{}"), {96, 16, 87, 17}, false);
    m_addEmptyLineBox =
        newCheckBox(m_combiningGroup, "CheckBox2", tr("Add empty line"), {184, 16, 96, 17}, false);
    m_addCommentBox =
        newCheckBox(m_combiningGroup, "CheckBox3", tr("Add comment #"), {280, 16, 103, 17}, true);

    m_progressBar = new QProgressBar(this);
    Place(m_progressBar, "ProgressBar1", {8, 280, 385, 17});
    // RunController's progress values go straight to setValue, and QProgressBar ignores a value
    // outside its range, so they have to be percentages.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);

    m_outputView = new OutputView(m_workspace.output(), this);
    Place(m_outputView, "RichEdit3", {8, 304, 385, 105});
    m_firstSourceView = newHiddenView(this, "RichEdit1", {192, 0, 33, 17});
    m_secondSourceView = newHiddenView(this, "RichEdit2", {232, 0, 25, 17});

    // The connections come last, after all the controls are made and have their initial state, so
    // that setting them up triggers none of the handlers.
    connect(m_firstSourceField, &FilenameEdit::changed, this, &TForm1::FilenameEdit1Change);
    connect(m_firstSourceField, &FilenameEdit::entered, this, &TForm1::FilenameEdit1Enter);
    connect(m_firstSourceField, &FilenameEdit::afterDialog, this, &TForm1::FilenameEdit1AfterDialog);
    connect(m_secondSourceField, &FilenameEdit::changed, this, &TForm1::FilenameEdit2Change);
    connect(m_secondSourceField, &FilenameEdit::entered, this, &TForm1::FilenameEdit2Enter);
    connect(m_secondSourceField, &FilenameEdit::afterDialog, this, &TForm1::FilenameEdit2AfterDialog);
    connect(m_firstPreProcessButton, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(m_secondPreProcessButton, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(m_combineButton, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(m_aboutButton, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(m_outputView, &OutputView::keyReportRequested, this, &TForm1::showKeyReport);

    // Translating the pair is reached from the fields and the view, without a control of its own.
    auto* translate = new QAction(tr("Translate…"), this);
    translate->setObjectName(QStringLiteral("translate"));
    translate->setShortcut(translateKey());
    // The shortcut works wherever the focus is in this window, because the action is also added to
    // the window itself. The two fields and the output view share this one action in their context
    // menus, so there is a single handler.
    translate->setShortcutContext(Qt::WindowShortcut);
    connect(translate, &QAction::triggered, this, &TForm1::showTranslate);
    addAction(translate);
    m_firstSourceField->addContextAction(translate);
    m_secondSourceField->addContextAction(translate);
    m_outputView->addContextAction(translate);
    m_outputView->setToolTip(tr("The context menu shows the text in another code page, makes the key "
                                "report and translates the pair\nTranslate…: %1")
                                 .arg(translateKey().toString(QKeySequence::NativeText)));
}

// The shortcut and the tooltip that mentions it both take the key from here, so they cannot
// disagree.
QKeySequence TForm1::translateKey() {
    return {Qt::CTRL | Qt::Key_T};
}

// Controls are visited in the window's order first, then inside each group box; hidden views and the
// progress bar never take the focus.
void TForm1::arrangeTabOrder() {
    QWidget* const order[] = {m_firstPreProcessButton,
                              m_firstSourceField,
                              m_secondSourceField,
                              m_combineButton,
                              m_secondPreProcessButton,
                              m_outputView,
                              m_aboutButton,
                              m_fargusBox,
                              m_replaceBox,
                              m_replaceFromField,
                              m_replaceToField,
                              m_sevenWolfBox,
                              m_yoToYeBox,
                              m_khaToYoBox,
                              m_combineFilesBox,
                              m_addTemplateBox,
                              m_addEmptyLineBox,
                              m_addCommentBox};
    // Each call places one control directly after the one before it, so the pairs have to be
    // linked from the front: order[0] to order[1], then order[1] to order[2], and so on.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    QWidget::setTabOrder(m_addCommentBox, m_codePageItems->button(0));
    m_progressBar->setFocusPolicy(Qt::NoFocus);
}

// Reads the widgets, so it belongs on the window's thread; a run gets the returned copy.
// guardConversion is not set here, since it depends on whether the user has already been asked.
// The replace texts are filled in even when the Replace box is unchecked.
PreprocessOptions TForm1::preprocessOptions() const {
    PreprocessOptions options;
    options.fargus = m_fargusBox->isChecked();
    options.sevenWolf = m_sevenWolfBox->isChecked();
    options.yoToYe = m_yoToYeBox->isChecked();
    options.khaToYo = m_khaToYoBox->isChecked();
    options.replace = m_replaceBox->isChecked();
    options.replaceFrom = m_replaceFromField->text().toStdString();
    options.replaceTo = m_replaceToField->text().toStdString();
    options.codePage = static_cast<CodePageConversion>(m_codePageItems->checkedId());
    return options;
}

CombineOptions TForm1::combineOptions() const {
    CombineOptions options;
    options.combineFiles = m_combineFilesBox->isChecked();
    options.addTemplate = m_addTemplateBox->isChecked();
    options.addEmptyLine = m_addEmptyLineBox->isChecked();
    options.addComment = m_addCommentBox->isChecked();
    return options;
}

FilenameEdit* TForm1::field(Side slot) const {
    return slot == Side::First ? m_firstSourceField : m_secondSourceField;
}

// The reverse of toPath. It relies on native() being a narrow byte string, as it is on POSIX
// systems.
QString TForm1::proposedSaveName() const {
    return QFile::decodeName(QByteArray::fromStdString(m_workspace.proposedSaveName().native()));
}

// For "/work/texts/a.msg" this gives "/work/texts", provided that folder still exists. The result
// is empty when no source has been named or the folder is gone.
QString TForm1::proposedSaveFolder() const {
    const std::filesystem::path& path = m_workspace.proposedSavePath();
    if (path.empty()) {
        return {};
    }
    const QDir folder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path.native()))).absoluteDir();
    return folder.exists() ? folder.absolutePath() : QString();
}

bool TForm1::busy() const {
    return m_runs->running() || m_loaders[0]->busy() || m_loaders[1]->busy();
}

// An empty name clears the buffer at once; a file is read in the background.
void TForm1::RefreshSlot(Side slot) {
    // The fields are disabled during a run; should a refresh come all the same, it waits for the
    // workspace to be free.
    if (m_runs->running()) {
        // Only the wish is kept, not the name: the field is read again when runFinished repeats
        // the call. Several requests during one run therefore become one refresh with the latest
        // text.
        m_refreshAfterRun[IndexOf(slot)] = true;
        return;
    }
    // The request is registered with the workspace before any reading starts. The same request
    // travels through the loader and returns inside the SlotLoad, which tells slotLoaded which
    // slot it is for.
    const SlotRequest request = m_workspace.requestRefresh(slot, toPath(field(slot)->text()));
    if (request.fileName.empty()) {
        showOutcome(m_workspace.finishRefresh(Workspace::ReadSlot(request)));
        return;
    }
    m_loaders[IndexOf(slot)]->load(request);
}

// A run uses the workspace on its own thread until it is over; a load that finishes meanwhile waits.
void TForm1::slotLoaded(SlotLoad load) {
    if (m_runs->running()) {
        // There is one place per slot, so a later load replaces an earlier parked one. Taking the
        // index from `load` in the same statement is fine, because std::move is only a cast and
        // the contents move inside the assignment.
        m_loadsAfterRun[IndexOf(load.request.slot)] = std::move(load);
        return;
    }
    showOutcome(m_workspace.finishRefresh(std::move(load)));
}

void TForm1::preProcessSlot(Side slot) {
    if (m_runs->running()) {
        return;
    }
    const std::filesystem::path fileName = toPath(field(slot)->text());
    // Without a name there is nothing to read or write, so the workspace is asked directly on this
    // thread and its outcome is shown at once, without disabling the controls for a run.
    if (fileName.empty()) {
        showOutcome(m_workspace.preProcess(slot, fileName, preprocessOptions()));
        return;
    }
    PreprocessOptions options = preprocessOptions();
    // With the guard on, the pass may leave the file alone and return a question instead.
    // askToConvert then repeats the pass with the guard off if the user agrees.
    options.guardConversion = true;
    // Everything is captured by value, because the action is carried out on another thread after
    // this method has returned.
    startRun([slot, fileName, options](Workspace& workspace, const Progress& progress) {
        return workspace.preProcess(slot, fileName, options, progress);
    });
}

// The pass left the file alone; the user may know better than the detector.
void TForm1::askToConvert(const ConversionQuestion& question) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(question.fileName.filename().native()));
    // The item's text without the blanks that line the items up.
    const QString conversion =
        QString::fromLatin1(kCodePageItemTexts[static_cast<int>(question.options.codePage)]).simplified();
    const QString readsAs = QString::fromLatin1(Caption(question.readsAs));
    const QString from = QString::fromLatin1(Caption(question.from));
    // Both values go into one arg() call on purpose: with chained calls, a file name containing
    // "%2" would have that part replaced by the conversion's name.
    if (!m_dialogs.question(
            this, tr("Convert “%1” with %2 all the same?").arg(name, conversion),
            tr("Its text reads as %1, not as %2, so converting it would garble it. Perhaps it "
               "is converted already.")
                .arg(readsAs, from))) {
        return;
    }
    // The question is copied, since the outcome holding it does not outlive the run. Slot, file
    // and options come from it rather than from the controls, so exactly the pass that stopped is
    // repeated, with only the guard changed.
    startRun([question](Workspace& workspace, const Progress& progress) {
        PreprocessOptions options = question.options;
        options.guardConversion = false;
        return workspace.preProcess(question.slot, question.fileName, options, progress);
    });
}

void TForm1::Button1Click() {
    preProcessSlot(Side::First);
}

void TForm1::Button4Click() {
    preProcessSlot(Side::Second);
}

void TForm1::Button3Click() {
    if (m_runs->running()) {
        return;
    }
    // The callback lets the dialog ask in our words when the chosen file is one of the sources. An
    // empty optional means that no file was chosen, and nothing is started.
    const std::optional<QString> target =
        m_dialogs.saveFile(this, proposedSaveFolder(), proposedSaveName(), msgFilters(),
                           [this](const QString& chosen) { return replaceQuestion(chosen); });
    if (!target) {
        return;
    }
    // The captures are evaluated here, on the window's thread, so the run itself never touches a
    // control.
    startRun([target = toPath(*target), options = combineOptions()](Workspace& workspace,
                                                                    const Progress& progress) {
        return workspace.combineAndSave(target, options, progress);
    });
}

// The dialog's usual question for any other file; a source is said to be one, with where it is kept.
QString TForm1::replaceQuestion(const QString& chosen) const {
    const std::optional<Side> source = m_workspace.sourceAt(toPath(chosen));
    if (!source) {
        return {};
    }
    const QString name = QFileInfo(chosen).fileName();
    // Only the name part is passed on, so the question shows the backup's name without its folder.
    const QString backup = QFile::decodeName(QByteArray::fromStdString(BackupName(toPath(name)).native()));
    const QString which =
        *source == Side::First ? tr("“%1” is the first source file.") : tr("“%1” is the second source file.");
    // The name is filled in before the two parts are joined, and the last arg() applies only to
    // the second part. A "%1" inside a file name is therefore not replaced by the backup's name.
    return which.arg(name) + QLatin1Char('\n') +
           tr("The combined text will take its place; what it holds now will be kept beside it as "
              "“%1”.\nDo you want to replace it?")
               .arg(backup);
}

// The action runs on the controller's thread and has the workspace to itself until it returns. It
// must not touch widgets; whatever the user should see goes into the ActionOutcome, which comes
// back through runFinished.
void TForm1::startRun(std::function<ActionOutcome(Workspace&, const Progress&)> action) {
    m_runs->start([this, action = std::move(action)](const Progress& progress) {
        return action(m_workspace, progress);
    });
}

// Relies on running() being false by now: otherwise RefreshSlot would only set its flag again and
// closeEvent would refuse to close. Parked loads go in before the run's outcome is shown, because
// showing it may open dialogs or start another run.
void TForm1::runFinished(const ActionOutcome& outcome) {
    m_outputView->setBusy(false);
    for (std::optional<SlotLoad>& load : m_loadsAfterRun) {
        if (load) {
            showOutcome(m_workspace.finishRefresh(std::move(*load)));
            // Moving from the value leaves the optional engaged, so without the reset the emptied
            // load would be put in place again after the next run.
            load.reset();
        }
    }
    showOutcome(outcome);
    for (const Side slot : {Side::First, Side::Second}) {
        // The flag is cleared before the call, because showOutcome may have started a new run
        // after a question. RefreshSlot then sets the flag again and the refresh waits for that
        // run.
        if (std::exchange(m_refreshAfterRun[IndexOf(slot)], false)) {
            RefreshSlot(slot);
        }
    }
    // If the outcome has led to another run, closeEvent refuses once more. The flag stays set, so
    // the close is repeated when that run ends.
    if (m_closeAfterRun) {
        close();
    }
}

// Views first, so that the window behind a message already shows what the action left.
void TForm1::showOutcome(const ActionOutcome& outcome) {
    showSlotState(Side::First);
    showSlotState(Side::Second);
    if (outcome.outputReplaced) {
        // The code page has to be set before the refresh, so that the new text is drawn in it.
        // When the workspace names none, the view keeps the one it has.
        if (const std::optional<CodePage> codePage = m_workspace.outputCodePage()) {
            m_outputView->setDisplayCodePage(*codePage);
        }
        m_outputView->refresh();
    }
    if (outcome.report) {
        showReport(outcome.report);
    }
    for (const UserMessage& message : outcome.messages) {
        if (message.kind == MessageKind::Failure) {
            m_dialogs.message(this, QString::fromLocal8Bit(message.detail), {});
        } else {
            m_dialogs.message(this, shownMessage(message.kind), QString::fromLocal8Bit(message.detail));
        }
    }
    // The question comes last because a yes starts a new run, and from then on the workspace
    // belongs to that run's thread. Nothing after this may read it.
    if (outcome.question) {
        askToConvert(*outcome.question);
    }
}

// The tooltip says why the named file did not load, or else which code page the loaded one is in.
void TForm1::showSlotState(Side slot) {
    const std::string& failure = m_workspace.loadFailure(slot);
    if (!failure.empty()) {
        field(slot)->setToolTip(tr("Not loaded: %1").arg(QString::fromLocal8Bit(failure)));
        return;
    }
    // Reached only when no load failed. An empty buffer has no code page worth naming, so the old
    // tooltip is removed.
    if (m_workspace.source(slot).empty()) {
        field(slot)->setToolTip({});
        return;
    }
    const CodePageGuess& guess = m_workspace.sourceCodePage(slot);
    // The confidence is shown with two decimals, so 0.934 appears as "0.93".
    field(slot)->setToolTip(
        tr("Detected: %1 (%2)").arg(QString::fromLatin1(GuessName(guess))).arg(guess.confidence, 0, 'f', 2));
}

// The About window belongs to this one: it stays above Lexmeld's windows, not above every program.
void TForm1::Button2Click() {
    // winId() makes Qt create the native window. Before that windowHandle() may be null, and there
    // would be nothing to set the transient parent on; the same goes for this window below.
    m_about.winId();
    if (QWindow* aboutWindow = m_about.windowHandle(); aboutWindow != nullptr) {
        winId();
        aboutWindow->setTransientParent(windowHandle());
    }
    m_about.show();
    m_about.raise();
}

// Checking two large sources takes a while: it is a run like the others, off the window's thread.
void TForm1::showKeyReport() {
    if (m_runs->running()) {
        return;
    }
    // The action needs nothing from the window. The finished report comes back in the outcome, and
    // showOutcome passes it to showReport.
    startRun([](Workspace& workspace, const Progress& progress) { return workspace.keyReport(progress); });
}

void TForm1::showTranslate() {
    if (m_runs->running()) {
        return;
    }
    // The window is made on first use and then kept, so the signal is connected only once. The
    // exchange clears the flag, so closing the Translate window by itself later leaves this one
    // open.
    if (m_translate == nullptr) {
        m_translate = new TranslateWindow(m_dialogs, this);
        connect(m_translate, &TranslateWindow::closed, this, [this] {
            if (std::exchange(m_closeAfterTranslate, false)) {
                close();
            }
        });
    }
    m_translate->show();
    m_translate->raise();
    m_translate->activateWindow();
    // The names are taken as they stand in the fields, so the pair does not depend on what the
    // workspace has loaded.
    m_translate->openPair(m_firstSourceField->text(), m_secondSourceField->text());
}

void TForm1::showReport(std::shared_ptr<const PairReport> report) {
    // Placed over the centre of this window only when first made, so later reports appear where
    // the user left it. With this window at (100, 100), its centre is (300, 307), and a report
    // window of 301 by 201 goes to (150, 207).
    if (m_keyReport == nullptr) {
        m_keyReport = new KeyReportWindow(this);
        connect(m_keyReport, &KeyReportWindow::translateRequested, this, &TForm1::showTranslate);
        m_keyReport->setAttribute(Qt::WA_QuitOnClose, false);
        QRect placement(QPoint(0, 0), m_keyReport->size());
        placement.moveCenter(geometry().center());
        m_keyReport->move(placement.topLeft());
    }
    m_keyReport->showReport(std::move(report));
}

// Typing, entering the field and leaving its dialog all ask for a refresh, even when the name has
// not changed.
void TForm1::FilenameEdit1Change() {
    RefreshSlot(Side::First);
}
void TForm1::FilenameEdit1Enter() {
    RefreshSlot(Side::First);
}
void TForm1::FilenameEdit1AfterDialog() {
    RefreshSlot(Side::First);
}
void TForm1::FilenameEdit2Change() {
    RefreshSlot(Side::Second);
}
void TForm1::FilenameEdit2Enter() {
    RefreshSlot(Side::Second);
}
void TForm1::FilenameEdit2AfterDialog() {
    RefreshSlot(Side::Second);
}

// A run is never cut short: the window closes when it is over.
void TForm1::closeEvent(QCloseEvent* event) {
    // The refused close is remembered, and runFinished calls close() again. The workspace and the
    // controls therefore stay alive until the run has delivered its outcome.
    if (m_runs->running()) {
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    // Unsaved translations are asked about first; saving them closes this window once they are saved.
    if (m_translate != nullptr && m_translate->isVisible() && !m_translate->close()) {
        // A refused close has two meanings. If the Translate window is still running, its `closed`
        // signal will close this window later; if not, the flag becomes false and this window
        // stays open.
        m_closeAfterTranslate = m_translate->running();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // The base class may leave the event ignored, so the signal is sent only for a close that
    // really happens.
    if (event->isAccepted()) {
        emit closed();
    }
}

}  // namespace lexmeld::ui
