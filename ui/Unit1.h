#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "combine/CombineRun.h"
#include "combine/LineBuffer.h"
#include "preprocess/ByteConversion.h"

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
class OutputView;
class TForm2;

/// The main window: two source slots, the preprocessing and combining options, the code page choice,
/// the progress bar and the output view. It owns the three line buffers. Every modal dialog goes
/// through `dialogs`; "?" shows `about`.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    TForm1(Dialogs& dialogs, TForm2& about, QWidget* parent = nullptr);

    const LineBuffer& firstSource() const { return m_firstSource; }
    const LineBuffer& secondSource() const { return m_secondSource; }
    const LineBuffer& output() const { return m_output; }
    /// The file name that the save dialog proposes: the name part of the source named last.
    const QString& proposedSaveName() const { return m_proposedSaveName; }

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

signals:
    /// The window was closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Slot { First, Second };

    void buildControls();
    void arrangeTabOrder();
    void RefreshSlot(Slot slot);
    void preProcessSlot(Slot slot);
    void showDetectedCodePage(Slot slot);
    void setProgress(int percent);
    FilenameEdit* field(Slot slot) const;
    LineBuffer& buffer(Slot slot);

    Dialogs& m_dialogs;
    TForm2& m_about;
    LineBuffer m_firstSource;
    LineBuffer m_secondSource;
    LineBuffer m_output;
    QString m_proposedSaveName;
    KeyReportWindow* m_keyReport = nullptr;

    QLabel* Label1;
    FilenameEdit* FilenameEdit1;
    QPushButton* Button1;
    QLabel* Label2;
    FilenameEdit* FilenameEdit2;
    QPushButton* Button4;
    QPushButton* Button3;
    QPushButton* Button2;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox7;
    QCheckBox* CheckBox14;
    QCheckBox* CheckBox8;
    QCheckBox* CheckBox6;
    QLineEdit* MaskEdit1;
    QLabel* Label3;
    QLineEdit* MaskEdit2;
    QGroupBox* RadioGroup1;
    QButtonGroup* m_codePageItems;
    QGroupBox* GroupBox2;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QProgressBar* ProgressBar1;
    OutputView* RichEdit3;
    QPlainTextEdit* RichEdit1;
    QPlainTextEdit* RichEdit2;
};

}  // namespace lexmeld::ui
