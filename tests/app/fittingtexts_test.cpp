// Every text that a control of fixed size shows by design fits that
// control in the font the control really has: the headings and captions of
// the main window, the totals' labels, the column headings of the lists,
// the button texts, and the texts of the About window and the update notice.

#include "appharness.h"

#include "about/info.h"
#include "about/updatebeschikbaar.h"
#include "app/hoofdscherm.h"
#include "app/windowdetail.h"
#include "platform/listbox.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTabWidget>

namespace {

// Only Wrapped changes how textsFit measures. The other three are all measured as a single line,
// and the room they are measured against follows from the control's class, not from its kind.
enum Kind { OneLine, Wrapped, Button, Heading };

// Searches the whole tree below the window, so controls nested in tab pages are found too. A name
// that is not there gives null, which ends up in the test table and fails that row at the start of
// textsFit.
QWidget *findIn(QWidget *window, const char *name)
{
    return window->findChild<QWidget *>(QLatin1String(name));
}

// Where a push button draws its text.
QRect buttonTextRoom(const QPushButton *button)
{
    QStyleOptionButton option;
    // Takes over the button's present rectangle, state and font metrics, so the style answers for
    // the size the button has at this moment.
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

// Where a list's header draws the heading of a column.
QRect headingRoom(const platform::ListBox *list, int column)
{
    const QHeaderView *header = list->header();
    QStyleOptionHeader option;
    option.initFrom(header);
    // The section is placed at the origin instead of at its real offset in the header, because
    // textsFit uses only the width and height of the result.
    option.rect = QRect(0, 0, header->sectionSize(column), header->height());
    option.section = column;
    option.text = list->heading(column);
    return header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
}

} // namespace

// Needed to use Kind as a column type in the test table. It stands outside the unnamed namespace
// because the macro specializes a template of Qt's global namespace.
Q_DECLARE_METATYPE(Kind)

class FittingTextsTest : public QObject
{
    Q_OBJECT
private slots:
    // The windows are made before textsFit_data runs, because its table holds plain pointers to
    // their controls. They have to stay alive until the last row has been tested.
    void initTestCase()
    {
        QVERIFY(apptest::openMainWindow());
        QVERIFY(::info());
        QVERIFY(::Updatebeschikbaar());
        QVERIFY(::WindowDetail());
    }

    void cleanupTestCase()
    {
        ::WindowDetail()->close();
        ::Updatebeschikbaar()->close();
        ::info()->close();
        // Carries out the deletions still pending after the closes, which would otherwise wait for
        // an event loop, before the main window goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        apptest::closeMainWindow();
    }

    void textsFit_data()
    {
        QTest::addColumn<QWidget *>("control");
        // Stays -1 for labels and buttons, which have no column.
        QTest::addColumn<int>("column"); // of a list's heading
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kind>("kind");

        const struct
        {
            QWidget *window;
            const char *name;
            const char *text; // "" any text but the empty one
            Kind kind;
        } controls[] = {
            {Hoofdscherm(), "LBafbeelding", "Resume:", OneLine},
            {Hoofdscherm(), "Label2", "Leverancier:", OneLine},
            {Hoofdscherm(), "Label3", "Afnemer:", OneLine},
            {Hoofdscherm(), "Label4", "Factuurgegevens:", OneLine},
            {Hoofdscherm(), "Label5", "Factuurregels:", OneLine},
            {Hoofdscherm(), "LBdetails", "Details:", OneLine},
            {Hoofdscherm(), "LBexcl", "Bedrag exclusief BTW:", OneLine},
            {Hoofdscherm(), "LBincl", "Bedrag inclusief BTW:", OneLine},
            {Hoofdscherm(), "LBmidden", "", OneLine},
            {Hoofdscherm(), "PBpdfopslaan", "Afbeelding opslaan als..", Button},
            {::info(), "Label1", "Kestrila 0.1", OneLine},
            {::info(), "Label2", "", Wrapped},
            {::info(), "Label3", "", OneLine},
            {::info(), "OKknop", "OK", Button},
            {::Updatebeschikbaar(), "Label1", "Een nieuwe versie van Kestrila is beschikbaar!", Wrapped},
            {::Updatebeschikbaar(), "Button1", "Ga naar website", Button},
            {::Updatebeschikbaar(), "Button2", "Annuleren", Button},
            {::WindowDetail(), "PBOK", "OK", Button},
        };
        for (const auto &c : controls) {
            // The window's name is part of the row name because control names repeat: Label1 and
            // Label2 each occur in two windows.
            QTest::addRow("%s %s", qPrintable(c.window->objectName()), c.name)
                << findIn(c.window, c.name) << -1 << QString::fromUtf8(c.text) << c.kind;
        }

        const std::pair<const char *, QStringList> lists[] = {
            {"ListBleverancier", {"Veld", "Omschrijving"}},
            {"ListAfnemer", {"Veld", "Omschrijving"}},
            {"ListBfactuurgegevens", {"Veld", "Omschrijving"}},
            {"ListBFactuurregels", {"Regelnr.", "Omschrijving", "Hoeveelheid", "Bedrag", "BTW Bedrag", "BTW%"}},
            {"ListItemdetails", {"Veld", "Omschrijving"}},
        };
        for (const auto &[name, headings] : lists) {
            // A heading's position is its column number, so "BTW%" is expected in column 5 of
            // ListBFactuurregels.
            for (int column = 0; column < headings.size(); ++column) {
                QTest::addRow("%s heading %s", name, qPrintable(headings.at(column)))
                    << findIn(Hoofdscherm(), name) << column << headings.at(column) << Heading;
            }
        }
    }

