#include "platform/onelinetext.h"

#include <QtTest>

using platform::kOneLineLength;
using platform::oneLineText;

namespace {

const QString kStart(QChar(0x2068));
const QString kEnd(QChar(0x2069));
const QString kEllipsis(QChar(0x2026));

QString repeated(char c, qsizetype n)
{
    return QString(n, QLatin1Char(c));
}

} // namespace

class OneLineTextTest : public QObject
{
    Q_OBJECT
private slots:
    void shown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");

        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("plain") << "Factuur 2024-117, € 12,50" << "Factuur 2024-117, € 12,50";
        QTest::newRow("LF, then a tab run: one run") << "RAM:\n\t\t\t\t3MB" << "RAM: 3MB";
        QTest::newRow("CR LF is one break") << "een\r\ntwee" << "een twee";
        QTest::newRow("CR CR is one run") << "een\r\rtwee" << "een twee";
        QTest::newRow("a run of LFs") << "Regel drie\n\n\nRegel vier" << "Regel drie Regel vier";
        QTest::newRow("LFs and tabs mixed") << "5 l\n\t\n\textra" << "5 l extra";
        QTest::newRow("CR LF twice") << "een\r\n\r\ntwee" << "een twee";
        QTest::newRow("every break and the tab in one run")
            << QStringLiteral("a\r\n\r\v\f\u0085\u2028\u2029\t\nb") << "a b";
        QTest::newRow("runs at both ends") << QStringLiteral("\n\r\ntekst\t\u2028") << " tekst ";
        QTest::newRow("nothing but breaks") << "\n\n\n" << " ";
        QTest::newRow("spaces beside a run stay") << "a \n\n b" << "a   b";
        QTest::newRow("VT, FF, NEL, U+2028, U+2029")
            << QStringLiteral("a\vb\fc\u0085d\u2028e\u2029f") << "a b c d e f";
        QTest::newRow("tab runs") << "\ta\t\tb\t" << " a b ";
        QTest::newRow("spaces stay") << "a  b   c" << "a  b   c";
        QTest::newRow("right-to-left override")
            << QStringLiteral("INV\u202E12") << kStart + QStringLiteral("INV\u202E12") + kEnd;
        QTest::newRow("Hebrew letters") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD")
                                        << kStart + QStringLiteral("\u05E9\u05DC\u05D5\u05DD") + kEnd;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0663\u0664") << kStart + QStringLiteral("\u0663\u0664") + kEnd;
        QTest::newRow("a stray pop isolate") << QStringLiteral("x\u2069y") << kStart + QStringLiteral("x\u2069y") + kEnd;
        QTest::newRow("right-to-left mark") << QStringLiteral("a\u200Fb") << kStart + QStringLiteral("a\u200Fb") + kEnd;
        QTest::newRow("left-to-right mark only") << QStringLiteral("a\u200Eb") << QStringLiteral("a\u200Eb");
        QTest::newRow("a right-to-left letter beyond the plane") // U+10800 CYPRIOT SYLLABLE A
            << QStringLiteral("a\U00010800") << kStart + QStringLiteral("a\U00010800") + kEnd;
        QTest::newRow("an emoji moves nothing") << QStringLiteral("a\U0001F600") << QStringLiteral("a\U0001F600");
        QTest::newRow("break inside an isolated text")
            << QStringLiteral("\u05D0\n\u05D1") << kStart + QStringLiteral("\u05D0 \u05D1") + kEnd;
        QTest::newRow("a run inside an isolated text")
            << QStringLiteral("\u05D0\r\n\t\u2029\u05D1") << kStart + QStringLiteral("\u05D0 \u05D1") + kEnd;

        QTest::newRow("exactly the most shown") << repeated('x', kOneLineLength) << repeated('x', kOneLineLength);
        QTest::newRow("one more: cut")
            << repeated('x', kOneLineLength + 1) << repeated('x', kOneLineLength) + kEllipsis;
        QTest::newRow("ten million characters")
            << repeated('7', 10'000'000) << repeated('7', kOneLineLength) + kEllipsis;
        QTest::newRow("cut before a surrogate pair, not inside it")
            << repeated('x', kOneLineLength - 1) + QStringLiteral("\U0001F600yz")
            << repeated('x', kOneLineLength - 1) + kEllipsis;
        QTest::newRow("direction control beyond the cut: not shown, no isolate")
            << repeated('x', kOneLineLength) + QStringLiteral("\u202E") << repeated('x', kOneLineLength) + kEllipsis;
        QTest::newRow("cut and isolated: the ellipsis outside")
            << QStringLiteral("\u202E") + repeated('x', kOneLineLength)
            << kStart + QStringLiteral("\u202E") + repeated('x', kOneLineLength - 1) + kEnd + kEllipsis;
        QTest::newRow("breaks before the cut")
            << QStringLiteral("a\r\n") + repeated('x', kOneLineLength)
            << QStringLiteral("a ") + repeated('x', kOneLineLength - 3) + kEllipsis;
        QTest::newRow("a run at the cut: one space, then the ellipsis")
            << repeated('x', kOneLineLength - 2) + QStringLiteral("\n\n\n\ny")
            << repeated('x', kOneLineLength - 2) + QStringLiteral(" ") + kEllipsis;
    }

    // What a one-line view shows of a text.
    void shown()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(oneLineText(text), shown);
    }

    // A text that needs nothing is handed back as it is, not copied.
    void plainTextIsNotCopied()
    {
        const QString text = QStringLiteral("Bakkerij De Korenaar B.V.");
        QCOMPARE(oneLineText(text).constData(), text.constData());
    }

    void cut_data()
    {
        QTest::addColumn<QString>("shown"); // as oneLineText gave it
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("cut");

        QTest::newRow("plain") << "Bakkerij" << 4 << "Bakk" + kEllipsis;
        QTest::newRow("nothing left") << "Bakkerij" << 0 << kEllipsis;
        QTest::newRow("past the end") << "ab" << 9 << "ab" + kEllipsis;
        QTest::newRow("not inside a surrogate pair") << QStringLiteral("a\U0001F600b") << 2 << "a" + kEllipsis;
        QTest::newRow("after a surrogate pair") << QStringLiteral("a\U0001F600b") << 3 << QStringLiteral("a\U0001F600") + kEllipsis;
        QTest::newRow("inside an isolate: closed before the ellipsis")
            << kStart + QStringLiteral("\u05D0\u05D1\u05D2") + kEnd << 3 << kStart + QStringLiteral("\u05D0\u05D1") + kEnd + kEllipsis;
        QTest::newRow("after a whole isolate") << kStart + QStringLiteral("\u05D0") + kEnd + "xy" << 4
                                               << kStart + QStringLiteral("\u05D0") + kEnd + "x" + kEllipsis;
        QTest::newRow("two isolates, the second cut")
            << kStart + "a" + kEnd + ", " + kStart + QStringLiteral("\u202Ebc") + kEnd << 7
            << kStart + "a" + kEnd + ", " + kStart + QStringLiteral("\u202E") + kEnd + kEllipsis;
    }

    // A one-line text cut short still cannot reorder what follows it.
    void cut()
    {
        QFETCH(QString, shown);
        QFETCH(int, length);
        QFETCH(QString, cut);
        QCOMPARE(platform::cutOneLineText(shown, length), cut);
    }
};

QTEST_GUILESS_MAIN(OneLineTextTest)
#include "onelinetext_test.moc"
