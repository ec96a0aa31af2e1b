// Saving the attachment: the suggested file name, the save dialog and the
// written file.

#include "presentation/functies.h"

#include "app/hoofdscherm.h"
#include "platform/seams.h"

#include <QApplication>
#include <QSaveFile>
#include <QStandardPaths>

namespace Functies {

namespace {

// The longest file name most file systems take, in bytes of UTF-8.
constexpr qsizetype kMaxNameBytes = 255;
// An extension longer than this is not kept whole when a name is cut.
constexpr qsizetype kMaxKeptExtensionBytes = 16;

bool isUnsafe(char32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) // NUL and the other control characters
        return true;
    if (c == U'/' || c == U'\\')
        return true;
    // The file dialog reads quoted parts of its name field as a list of
    // names: a"b"c.pdf would save "b".
    if (c == U'"')
        return true;
    if (c == 0x2028 || c == 0x2029) // line and paragraph separators
        return true;
    // Direction overrides and isolates, which can make a name read as if it
    // had another extension.
    if ((c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069))
        return true;
    return false;
}

// The name's characters (code points), each unsafe one, and each half of a
// broken surrogate pair, as "_".
QList<char32_t> safeCharacters(const QString &name)
{
    QList<char32_t> out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, name.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            code = U'_';
        }
        out.append(isUnsafe(code) ? char32_t(U'_') : code);
    }
    return out;
}

qsizetype utf8Size(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

qsizetype utf8Size(const QList<char32_t> &characters, qsizetype from, qsizetype to)
{
    qsizetype bytes = 0;
    for (qsizetype i = from; i < to; ++i)
        bytes += utf8Size(characters[i]);
    return bytes;
}

QString fromCharacters(const QList<char32_t> &characters, qsizetype from, qsizetype to)
{
    return QString::fromUcs4(characters.constData() + from, to - from);
}

// Reduces a name to one bare file name inside whatever folder the dialog
// shows: no folder part, no control characters, not "." or "..", not
// starting with "~" (which a dialog may take for a home folder), and at most
// kMaxNameBytes bytes of UTF-8, cut at a character boundary and keeping a
// short extension.
QString bareFileName(const QString &name)
{
    QList<char32_t> characters = safeCharacters(name);
    if (!characters.isEmpty() && characters.first() == U'~')
        characters.first() = U'_';

    const qsizetype total = utf8Size(characters, 0, characters.size());
    QString result;
    if (total <= kMaxNameBytes) {
        result = fromCharacters(characters, 0, characters.size());
    } else {
        qsizetype dot = characters.lastIndexOf(U'.');
        qsizetype extensionBytes = dot > 0 ? utf8Size(characters, dot, characters.size()) : 0;
        if (dot <= 0 || extensionBytes > kMaxKeptExtensionBytes) {
            dot = characters.size();
            extensionBytes = 0;
        }
        qsizetype stemEnd = 0;
        qsizetype stemBytes = 0;
        while (stemEnd < dot && stemBytes + utf8Size(characters[stemEnd]) + extensionBytes <= kMaxNameBytes)
            stemBytes += utf8Size(characters[stemEnd++]);
        result = fromCharacters(characters, 0, stemEnd) + fromCharacters(characters, dot, characters.size());
    }
    if (result == QLatin1String(".") || result == QLatin1String(".."))
        return QStringLiteral("_");
    return result;
}

QWidget *dialogParent()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    return ::Hoofdscherm();
}

} // namespace

QString SuggestedFileName(const QString &pdfName)
{
    QString name = pdfName;
    if (!name.contains(QLatin1String(".pdf"), Qt::CaseSensitive)
        && !name.contains(QLatin1String(".PDF"), Qt::CaseSensitive))
        name += QLatin1String(".pdf");
    return bareFileName(name);
}

bool bOpslaanFile(const QString &name, const QByteArray &data)
{
    platform::SaveDialogRequest request;
    request.startFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.prompt = QStringLiteral("Bestand opslaan als");
    request.suggestedName = bareFileName(name);
    request.title = QStringLiteral("Bestand opslaan als...");
    const QString path = platform::seams().saveFile(dialogParent(), request);
    if (path.isEmpty())
        return false;

    // Written beside the chosen file and put in its place only when whole: a
    // failure leaves an existing file as it was. In a folder the user may not
    // write to, an existing file that may be written is written in place.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace Functies
