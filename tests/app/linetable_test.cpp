// The invoice-line table of the second page: a click on a line shows its
// item details, the context menu "Regels naar klembord" copies the whole
// table as tab-separated text, and the save button of the third page writes
// the attachment to the file the user chooses.

#include "appharness.h"

#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "model/ublreader.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "presentation/functies.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QStandardPaths>

using apptest::desk;
using apptest::rowsOf;

namespace {

platform::ListBox *lineTable()
{
    return Hoofdscherm()->ListBFactuurregels();
}

platform::ListBox *itemDetails()
{
    return Hoofdscherm()->ListItemdetails();
}

// One invoice line with item details, from "key=value" parts separated by
// "|": seller (the seller's item identification), name, desc, price and
// base (the price's base quantity). A key left out leaves its element out;
// "name=" gives a name element without content. Every line has quantity 1
// and amount 10.
QString itemLine(int id, const QString &fields)
{
    QMap<QString, QString> parts;
    for (const QString &part : fields.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const int is = part.indexOf(QLatin1Char('='));
        parts.insert(part.left(is), part.mid(is + 1));
    }
    const auto element = [&](const char *key, const char *name) {
        if (!parts.contains(QLatin1String(key)))
            return QString();
        return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), parts.value(QLatin1String(key)));
    };
    QString item = element("desc", "cbc:Description") + element("name", "cbc:Name");
    if (parts.contains(QStringLiteral("seller")))
        item += QStringLiteral("<cac:SellersItemIdentification>%1</cac:SellersItemIdentification>")
                    .arg(element("seller", "cbc:ID"));
    QString price = element("price", "cbc:PriceAmount") + element("base", "cbc:BaseQuantity");
    if (!price.isEmpty())
        price = QStringLiteral("<cac:Price>%1</cac:Price>").arg(price);
    return QStringLiteral("<cac:InvoiceLine><cbc:ID>%1</cbc:ID><cbc:InvoicedQuantity>1</cbc:InvoicedQuantity>"
                          "<cbc:LineExtensionAmount currencyID=\"EUR\">10</cbc:LineExtensionAmount>"
                          "<cac:Item>%2</cac:Item>%3</cac:InvoiceLine>")
        .arg(id)
        .arg(item, price);
}

QString itemLines(const QStringList &lines)
{
    QString body;
    for (int i = 0; i < lines.size(); ++i)
        body += itemLine(i + 1, lines.at(i));
    return body;
}

// An attachment reference with the given name (none when null) and bytes.
QString attachment(const QString &name, const QByteArray &bytes)
{
    const QString id = name.isNull() ? QString() : QStringLiteral("<cbc:ID>%1</cbc:ID>").arg(name);
    return QStringLiteral("<cac:AdditionalDocumentReference>%1<cac:Attachment>"
                          "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\" filename=\"bijlage\">%2"
                          "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference>")
        .arg(id, QString::fromLatin1(bytes.toBase64()));
}

// Every byte value, twice, not starting like a PDF or a picture.
QByteArray everyByteValue()
{
    QByteArray bytes;
    for (int round = 0; round < 2; ++round) {
        for (int value = 0; value < 256; ++value)
            bytes.append(char(value));
    }
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Sets the default locale for one test and puts the Dutch one back at its end.
struct DefaultLocale
{
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
};

const char kHeadings[] = "Regelnr.\tOmschrijving\tHoeveelheid\tBedrag\tBTW Bedrag\tBTW%\r\n";
const char kCopy[] = "Regels naar klembord";

} // namespace

class LineTableTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void itemDetailsOfClickedLine_data();
    void itemDetailsOfClickedLine();
    void itemDetailsPairArraysByIndex_data();
    void itemDetailsPairArraysByIndex();
    void negativeRowLeavesDetails_data();
    void negativeRowLeavesDetails();
    void copyTableThroughMenu_data();
    void copyTableThroughMenu();
    void otherMenuItemCopiesNothing_data();
    void otherMenuItemCopiesNothing();
    void saveButton_data();
    void saveButton();
    void lineClickWithOtherDigits_data();
    void lineClickWithOtherDigits();
    void attachmentThatIsNoPictureIsSaved_data();
    void attachmentThatIsNoPictureIsSaved();
    void rowsOneLineHigh_data();
    void rowsOneLineHigh();

private:
    apptest::InvoiceFiles m_files;
    QTemporaryDir m_saveDir;
    QList<platform::SaveDialogRequest> m_saveRequests;
    QString m_saveAnswer;
};

void LineTableTest::initTestCase()
{
    QVERIFY(apptest::openMainWindow());
    QVERIFY(m_saveDir.isValid());
    // The save dialog: every request is kept, the answer is set per test.
    platform::seams().saveFile = [this](QWidget *, const platform::SaveDialogRequest &request) {
        m_saveRequests.append(request);
        return m_saveAnswer;
    };
}

void LineTableTest::cleanupTestCase()
{
    apptest::closeMainWindow();
}

void LineTableTest::init()
{
    desk().reset();
    m_saveRequests.clear();
    m_saveAnswer.clear();
    apptest::showPage(Hoofdscherm(), 1);
}

void LineTableTest::itemDetailsOfClickedLine_data()
{
    QTest::addColumn<bool>("creditNote");
    QTest::addColumn<int>("clickedBefore"); // a line clicked first, -1 none
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("tableRow");
    QTest::addColumn<QStringList>("details");

    const QString line3 = QStringLiteral("0003 | Ovenrevisie, per 1000 baksels | 2.000,00 | 2.469,00 | 518,49 | 21,00");
    const QStringList details3 = {"Itemnummer = OV-77", "Itemnaam = Ovenrevisie",
                                  "Itembeschrijving = Ovenrevisie, per 1000 baksels",
                                  "Item basishoeveelheid = 1.000,00", "Item prijs = 1.234,50"};
    for (int column = 0; column < 6; ++column)
        QTest::addRow("line 0003, column %d", column) << false << -1 << 2 << column << line3 << details3;
    QTest::newRow("line 0001")
        << false << -1 << 0 << 1 << "0001 | Tarwebloem 25 kg | 4,00 | 18,00 | 1,62 | 9,00"
        << QStringList{"Itemnummer = TB-25", "Itemnaam = Tarwebloem", "Itembeschrijving = Tarwebloem 25 kg",
                       "Item basishoeveelheid = 1,00", "Item prijs = 4,50"};
    QTest::newRow("discount line 0004")
        << false << -1 << 3 << 4 << "0004 | Korting trouwe klant | 1,00 | -6,25 | -1,31 | 21,00"
        << QStringList{"Itemnummer = KT", "Itemnaam = Korting", "Itembeschrijving = Korting trouwe klant",
                       "Item basishoeveelheid = 0,50", "Item prijs = -12,50"};
    QTest::newRow("another line clicked before: replaced")
        << false << 1 << 2 << 0 << line3 << details3;
    QTest::newRow("credit note, line 0003: details as read")
        << true << -1 << 2 << 3 << "0003 | Ovenrevisie, per 1000 baksels | -2.000,00 | -2.469,00 | -518,49 | 21,00"
        << details3;
    QTest::newRow("credit note, discount line 0004: details as read")
        << true << 0 << 3 << 2 << "0004 | Korting trouwe klant | -1,00 | 6,25 | 1,31 | 21,00"
        << QStringList{"Itemnummer = KT", "Itemnaam = Korting", "Itembeschrijving = Korting trouwe klant",
                       "Item basishoeveelheid = 0,50", "Item prijs = -12,50"};
}

