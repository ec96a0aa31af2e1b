// The three folder lists of the first page: the folders opened at load,
// closing and reopening folders, and copying the remembered cell through
// the context menu "Naar klembord".

#include "appharness.h"

#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "platform/listbox.h"
#include "presentation/functies.h"

#include <QAction>
#include <QSignalSpy>

using apptest::desk;
using apptest::rowsOf;

namespace {

// The numbers are the ones the data tables below use in their list columns. Callers use the result
// without a null check, so a data row must keep to 1, 2 or 3 wherever it ends up here; the copy
// test tries its 0 for "no click" before it calls this.
platform::ListBox *folderList(int number)
{
    switch (number) {
    case 1: return Hoofdscherm()->ListBleverancier();
    case 2: return Hoofdscherm()->ListAfnemer();
    case 3: return Hoofdscherm()->ListBfactuurgegevens();
    }
    return nullptr;
}

// The row of the folder with this tag, or -1.
int folderRow(const platform::ListBox *list, int tag)
{
    // Tags stay with a folder while its row number moves: with the customer's folder 1 closed, the
    // folder with tag 2 goes from row 6 to row 1. The tag is compared as text.
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->isFolder(row) && list->rowTag(row) == QString::number(tag))
            return row;
    }
    return -1;
}

// The "--" entries mark where one list ends, so a row that moved from the end of one list to the
// start of the next would still change the result.
QStringList allFolderLists()
{
    return rowsOf(folderList(1)) + QStringList{"--"} + rowsOf(folderList(2)) + QStringList{"--"}
        + rowsOf(folderList(3));
}

// These constants hold a folder's detail rows as rowsOf writes them, in list order and without the
// folder row. Their sizes return in the row counts of the load test: these seven take the supplier
// list from 16 to 23 rows.
const QStringList kSupplierPostal = {
    "Straat = Molenweg", "Postbus = Postbus 45", "Nummer = 12",    "Postcode = 8011 AB",
    "Plaats = Zwolle",   "Landcode = NL",        "Land = Nederland",
};
const QStringList kCustomerGeneral = {
    "Debiteurnummer = D-0042", "Debiteurnaam = Café Het Hoekje", "KvK nummer = 11223344",
    "BTW nummer = NL987654321B01", "Bankrekening = NL44RABO0123456789",
};
const QStringList kCustomerPostal = {
    "Straat = Kerkstraat", "Nummer = 7", "Postcode = 1011 AA", "Plaats = Amsterdam", "Landcode = NL",
    "Land = Nederland",
};
const QStringList kCustomerContact = {
    "Contactpersoon = Piet Bos", "E-mail = piet@hoekje.example", "Telefoon = 020-5556677",
};
const QStringList kInvoicePayment = {
    "Betaalvoorwaarden = 30 dagen netto", "Betaalinstructie = Vermeld factuurnummer",
    "Bankrekening 01 = NL91ABNA0417164300 / ABNANL2A", "Bankrekening 02 = NL20INGB0001234567",
};
const QStringList kInvoiceAmounts = {
    "Factuurbedrag exclusief BTW = 1.334,56", "Factuurbedrag inclusief BTW = 1.602,82",
    "Factuurbedrag bedrag te betalen = 1.600,00",
};

// Puts a folder row in front of its detail rows. Since + groups from the left, the data tables put
// parentheses around each folder text and its list, so that the two meet here before they are
// added to the rows above.
QStringList operator+(const char *row, const QStringList &rows)
{
    return QStringList{QString::fromUtf8(row)} + rows;
}

} // namespace

// Each test loads its own invoice, so one test's closed folders do not reach the next. What the
// tests do share is the one main window, the desk's captures and the remembered cell in iMemRow
// and iMemColumn, which a test must set or click itself before relying on it.
class FolderListsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void foldersOpenLastToFirstAtLoad();
    void closeAndReopen_data();
    void closeAndReopen();
    void folderRowsShowTheirIndicator_data();
    void folderRowsShowTheirIndicator();
    void unknownListOrFolderInsertsNothing_data();
    void unknownListOrFolderInsertsNothing();
    void copyRememberedCell_data();
    void copyRememberedCell();
    void otherMenuItemCopiesNothing_data();
    void otherMenuItemCopiesNothing();
    void rememberedCellOutlivesAnotherInvoice();

private:
    // Owns the temporary folder of the written invoices, so their paths stay usable for as long as
    // the test object lives.
    apptest::InvoiceFiles m_files;
};

void FolderListsTest::initTestCase()
{
    // When this check fails, Qt Test runs none of the test functions, so they may rely on the
    // window being there.
    QVERIFY(apptest::openMainWindow());
}

