// Public UBL example files, read from the shared corpus folder (not part of
// the repository): every file is read without a message, and a few files are
// checked field by field against values read from the files by hand.

#include "readerharness.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

using namespace kestrila::test;

namespace {

// KESTRILA_CORPUS must be defined as a string literal, since QStringLiteral works on literals
// only.
const QString kCorpus = QStringLiteral(KESTRILA_CORPUS);

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper and the test would go on. The do-while makes it one
// statement that takes a semicolon.
#define SKIP_WITHOUT_CORPUS()                                                                  \
    do {                                                                                       \
        if (!QFileInfo(kCorpus).isDir())                                                       \
            GTEST_SKIP() << "corpus folder " << kCorpus.toStdString() << " is absent";         \
    } while (false)

QStringList corpusFiles()
{
    QStringList files;
    QDirIterator it(kCorpus, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // QDirIterator promises no order, so sorting gives the same sequence of files on each run.
    files.sort();
    return files;
}

TEST(Corpus, EveryFileIsReadWithoutAMessage)
{
    SKIP_WITHOUT_CORPUS();
    const QStringList files = corpusFiles();
    // A lower bound, so that an empty or half-filled folder fails instead of passing with little
    // or nothing read.
    EXPECT_GE(files.size(), 80);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const ReadOutcome out = readFile(file);
        // Joining the messages puts their text in the failure report, where a bare count would not
        // tell what went wrong.
        EXPECT_EQ(out.messages.join(u'\n').toStdString(), "");
    }
}

// One row of MANIFEST.csv, split on commas outside double quotes.
QStringList csvFields(const QString &line)
{
    // Starts with one empty field so that last() is valid from the first character. A line with n
    // separating commas gives n + 1 fields, and an empty line gives one.
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            // Inside quotes a doubled quote stands for one quote character, and the second of the
            // pair is skipped. For example, "a ""b"", c",d gives the two fields a "b", c and d.
            if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                fields.last() += c;
                ++i;
            } else {
                // A single quote mark only switches the state and is not stored, so commas up to
                // the next one belong to the field.
                quoted = !quoted;
            }
        } else if (c == u',' && !quoted) {
            fields.append(QString());
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

// The manifest tells, per file, the document element, the number of lines,
// the embedded objects with their decoded size and whether they are a real
// PDF. The attachment kept is the last embedded object; the lines are counted
// for invoices that write their line elements with the usual prefixes.
TEST(Corpus, AttachmentsAndLineCountsMatchTheManifest)
{
    SKIP_WITHOUT_CORPUS();
    QFile manifest(kCorpus + QStringLiteral("/MANIFEST.csv"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    // Trimming removes the line ending, which would otherwise stick to the last column's name.
    // Lines are cut before quotes are looked at, so a row has to fit on one line of the file.
    const QStringList header = csvFields(QString::fromUtf8(manifest.readLine()).trimmed());
    // Columns are found by name, so their order in the manifest is free. A missing name gives -1,
    // which the assertions below stop before it is used as an index.
    const auto column = [&](const char *name) { return header.indexOf(QLatin1String(name)); };
    const int pathColumn = column("path"), rootColumn = column("root_local"), linesColumn = column("lines");
    const int detailColumn = column("embedded_detail"), prefixColumn = column("nonstandard_cbc_cac_prefixes");
    ASSERT_GE(pathColumn, 0);
    ASSERT_GE(rootColumn, 0);
    ASSERT_GE(linesColumn, 0);
    ASSERT_GE(detailColumn, 0);
    ASSERT_GE(prefixColumn, 0);

    int rows = 0, realPdfs = 0;
    while (!manifest.atEnd()) {
        const QString line = QString::fromUtf8(manifest.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList row = csvFields(line);
        // A row too short to hold the prefix column ends the test here, before that column is
        // indexed.
        ASSERT_GT(row.size(), prefixColumn) << line.toStdString();
        ++rows;
        SCOPED_TRACE(row[pathColumn].toStdString());
        const ReadOutcome out = readFile(kCorpus + u'/' + row[pathColumn]);

        // "mime|name|150128B|real PDF; mime|name|36B|not a PDF: ..."
        const QString detail = row[detailColumn];
        if (detail.isEmpty()) {
            EXPECT_TRUE(out.record.PDFdata.isEmpty());
        } else {
            // Objects are separated by semicolons and their parts by bars; only the last object
            // counts. In the example above that is the one with "36B" and "not a PDF: ...", so 36
            // bytes are expected and realPdf is false.
            const QStringList last = detail.split(u';').last().trimmed().split(u'|');
            ASSERT_GE(last.size(), 4);
            QString size = last[2];
            // Checked before the chop, so that the character removed is known to be the unit and
            // not a digit.
            ASSERT_TRUE(size.endsWith(u'B'));
            size.chop(1);
            EXPECT_EQ(out.record.PDFdata.size(), size.toLongLong());
            const bool realPdf = last[3] == QStringLiteral("real PDF");
            realPdfs += realPdf;
            // Works in both directions: a real PDF must start with the marker, and any other
            // object must not.
            EXPECT_EQ(out.record.PDFdata.startsWith("%PDF-"), realPdf);
        }
        // Other document elements, and files whose prefix column mentions CBC, skip only this
        // count; their attachment has been checked above.
        if (row[rootColumn] == QStringLiteral("Invoice") && !row[prefixColumn].contains(QStringLiteral("CBC"))) {
            EXPECT_EQ(out.record.REGELnr.size(), row[linesColumn].toLongLong());
        }
    }
    // Keeps a manifest that was cut short, or one without real PDFs, from passing on the few rows
    // that are left.
    EXPECT_GE(rows, 80);
    EXPECT_GE(realPdfs, 16);
}

// These four files must read without a message and still leave the record with no changed field,
// so unfamiliar prefixes are passed over silently and are not an error.
TEST(Corpus, OtherPrefixesReadNothing)
{
    SKIP_WITHOUT_CORPUS();
    for (const char *name : {"NS1", "NS2", "NS3", "NS4"}) {
        const QString file = kCorpus + QStringLiteral("/oasis-ubl-2.1/xml/UBL-Invoice-2.0-Example-%1.xml").arg(QLatin1String(name));
        SCOPED_TRACE(file.toStdString());
        // Required first, so that a file that has moved is not mistaken for one that yields
        // nothing.
        ASSERT_TRUE(QFileInfo::exists(file));
        const ReadOutcome out = readFile(file);
        EXPECT_TRUE(out.messages.isEmpty());
        EXPECT_EQ(changedFields(out.record), Fields());
    }
}

// One corpus file, with its path relative to the corpus folder, and the fields expected from it.
// Only the listed fields are compared, so an empty value is a check of its own: that field must
// have stayed empty.
struct KnownFile
{
    const char *path;
    // Values are compared as text: lists stand in brackets with strings quoted, inner quotes are
    // not escaped, and PDFdata is written in hexadecimal. A list has no entry for an absent
    // element, so its positions need not match the line numbers: the second file has five REGELnr
    // entries but one REGELitemomschrijving.
    Fields fields; // a selection of fields and their values
};

// Values taken from the files by reading them.
const KnownFile kKnownFiles[] = {
    {"peppol-bis-invoice-3/examples/base-example.xml",
     {{"INVnumber", "Snippet1"}, {"INVdate", "2017-11-13"}, {"INVtype", "380"}, {"INVcurrency", "EUR"}, {"UBLversie", ""},
      // the supplier's party identification has no agency name; its VAT and
      // chamber numbers come from the tax scheme and the legal entity
      {"LEVname", "SupplierTradingName Ltd."}, {"LEVvatNR", "GB1232434"}, {"LEVkvkNR", "GB983294"},
      {"LEVPAstreet", "Main street 1"}, {"LEVPAcity", "London"}, {"LEVPAzipcode", "GB 123 EW"}, {"LEVPAcountrycode", "GB"},
      {"LEVPApostbox", ""}, {"DEBname", "BuyerTradingName AS"}, {"DEBvatNR", "SE4598375937"}, {"DEBkvkNR", ""},
      {"DEBcontactperson", "Lisa Johnson"}, {"DEBphone", "23434234"}, {"DEBemail", "lj@buyer.se"},
      {"INVleverdatum", "2017-11-01"}, {"BETAALwijze", "30"}, {"BETAALrekening", "[\"IBAN32423940\"]"},
      {"BETAALrekeningBIC", "[]"}, {"BETAALvoorwaarden", "Payment within 10 days, 2% discount"},
      {"BTWtotaal", "331.25"}, {"BTWSUBgrondslag", "[1325]"}, {"BTWSUBbedrag", "[331.25]"}, {"BTWSUBpercentage", "[25]"},
      {"BTWSUBnaam", "[]"}, {"INVexclusiefBTW", "1325"}, {"INVinclusiefBTW", "1656.25"}, {"INVbedrag", "1656.25"},
      {"REGELnr", "[\"1\", \"2\"]"}, {"REGELhoeveelheid", "[7, -3]"}, {"REGELbedrag", "[2800, -1500]"},
      {"REGELbtwpercentage", "[25, 25]"}, {"REGELitemNaam", "[\"item name\", \"item name 2\"]"},
      {"REGELitemPrijs", "[400, 500]"}, {"REGELitemHoeveelheid", "[]"}, {"PDFdata", ""}}},
    {"oasis-ubl-2.1/xml/UBL-Invoice-2.1-Example.xml",
     {{"UBLversie", "2.1"}, {"INVnumber", "TOSL108"}, {"INVdate", "2009-12-15"}, {"INVtaxDate", "2009-11-30"},
      {"INVomschrijving", "Ordered in our booth at the convention."}, {"INVcurrency", "EUR"},
      {"INVperiodeStart", "2009-11-01"}, {"INVperiodeEinde", "2009-11-30"},
      // two references: the first links an external sheet, the second embeds 36 bytes
      {"PDFname", "Doc2"}, {"PDFdata", "52306c474f446c6863674753414c4d414141514341454d6d435a74754d46517844533862"},
      {"LEVname", "Salescompany ltd."}, {"LEVPApostbox", "5467"}, {"LEVPAstreet", "Main street"}, {"LEVPAnumber", "1"},
      {"LEVPAcountrycode", "DK"}, {"LEVvatNR", "DK12345"}, {"LEVkvkNR", "5402697509"}, {"LEVfax", "4621231"},
      {"LEVcontactpersoon", ""}, {"LEVcontactPachternaam", "M"}, {"DEBname", "Buyercompany ltd"}, {"DEBPApostbox", "123"},
      {"DEBPAcountrycode", "BE"}, {"DEBvatNR", "BE54321"}, {"DEBkvkNR", ""}, {"DEBfax", "5121231"},
      {"INVleverdatum", "2009-12-15"}, {"BETAALwijze", "31"}, {"BETAALdatum", "2009-12-31"},
      {"BETAALrekening", "[\"DK1212341234123412\"]"}, {"BETAALrekeningBIC", "[\"DKDKABCD\"]"},
      {"BETAALvoorwaarden", "Penalty percentage 10% from due date"}, {"BTWtotaal", "292.2"},
      {"BTWSUBgrondslag", "[1460.5, 1, -25]"}, {"BTWSUBbedrag", "[292.1, 0.1, 0]"}, {"BTWSUBpercentage", "[20, 10, 0]"},
      {"INVexclusiefBTW", "1436.5"}, {"INVinclusiefBTW", "1729"}, {"INVbedrag", "729"},
      {"REGELnr", "[\"1\", \"2\", \"3\", \"4\", \"5\"]"}, {"REGELbtwbedrag", "[254.6, -0.396, 0.496, 0, 37.5]"},
      // the lines write their classified tax category without a prefix
      {"REGELbtwpercentage", "[]"},
      {"REGELitemNaam", "[\"Labtop computer\", \"Returned \"Advanced computing\" book\", \"\"Computing for dummies\" book\", "
                        "\"Returned IBM 5150 desktop\", \"Network cable\"]"},
      {"REGELitemomschrijving", "[\"Processor: Intel Core 2 Duo SU9400 LV (1.4GHz). RAM:\n\t\t\t\t3MB. Screen 1440x900\"]"},
      {"REGELitemLEVNR", "[\"JB007\", \"JB008\", \"JB009\", \"JB010\", \"JB011\"]"},
      {"REGELitemPrijs", "[1273, 3.96, 2.48, 25, 0.75]"}, {"REGELitemHoeveelheid", "[1, 1, 1, 1, 1]"}}},
    {"xrechnung-testsuite/business-cases/standard/01.15a-INVOICE_ubl.xml",
     {{"INVnumber", "0000123456"}, {"INVomschrijving", "#ADU#[Invoice note]"}, {"PDFname", "01_15_Anhang_01.pdf"},
      // the seller has only a registration name, no party name
      {"LEVname", ""}, {"LEVvatNR", "DE123456789"}, {"LEVcontactpersoon", "[Seller contact person]"},
      {"LEVPAcity", "[Seller city]"}, {"DEBcontactperson", "[Buyer contact person]"}, {"BETAALwijze", "58"},
      {"BETAALrekening", "[\"DE79000000001234567890\"]"}, {"BETAALrekeningBIC", "[]"},
      {"BETAALvoorwaarden", "Bei Zahlungen binnen 14 Tagen, 2% Skonto"}, {"BTWtotaal", "1706.2"},
      {"BTWSUBpercentage", "[19]"}, {"INVbedrag", "10686.2"}, {"REGELnr", "[\"0\", \"1\", \"2\", \"3\"]"},
      {"REGELbedrag", "[850, 2986, 2344, 2800]"}, {"REGELbtwpercentage", "[19, 19, 19, 19]"},
      {"REGELitemLEVNR", "[\"1034\", \"1035\", \"1036\", \"1037\"]"}}},
};

// Expectations are used instead of assertions, so one wrong field does not hide the others; the
// trace names the file and the streamed name tells which field differs.
TEST(Corpus, KnownFilesGiveTheirValues)
{
    SKIP_WITHOUT_CORPUS();
    for (const KnownFile &known : kKnownFiles) {
        SCOPED_TRACE(known.path);
        const ReadOutcome out = readFile(kCorpus + u'/' + QLatin1String(known.path));
        EXPECT_TRUE(out.messages.isEmpty());
        for (const auto &[name, value] : known.fields)
            EXPECT_EQ(fieldText(out.record, name), value) << name;
    }
}

TEST(Corpus, EmbeddedPdfHasItsExactBytes)
{
    SKIP_WITHOUT_CORPUS();
    const ReadOutcome out = readFile(kCorpus + QStringLiteral("/xrechnung-testsuite/business-cases/standard/01.15a-INVOICE_ubl.xml"));
    // The hash alone covers every byte. The size and the first characters are checked as well
    // because they tell more when something fails: a truncated result shows in the size, a wrongly
    // decoded one in the start.
    EXPECT_EQ(out.record.PDFdata.size(), 150128);
    EXPECT_TRUE(out.record.PDFdata.startsWith("%PDF-1.5"));
    EXPECT_EQ(QCryptographicHash::hash(out.record.PDFdata, QCryptographicHash::Sha256).toHex(),
              QByteArray("455de01ea8ebfda9b3127b5732d061f323679250d16ff6c232a9074eb7ad20eb"));
}

} // namespace
