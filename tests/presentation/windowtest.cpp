/*
 * Supports tests that drive the main window, by running a test object inside a live application
 * and by building the invoices, PDFs and PNGs it feeds in. Message boxes end up in one
 * process-wide list, which tests read and clear between steps. The document builders return bytes
 * that writeInvoice() can embed as Base64 in an XML file for the viewer to open. PDFs come either
 * from Qt's writer or from a hand-written object layout, and the oversized ones rest on the
 * latter, with flate() compressing their streams.
 */
#include "windowtest.h"

#include "about/settings.h"
#include "about/updatecheck.h"
#include "app/app.h"
#include "app/declaraties.h"
#include "app/mainmenubar.h"
#include "platform/seams.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTest>
#include <QtEndian>

namespace presentationtest {

namespace {

// Function-local, so the list exists from its first use on and is shared by the message hook,
// messages() and clearMessages(). It outlives a single run: texts stay until cleared.
QStringList &recorded()
{
    static QStringList list;
    return list;
}

} // namespace

const QStringList &messages() { return recorded(); }
void clearMessages() { recorded().clear(); }

// The application object is a local and so is destroyed last, after the windows and the globals
// are gone. The status is kept meanwhile, so that the cleanup also runs after failed tests.
int runWithApplication(QObject *test, int argc, char **argv)
{
    ui::App app(argc, argv);
    MainMenuBar();
    // The update check must not reach out: no server answers, so the program
    // counts as up to date and shows no notice.
    Settings::setServerBaseForTesting(QUrl(QStringLiteral("http://127.0.0.1:9")));
    UpdateCheck::setFetcherForTesting([](const QUrl &, std::chrono::milliseconds) { return QByteArray(); });
    platform::seams().message = [](QWidget *, const QString &text) { recorded().append(text); };
    platform::routeMessagesToSeams();

    const int status = QTest::qExec(test, argc, argv);

    // Deleting one window can take others with it (the menu bar lives in the
    // main window, its menus with it), so each is looked at only while alive.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows.append(window);
    for (const QPointer<QWidget> &window : windows) {
        // Windows with a parent are left to that parent, and the menu bar to releaseMainMenuBar()
        // below; deleting either here could free it twice.
        if (window && window->parentWidget() == nullptr && window != MainMenuBar())
            delete window.data();
    }
    releaseGlobals();
    releaseMainMenuBar();
    return status;
}

// Returns an empty string when the file cannot be opened or takes fewer bytes than given. The
// bytes are used for Attachment::Bytes alone, and documentId is escaped, so it may hold characters
// such as & or <.
QString writeInvoice(const QString &directory, const QString &fileName, Attachment kind, const QByteArray &bytes,
                     const QString &documentId)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Invoice xmlns=\"urn:kestrila:ubl:Invoice-2\"\n"
        "  xmlns:cac=\"urn:kestrila:ubl:CommonAggregateComponents-2\"\n"
        "  xmlns:cbc=\"urn:kestrila:ubl:CommonBasicComponents-2\">\n"
        "  <cbc:ID>F-2024-001</cbc:ID>\n"
        "  <cbc:IssueDate>2024-03-01</cbc:IssueDate>\n"
        "  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>\n";
    if (kind != Attachment::None) {
        xml += "  <cac:AdditionalDocumentReference>\n    <cbc:ID>" + documentId.toHtmlEscaped().toUtf8()
               + "</cbc:ID>\n    <cac:Attachment>\n"
                 "      <cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\" filename=\"bijlage.pdf\">";
        if (kind == Attachment::Bytes)
            xml += bytes.toBase64();
        xml += "</cbc:EmbeddedDocumentBinaryObject>\n    </cac:Attachment>\n  </cac:AdditionalDocumentReference>\n";
    }
    xml += "  <cac:AccountingSupplierParty><cac:Party><cac:PartyName><cbc:Name>Leverancier BV</cbc:Name>"
           "</cac:PartyName></cac:Party></cac:AccountingSupplierParty>\n"
           "</Invoice>\n";

    const QString path = QDir(directory).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return QString();
    return path;
}