// A click on any cell of a line fills the item details with that line's
// entries, in a fixed order, the numbers with two decimals and digit
// grouping; a credit note's sign applies to the table, not to the details.
// The click moves no remembered folder-list cell.
void LineTableTest::itemDetailsOfClickedLine()
{
    QFETCH(bool, creditNote);
    QFETCH(int, clickedBefore);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, tableRow);
    QFETCH(QStringList, details);

    const QString file = creditNote
        ? m_files.variant("item-lines.xml", {{"<cbc:InvoiceTypeCode>380", "<cbc:InvoiceTypeCode>381"}})
        : apptest::fixture("item-lines.xml");
    QVERIFY(!file.isEmpty());
    apptest::openThroughMenu(file);
    QCOMPARE(lineTable()->rowCount(), 4);
    QCOMPARE(itemDetails()->rowCount(), 0);
    if (clickedBefore >= 0) {
        apptest::clickCell(lineTable(), clickedBefore, 0);
        QVERIFY(itemDetails()->rowCount() > 0);
    }
    iMemRow = 7;
    iMemColumn = 1;

    apptest::clickCell(lineTable(), row, column);
    QCOMPARE(rowsOf(lineTable()).value(row), tableRow);
    QCOMPARE(rowsOf(itemDetails()), details);
    QCOMPARE(iMemRow, 7);
    QCOMPARE(iMemColumn, 1);

    // The handler itself, called again: the same rows, and the click is not
    // claimed.
    QVERIFY(!Hoofdscherm()->ListBFactuurregels_CellClick(row, column, 5, 5));
    QCOMPARE(rowsOf(itemDetails()), details);
    QVERIFY(desk().messages.isEmpty());
}

void LineTableTest::itemDetailsPairArraysByIndex_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("details");

    const QStringList noSellerIds = {"name=Rogge|desc=Roggebloem|price=3.10|base=1",
                                     "name=Spelt|desc=Speltbloem|price=3.80|base=2"};
    QTest::newRow("no seller's ids: the name comes first")
        << noSellerIds << 1
        << QStringList{"Itemnaam = Spelt", "Itembeschrijving = Speltbloem", "Item basishoeveelheid = 2,00",
                       "Item prijs = 3,80"};

    const QStringList secondHasId = {"name=Rogge|desc=Roggebloem|price=3.10|base=1",
                                     "seller=SP-2|name=Spelt|desc=Speltbloem|price=3.80|base=2"};
    QTest::newRow("only line 2 has a seller's id: line 1 shows it")
        << secondHasId << 0
        << QStringList{"Itemnummer = SP-2", "Itemnaam = Rogge", "Itembeschrijving = Roggebloem",
                       "Item basishoeveelheid = 1,00", "Item prijs = 3,10"};
    QTest::newRow("only line 2 has a seller's id: line 2 shows none")
        << secondHasId << 1
        << QStringList{"Itemnaam = Spelt", "Itembeschrijving = Speltbloem", "Item basishoeveelheid = 2,00",
                       "Item prijs = 3,80"};

    // Names [Alfa, Gamma], descriptions [Eerste, Tweede], one price, no
    // base quantity: the arrays are shorter than the three lines.
    const QStringList shorter = {"name=Alfa|desc=Eerste|price=1250", "desc=Tweede", "name=Gamma"};
    QTest::newRow("shorter arrays: line 1")
        << shorter << 0 << QStringList{"Itemnaam = Alfa", "Itembeschrijving = Eerste", "Item prijs = 1.250,00"};
    QTest::newRow("shorter arrays: line 2 takes the next entries")
        << shorter << 1 << QStringList{"Itemnaam = Gamma", "Itembeschrijving = Tweede"};
    QTest::newRow("shorter arrays: line 3 has no entry in any") << shorter << 2 << QStringList{};

    QTest::newRow("an empty name gives an empty row")
        << QStringList{"seller=X-1|name=|base=12.5"} << 0
        << QStringList{"Itemnummer = X-1", "Itemnaam = ", "Item basishoeveelheid = 12,50"};
    QTest::newRow("only a base quantity")
        << QStringList{"base=1000000"} << 0 << QStringList{"Item basishoeveelheid = 1.000.000,00"};
    QTest::newRow("no item details at all") << QStringList{"", ""} << 1 << QStringList{};
}

