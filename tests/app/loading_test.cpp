// Loading an invoice into the main window: the caption, the folder lists
// with their detail rows, the line table, the VAT breakdown and the totals,
// for invoices and credit notes, for records with arrays of unequal length,
// for files that cannot be read, and for a few public example files.

#include "appharness.h"

#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "model/ublreader.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/messagehook.h"
#include "presentation/functies.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>

#include <stdexcept>

using apptest::desk;
using apptest::rowsOf;

namespace {

// The folder lists of tests/data/app/full-invoice.xml.
const QStringList kFullSupplier = {
    "> Algemeen #1",
    "Leveranciersnaam = Bakkerij De Korenaar B.V.",
    "KvK nummer = 56781234",
    "BTW nummer = NL123456789B01",
    "> Postadres #2",
    "Straat = Molenweg",
    "Postbus = Postbus 45",
    "Nummer = 12",
    "Postcode = 8011 AB",
    "Plaats = Zwolle",
    "Landcode = NL",
    "Land = Nederland",
    "> Vestigingsadres #3",
    "Straat = Havenkade",
    "Nummer = 3",
    "Postcode = 8261 CD",
    "Plaats = Kampen",
    "Landcode = NL",
    "Land = Nederland",
    "> Contactgegevens #4",
    "Contactpersoon = Anna Smit",
    "Achternaam = Smit",
    "E-mail = info@korenaar.example",
    "Telefoon = 038-1112233",
    "Fax = 038-1112234",
    "Website = https://korenaar.example",
};

// The customer has no visiting address, yet "> Vestigingsadres #3" is still listed: a folder row
// does not depend on its fields, and the next folder simply follows it. The number after "#" is
// the place of the folder in the list, so it does not shift when a folder is empty.
const QStringList kFullCustomer = {
    "> Algemeen #1",
    "Debiteurnummer = D-0042",
    "Debiteurnaam = Café Het Hoekje",
    "KvK nummer = 11223344",
    "BTW nummer = NL987654321B01",
    "Bankrekening = NL44RABO0123456789",
    "> Postadres #2",
    "Straat = Kerkstraat",
    "Nummer = 7",
    "Postcode = 1011 AA",
    "Plaats = Amsterdam",
    "Landcode = NL",
    "Land = Nederland",
    "> Vestigingsadres #3",
    "> Contactgegevens #4",
    "Contactpersoon = Piet Bos",
    "E-mail = piet@hoekje.example",
    "Telefoon = 020-5556677",
};

// The "Bedragen" rows show the record's own totals, never with the sign of
// a credit note.
const QStringList kFullInvoiceData = {
    "> Algemeen #1",
    "Factuurnummer = INV-2024-117",
    "Factuuromschrijving = Onderhoud mei",
    "Factuurdatum = 2024-05-02",
    "Periode start = 2024-05-01",
    "Periode einde = 2024-05-31",
    "Factuurvaluta = EUR",
    "> Bedragen #2",
    "Factuurbedrag exclusief BTW = 1.334,56",
    "Factuurbedrag inclusief BTW = 1.602,82",
    "Factuurbedrag bedrag te betalen = 1.600,00",
    "> Betaal(voorwaarden) #3",
    "Betaalvoorwaarden = 30 dagen netto",
    "Betaalinstructie = Vermeld factuurnummer",
    "Bankrekening 01 = NL91ABNA0417164300 / ABNANL2A",
    "Bankrekening 02 = NL20INGB0001234567",
    "> Overige #4",
    "Leveringsdatum = 2024-05-03",
};

// What an empty record shows: the four folders of each list, open, with
// only the rows that are shown whatever their field holds.
const QStringList kEmptySupplier = {
    "> Algemeen #1", "Leveranciersnaam = ", "KvK nummer = ", "BTW nummer = ",
    "> Postadres #2", "> Vestigingsadres #3", "> Contactgegevens #4",
};
// The customer list has no rows that are shown unconditionally, so an empty record leaves just the
// folder rows. This is where it differs from the supplier list, which keeps three general rows.
const QStringList kEmptyCustomer = {
    "> Algemeen #1", "> Postadres #2", "> Vestigingsadres #3", "> Contactgegevens #4",
};
// The three amounts are shown even without a value, and an amount that was never read prints as
// "0,00", not as an empty text.
const QStringList kEmptyInvoiceData = {
    "> Algemeen #1",
    "> Bedragen #2",
    "Factuurbedrag exclusief BTW = 0,00",
    "Factuurbedrag inclusief BTW = 0,00",
    "Factuurbedrag bedrag te betalen = 0,00",
    "> Betaal(voorwaarden) #3",
    "> Overige #4",
};

// The VAT breakdown and the totals as one list: four "line | amount" pairs,
// then the total excluding and the total including VAT.
QStringList vatAndTotals(const ui::Hoofdscherm *w)
{
    // The result has six entries whatever was loaded: 0 to 3 are the breakdown lines, 4 is the
    // total excluding VAT and 5 the total including VAT. Expected lists must therefore spell out
    // unused lines as " | ".
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << w->LBbtw(i)->text() + QStringLiteral(" | ") + w->LBbtwdata(i)->text();
    shown << w->LBexcldata()->text() << w->LBincldata()->text();
    return shown;
}

// A breakdown line that is not in use has two empty labels, which leaves only the separator. The
// totals are never blank; with nothing to add up they read "0,00".
const QStringList kNoVat = {" | ", " | ", " | ", " | ", "0,00", "0,00"};

// A body with one plain line, so that only the part under test varies.
QString oneLine()
{
    // The arguments are identifier, quantity, amount, VAT amount, VAT percentage, description and
    // name. Loaded on an invoice this gives the row "0001 | Artikel | 1,00 | 10,00 | 2,10 |
    // 21,00".
    return apptest::invoiceLine("1", "1", "10.00", "2.10", "21", "Artikel", "");
}

} // namespace

class LoadingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void fullInvoice_data();
    void fullInvoice();
    void vatBreakdown_data();
    void vatBreakdown();
    void lineTable_data();
    void lineTable();
    void folderDetailRows_data();
    void folderDetailRows();
    void payeeAccounts_data();
    void payeeAccounts();
    void unreadableFileShowsEmptyInvoice_data();
    void unreadableFileShowsEmptyInvoice();
    void readFailureIsReportedAndLoadGoesOn();
    void reloadReplacesEverything();
    void invoiceTextStaysPlainText();
    void directionControlsStayInTheirText_data();
    void directionControlsStayInTheirText();
    void longTextLoadsAndRepaints_data();
    void longTextLoadsAndRepaints();
    void corpusInvoices_data();
    void corpusInvoices();

