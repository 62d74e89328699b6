#include "ui/Unit2.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "ui/AppIcon.h"
#include "ui/WindowLook.h"

#ifndef LEXMELD_PROJECT_URL
#define LEXMELD_PROJECT_URL ""
#endif

namespace lexmeld::ui {

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Image1(new QLabel(this)),
      Label1(new QLabel(QStringLiteral("Lexmeld 1.0"), this)),
      Label2(new QLabel(tr("Made for translators"), this)),
      Label3(new QLabel(QStringLiteral("Korvane Translators Utility"), this)),
      Label4(new QLabel(QString::fromUtf8(LEXMELD_PROJECT_URL), this)),
      Button1(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("About"));
    setFont(FormFont());
    setFixedSize(195, 138);

    Place(Image1, "Image1", {8, 8, 33, 33});
    Image1->setPixmap(LexmeldPixmap(32));
    Image1->setAlignment(Qt::AlignCenter);

    Place(Label1, "Label1", {64, 8, 125, 16});
    Label1->setFont(FormFont(13, true));
    Place(Label2, "Label2", {56, 32, 132, 13});
    Place(Label3, "Label3", {23, 57, 152, 16});
    Label3->setFont(FormFont(13));
    Place(Label4, "Label4", {31, 81, 133, 16});
    Label4->setFont(FormFont(13, true));
    Label4->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label4->setVisible(!Label4->text().isEmpty());
    fitAddress();

    Place(Button1, "Button1", {60, 105, 75, 25});
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    CentreOnScreen(*this);
}

// The address is chosen when the program is built, so its width is known only now: a long one gets
// the window's whole width, centred, and is shortened with "…" (in full as its tooltip) if even
// that is too narrow.
void TForm2::fitAddress() {
    const QString address = Label4->text();
    const QFontMetrics metrics(Label4->font());
    if (metrics.horizontalAdvance(address) <= Label4->width()) {
        return;
    }
    Label4->setGeometry(8, Label4->y(), width() - 16, Label4->height());
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label4->setText(metrics.elidedText(address, Qt::ElideMiddle, Label4->width()));
    Label4->setToolTip(address);
}

void TForm2::Button1Click() {
    hide();
}

}  // namespace lexmeld::ui