// The details pair the invoice record's arrays by the line's index only: an
// array without an entry for the line gives no row, the rows after it move
// up, and nothing is read beyond an array's end.
void LineTableTest::itemDetailsPairArraysByIndex()
{
    QFETCH(QStringList, lines);
    QFETCH(int, row);
    QFETCH(QStringList, details);

    apptest::openThroughMenu(m_files.invoice("380", itemLines(lines)));
    QCOMPARE(lineTable()->rowCount(), lines.size());
    // A row left over from an earlier click must go.
    apptest::clickCell(lineTable(), row == 0 ? 1 % lines.size() : 0, 0);
    apptest::clickCell(lineTable(), row, 2);
    QCOMPARE(rowsOf(itemDetails()), details);
}

void LineTableTest::negativeRowLeavesDetails_data()
{
    QTest::addColumn<bool>("throughList");
    QTest::addColumn<int>("row");

    QTest::newRow("handler, row -1") << false << -1;
    QTest::newRow("handler, row -4") << false << -4;
    QTest::newRow("the list's click event, row -1") << true << -1;
}

// A click reported for no row changes nothing: the details of the last
// line stay.
void LineTableTest::negativeRowLeavesDetails()
{
    QFETCH(bool, throughList);
    QFETCH(int, row);

    apptest::openThroughMenu(apptest::fixture("item-lines.xml"));
    apptest::clickCell(lineTable(), 1, 1);
    const QStringList before = rowsOf(itemDetails());
    QCOMPARE(before.value(0), QStringLiteral("Itemnummer = DK-1"));

    if (throughList)
        emit lineTable()->cellClicked(row, 0);
    else
        QVERIFY(!Hoofdscherm()->ListBFactuurregels_CellClick(row, 0, 0, 0));
    QCOMPARE(rowsOf(itemDetails()), before);
}

void LineTableTest::copyTableThroughMenu_data()
{
    QTest::addColumn<QString>("file");     // "" for no invoice loaded
    QTest::addColumn<int>("rememberedRow");
    QTest::addColumn<int>("menuRow");      // the row the menu is asked over, -1 below the last
    QTest::addColumn<QString>("choice");   // "" closes the menu without a choice
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QString>("clipboard");

    const QString copy = QString::fromLatin1(kCopy);
    const QString headings = QString::fromLatin1(kHeadings);
    const QString twoLines = headings + QStringLiteral("0001\tBroodmachine onderhoud\t3,00\t1.234,56\t259,26\t21,00\r\n"
                                                       "0002\tKoffiebonen\t2,50\t100,00\t9,00\t9,00\r\n");
    const QString full = apptest::fixture("full-invoice.xml");
    QTest::newRow("two lines") << full << 0 << 0 << copy << true << twoLines;
    QTest::newRow("asked below the last line") << full << 0 << -1 << copy << true << twoLines;
    QTest::newRow("remembered cell far below the table") << full << 500 << 1 << copy << true << twoLines;

    // The second line has no quantity, VAT amount or percentage.
    const QString gaps = m_files.invoice(
        "380", apptest::invoiceLine("1", "2", "10.00", "2.10", "21", "Een", "")
                   + apptest::invoiceLine("2", "", "5.00", "", "", "Twee", ""));
    QTest::newRow("empty cells") << gaps << 0 << 0 << copy << true
                                 << headings + "0001\tEen\t2,00\t10,00\t2,10\t21,00\r\n0002\tTwee\t\t5,00\t\t\r\n";

    const QString breaks = m_files.invoice(
        "381", apptest::invoiceLine("1", "1", "7.50", "", "", "Kolom&#9;twee", "")
                   + apptest::invoiceLine("2", "1", "1234567.891", "", "", "Regel een&#13;&#10;regel twee", "")
                   + apptest::invoiceLine("3", "1", "0", "", "", "Einde&#10;", ""));
    QTest::newRow("tabs and line breaks in cells, credit note")
        << breaks << 0 << 2 << copy << true
        << headings + "0001\tKolom\ttwee\t-1,00\t-7,50\t\t\r\n" + "0002\tRegel een\r\nregel twee\t-1,00\t-1.234.567,89\t\t\r\n"
               + "0003\tEinde\n\t-1,00\t0,00\t\t\r\n";

    QTest::newRow("no invoice loaded") << QString() << 0 << -1 << copy << false << QString();
    QTest::newRow("invoice without lines") << m_files.invoice("380", QString()) << 0 << -1 << copy << false
                                           << QString();
    QTest::newRow("menu closed without a choice") << full << 0 << 0 << QString() << false << QString();
}

