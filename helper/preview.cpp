// The preview task: a picture of the attachment's bytes, page 0 of a PDF
// document or any picture Qt reads, on white.

#include "helper/helpertasks.h"
#include "helper/memorybound.h"
#include "helper/previewformat.h"
#include "helper/shrinkpicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <limits>
#include <optional>

namespace helper {

namespace {

// True when the bytes are a PDF document: its header may follow up to 1024
// bytes of anything else.
bool isPdf(const QByteArray &bytes)
{
    const QByteArrayView start = QByteArrayView(bytes).first(qMin<qsizetype>(bytes.size(), 1024 + 4));
    return start.indexOf(QByteArrayView("%PDF-")) >= 0; // found, it starts before byte 1024
}

// The picture painted onto an opaque white surface, so that transparent parts
// show white rather than black.
QImage onWhite(const QImage &picture)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(QPoint(0, 0), picture);
    painter.end();
    return out;
}

QImage pdfPicture(QBuffer &buffer, const QSize &canvas)
{
    QPdfDocument document;
    document.load(&buffer);
    // A password-protected or damaged document ends in an error; with every
    // byte at hand, loading does not wait for more.
    if (document.status() != QPdfDocument::Status::Ready || document.error() != QPdfDocument::Error::None
        || document.pageCount() < 1)
        return QImage();
    const QImage page = document.render(0, previewformat::largestPicture(canvas));
    document.close();
    if (page.isNull())
        return QImage();
    // The page comes out on a transparent background.
    return onWhite(page);
}

// True for a format whose reader decodes straight at a smaller size; the
// others (PNG among them) decode at full size and then scale.
bool decodesScaled(const QByteArray &format)
{
    return format == "jpeg";
}

// Room kept beside the decoded picture for what follows it while it is
// held: the shrunk picture, the band being shrunk, and what the libraries
// take as they go.
qint64 roomAfterDecode(const QSize &canvas)
{
    return previewformat::largestOutput(canvas) + (qint64(32) << 20);
}

// The reader's allocation limit, in megabytes as Qt counts them, for a
// picture of format: all the process may still take, less the room kept.
// Qt counts every picture at no less than 32 bits a pixel; a picture of
// fewer is allowed what it really takes. Nullopt when nothing bounds the
// process.
std::optional<int> allocationLimitMb(QImage::Format format, const QSize &canvas)
{
    const std::optional<qint64> left = memoryLeft();
    if (!left)
        return std::nullopt;
    const qint64 room = std::max<qint64>(0, *left - roomAfterDecode(canvas));
    const int depth = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 counted = room / std::max(depth, 1) * std::max(depth, 32);
    // 0 would be no limit at all.
    return int(std::clamp<qint64>(counted >> 20, 1, std::numeric_limits<int>::max()));
}

// A picture larger than the canvas needs is decoded straight at that size,
// each axis on its own, where the format can; any other is decoded whole, as
// far as the process's memory allows, and then shrunk, so that it never
// exists at full size in a format of more bits.
QImage imagePicture(QBuffer &buffer, const QSize &canvas)
{
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    const QSize most = previewformat::largestPicture(canvas);
    const bool larger = full.isValid() && (full.width() > most.width() || full.height() > most.height());
    if (larger && decodesScaled(reader.format()))
        reader.setScaledSize(full.boundedTo(most));
    if (const std::optional<int> limit = allocationLimitMb(reader.imageFormat(), canvas))
        QImageReader::setAllocationLimit(*limit);
    QImage picture = reader.read();
    if (picture.width() > most.width() || picture.height() > most.height())
        picture = shrinkPicture(picture, picture.size().boundedTo(most));
    if (picture.isNull())
        return QImage();
    return picture.hasAlphaChannel() ? onWhite(picture) : picture;
}

// "<width> <height>\n" at the start of the input; an empty size when it is not there.
QSize canvasSize(QByteArray &input)
{
    const qsizetype end = input.indexOf('\n');
    if (end < 0 || end > 32)
        return QSize();
    const QList<QByteArray> numbers = input.left(end).split(' ');
    input.remove(0, end + 1);
    bool wide = false;
    bool high = false;
    const QSize size(numbers.value(0).toInt(&wide), numbers.value(1).toInt(&high));
    return wide && high && numbers.size() == 2 && size.width() > 0 && size.height() > 0
                   && size.width() <= 4096 && size.height() <= 4096
               ? size
               : QSize();
}

} // namespace

bool preview(QByteArray input, QByteArray *output)
{
    const QSize canvas = canvasSize(input);
    if (canvas.isEmpty() || input.isEmpty())
        return false;
    QBuffer buffer(&input);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    const QImage picture = isPdf(input) ? pdfPicture(buffer, canvas) : imagePicture(buffer, canvas);
    if (picture.isNull())
        return false;
    *output = previewformat::encode(picture);
    return !output->isEmpty();
}

} // namespace helper
