// The preview task: a picture of the attachment's bytes, page 0 of a PDF
// document or any picture Qt reads, on white.

#include "helper/helpertasks.h"
#include "helper/previewformat.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>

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

// A picture larger than the canvas needs is decoded straight at that size,
// each axis on its own, so that a large scan never exists at full size.
QImage imagePicture(QBuffer &buffer, const QSize &canvas)
{
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    const QSize most = previewformat::largestPicture(canvas);
    if (full.isValid() && (full.width() > most.width() || full.height() > most.height()))
        reader.setScaledSize(full.boundedTo(most));
    QImage picture = reader.read();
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
