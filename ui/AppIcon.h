#pragma once

#include <QIcon>
#include <QPixmap>

namespace lexmeld::ui {

/// The program's icon, drawn from the SVG compiled into the program, at the usual sizes.
QIcon LexmeldIcon();

/// The program's picture, `size` pixels square.
QPixmap LexmeldPixmap(int size);

}  // namespace lexmeld::ui
