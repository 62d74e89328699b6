#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace lexmeld::ui {

/// The About window: not modal, kept above the main window once "?" shows it, no title-bar buttons,
/// fixed size. Created hidden; "OK" hides it again.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

public slots:
    void Button1Click();

private:
    void fitAddress();

    QLabel* m_picture;
    QLabel* m_titleLabel;
    QLabel* m_creditLabel;
    QLabel* m_productLabel;
    QLabel* m_addressLabel;
    QPushButton* m_okButton;
};

}  // namespace lexmeld::ui
