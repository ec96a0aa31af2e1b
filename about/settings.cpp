#include "about/settings.h"

#include <QMutex>
#include <QMutexLocker>

#ifndef KESTRILA_UPDATE_BASE
#define KESTRILA_UPDATE_BASE "http://www.kestrila.example"
#endif

namespace Settings {

namespace {

constexpr std::chrono::milliseconds kUpdateTimeout{10000};

// The overrides are written by tests on the GUI thread and read by the
// update thread; a lock keeps that simple.
QMutex &overrideLock()
{
    static QMutex lock;
    return lock;
}

QUrl &baseOverride()
{
    static QUrl base;
    return base;
}

std::chrono::milliseconds &timeoutOverride()
{
    static std::chrono::milliseconds timeout{0};
    return timeout;
}

// The server address with the given path; the base's own path, if any, is
// kept in front of it.
QUrl onServer(const QString &path)
{
    QUrl url = serverBase();
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

} // namespace

QString version()
{
    return QStringLiteral("0.1");
}

QUrl serverBase()
{
    {
        QMutexLocker locker(&overrideLock());
        if (!baseOverride().isEmpty())
            return baseOverride();
    }
    return QUrl(QStringLiteral(KESTRILA_UPDATE_BASE));
}

QUrl updateNoticeUrl()
{
    return onServer(QStringLiteral("/update/Kestrila.txt"));
}

QUrl productPageUrl()
{
    return onServer(QStringLiteral("/software/kestrila"));
}

QUrl homePageUrl()
{
    return onServer(QStringLiteral("/"));
}

std::chrono::milliseconds updateTimeout()
{
    QMutexLocker locker(&overrideLock());
    return timeoutOverride().count() > 0 ? timeoutOverride() : kUpdateTimeout;
}

void setServerBaseForTesting(const QUrl &base)
{
    QMutexLocker locker(&overrideLock());
    baseOverride() = base;
}

void setUpdateTimeoutForTesting(std::chrono::milliseconds timeout)
{
    QMutexLocker locker(&overrideLock());
    timeoutOverride() = timeout;
}

} // namespace Settings
