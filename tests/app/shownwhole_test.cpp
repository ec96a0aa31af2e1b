// Texts that a load puts into the fixed labels of page 1 and the caption
// show whole where it matters: an amount or VAT line too wide for its label
// takes a smaller size rather than losing its sign or its digits, and a long
// supplier's name gives way so that the caption's invoice number and date
// stay in view. Measured in the fonts the labels really have; the test also
// runs with DejaVu Sans as the only font (ctest's shownwhole_test.dejavu).

#include "appharness.h"

#include "app/hoofdscherm.h"
#include "platform/captionlabel.h"
#include "platform/fittext.h"
#include "platform/numberformat.h"
#include "platform/onelinetext.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

using apptest::desk;

namespace {

constexpr int kDesignSize = 14; // the pixel size of the labels' own font

// The first and last columns of a widget's picture that hold ink (a pixel
// darker than mid-grey); {-1, -1} when none does.
std::pair<int, int> inkColumns(QWidget *widget)
{
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (qGray(picture.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// The label shows its whole text: it fits the label's room in the label's
// own font, and its ink stands inside that room, clear of the edges where a
// cut text would run off.
void checkShownWhole(QLabel *label, const QString &text, const char *name)
{
    const QString where = QStringLiteral("%1 \"%2\"").arg(QLatin1String(name), text);
    QCOMPARE(label->text(), text);
    const QRect room = platform::textRoom(label);
    const qreal width = QFontMetricsF(label->font()).horizontalAdvance(text);
    QVERIFY2(width <= room.width(), qPrintable(QStringLiteral("%1 is %2 wide in %3 px %4, has %5")
                                                   .arg(where).arg(width).arg(QFontInfo(label->font()).pixelSize())
                                                   .arg(QFontInfo(label->font()).family()).arg(room.width())));
    QVERIFY2(QFontInfo(label->font()).pixelSize() >= platform::kSmallestTextSize, qPrintable(where));
    if (text.isEmpty())
        return;
    // A text cut at an edge has ink on that edge: on the left where the
    // label aligns right, on the right where it aligns left.
    const auto [first, last] = inkColumns(label);
    const bool right = label->alignment() & Qt::AlignRight;
    QVERIFY2(first >= room.left() && (!right || first > 0),
             qPrintable(QStringLiteral("%1: ink from %2").arg(where).arg(first)));
    QVERIFY2(last <= room.right() && (right || last < label->width() - 1),
             qPrintable(QStringLiteral("%1: ink to %2 of %3").arg(where).arg(last).arg(label->width())));
}

int pixelSize(const QLabel *label)
{
    return QFontInfo(label->font()).pixelSize();
}

} // namespace

class ShownWholeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(apptest::openMainWindow());
        apptest::showPage(Hoofdscherm(), 0);
        // Run with only DejaVu Sans, Arial's labels must really be in it.
        if (qEnvironmentVariableIsSet("KESTRILA_EXPECT_FONT")) {
            QCOMPARE(QFontInfo(Hoofdscherm()->LBexcldata()->font()).family(),
                     qEnvironmentVariable("KESTRILA_EXPECT_FONT"));
        }
    }
    void cleanupTestCase() { apptest::closeMainWindow(); }
    void init() { desk().reset(); }

    void amountsShowWhole_data();
    void amountsShowWhole();
    void shortTextsKeepTheirSize();
    void captionKeepsNumberAndDate_data();
    void captionKeepsNumberAndDate();

private:
    apptest::InvoiceFiles m_files;
};

void ShownWholeTest::amountsShowWhole_data()
{
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<QString>("base"); // of the one VAT subtotal, as the invoice writes it
    QTest::addColumn<double>("shown"); // the base as shown, with the credit note's sign

    const char *const bases[] = {"0.00", "1234.56", "100124445443345.31", "1000000000000000",
                                 "100000000000000000", "1E20", "9.99E23"};
    for (const char *base : bases) {
        const double value = QByteArray(base).toDouble();
        QTest::addRow("%s", base) << "380" << QString::fromLatin1(base) << value;
        QTest::addRow("-%s", base) << "380" << QStringLiteral("-") + QString::fromLatin1(base) << -value;
        QTest::addRow("%s on a credit note", base) << "381" << QString::fromLatin1(base) << -value;
    }
}

// The base of a VAT subtotal stands in its VAT line and in both totals; the
// VAT amount of 1.00 in its own label. Each shows whole, with its sign.
void ShownWholeTest::amountsShowWhole()
{
    QFETCH(QString, typeCode);
    QFETCH(QString, base);
    QFETCH(double, shown);
    apptest::openThroughMenu(
        m_files.invoice(typeCode, apptest::taxTotal({apptest::taxSubtotal(base, QStringLiteral("1.00"),
                                                                          QStringLiteral("21"))})));
    QCOMPARE(desk().messages, QStringList());

    const QString amount = QStringLiteral("-###,##0.00");
    const double sign = typeCode == QLatin1String("381") ? -1.0 : 1.0;
    ui::Hoofdscherm *w = Hoofdscherm();
    checkShownWhole(w->LBbtw1(), QStringLiteral("21,00% over (%1)").arg(platform::formatNumber(shown, amount)),
                    "LBbtw1");
    checkShownWhole(w->LBbtw1data(), platform::formatNumber(sign * 1.0, amount), "LBbtw1data");
    checkShownWhole(w->LBexcldata(), platform::formatNumber(shown, amount), "LBexcldata");
    checkShownWhole(w->LBincldata(), platform::formatNumber(shown + sign * 1.0, amount), "LBincldata");
    // The VAT amount fits as it is: its label keeps the design's size.
    QCOMPARE(pixelSize(w->LBbtw1data()), kDesignSize);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(w->LBbtw(i)->text(), QString());
}

// A label made smaller for one invoice's long amount shows the next
// invoice's short one in its own size again; the empty view's zeros too.
void ShownWholeTest::shortTextsKeepTheirSize()
{
    ui::Hoofdscherm *w = Hoofdscherm();
    const QString huge = QStringLiteral("-100000000000000000000");
    apptest::openThroughMenu(m_files.invoice(
        "380", apptest::taxTotal({apptest::taxSubtotal(huge, huge, QStringLiteral("21"))})));
    QList<QLabel *> labels{w->LBbtw1(), w->LBbtw1data(), w->LBexcldata(), w->LBincldata()};
    for (QLabel *label : labels)
        QVERIFY2(pixelSize(label) < kDesignSize, qPrintable(label->objectName()));

    apptest::openThroughMenu(m_files.invoice(
        "380", apptest::taxTotal({apptest::taxSubtotal("100.00", "21.00", QStringLiteral("21"))})));
    for (QLabel *label : labels)
        QCOMPARE(pixelSize(label), kDesignSize);

    apptest::openThroughMenu(m_files.invoice(
        "380", apptest::taxTotal({apptest::taxSubtotal(huge, huge, QStringLiteral("21"))})));
    apptest::openThroughMenu(m_files.raw("<Invoice><cbc:ID>A</cbc:ID>"));
    QCOMPARE(desk().messages.size(), 1);
    QCOMPARE(w->LBexcldata()->text(), QStringLiteral("0,00"));
    QCOMPARE(pixelSize(w->LBexcldata()), kDesignSize);
    QCOMPARE(pixelSize(w->LBincldata()), kDesignSize);
}

void ShownWholeTest::captionKeepsNumberAndDate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("tailWhole"); // the number and date show whole