    // The control shows its text, and the text fits the room the control
    // draws it in, measured in the control's own font.
    void textsFit()
    {
        QFETCH(QWidget *, control);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(Kind, kind);
        QVERIFY(control);

        QString shown;
        QRect room;
        // Replaced below for a list, whose headings are drawn in the header's font.
        QFont font = control->font();
        if (auto *label = qobject_cast<QLabel *>(control)) {
            shown = label->text();
            // contentsRect leaves out the frame but not the label's margin, so that is taken off
            // each side: with a margin of 2, a width of 100 leaves 96.
            room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                  -label->margin());
            // Keeps the table honest: a label that wraps must be measured as wrapped text, and one
            // that does not as a single line.
            QCOMPARE(label->wordWrap(), kind == Wrapped);
        } else if (auto *button = qobject_cast<QPushButton *>(control)) {
            shown = button->text();
            room = buttonTextRoom(button);
        } else if (auto *list = qobject_cast<platform::ListBox *>(control)) {
            // The columns take their widths once the list's page is shown.
            QTabWidget *pages = Hoofdscherm()->TabPmain();
            for (int page = 0; page < pages->count(); ++page) {
                if (pages->widget(page)->isAncestorOf(list))
                    apptest::showPage(Hoofdscherm(), page);
            }
            shown = list->heading(column);
            room = headingRoom(list, column);
            font = list->header()->font();
        }
        // Without this check an empty label would pass, since an empty text fits anywhere.
        if (text.isEmpty())
            QVERIFY(!shown.isEmpty());
        else
            QCOMPARE(shown, text);
        QVERIFY(!room.isEmpty());

        const QFontMetricsF metrics(font);
        if (kind == Wrapped) {
            // Lays the text out within the room's width, breaking between words. Too many lines
            // show up as height (three lines of 15 need 45 and fail in a room 40 high), a single
            // word that is too long as width. Only a label may have the kind Wrapped, since the
            // cast result is used directly.
            const QRectF needed = metrics.boundingRect(room, int(qobject_cast<QLabel *>(control)->alignment())
                                                                 | Qt::TextWordWrap, shown);
            QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                     qPrintable(QStringLiteral("needs %1 x %2, has %3 x %4")
                                    .arg(needed.width()).arg(needed.height()).arg(room.width()).arg(room.height())));
        } else {
            // Measured in fractions of a pixel, so a text 100.4 wide fails in a room of 100.
            const qreal width = metrics.horizontalAdvance(shown);
            QVERIFY2(width <= room.width(), qPrintable(QStringLiteral("\"%1\" is %2 wide in %3 %4 px, has %5")
                                                           .arg(shown).arg(width).arg(QFontInfo(font).family())
                                                           .arg(QFontInfo(font).pixelSize()).arg(room.width())));
            // The font's full line height, whatever letters the text has, so a text without
            // descenders gets no extra allowance.
            QVERIFY(metrics.height() <= room.height());
        }
    }
};

KESTRILA_APP_TEST_MAIN(FittingTextsTest)
#include "fittingtexts_test.moc"
