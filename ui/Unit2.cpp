/*
 * Builds the About window in its constructor, placing child controls at fixed pixel positions
 * within a fixed 195 by 138 area. The address label is the exception: fitAddress() measures its
 * text once font and geometry are set, and widens the label if needed. The OK button only hides
 * the window, so the same object can be shown again.
 */
#include "ui/Unit2.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "ui/AppIcon.h"
#include "ui/WindowLook.h"

#ifndef LEXMELD_PROJECT_URL
// A definition given by the build takes precedence over this one.
#define LEXMELD_PROJECT_URL ""
#endif

namespace lexmeld::ui {

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_picture(new QLabel(this)),
      m_titleLabel(new QLabel(QStringLiteral("Lexmeld 1.0"), this)),
      m_creditLabel(new QLabel(tr("Made for translators"), this)),
      m_productLabel(new QLabel(QStringLiteral("Korvane Translators Utility"), this)),
      m_addressLabel(new QLabel(QString::fromUtf8(LEXMELD_PROJECT_URL), this)),
      m_okButton(new QPushButton(tr("OK"), this)) {
    setObjectName(QStringLiteral("Form2"));
    // Qt leaves this window out when it decides whether the last window has closed, so an open
    // About window does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("About"));
    setFont(FormFont());
    setFixedSize(195, 138);

    Place(m_picture, "Image1", {8, 8, 33, 33});
    m_picture->setPixmap(LexmeldPixmap(32));
    m_picture->setAlignment(Qt::AlignCenter);

    Place(m_titleLabel, "Label1", {64, 8, 125, 16});
    m_titleLabel->setFont(FormFont(13, true));
    Place(m_creditLabel, "Label2", {56, 32, 132, 13});
    Place(m_productLabel, "Label3", {23, 57, 152, 16});
    m_productLabel->setFont(FormFont(13));
    Place(m_addressLabel, "Label4", {31, 81, 133, 16});
    m_addressLabel->setFont(FormFont(13, true));
    m_addressLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An address without text leaves no label behind.
    m_addressLabel->setVisible(!m_addressLabel->text().isEmpty());
    fitAddress();

    Place(m_okButton, "Button1", {60, 105, 75, 25});
    connect(m_okButton, &QPushButton::clicked, this, &TForm2::Button1Click);
    CentreOnScreen(*this);
}

// The address is chosen when the program is built, so its width is known only now: a long one gets
// the window's whole width, centred, and is shortened with "…" (in full as its tooltip) if even
// that is too narrow.
void TForm2::fitAddress() {
    const QString address = m_addressLabel->text();
    const QFontMetrics metrics(m_addressLabel->font());
    // The placed width is 133 pixels; an address up to that wide keeps its place and gets no
    // tooltip.
    if (metrics.horizontalAdvance(address) <= m_addressLabel->width()) {
        return;
    }
    // The new width is 195 - 16 = 179, leaving 8 pixels on either side. It must be set before the
    // text is elided, because elidedText() is given the label's new width.
    m_addressLabel->setGeometry(8, m_addressLabel->y(), width() - 16, m_addressLabel->height());
    m_addressLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_addressLabel->setText(metrics.elidedText(address, Qt::ElideMiddle, m_addressLabel->width()));
    m_addressLabel->setToolTip(address);
}

void TForm2::Button1Click() {
    hide();
}

}  // namespace lexmeld::ui
