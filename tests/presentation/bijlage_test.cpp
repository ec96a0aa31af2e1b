// The attachment's picture on the preview canvas: pictures made from the
// attachment's bytes, and the canvas and save button after loading invoices
// with and without an attachment.

#include "windowtest.h"

#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "model/ublreader.h"
#include "platform/canvas.h"
#include "presentation/functies.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The picture size used for scaling and for choosing probe points. beforeAnyLoad() checks that the
// real canvas has this size; if the window's layout changes, this must change with it.
const QSize kCanvas(558, 622);

// A canvas point that lies at fractions of the picture across and down.
QPoint at(double fx, double fy)
{
    // Rounds down: at(0.3, 0.25) is pixel (167, 155). Both fractions must stay below 1, because
    // 1.0 would give column 558 where the last one is 557.
    return QPoint(int(fx * kCanvas.width()), int(fy * kCanvas.height()));
}

struct Probe
{
    // In pixels of the scaled picture, not of the source image.
    QPoint point;
    // As 0xAARRGGBB. The alpha byte is compared too, so white that is still transparent does not
    // match 0xffffffff.
    QRgb colour;
};

// The first probe whose pixel differs, as text; empty when all match.
QString mismatch(const QImage &picture, const QList<Probe> &probes)
{
    for (const Probe &p : probes) {
        // The point must lie inside the picture, so callers compare the size with kCanvas before
        // they call this.
        const QRgb got = picture.pixel(p.point);
        if (got != p.colour)
            return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                .arg(p.point.x())
                .arg(p.point.y())
                .arg(got, 8, 16, QLatin1Char('0'))
                .arg(p.colour, 8, 16, QLatin1Char('0'));
    }
    return QString();
}

bool everyPixelOpaque(const QImage &picture)
{
    // An image without pixels would pass, which is another reason for callers to check the size
    // first.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) != 255)
                return false;
    return true;
}

// A blue mark in the top-left part of the page, a red one lower right.
const QRectF kBlueMark(0.1, 0.1, 0.4, 0.3);
// Covers 0.5 to 0.9 across and 0.6 to 0.9 down, so it touches no part of the blue mark, which ends
// at 0.4 down.
const QRectF kRedMark(0.5, 0.6, 0.4, 0.3);
// The first point is the centre of the blue mark. The second lies where the red page has its mark,
// so a red picture left over from an earlier load shows up as a mismatch.
const QList<Probe> kBluePage = {{at(0.3, 0.25), 0xff0000ff}, {at(0.8, 0.8), 0xffffffff}, {at(0.02, 0.98), 0xffffffff}};
// The reverse of the blue page: red at the centre of its own mark, and white at the centre of the
// blue one.
const QList<Probe> kRedPage = {{at(0.7, 0.75), 0xffff0000}, {at(0.3, 0.25), 0xffffffff}, {at(0.98, 0.02), 0xffffffff}};

// What the next invoice in a sequence carries. The first three have attachment bytes, the last two
// have none.
enum class Step { BluePdf, RedPdf, Text, NoReference, EmptyValue };

} // namespace

// Must stand at global scope, outside the unnamed namespace. It lets the data columns carry these
// types through QVariant to QFETCH.
Q_DECLARE_METATYPE(Probe)
Q_DECLARE_METATYPE(Step)

class BijlageTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    // Qt Test runs the slots in the order they are declared. This one has to stay ahead of the
    // tests that call OpenUBL(), which changes the canvas and the button.
    void beforeAnyLoad();
    void pictureOnCanvas_data();
    void pictureOnCanvas();
    void loadSequence_data();
    void loadSequence();
    void invoiceWithRealPdf();

private:
    QString invoiceFor(Step step);
    QTemporaryDir m_dir;
    // Counts the invoices written, so that each gets a file name of its own: factuur1.xml,
    // factuur2.xml and so on.
    int m_files = 0;
};

void BijlageTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Hoofdscherm();
}

void BijlageTest::init()
{
    // Runs before every data row, so a check for no messages speaks of that row alone.
    presentationtest::clearMessages();
}

void BijlageTest::beforeAnyLoad()
{
    platform::Canvas *canvas = Hoofdscherm()->CVpdf();
    // isHidden() reports whether the canvas itself was hidden. isVisible() would also be false
    // while a parent window is not shown.
    QVERIFY(!canvas->isHidden());
    QVERIFY(canvas->backdrop().isNull());
    // A visible canvas with a disabled button occurs only before the first load; afterwards the
    // two go together, as loadSequence() checks.
    QVERIFY(!Hoofdscherm()->PBpdfopslaan()->isEnabled());
    QCOMPARE(canvas->size(), kCanvas);
}

