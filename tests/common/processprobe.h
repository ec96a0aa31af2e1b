#pragma once

// What a test can see of its own process on Linux: its memory, its threads
// and its child processes, read from /proc.

#include "platform/sanitizer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <csignal>
#include <unistd.h>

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

// A line "name: value" of /proc/PID/FILE as a number; -1 when not there.
inline qint64 procValue(const QByteArray &pid, const char *file, const QByteArray &name)
{
    QFile proc(QStringLiteral("/proc/%1/%2").arg(QString::fromLatin1(pid), QLatin1String(file)));
    if (!proc.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : proc.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// A "VmRSS"-like line of /proc/self/status, in kB; -1 when not there.
inline qint64 statusKb(const QByteArray &field)
{
    return procValue("self", "status", field);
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

// The bytes process pid has read so far, from files and pipes alike; -1
// when it is not there.
inline qint64 bytesRead(const QByteArray &pid)
{
    return procValue(pid, "io", "rchar");
}

// True when process pid has ended: it is gone, or a zombie that its parent
// has not waited for yet, every thread of it ended. (Its first thread can be
// a zombie while others still end, holding its files open.)
inline bool hasEnded(const QByteArray &pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(QString::fromLatin1(pid)));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        const QByteArray line = stat.readAll();
        const qsizetype name = line.lastIndexOf(')'); // the state follows the name, which may hold anything
        const char state = name >= 0 && name + 2 < line.size() ? line.at(name + 2) : 'X';
        if (state != 'Z' && state != 'X')
            return false;
    }
    return true;
}

// True when process pid's first thread is blocked reading a pipe (a helper
// that has started and waits for its input, say), as /proc/PID/wchan tells.
inline bool waitsOnAPipe(const QByteArray &pid)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(QString::fromLatin1(pid)));
    return wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("pipe_read");
}

// Sends signal to process pid and waits, without handling events, until it
// has ended; false when it has not within timeoutMs.
inline bool signalAndWait(const QByteArray &pid, int signal, int timeoutMs = 5000)
{
    if (::kill(pid_t(pid.toLongLong()), signal) != 0)
        return false;
    for (int waited = 0; waited < timeoutMs; ++waited) {
        if (hasEnded(pid))
            return true;
        ::usleep(1000);
    }
    return hasEnded(pid);
}

} // namespace testsupport
