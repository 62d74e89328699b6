#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace lexmeld::ui {

/// The About window: not modal, above other windows, no title-bar buttons, fixed size. Created hidden;
/// "OK" hides it again.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

public slots:
    void Button1Click();

private:
    void fitAddress();

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Button1;
};

}  // namespace lexmeld::ui
