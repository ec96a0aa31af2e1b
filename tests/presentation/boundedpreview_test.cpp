// Attachments built to exhaust the picture maker: the helper that makes the
// picture may run out of memory or time, the viewer does not. A large scan
// still shows.

#include "scanpages.h"
#include "windowtest.h"
#include "tests/common/processprobe.h"

#include "app/hoofdscherm.h"
#include "platform/canvas.h"
#include "platform/childprocess.h"
#include "presentation/functies.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QSize kCanvas(558, 622);

// How long a load may take at most: the picture's deadline of about 3 s,
// and reading the small invoice on a loaded machine.
constexpr qint64 kLoadLimitMs = 3000 + 1500;

enum class Attachment { NestedSaves, GiantImage, HugePng };

QByteArray attachment(Attachment kind)
{
    switch (kind) {
    case Attachment::NestedSaves:
        return presentationtest::nestedSavesPdf();
    case Attachment::GiantImage:
        return presentationtest::giantImagePdf();
    case Attachment::HugePng:
        return presentationtest::pngHeaderOnly(60000, 60000);
    }
    return QByteArray();
}

// What is wrong with the colour at a point of the picture, given as
// fractions of it across and down, when it is not want within a few steps
// in every channel; empty when it is.
QString offColour(const QImage &picture, const QPointF &fraction, QRgb want)
{
    const QPoint at(int(fraction.x() * picture.width()), int(fraction.y() * picture.height()));
    const QRgb got = picture.pixel(at);
    const int off = std::max({qAbs(qRed(got) - qRed(want)), qAbs(qGreen(got) - qGreen(want)),
                              qAbs(qBlue(got) - qBlue(want))});
    if (off <= 8)
        return QString();
    return QStringLiteral("pixel (%1, %2) is %3, not %4")
        .arg(at.x())
        .arg(at.y())
        .arg(got, 8, 16, QLatin1Char('0'))
        .arg(want, 8, 16, QLatin1Char('0'));
}

} // namespace

Q_DECLARE_METATYPE(Attachment)
Q_DECLARE_METATYPE(presentationtest::ScanForm)

class BoundedPreviewTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(!platform::helperProgram().isEmpty());
        Hoofdscherm();
        // One ordinary load first, so that what a load sets up once is there
        // before the measured ones.
        Functies::OpenUBL(blueInvoice());
        QVERIFY(!Hoofdscherm()->CVpdf()->backdrop().isNull());
    }

    void hostileAttachment_data()
    {
        QTest::addColumn<Attachment>("kind");
        QTest::newRow("pdf, ten million nested saves") << Attachment::NestedSaves;
        QTest::newRow("pdf, one image of 65000 x 30000") << Attachment::GiantImage;
        QTest::newRow("png of 60000 x 60000") << Attachment::HugePng;
    }

    // The load ends in bounded time and memory with no picture; the viewer
    // goes on, and the next invoice shows its picture.
    void hostileAttachment()
    {
        QFETCH(Attachment, kind);
        const QString hostile = write(attachment(kind));
        QVERIFY(!hostile.isEmpty());
        platform::Canvas *canvas = Hoofdscherm()->CVpdf();

        const qint64 idleKb = testsupport::residentKb();
        QVERIFY(testsupport::resetPeakMemory());
        QElapsedTimer clock;
        clock.start();
        Functies::OpenUBL(hostile);
        const qint64 elapsed = clock.elapsed();
        const qint64 grownKb = testsupport::peakResidentKb() - idleKb;
        qInfo("%s: loaded in %lld ms, memory grew %lld kB", QTest::currentDataTag(), elapsed, grownKb);

        QVERIFY2(elapsed <= kLoadLimitMs, qPrintable(QString::number(elapsed)));
        QVERIFY2(grownKb <= 100 * 1024, qPrintable(QString::number(grownKb)));
        QVERIFY(presentationtest::messages().isEmpty());
        QVERIFY(Hoofdscherm()->PBpdfopslaan()->isEnabled());
        QVERIFY(!canvas->isHidden());
        QVERIFY(canvas->backdrop().isNull());
        // Of helpers, only the one waiting for the next picture is left.
        QVERIFY(testsupport::childProcesses().size() <= 1);

        // Still usable: events are handled, and the next invoice loads.
        bool handled = false;
        QTimer::singleShot(0, canvas, [&handled] { handled = true; });
        QTRY_VERIFY_WITH_TIMEOUT(handled, 1000);
        Functies::OpenUBL(blueInvoice());
        QCOMPARE(canvas->backdrop().size(), kCanvas);
        QCOMPARE(canvas->backdrop().pixel(kCanvas.width() / 4, kCanvas.height() / 4), 0xff0000ffu);
    }

    // An A4 page scanned at 600 dpi shows: it is decoded at the size the
    // canvas needs, not at its own.
    void largeScan()
    {
        QImage scan(4960, 7016, QImage::Format_RGB888);
        QVERIFY(!scan.isNull());
        scan.fill(Qt::white);
        for (int y = 0; y < scan.height() / 2; ++y) { // the top half dark red
            uchar *line = scan.scanLine(y);
            for (int x = 0; x < scan.width(); ++x) {
                line[3 * x] = 160;
                line[3 * x + 1] = 0;
                line[3 * x + 2] = 0;
            }
        }
        const QString file = write(presentationtest::jpeg(scan));
        scan = QImage();
        QVERIFY(!file.isEmpty());

        Functies::OpenUBL(file);

        const QImage shown = Hoofdscherm()->CVpdf()->backdrop();
        QCOMPARE(shown.size(), kCanvas);
        const QRgb top = shown.pixel(kCanvas.width() / 2, kCanvas.height() / 4);
        const QRgb bottom = shown.pixel(kCanvas.width() / 2, kCanvas.height() * 3 / 4);
        QVERIFY2(qAbs(qRed(top) - 160) < 12 && qGreen(top) < 12 && qBlue(top) < 12, qPrintable(QString::number(top, 16)));
        QVERIFY2(qRed(bottom) > 243 && qGreen(bottom) > 243 && qBlue(bottom) > 243, qPrintable(QString::number(bottom, 16)));
    }

    void scanForms_data()
    {
        using presentationtest::ScanForm;
        QTest::addColumn<ScanForm>("form");
        QTest::addColumn<QSize>("size");
        const std::pair<const char *, ScanForm> forms[] = {
            {"8-bit grey", ScanForm::Grey8},           {"1-bit black and white", ScanForm::Bilevel},
            {"palette", ScanForm::Palette},            {"16-bit grey", ScanForm::Grey16},
            {"grey with alpha", ScanForm::GreyAlpha}, {"RGBA", ScanForm::Rgba},
        };
        for (const auto &[name, form] : forms) {
            QTest::addRow("%s, A4 at 600 dpi", name) << form << presentationtest::kA4At600Dpi;
            QTest::addRow("%s, A3 at 600 dpi", name) << form << presentationtest::kA3At600Dpi;
        }
    }

    // A page scanned in any of the forms scanners write shows, though PNG
    // has no reader that decodes at a smaller size: the page's mark where it
    // lies on the page, the paper white around it.
    void scanForms()
    {
        QFETCH(presentationtest::ScanForm, form);
        QFETCH(QSize, size);
        const QString file = write(presentationtest::scanPng(form, size));
        QVERIFY(!file.isEmpty());

        QElapsedTimer clock;
        clock.start();
        Functies::OpenUBL(file);
        qInfo("%s: loaded in %lld ms", QTest::currentDataTag(), clock.elapsed());

        const QImage shown = Hoofdscherm()->CVpdf()->backdrop();
        QCOMPARE(shown.size(), kCanvas);
        const QRectF mark = presentationtest::kScanMark;
        const std::pair<QPointF, QRgb> probes[] = {
            {mark.center(), presentationtest::scanMarkColour(form)},
            {QPointF(mark.center().x(), mark.bottom() + 0.05), 0xffffffff}, // below it
            {QPointF(mark.right() + 0.05, mark.center().y()), 0xffffffff},  // right of it
            {QPointF(mark.left() - 0.05, mark.top() - 0.05), 0xffffffff},   // above and left of it
            {QPointF(0.9, 0.9), 0xffffffff},
        };
        for (const auto &[where, colour] : probes) {
            const QString wrong = offColour(shown, where, colour);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }

private:
    QString write(const QByteArray &bytes)
    {
        return presentationtest::writeInvoice(m_dir.path(), QStringLiteral("factuur%1.xml").arg(++m_files),
                                              presentationtest::Attachment::Bytes, bytes);
    }
    // An invoice whose attachment is a blue page.
    QString blueInvoice() { return write(presentationtest::pdfWithRectangle(Qt::blue, QRectF(0, 0, 1, 1))); }

    QTemporaryDir m_dir;
    int m_files = 0;
};

int main(int argc, char **argv)
{
    BoundedPreviewTest test;
    return presentationtest::runWithApplication(&test, argc, argv);
}

#include "boundedpreview_test.moc"
