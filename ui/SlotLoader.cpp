#include "ui/SlotLoader.h"

#include <QThread>
#include <utility>

namespace lexmeld::ui {

SlotLoader::SlotLoader(std::function<void(SlotLoad)> done) : m_done(std::move(done)) {}

SlotLoader::~SlotLoader() {
    if (m_thread != nullptr) {
        m_thread->wait();
        delete m_thread;
    }
}

void SlotLoader::load(const SlotRequest& request) {
    if (m_thread != nullptr) {
        m_waiting = request;
        return;
    }
    startReading(request);
}

void SlotLoader::startReading(const SlotRequest& request) {
    m_thread = QThread::create([this, request] { m_result = Workspace::ReadSlot(request); });
    connect(m_thread, &QThread::finished, this, &SlotLoader::readingDone, Qt::QueuedConnection);
    m_thread->start();
}

void SlotLoader::readingDone() {
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    std::optional<SlotLoad> result = std::exchange(m_result, std::nullopt);
    // A waiting request is later than the one just read, which is stale then: it is read next
    // and the finished one goes only to be dropped.
    if (m_waiting) {
        startReading(*std::exchange(m_waiting, std::nullopt));
    }
    if (result) {
        m_done(std::move(*result));
    }
}

}  // namespace lexmeld::ui