// The line table's context menu holds the one item "Regels naar klembord";
// choosing it puts the headings and every row on the clipboard, cells as
// shown, separated by tabs, every line ended by CR LF. An empty table leaves
// the clipboard as it was.
void LineTableTest::copyTableThroughMenu()
{
    QFETCH(QString, file);
    QFETCH(int, rememberedRow);
    QFETCH(int, menuRow);
    QFETCH(QString, choice);
    QFETCH(bool, copied);
    QFETCH(QString, clipboard);

    if (file.isEmpty()) {
        apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
        Functies::InitierenBeeld();
    } else {
        apptest::openThroughMenu(file);
    }
    iMemRow = rememberedRow;
    iMemColumn = 3;
    const QStringList tableBefore = rowsOf(lineTable());
    desk().reset();
    desk().menuChoice = choice;

    apptest::requestContextMenu(lineTable(), menuRow);

    QCOMPARE(desk().menusRun, 1);
    QCOMPARE(desk().lastMenuItems, QStringList{QString::fromLatin1(kCopy)});
    QCOMPARE(desk().clipboardWrites, copied ? 1 : 0);
    if (copied)
        QCOMPARE(desk().clipboard, clipboard);
    QCOMPARE(rowsOf(lineTable()), tableBefore);
    QCOMPARE(iMemRow, rememberedRow);
    QCOMPARE(iMemColumn, 3);
    QVERIFY(desk().messages.isEmpty());
}

void LineTableTest::otherMenuItemCopiesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("copied");

    QTest::newRow("the folder lists' item") << "Naar klembord" << false;
    QTest::newRow("other letter case") << "regels naar klembord" << false;
    QTest::newRow("trailing space") << "Regels naar klembord " << false;
    QTest::newRow("empty text") << "" << false;
    QTest::newRow("the table's own item") << kCopy << true;
}

// Only an item with the text "Regels naar klembord" copies; the handler
// never claims the choice.
void LineTableTest::otherMenuItemCopiesNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, copied);

    apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
    desk().reset();
    QAction item(text);
    QVERIFY(!Hoofdscherm()->ListBFactuurregels_ContextualMenuAction(&item));
    QCOMPARE(desk().clipboardWrites, copied ? 1 : 0);
    QCOMPARE(desk().clipboard.startsWith(QString::fromLatin1(kHeadings)), copied);
}

void LineTableTest::saveButton_data()
{
    QTest::addColumn<QString>("pdfName"); // null: no reference at all
    QTest::addColumn<QString>("answer");  // "" cancels, "bad" a path that cannot be written
    QTest::addColumn<QString>("suggested");

    QTest::newRow("saved, .pdf appended") << "factuur" << "opgeslagen.pdf" << "factuur.pdf";
    QTest::newRow("saved, capital .PDF kept") << "SCAN-0042.PDF" << "scan.pdf" << "SCAN-0042.PDF";
    QTest::newRow("saved, .pdf before another extension kept")
        << "scan.pdf.xml" << "scan.pdf.xml" << "scan.pdf.xml";
    QTest::newRow("saved, no reference") << QString() << "naamloos" << ".pdf";
    QTest::newRow("dialog cancelled") << "factuur" << "" << "factuur.pdf";
    QTest::newRow("cannot be written") << "bon.pdf" << "bad" << "bon.pdf";
}

