#include "about/updatereply.h"

#include <QList>
#include <QStringDecoder>

namespace {

// The bytes as UTF-8, a byte-order mark at the start kept as the character
// U+FEFF (QString::fromUtf8 drops it).
QString utf8Text(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

QByteArray expandLineBreaks(QByteArray text)
{
    return text.replace("/n", "\r\n");
}

UpdateReply parseUpdateReply(const QByteArray &body, const QString &ownVersion)
{
    UpdateReply reply;
    const QList<QByteArray> fields = body.split('|');
    // The version is compared as it stands: blanks, line ends and a
    // byte-order mark count.
    const QString newest = utf8Text(fields.value(0));
    if (newest.isEmpty() || QString::compare(newest, ownVersion, Qt::CaseSensitive) <= 0)
        return reply;
    reply.newer = true;
    if (fields.size() >= 2) {
        reply.hasNotice = true;
        reply.notice = utf8Text(expandLineBreaks(fields.at(1)));
    }
    return reply;
}