void BijlageTest::pictureOnCanvas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Probe>>("expected"); // empty: no picture

    const QByteArray bluePdf = presentationtest::pdfWithRectangle(Qt::blue, kBlueMark);

    // The page is rendered on a transparent surface; its unpainted parts must
    // come out white, not black.
    QTest::newRow("pdf, blue mark on a white page") << bluePdf << kBluePage;
    // This row and the next enclose the limit on how far into the data the PDF header may start:
    // 1000 bytes in is still found, 1100 is not.
    QTest::newRow("pdf after 1000 bytes of other data") << QByteArray(1000, ' ') + bluePdf << kBluePage;
    QTest::newRow("pdf header too far in, no picture format") << QByteArray(1100, ' ') + bluePdf << QList<Probe>();
    // Recognised by its header, but it has no page to render, so no picture may come out.
    QTest::newRow("pdf header and nothing else") << QByteArray("%PDF-1.7\n%%EOF\n") << QList<Probe>();

    // A picture file: transparent parts on white as well.
    QImage half(20, 10, QImage::Format_ARGB32);
    // QImage leaves new pixels uninitialised, so the left half needs this fill before the loop
    // paints columns 10 to 19 opaque green.
    half.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            half.setPixel(x, y, qRgb(0, 128, 0));
    QTest::newRow("png, left half transparent")
        << presentationtest::png(half) << QList<Probe>{{at(0.25, 0.5), 0xffffffff}, {at(0.75, 0.5), 0xff008000}};

    QTest::newRow("plain text") << QByteArray("Dit is geen document maar gewone tekst.\r\n") << QList<Probe>();
    QTest::newRow("a single byte") << QByteArray(1, '\0') << QList<Probe>();
}

void BijlageTest::pictureOnCanvas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<Probe>, expected);

    // Both calls run in one chain, so ScalePicture() must accept the null image that
    // PictureFromBytes() gives for unusable bytes and return a null image in turn.
    const QImage scaled = Functies::ScalePicture(Functies::PictureFromBytes(bytes, kCanvas), kCanvas.width(),
                                                 kCanvas.height());
    if (expected.isEmpty()) {
        QVERIFY(scaled.isNull());
        return;
    }
    // The exact canvas size, whatever the proportions of the source: the 20 by 10 image is
    // stretched too. That is why probes given as fractions hold for each row.
    QCOMPARE(scaled.size(), kCanvas);
    const QString wrong = mismatch(scaled, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(everyPixelOpaque(scaled));
}

QString BijlageTest::invoiceFor(Step step)
{
    using presentationtest::Attachment;
    const QString name = QStringLiteral("factuur%1.xml").arg(++m_files);
    switch (step) {
    case Step::BluePdf:
        return presentationtest::writeInvoice(m_dir.path(), name, Attachment::Bytes,
                                              presentationtest::pdfWithRectangle(Qt::blue, kBlueMark));
    case Step::RedPdf:
        return presentationtest::writeInvoice(m_dir.path(), name, Attachment::Bytes,
                                              presentationtest::pdfWithRectangle(Qt::red, kRedMark));
    case Step::Text:
        return presentationtest::writeInvoice(m_dir.path(), name, Attachment::Bytes,
                                              QByteArray("Geen afbeelding, alleen tekst.\n"));
    case Step::NoReference:
        // No attachment reference at all, as opposed to the next case, where the reference is
        // there but its content is empty.
        return presentationtest::writeInvoice(m_dir.path(), name, Attachment::None);
    case Step::EmptyValue:
        return presentationtest::writeInvoice(m_dir.path(), name, Attachment::EmptyValue);
    }
    // Reached only by a value outside the enum's list; loadSequence() treats an empty path as a
    // failure.
    return QString();
}

