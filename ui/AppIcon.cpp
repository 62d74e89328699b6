#include "ui/AppIcon.h"

#include <QPainter>
#include <QSvgRenderer>

// The resource lives in a static library, so nothing would pull it in without this reference.
static void initLexmeldResources() {
    Q_INIT_RESOURCE(lexmeld);
}

namespace lexmeld::ui {

QPixmap LexmeldPixmap(int size) {
    static const bool initialised = (initLexmeldResources(), true);
    (void)initialised;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/lexmeld/lexmeld.svg"));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QIcon LexmeldIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(LexmeldPixmap(size));
    }
    return icon;
}

}  // namespace lexmeld::ui
