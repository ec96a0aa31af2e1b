/*
 * Checks how a number is turned into text by a pattern and a locale, with tables of value, pattern
 * and expected text. The Dutch table covers rounding, grouping, signs, padding and values that are
 * not finite; the English one repeats a few patterns to show that the separators come from the
 * locale and not from the pattern.
 */
#include "platform/numberformat.h"

#include <QLocale>
#include <QtTest>

#include <limits>

// A slot ending in _data supplies the rows for the slot it is named after.
class NumberFormatTest : public QObject
{
    Q_OBJECT
private slots:
    void dutch_data();
    void dutch();
    void english_data();
    void english();
};

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
} // namespace

void NumberFormatTest::dutch_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // In a pattern the comma stands for grouping and the point for decimals, whatever the locale
    // prints: Dutch output swaps the two.
    const QString amount = QStringLiteral("-###,##0.00");
    QTest::newRow("amount grouped") << 1234.56 << amount << "1.234,56";
    QTest::newRow("amount negative") << -1234.5 << amount << "-1.234,50";
    QTest::newRow("amount zero") << 0.0 << amount << "0,00";
    // The sign follows the rounded result: -0.0 and -0.004 both become 0,00 without a minus, while
    // -0.005 rounds away from zero and keeps it.
    QTest::newRow("amount negative zero") << -0.0 << amount << "0,00";
    QTest::newRow("amount rounds to zero") << -0.004 << amount << "0,00";
    QTest::newRow("amount -0.005 rounds away") << -0.005 << amount << "-0,01";
    QTest::newRow("amount millions") << 1234567.891 << amount << "1.234.567,89";
    QTest::newRow("amount below a thousand") << 999.994 << amount << "999,99";
    // Rounding comes before grouping, as the carry creates a new digit that needs a separator.
    QTest::newRow("amount carries into a group") << 999.995 << amount << "1.000,00";
    // The nearest double to 2.675 lies just below it, so rounding the binary value would give
    // 2,67. The result has to follow the number as written; 1.005 is the same case.
    QTest::newRow("amount 2.675 as written") << 2.675 << amount << "2,68";
    QTest::newRow("amount 1.005 as written") << 1.005 << amount << "1,01";
    QTest::newRow("amount -2.675") << -2.675 << amount << "-2,68";
    QTest::newRow("amount sum 0.1+0.2") << (0.1 + 0.2) << amount << "0,30";
    QTest::newRow("amount large") << 12345678901234.5 << amount << "12.345.678.901.234,50";
    QTest::newRow("amount tiny") << 1e-300 << amount << "0,00";
    // Values that are not finite are printed as zero in the given pattern, so account "00" gives
    // 00.
    QTest::newRow("amount NaN") << kNaN << amount << "0,00";
    QTest::newRow("amount infinity") << kInf << amount << "0,00";
    QTest::newRow("amount -infinity") << -kInf << amount << "0,00";

    const QString grouped = QStringLiteral("#,##0.00");
    QTest::newRow("grouped thousand") << 1000.0 << grouped << "1.000,00";
    QTest::newRow("grouped small") << 0.5 << grouped << "0,50";
    // The minus appears although this pattern has none.
    QTest::newRow("grouped negative keeps its sign") << -12.5 << grouped << "-12,50";

    const QString percent = QStringLiteral("0.00");
    QTest::newRow("percent whole") << 21.0 << percent << "21,00";
    QTest::newRow("percent no grouping") << 1234.5 << percent << "1234,50";
    QTest::newRow("percent 9") << 9.0 << percent << "9,00";
    QTest::newRow("percent NaN") << kNaN << percent << "0,00";

    const QString position = QStringLiteral("0000");
    // The zeros give a least width: 3 is padded to 0003, but 12345 is not cut.
    QTest::newRow("position 3") << 3.0 << position << "0003";
    QTest::newRow("position wider than pattern") << 12345.0 << position << "12345";
    // Rounding half to even would give 0002 here.
    QTest::newRow("position half rounds up") << 2.5 << position << "0003";
    QTest::newRow("position below half") << 2.49 << position << "0002";
    QTest::newRow("position no grouping") << 1000.0 << position << "1000";

    const QString account = QStringLiteral("00");
    QTest::newRow("account 1") << 1.0 << account << "01";
    QTest::newRow("account 12") << 12.0 << account << "12";
    QTest::newRow("account 100") << 100.0 << account << "100";
    QTest::newRow("account infinity") << kInf << account << "00";

    QTest::newRow("three decimals") << 1.2345 << QStringLiteral("0.000") << "1,235";
    // Decimals marked '#' are left out when zero, and the separator goes with them if none remain.
    QTest::newRow("optional decimals dropped") << 1.5 << QStringLiteral("0.##") << "1,5";
    QTest::newRow("optional decimals none") << 2.0 << QStringLiteral("0.##") << "2";
    // A pattern that is not recognised falls back to grouping with two decimals.
    QTest::newRow("unknown pattern") << 1234.5 << QStringLiteral("abc") << "1.234,50";
    QTest::newRow("empty pattern") << 7.0 << QString() << "7,00";
}

void NumberFormatTest::dutch()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // The locale is passed explicitly, so the result does not depend on the machine's settings.
    QCOMPARE(platform::formatNumber(value, pattern, QLocale(QLocale::Dutch, QLocale::Netherlands)), expected);
}

void NumberFormatTest::english_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("amount") << 1234.56 << QStringLiteral("-###,##0.00") << "1,234.56";
    QTest::newRow("amount negative") << -1234567.5 << QStringLiteral("-###,##0.00") << "-1,234,567.50";
    QTest::newRow("percent") << 1234.5 << QStringLiteral("0.00") << "1234.50";
    QTest::newRow("position") << 42.0 << QStringLiteral("0000") << "0042";
}

void NumberFormatTest::english()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(platform::formatNumber(value, pattern, QLocale(QLocale::English, QLocale::UnitedStates)), expected);
}

// Formatting needs no application object, so none is created.
QTEST_APPLESS_MAIN(NumberFormatTest)
#include "numberformat_test.moc"
