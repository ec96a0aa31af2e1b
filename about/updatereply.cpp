/*
 * Splits the server's notice into version and text, and decides by text order whether it offers a
 * newer version.
 */
#include "about/updatereply.h"

#include <QList>

QByteArray expandLineBreaks(QByteArray text)
{
    return text.replace("/n", "\r\n");
}

UpdateReply parseUpdateReply(const QByteArray &body, const QString &ownVersion)
{
    UpdateReply reply;
    const QList<QByteArray> fields = body.split('|');
    // The version is compared as it stands: blanks and line ends count.
    const QString newest = QString::fromUtf8(fields.value(0));
    // An empty body gives an empty version, so a failed fetch counts as nothing newer.
    if (newest.isEmpty() || QString::compare(newest, ownVersion, Qt::CaseSensitive) <= 0)
        return reply;
    reply.newer = true;
    if (fields.size() >= 2) {
        reply.hasNotice = true;
        reply.notice = QString::fromUtf8(expandLineBreaks(fields.at(1)));
    }
    return reply;
}
