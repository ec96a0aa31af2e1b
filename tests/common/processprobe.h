#pragma once

// What a test can see of its own process on Linux: its memory, its threads
// and its child processes, read from /proc.

#include "platform/sanitizer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

namespace testsupport {

// False under AddressSanitizer, whose allocator keeps freed memory in
// quarantine: the resident size then grows with every allocation made,
// whatever is still in use.
constexpr bool kResidentSizeTracksUse =
#ifdef KESTRILA_ASAN
    false;
#else
    true;
#endif

// A "VmRSS"-like line of /proc/self/status, in kB; -1 when not there.
inline qint64 statusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The resident memory now, and the most it has been since resetPeakMemory().
inline qint64 residentKb() { return statusKb("VmRSS"); }
inline qint64 peakResidentKb() { return statusKb("VmHWM"); }
// False when the kernel does not let the peak be reset.
inline bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

inline int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The process ids of this process's children that still exist (zombies
// included), from every thread.
inline QList<QByteArray> childProcesses()
{
    QList<QByteArray> children;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/children")));
        if (file.open(QIODevice::ReadOnly))
            children += file.readAll().simplified().split(' ');
    }
    children.removeAll(QByteArray());
    return children;
}

} // namespace testsupport
