// The detail window: a double-click on a detail row of a folder list or on
// a row of the item details opens it with the row's label and value; its
// copy button puts the (possibly edited) value on the clipboard, OK closes
// it, and the next double-click starts with a fresh window.
//
// The modal-window seam only shows the window and returns, so that the test
// can read and drive the window while it is open.

#include "appharness.h"
#include "tests/common/textareachecks.h"

#include "app/hoofdscherm.h"
#include "app/pictures.h"
#include "app/windowdetail.h"
#include "platform/listbox.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>

using apptest::desk;
using apptest::rowsOf;

using testsupport::darkPalette;
using testsupport::PaletteGuard;
using testsupport::pixelsOfColour;
using testsupport::scrollBarProblems;
using testsupport::textAreaProblems;

namespace {

// 1 to 3 the folder lists, 4 the item details.
platform::ListBox *list(int number)
{
    switch (number) {
    case 1: return Hoofdscherm()->ListBleverancier();
    case 2: return Hoofdscherm()->ListAfnemer();
    case 3: return Hoofdscherm()->ListBfactuurgegevens();
    case 4: return Hoofdscherm()->ListItemdetails();
    }
    return nullptr;
}

void showPageOf(int number)
{
    apptest::showPage(Hoofdscherm(), number == 4 ? 1 : 0);
}

// The first row with this text in column 0 that is (or is not) a folder row.
int rowLabelled(const platform::ListBox *l, const QString &label, bool folder = false)
{
    for (int row = 0; row < l->rowCount(); ++row) {
        if (l->isFolder(row) == folder && l->cell(row, 0) == label)
            return row;
    }
    return -1;
}

void doubleClickAt(platform::ListBox *l, const QPoint &viewportPoint)
{
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, viewportPoint);
}

void doubleClickRow(platform::ListBox *l, int row)
{
    doubleClickAt(l, apptest::cellRect(l, row, 1).center());
}

// The detail windows that are open (not closed), found among the
// application's windows without the accessor, which would make one.
QList<ui::WindowDetail *> openDetailWindows()
{
    QList<ui::WindowDetail *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *detail = qobject_cast<ui::WindowDetail *>(w);
        if (detail && !detail->isClosed())
            open << detail;
    }
    return open;
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class DetailWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void doubleClickOpensRow_data();
    void doubleClickOpensRow();
    void doubleClickOpensNothing_data();
    void doubleClickOpensNothing();
    void copyButtonCopiesCurrentText_data();
    void copyButtonCopiesCurrentText();
    void closingEndsTheWindow_data();
    void closingEndsTheWindow();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void windowSettings();
    void selectionShownOnlyWithFocus_data();
    void selectionShownOnlyWithFocus();
    void scrollBar_data();
    void scrollBar();

private:
    // Loads the invoice and double-clicks the row with this label; for the
    // item details, line is clicked in the line table first. The window
    // shown, or null.
    ui::WindowDetail *openRow(const QString &file, int listNumber, const QString &label, int line = 0);

    apptest::InvoiceFiles m_files;
    QList<QPointer<QWidget>> m_shown;
};

void DetailWindowTest::initTestCase()
{
    QVERIFY(apptest::openMainWindow());
    platform::seams().showModal = [this](QWidget *window) {
        ++desk().modalsShown;
        m_shown.append(window);
        window->show();
    };
}

void DetailWindowTest::cleanupTestCase()
{
    apptest::closeMainWindow();
}

void DetailWindowTest::init()
{
    desk().reset();
    m_shown.clear();
}

void DetailWindowTest::cleanup()
{
    for (ui::WindowDetail *window : openDetailWindows())
        window->close();
    flushDeletes();
}

ui::WindowDetail *DetailWindowTest::openRow(const QString &file, int listNumber, const QString &label, int line)
{
    apptest::openThroughMenu(file);
    if (listNumber == 4) {
        apptest::showPage(Hoofdscherm(), 1);
        apptest::clickCell(Hoofdscherm()->ListBFactuurregels(), line, 0);
    }
    showPageOf(listNumber);
    platform::ListBox *l = list(listNumber);
    const int row = rowLabelled(l, label);
    if (row < 0)
        return nullptr;
    desk().reset();
    const int shownBefore = m_shown.size();
    doubleClickRow(l, row);
    if (m_shown.size() != shownBefore + 1)
        return nullptr;
    return qobject_cast<ui::WindowDetail *>(m_shown.last().data());
}