void FolderListsTest::cleanupTestCase()
{
    apptest::closeMainWindow();
}

void FolderListsTest::init()
{
    // Runs before each data row too, so captures of one row are not counted in the next.
    desk().reset();
    // The folder lists stand on this page, and the mouse clicks and the grabbed picture need it to
    // be the one shown.
    apptest::showPage(Hoofdscherm(), 0);
}

// Loading opens the four folders of each list from the last to the first,
// each opening filling its folder before the next one starts.
void FolderListsTest::foldersOpenLastToFirstAtLoad()
{
    QList<QSignalSpy *> spies;
    QList<QMetaObject::Connection> watches;
    // One entry per list, at index number - 1.
    QList<QStringList> seenAtOpening(3);
    for (int number = 1; number <= 3; ++number) {
        platform::ListBox *list = folderList(number);
        spies << new QSignalSpy(list, &platform::ListBox::expandRowRequested);
        // Runs after the window's own handler: the folder is filled by then.
        watches << connect(list, &platform::ListBox::expandRowRequested, this,
                           [list, number, &seenAtOpening](int row) {
                               // Notes the opened row and the row count at that moment: "3:10"
                               // means row 3 was opened and the list then had 10 rows.
                               seenAtOpening[number - 1] << QStringLiteral("%1:%2").arg(row).arg(list->rowCount());
                           });
    }
    apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
    // The watches write into a local variable through a reference, so they must be gone before
    // this function returns. That is done ahead of the comparisons, because a failing one returns
    // at once.
    for (const QMetaObject::Connection &watch : watches)
        disconnect(watch);

    for (QSignalSpy *spy : spies) {
        QList<int> rows;
        for (const QList<QVariant> &call : *spy)
            rows << call.first().toInt();
        // Opening from the bottom keeps the upper folders at their first rows: what is inserted
        // below row 3 moves none of rows 0 to 2, so each folder is still found at its tag minus 1.
        QCOMPARE(rows, (QList<int>{3, 2, 1, 0}));
    }
    qDeleteAll(spies);
    // Row counts right after each opening: 4 folders plus the rows so far.
    QCOMPARE(seenAtOpening[0], (QStringList{"3:10", "2:16", "1:23", "0:26"}));
    // The third folder has no rows in this invoice, so its opening leaves the count at 7: 4 + 3,
    // then + 0, + 6 and + 5.
    QCOMPARE(seenAtOpening[1], (QStringList{"3:7", "2:7", "1:13", "0:18"}));
    // Here the folders add 1, 4, 3 and 6 rows to the 4 folder rows.
    QCOMPARE(seenAtOpening[2], (QStringList{"3:5", "2:9", "1:12", "0:18"}));
}

