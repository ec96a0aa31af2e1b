// The attachment step of a load: the save button and the picture of the
// attachment on the preview canvas.

#include "presentation/functies.h"

#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "model/ublreader.h"
#include "platform/canvas.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>

namespace Functies {

namespace {

// The largest page picture rendered, in pixels (as much as the picture
// reader allows by default: 256 MB of 32-bit pixels).
constexpr qint64 kMaxRenderPixels = qint64(256) * 1024 * 1024 / 4;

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

QImage pdfPicture(const QByteArray &bytes, const QSize &canvasSize)
{
    if (canvasSize.isEmpty())
        return QImage();
    const QSize renderSize = canvasSize * 2;
    if (qint64(renderSize.width()) * renderSize.height() > kMaxRenderPixels)
        return QImage();

    // The buffer reads the bytes in place and lives as long as the document.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QPdfDocument document;
    document.load(&buffer);
    // A password-protected or damaged document ends in an error; with every
    // byte at hand, loading does not wait for more.
    if (document.status() != QPdfDocument::Status::Ready || document.error() != QPdfDocument::Error::None
        || document.pageCount() < 1)
        return QImage();
    const QImage page = document.render(0, renderSize);
    document.close();
    if (page.isNull())
        return QImage();
    // The page comes out on a transparent background.
    return onWhite(page);
}

QImage imagePicture(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    QImage picture = reader.read();
    if (picture.isNull())
        return QImage();
    return picture.hasAlphaChannel() ? onWhite(picture) : picture;
}

} // namespace

QImage PictureFromBytes(const QByteArray &bytes, const QSize &canvasSize)
{
    if (bytes.isEmpty())
        return QImage();
    return isPdf(bytes) ? pdfPicture(bytes, canvasSize) : imagePicture(bytes);
}

void BijlageTonen()
{
    const bool present = LeesUBL && !LeesUBL->PDFdata.isEmpty();
    if (!present) {
        // The backdrop stays; the canvas is hidden, and the next load with an
        // attachment replaces it.
        Hoofdscherm()->PBpdfopslaan()->setEnabled(false);
        Hoofdscherm()->CVpdf()->setVisible(false);
        return;
    }
    Hoofdscherm()->PBpdfopslaan()->setEnabled(true);
    Hoofdscherm()->CVpdf()->setVisible(true);

    const QByteArray &attachment = LeesUBL->PDFdata;
    const QByteArray bytes(attachment.constData(), attachment.size()); // a buffer of its own
    const int width = Hoofdscherm()->CVpdf()->width();
    const int height = Hoofdscherm()->CVpdf()->height();
    const QImage picture = PictureFromBytes(bytes, QSize(width, height));
    Hoofdscherm()->CVpdf()->setBackdrop(ScalePicture(picture, width, height));
    Hoofdscherm()->CVpdf()->repaint();
}

} // namespace Functies
