#include "platform/childprocess.h"

#include "platform/sanitizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>

namespace platform {

namespace {

#ifdef KESTRILA_ASAN
constexpr bool kAddressSpaceCanBeLimited = false;
#else
constexpr bool kAddressSpaceCanBeLimited = true;
#endif

// How often a waiting run looks at its deadline and its cancel flag.
constexpr int kSliceMs = 10;

// Runs in the child between fork and exec: only async-signal-safe calls.
void applyLimits(const ChildLimits &limits)
{
    const rlimit noCore{0, 0}; // a crash leaves no core file behind
    setrlimit(RLIMIT_CORE, &noCore);
    if (limits.addressSpaceBytes > 0 && kAddressSpaceCanBeLimited) {
        const rlimit space{rlim_t(limits.addressSpaceBytes), rlim_t(limits.addressSpaceBytes)};
        setrlimit(RLIMIT_AS, &space);
    }
    if (limits.cpuSeconds > 0) {
        // Past the soft limit the child gets SIGXCPU, past the hard one SIGKILL.
        const rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 1)};
        setrlimit(RLIMIT_CPU, &cpu);
    }
    // The child does not outlive the thread that started it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

} // namespace

QString helperProgram()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kestrila-helper"));
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable() ? path : QString();
}

bool addressSpaceIsLimited()
{
    return kAddressSpaceCanBeLimited;
}

BoundedChild::~BoundedChild()
{
    kill();
}

bool BoundedChild::start(const QString &program, const QStringList &arguments, const ChildLimits &limits)
{
    kill();
    if (program.isEmpty())
        return false;
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.setReadChannel(QProcess::StandardOutput);
    m_process.setChildProcessModifier([limits] { applyLimits(limits); });
    m_process.start(QIODevice::ReadWrite);
    if (!m_process.waitForStarted()) {
        kill();
        return false;
    }
    m_started = true;
    return true;
}

bool BoundedChild::run(const ChildTask &task, QByteArray *output)
{
    output->clear();
    if (!m_started)
        return false;
    QElapsedTimer clock;
    clock.start();
    const auto remainingMs = [&] { return qint64(task.deadline.count()) - clock.elapsed(); };
    const auto mustStop = [&] { return remainingMs() <= 0 || (task.cancel && task.cancel->load()); };
    const auto slice = [&] { return int(qBound<qint64>(1, remainingMs(), qint64(kSliceMs))); };
    bool failed = false;
    const auto take = [&] {
        *output += m_process.read(task.maxOutputBytes + 1 - output->size());
        failed = failed || output->size() > task.maxOutputBytes;
    };

    m_process.write(task.input);
    while (!failed && m_process.bytesToWrite() > 0 && m_process.state() == QProcess::Running) {
        failed = mustStop();
        if (!failed)
            m_process.waitForBytesWritten(slice());
    }
    m_process.closeWriteChannel();
    while (!failed && m_process.state() == QProcess::Running) {
        failed = mustStop();
        if (!failed && !m_process.waitForReadyRead(slice()))
            m_process.waitForFinished(0); // notices an end that came without output
        take();
    }
    if (!failed)
        take();
    const bool ok = !failed && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    kill();
    if (!ok)
        output->clear();
    return ok;
}

void BoundedChild::kill()
{
    m_started = false;
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(-1); // a killed child is reaped at once
}

bool runBounded(const QString &program, const QStringList &arguments, const ChildLimits &limits,
                const ChildTask &task, QByteArray *output)
{
    BoundedChild child;
    if (!child.start(program, arguments, limits)) {
        output->clear();
        return false;
    }
    return child.run(task, output);
}

} // namespace platform