void FolderListsTest::closeAndReopen_data()
{
    QTest::addColumn<QString>("file"); // "full" or "empty"
    QTest::addColumn<int>("list");
    QTest::addColumn<QStringList>("steps"); // "close T" / "open T", T a folder tag
    QTest::addColumn<QStringList>("rows");

    // The row right below folder 3 is already folder 4, so only the mark of the closed folder
    // changes.
    QTest::newRow("customer: a folder without rows loses nothing")
        << "full" << 2 << QStringList{"close 3"}
        << ("> Algemeen #1" + kCustomerGeneral + ("> Postadres #2" + kCustomerPostal)
            + ("+ Vestigingsadres #3" + ("> Contactgegevens #4" + kCustomerContact)));
    // No folder row follows folder 4, so the end of the list is the limit: 18 rows become 17.
    QTest::newRow("invoice data: the last folder loses its rows to the end")
        << "full" << 3 << QStringList{"close 4"}
        << QStringList{"> Algemeen #1",
                       "Factuurnummer = INV-2024-117",
                       "Factuuromschrijving = Onderhoud mei",
                       "Factuurdatum = 2024-05-02",
                       "Periode start = 2024-05-01",
                       "Periode einde = 2024-05-31",
                       "Factuurvaluta = EUR"}
               + ("> Bedragen #2" + kInvoiceAmounts) + ("> Betaal(voorwaarden) #3" + kInvoicePayment)
               + QStringList{"+ Overige #4"};
    // An invoice without a body still gives the three general rows, with empty values. Folder 4 is
    // then the very last row, with nothing below it to remove.
    QTest::newRow("supplier: the last folder without rows loses nothing")
        << "empty" << 1 << QStringList{"close 4"}
        << QStringList{"> Algemeen #1", "Leveranciersnaam = ", "KvK nummer = ", "BTW nummer = ",
                       "> Postadres #2", "> Vestigingsadres #3", "+ Contactgegevens #4"};
    // Closing 1 has to stop at folder 2 although that one is closed itself. The list goes from 18
    // rows to 15, 14 and then 8.
    QTest::newRow("folders 1 and 3 open: closing 1 removes only its rows")
        << "full" << 3 << QStringList{"close 2", "close 4", "close 1"}
        << (QStringList{"+ Algemeen #1", "+ Bedragen #2"} + ("> Betaal(voorwaarden) #3" + kInvoicePayment)
            + QStringList{"+ Overige #4"});
    // A round trip: the expected rows are the 26 that stood there after loading.
    QTest::newRow("supplier: reopening a folder inserts its rows again")
        << "full" << 1 << QStringList{"close 2", "open 2"}
        << QStringList{"> Algemeen #1", "Leveranciersnaam = Bakkerij De Korenaar B.V.", "KvK nummer = 56781234",
                       "BTW nummer = NL123456789B01"}
               + ("> Postadres #2" + kSupplierPostal)
               + QStringList{"> Vestigingsadres #3", "Straat = Havenkade", "Nummer = 3", "Postcode = 8261 CD",
                             "Plaats = Kampen", "Landcode = NL", "Land = Nederland", "> Contactgegevens #4",
                             "Contactpersoon = Anna Smit", "Achternaam = Smit", "E-mail = info@korenaar.example",
                             "Telefoon = 038-1112233", "Fax = 038-1112234", "Website = https://korenaar.example"};
    // Closing folder 1 takes away five rows, so folder 2 is no longer at row 6, where it stood
    // after loading. Its rows must go in below its present place.
    QTest::newRow("customer: folder 2 reopened at row 1 fills from row 2")
        << "full" << 2 << QStringList{"close 1", "close 2", "open 2"}
        << ("+ Algemeen #1" + ("> Postadres #2" + kCustomerPostal)
            + ("> Vestigingsadres #3" + ("> Contactgegevens #4" + kCustomerContact)));
    // With all four closed, folder 3 stands at row 2. Its four rows go in at rows 3 to 6 and push
    // folder 4 from row 3 to row 7.
    QTest::newRow("invoice data: every folder closed, then the first reopened")
        << "full" << 3 << QStringList{"close 1", "close 2", "close 3", "close 4", "open 3"}
        << (QStringList{"+ Algemeen #1", "+ Bedragen #2"} + ("> Betaal(voorwaarden) #3" + kInvoicePayment)
            + QStringList{"+ Overige #4"});
}

// Closing a folder removes exactly the rows between it and the next folder
// row (or the end); opening it inserts them again right below it. The other
// lists stay as they were.
void FolderListsTest::closeAndReopen()
{
    QFETCH(QString, file);
    QFETCH(int, list);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, rows);

    apptest::openThroughMenu(file == QLatin1String("full") ? apptest::fixture("full-invoice.xml")
                                                           : m_files.invoice("380", QString()));
    // Taken after loading, with all folders open, as the measure for the lists that the steps do
    // not touch.
    const QList<QStringList> before = {rowsOf(folderList(1)), rowsOf(folderList(2)), rowsOf(folderList(3))};
    platform::ListBox *l = folderList(list);
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        // Looked up again for each step, since the step before may have moved the folder.
        const int row = folderRow(l, parts.value(1).toInt());
        QVERIFY2(row >= 0, qPrintable(step));
        // Detail rows are top-level items next to their folder, not children of it, so a list row
        // number is also the index of the tree item.
        if (parts.first() == QLatin1String("close"))
            l->collapseItem(l->topLevelItem(row));
        else
            l->expandItem(l->topLevelItem(row));
    }
    QCOMPARE(rowsOf(l), rows);

    for (int other = 1; other <= 3; ++other) {
        if (other != list)
            QCOMPARE(rowsOf(folderList(other)), before.at(other - 1));
    }
}

void FolderListsTest::folderRowsShowTheirIndicator_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("open folder") << true;
    QTest::newRow("closed folder") << false;
}