private:
    // Makes the files the tests open and returns their paths. variant() replaces pieces of text in
    // a fixture, while invoice() puts a type code and a body into a small document that has its
    // own number ("T-" and digits) and the date 2024-01-31.
    apptest::InvoiceFiles m_files;
};

void LoadingTest::initTestCase()
{
    // When this check fails, Qt Test runs none of the test functions, so they can use
    // Hoofdscherm() without testing it first.
    QVERIFY(apptest::openMainWindow());
}

void LoadingTest::cleanupTestCase()
{
    apptest::closeMainWindow();
}

// Qt Test runs this before every data row, not just once per function. It clears the messages
// recorded so far, so that a check for an empty list speaks of the current load alone.
void LoadingTest::init()
{
    desk().reset();
}

// All rows use the same fixture and differ only in the type code. The totals are sums over the
// breakdown: 1.234,56 + 100,00 = 1.334,56 excluding VAT, and with 259,26 + 9,00 added 1.602,82
// including VAT.
void LoadingTest::fullInvoice_data()
{
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<double>("sign");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("vat");

    // Positions count the lines, whatever their own identifiers (both "10");
    // the second line has no description and shows its name.
    QTest::newRow("invoice 380")
        << "380" << 1.0
        << QStringList{"0001 | Broodmachine onderhoud | 3,00 | 1.234,56 | 259,26 | 21,00",
                       "0002 | Koffiebonen | 2,50 | 100,00 | 9,00 | 9,00"}
        << QStringList{"21,00% over (1.234,56) | 259,26", "9,00% over (100,00) | 9,00", " | ", " | ",
                       "1.334,56", "1.602,82"};
    // A credit note turns quantity, amount and VAT amount of the lines, the
    // bases and amounts of the breakdown and both totals; the percentages
    // keep their sign.
    QTest::newRow("credit note 381")
        << "381" << -1.0
        << QStringList{"0001 | Broodmachine onderhoud | -3,00 | -1.234,56 | -259,26 | 21,00",
                       "0002 | Koffiebonen | -2,50 | -100,00 | -9,00 | 9,00"}
        << QStringList{"21,00% over (-1.234,56) | -259,26", "9,00% over (-100,00) | -9,00", " | ", " | ",
                       "-1.334,56", "-1.602,82"};
    // An empty code takes the whole InvoiceTypeCode element out of the fixture. A document without
    // a type is treated as an ordinary invoice, so the sign is 1 and the expected texts equal
    // those of code 380.
    QTest::newRow("empty type code")
        << "" << 1.0
        << QStringList{"0001 | Broodmachine onderhoud | 3,00 | 1.234,56 | 259,26 | 21,00",
                       "0002 | Koffiebonen | 2,50 | 100,00 | 9,00 | 9,00"}
        << QStringList{"21,00% over (1.234,56) | 259,26", "9,00% over (100,00) | 9,00", " | ", " | ",
                       "1.334,56", "1.602,82"};
}

// A complete invoice fills the caption, the four folders of each list in
// order (expanded, each followed by its detail rows), the line table, the
// breakdown and the totals; the attachment enables the save button.
void LoadingTest::fullInvoice()
{
    QFETCH(QString, typeCode);
    QFETCH(double, sign);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, vat);

    // This text is what gets replaced, so it has to match the element exactly as the fixture
    // writes it. The replacement is a complete element with the other code, or nothing at all when
    // the code is empty.
    const QString typeElement = QStringLiteral("<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>");
    const QString file = m_files.variant(
        QStringLiteral("full-invoice.xml"),
        {{typeElement, typeCode.isEmpty() ? QString()
                                          : QStringLiteral("<cbc:InvoiceTypeCode>%1</cbc:InvoiceTypeCode>")
                                                .arg(typeCode)}});
    // An empty path means that there is no file to open, and the test stops here instead of
    // comparing the contents of an earlier load.
    QVERIFY(!file.isEmpty());
    apptest::openThroughMenu(file);

    ui::Hoofdscherm *w = Hoofdscherm();
    QVERIFY(desk().messages.isEmpty());
    // dFmin is the factor that the load derives from the type code. It is checked before the
    // texts, so a wrong sign shows up here and not as a long list of differing rows.
    QCOMPARE(dFmin, sign);
    QCOMPARE(w->LBfactuuromschr()->text(),
             QStringLiteral("Bakkerij De Korenaar B.V., Fact.nr/dat.: INV-2024-117 / 2024-05-02"));
    QCOMPARE(rowsOf(w->ListBleverancier()), kFullSupplier);
    QCOMPARE(rowsOf(w->ListAfnemer()), kFullCustomer);
    // The expected list is the same for all three rows. On the credit note this list therefore
    // holds 1.602,82 while the total label next to it shows -1.602,82.
    QCOMPARE(rowsOf(w->ListBfactuurgegevens()), kFullInvoiceData);
    QCOMPARE(rowsOf(w->ListBFactuurregels()), lines);
    QCOMPARE(vatAndTotals(w), vat);
    // Loading does not select a line. The detail list is filled by a click in the line table, as
    // reloadReplacesEverything() does, so directly after a load it has no rows.
    QCOMPARE(w->ListItemdetails()->rowCount(), 0);
    QVERIFY(w->PBpdfopslaan()->isEnabled());
    // isHidden() tells whether the canvas itself was hidden. isVisible() would also depend on its
    // parents, and so on which page is in front at the moment.
    QVERIFY(!w->CVpdf()->isHidden());
    QVERIFY(!w->CVpdf()->backdrop().isNull());
}