// The save button suggests the attachment's reference, with ".pdf" added
// when it has neither ".pdf" nor ".PDF", in the documents folder; the chosen
// file receives the attachment's bytes exactly. A cancelled or failed save
// is reported once.
void LineTableTest::saveButton()
{
    QFETCH(QString, pdfName);
    QFETCH(QString, answer);
    QFETCH(QString, suggested);

    const QByteArray bytes = everyByteValue();
    apptest::openThroughMenu(m_files.invoice("380", attachment(pdfName, bytes)));
    QCOMPARE(LeesUBL->PDFdata, bytes);
    QPushButton *button = Hoofdscherm()->PBpdfopslaan();
    QVERIFY(button->isEnabled());
    apptest::showPage(Hoofdscherm(), 2);

    QTemporaryDir dir(m_saveDir.filePath(QStringLiteral("save-XXXXXX")));
    QVERIFY(dir.isValid());
    const bool good = !answer.isEmpty() && answer != QLatin1String("bad");
    if (answer == QLatin1String("bad")) {
        QVERIFY(QFile(dir.filePath(QStringLiteral("bestand"))).open(QIODevice::WriteOnly));
        m_saveAnswer = dir.filePath(QStringLiteral("bestand/bon.pdf")); // below a plain file
    } else if (good) {
        m_saveAnswer = dir.filePath(answer);
    }
    desk().reset();

    button->click();

    QCOMPARE(m_saveRequests.size(), 1);
    QCOMPARE(m_saveRequests.first().suggestedName, suggested);
    QCOMPARE(m_saveRequests.first().startFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (good) {
        QCOMPARE(readAll(m_saveAnswer), bytes);
        QVERIFY(desk().messages.isEmpty());
    } else {
        QCOMPARE(desk().messages, QStringList{QStringLiteral("Opslaan is mislukt of geannuleerd")});
        const QStringList left = QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
        QCOMPARE(left, answer.isEmpty() ? QStringList{} : QStringList{QStringLiteral("bestand")});
    }
    // The record is not changed by saving.
    QCOMPARE(LeesUBL->PDFdata, bytes);
    QCOMPARE(LeesUBL->PDFname, pdfName.isNull() ? QString() : pdfName);
}

void LineTableTest::lineClickWithOtherDigits_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("first");  // column 0 of the first line
    QTest::addColumn<QString>("second"); // and of the second

    QTest::newRow("Arabic, Egypt") << QLocale(QLocale::Arabic, QLocale::Egypt)
                                   << QStringLiteral("\u0660\u0660\u0660\u0661")
                                   << QStringLiteral("\u0660\u0660\u0660\u0662");
    QTest::newRow("Persian, Iran") << QLocale(QLocale::Persian, QLocale::Iran)
                                   << QStringLiteral("\u06F0\u06F0\u06F0\u06F1")
                                   << QStringLiteral("\u06F0\u06F0\u06F0\u06F2");
    QTest::newRow("Bengali, Bangladesh") << QLocale(QLocale::Bengali, QLocale::Bangladesh)
                                         << QStringLiteral("\u09E6\u09E6\u09E6\u09E7")
                                         << QStringLiteral("\u09E6\u09E6\u09E6\u09E8");
    QTest::newRow("Dutch") << QLocale(QLocale::Dutch, QLocale::Netherlands) << QStringLiteral("0001")
                           << QStringLiteral("0002");
}