void DetailWindowTest::doubleClickOpensRow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("line"); // the line clicked before, for the item details
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("textLines");

    const QString full = apptest::fixture("full-invoice.xml");
    QTest::newRow("supplier name") << full << 1 << 0 << "Leveranciersnaam" << "Bakkerij De Korenaar B.V." << 1;
    QTest::newRow("supplier street, second folder") << full << 1 << 0 << "Straat" << "Molenweg" << 1;
    QTest::newRow("supplier website, the last row, scrolled to")
        << full << 1 << 0 << "Website" << "https://korenaar.example" << 1;
    QTest::newRow("customer name") << full << 2 << 0 << "Debiteurnaam" << "Café Het Hoekje" << 1;
    QTest::newRow("invoice number") << full << 3 << 0 << "Factuurnummer" << "INV-2024-117" << 1;
    QTest::newRow("invoice total, last folder but one")
        << full << 3 << 0 << "Factuurbedrag inclusief BTW" << "1.602,82" << 1;
    QTest::newRow("item name") << full << 4 << 0 << "Itemnaam" << "Onderhoud" << 1;
    QTest::newRow("item price of line 0003")
        << apptest::fixture("item-lines.xml") << 4 << 2 << "Item prijs" << "1.234,50" << 1;
    QTest::newRow("markup shown as written")
        << m_files.variant("full-invoice.xml", {{"<cbc:Name>Bakkerij De Korenaar B.V.",
                                                 "<cbc:Name>&lt;b&gt;Korenaar&lt;/b&gt; &amp;amp; Zn"}})
        << 1 << 0 << "Leveranciersnaam" << "<b>Korenaar</b> &amp; Zn" << 1;
    QTest::newRow("a line break: two lines")
        << m_files.variant("full-invoice.xml", {{"<cbc:Note>30 dagen netto", "<cbc:Note>30 dagen&#10;netto"}})
        << 3 << 0 << "Betaalvoorwaarden" << "30 dagen\nnetto" << 2;
    QTest::newRow("tabs and a direction control: as written")
        << m_files.variant("full-invoice.xml",
                           {{"<cbc:Note>30 dagen netto", "<cbc:Note>30&#9;&#9;dagen&#x202E;netto&#10;"}})
        << 3 << 0 << "Betaalvoorwaarden" << "30\t\tdagen\u202Enetto\n" << 2;
    QTest::newRow("empty supplier name") << m_files.invoice("380", QString()) << 1 << 0 << "Leveranciersnaam" << ""
                                         << 1;
    QTest::newRow("empty item name")
        << m_files.invoice("380", "<cac:InvoiceLine><cbc:ID>1</cbc:ID><cac:Item><cbc:Name></cbc:Name>"
                                  "</cac:Item></cac:InvoiceLine>")
        << 4 << 0 << "Itemnaam" << "" << 1;
}

// A double-click on a detail row opens one window titled "Detail" with the
// row's label above its value, the value as plain text; the list itself is
// left as it was.
void DetailWindowTest::doubleClickOpensRow()
{
    QFETCH(QString, file);
    QFETCH(int, list);
    QFETCH(int, line);
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(int, textLines);

    QVERIFY(!file.isEmpty());
    apptest::openThroughMenu(file);
    if (list == 4) {
        apptest::showPage(Hoofdscherm(), 1);
        apptest::clickCell(Hoofdscherm()->ListBFactuurregels(), line, 0);
    }
    showPageOf(list);
    platform::ListBox *l = ::list(list);
    const int row = rowLabelled(l, label);
    QVERIFY2(row >= 0, qPrintable(label));
    QCOMPARE(l->cell(row, 1), value);
    const QStringList before = rowsOf(l);
    desk().reset();

    doubleClickRow(l, row);

    QCOMPARE(desk().modalsShown, 1);
    const QList<ui::WindowDetail *> open = openDetailWindows();
    QCOMPARE(open.size(), 1);
    ui::WindowDetail *window = open.first();
    QCOMPARE(m_shown.value(0).data(), static_cast<QWidget *>(window));
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Detail"));
    QCOMPARE(window->LBveld()->text(), label);
    QCOMPARE(window->TAdetail()->toPlainText(), value);
    QCOMPARE(window->TAdetail()->document()->blockCount(), textLines);
    QCOMPARE(rowsOf(l), before);
    QCOMPARE(desk().clipboardWrites, 0);
    QVERIFY(desk().messages.isEmpty());
}