// The arguments of taxSubtotal are base, VAT amount and percentage. The total excluding VAT is the
// sum of the bases, and the total including VAT adds the sum of the VAT amounts. For the six
// subtotals below that is 2.500,00 and 2.500,00 + 233,00 = 2.733,00, although only the first four
// are visible.
void LoadingTest::vatBreakdown_data()
{
    using apptest::taxSubtotal;
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<QStringList>("subtotals");
    QTest::addColumn<QStringList>("vat");

    QTest::newRow("no subtotals: blank lines, zero totals") << "380" << QStringList{} << kNoVat;
    QTest::newRow("21 percent over 100")
        << "380" << QStringList{taxSubtotal("100", "21", "21")}
        << QStringList{"21,00% over (100,00) | 21,00", " | ", " | ", " | ", "100,00", "121,00"};
    // The factor -1 is applied to the base and the VAT amount, so -100,00 and -21,00 add up to
    // -121,00. The percentage is printed as it was read.
    QTest::newRow("21 percent over 100, credit note")
        << "381" << QStringList{taxSubtotal("100", "21", "21")}
        << QStringList{"21,00% over (-100,00) | -21,00", " | ", " | ", " | ", "-100,00", "-121,00"};
    // The fifth and sixth subtotal are shown nowhere but count in the totals.
    QTest::newRow("six subtotals")
        << "380"
        << QStringList{taxSubtotal("100", "21", "21"), taxSubtotal("200", "18", "9"),
                       taxSubtotal("300", "0", "0"),   taxSubtotal("400", "24", "6"),
                       taxSubtotal("500", "50", "10"), taxSubtotal("1000", "120", "12")}
        << QStringList{"21,00% over (100,00) | 21,00", "9,00% over (200,00) | 18,00",
                       "0,00% over (300,00) | 0,00",   "6,00% over (400,00) | 24,00", "2.500,00", "2.733,00"};
    QTest::newRow("third subtotal without percentage")
        << "380"
        << QStringList{taxSubtotal("100", "21", "21"), taxSubtotal("200", "18", "9"),
                       taxSubtotal("50", "5", "")}
        << QStringList{"21,00% over (100,00) | 21,00", "9,00% over (200,00) | 18,00", "??% over (50,00) | 5,00",
                       " | ", "350,00", "394,00"};
    // The arrays pair by index: the second subtotal shows the third base,
    // and the third, for which no base is left, shows "??" and adds nothing.
    QTest::newRow("second subtotal without base")
        << "380"
        << QStringList{taxSubtotal("100", "21", "21"), taxSubtotal("", "9", "9"), taxSubtotal("50", "0", "0")}
        << QStringList{"21,00% over (100,00) | 21,00", "9,00% over (50,00) | 9,00", "0,00% over (?\?) | 0,00",
                       " | ", "150,00", "180,00"};
    QTest::newRow("subtotal without base, credit note")
        << "381" << QStringList{taxSubtotal("", "9", "9")}
        << QStringList{"9,00% over (?\?) | -9,00", " | ", " | ", " | ", "0,00", "-9,00"};
    // Zero never carries a minus, not even as -1 x 0.0 on a credit note or
    // as a small negative amount that rounds to zero.
    QTest::newRow("zero subtotal, credit note")
        << "381" << QStringList{taxSubtotal("0", "0", "0")}
        << QStringList{"0,00% over (0,00) | 0,00", " | ", " | ", " | ", "0,00", "0,00"};
    // Both the separate values and their sum -0.003 round to zero at two decimals, so the minus
    // has to be dropped after rounding, in the lines as well as in the totals.
    QTest::newRow("amounts that round to zero")
        << "380" << QStringList{taxSubtotal("-0.002", "-0.001", "0")}
        << QStringList{"0,00% over (0,00) | 0,00", " | ", " | ", " | ", "0,00", "0,00"};
    // Here the minus comes from the document and the factor is 1. The sum -1234567.891 - 259259.26
    // = -1493827.151 is shown with two decimals and with a point between each group of three
    // digits.
    QTest::newRow("thousands, negative base")
        << "380" << QStringList{taxSubtotal("-1234567.891", "-259259.26", "21")}
        << QStringList{"21,00% over (-1.234.567,89) | -259.259,26", " | ", " | ", " | ", "-1.234.567,89",
                       "-1.493.827,15"};
}

// The breakdown lines and both totals follow the VAT subtotals alone, not
// the invoice's own monetary totals.
void LoadingTest::vatBreakdown()
{
    QFETCH(QString, typeCode);
    QFETCH(QStringList, subtotals);
    QFETCH(QStringList, vat);

    // The monetary totals 999, 1999 and 2999 match none of the expected totals, so a label filled
    // from them would make every row fail. Without subtotals the whole tax total is left out, not
    // added as an empty element.
    const QString body = oneLine() + (subtotals.isEmpty() ? QString() : apptest::taxTotal(subtotals))
        + apptest::monetaryTotal("999", "1999", "2999");
    apptest::openThroughMenu(m_files.invoice(typeCode, body));

    QVERIFY(desk().messages.isEmpty());
    QCOMPARE(vatAndTotals(Hoofdscherm()), vat);
    // This shows that the monetary total was really read. Without it, the check above would also
    // pass if that part of the document had been lost.
    QVERIFY(rowsOf(Hoofdscherm()->ListBfactuurgegevens()).contains("Factuurbedrag exclusief BTW = 999,00"));
}

