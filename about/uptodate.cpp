// The update check: asks the maker's server for the update notice and
// compares its version with ours. Runs on the update thread.

#include "about/settings.h"
#include "about/updatecheck.h"
#include "about/updatereply.h"
#include "app/declaraties.h"
#include "presentation/functies.h"

#include <QEventLoop>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace UpdateCheck {

namespace {

// One request in progress. It lives on the thread that waits for the reply;
// other threads reach it only through invokeMethod while it is registered.
class PendingFetch : public QObject
{
public:
    explicit PendingFetch(QEventLoop &loop) : m_loop(loop) {}

    void setReply(QNetworkReply *reply) { m_reply = reply; }

    // Gives up at once: the reply is aborted and the wait ends.
    void giveUp()
    {
        m_failed = true;
        if (m_reply && m_reply->isRunning())
            m_reply->abort();
        m_loop.quit();
    }

    bool failed() const { return m_failed; }

private:
    QEventLoop &m_loop;
    QPointer<QNetworkReply> m_reply;
    bool m_failed = false;
};

// The requests in progress, and whether checks have been told to stop.
struct Registry
{
    QMutex lock;
    bool stopped = false;
    QList<PendingFetch *> pending;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// Registers a request; false when checks have been stopped already.
bool enter(PendingFetch *fetch)
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    if (r.stopped)
        return false;
    r.pending.append(fetch);
    return true;
}

void leave(PendingFetch *fetch)
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    r.pending.removeAll(fetch);
}

struct Leave
{
    PendingFetch *fetch;
    ~Leave() { leave(fetch); }
};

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

bool isSuccess(const QNetworkReply &reply)
{
    if (reply.error() != QNetworkReply::NoError)
        return false;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    const int code = status.toInt();
    return code >= 200 && code <= 299;
}

} // namespace

QByteArray fetchNotice(const QUrl &address, std::chrono::milliseconds timeout)
{
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkRequest request(address);
    request.setTransferTimeout(int(timeout.count()));
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    QEventLoop loop;
    PendingFetch pending(loop);
    if (!enter(&pending))
        return QByteArray();
    const Leave leaveAtEnd{&pending};

    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    pending.setReply(reply.get());

    QByteArray body;
    bool unusable = false; // too long, or reading it failed
    const auto refuse = [&] {
        unusable = true;
        reply->abort();
    };
    // Nothing may throw out of the event loop: a failure while reading
    // makes the reply unusable.
    const auto readSome = [&] {
        if (unusable)
            return;
        try {
            body += reply->read(kMaxNoticeBytes + 1 - body.size());
            if (body.size() > kMaxNoticeBytes)
                refuse();
        } catch (...) {
            refuse();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &pending, [&] {
        try {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > kMaxNoticeBytes)
                refuse();
        } catch (...) {
            refuse();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &pending, readSome);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // The whole reply must arrive within the time-out, not only each part.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &pending, [&] { pending.giveUp(); });
    deadline.start(timeout);

    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    if (pending.failed() || unusable || !reply->isFinished()) {
        if (reply->isRunning())
            reply->abort();
        return QByteArray();
    }
    readSome();
    if (unusable || !isSuccess(*reply))
        return QByteArray();
    // A body shorter than announced was cut off. (A compressed body is
    // announced at its compressed length; the client checks that one.)
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    const bool plain = encoding.isEmpty() || encoding == "identity";
    if (plain && length.isValid() && length.toLongLong() != body.size())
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
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    r.stopped = false;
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
    UpdateCheck::Registry &r = UpdateCheck::registry();
    QMutexLocker locker(&r.lock);
    r.stopped = true;
    for (UpdateCheck::PendingFetch *pending : std::as_const(r.pending))
        QMetaObject::invokeMethod(pending, [pending] { pending->giveUp(); }, Qt::QueuedConnection);
}

} // namespace Functies
