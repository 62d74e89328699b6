#pragma once

#include <QFont>
#include <QRect>

class QWidget;

namespace lexmeld::ui {

/// The windows' face: Liberation Sans, the face the controls' fixed sizes are measured in, at
/// `pixelHeight` pixels.
QFont FormFont(int pixelHeight = 11, bool bold = false);

/// Names a control and puts it at `geometry` within its parent.
void Place(QWidget* widget, const char* objectName, const QRect& geometry);

/// Moves a top-level window so that its client area is centred on its screen.
void CentreOnScreen(QWidget& window);

}  // namespace lexmeld::ui