void DetailWindowTest::doubleClickOpensNothing_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("where"); // a folder row's label, "below", "empty list" or "row -1"

    QTest::newRow("supplier folder Algemeen") << 1 << "Algemeen";
    QTest::newRow("customer folder Contactgegevens") << 2 << "Contactgegevens";
    QTest::newRow("invoice data folder Bedragen") << 3 << "Bedragen";
    QTest::newRow("item details, below the last row") << 4 << "below";
    QTest::newRow("item details, no line clicked") << 4 << "empty list";
    for (int number = 1; number <= 4; ++number)
        QTest::addRow("list %d, row -1", number) << number << "row -1";
}

// A double-click on a folder row or where there is no row opens no window
// and reports nothing.
void DetailWindowTest::doubleClickOpensNothing()
{
    QFETCH(int, list);
    QFETCH(QString, where);

    apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
    platform::ListBox *l = ::list(list);
    if (list == 4 && where != QLatin1String("empty list")) {
        apptest::showPage(Hoofdscherm(), 1);
        apptest::clickCell(Hoofdscherm()->ListBFactuurregels(), 0, 0);
        QCOMPARE(l->rowCount(), 5);
    }
    showPageOf(list);
    desk().reset();

    if (where == QLatin1String("row -1")) {
        ui::Hoofdscherm *w = Hoofdscherm();
        switch (list) {
        case 1: w->ListBleverancier_DoubleClick(-1); break;
        case 2: w->ListAfnemer_DoubleClick(-1); break;
        case 3: w->ListBfactuurgegevens_DoubleClick(-1); break;
        case 4: w->ListItemdetails_DoubleClick(-1); break;
        }
    } else if (where == QLatin1String("below") || where == QLatin1String("empty list")) {
        const QPoint at(l->viewport()->width() / 2, l->viewport()->height() - 3);
        const QPoint inList = l->viewport()->mapTo(l, at);
        QCOMPARE(l->rowFromPoint(inList.x(), inList.y()), -1);
        doubleClickAt(l, at);
    } else {
        const int row = rowLabelled(l, where, true);
        QVERIFY(row >= 0);
        doubleClickRow(l, row);
    }

    QCOMPARE(desk().modalsShown, 0);
    QVERIFY(openDetailWindows().isEmpty());
    QCOMPARE(desk().clipboardWrites, 0);
    QVERIFY(desk().messages.isEmpty());
}

void DetailWindowTest::copyButtonCopiesCurrentText_data()
{
    QTest::addColumn<QList<QKeySequence>>("keys"); // pressed before the text is typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("clipboard");

    const QKeySequence end(Qt::ControlModifier | Qt::Key_End);
    const QKeySequence all(QKeySequence::SelectAll);
    QTest::newRow("unchanged") << QList<QKeySequence>{} << "" << "Bakkerij De Korenaar B.V.";
    QTest::newRow("typed at the end") << QList<QKeySequence>{end} << " (Zwolle)"
                                      << "Bakkerij De Korenaar B.V. (Zwolle)";
    QTest::newRow("a second line typed")
        << QList<QKeySequence>{end, QKeySequence(Qt::Key_Return)} << "Molenweg 12"
        << "Bakkerij De Korenaar B.V.\nMolenweg 12";
    QTest::newRow("the tab key is no text") << QList<QKeySequence>{end, QKeySequence(Qt::Key_Tab)} << ""
                                            << "Bakkerij De Korenaar B.V.";
    QTest::newRow("replaced") << QList<QKeySequence>{all} << "De Korenaar" << "De Korenaar";
    QTest::newRow("emptied") << QList<QKeySequence>{all, QKeySequence(Qt::Key_Delete)} << "" << "";
}

