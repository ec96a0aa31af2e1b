#pragma once

// Running the update check from a test as the program does: on a thread of
// its own, while the test's thread goes on serving its local servers.

#include "testserver.h"

#include "about/settings.h"
#include "about/updatecheck.h"
#include "app/declaraties.h"
#include "presentation/functies.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace testsupport {

struct CheckRun
{
    bool ended = false;    // within the limit
    bool upToDate = false; // the check's result, when it ended
    qint64 elapsedMs = 0;  // from the start of the thread to its end (or the limit)
};

// Runs Functies::Uptodate on a new thread and waits, handling events, up to
// limitMs for the thread to end. A check that has not ended by then is
// aborted and its thread joined; later checks may run again.
inline CheckRun runCheckOnThread(int limitMs)
{
    std::atomic<bool> result{false};
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QThread> thread(QThread::create([&result] { result = Functies::Uptodate(); }));
    thread->start();
    (void)QTest::qWaitFor([&] { return thread->isFinished(); }, limitMs);
    CheckRun run;
    run.elapsedMs = clock.elapsed();
    run.ended = thread->isFinished();
    if (!run.ended) {
        Functies::AbortUpdateCheck();
        thread->wait();
        UpdateCheck::allowAgainForTesting();
        return run;
    }
    thread->wait();
    run.upToDate = result;
    return run;
}

// The check of version "0.1" against server, which gives response to every
// request.
inline CheckRun runCheckAgainst(TestServer &server, const QByteArray &response, int limitMs)
{
    server.setDefaultResponse(response);
    Settings::setServerBaseForTesting(server.base());
    sVersie = QStringLiteral("0.1");
    return runCheckOnThread(limitMs);
}

} // namespace testsupport
