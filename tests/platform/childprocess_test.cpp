// The bounded child process: its output when it ends well within its bounds,
// nothing when it crashes, fails, says too much, misses its deadline, runs
// out of memory or processor time, or is cancelled; and never long past the
// bound that ends it.

#include "platform/childprocess.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <ostream>
#include <thread>

using namespace std::chrono_literals;

namespace {

struct Case
{
    const char *name;
    const char *script;     // for /bin/sh -c
    QByteArray input;
    platform::ChildLimits limits;
    std::chrono::milliseconds deadline;
    qint64 maxOutput;
    bool ok;
    QByteArray output;      // when ok
    qint64 endsWithinMs;    // a generous limit on how long the run takes
    bool needsAddressLimit; // only where the address space can be limited
};

// Rows are named by their name alone.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

const platform::ChildLimits kNone{};

const Case kCases[] = {
    {"echoes its input", "cat", "bytes in, bytes out", kNone, 5000ms, 100, true, "bytes in, bytes out", 4000, false},
    {"output exactly at the cap", "printf 12345", "", kNone, 5000ms, 5, true, "12345", 4000, false},
    {"output over the cap", "head -c 100000000 /dev/zero", "", kNone, 5000ms, 1000, false, "", 4000, false},
    {"status other than 0", "printf partial; exit 3", "", kNone, 5000ms, 100, false, "", 4000, false},
    {"crash", "printf partial; kill -SEGV $$", "", kNone, 5000ms, 100, false, "", 4000, false},
    {"misses its deadline", "sleep 30", "", kNone, 300ms, 100, false, "", 2000, false},
    {"ignores its input and sleeps", "exec sleep 30", QByteArray(4 << 20, 'x'), kNone, 300ms, 100, false, "", 2000,
     false},
    {"processor time", "while :; do :; done", "", {0, 1}, 20000ms, 100, false, "", 6000, false},
    {"address space", "awk 'BEGIN { s = \"x\"; while (1) s = s s }'", "", {qint64(256) << 20, 0}, 20000ms, 100,
     false, "", 10000, true},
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
    QByteArray output = "old";
    QElapsedTimer clock;
    clock.start();
    const bool ok = platform::runBounded(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)},
                                         c.limits, task, &output);
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(output, c.ok ? c.output : QByteArray());
    EXPECT_LE(elapsed, c.endsWithinMs);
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
    EXPECT_FALSE(child.run(platform::ChildTask{}, &output));
    EXPECT_TRUE(output.isEmpty());
}

} // namespace
