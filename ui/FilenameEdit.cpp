/*
 * Joins a line edit and a browse button into one file-name field. Typing, a drop and browse() all
 * end in the line edit, whose textChanged signal becomes changed(). eventFilter() sees the line
 * edit's events first and takes out tooltips, the browse key and file drops; the others go on to
 * the line edit. The dialogs object and the partner field are referred to, not owned, so both must
 * still exist whenever browse() uses them.
 */
#include "ui/FilenameEdit.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <memory>
#include <utility>

#include "ui/Dialogs.h"

namespace lexmeld::ui {

namespace {

/// The path of the first local file in a drag, or an empty string.
QString droppedFile(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) {
        return {};
    }
    for (const QUrl& url : mime->urls()) {
        // URLs that are not local files are passed over, so a web link followed by two files gives
        // the first of the files.
        if (url.isLocalFile()) {
            return QDir::toNativeSeparators(url.toLocalFile());
        }
    }
    return {};
}

QString browseKeyText() {
    return FilenameEdit::browseKey().toString(QKeySequence::NativeText);
}

}  // namespace

// Alt+Down opens a list in other fields too, such as a combo box's.
QKeySequence FilenameEdit::browseKey() {
    return {Qt::ALT | Qt::Key_Down};
}

FilenameEdit::FilenameEdit(Dialogs& dialogs, QStringList filters, QWidget* parent)
    : QWidget(parent),
      m_dialogs(dialogs),
      m_filters(std::move(filters)),
      m_edit(new QLineEdit(this)),
      m_browse(new QToolButton(this)) {
    m_edit->setObjectName(QStringLiteral("edit"));
    m_edit->installEventFilter(this);
    installEventFilter(this);
    m_browse->setObjectName(QStringLiteral("browse"));
    m_browse->setText(QStringLiteral("…"));
    m_browse->setToolTip(tr("Browse (%1)").arg(browseKeyText()));
    m_browse->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    connect(m_edit, &QLineEdit::textChanged, this, &FilenameEdit::changed);
    connect(m_browse, &QToolButton::clicked, this, &FilenameEdit::browse);
    m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_edit, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        // Qt leaves deleting this menu to the caller. The actions added to it are not the menu's
        // own and survive it.
        const std::unique_ptr<QMenu> menu(m_edit->createStandardContextMenu());
        if (!m_contextActions.isEmpty()) {
            menu->addSeparator();
            menu->addActions(m_contextActions);
        }
        menu->exec(m_edit->mapToGlobal(at));
    });
}

// The pointer is kept and read again by the menu and shownToolTip(), so the action has to live as
// long as the field uses it.
void FilenameEdit::addContextAction(QAction* action) {
    m_contextActions.append(action);
}

QString FilenameEdit::text() const {
    return m_edit->text();
}

void FilenameEdit::setText(const QString& text) {
    m_edit->setText(text);
}

void FilenameEdit::browse() {
    QString folder = m_lastChosenFolder;
    QString name;
    if (!text().isEmpty()) {
        const QFileInfo named(text());
        // Tests the folder, not the file, so a name that does not exist yet is still preset. If
        // /data exists, /data/new.txt opens /data with new.txt; if not, the folder chosen last is
        // used with no name, and the partner is not asked.
        if (named.absoluteDir().exists()) {
            folder = named.absolutePath();
            name = named.fileName();
        }
    } else if (m_partner != nullptr && !m_partner->text().isEmpty()) {
        // The two sources of a pair are mostly kept near each other.
        const QFileInfo partner(m_partner->text());
        if (partner.absoluteDir().exists()) {
            folder = partner.absolutePath();
        }
    }
    const std::optional<QString> chosen = m_dialogs.openFile(this, tr("Browse"), folder, name, m_filters);
    emit afterDialog();
    if (chosen) {
        m_lastChosenFolder = QFileInfo(*chosen).absolutePath();
        setText(*chosen);
    }
}

QString FilenameEdit::shownToolTip() const {
    QString keys = tr("Browse: %1").arg(browseKeyText());
    for (const QAction* action : m_contextActions) {
        // An action without a shortcut is left out. text() returns a copy, so removing the & here
        // does not touch the mnemonic in the menu.
        if (!action->shortcut().isEmpty()) {
            keys += QLatin1Char('\n') + tr("%1: %2").arg(action->text().remove(QLatin1Char('&')),
                                                        action->shortcut().toString(QKeySequence::NativeText));
        }
    }
    return toolTip().isEmpty() ? keys : toolTip() + QLatin1Char('\n') + keys;
}

bool FilenameEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && (watched == m_edit || watched == this)) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shownToolTip(), m_edit);
        return true;
    }
    if (watched != m_edit) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Handled here and not passed on, so the line edit does not see the browse key.
            if (key->keyCombination() == browseKey()[0]) {
                browse();
                return true;
            }
            break;
        }
        case QEvent::FocusIn: {
            // Coming back from another window (a dialog, another program) is not entering the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                emit entered();
            }
            break;
        }
        // One cast serves both events, as QDragEnterEvent derives from QDragMoveEvent. A drag
        // without a local file falls through to the line edit, which handles dragged text itself.
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!droppedFile(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = droppedFile(drop->mimeData());
            if (!path.isEmpty()) {
                drop->acceptProposedAction();
                // Replaces the whole text, where the line edit's own drop would insert at the drop
                // position.
                setText(path);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// Adds a square button as high as the edit: an edit of 140 by 24 makes a field of 164 by 24.
QSize FilenameEdit::sizeHint() const {
    const QSize edit = m_edit->sizeHint();
    return {edit.width() + edit.height(), edit.height()};
}

void FilenameEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The same square as in sizeHint(), cut from the right end: at 300 by 24 the edit is 276 wide
    // and the button starts at 276.
    const int buttonWidth = height();
    m_edit->setGeometry(0, 0, width() - buttonWidth, height());
    m_browse->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
}

}  // namespace lexmeld::ui