// The arguments of invoiceLine are in the order given at oneLine(), and an empty argument leaves
// its element out of the XML. The table columns are position, description or name, quantity,
// amount, VAT amount and percentage.
void LoadingTest::lineTable_data()
{
    using apptest::invoiceLine;
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<QStringList>("lineXml");
    QTest::addColumn<QStringList>("rows");

    // A document without lines has to leave the table with no rows at all, not with one empty row.
    QTest::newRow("no lines") << "380" << QStringList{} << QStringList{};
    QTest::newRow("descriptions missing: names shown")
        << "380"
        << QStringList{invoiceLine("1", "1", "1", "", "", "", "Appels"),
                       invoiceLine("2", "2", "2", "", "", "", "Peren"),
                       invoiceLine("3", "3", "3", "", "", "", "Druiven")}
        << QStringList{"0001 | Appels | 1,00 | 1,00 |  | ", "0002 | Peren | 2,00 | 2,00 |  | ",
                       "0003 | Druiven | 3,00 | 3,00 |  | "};
    // One description for two lines: it goes to row 0, whose line did not
    // have it, and row 1 shows the name of its own index.
    QTest::newRow("only the second line described")
        << "380"
        << QStringList{invoiceLine("1", "1", "", "", "", "", "Eerste"),
                       invoiceLine("2", "1", "", "", "", "Omschrijving twee", "Tweede")}
        << QStringList{"0001 | Omschrijving twee | 1,00 |  |  | ", "0002 | Tweede | 1,00 |  |  | "};
    // A line without quantity leaves the quantity array one short: the rows
    // pair by index, and the last row's quantity cell stays empty.
    QTest::newRow("second line without quantity")
        << "380"
        << QStringList{invoiceLine("A", "1", "10", "2.10", "21", "Een", ""),
                       invoiceLine("B", "", "20", "4.20", "21", "Twee", ""),
                       invoiceLine("C", "3", "30", "6.30", "21", "Drie", "")}
        << QStringList{"0001 | Een | 1,00 | 10,00 | 2,10 | 21,00", "0002 | Twee | 3,00 | 20,00 | 4,20 | 21,00",
                       "0003 | Drie |  | 30,00 | 6,30 | 21,00"};
    // Ten copies of one line, all with identifier 7, still give ten rows, because rows are made
    // per occurrence and not per distinct identifier. The tenth shows that the position is padded
    // to four digits: "0010", not "00010".
    QTest::newRow("same identifiers, ten lines")
        << "380" << QStringList(10, invoiceLine("7", "1", "1", "", "9", "Regel", ""))
        << QStringList{"0001 | Regel | 1,00 | 1,00 |  | 9,00", "0002 | Regel | 1,00 | 1,00 |  | 9,00",
                       "0003 | Regel | 1,00 | 1,00 |  | 9,00", "0004 | Regel | 1,00 | 1,00 |  | 9,00",
                       "0005 | Regel | 1,00 | 1,00 |  | 9,00", "0006 | Regel | 1,00 | 1,00 |  | 9,00",
                       "0007 | Regel | 1,00 | 1,00 |  | 9,00", "0008 | Regel | 1,00 | 1,00 |  | 9,00",
                       "0009 | Regel | 1,00 | 1,00 |  | 9,00", "0010 | Regel | 1,00 | 1,00 |  | 9,00"};
    // The factor -1 turns quantity -2 into 2,00 and amount -1234.5 into 1.234,50. The VAT amount
    // becomes 0.001 and rounds to 0,00, and the percentage stays at -5,00. The zeros of the first
    // line become -0.0 and must print without a minus.
    QTest::newRow("credit note: zero and negative values")
        << "381"
        << QStringList{invoiceLine("1", "0", "0", "0", "0", "Nul", ""),
                       invoiceLine("2", "-2", "-1234.5", "-0.001", "-5", "Retour", "")}
        << QStringList{"0001 | Nul | 0,00 | 0,00 | 0,00 | 0,00", "0002 | Retour | 2,00 | 1.234,50 | 0,00 | -5,00"};
    // This line is written out by hand because the case needs a Name element that is present but
    // empty, with no description at all. The identifier alone is enough to produce a row.
    QTest::newRow("description and name empty in the document")
        << "380" << QStringList{QStringLiteral("<cac:InvoiceLine><cbc:ID>1</cbc:ID><cac:Item><cbc:Name/>"
                                               "</cac:Item></cac:InvoiceLine>")}
        << QStringList{"0001 |  |  |  |  | "};
}

// One table row per line identifier, position first; each cell from its
// own array by index, empty where that array has no entry.
void LoadingTest::lineTable()
{
    QFETCH(QString, typeCode);
    QFETCH(QStringList, lineXml);
    QFETCH(QStringList, rows);

    // The lines are joined without a separator and form the whole body. An empty list gives an
    // empty body, which is the "no lines" case.
    apptest::openThroughMenu(m_files.invoice(typeCode, lineXml.join(QString())));
    QVERIFY(desk().messages.isEmpty());
    QCOMPARE(rowsOf(Hoofdscherm()->ListBFactuurregels()), rows);
}

// Each row expects the complete list and not just the detail row it is about, so a value that
// turns up in the wrong folder, or an extra row elsewhere, fails as well.
void LoadingTest::folderDetailRows_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("list"); // 1 supplier, 2 customer, 3 invoice data
    QTest::addColumn<QStringList>("rows");

    // The website is the only field present. The three general rows appear with nothing after the
    // equals sign, while the empty address folders show no detail rows.
    QTest::newRow("supplier without name and numbers")
        << apptest::supplierParty("<cbc:WebsiteURI>w.example</cbc:WebsiteURI>") << 1
        << QStringList{"> Algemeen #1",      "Leveranciersnaam = ", "KvK nummer = ",
                       "BTW nummer = ",      "> Postadres #2",      "> Vestigingsadres #3",
                       "> Contactgegevens #4", "Website = w.example"};
    QTest::newRow("customer without any general field")
        << apptest::customerParty("<cac:Contact><cbc:Telephone>06-1</cbc:Telephone></cac:Contact>") << 2
        << QStringList{"> Algemeen #1", "> Postadres #2", "> Vestigingsadres #3", "> Contactgegevens #4",
                       "Telefoon = 06-1"};
    // The document gives city, number and street, in that order, and the list shows street, number
    // and city. The order of the rows is set by the view and not by the document.
    QTest::newRow("supplier postal address: street, number, city")
        << apptest::supplierParty("<cac:PostalAddress><cbc:CityName>Ede</cbc:CityName>"
                                  "<cbc:BuildingNumber>9</cbc:BuildingNumber>"
                                  "<cbc:StreetName>Dorpsstraat</cbc:StreetName></cac:PostalAddress>")
        << 1
        << QStringList{"> Algemeen #1",  "Leveranciersnaam = ", "KvK nummer = ",
                       "BTW nummer = ",  "> Postadres #2",      "Straat = Dorpsstraat",
                       "Nummer = 9",     "Plaats = Ede",        "> Vestigingsadres #3",
                       "> Contactgegevens #4"};
    // Both addresses use the same element name for the postal zone. The path to the element
    // decides the folder: directly under PostalAddress, or under PhysicalLocation and Address.
    QTest::newRow("supplier postal zones of both addresses")
        << apptest::supplierParty("<cac:PostalAddress><cbc:PostalZone>1000 AA</cbc:PostalZone></cac:PostalAddress>"
                                  "<cac:PhysicalLocation><cac:Address><cbc:PostalZone>2000 BB</cbc:PostalZone>"
                                  "</cac:Address></cac:PhysicalLocation>")
        << 1
        << QStringList{"> Algemeen #1",  "Leveranciersnaam = ", "KvK nummer = ",        "BTW nummer = ",
                       "> Postadres #2", "Postcode = 1000 AA",  "> Vestigingsadres #3", "Postcode = 2000 BB",
                       "> Contactgegevens #4"};
    // The visiting address does not fall back on the postal address; its folder stays without
    // rows.
    QTest::newRow("supplier postal zone only in the postal address")
        << apptest::supplierParty("<cac:PostalAddress><cbc:PostalZone>1000 AA</cbc:PostalZone></cac:PostalAddress>")
        << 1
        << QStringList{"> Algemeen #1",  "Leveranciersnaam = ", "KvK nummer = ",        "BTW nummer = ",
                       "> Postadres #2", "Postcode = 1000 AA",  "> Vestigingsadres #3", "> Contactgegevens #4"};
    QTest::newRow("customer telephone and fax")
        << apptest::customerParty("<cac:Contact><cbc:Telefax>F-2</cbc:Telefax><cbc:Telephone>T-1</cbc:Telephone>"
                                  "</cac:Contact>")
        << 2
        << QStringList{"> Algemeen #1", "> Postadres #2", "> Vestigingsadres #3", "> Contactgegevens #4",
                       "Telefoon = T-1", "Fax = F-2"};
    // The value is not trimmed before the test for emptiness or before it is shown. The expected
    // text has four spaces after the equals sign: one from the format and three from the name.
    QTest::newRow("a field of spaces is not empty")
        << apptest::customerParty("<cac:PartyName><cbc:Name>   </cbc:Name></cac:PartyName>") << 2
        << QStringList{"> Algemeen #1", "Debiteurnaam =    ", "> Postadres #2", "> Vestigingsadres #3",
                       "> Contactgegevens #4"};
    // The number and the date come from the document that invoice() builds around the body, which
    // is why they appear in every row for list 3.
    QTest::newRow("no monetary total: amounts at zero")
        << QStringLiteral("<cac:Delivery><cbc:ActualDeliveryDate>2024-02-01</cbc:ActualDeliveryDate></cac:Delivery>")
        << 3
        << QStringList{"> Algemeen #1",
                       "Factuurnummer = T-1",
                       "Factuurdatum = 2024-01-31",
                       "> Bedragen #2",
                       "Factuurbedrag exclusief BTW = 0,00",
                       "Factuurbedrag inclusief BTW = 0,00",
                       "Factuurbedrag bedrag te betalen = 0,00",
                       "> Betaal(voorwaarden) #3",
                       "> Overige #4",
                       "Leveringsdatum = 2024-02-01"};
    // Only the third amount is still non-zero after rounding to two decimals, so only that one
    // keeps its minus: -1234.567 becomes -1.234,57, while -0.004 becomes 0,00.
    QTest::newRow("totals that round to zero show no minus")
        << apptest::monetaryTotal("-0.00", "-0.004", "-1234.567") << 3
        << QStringList{"> Algemeen #1",
                       "Factuurnummer = T-1",
                       "Factuurdatum = 2024-01-31",
                       "> Bedragen #2",
                       "Factuurbedrag exclusief BTW = 0,00",
                       "Factuurbedrag inclusief BTW = 0,00",
                       "Factuurbedrag bedrag te betalen = -1.234,57",
                       "> Betaal(voorwaarden) #3",
                       "> Overige #4"};
}

