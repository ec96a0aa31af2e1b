#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>

namespace platform {

// Hard limits of a child process, set in the child before its program runs;
// it never leaves a core file.
struct ChildLimits
{
    // Its whole address space; 0: no limit. Not set in a build with
    // AddressSanitizer, whose programs reserve terabytes of it (the helper
    // bounds its resident size there itself).
    qint64 addressSpaceBytes = 0;
    int cpuSeconds = 0; // processor time, from its start; 0: no limit
};

// How long a started child may take for its task, and how much it may say.
struct ChildTask
{
    QByteArray input;                       // written to its standard input, which is then closed
    std::chrono::milliseconds deadline{0};  // from handing over the input; killed then
    qint64 maxOutputBytes = 0;              // more on its standard output: killed
    const std::atomic<bool> *cancel = nullptr; // when it turns true: killed (looked at every few ms)
};

// How a run of a task in a bounded child ended.
enum class RunOutcome {
    Done,     // ended with status 0 within the task's bounds, its whole input taken
    NotTaken, // was not running, or ended before its whole input was handed over:
              // the task never reached it
    Failed,   // took its input, then crashed, exceeded a limit, missed its deadline,
              // said too much, was cancelled or ended with another status
};

// The helper program "kestrila-helper" in the folder of the running
// executable; empty when there is none.
QString helperProgram();

// True when ChildLimits::addressSpaceBytes is applied in this build.
bool addressSpaceIsLimited();

// A child process that runs one task within hard limits: bytes in on its
// standard input, the result out on its standard output. A child that
// crashes, exceeds a limit, misses its deadline, says too much or ends with
// a status other than 0 has failed; one that had ended before it took its
// whole input (killed while it waited, say) never had the task. Its
// standard error is discarded. Lives on the thread that uses it and needs no
// event loop there.
class BoundedChild
{
public:
    BoundedChild() = default;
    // Kills the child when it still runs.
    ~BoundedChild();
    BoundedChild(const BoundedChild &) = delete;
    BoundedChild &operator=(const BoundedChild &) = delete;

    // Starts program, which then waits for its input. False when it cannot
    // be started (no program, no permission); a child already started is
    // killed first.
    bool start(const QString &program, const QStringList &arguments, const ChildLimits &limits);
    // True between a successful start() and the end of run(), while the
    // child runs as far as this process has noticed.
    bool isStarted() const { return m_started && m_process.state() == QProcess::Running; }
    // Hands the task to the started child and waits until it has ended or
    // been killed. Done with its whole standard output when it ended with
    // status 0 within the task's bounds; otherwise an empty array, and
    // NotTaken when it was not started, had ended or ended before its whole
    // input was handed over (a write to it failed), Failed for anything
    // else. An empty input is handed over at once. The child is gone
    // afterwards.
    RunOutcome run(const ChildTask &task, QByteArray *output);

private:
    void kill();

    QProcess m_process;
    bool m_started = false;
};

// Starts program and runs one task in it: BoundedChild::start, then run.
// True when the run is Done.
bool runBounded(const QString &program, const QStringList &arguments, const ChildLimits &limits,
                const ChildTask &task, QByteArray *output);

} // namespace platform
