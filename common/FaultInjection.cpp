/*
 * Holds one process-wide set of fault switches, which guard objects turn on when built and reset
 * when destroyed.
 */
#include "common/FaultInjection.h"

namespace lexmeld::detail {
namespace {

InjectedFaults g_faults;

}  // namespace

const InjectedFaults& Faults() {
    return g_faults;
}

FailingFlush::FailingFlush(int error) {
    g_faults.flushError = error;
}

// Resets to 0, not to an earlier value, so an inner guard's end also switches off an outer one.
FailingFlush::~FailingFlush() {
    g_faults.flushError = 0;
}

NamedTemporaryFilesOnly::NamedTemporaryFilesOnly() {
    g_faults.namedTemporaryFilesOnly = true;
}

NamedTemporaryFilesOnly::~NamedTemporaryFilesOnly() {
    g_faults.namedTemporaryFilesOnly = false;
}

FailingAttributeCopy::FailingAttributeCopy(int error) {
    g_faults.attributeError = error;
}

FailingAttributeCopy::~FailingAttributeCopy() {
    g_faults.attributeError = 0;
}

}  // namespace lexmeld::detail
