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

// A run's bounds in time: the deadline from the hand-over of the input, and
// the cancel flag.
class RunBounds
{
public:
    explicit RunBounds(const ChildTask &task) : m_task(task) { m_clock.start(); }

    // True when the run must end now: past its deadline, or cancelled.
    bool mustStop() const { return remainingMs() <= 0 || (m_task.cancel && m_task.cancel->load()); }
    // How long one wait may last before the bounds are looked at again.
    int slice() const { return int(qBound<qint64>(1, remainingMs(), qint64(kSliceMs))); }

private:
    qint64 remainingMs() const { return qint64(m_task.deadline.count()) - m_clock.elapsed(); }

    const ChildTask &m_task;
    QElapsedTimer m_clock;
};

// How handing over a child's input ended.
enum class HandOver {
    Whole,   // every byte written; its standard input closed
    Refused, // a write failed, or it ended, before every byte was written
    Stopped, // the run had to end first
};

// Writes input to the child's standard input and closes it. The bytes
// written are counted as QProcess reports them: after a write to a child
// that has ended fails, QProcess may have dropped what it still held, so
// that nothing seems left to write.
HandOver handOver(QProcess &process, const QByteArray &input, const RunBounds &bounds)
{
    qint64 written = 0;
    bool writeFailed = false;
    QObject connections; // the counting ends with this function
    QObject::connect(&process, &QProcess::bytesWritten, &connections, [&written](qint64 bytes) { written += bytes; });
    QObject::connect(&process, &QProcess::errorOccurred, &connections, [&writeFailed](QProcess::ProcessError error) {
        writeFailed = writeFailed || error == QProcess::WriteError;
    });
    process.write(input);
    while (written < input.size() && !writeFailed && process.state() == QProcess::Running) {
        if (bounds.mustStop())
            return HandOver::Stopped;
        process.waitForBytesWritten(bounds.slice());
    }
    process.closeWriteChannel();
    return written == input.size() ? HandOver::Whole : HandOver::Refused;
}

// Reads the child's standard output, at most maxBytes of it, until it has
// ended. False when the run had to end first or the child said more.
bool collect(QProcess &process, qint64 maxBytes, const RunBounds &bounds, QByteArray *output)
{
    const auto take = [&] {
        *output += process.read(maxBytes + 1 - output->size());
        return output->size() <= maxBytes;
    };
    while (process.state() == QProcess::Running) {
        if (bounds.mustStop())
            return false;
        if (!process.waitForReadyRead(bounds.slice()))
            process.waitForFinished(0); // notices an end that came without output
        if (!take())
            return false;
    }
    return take();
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

RunOutcome BoundedChild::run(const ChildTask &task, QByteArray *output)
{
    output->clear();
    if (!isStarted()) { // never started, or ended while it waited
        kill();
        return RunOutcome::NotTaken;
    }
    const RunBounds bounds(task);
    const HandOver handed = handOver(m_process, task.input, bounds);
    const bool inBounds = handed != HandOver::Stopped && collect(m_process, task.maxOutputBytes, bounds, output);
    const bool endedWell = m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    kill();
    const RunOutcome outcome = !inBounds                       ? RunOutcome::Failed
                               : handed == HandOver::Refused ? RunOutcome::NotTaken
                               : endedWell                   ? RunOutcome::Done
                                                             : RunOutcome::Failed;
    if (outcome != RunOutcome::Done)
        output->clear();
    return outcome;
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
    return child.run(task, output) == RunOutcome::Done;
}

} // namespace platform