    QTest::newRow("short name") << "Bakkerij De Korenaar B.V." << "INV-2024-117" << true;
    QTest::newRow("95-character name")
        << "Stichting Katholiek Onderwijs Noord-Brabant en Limburg voor Primair en Voortgezet Onderwijs B.V."
        << "INV-2024-117" << true;
    QTest::newRow("100,000-character name") << QString(100'000, QLatin1Char('W')) << "INV-2024-117" << true;
    QTest::newRow("Hebrew name of 2,000 characters") << QString(2'000, QChar(0x05D0)) << "INV-2024-117" << true;
    QTest::newRow("10 MB invoice number") << "Bakkerij De Korenaar B.V." << QString(10'000'000, QLatin1Char('7'))
                                           << false;
}

// The caption keeps its font and its text (the whole caption, as set); what
// it shows ends inside the label. Where the whole is too wide, the name is
// cut with "…" and the number and date show whole; only where they alone do
// not fit is the caption cut at its right edge.
void ShownWholeTest::captionKeepsNumberAndDate()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(bool, tailWhole);
    const QString file = m_files.variant("full-invoice.xml", {{"<cbc:ID>INV-2024-117", "<cbc:ID>" + number},
                                                              {"<cbc:Name>Bakkerij De Korenaar B.V.", "<cbc:Name>" + name}});
    QVERIFY(!file.isEmpty());
    apptest::openThroughMenu(file);
    QCOMPARE(desk().messages, QStringList());

    platform::CaptionLabel *caption = Hoofdscherm()->LBfactuuromschr();
    const QString tail = QStringLiteral(", Fact.nr/dat.: ") + platform::oneLineText(number) + QStringLiteral(" / 2024-05-02");
    const QString name1 = platform::oneLineText(name);
    QCOMPARE(caption->text(), name1 + tail);
    QCOMPARE(pixelSize(caption), kDesignSize);

    const QString shown = caption->shownText();
    const QRect room = platform::textRoom(caption);
    QVERIFY2(QFontMetricsF(caption->font()).horizontalAdvance(shown) <= room.width(), qPrintable(shown.left(200)));
    const auto [first, last] = inkColumns(caption);
    QVERIFY(first >= 0);
    QVERIFY2(last <= room.right() && last < caption->width() - 1,
             qPrintable(QStringLiteral("ink to %1 of %2").arg(last).arg(caption->width())));

    if (QFontMetricsF(caption->font()).horizontalAdvance(caption->text()) <= room.width()) {
        QCOMPARE(shown, caption->text());
    } else if (tailWhole) {
        QVERIFY2(shown.endsWith(QChar(0x2026) + tail), qPrintable(shown));
        // The name's beginning, its isolate closed where it had one.
        QString cutName = shown.left(shown.size() - tail.size() - 1);
        if (name1.startsWith(QChar(0x2068))) {
            QVERIFY2(cutName.endsWith(QChar(0x2069)), qPrintable(cutName));
            cutName.chop(1);
        }
        QVERIFY(cutName.size() > 1);
        QVERIFY2(name1.startsWith(cutName), qPrintable(cutName));
    } else {
        QVERIFY2(shown.startsWith(name1 + QStringLiteral(", Fact.nr/dat.: 777")), qPrintable(shown.left(200)));
        QVERIFY(shown.endsWith(QChar(0x2026)));
    }
}

KESTRILA_APP_TEST_MAIN(ShownWholeTest)
#include "shownwhole_test.moc"
