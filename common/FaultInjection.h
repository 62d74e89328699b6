#pragma once

// Process-wide switches that make the file layer fail on purpose, or take the way it takes on another
// file system, so that tests can show what a failing disk leaves behind. Nothing but tests sets them;
// the file layer reads them where each fault would arise. Not for use outside tests.

namespace lexmeld::detail {

/// The faults switched on now; all off outside tests.
struct InjectedFaults {
    /// Every flush of a new file to disk fails with this errno value (0: none does).
    int flushError = 0;
    /// Every extended attribute given to a new file fails to be set with this errno value (0: none does).
    int attributeError = 0;
    /// New files are made as on a file system without unnamed files: under a temporary name from the
    /// start.
    bool namedTemporaryFilesOnly = false;
};

/// The faults switched on now.
const InjectedFaults& Faults();

/// While it exists, every flush of a new file to disk fails with `error`.
class FailingFlush {
public:
    explicit FailingFlush(int error);
    ~FailingFlush();
    FailingFlush(const FailingFlush&) = delete;
    FailingFlush& operator=(const FailingFlush&) = delete;
};

/// While it exists, new files are made under a temporary name from the start.
class NamedTemporaryFilesOnly {
public:
    NamedTemporaryFilesOnly();
    ~NamedTemporaryFilesOnly();
    NamedTemporaryFilesOnly(const NamedTemporaryFilesOnly&) = delete;
    NamedTemporaryFilesOnly& operator=(const NamedTemporaryFilesOnly&) = delete;
};

/// While it exists, every extended attribute given to a new file fails to be set with `error`.
class FailingAttributeCopy {
public:
    explicit FailingAttributeCopy(int error);
    ~FailingAttributeCopy();
    FailingAttributeCopy(const FailingAttributeCopy&) = delete;
    FailingAttributeCopy& operator=(const FailingAttributeCopy&) = delete;
};

}  // namespace lexmeld::detail
