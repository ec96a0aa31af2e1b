// The fetch task: one HTTP GET, its body kept only when it arrived whole and
// in bounds.

#include "helper/helpertasks.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace helper {

namespace {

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

// A body shorter or longer than announced was cut off. (A compressed body is
// announced at its compressed length; the client checks that one.)
bool hasAnnouncedLength(const QNetworkReply &reply, const QByteArray &body)
{
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    const bool plain = encoding.isEmpty() || encoding == "identity";
    return !plain || !length.isValid() || length.toLongLong() == body.size();
}

} // namespace

bool fetch(const QUrl &address, std::chrono::milliseconds timeout, qint64 maxBytes, QByteArray *output)
{
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);

    // Nothing but what the client always sends.
    QNetworkRequest request(address);
    request.setTransferTimeout(int(timeout.count()));
    request.setMaximumRedirectsAllowed(5);

    QEventLoop loop;
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // The client reads ahead of us no further than one byte past the limit.
    reply->setReadBufferSize(maxBytes + 1);

    QByteArray body;
    bool unusable = false; // too long, or running out of time
    const auto refuse = [&] {
        unusable = true;
        reply->abort();
    };
    const auto readSome = [&] {
        if (unusable)
            return;
        body += reply->read(maxBytes + 1 - body.size());
        if (body.size() > maxBytes)
            refuse();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            refuse();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, readSome);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // The whole reply must arrive within the time-out, not only each part.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        refuse();
        loop.quit();
    });
    deadline.start(timeout);

    if (!reply->isFinished())
        loop.exec();
    deadline.stop();

    if (unusable || !reply->isFinished())
        return false;
    readSome();
    if (unusable || !isSuccess(*reply) || !hasAnnouncedLength(*reply, body))
        return false;
    *output = body;
    return true;
}

} // namespace helper
