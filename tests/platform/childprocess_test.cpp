// The bounded child process: its output when it ends well within its bounds,
// nothing when it crashes, fails, says too much, misses its deadline, runs
// out of memory or processor time, or is cancelled; and never long past the
// bound that ends it. A child that ended before it took its input, killed
// while it waited or closing its input unread, never had the task.

#include "platform/childprocess.h"
#include "tests/common/processprobe.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <ostream>
#include <thread>

using namespace std::chrono_literals;

namespace {

using platform::RunOutcome;

struct Case
{
    const char *name;
    const char *script;     // for /bin/sh -c
    QByteArray input;
    platform::ChildLimits limits;
    std::chrono::milliseconds deadline;
    qint64 maxOutput;
    RunOutcome outcome;
    QByteArray output;      // when Done
    qint64 endsWithinMs;    // a generous limit on how long the run takes
    bool needsAddressLimit; // only where the address space can be limited
    bool killedFirst = false; // killed (and gone) between its start and the run
};

// Rows are named by their name alone.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

const platform::ChildLimits kNone{};
const QByteArray kMoreThanAPipe(4 << 20, 'x');

const Case kCases[] = {
    {"echoes its input", "cat", "bytes in, bytes out", kNone, 5000ms, 100, RunOutcome::Done, "bytes in, bytes out",
     4000, false},
    {"output exactly at the cap", "printf 12345", "", kNone, 5000ms, 5, RunOutcome::Done, "12345", 4000, false},
    {"output over the cap", "head -c 100000000 /dev/zero", "", kNone, 5000ms, 1000, RunOutcome::Failed, "", 4000,
     false},
    {"status other than 0", "printf partial; exit 3", "", kNone, 5000ms, 100, RunOutcome::Failed, "", 4000, false},
    {"crash", "printf partial; kill -SEGV $$", "", kNone, 5000ms, 100, RunOutcome::Failed, "", 4000, false},
    {"misses its deadline", "sleep 30", "", kNone, 300ms, 100, RunOutcome::Failed, "", 2000, false},
    {"ignores its input and sleeps", "exec sleep 30", kMoreThanAPipe, kNone, 300ms, 100, RunOutcome::Failed, "", 2000,
     false},
    {"processor time", "while :; do :; done", "", {0, 1}, 20000ms, 100, RunOutcome::Failed, "", 6000, false},
    {"address space", "awk 'BEGIN { s = \"x\"; while (1) s = s s }'", "", {qint64(256) << 20, 0}, 20000ms, 100,
     RunOutcome::Failed, "", 10000, true},
    {"takes its input, then crashes", "cat >/dev/null; kill -SEGV $$", kMoreThanAPipe, kNone, 5000ms, 100,
     RunOutcome::Failed, "", 4000, false},
    {"takes its input, then fails", "cat >/dev/null; exit 3", kMoreThanAPipe, kNone, 5000ms, 100, RunOutcome::Failed,
     "", 4000, false},
    {"closes its input unread and ends", "exec 0<&-; printf partial", kMoreThanAPipe, kNone, 5000ms, 100,
     RunOutcome::NotTaken, "", 4000, false},
    // The shell makes way for cat, so that no process of its own keeps the
    // input open once the one child is killed.
    {"killed while it waits, small input", "exec cat", "bytes in", kNone, 5000ms, 100, RunOutcome::NotTaken, "", 4000,
     false, true},
    {"killed while it waits, input larger than a pipe", "exec cat", kMoreThanAPipe, kNone, 5000ms, 100,
     RunOutcome::NotTaken, "", 4000, false, true},
};

class BoundedChildTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(BoundedChildTest, Runs)
{
    const Case &c = GetParam();
    if (c.needsAddressLimit && !platform::addressSpaceIsLimited())
        GTEST_SKIP() << "the address space is not limited in this build";
    platform::ChildTask task;
    task.input = c.input;
    task.deadline = c.deadline;
    task.maxOutputBytes = c.maxOutput;
    platform::BoundedChild child;
    ASSERT_TRUE(child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)}, c.limits));
    if (c.killedFirst) {
        // The test's only child; gone before the run, which has not noticed.
        const QList<QByteArray> children = testsupport::childProcesses();
        ASSERT_EQ(children.size(), 1);
        ASSERT_TRUE(testsupport::signalAndWait(children.front(), SIGKILL));
    }
    QByteArray output = "old";
    QElapsedTimer clock;
    clock.start();
    const RunOutcome outcome = child.run(task, &output);
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(output, c.outcome == RunOutcome::Done ? c.output : QByteArray());
    EXPECT_LE(elapsed, c.endsWithinMs);
    EXPECT_FALSE(child.isStarted());
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundedChildTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Cancelled from another thread: the run ends within a fraction of a second.
TEST(BoundedChild, CancelEndsTheRun)
{
    std::atomic<bool> cancel{false};
    platform::ChildTask task;
    task.deadline = 30000ms;
    task.maxOutputBytes = 100;
    task.cancel = &cancel;
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(200ms);
        cancel = true;
    });
    QElapsedTimer clock;
    clock.start();
    QByteArray output;
    const bool ok = platform::runBounded(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30")},
                                         {}, task, &output);
    const qint64 elapsed = clock.elapsed();
    canceller.join();
    EXPECT_FALSE(ok);
    EXPECT_LE(elapsed, 200 + 500);
}

// A program that is not there, or not given, does not start.
TEST(BoundedChild, MissingProgram)
{
    platform::BoundedChild child;
    EXPECT_FALSE(child.start(QStringLiteral("/nonexistent/kestrila-helper"), {}, {}));
    EXPECT_FALSE(child.start(QString(), {}, {}));
    EXPECT_FALSE(child.isStarted());
    QByteArray output = "old";
    EXPECT_EQ(child.run(platform::ChildTask{}, &output), RunOutcome::NotTaken);
    EXPECT_TRUE(output.isEmpty());
}

} // namespace
