#pragma once

// How the helper hands the preview picture back: a header of eight bytes,
// the width and the height as 32-bit little-endian numbers, then the rows of
// 32-bit pixels (0xffRRGGBB, opaque), top to bottom, nothing in between.
// The viewer gives the canvas size as its first line, "<width> <height>\n",
// the attachment's bytes after it.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtEndian>

#include <cstring>

namespace previewformat {

constexpr qsizetype kHeaderBytes = 8;

// The largest picture the helper hands back for a canvas: page 0 of a PDF
// document is rendered at twice the canvas's size, and larger pictures are
// decoded at that size.
inline QSize largestPicture(const QSize &canvas)
{
    return canvas * 2;
}

// The bytes of at most that picture.
inline qint64 largestOutput(const QSize &canvas)
{
    const QSize most = largestPicture(canvas);
    return kHeaderBytes + qint64(most.width()) * most.height() * 4;
}

inline QByteArray encode(const QImage &picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return QByteArray();
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    QByteArray out(kHeaderBytes + rowBytes * pixels.height(), Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(pixels.width()), out.data());
    qToLittleEndian<quint32>(quint32(pixels.height()), out.data() + 4);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(out.data() + kHeaderBytes + y * rowBytes, pixels.constScanLine(y), size_t(rowBytes));
    return out;
}

// The picture in bytes, when they hold one of at most largestPicture(canvas)
// pixels, exactly; a null picture otherwise.
inline QImage decode(const QByteArray &bytes, const QSize &canvas)
{
    if (bytes.size() < kHeaderBytes)
        return QImage();
    const qint64 width = qFromLittleEndian<quint32>(bytes.constData());
    const qint64 height = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const QSize most = largestPicture(canvas);
    if (width < 1 || height < 1 || width > most.width() || height > most.height()
        || bytes.size() != kHeaderBytes + width * height * 4)
        return QImage();
    QImage picture(int(width), int(height), QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();
    const qsizetype rowBytes = qsizetype(width) * 4;
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(picture.scanLine(y), bytes.constData() + kHeaderBytes + y * rowBytes, size_t(rowBytes));
    return picture;
}

} // namespace previewformat
