#pragma once

#include <QByteArray>
#include <QString>

// What an update notice says, measured against the program's own version.
//
// The notice is "<version>|<notice text>", anything after a second "|"
// ignored. A version that sorts after our own in text order offers a newer
// version. In the notice text the two characters "/n" mark a line break
// (made CR LF); the text is UTF-8 and carries no markup. Nothing is trimmed:
// a byte-order mark in front of either field stays a character of it.
struct UpdateReply
{
    bool newer = false;     // a newer version is offered
    bool hasNotice = false; // the notice has a second field (possibly empty)
    QString notice;         // that field, line breaks made CR LF
};

UpdateReply parseUpdateReply(const QByteArray &body, const QString &ownVersion);

// Turns every "/n" into CR LF.
QByteArray expandLineBreaks(QByteArray text);
