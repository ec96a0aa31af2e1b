// The update check: asks the maker's server for the update notice and
// compares its version with ours. Runs on the update thread. The reply comes
// over plain HTTP and anyone on the way can shape it, so the fetch itself
// runs in the helper program, a process of its own that is killed at the
// deadline or when the program quits.

#include "about/settings.h"
#include "about/updatecheck.h"
#include "about/updatereply.h"
#include "app/declaraties.h"
#include "presentation/functies.h"

#include "platform/childprocess.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace UpdateCheck {

namespace {

// The helper's bounds: a fetch of a few kilobytes needs far less.
constexpr platform::ChildLimits kFetchLimits{qint64(512) << 20, 12};

// Set when the program quits: a pending fetch is killed and later ones do
// not start.
std::atomic<bool> &stopped()
{
    static std::atomic<bool> flag{false};
    return flag;
}

QMutex &fetcherLock()
{
    static QMutex lock;
    return lock;
}

Fetcher &fetcherOverride()
{
    static Fetcher fetcher;
    return fetcher;
}

QByteArray fetch(const QUrl &address, std::chrono::milliseconds timeout)
{
    Fetcher fetcher;
    {
        QMutexLocker locker(&fetcherLock());
        fetcher = fetcherOverride();
    }
    return fetcher ? fetcher(address, timeout) : fetchNotice(address, timeout);
}

} // namespace

QByteArray fetchNotice(const QUrl &address, std::chrono::milliseconds timeout)
{
    if (stopped().load())
        return QByteArray();
    const QStringList arguments = {QStringLiteral("fetch"), address.toString(QUrl::FullyEncoded),
                                   QString::number(timeout.count()), QString::number(kMaxNoticeBytes)};
    platform::ChildTask task;
    task.deadline = timeout;
    task.maxOutputBytes = kMaxNoticeBytes;
    task.cancel = &stopped();
    QByteArray body;
    if (!platform::runBounded(platform::helperProgram(), arguments, kFetchLimits, task, &body))
        return QByteArray();
    return body;
}

void setFetcherForTesting(Fetcher fetcher)
{
    QMutexLocker locker(&fetcherLock());
    fetcherOverride() = std::move(fetcher);
}

void allowAgainForTesting()
{
    stopped().store(false);
}

} // namespace UpdateCheck

namespace Functies {

bool Uptodate()
{
    try {
        const QUrl address = Settings::updateNoticeUrl();
        const QByteArray body = UpdateCheck::fetch(address, Settings::updateTimeout());
        const UpdateReply reply = parseUpdateReply(body, sVersie);
        if (!reply.newer)
            return true;
        // Without a notice field the text stays what it was (empty, unless
        // an earlier check set it), line breaks made CR LF all the same.
        if (reply.hasNotice)
            sUpdate = reply.notice;
        else
            sUpdate.replace(QLatin1String("/n"), QLatin1String("\r\n"));
        return false;
    } catch (...) {
        // Whatever went wrong, the program goes on as up to date.
        return true;
    }
}

void AbortUpdateCheck()
{
    UpdateCheck::stopped().store(true);
}

} // namespace Functies