// Under a locale with digits of another script the line numbers show in
// those digits, and a click on a line still finds that line's entries.
void LineTableTest::lineClickWithOtherDigits()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, first);
    QFETCH(QString, second);

    const DefaultLocale scoped(locale);
    const QString file = m_files.invoice(
        "380", itemLines({"seller=EEN-1|name=Eerste|desc=Eerste regel|price=1.50|base=1",
                          "seller=TWEE-2|name=Tweede|desc=Tweede regel|price=3.80|base=2"}));
    apptest::openThroughMenu(file);
    QCOMPARE(lineTable()->rowCount(), 2);
    QCOMPARE(lineTable()->cell(0, 0), first);
    QCOMPARE(lineTable()->cell(1, 0), second);

    apptest::clickCell(lineTable(), 0, 1);
    QCOMPARE(itemDetails()->rowCount(), 5);
    QCOMPARE(itemDetails()->cell(0, 1), QStringLiteral("EEN-1"));

    apptest::clickCell(lineTable(), 1, 0);
    QCOMPARE(itemDetails()->rowCount(), 5);
    const QStringList labels = {"Itemnummer", "Itemnaam", "Itembeschrijving", "Item basishoeveelheid", "Item prijs"};
    const QStringList values = {"TWEE-2", "Tweede", "Tweede regel", QLocale().toString(2.0, 'f', 2),
                                QLocale().toString(3.8, 'f', 2)};
    for (int row = 0; row < labels.size(); ++row) {
        QCOMPARE(itemDetails()->cell(row, 0), labels.at(row));
        QCOMPARE(itemDetails()->cell(row, 1), values.at(row));
    }
    QVERIFY(desk().messages.isEmpty());
}

void LineTableTest::attachmentThatIsNoPictureIsSaved_data()
{
    QTest::addColumn<QByteArray>("before"); // the attachment of an invoice loaded first, "" none
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray text("Factuur INV-2024-117\r\nBedrag: 1.602,82 EUR\r\nCaf\xc3\xa9 Het Hoekje\n");
    QFile picture(apptest::resourceFile(QStringLiteral("Kestrila.png")));
    const QByteArray png = picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
    QVERIFY(!png.isEmpty());
    QTest::newRow("plain text") << QByteArray() << text;
    QTest::newRow("plain text after a picture") << png << text;
    QTest::newRow("text starting like a PDF") << QByteArray() << QByteArray("%PDF-1.7\nGeen echte PDF, alleen tekst.\n");
}

// An attachment whose bytes make no picture leaves the preview empty (no
// picture of an earlier invoice stays) and is saved through the save button
// byte for byte.
void LineTableTest::attachmentThatIsNoPictureIsSaved()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, bytes);

    if (!before.isEmpty()) {
        apptest::openThroughMenu(m_files.invoice("380", attachment(QStringLiteral("logo"), before)));
        QVERIFY(!Hoofdscherm()->CVpdf()->backdrop().isNull());
    }
    apptest::openThroughMenu(m_files.invoice("380", attachment(QStringLiteral("notities.txt"), bytes)));
    QCOMPARE(LeesUBL->PDFdata, bytes);
    apptest::showPage(Hoofdscherm(), 2);
    QVERIFY(Hoofdscherm()->CVpdf()->isVisible());
    QVERIFY(Hoofdscherm()->CVpdf()->backdrop().isNull());
    QPushButton *button = Hoofdscherm()->PBpdfopslaan();
    QVERIFY(button->isEnabled());
    QVERIFY(button->isVisible());

    QTemporaryDir dir(m_saveDir.filePath(QStringLiteral("text-XXXXXX")));
    QVERIFY(dir.isValid());
    m_saveAnswer = dir.filePath(QStringLiteral("bijlage.txt"));
    desk().reset();

    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(m_saveRequests.size(), 1);
    QCOMPARE(m_saveRequests.first().suggestedName, QStringLiteral("notities.txt.pdf"));
    QCOMPARE(readAll(m_saveAnswer), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("bijlage.txt")});
    QVERIFY(desk().messages.isEmpty());
    QCOMPARE(LeesUBL->PDFdata, bytes);
}

