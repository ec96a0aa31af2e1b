/*
 * Finds, reads and caches the program's images. The named picture functions ask the cache first
 * and go to loadPicture on a miss, which tries its places in order and returns the first image
 * that decodes. Folder, load counts and cache are function-local statics, made at first use.
 */
#include "app/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace {

QString &pictureFolder()
{
    static QString folder;
    return folder;
}

QHash<QString, int> &loadCounts()
{
    static QHash<QString, int> counts;
    return counts;
}

QHash<QString, QImage> &cache()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

QImage readImage(const QString &path)
{
    QImageReader reader(path);
    return reader.read();
}

QImage cachedPicture(const QString &fileName)
{
    auto it = cache().constFind(fileName);
    if (it != cache().constEnd())
        return *it;
    const QImage picture = loadPicture(fileName);
    if (!picture.isNull())
        cache().insert(fileName, picture);
    return picture;
}

} // namespace

QImage loadPicture(const QString &fileName)
{
    // Counted before the search, so failed loads count too, while cache hits do not.
    ++loadCounts()[fileName];
    QStringList places;
    // A set folder replaces both default places; a file missing there is not sought in the
    // resources.
    if (!pictureFolder().isEmpty()) {
        places << QDir(pictureFolder()).filePath(fileName);
    } else {
        places << QStringLiteral(":/pictures/") + fileName;
        const QString appDir = QCoreApplication::applicationDirPath();
        places << QDir(appDir).filePath(QStringLiteral("resources/") + fileName);
    }
    for (const QString &place : places) {
        if (!QFileInfo::exists(place))
            continue;
        QImage picture = readImage(place);
        if (!picture.isNull())
            return picture;
    }
    return QImage();
}

void setPictureFolder(const QString &folder)
{
    // Pictures cached earlier are still handed out until clearPictureCache runs.
    pictureFolder() = folder;
}

int pictureLoadCount(const QString &fileName)
{
    return loadCounts().value(fileName);
}

void clearPictureCache()
{
    cache().clear();
}

QImage Actionsdocumentsaveicon()
{
    return cachedPicture(QStringLiteral("Actions-document-save-icon.png"));
}

QImage Actionseditpasteicon1()
{
    return cachedPicture(QStringLiteral("Actions-edit-paste-icon (1).png"));
}

QImage Kestrila()
{
    return cachedPicture(QStringLiteral("Kestrila.png"));
}

QImage Morvane()
{
    return cachedPicture(QStringLiteral("Morvane.jpg"));
}