QByteArray pdfWithRectangle(const QColor &colour, const QRectF &pageFraction)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: the painter is destroyed first and then the writer, which
        // completes the PDF in the buffer. Returned any earlier, the bytes would lack their end.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dpi one unit is one point, so the A4 page is about 595 by 842 units.
        writer.setResolution(72);
        QPainter painter(&writer);
        const QRect page = painter.viewport();
        painter.fillRect(QRectF(page.width() * pageFraction.x(), page.height() * pageFraction.y(),
                                page.width() * pageFraction.width(), page.height() * pageFraction.height()),
                         colour);
    }
    return pdf;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

QByteArray flate(const QByteArray &bytes, int level)
{
    return qCompress(bytes, level).mid(4); // without Qt's length in front
}

// The object at index k gets number k + 1, which the fixed references rely on: 2 is the page tree,
// 3 the page, 4 the content, 5 the image. Image data is written as it comes, so its dictionary
// must name the matching filters.
QByteArray handMadePdf(const QByteArray &content, const QByteArray &imageDictionary, const QByteArray &imageData)
{
    const QByteArray stream = flate(content);
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R"
            + QByteArray(imageDictionary.isEmpty() ? "" : " /Resources << /XObject << /Im0 5 0 R >> >>") + " >>",
        "<< /Length " + QByteArray::number(stream.size()) + " /Filter /FlateDecode >>\nstream\n" + stream
            + "\nendstream",
    };
    if (!imageDictionary.isEmpty())
        objects.append("<< /Type /XObject /Subtype /Image " + imageDictionary + " /Length "
                       + QByteArray::number(imageData.size()) + " >>\nstream\n" + imageData + "\nendstream");
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int k = 0; k < objects.size(); ++k) {
        // Taken before the object is appended, since the table needs the position where "N 0 obj"
        // begins.
        offsets.append(pdf.size());
        pdf += QByteArray::number(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // One more than the objects, for the free entry 0: with an image that is "0 6". Each entry
    // must be exactly 20 bytes, hence the padding to ten digits and the space before the newline.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray nestedSavesPdf()
{
    // The saves are never restored, so the nesting only deepens; the stream is 20 MB before
    // compression.
    return handMadePdf(QByteArray("q\n").repeated(10 * 1000 * 1000));
}

QByteArray giantImagePdf()
{
    const qint64 pixels = qint64(65000) * 30000;
    QByteArray runs;
    runs.reserve(qsizetype(pixels / 128 * 2 + 4));
    // A length byte of 0x81 (129) repeats the next byte 257 - 129 = 128 times. The 1,950,000,000
    // pixels divide evenly into 15,234,375 such runs. The explicit length 2 keeps the zero byte,
    // which would otherwise end the string.
    for (qint64 k = 0; k < pixels / 128; ++k)
        runs.append("\x81\x00", 2); // 128 times byte 0
    runs.append('\x80');              // end of data
    // Filters are listed in decoding order: Flate comes off first, then the run lengths.
    return handMadePdf(QByteArray("q 500 0 0 700 50 50 cm /Im0 Do Q\n").repeated(6),
                       "/Width 65000 /Height 30000 /ColorSpace /DeviceGray /BitsPerComponent 8"
                       " /Filter [/FlateDecode /RunLengthDecode]",
                       flate(runs));
}

namespace {

// Bit by bit, lowest bit first, as PNG requires. The cast to quint8 keeps bytes above 0x7f from
// being sign-extended into the upper bits.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers most significant byte first, whatever the host's order: 4960 becomes 00
// 00 13 60.
QByteArray bigEndian(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    // The length counts the data alone, while the checksum covers type and data.
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

} // namespace

// Nothing checks rows against the size and format in the header, which lets pngHeaderOnly()
// announce more rows than it supplies.
QByteArray handMadePng(quint32 width, quint32 height, quint8 bitDepth, quint8 colourType, const QByteArray &rows)
{
    const QByteArray header = bigEndian(width) + bigEndian(height) + char(bitDepth) + char(colourType)
                              + QByteArray(3, '\0'); // deflate, adaptive filters, not interlaced
    return QByteArray("\x89PNG\r\n\x1a\n") + pngChunk("IHDR", header) + pngChunk("IDAT", flate(rows, 1))
           + pngChunk("IEND", QByteArray());
}

QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    // Widened before adding the filter byte, so the largest width cannot wrap to 0. A width of
    // 65000 gives 520,008 zero bytes before compression.
    return handMadePng(width, height, 8, 0, QByteArray(8 * (qsizetype(width) + 1), '\0')); // eight rows, no filter
}

} // namespace presentationtest