// The copy button puts the text area's current text on the clipboard, with
// the user's edits; the list keeps its value and the window stays open.
void DetailWindowTest::copyButtonCopiesCurrentText()
{
    QFETCH(QList<QKeySequence>, keys);
    QFETCH(QString, typed);
    QFETCH(QString, clipboard);

    ui::WindowDetail *window = openRow(apptest::fixture("full-invoice.xml"), 1, QStringLiteral("Leveranciersnaam"));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPlainTextEdit *area = window->TAdetail();
    area->setFocus();
    for (const QKeySequence &key : keys)
        QTest::keySequence(area, key);
    QTest::keyClicks(area, typed);
    QCOMPARE(area->toPlainText(), clipboard);

    QTest::mouseClick(window->BevButklembord(), Qt::LeftButton);

    QCOMPARE(desk().clipboardWrites, 1);
    QCOMPARE(desk().clipboard, clipboard);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isClosed());
    QCOMPARE(openDetailWindows(), QList<ui::WindowDetail *>{window});
    QCOMPARE(area->toPlainText(), clipboard);
    platform::ListBox *supplier = list(1);
    QCOMPARE(supplier->cell(rowLabelled(supplier, QStringLiteral("Leveranciersnaam")), 1),
             QStringLiteral("Bakkerij De Korenaar B.V."));
    QVERIFY(desk().messages.isEmpty());
}

void DetailWindowTest::closingEndsTheWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK button") << "OK";
    QTest::newRow("close box") << "close box";
    QTest::newRow("OK handler") << "handler";
}

// OK (or the close box) closes the window and ends it; the next double-click
// opens a new window that shows only the new row's label and value.
void DetailWindowTest::closingEndsTheWindow()
{
    QFETCH(QString, how);

    QPointer<ui::WindowDetail> first =
        openRow(apptest::fixture("full-invoice.xml"), 1, QStringLiteral("Leveranciersnaam"));
    QVERIFY(first);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QTest::keyClicks(first->TAdetail(), QStringLiteral(" gewijzigd"));

    if (how == QLatin1String("OK"))
        QTest::mouseClick(first->PBOK(), Qt::LeftButton);
    else if (how == QLatin1String("close box"))
        first->close();
    else
        first->PBOK_Action();

    QVERIFY(first);
    QVERIFY(first->isClosed());
    QVERIFY(!first->isVisible());
    QVERIFY(openDetailWindows().isEmpty());
    flushDeletes();
    QVERIFY(first.isNull());
    QCOMPARE(desk().clipboardWrites, 0);

    // A row of another list: the new window shows its label and value and
    // nothing of the edited text.
    showPageOf(2);
    platform::ListBox *customer = list(2);
    doubleClickRow(customer, rowLabelled(customer, QStringLiteral("Plaats")));
    QCOMPARE(m_shown.size(), 2);
    const QList<ui::WindowDetail *> open = openDetailWindows();
    QCOMPARE(open.size(), 1);
    ui::WindowDetail *second = open.first();
    QCOMPARE(m_shown.last().data(), static_cast<QWidget *>(second));
    QCOMPARE(second->LBveld()->text(), QStringLiteral("Plaats"));
    QCOMPARE(second->TAdetail()->toPlainText(), QStringLiteral("Amsterdam"));
    QVERIFY(second->isVisible());
}

void DetailWindowTest::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("TAdetail") << "TAdetail" << QRect(11, 47, 510, 118);
    QTest::newRow("PBOK") << "PBOK" << QRect(237, 188, 80, 22);
    QTest::newRow("LBveld") << "LBveld" << QRect(11, 15, 503, 20);
    QTest::newRow("BevButklembord") << "BevButklembord" << QRect(11, 177, 47, 46);
}

// Each control is found by its name on the window, is its accessor's
// control, and stands, visible and enabled, at its place.
void DetailWindowTest::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);

    ui::WindowDetail *window = openRow(apptest::fixture("full-invoice.xml"), 3, QStringLiteral("Factuurdatum"));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QHash<QString, QWidget *> accessors = {
        {"TAdetail", window->TAdetail()},
        {"PBOK", window->PBOK()},
        {"LBveld", window->LBveld()},
        {"BevButklembord", window->BevButklembord()},
    };
    QWidget *control = window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control, accessors.value(name));
    QCOMPARE(control->parentWidget(), static_cast<QWidget *>(window));
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->isVisible());
    QVERIFY(control->isEnabled());
}