// A folder row shows its expand indicator, open or closed, so that the user
// can close it again: its branch area is drawn unlike a plain row's.
void FolderListsTest::folderRowsShowTheirIndicator()
{
    QFETCH(bool, open);

    apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
    platform::ListBox *supplier = folderList(1);
    const int folder = 4; // "Postadres"
    const int plain = 1;  // "Leveranciersnaam"
    // Guards the two fixed row numbers: should the fixture's general rows change in number, this
    // fails here and not in the picture comparison.
    QVERIFY(supplier->isFolder(folder) && !supplier->isFolder(plain));
    if (!open)
        supplier->collapseItem(supplier->topLevelItem(folder));
    QCOMPARE(supplier->isExpanded(folder), open);
    // Both rows must be in the one picture. cellRect scrolls a cell into view, and a scroll after
    // the grab would give rectangles that no longer fit the picture.
    supplier->scrollToTop();

    const QImage shot = supplier->viewport()->grab().toImage();
    const auto branchArea = [&](int row) {
        const QRect cell = apptest::cellRect(supplier, row, 0);
        // The strip from the left edge of the viewport to where the first cell begins, as high as
        // the row.
        return shot.copy(QRect(0, cell.top(), cell.left(), cell.height()));
    };
    // If the first cell began at the left edge, the strips would be null images and comparing them
    // would say nothing.
    QVERIFY(!branchArea(folder).isNull());
    QVERIFY2(branchArea(folder) != branchArea(plain), "the folder row shows no expand indicator");
}

void FolderListsTest::unknownListOrFolderInsertsNothing_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("tag");

    // The lists run from 1 to 3 and the folder tags from 1 to 4; each case puts one of the two
    // just outside, or below, its range.
    QTest::newRow("list 4") << 4 << 1;
    QTest::newRow("list 0") << 0 << 2;
    QTest::newRow("folder tag 0") << 1 << 0;
    QTest::newRow("folder tag 5") << 2 << 5;
    QTest::newRow("folder tag -1") << 3 << -1;
}

void FolderListsTest::unknownListOrFolderInsertsNothing()
{
    QFETCH(int, list);
    QFETCH(int, tag);

    apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
    const QStringList before = allFolderLists();
    // Called directly, because the folders in the lists only carry valid numbers.
    Functies::RegelsLB(list, tag, 1);
    // All three lists are compared, so rows that landed in another list are noticed as well.
    QCOMPARE(allFolderLists(), before);
}

void FolderListsTest::copyRememberedCell_data()
{
    QTest::addColumn<bool>("emptyLists");   // the views reset, no invoice rows
    QTest::addColumn<int>("clickList");     // 0: no click, the start values 0, 0
    QTest::addColumn<int>("clickRow");
    QTest::addColumn<int>("clickColumn");
    QTest::addColumn<int>("menuList");
    QTest::addColumn<int>("menuRow");       // the row the menu is asked over, -1 below the last
    QTest::addColumn<QString>("choice");    // "" closes the menu without a choice
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QString>("clipboard");

    const QString copy = QStringLiteral("Naar klembord");
    // The menu is asked over row 2, yet the cell at 0, 0 is copied: the place of the menu does not
    // count.
    QTest::newRow("no click yet: row 0, column 0") << false << 0 << 0 << 0 << 1 << 2 << copy << true << "Algemeen";
    // The cell exists and is empty, so one write of an empty text is expected, unlike the cases
    // below where nothing is written.
    QTest::newRow("row 4, column 1: a folder's empty cell")
        << false << 1 << 4 << 1 << 1 << 4 << copy << true << "";
    QTest::newRow("row 5, column 1") << false << 1 << 5 << 1 << 1 << 9 << copy << true << "Molenweg";
    QTest::newRow("customer row 5, column 0") << false << 2 << 5 << 0 << 2 << -1 << copy << true << "Bankrekening";
    QTest::newRow("invoice data row 17, column 1")
        << false << 3 << 17 << 1 << 3 << 0 << copy << true << "2024-05-03";
    // Only the row and column are remembered, not the list. Row 13 of the supplier list is the
    // street of its third folder.
    QTest::newRow("clicked in the invoice data, copied from the supplier list")
        << false << 3 << 13 << 1 << 1 << 0 << copy << true << "Havenkade";
    QTest::newRow("clicked row 12, copied from the customer list")
        << false << 3 << 12 << 1 << 2 << 1 << copy << true << "Nederland";
    // The supplier list has 26 rows and the customer list 18, so row 20 exists only where the
    // click was.
    QTest::newRow("clicked row 20, the customer list is shorter")
        << false << 1 << 20 << 1 << 2 << 3 << copy << false << "";
    QTest::newRow("menu closed without a choice") << false << 1 << 5 << 1 << 1 << 5 << "" << false << "";
    QTest::newRow("no rows yet") << true << 0 << 0 << 0 << 1 << -1 << copy << false << "";
}

