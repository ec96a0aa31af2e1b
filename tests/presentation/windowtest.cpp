/*
 * Wraps a Qt Test run in the application object and builds the invoices, PDFs and PNGs that such
 * tests feed to the program. The run first redirects the update check and the message boxes, then
 * executes the test object, then deletes the windows and releases the globals while the
 * application object still exists. Message texts land in one static list, which tests read and
 * empty between steps. The document builders share no state: each returns bytes or a path, so PDF
 * or PNG bytes can go straight into an invoice.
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

namespace presentationtest {

namespace {

QStringList &recorded()
{
    // Created at the first call and shared by the recording callback and both accessors, so a
    // reference from messages() also sees texts added later.
    static QStringList list;
    return list;
}

} // namespace

const QStringList &messages() { return recorded(); }
void clearMessages() { recorded().clear(); }

int runWithApplication(QObject *test, int argc, char **argv)
{
    ui::App app(argc, argv);
    MainMenuBar();
    // The update check must not reach out: no server answers, so the program
    // counts as up to date and shows no notice.
    Settings::setServerBaseForTesting(QUrl(QStringLiteral("http://127.0.0.1:9")));
    // Returns empty bytes at once and ignores the address and the time limit, so the check neither
    // waits nor uses the network.
    UpdateCheck::setFetcherForTesting([](const QUrl &, std::chrono::milliseconds) { return QByteArray(); });
    platform::seams().message = [](QWidget *, const QString &text) { recorded().append(text); };
    platform::routeMessagesToSeams();

    const int status = QTest::qExec(test, argc, argv);

    // Deleting one window can take others with it (the menu bar lives in the
    // main window, its menus with it), so each is looked at only while alive.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows.append(window);
    // A QPointer turns null when its widget is destroyed, so a window already deleted along with
    // another is skipped. Windows with a parent are left to that parent.
    for (const QPointer<QWidget> &window : windows) {
        if (window && window->parentWidget() == nullptr && window != MainMenuBar())
            delete window.data();
    }
    releaseGlobals();
    releaseMainMenuBar();
    return status;
}

QString writeInvoice(const QString &directory, const QString &fileName, Attachment kind, const QByteArray &bytes,
                     const QString &documentId)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"\n"
        "  xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\"\n"
        "  xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">\n"
        "  <cbc:ID>F-2024-001</cbc:ID>\n"
        "  <cbc:IssueDate>2024-03-01</cbc:IssueDate>\n"
        "  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>\n";
    // None skips the whole reference. EmptyValue writes the element with nothing between its tags,
    // as Bytes does for an empty array.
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
    // A failed open or a short write gives an empty path, so callers can test the result with
    // isEmpty().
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
        // At 72 dots per inch one unit is one point, so A4 is about 595 x 842 and a fraction of
        // 0.5 across starts near 297. The inner scope destroys the painter and then the writer,
        // which completes the PDF before the bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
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
    // A buffer has no file name to derive the format from, so it is named here.
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace presentationtest