void LineTableTest::rowsOneLineHigh_data()
{
    QTest::addColumn<QString>("file"); // "" when the corpus file is not there
    QTest::addColumn<int>("row");      // the row whose description holds breaks or tabs
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("shown");

    const auto lines = [this](int special, const QString &xml) {
        QString body;
        for (int k = 0; k < 4; ++k) {
            const QString description = k == special ? xml : QStringLiteral("Regel %1").arg(k + 1);
            body += apptest::invoiceLine(QString::number(k + 1), "1", "10.00", "", "", description, "");
        }
        return m_files.invoice("380", body);
    };
    QTest::newRow("line break in the first row")
        << lines(0, "RAM:&#10;&#9;&#9;&#9;&#9;3MB") << 0 << "RAM:\n\t\t\t\t3MB" << "RAM: 3MB";
    QTest::newRow("line break in a later row")
        << lines(2, "Regel een&#13;&#10;regel twee") << 2 << "Regel een\r\nregel twee" << "Regel een regel twee";
    QTest::newRow("breaks in a row and a tab run")
        << lines(3, "a&#10;&#10;b&#9;&#9;c&#x2028;d") << 3 << "a\n\nb\t\tc\u2028d" << "a b c d";
    QTest::newRow("OASIS example invoice")
        << apptest::corpusFile("oasis-ubl-2.1/xml/UBL-Invoice-2.1-Example.xml") << 0
        << "Processor: Intel Core 2 Duo SU9400 LV (1.4GHz). RAM:\n\t\t\t\t3MB. Screen 1440x900"
        << "Processor: Intel Core 2 Duo SU9400 LV (1.4GHz). RAM: 3MB. Screen 1440x900";
}

// Every row of the line table is one line of its font high, whichever row
// holds line breaks or tabs: such a cell shows its text on that line, each
// run of breaks and tabs as one space. The table's copy, the item
// details and the cell keep the text as the invoice holds it.
void LineTableTest::rowsOneLineHigh()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(QString, description);
    QFETCH(QString, shown);
    if (file.isEmpty())
        QSKIP("the OASIS example invoice is not in " KESTRILA_CORPUS);

    // One line high: the rows of a table of plain descriptions.
    apptest::openThroughMenu(m_files.invoice("380", apptest::invoiceLine("1", "1", "1", "", "", "Plat", "")));
    const int lineHeight = lineTable()->visualRect(lineTable()->model()->index(0, 1)).height();
    QVERIFY(lineHeight > 0);
    QVERIFY(lineHeight < 2 * lineTable()->fontMetrics().lineSpacing());

    apptest::openThroughMenu(file);
    QVERIFY(lineTable()->rowCount() > row);
    for (int r = 0; r < lineTable()->rowCount(); ++r)
        QCOMPARE(lineTable()->visualRect(lineTable()->model()->index(r, 1)).height(), lineHeight);
    QCOMPARE(lineTable()->model()->index(row, 1).data().toString(), shown);
    QCOMPARE(lineTable()->cell(row, 1), description);

    desk().menuChoice = QString::fromLatin1(kCopy);
    apptest::requestContextMenu(lineTable(), row);
    QCOMPARE(desk().clipboardWrites, 1);
    QVERIFY2(desk().clipboard.contains(QLatin1Char('\t') + description + QLatin1Char('\t')),
             qPrintable(desk().clipboard));

    apptest::clickCell(lineTable(), row, 1);
    QVERIFY2(rowsOf(itemDetails()).contains(QStringLiteral("Itembeschrijving = ") + description),
             qPrintable(rowsOf(itemDetails()).join(QLatin1String(" ; "))));
    for (int r = 0; r < itemDetails()->rowCount(); ++r)
        QCOMPARE(itemDetails()->visualRect(itemDetails()->model()->index(r, 1)).height(), lineHeight);
}

KESTRILA_APP_TEST_MAIN(LineTableTest)
#include "linetable_test.moc"