// Which detail rows each folder shows, in which order, under which
// condition (shown always, or only when the field is not empty).
void LoadingTest::folderDetailRows()
{
    QFETCH(QString, body);
    QFETCH(int, list);
    QFETCH(QStringList, rows);

    const QString file = m_files.invoice("380", body);
    apptest::openThroughMenu(file);
    QVERIFY(desk().messages.isEmpty());
    ui::Hoofdscherm *w = Hoofdscherm();
    // The order of this array has to match the numbers in the "list" column. These start at 1,
    // hence the index list - 1 below, and they must stay within 1 to 3.
    const platform::ListBox *lists[] = {w->ListBleverancier(), w->ListAfnemer(), w->ListBfactuurgegevens()};
    QStringList shown = rowsOf(lists[list - 1]);
    // The expression is anchored at both ends, so only a complete number row is changed. A row
    // "Factuurnummer = T-14" becomes "Factuurnummer = T-1", and the expected lists do not depend
    // on how many files were made before.
    if (list == 3) // the invoice number follows the file
        shown.replaceInStrings(QRegularExpression(QStringLiteral("^Factuurnummer = T-\\d+$")),
                               QStringLiteral("Factuurnummer = T-1"));
    QCOMPARE(shown, rows);
}

// An account is written as "account/bank identifier". Without a slash there is no bank identifier,
// and with nothing before the slash there is no account.
void LoadingTest::payeeAccounts_data()
{
    QTest::addColumn<QStringList>("accounts");
    QTest::addColumn<QStringList>("rows"); // the rows after the folder row "Betaal(voorwaarden)"

    QTest::newRow("no payee account") << QStringList{} << QStringList{"Betaalinstructie = Overmaken"};
    QTest::newRow("two accounts, one bank identifier")
        << QStringList{"NL01BANK0000000001/BANKNL2A", "NL02BANK0000000002"}
        << QStringList{"Betaalinstructie = Overmaken", "Bankrekening 01 = NL01BANK0000000001 / BANKNL2A",
                       "Bankrekening 02 = NL02BANK0000000002"};
    // The number of accounts decides the number of rows. The second bank identifier has no account
    // at its index, so it gets no row and is not shown anywhere.
    QTest::newRow("one account, two bank identifiers")
        << QStringList{"NL01BANK0000000001/BANKNL2A", "/OTHRNL2A"}
        << QStringList{"Betaalinstructie = Overmaken", "Bankrekening 01 = NL01BANK0000000001 / BANKNL2A"};
    QStringList twelve;
    QStringList twelveRows{"Betaalinstructie = Overmaken"};
    // The row number is padded to two digits and the account text is not, so k = 9 gives
    // "Bankrekening 09 = ACC9" and k = 12 gives "Bankrekening 12 = ACC12".
    for (int k = 1; k <= 12; ++k) {
        twelve << QStringLiteral("ACC%1").arg(k);
        twelveRows << QStringLiteral("Bankrekening %1 = ACC%2").arg(k, 2, 10, QLatin1Char('0')).arg(k);
    }
    QTest::newRow("twelve accounts") << twelve << twelveRows;
}

// Every payee account gets a numbered row; bank identifiers pair with the
// accounts by index only.
void LoadingTest::payeeAccounts()
{
    QFETCH(QStringList, accounts);
    QFETCH(QStringList, rows);

    apptest::openThroughMenu(m_files.invoice("380", apptest::paymentMeans(accounts, "Overmaken")));
    const QStringList all = rowsOf(Hoofdscherm()->ListBfactuurgegevens());
    // indexOf() returns -1 for a folder that is not found, which makes "from" 0. The check on both
    // bounds below therefore also proves that the two folder rows exist and are in the right order
    // before the part between them is taken.
    const qsizetype from = all.indexOf("> Betaal(voorwaarden) #3") + 1;
    const qsizetype to = all.indexOf("> Overige #4");
    QVERIFY(from > 0 && to >= from);
    QCOMPARE(all.mid(from, to - from), rows);
}

