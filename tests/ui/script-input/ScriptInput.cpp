// A Qt input plugin for tests: it drives a program built with Qt Widgets from a script of keys, as a
// user at the keyboard would, so that a test can run the real program (not a test build of it) on the
// offscreen platform. Qt loads it when asked to through its own environment, e.g.
//     QT_PLUGIN_PATH=FOLDER QT_QPA_GENERIC_PLUGINS=lexmeldscript:SCRIPT lexmeld ...
// where FOLDER holds generic/ with this plugin. It is built with the tests and never installed.
//
// The script has one step a line, done in order, each once the one before is done:
//     wait NAME       until a visible, enabled widget named NAME is in the active window
//     dialog          until a message box waits for an answer
//     dump FILE       writes the text of the waiting message box into FILE
//     type TEXT       a key for each character of TEXT, to the widget with the focus (or the menu open)
//     key KEYS        the keys (as QKeySequence reads them, e.g. Ctrl+Down, Alt+Y) to that widget
//     done FILE       writes FILE, so that the test knows the steps before it are done
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QKeySequence>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

class ScriptPlayer : public QObject {
public:
    explicit ScriptPlayer(const QString& path) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            m_steps = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        } else {
            qWarning("lexmeldscript: cannot read the script %s", qPrintable(path));
        }
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &ScriptPlayer::step);
        timer->start(20);
    }

private:
    static QWidget* target() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            return popup;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            return QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == modal
                       ? QApplication::focusWidget()
                       : modal;
        }
        return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : QApplication::activeWindow();
    }

    static void write(const QString& path, const QString& text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.toUtf8());
        }
    }

    // True when the step is done; false to try it again later.
    bool play(const QString& command, const QString& argument) {
        if (command == QLatin1String("wait")) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* widget = window->findChild<QWidget*>(argument);
                if (widget != nullptr && widget->isVisible() && widget->isEnabled() &&
                    QApplication::activeModalWidget() == nullptr) {
                    window->activateWindow();
                    return QApplication::activeWindow() == window;
                }
            }
            return false;
        }
        if (command == QLatin1String("dialog")) {
            return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
        }
        if (command == QLatin1String("dump")) {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            write(argument, box != nullptr ? box->text() : QString());
            return true;
        }
        QWidget* widget = target();
        if (command == QLatin1String("type") && widget != nullptr) {
            for (const QChar c : argument) {
                QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
            return true;
        }
        if (command == QLatin1String("key") && widget != nullptr) {
            const QKeyCombination keys = QKeySequence(argument)[0];
            QTest::keyClick(widget, keys.key(), keys.keyboardModifiers());
            return true;
        }
        if (command == QLatin1String("done")) {
            write(argument, QStringLiteral("done\n"));
            return true;
        }
        return false;
    }

    void step() {
        if (m_at >= m_steps.size()) {
            return;
        }
        const QString line = m_steps[m_at];
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString command = blank < 0 ? line : line.left(blank);
        const QString argument = blank < 0 ? QString() : line.mid(blank + 1);
        if (play(command, argument)) {
            ++m_at;
        }
    }

    QStringList m_steps;
    qsizetype m_at = 0;
};

class ScriptInputPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "script-input.json")

public:
    QObject* create(const QString& key, const QString& scriptPath) override {
        if (key.compare(QLatin1String("lexmeldscript"), Qt::CaseInsensitive) != 0) {
            return nullptr;
        }
        return new ScriptPlayer(scriptPath);
    }
};

}  // namespace

#include "ScriptInput.moc"
