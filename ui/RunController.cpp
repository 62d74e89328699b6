#include "ui/RunController.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QWidget>
#include <exception>
#include <utility>

namespace lexmeld::ui {

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

}  // namespace

RunController::RunController(QWidget& window, const QList<QWidget*>& controls) : m_window(window) {
    for (QWidget* control : controls) {
        m_controls.append(control);
    }
}

RunController::~RunController() {
    if (m_thread != nullptr) {
        m_thread->wait();
        delete m_thread;
    }
}

bool RunController::start(Work work) {
    if (m_running) {
        return false;
    }
    m_running = true;
    m_outcome = {};
    // Before the controls change their look, so that what is shown meanwhile can be taken as it was.
    emit started();
    setControlsEnabled(false);
    m_thread = QThread::create([this, work = std::move(work)] {
        // Runs catch their own failures; anything else still reaches the user rather than ending
        // the program.
        try {
            m_outcome = work([this](int percent) { emit progressed(percent); });
        } catch (const std::exception& error) {
            m_outcome.messages.push_back({MessageKind::Failure, error.what()});
        }
    });
    connect(m_thread, &QThread::finished, this, &RunController::workReturned, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void RunController::waitForWork() {
    if (m_thread != nullptr) {
        m_thread->wait();
    }
}

void RunController::workReturned() {
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    dropWaitingInput();
    setControlsEnabled(true);
    m_running = false;
    const ActionOutcome outcome = std::move(m_outcome);
    m_outcome = {};
    emit finished(outcome);
}

// Input that reached the program during the run may still wait in the queue, behind the run's end;
// it is delivered now, while the controls are still disabled, and dropped on the way.
void RunController::dropWaitingInput() {
    QCoreApplication::instance()->installEventFilter(this);
    // The run's end is itself a posted event, and an event loop entered from one does not deliver the
    // posted events behind it, so these are sent explicitly.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(this);
}

bool RunController::eventFilter(QObject* watched, QEvent* event) {
    if (IsUserInput(event->type())) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == &m_window) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Only the controls this run disabled come back: one that was disabled already stays so.
void RunController::setControlsEnabled(bool enabled) {
    if (!enabled) {
        // Taken away first: a control that loses the focus by being disabled would hand it to the
        // next one in the chain, which may be about to be disabled too, or react to receiving it.
        m_focus = QApplication::focusWidget();
        if (m_focus != nullptr && m_focus->window() == &m_window) {
            m_focus->clearFocus();
        }
        m_disabled.clear();
        for (const QPointer<QWidget>& control : m_controls) {
            if (control != nullptr && control->isEnabled()) {
                control->setEnabled(false);
                m_disabled.append(control);
            }
        }
        return;
    }
    for (const QPointer<QWidget>& control : m_disabled) {
        if (control != nullptr) {
            control->setEnabled(true);
        }
    }
    m_disabled.clear();
    // As when the window becomes active again: for the window the focus never left.
    if (m_focus != nullptr && m_focus->isEnabled() && m_focus->window() == &m_window) {
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    m_focus = nullptr;
}

}  // namespace lexmeld::ui