// In the first row the window still holds what an earlier test loaded. The other two load the full
// invoice themselves, so that there is certainly something to be replaced.
void LoadingTest::unreadableFileShowsEmptyInvoice_data()
{
    QTest::addColumn<QString>("shownBefore"); // fixture, "" for the empty view
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("reported");

    QTest::newRow("malformed, nothing shown before") << "" << "malformed.xml" << true;
    QTest::newRow("malformed after a full invoice") << "full-invoice.xml" << "malformed.xml" << true;
    QTest::newRow("missing file after a full invoice") << "full-invoice.xml" << "no-such-file.xml" << false;
}

// A file that cannot be read replaces the invoice shown by an empty one:
// one "XML error: " message for a malformed document, none for a missing
// file, and the view of an empty record.
void LoadingTest::unreadableFileShowsEmptyInvoice()
{
    QFETCH(QString, shownBefore);
    QFETCH(QString, file);
    QFETCH(bool, reported);

    ui::Hoofdscherm *w = Hoofdscherm();
    if (!shownBefore.isEmpty()) {
        apptest::openThroughMenu(apptest::fixture(shownBefore));
        QCOMPARE(dFmin, 1.0);
    }
    // dFmin keeps its value between loads. Starting from -1, the check for 1.0 at the end can only
    // succeed if the load sets the factor again, even when no type code could be read.
    dFmin = -1.0; // as after a credit note
    // Messages from the load above must not count, as the test expects exactly one message or none
    // from the load that follows.
    desk().reset();
    // This copy keeps the old record alive during the load. A new record can then not be given the
    // same address, so comparing the two pointers reliably tells whether the record was replaced.
    const std::shared_ptr<UBLreader> previous = LeesUBL;
    const QString captionBefore = w->LBfactuuromschr()->text();
    // While the reader's message is shown, the new record is in place and
    // the window still shows what it showed before.
    QString captionAtMessage;
    bool newRecordAtMessage = false;
    const auto deskMessage = platform::seams().message;
    // The replacement takes the place of the desk's own handler, so it has to record the text
    // itself for the count further down. It runs in the middle of the load and notes what the
    // window and the record look like at that moment.
    platform::seams().message = [&](QWidget *, const QString &text) {
        desk().messages << text;
        captionAtMessage = w->LBfactuuromschr()->text();
        // The test for null comes first, because the record is dereferenced at the end of the
        // condition. The path must already have been set when the message appears.
        newRecordAtMessage = LeesUBL && LeesUBL != previous && LeesUBL->UBLfile == apptest::fixture(file);
    };
    apptest::openThroughMenu(apptest::fixture(file));
    // The handler is put back before the first check. It refers to local variables, and a failing
    // check returns from this function at once, which would leave a handler with dangling
    // references for the tests that follow.
    platform::seams().message = deskMessage;

    if (reported) {
        QCOMPARE(desk().messages.size(), 1);
        QVERIFY2(desk().messages.first().startsWith(QStringLiteral("XML error: ")),
                 qPrintable(desk().messages.first()));
        // The prefix alone is 11 characters long, so a longer text means that a description of the
        // error follows it.
        QVERIFY(desk().messages.first().size() > int(qstrlen("XML error: ")));
        QCOMPARE(captionAtMessage, captionBefore);
        QVERIFY(newRecordAtMessage);
    } else {
        QCOMPARE(desk().messages, QStringList());
    }
    // The pointer is checked before it is used below: a failed read still leaves a record, which
    // knows its file but has no contents.
    QVERIFY(LeesUBL);
    QCOMPARE(LeesUBL->UBLfile, apptest::fixture(file));
    QVERIFY(LeesUBL->INVnumber.isEmpty());
    QCOMPARE(dFmin, 1.0);
    // The caption has a fixed pattern of name, number and date. With all three empty, two spaces
    // remain before the slash: the one after the colon and the one in front of the slash itself.
    QCOMPARE(w->LBfactuuromschr()->text(), QStringLiteral(", Fact.nr/dat.:  / "));
    QCOMPARE(rowsOf(w->ListBleverancier()), kEmptySupplier);
    QCOMPARE(rowsOf(w->ListAfnemer()), kEmptyCustomer);
    QCOMPARE(rowsOf(w->ListBfactuurgegevens()), kEmptyInvoiceData);
    QCOMPARE(rowsOf(w->ListBFactuurregels()), QStringList());
    QCOMPARE(vatAndTotals(w), kNoVat);
    QVERIFY(!w->PBpdfopslaan()->isEnabled());
    QVERIFY(w->CVpdf()->isHidden());
}

// Anything else that the reader throws is shown in a message box, and the
// load goes on with what was read. Here the reader's own message box fails.
void LoadingTest::readFailureIsReportedAndLoadGoesOn()
{
    ui::Hoofdscherm *w = Hoofdscherm();
    // The full invoice is loaded first, so that anything the failing load did not clear would be
    // visible in the checks below.
    apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
    desk().reset();
    // The hook is the route by which the reader reports a malformed document. The exception leaves
    // the reader from there, and the load catches it and shows its text through the window's own
    // message seam, which the desk still records.
    platform::setMessageHook([](const QString &) { throw std::runtime_error("message box unavailable"); });
    apptest::openThroughMenu(apptest::fixture("malformed.xml"));
    // The hook is global, so the normal route is restored before any check can end the test;
    // otherwise later messages would throw as well.
    platform::routeMessagesToSeams();

    QCOMPARE(desk().messages.size(), 1);
    QVERIFY2(desk().messages.first().contains(QStringLiteral("message box unavailable")),
             qPrintable(desk().messages.first()));
    QCOMPARE(w->LBfactuuromschr()->text(), QStringLiteral(", Fact.nr/dat.:  / "));
    QCOMPARE(rowsOf(w->ListBleverancier()), kEmptySupplier);
    QCOMPARE(rowsOf(w->ListAfnemer()), kEmptyCustomer);
    QCOMPARE(rowsOf(w->ListBfactuurgegevens()), kEmptyInvoiceData);
    QCOMPARE(rowsOf(w->ListBFactuurregels()), QStringList());
    QCOMPARE(vatAndTotals(w), kNoVat);
    QVERIFY(!w->PBpdfopslaan()->isEnabled());
}

