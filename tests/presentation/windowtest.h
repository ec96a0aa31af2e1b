#pragma once

// What the tests that drive the main window share: the application object
// around a test run, invoices with an attachment of one's choosing, and
// small documents to attach.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

class QObject;

namespace presentationtest {

// Runs the test object's functions inside the viewer's application object
// (with its menu bar), with an update check that asks no server and with
// message boxes recorded in messages() instead of shown. Closes every window
// and releases the globals afterwards.
int runWithApplication(QObject *test, int argc, char **argv);

// The texts of the message boxes shown since the last clearMessages().
const QStringList &messages();
void clearMessages();

// How an invoice carries its attachment.
enum class Attachment {
    None,       // no document reference at all
    EmptyValue, // a document reference whose embedded object is empty
    Bytes,      // the given bytes, Base64 encoded
};

// Writes a small invoice to directory/fileName and returns its path.
QString writeInvoice(const QString &directory, const QString &fileName, Attachment kind,
                     const QByteArray &bytes = QByteArray(), const QString &documentId = QStringLiteral("bijlage"));

// A one-page A4 PDF document: nothing painted but a rectangle filled with
// colour, given as fractions of the page (0..1 across and down).
QByteArray pdfWithRectangle(const QColor &colour, const QRectF &pageFraction);

// An image encoded as PNG.
QByteArray png(const QImage &image);

// An image encoded as JPEG.
QByteArray jpeg(const QImage &image);

// A one-page A4 PDF document written by hand around the page's content
// stream (Flate compressed), with one image /Im0 when imageDictionary is
// given: its dictionary entries without /Length, and its encoded data.
QByteArray handMadePdf(const QByteArray &content, const QByteArray &imageDictionary = QByteArray(),
                       const QByteArray &imageData = QByteArray());

// A page whose content saves the graphics state ten million times over:
// more memory than the helper may take, after a second or two.
QByteArray nestedSavesPdf();

// A page that draws one grey image of 65000 x 30000 pixels, all black,
// run-length encoded and then compressed, six times over: seconds of work
// for each drawing, past the picture's deadline, in 30 kB.
QByteArray giantImagePdf();

// The data of a zlib (Flate) stream of bytes, compressed at level (0 to 9).
QByteArray flate(const QByteArray &bytes, int level = 9);

// A PNG picture of width x height pixels of the given bit depth and colour
// type, written by hand around its rows as they are stored (each with its
// filter byte in front), compressed as one data chunk.
QByteArray handMadePng(quint32 width, quint32 height, quint8 bitDepth, quint8 colourType, const QByteArray &rows);

// The header of a grey PNG picture of width x height pixels with only a few
// rows of data: its size is all there is to it.
QByteArray pngHeaderOnly(quint32 width, quint32 height);

} // namespace presentationtest
