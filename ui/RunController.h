#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

#include "common/Progress.h"
#include "ui/workspace/Workspace.h"

class QThread;
class QWidget;

namespace lexmeld::ui {

/// Runs a window's actions one at a time on a worker thread, so that the window goes on painting
/// and its progress bar moves while a run works.
///
/// While a run goes, the controls it was given are disabled, and no second run starts; the input focus
/// goes back where it was when the run ends. Clicks and
/// keys aimed at the window that arrived during the run but are delivered only after it (they may
/// wait in the event queue behind its end) are dropped before the controls come back, so that they
/// can never start another run.
class RunController : public QObject {
    Q_OBJECT

public:
    /// Works on the workspace and reports progress; returns what to show.
    using Work = std::function<ActionOutcome(const Progress& progress)>;

    /// `controls` are disabled while a run goes; input to `window` is dropped as its end is handled.
    RunController(QWidget& window, const QList<QWidget*>& controls);
    /// Waits for a running work to return.
    ~RunController() override;
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    /// Starts `work` on the worker thread; false, and nothing started, while a run goes.
    bool start(Work work);
    /// True from start() until finished() has been emitted.
    bool running() const { return m_running; }
    /// Blocks until the running work has returned; its outcome still comes through finished(), when
    /// the event loop delivers it.
    void waitForWork();

signals:
    /// A run is about to start; the controls are still enabled.
    void started();
    /// A new progress position, delivered on the window's thread.
    void progressed(int percent);
    /// The run is over and the controls are back; `outcome` is what the work returned.
    void finished(const lexmeld::ui::ActionOutcome& outcome);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void workReturned();
    void dropWaitingInput();
    void setControlsEnabled(bool enabled);

    QWidget& m_window;
    QList<QPointer<QWidget>> m_controls;
    QList<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_focus;
    QThread* m_thread = nullptr;
    ActionOutcome m_outcome;
    bool m_running = false;
};

}  // namespace lexmeld::ui