// A second invoice with one line, one subtotal and no attachment leaves
// nothing of the first one in the window.
void LoadingTest::reloadReplacesEverything()
{
    ui::Hoofdscherm *w = Hoofdscherm();
    apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
    // The click on the first line is made with the page of the line table in front. It fills the
    // detail list, which a load alone does not do.
    apptest::showPage(w, 1);
    apptest::clickCell(w->ListBFactuurregels(), 0, 1);
    apptest::showPage(w, 0);
    // These two checks establish the starting point. Without a filled detail list and an enabled
    // button, finding them empty and disabled after the second load would prove nothing.
    QVERIFY(w->ListItemdetails()->rowCount() > 0);
    QVERIFY(w->PBpdfopslaan()->isEnabled());

    const QString body = apptest::supplierParty("<cac:PartyName><cbc:Name>Tweede B.V.</cbc:Name></cac:PartyName>")
        + apptest::taxTotal({apptest::taxSubtotal("10", "2.10", "21")}) + oneLine();
    const QString second = m_files.invoice("380", body);
    apptest::openThroughMenu(second);

    // The number is taken from the record just loaded, because invoice() chooses it. Name and date
    // are fixed, so the caption as a whole can still be compared.
    QCOMPARE(w->LBfactuuromschr()->text(), QStringLiteral("Tweede B.V., Fact.nr/dat.: %1 / 2024-01-31")
                                               .arg(LeesUBL->INVnumber));
    QCOMPARE(rowsOf(w->ListBleverancier()),
             (QStringList{"> Algemeen #1", "Leveranciersnaam = Tweede B.V.", "KvK nummer = ", "BTW nummer = ",
                          "> Postadres #2", "> Vestigingsadres #3", "> Contactgegevens #4"}));
    QCOMPARE(rowsOf(w->ListAfnemer()), kEmptyCustomer);
    QCOMPARE(rowsOf(w->ListBFactuurregels()), QStringList{"0001 | Artikel | 1,00 | 10,00 | 2,10 | 21,00"});
    QCOMPARE(w->ListItemdetails()->rowCount(), 0);
    QCOMPARE(vatAndTotals(w), (QStringList{"21,00% over (10,00) | 2,10", " | ", " | ", " | ", "10,00", "12,10"}));
    QVERIFY(!w->PBpdfopslaan()->isEnabled());
    QVERIFY(w->CVpdf()->isHidden());

    // And a file without subtotals brings the totals back to zero.
    apptest::openThroughMenu(m_files.invoice("380", oneLine()));
    // The labels showed 10,00 and 12,10 just before this load, so zeros here mean that the sums
    // were started afresh and the first breakdown line was cleared.
    QCOMPARE(vatAndTotals(w), kNoVat);
}

// Text from the invoice is shown as it stands, never read as markup.
void LoadingTest::invoiceTextStaysPlainText()
{
    const QString markup = QStringLiteral("<b>Bold</b> & Co");
    // The name is escaped in the XML. The parser turns the entities back into characters, so the
    // record holds the literal text in "markup", tags included.
    const QString body = apptest::supplierParty(
        "<cac:PartyName><cbc:Name>&lt;b&gt;Bold&lt;/b&gt; &amp; Co</cbc:Name></cac:PartyName>");
    apptest::openThroughMenu(m_files.invoice("380", body));

    ui::Hoofdscherm *w = Hoofdscherm();
    QLabel *caption = w->LBfactuuromschr();
    QVERIFY(caption->text().startsWith(markup + QStringLiteral(", Fact.nr/dat.: ")));
    // The default format of a QLabel is Qt::AutoText, which guesses whether a text is markup. With
    // that setting the name would be drawn in bold, although text() would still return the same
    // string.
    QCOMPARE(caption->textFormat(), Qt::PlainText);
    // Row 0 is the folder row, so the supplier's name is in row 1, with its caption in column 0
    // and its value in column 1. The next check reads the same cell through the model, which is
    // what the view draws.
    QCOMPARE(w->ListBleverancier()->cell(1, 1), markup);
    QCOMPARE(w->ListBleverancier()->model()->index(1, 1).data(Qt::DisplayRole).toString(), markup);
}

void LoadingTest::directionControlsStayInTheirText_data()
{
    QTest::addColumn<QString>("number"); // the invoice number, as XML
    QTest::addColumn<QString>("name");   // the supplier's name, as XML
    QTest::addColumn<QString>("read");   // the invoice number as the record holds it

    QTest::newRow("right-to-left override in the number") << "AB&#x202E;12" << "Valk" << "AB\u202E12";
    QTest::newRow("right-to-left embedding in the number") << "&#x202B;12-34" << "Valk" << "\u202B12-34";
    QTest::newRow("Hebrew name, override in the number")
        << "&#x202E;F-1" << "&#x5D0;&#x5D1;&#x5D2; &#x202E;" << "\u202EF-1";
    QTest::newRow("Hebrew letter and digits in the number") << "&#x5D0;12" << "Valk" << "\u05D012";
}

// A text from the invoice cannot reorder what stands beside it: whatever
// direction controls or right-to-left letters the supplier's name and the
// invoice number hold, the caption's date reads left to right after them.
// The record, the cell and its copy keep the number as the invoice holds it.
void LoadingTest::directionControlsStayInTheirText()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, read);
    const QString file = m_files.variant(
        "full-invoice.xml", {{"<cbc:ID>INV-2024-117", "<cbc:ID>" + number},
                             {"<cbc:IssueDate>2024-05-02", "<cbc:IssueDate>2026-01-01"},
                             {"<cbc:Name>Bakkerij De Korenaar B.V.", "<cbc:Name>" + name}});
    QVERIFY(!file.isEmpty());
    apptest::openThroughMenu(file);
    QCOMPARE(LeesUBL->INVnumber, read);

    // The caption as its label lays it out, on one line, left to right.
    QLabel *caption = Hoofdscherm()->LBfactuuromschr();
    const QString text = caption->text();
    const QString date = QStringLiteral(" / 2026-01-01");
    QVERIFY2(text.endsWith(date), qPrintable(text));
    QTextLayout layout(text, caption->font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QVERIFY(line.isValid());
    const qsizetype dateStart = text.size() - date.size();
    qreal rightmostBefore = 0;
    for (qsizetype i = 0; i < dateStart; ++i)
        rightmostBefore = qMax(rightmostBefore, line.cursorToX(int(i)));
    for (qsizetype i = dateStart; i < text.size(); ++i) {
        QVERIFY2(line.cursorToX(int(i)) >= rightmostBefore, qPrintable(QStringLiteral("character %1").arg(i)));
        QVERIFY2(line.cursorToX(int(i + 1)) > line.cursorToX(int(i)),
                 qPrintable(QStringLiteral("character %1 of the date out of order").arg(i - dateStart)));
    }

    // The invoice-number cell and its copy hold the number as read.
    platform::ListBox *invoiceData = Hoofdscherm()->ListBfactuurgegevens();
    QCOMPARE(invoiceData->cell(1, 0), QStringLiteral("Factuurnummer"));
    QCOMPARE(invoiceData->cell(1, 1), read);
    apptest::clickCell(invoiceData, 1, 1);
    desk().menuChoice = QStringLiteral("Naar klembord");
    apptest::requestContextMenu(invoiceData, 1);
    QCOMPARE(desk().clipboard, read);
}

