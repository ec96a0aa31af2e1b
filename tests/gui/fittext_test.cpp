#include "platform/fittext.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

enum class Outcome { Unchanged, Smaller, Smallest };

} // namespace

Q_DECLARE_METATYPE(Outcome)

class FitTextTest : public QObject
{
    Q_OBJECT
private slots:
    void fitTexts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("texts"); // one control each, sharing one font
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("kind"); // "label", "wrapped" or "button"
        QTest::addColumn<Outcome>("outcome");

        const QSize heading(100, 20);
        QTest::newRow("fits already") << "Liberation Sans" << QStringList{"Leverancier:"} << heading << "label"
                                      << Outcome::Unchanged;
        QTest::newRow("a wide font, one label")
            << "DejaVu Sans" << QStringList{"Factuurgegevens:"} << heading << "label" << Outcome::Smaller;
        QTest::newRow("a wide font, a kind of labels")
            << "DejaVu Sans" << QStringList{"Afnemer:", "Factuurgegevens:", "Details:"} << heading << "label"
            << Outcome::Smaller;
        QTest::newRow("wrapped text too tall")
            << "DejaVu Sans"
            << QStringList{"Basisopties zijn gratis. Voor meer informatie over de maker en voor andere "
                           "programma's kijk op http://www.kestrila.example."}
            << QSize(226, 50) << "wrapped" << Outcome::Smaller;
        QTest::newRow("button") << "DejaVu Sans" << QStringList{"Afbeelding opslaan als.."} << QSize(120, 30)
                                << "button" << Outcome::Smaller;
        QTest::newRow("cannot fit: the smallest size")
            << "Liberation Sans" << QStringList{"Factuurgegevens:"} << QSize(20, 20) << "label" << Outcome::Smallest;
        QTest::newRow("empty text") << "DejaVu Sans" << QStringList{""} << QSize(1, 1) << "label"
                                    << Outcome::Unchanged;
    }

    // Controls sharing a font get the largest size at which each text fits
    // its fixed box, all the same size, in the same family; boxes stay.
    void fitTexts()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, texts);
        QFETCH(QSize, size);
        QFETCH(QString, kind);
        QFETCH(Outcome, outcome);
        if (!QFontDatabase::hasFamily(family))
            QSKIP(qPrintable(family + QStringLiteral(" is not installed")));

        QFont font(family);
        font.setPixelSize(12);
        font.setBold(true);
        QWidget window;
        QList<QWidget *> controls;
        for (const QString &text : texts) {
            QWidget *control = nullptr;
            if (kind == QLatin1String("button")) {
                control = new QPushButton(text, &window);
            } else {
                auto *label = new QLabel(text, &window);
                label->setWordWrap(kind == QLatin1String("wrapped"));
                control = label;
            }
            control->setFont(font);
            control->setGeometry(QRect(QPoint(0, 30 * int(controls.size())), size));
            controls.append(control);
        }
        platform::fitTexts(controls);

        const int fitted = QFontInfo(controls.first()->font()).pixelSize();
        for (QWidget *control : controls) {
            QCOMPARE(QFontInfo(control->font()).pixelSize(), fitted);
            QCOMPARE(control->font().family(), family);
            QVERIFY(control->font().bold());
            QCOMPARE(control->size(), size);
            if (outcome != Outcome::Smallest)
                QVERIFY2(platform::textFits(control), qPrintable(QStringLiteral("at %1 px").arg(fitted)));
        }
        switch (outcome) {
        case Outcome::Unchanged:
            QCOMPARE(fitted, 12);
            break;
        case Outcome::Smaller: {
            QVERIFY(fitted < 12 && fitted >= platform::kSmallestTextSize);
            // One pixel larger, some text would not fit: the largest size.
            QFont larger = controls.first()->font();
            larger.setPixelSize(fitted + 1);
            bool allFit = true;
            for (QWidget *control : controls) {
                control->setFont(larger);
                allFit = allFit && platform::textFits(control);
            }
            QVERIFY(!allFit);
            break;
        }
        case Outcome::Smallest:
            QCOMPARE(fitted, platform::kSmallestTextSize);
            QVERIFY(!platform::textFits(controls.first()));
            break;
        }
    }

    // Each text starts from the label's own font, the one last set on it
    // from outside, and is made smaller only as far as it needs.
    void fittingLabelStartsFromItsOwnFont()
    {
        QWidget window;
        platform::FittingLabel label(&window);
        label.setGeometry(0, 0, 177, 23);
        QFont own(QStringLiteral("DejaVu Sans"));
        own.setPixelSize(14);
        own.setBold(true);
        label.setFont(own);
        const auto size = [&] { return QFontInfo(label.font()).pixelSize(); };
        const QString wide = QStringLiteral("-100.000.000.000.000.000.000,00");

        label.setText(QStringLiteral("1.234,56"));
        QCOMPARE(size(), 14);
        label.setText(wide);
        QVERIFY(size() < 14);
        QVERIFY(platform::textFits(&label));
        QCOMPARE(label.text(), wide);
        label.setText(QStringLiteral("0,00"));
        QCOMPARE(size(), 14);

        QFont larger = own;
        larger.setPixelSize(16);
        label.setFont(larger);
        label.setText(QStringLiteral("0,00"));
        QCOMPARE(size(), 16);
        label.setText(wide);
        QVERIFY(size() < 16);
        QVERIFY(platform::textFits(&label));
        QCOMPARE(label.font().family(), own.family());
        QVERIFY(label.font().bold());
    }
};

QTEST_MAIN(FitTextTest)
#include "fittext_test.moc"