// The context menu of a folder list holds the one item "Naar klembord",
// wherever it is asked for; choosing it copies this list's cell at the last
// clicked row and column, in whichever folder list the click was, and
// nothing when this list has no such cell.
void FolderListsTest::copyRememberedCell()
{
    QFETCH(bool, emptyLists);
    QFETCH(int, clickList);
    QFETCH(int, clickRow);
    QFETCH(int, clickColumn);
    QFETCH(int, menuList);
    QFETCH(int, menuRow);
    QFETCH(QString, choice);
    QFETCH(bool, copied);
    QFETCH(QString, clipboard);

    apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
    // Emptied after the load, so the lists have no cell at 0, 0 to copy.
    if (emptyLists)
        Functies::InitierenBeeld();
    if (clickList == 0) {
        // Set by hand, because earlier data rows have left their own clicks behind.
        iMemRow = 0; // the start values
        iMemColumn = 0;
    } else {
        apptest::clickCell(folderList(clickList), clickRow, clickColumn);
        // Makes sure the click itself was remembered, so a later failure points at the menu or the
        // copying.
        QCOMPARE(iMemRow, clickRow);
        QCOMPARE(iMemColumn, clickColumn);
    }
    const QStringList before = allFolderLists();
    // Comes after the load and the click, so that the counts below belong to the menu alone. The
    // choice is set after it, and the menu needs it in place before it runs.
    desk().reset();
    desk().menuChoice = choice;
    apptest::requestContextMenu(folderList(menuList), menuRow);

    QCOMPARE(desk().menusRun, 1);
    QCOMPARE(desk().lastMenuItems, QStringList{QStringLiteral("Naar klembord")});
    // The number of writes tells an empty cell that was copied from a cell that does not exist;
    // the text alone would not.
    QCOMPARE(desk().clipboardWrites, copied ? 1 : 0);
    if (copied)
        QCOMPARE(desk().clipboard, clipboard);
    QCOMPARE(allFolderLists(), before);
    // Neither the menu nor the copying moves the remembered cell. Without a click the expected
    // values are the 0, 0 set above.
    QCOMPARE(iMemRow, clickRow);
    QCOMPARE(iMemColumn, clickColumn);
    QVERIFY(desk().messages.isEmpty());
}

void FolderListsTest::otherMenuItemCopiesNothing_data()
{
    QTest::addColumn<int>("list");
    QTest::newRow("supplier") << 1;
    QTest::newRow("customer") << 2;
    QTest::newRow("invoice data") << 3;
}

// A chosen item of another text copies nothing.
void FolderListsTest::otherMenuItemCopiesNothing()
{
    QFETCH(int, list);

    apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
    // Remembers a cell that exists, so a handler that ignored the item's text would have something
    // to copy.
    apptest::clickCell(folderList(list), 1, 1);
    desk().reset();
    // Handed straight to the handlers, since the real menu holds no item with this text.
    QAction other(QStringLiteral("Regels naar klembord"));
    ui::Hoofdscherm *w = Hoofdscherm();
    // Starts as true, so a list number that the switch does not know fails the test.
    bool claimed = true;
    switch (list) {
    case 1: claimed = w->ListBleverancier_ContextualMenuAction(&other); break;
    case 2: claimed = w->ListAfnemer_ContextualMenuAction(&other); break;
    case 3: claimed = w->ListBfactuurgegevens_ContextualMenuAction(&other); break;
    }
    QVERIFY(!claimed);
    QCOMPARE(desk().clipboardWrites, 0);
}

// The remembered cell is kept when another invoice is opened, and copies
// what now stands there.
void FolderListsTest::rememberedCellOutlivesAnotherInvoice()
{
    platform::ListBox *supplier = folderList(1);
    apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
    apptest::clickCell(supplier, 5, 1);
    desk().menuChoice = QStringLiteral("Naar klembord");
    apptest::requestContextMenu(supplier, 5);
    QCOMPARE(desk().clipboard, QStringLiteral("Molenweg"));

    // Only the street name differs, so both invoices have the street's value at row 5, column 1.
    const QString other = m_files.variant("full-invoice.xml", {{"<cbc:StreetName>Molenweg", "<cbc:StreetName>Dijkweg"}});
    // The path is empty when the text to replace was not found in the fixture.
    QVERIFY(!other.isEmpty());
    apptest::openThroughMenu(other);
    QCOMPARE(iMemRow, 5);
    QCOMPARE(iMemColumn, 1);
    // There is no new click, and the menu choice set above still holds. The menu is asked over row
    // 0 to show that row 5 is still the one used.
    apptest::requestContextMenu(supplier, 0);
    QCOMPARE(desk().clipboard, QStringLiteral("Dijkweg"));
    // One write for each menu; opening the second invoice adds none.
    QCOMPARE(desk().clipboardWrites, 2);
}

KESTRILA_APP_TEST_MAIN(FolderListsTest)
#include "folderlists_test.moc"