void LoadingTest::longTextLoadsAndRepaints_data()
{
    QTest::addColumn<QString>("element"); // whose text is ten million characters long
    QTest::addColumn<int>("list");        // 1 supplier, 3 invoice data
    QTest::addColumn<int>("row");         // its detail row
    QTest::newRow("invoice number") << "<cbc:ID>INV-2024-117" << 3 << 1;
    QTest::newRow("supplier name") << "<cbc:Name>Bakkerij De Korenaar B.V." << 1 << 1;
}

// A field of ten million characters loads, and page 1 with the caption and
// its folder cell repaints, in well under a second: the views show only its
// beginning. The cell and its copy keep the whole text.
void LoadingTest::longTextLoadsAndRepaints()
{
    QFETCH(QString, element);
    QFETCH(int, list);
    QFETCH(int, row);
    const QString text = QString(10'000'000, QLatin1Char('7'));
    const QString tag = element.left(element.indexOf(QLatin1Char('>')) + 1);
    const QString file = m_files.variant("full-invoice.xml", {{element, tag + text}});
    QVERIFY(!file.isEmpty());
    ui::Hoofdscherm *w = Hoofdscherm();
    apptest::showPage(w, 0);
    platform::ListBox *folders = list == 1 ? w->ListBleverancier() : w->ListBfactuurgegevens();

    QElapsedTimer clock;
    clock.start();
    apptest::openThroughMenu(file);
    const QImage page = w->grab().toImage();
    const qint64 loadAndPaint = clock.elapsed();
    clock.restart();
    w->grab();
    const qint64 repaint = clock.elapsed();
    QVERIFY(!page.isNull());
    QVERIFY2(loadAndPaint < 1000, qPrintable(QStringLiteral("load and paint took %1 ms").arg(loadAndPaint)));
    QVERIFY2(repaint < 1000, qPrintable(QStringLiteral("a repaint took %1 ms").arg(repaint)));

    QVERIFY(w->LBfactuuromschr()->text().size() < 10'000);
    QVERIFY(w->LBfactuuromschr()->text().contains(text.left(100)));
    QVERIFY(folders->model()->index(row, 1).data().toString().size() < 10'000);
    QVERIFY(folders->cell(row, 1) == text);
    apptest::clickCell(folders, row, 1);
    desk().menuChoice = QStringLiteral("Naar klembord");
    apptest::requestContextMenu(folders, row);
    QCOMPARE(desk().clipboardWrites, 1);
    QVERIFY(desk().clipboard == text);
}

void LoadingTest::corpusInvoices_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("vat");
    QTest::addColumn<QStringList>("invoiceData"); // rows that the invoice-data list holds
    QTest::addColumn<bool>("attachment");

    // The lines add up to 2.800,00 - 1.500,00 = 1.300,00, but the total shows the base 1.325,00 of
    // the subtotal. The negative quantity stands in the document itself and is shown unchanged,
    // because the sign factor is 1.
    QTest::newRow("peppol base example")
        << "peppol-bis-invoice-3/examples/base-example.xml"
        << "SupplierTradingName Ltd., Fact.nr/dat.: Snippet1 / 2017-11-13"
        << QStringList{"0001 | Description of item | 7,00 | 2.800,00 |  | 25,00",
                       "0002 | Description 2 | -3,00 | -1.500,00 |  | 25,00"}
        << QStringList{"25,00% over (1.325,00) | 331,25", " | ", " | ", " | ", "1.325,00", "1.656,25"}
        << QStringList{"Factuurbedrag bedrag te betalen = 1.656,25",
                       "Betaalvoorwaarden = Payment within 10 days, 2% discount",
                       "Bankrekening 01 = IBAN32423940", "Leveringsdatum = 2017-11-01"}
        << false;
    // The second subtotal is zero but present, so it takes up a breakdown line of its own instead
    // of leaving it blank. The totals are 10.781,25 + 2.048,44 = 12.829,69.
    QTest::newRow("xrechnung 02.01a with a PDF")
        << "xrechnung-testsuite/business-cases/standard/02.01a-INVOICE_ubl.xml"
        << "[Seller trading name], Fact.nr/dat.: 1234567 / 2018-04-13"
        << QStringList{"0001 | Anforderungmanagament | 33,00 | 4.743,75 |  | 19,00",
                       "0002 | Beratung | 42,00 | 6.037,50 |  | 19,00"}
        << QStringList{"19,00% over (10.781,25) | 2.048,44", "0,00% over (0,00) | 0,00", " | ", " | ",
                       "10.781,25", "12.829,69"}
        << QStringList{"Factuuromschrijving = #AAC#Invoice Note Description", "Periode start = 2016-01-01",
                       "Factuurbedrag inclusief BTW = 12.829,69", "Bankrekening 01 = DE79000000001234567890"}
        << true;
}

// Public example files, loaded end to end.
void LoadingTest::corpusInvoices()
{
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, vat);
    QFETCH(QStringList, invoiceData);
    QFETCH(bool, attachment);

    const QString file = apptest::corpusFile(path);
    // Without the example files the row is reported as skipped and not as failed. QSKIP returns
    // from the function, so nothing below runs with an empty path.
    if (file.isEmpty())
        QSKIP(qPrintable(QStringLiteral("the example file %1 is not in " KESTRILA_CORPUS).arg(path)));
    apptest::openThroughMenu(file);

    ui::Hoofdscherm *w = Hoofdscherm();
    QCOMPARE(desk().messages, QStringList());
    QCOMPARE(w->LBfactuuromschr()->text(), caption);
    QCOMPARE(rowsOf(w->ListBFactuurregels()), lines);
    QCOMPARE(vatAndTotals(w), vat);
    const QStringList data = rowsOf(w->ListBfactuurgegevens());
    // Only the presence of the listed rows is checked, not their order or what else the list
    // holds. On a failure the message includes the complete list.
    for (const QString &row : invoiceData)
        QVERIFY2(data.contains(row), qPrintable(row + QStringLiteral(" not in: ") + data.join(" ; ")));
    QCOMPARE(w->PBpdfopslaan()->isEnabled(), attachment);
}

// The class is declared in a source file and not in a header, so the code that moc generates for
// Q_OBJECT has to be included at the end, after the class definition.
KESTRILA_APP_TEST_MAIN(LoadingTest)
#include "loading_test.moc"