// The window as the accessor makes it: titled "Detail", 534 x 230 and not
// resizable, with a close box but no minimize or zoom button, modal, empty
// texts, an "OK" button that is not the default and a copy button that
// shows the paste picture. While it is open the accessor returns it.
void DetailWindowTest::windowSettings()
{
    QPointer<ui::WindowDetail> window = ::WindowDetail();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(::WindowDetail(), window.data());
    QCOMPARE(openDetailWindows().size(), 1);

    QCOMPARE(window->windowTitle(), QStringLiteral("Detail"));
    QCOMPARE(window->size(), QSize(534, 230));
    QCOMPARE(window->minimumSize(), QSize(534, 230));
    QCOMPARE(window->maximumSize(), QSize(534, 230));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowModality() != Qt::NonModal);

    QCOMPARE(window->LBveld()->text(), QString());
    QCOMPARE(window->TAdetail()->toPlainText(), QString());
    QVERIFY(!window->TAdetail()->isReadOnly());
    QCOMPARE(window->PBOK()->text(), QStringLiteral("OK"));
    QVERIFY(!window->PBOK()->isDefault());
    QVERIFY(!window->PBOK()->autoDefault());

    QToolButton *copy = window->BevButklembord();
    QVERIFY(copy->text().isEmpty());
    const QImage paste = Actionseditpasteicon1();
    QVERIFY(!paste.isNull());
    QVERIFY(!copy->icon().isNull());
    QCOMPARE(copy->icon().pixmap(paste.size()).toImage().convertToFormat(QImage::Format_ARGB32),
             paste.convertToFormat(QImage::Format_ARGB32));

    window->close();
    flushDeletes();
    QVERIFY(window.isNull());
    QVERIFY(openDetailWindows().isEmpty());
}

void DetailWindowTest::selectionShownOnlyWithFocus_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("default palette") << false;
    QTest::newRow("dark application palette") << true;
}

// The field label is black and the value black on white, whatever the
// desktop's colours. The value's selection is drawn only while the text
// area has the focus: the Tab key moves the focus to OK and the selection
// is no longer drawn, yet kept; Shift+Tab brings the focus back and the
// selection is drawn again.
void DetailWindowTest::selectionShownOnlyWithFocus()
{
    QFETCH(bool, dark);
    const PaletteGuard restore;
    if (dark)
        QApplication::setPalette(darkPalette());
    ui::WindowDetail *window = openRow(apptest::fixture("full-invoice.xml"), 1, QStringLiteral("Leveranciersnaam"));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(window->LBveld()->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(window->LBveld()->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::black));

    QPlainTextEdit *area = window->TAdetail();
    area->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(area->hasFocus(), 5000);
    area->selectAll();
    const QString selected = area->textCursor().selectedText();
    QCOMPARE(selected, QStringLiteral("Bakkerij De Korenaar B.V."));
    QStringList problems = textAreaProblems(area, true, "focused");
    const QColor drawn = area->palette().color(QPalette::Active, QPalette::Highlight);
    if (pixelsOfColour(area->grab().toImage(), drawn) == 0)
        problems << QStringLiteral("focused: no selection in the picture");

    QTest::keyClick(area, Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(window->PBOK()->hasFocus(), 5000);
    problems += textAreaProblems(area, false, "focus on OK");
    if (pixelsOfColour(area->grab().toImage(), drawn) != 0)
        problems << QStringLiteral("focus on OK: the selection is in the picture");
    QVERIFY(area->textCursor().hasSelection());
    QCOMPARE(area->textCursor().selectedText(), selected);

    QTest::keyClick(window->PBOK(), Qt::Key_Backtab);
    QTRY_VERIFY_WITH_TIMEOUT(area->hasFocus(), 5000);
    problems += textAreaProblems(area, true, "focused again");
    if (pixelsOfColour(area->grab().toImage(), drawn) == 0)
        problems << QStringLiteral("focused again: no selection in the picture");
    QVERIFY(area->textCursor().hasSelection());
    QCOMPARE(area->textCursor().selectedText(), selected);
    QCOMPARE(window->LBveld()->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void DetailWindowTest::scrollBar_data()
{
    testsupport::addScrollBarTexts();
}

// The value's text area always shows its vertical scroll bar, needed or
// not, and never a horizontal one: long lines wrap.
void DetailWindowTest::scrollBar()
{
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    QPlainTextEdit *area = ::WindowDetail()->TAdetail();
    const QStringList problems = scrollBarProblems(area, text, scrolls);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    QCOMPARE(area->geometry(), QRect(11, 47, 510, 118));
}

KESTRILA_APP_TEST_MAIN(DetailWindowTest)
#include "detailwindow_test.moc"