void BijlageTest::loadSequence_data()
{
    QTest::addColumn<QList<Step>>("steps");
    using S = Step;
    // The order inside a row is the point, since each load starts from what the one before left.
    // Here the canvas is hidden and must come back with the new picture; in the next row the text
    // must clear the blue picture.
    QTest::newRow("pdf, none, another pdf") << QList<Step>{S::BluePdf, S::NoReference, S::RedPdf};
    QTest::newRow("pdf, then text") << QList<Step>{S::BluePdf, S::Text};
    QTest::newRow("text, then pdf") << QList<Step>{S::Text, S::BluePdf};
    QTest::newRow("pdf, empty attachment, pdf") << QList<Step>{S::RedPdf, S::EmptyValue, S::BluePdf};
    QTest::newRow("none, none, text") << QList<Step>{S::NoReference, S::EmptyValue, S::Text};
}

// After every load: an attachment makes the button enabled and the canvas
// visible with the attachment's picture, or with no backdrop when the bytes
// are no picture; no attachment disables the button and hides the canvas,
// whose backdrop is then left as it was.
void BijlageTest::loadSequence()
{
    QFETCH(QList<Step>, steps);
    platform::Canvas *canvas = Hoofdscherm()->CVpdf();
    QPushButton *button = Hoofdscherm()->PBpdfopslaan();

    for (int k = 0; k < steps.size(); ++k) {
        const Step step = steps[k];
        const QString file = invoiceFor(step);
        QVERIFY(!file.isEmpty());
        // A snapshot: QImage shares its data until one side changes, so a later change to the
        // canvas does not reach this copy.
        const QImage backdropBefore = canvas->backdrop();

        Functies::OpenUBL(file);

        const QByteArray context = "after load " + QByteArray::number(k + 1);
        QVERIFY2(presentationtest::messages().isEmpty(), context.constData());
        // An empty attachment value counts as no attachment, while text that is no picture does
        // count, because it can still be saved.
        const bool present = step == Step::BluePdf || step == Step::RedPdf || step == Step::Text;
        QVERIFY2(button->isEnabled() == present, context.constData());
        QVERIFY2(canvas->isHidden() == !present, context.constData());
        switch (step) {
        case Step::BluePdf:
        case Step::RedPdf: {
            QCOMPARE(canvas->backdrop().size(), kCanvas);
            const QString wrong = mismatch(canvas->backdrop(), step == Step::BluePdf ? kBluePage : kRedPage);
            QVERIFY2(wrong.isEmpty(), qPrintable(QString::fromLatin1(context) + QStringLiteral(": ") + wrong));
            break;
        }
        case Step::Text:
            QVERIFY2(canvas->backdrop().isNull(), context.constData());
            break;
        case Step::NoReference:
        case Step::EmptyValue:
            // Compares pixel contents. Two null images are equal as well, which covers a sequence
            // in which no picture has been shown yet.
            QVERIFY2(canvas->backdrop() == backdropBefore, context.constData());
            break;
        }
    }
}

// A published test invoice that embeds a real PDF document.
void BijlageTest::invoiceWithRealPdf()
{
    const QString file =
        QStringLiteral(KESTRILA_CORPUS "/xrechnung-testsuite/business-cases/standard/01.15a-INVOICE_ubl.xml");
    if (!QFile::exists(file))
        QSKIP("The example invoices are not there (" KESTRILA_CORPUS "); this load is not checked.");

    Functies::OpenUBL(file);

    QVERIFY(presentationtest::messages().isEmpty());
    // The loaded bytes must already be the decoded document, starting with the PDF signature.
    QVERIFY(LeesUBL->PDFdata.startsWith("%PDF-"));
    QVERIFY(Hoofdscherm()->PBpdfopslaan()->isEnabled());
    platform::Canvas *canvas = Hoofdscherm()->CVpdf();
    QVERIFY(!canvas->isHidden());
    const QImage shown = canvas->backdrop();
    QCOMPARE(shown.size(), kCanvas);
    QVERIFY(everyPixelOpaque(shown));
    QSet<QRgb> colours;
    qsizetype white = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            colours.insert(shown.pixel(x, y));
            // The comparison adds 1 for an opaque white pixel and 0 otherwise.
            white += shown.pixel(x, y) == 0xffffffff;
        }
    // A printed page: mostly white paper with text on it.
    QVERIFY2(colours.size() > 16, qPrintable(QString::number(colours.size())));
    // More than half of the 347076 pixels, so at least 173539 must be pure white.
    QVERIFY(white > shown.width() * shown.height() / 2);
}

int main(int argc, char **argv)
{
    // Built before runWithApplication() is entered, so work on the window waits for
    // initTestCase().
    BijlageTest test;
    return presentationtest::runWithApplication(&test, argc, argv);
}

#include "bijlage_test.moc"
