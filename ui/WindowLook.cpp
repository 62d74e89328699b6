/*
 * Shared helpers that give windows their font, place named controls and centre a window.
 */
#include "ui/WindowLook.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lexmeld::ui {

QFont FormFont(int pixelHeight, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void Place(QWidget* widget, const char* objectName, const QRect& geometry) {
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setGeometry(geometry);
}

void CentreOnScreen(QWidget& window) {
    // With neither a screen of its own nor a primary one, the window stays where it is.
    // availableGeometry() leaves out areas such as a taskbar.
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame(QPoint(0, 0), window.size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace lexmeld::ui
