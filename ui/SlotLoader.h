#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "ui/workspace/Workspace.h"

class QThread;

namespace lexmeld::ui {

/// Reads a slot's files in the background, one at a time, so that typing a name keystroke by keystroke
/// never waits for a file. Of the requests that come in while a file is read only the latest is kept
/// for the next reading; each finished load goes to `done` on the window's thread.
class SlotLoader : public QObject {
    Q_OBJECT

public:
    explicit SlotLoader(std::function<void(SlotLoad)> done);
    /// Waits for the file being read.
    ~SlotLoader() override;
    SlotLoader(const SlotLoader&) = delete;
    SlotLoader& operator=(const SlotLoader&) = delete;

    void load(const SlotRequest& request);
    /// True while a file is read or a request waits.
    bool busy() const { return m_thread != nullptr || m_waiting.has_value(); }

private:
    void startReading(const SlotRequest& request);
    void readingDone();

    std::function<void(SlotLoad)> m_done;
    QThread* m_thread = nullptr;
    std::optional<SlotLoad> m_result;
    std::optional<SlotRequest> m_waiting;
};

}  // namespace lexmeld::ui
