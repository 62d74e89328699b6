#pragma once

#include <QString>
#include <QStringList>
#include <QKeySequence>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "combine/CombineRun.h"
#include "messages/LineBuffer.h"
#include "preprocess/ByteConversion.h"
#include "ui/workspace/Workspace.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace lexmeld::ui {

class Dialogs;
class FilenameEdit;
class KeyReportWindow;
class TranslateWindow;
class OutputView;
class RunController;
class SlotLoader;
class TForm2;

/// The main window: two source slots, the preprocessing and combining options, the code page choice,
/// the progress bar and the output view. It turns the controls into option values, hands each action
/// to its workspace and shows the outcome. Every modal dialog goes through `dialogs`; "?" shows
/// `about`.
///
/// Runs (a pass with its reload, a combine with its save) work on another thread, one at a time, with
/// the controls that start or change a run disabled; a slot's file is read in the background, and
/// only the latest request of a slot counts. Closing the window during a run closes it once the run
/// is over.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    TForm1(Dialogs& dialogs, TForm2& about, QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    const LineBuffer& firstSource() const { return m_workspace.source(Side::First); }
    const LineBuffer& secondSource() const { return m_workspace.source(Side::Second); }
    const LineBuffer& output() const { return m_workspace.output(); }
    /// The file name that the save dialog proposes: the name part of the source named last.
    QString proposedSaveName() const;
    /// The folder the save dialog opens in: that of the source named last, when it exists.
    QString proposedSaveFolder() const;

    /// The Translate window, once it was opened.
    TranslateWindow* translateWindow() const { return m_translate; }
    /// The key that opens the Translate window on the pair.
    static QKeySequence translateKey();

    /// The runs of the window's actions.
    RunController& runs() const { return *m_runs; }
    /// True while a run goes or a slot's file is still being read.
    bool busy() const;

    /// The preprocessing options as the controls show them now.
    PreprocessOptions preprocessOptions() const;
    /// The combining options as the controls show them now.
    CombineOptions combineOptions() const;

public slots:
    void Button1Click();
    void Button4Click();
    void Button3Click();
    void Button2Click();
    void FilenameEdit1Change();
    void FilenameEdit1Enter();
    void FilenameEdit1AfterDialog();
    void FilenameEdit2Change();
    void FilenameEdit2Enter();
    void FilenameEdit2AfterDialog();
    void showKeyReport();
    /// Opens the Translate window on the pair: the first source as the original, the second as the
    /// translation.
    void showTranslate();

signals:
    /// The window was closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void arrangeTabOrder();
    void RefreshSlot(Side slot);
    void slotLoaded(SlotLoad load);
    void preProcessSlot(Side slot);
    void askToConvert(const ConversionQuestion& question);
    void startRun(std::function<ActionOutcome(Workspace&, const Progress&)> action);
    void runFinished(const ActionOutcome& outcome);
    void showOutcome(const ActionOutcome& outcome);
    void showSlotState(Side slot);
    QString replaceQuestion(const QString& chosen) const;
    void showReport(std::shared_ptr<const PairReport> report);
    FilenameEdit* field(Side slot) const;

    Dialogs& m_dialogs;
    TForm2& m_about;
    Workspace m_workspace;
    // Declared after the workspace they work on, so that they are gone (their threads done) first.
    std::unique_ptr<RunController> m_runs;
    std::array<std::unique_ptr<SlotLoader>, 2> m_loaders;
    // Loads that finished during a run; put in place once it is over.
    std::array<std::optional<SlotLoad>, 2> m_loadsAfterRun;
    std::array<bool, 2> m_refreshAfterRun{};
    bool m_closeAfterRun = false;
    KeyReportWindow* m_keyReport = nullptr;
    TranslateWindow* m_translate = nullptr;
    bool m_closeAfterTranslate = false;

    QLabel* m_firstSourceLabel;
    FilenameEdit* m_firstSourceField;
    QPushButton* m_firstPreProcessButton;
    QLabel* m_secondSourceLabel;
    FilenameEdit* m_secondSourceField;
    QPushButton* m_secondPreProcessButton;
    QPushButton* m_combineButton;
    QPushButton* m_aboutButton;
    QGroupBox* m_preprocessGroup;
    QCheckBox* m_fargusBox;
    QCheckBox* m_sevenWolfBox;
    QCheckBox* m_yoToYeBox;
    QCheckBox* m_khaToYoBox;
    QCheckBox* m_replaceBox;
    QLineEdit* m_replaceFromField;
    QLabel* m_replaceEqualsLabel;
    QLineEdit* m_replaceToField;
    QGroupBox* m_codePageGroup;
    QButtonGroup* m_codePageItems;
    QGroupBox* m_combiningGroup;
    QCheckBox* m_combineFilesBox;
    QCheckBox* m_addTemplateBox;
    QCheckBox* m_addEmptyLineBox;
    QCheckBox* m_addCommentBox;
    QProgressBar* m_progressBar;
    OutputView* m_outputView;
    QPlainTextEdit* m_firstSourceView;
    QPlainTextEdit* m_secondSourceView;
};

}  // namespace lexmeld::ui
