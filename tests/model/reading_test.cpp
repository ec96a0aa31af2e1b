// The invoice record and the reader's spine: the fresh record, loading a file
// (missing, unreadable, malformed, other encodings), the walk of the document
// element, element text, empty elements and the number conversion.

#include "readerharness.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <type_traits>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrila::test;

namespace {

// The macro has to be a string literal, since the compiler joins it with "/model". The data folder
// is therefore fixed when the tests are built, whatever the working directory is at run time.
const QString kData = QStringLiteral(KESTRILA_TEST_DATA "/model");

std::string joined(const QStringList &messages)
{
    // An empty list joins to "", so comparing the result with "" checks for silence, and a failure
    // prints the texts themselves instead of a bare count.
    return messages.join(u'\n').toStdString();
}

// --- The record --------------------------------------------------------

TEST(InvoiceRecord, StartsWithEveryFieldEmpty)
{
    const UBLreader record;
    // The counters sort the visited fields by type. They add up to 61 + 1 + 4 + 9 + 9 = 84, the
    // same as the number of distinct names, so no two fields can share a name. A new field in the
    // record means raising the count of its type and the total.
    int texts = 0, bytes = 0, numbers = 0, textArrays = 0, numberArrays = 0;
    QSet<QString> names;
    visitFields(record, [&](const char *name, const auto &value) {
        names.insert(QString::fromLatin1(name));
        using T = std::decay_t<decltype(value)>;
        // A double has no isEmpty(), so numbers need a branch of their own; the remaining field
        // types share the check in the else branch.
        if constexpr (std::is_same_v<T, double>) {
            ++numbers;
            EXPECT_EQ(value, 0.0) << name;
        } else {
            EXPECT_TRUE(value.isEmpty()) << name;
            // Adding a bool adds 0 or 1, so a field raises just the counter of its own type. A
            // field of some other type would raise none of them and still enter names, which
            // leaves the sum behind the total of 84.
            texts += std::is_same_v<T, QString>;
            bytes += std::is_same_v<T, QByteArray>;
            textArrays += std::is_same_v<T, QStringList>;
            numberArrays += std::is_same_v<T, QList<double>>;
        }
    });
    EXPECT_EQ(names.size(), 84);
    EXPECT_EQ(texts, 61); // 60 texts and the source file
    EXPECT_EQ(bytes, 1);
    EXPECT_EQ(numbers, 4);
    EXPECT_EQ(textArrays, 9);
    EXPECT_EQ(numberArrays, 9);
}

TEST(InvoiceRecord, FullInvoiceFillsEveryField)
{
    const QString path = kData + QStringLiteral("/full-invoice.xml");
    const ReadOutcome out = readFile(path);
    EXPECT_EQ(joined(out.messages), "");
    // UBLfile needs its own check because changedFields leaves it out. Reading must not alter the
    // path it was given.
    EXPECT_EQ(out.record.UBLfile, path);
    // The values are in the notation of Fields: numbers lose trailing zeros, arrays keep document
    // order and bytes appear as hex. The amounts hang together, which helps when the data file is
    // edited: 100 + 23.33 = 123.33 without tax, 21 + 2.1 = 23.1 tax, and 123.33 + 23.1 = 146.43
    // with tax. INVbedrag is 100, unlike both totals, so a mix-up among these three fields shows.
    const Fields expected = {
        {"UBLversie", "2.1"}, {"INVnumber", "F2024-0042"}, {"INVdate", "2024-03-15"}, {"INVtaxDate", "2024-03-14"},
        {"INVtype", "380"}, {"INVcurrency", "EUR"}, {"LEVname", "Leverancier B.V."}, {"LEVPAstreet", "Hoofdstraat"},
        {"LEVPAnumber", "1a"}, {"LEVPAcity", "Utrecht"}, {"LEVPAzipcode", "3511 AB"}, {"LEVPAcountrycode", "NL"},
        {"LEVPAcountryname", "Nederland"}, {"LEVvatNR", "NL001234567B01"}, {"LEVkvkNR", "12345678"},
        {"LEVphone", "030-1234567"}, {"LEVfax", "030-1234568"}, {"LEVemail", "jan@leverancier.example"},
        {"LEVPApostbox", "Postbus 12"}, {"LEVVLstreet", "Industrieweg"}, {"LEVVLcity", "Antwerpen"},
        {"LEVVLnumber", "77"}, {"LEVVLcountrycode", "BE"}, {"LEVVLcountryname", "België"}, {"DEBname", "Afnemer N.V."},
        {"DEBemail", "inkoop@afnemer.example"}, {"DEBfax", "038-7654322"}, {"DEBvatNR", "NL009876543B02"},
        {"DEBkvkNR", "87654321"}, {"DEBPAcity", "Luxemburg"}, {"DEBPAcountrycode", "LU"},
        {"DEBPAcountryname", "Luxemburg (land)"}, {"DEBPAnumber", "21"}, {"DEBPApostbox", "Postfach 99"},
        {"DEBPAstreet", "Grand-Rue"}, {"DEBPAzipcode", "L-1661"}, {"DEBphone", "038-7654321"}, {"DEBFLcity", "Lille"},
        {"DEBFLstreet", "Rue de la Gare"}, {"DEBFLcountrycode", "FR"}, {"DEBFLnumber", "5"},
        {"DEBFLcountryname", "Frankrijk"}, {"PDFname", "factuur-0042.pdf"},
        {"PDFdata", "255044462d312e340a25e2e3cfd30a0001ff"}, // "%PDF-1.4\n%âãÏÓ\n" 00 01 ff
        {"BETAALwijze", "30"}, {"BETAALdatum", "2024-04-15"}, {"BETAALinstructie", "Vermeld het factuurnummer"},
        {"BETAALrekening", "[\"NL02RABO0123456789\", \"NL20INGB0001234567\"]"},
        {"BETAALrekeningBIC", "[\"RABONL2U\", \"INGBNL2A\"]"}, {"BETAALvoorwaarden", "Betaling binnen 30 dagen"},
        {"BTWtotaal", "23.1"}, {"BTWSUBgrondslag", "[100, 23.33]"}, {"BTWSUBbedrag", "[21, 2.1]"},
        {"BTWSUBpercentage", "[21, 9]"}, {"BTWSUBnaam", "[\"Hoog tarief\", \"Laag tarief\"]"},
        {"INVexclusiefBTW", "123.33"}, {"INVinclusiefBTW", "146.43"}, {"INVbedrag", "100"},
        {"REGELnr", "[\"1\", \"2\"]"}, {"REGELhoeveelheid", "[4, 2.5]"}, {"REGELbedrag", "[100, 23.33]"},
        {"REGELbtwbedrag", "[21, 2.1]"}, {"REGELbtwpercentage", "[21, 9]"},
        {"REGELbtwnaam", "[\"Hoog tarief\", \"Laag tarief\"]"},
        {"REGELitemomschrijving", "[\"Bureaustoel, zwart\", \"Montage op locatie\"]"},
        {"REGELitemNaam", "[\"Bureaustoel\", \"Montage\"]"}, {"REGELitemInfo", "[\"Levertijd 2 weken\", \"Per half uur\"]"},
        {"REGELitemLEVNR", "[\"BS-001\", \"MONT-U\"]"}, {"REGELitemPrijs", "[25, 4.666]"},
        {"REGELitemHoeveelheid", "[1, 0.5]"}, {"LEVcontactPachternaam", "Vries"}, {"DEBFLzipcode", "59000"},
        {"LEVVLzipcode", "2000"}, {"INVleverdatum", "2024-03-10"}, {"DEBnummer", "KLANT-981"},
        {"LEVwebsite", "https://www.leverancier.example"}, {"DEBIBAN", "NL91ABNA0417164300"},
        {"DEBcontactperson", "Piet Jansen"}, {"LEVcontactpersoon", "Jan de Vries"},
        {"INVomschrijving", "Levering maart & montage"}, {"INVperiodeStart", "2024-03-01"},
        {"INVperiodeEinde", "2024-03-31"},
    };
    // Fields is a map, so a name listed twice counts once and brings the size below 82. This check
    // guards the table itself, before the record is compared with it.
    EXPECT_EQ(expected.size(), 82u); // all but UBLdata and UBLfile
    EXPECT_EQ(changedFields(out.record), expected);
    EXPECT_TRUE(out.record.UBLdata.isEmpty());
}

TEST(InvoiceRecord, SecondReadAppendsAndNeverClears)
{
    // readFile would start from a fresh record on each call, so this test keeps one record and
    // calls Read() on it twice.
    UBLreader record;
    record.UBLfile = kData + QStringLiteral("/full-invoice.xml");
    // One capture spans both reads, so a message from either of them fails the test.
    MessageCapture capture;
    record.Read();
    record.Read();
    EXPECT_EQ(joined(capture.messages), "");
    // The file holds two lines, so the second read makes 1, 2 into 1, 2, 1, 2. Single values are
    // replaced instead: INVnumber is not doubled and INVbedrag stays 100 instead of becoming 200.
    // Code that wants one invoice per record has to begin with a new UBLreader.
    EXPECT_EQ(record.REGELnr, QStringList({"1", "2", "1", "2"}));
    EXPECT_EQ(record.BTWSUBpercentage, QList<double>({21, 9, 21, 9}));
    EXPECT_EQ(record.BETAALrekeningBIC, QStringList({"RABONL2U", "INGBNL2A", "RABONL2U", "INGBNL2A"}));
    EXPECT_EQ(record.INVnumber, QStringLiteral("F2024-0042"));
    EXPECT_EQ(record.INVbedrag, 100.0);
}

// --- Loading -------------------------------------------------------------

TEST(Loading, MissingFileChangesNothingAndShowsNothing)
{
    QTemporaryDir dir;
    // The folder exists and the file does not, so the path is plainly missing. That case is
    // silent, unlike the cases below where something is there but cannot be read.
    const QString path = dir.filePath(QStringLiteral("does-not-exist.xml"));
    const ReadOutcome out = readFile(path);
    EXPECT_EQ(joined(out.messages), "");
    EXPECT_EQ(changedFields(out.record), Fields());
    EXPECT_EQ(out.record.UBLfile, path);
}

TEST(Loading, FileNameWithSpacesAndAccents)
{
    QTemporaryDir dir;
    // The name holds spaces, an accented letter and a euro sign, so it has to survive the
    // conversion to the file system's encoding both when copied and when read.
    const QString path = dir.filePath(QStringLiteral("factuur maart é€.xml"));
    // ASSERT stops the test if the copy fails. Otherwise the reader would meet a missing file,
    // stay silent, and the failure would point at the wrong cause.
    ASSERT_TRUE(QFile::copy(kData + QStringLiteral("/full-invoice.xml"), path));
    const ReadOutcome out = readFile(path);
    EXPECT_EQ(joined(out.messages), "");
    EXPECT_EQ(out.record.INVnumber, QStringLiteral("F2024-0042"));
}

// A file that exists but cannot be read is reported like a malformed one.
TEST(Loading, FolderGivesOneXmlError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.xml"));
    // A folder with the name of an invoice exists as a path but has no bytes to read, so it must
    // not fall under the silent missing-file case.
    ASSERT_TRUE(QDir().mkdir(path));
    const ReadOutcome out = readFile(path);
    // This has to be an ASSERT, because the lines below index messages[0] and an empty list has no
    // such entry.
    ASSERT_EQ(out.messages.size(), 1) << joined(out.messages);
    EXPECT_TRUE(out.messages[0].startsWith(QStringLiteral("XML error: "))) << joined(out.messages);
    // A text longer than the prefix proves that some description follows it. The wording is left
    // open, and so is a position, which has no meaning for a file that was never parsed.
    EXPECT_GT(out.messages[0].size(), QStringLiteral("XML error: ").size());
    EXPECT_EQ(changedFields(out.record), Fields());
}

TEST(Loading, UnreadableFileGivesOneXmlError)
{
    // Permission bits do not stop root from reading, so the file would load normally and the
    // expectations below would not apply.
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: every file is readable";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.xml"));
    ASSERT_TRUE(QFile::copy(kData + QStringLiteral("/full-invoice.xml"), path));
    // An empty permission set takes read access away from the owner too. The file can still be
    // removed with its folder afterwards, since deleting depends on the rights of the folder.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    const ReadOutcome out = readFile(path);
    ASSERT_EQ(out.messages.size(), 1) << joined(out.messages);
    EXPECT_TRUE(out.messages[0].startsWith(QStringLiteral("XML error: "))) << joined(out.messages);
    EXPECT_GT(out.messages[0].size(), QStringLiteral("XML error: ").size());
    EXPECT_EQ(changedFields(out.record), Fields());
}

// One document that must be refused. The content is a QByteArray because rows contain NUL bytes
// and bytes that are not valid UTF-8. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct MalformedCase
{
    std::string name;
    QByteArray bytes;
};
// GoogleTest finds this overload through the argument's type and prints the name in place of a
// dump of the struct's bytes.
void PrintTo(const MalformedCase &c, std::ostream *os)
{
    *os << c.name;
}

class Malformed : public ::testing::TestWithParam<MalformedCase>
{
};

// Not well-formed XML: one message "XML error: <what> at line L, column C",
// and the record keeps its initial values even when a readable part came
// before the fault.
TEST_P(Malformed, GivesOneXmlErrorWithPositionAndNoFields)
{
    const ReadOutcome out = readBytes(GetParam().bytes);
    // The fields are checked before the ASSERT on the message count, so a record that was filled
    // in part is reported even when the number of messages is wrong too.
    EXPECT_EQ(changedFields(out.record), Fields());
    ASSERT_EQ(out.messages.size(), 1) << joined(out.messages);
    const QString &message = out.messages[0];
    EXPECT_TRUE(message.startsWith(QStringLiteral("XML error: "))) << message.toStdString();
    // The \S demands a description that does not begin with a blank, and [1-9][0-9]* refuses
    // position 0, because lines and columns count from 1. The anchors at both ends refuse extra
    // text after the column.
    static const QRegularExpression position(QStringLiteral("^XML error: \\S.* at line [1-9][0-9]*, column [1-9][0-9]*$"));
    EXPECT_TRUE(position.match(message).hasMatch()) << message.toStdString();
}

// The root has no XML declaration in front, so a row can put its own declaration, white space or a
// comment there. It is a QByteArray, so the + in the rows builds bytes without any conversion of
// encoding.
const QByteArray kUblRoot = "<Invoice xmlns:cbc=\"urn:kestrila:ubl:CommonBasicComponents-2\""
                            " xmlns:cac=\"urn:kestrila:ubl:CommonAggregateComponents-2\">";

// BinaryBytes passes its length of 18, because read as a C string it would end at the first NUL,
// after 8 bytes. In RawControlCharacter the literal is split after \x01, as a B directly behind it
// would be taken as another hex digit. Many rows place a well-formed cbc:ID ahead of the fault: a
// reader that filled the record while still parsing would leave INVnumber set and fail there.
INSTANTIATE_TEST_SUITE_P(
    , Malformed,
    ::testing::Values(
        MalformedCase{"EmptyFile", ""}, MalformedCase{"OnlyWhiteSpace", " \n\t\n"},
        MalformedCase{"NotXmlAtAll", "Factuur 2024-0042, totaal EUR 100,00\n"},
        MalformedCase{"BinaryBytes", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18)},
        MalformedCase{"OnlyADeclaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
        MalformedCase{"TruncatedAfterReadableElements",
                      "<?xml version=\"1.0\"?>\n" + kUblRoot + "\n<cbc:ID>A</cbc:ID>\n<cac:InvoiceLine><cbc:ID>1</cbc:ID>\n"},
        MalformedCase{"TruncatedInsideATag", kUblRoot + "<cbc:ID>A</cbc:ID><cbc:No"},
        MalformedCase{"MismatchedEndTagAfterReadableElements",
                      kUblRoot + "<cbc:ID>A</cbc:ID>\n<cbc:Note>x</cbc:Nota>\n</Invoice>\n"},
        MalformedCase{"BrokenAttribute", "<Invoice a=\"1\"b=\"2\"><cbc:ID>A</cbc:ID></Invoice>"},
        MalformedCase{"UnclosedComment", kUblRoot + "<cbc:ID>A</cbc:ID><!-- open\n</Invoice>"},
        MalformedCase{"UnclosedCdata", kUblRoot + "<cbc:ID><![CDATA[A</cbc:ID></Invoice>"},
        MalformedCase{"TwoDocumentElements", kUblRoot + "<cbc:ID>A</cbc:ID></Invoice>\n<Invoice/>\n"},
        MalformedCase{"TextAfterTheDocumentElement", kUblRoot + "<cbc:ID>A</cbc:ID></Invoice>\ntrailing text\n"},
        MalformedCase{"ReferenceToNul", kUblRoot + "<cbc:ID>A&#0;B</cbc:ID></Invoice>"},
        MalformedCase{"ReferenceToASurrogate", kUblRoot + "<cbc:ID>&#xD800;</cbc:ID></Invoice>"},
        MalformedCase{"ReferenceToFFFE", kUblRoot + "<cbc:ID>&#xFFFE;</cbc:ID></Invoice>"},
        MalformedCase{"ReferenceToFFFF", kUblRoot + "<cbc:ID>&#xFFFF;</cbc:ID></Invoice>"},
        MalformedCase{"UpperCaseXInAReference", kUblRoot + "<cbc:ID>&#X41;</cbc:ID></Invoice>"},
        MalformedCase{"RawControlCharacter", kUblRoot + "<cbc:ID>A\x01" "B</cbc:ID></Invoice>"},
        MalformedCase{"InvalidUtf8", kUblRoot + "<cbc:ID>caf\xE9</cbc:ID></Invoice>"},
        MalformedCase{"NulBytesAfterTheDocumentElement", kUblRoot + "<cbc:ID>A</cbc:ID></Invoice>" + QByteArray(4, '\0')},
        MalformedCase{"CdataEndInText", kUblRoot + "<cbc:ID>A]]>B</cbc:ID></Invoice>"},
        MalformedCase{"WhiteSpaceBeforeTheDeclaration", "\n<?xml version=\"1.0\"?>" + kUblRoot + "<cbc:ID>A</cbc:ID></Invoice>"},
        MalformedCase{"CommentBeforeTheDeclaration", "<!--c--><?xml version=\"1.0\"?>" + kUblRoot + "<cbc:ID>A</cbc:ID></Invoice>"},
        MalformedCase{"SecondDeclarationInside", kUblRoot + "<cbc:ID>A</cbc:ID><?xml version=\"1.0\"?></Invoice>"},
        MalformedCase{"RepeatedAttribute", "<Invoice a=\"1\" a=\"2\"><cbc:ID>A</cbc:ID></Invoice>"},
        MalformedCase{"BareAmpersand", kUblRoot + "<cbc:ID>A & B</cbc:ID></Invoice>"},
        MalformedCase{"UndeclaredEntity", kUblRoot + "<cbc:ID>&euro;</cbc:ID></Invoice>"},
        MalformedCase{"LessThanInAnAttributeValue", "<Invoice a=\"<\"><cbc:ID>A</cbc:ID></Invoice>"},
        MalformedCase{"DoubleHyphenInAComment", kUblRoot + "<cbc:ID>A</cbc:ID><!-- a -- b --></Invoice>"},
        MalformedCase{"CutOffInATextAfterReadableElements", kUblRoot + "<cbc:ID>A</cbc:ID><cbc:Note>12"},
        MalformedCase{"UnassignedWindows1252Byte",
                      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + kUblRoot + "<cbc:ID>A\x81</cbc:ID></Invoice>"},
        MalformedCase{"NonAsciiInUsAscii",
                      "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>" + kUblRoot + "<cbc:ID>caf\xE9</cbc:ID></Invoice>"},
        MalformedCase{"LoneSurrogateInUtf16", [] {
                          // The document is encoded in two halves with raw bytes between them,
                          // because an encoder would not write an unpaired surrogate as it stands.
                          // The same encoder object serves both halves and keeps its state, so the
                          // byte order mark appears at the start and not again in the middle.
                          QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
                          QByteArray bytes = encoder(QString::fromLatin1(kUblRoot + "<cbc:ID>A"));
                          // These two bytes are the code unit 0xD800 in little-endian order. The
                          // length is given because the first byte is NUL and would end a C string
                          // at once.
                          bytes.append("\x00\xD8", 2);
                          // The encoder returns a lazy result that still refers to the encoder, so
                          // it is turned into a QByteArray here, while the encoder exists.
                          return bytes + QByteArray(encoder(QStringLiteral("</cbc:ID></Invoice>")));
                      }()},
        MalformedCase{"Utf16DeclaredInSingleBytes",
                      "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + kUblRoot + "<cbc:ID>A</cbc:ID></Invoice>"},
        MalformedCase{"EntityExpansionBomb", entityBomb(kUblRoot + "<cbc:ID>A</cbc:ID><cbc:Note>&lol9;</cbc:Note></Invoice>")}),
    [](const ::testing::TestParamInfo<MalformedCase> &info) { return info.param.name; });

TEST(XmlErrorMessage, NamesTheParserDescriptionLineAndColumn)
{
    // The same fault behind an "e" and behind an "é": the column counts
    // characters, not bytes.
    const auto messageFor = [](const QByteArray &letter) {
        const ReadOutcome out = readBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kUblRoot
                                          + "\n  <cbc:Note>" + letter + "</cbc:Nota>\n</Invoice>\n");
        // EXPECT is used because ASSERT needs a function that returns void, and this lambda
        // returns the message.
        EXPECT_EQ(out.messages.size(), 1);
        // value(0) gives an empty string when no message came, so a silent reader fails at the
        // pattern match below instead of indexing past the end.
        return out.messages.value(0);
    };
    const QString plain = messageFor("e");
    // The accented letter is one character but two bytes in UTF-8. A column counted in bytes would
    // come out one higher than for "e", and the two messages would differ.
    const QString accented = messageFor("\xc3\xa9");
    static const QRegularExpression shape(QStringLiteral("^XML error: (\\S.*) at line (\\d+), column (\\d+)$"));
    const QRegularExpressionMatch match = shape.match(plain);
    ASSERT_TRUE(match.hasMatch()) << plain.toStdString();
    EXPECT_EQ(match.captured(2), QStringLiteral("3"));
    // The exact column is left to the parser, which may point at the start of the wrong tag or
    // behind it. The line has 2 + 10 + 1 + 11 = 24 characters, so 1 to 25 is accepted, 25 being
    // the place just after the last one.
    const int column = match.captured(3).toInt();
    const int lineLength = int(QStringLiteral("  <cbc:Note>e</cbc:Nota>").size());
    EXPECT_GE(column, 1);
    EXPECT_LE(column, lineLength + 1);
    // Comparing whole messages covers line, column and description in one step.
    EXPECT_EQ(accented, plain);
}

TEST(Encoding, DeclaredEncodingsAreDecoded)
{
    // This text has a dash and a euro sign, which Latin-1 does not contain, so it serves the
    // Unicode rows. latinName keeps to characters that toLatin1() can write without loss.
    const QString name = QStringLiteral("Café Müller – 5 €");
    const QString latinName = QStringLiteral("Café Müller");
    // This builds the text of a document that names an encoding; turning it into bytes of that
    // encoding is a separate step in the rows. Name and bytes must be kept in agreement by hand.
    const auto document = [](const char *encoding, const QString &text) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<Invoice xmlns:cbc=\"urn:x\">"
                              "<cbc:ID>%2</cbc:ID></Invoice>\n")
            .arg(QLatin1String(encoding), text);
    };
    const auto encoded = [](QStringConverter::Encoding encoding, const QString &text) {
        // WriteBom puts the byte order mark first. The two UTF-16 rows declare the same name,
        // "UTF-16", so the mark is what tells their byte orders apart.
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder(text));
    };
    struct Row
    {
        const char *label;
        QByteArray bytes;
        QString expected;
    };
    // The windows-1252 row starts from plain "Caf" and swaps in the finished bytes, since
    // toLatin1() cannot write the dash or the euro sign. There 0xE9 is é, 0x96 the dash and 0x80
    // the euro sign; a reader that treated the name as Latin-1 would return control characters for
    // the last two.
    const Row rows[] = {
        {"ISO-8859-1", document("ISO-8859-1", latinName).toLatin1(), latinName},
        {"UTF-8 with BOM", encoded(QStringConverter::Utf8, document("UTF-8", name)), name},
        {"UTF-16LE with BOM", encoded(QStringConverter::Utf16LE, document("UTF-16", name)), name},
        {"UTF-16BE with BOM", encoded(QStringConverter::Utf16BE, document("UTF-16", name)), name},
        // Windows-1252 puts the euro sign and the dash where Latin-1 has control codes.
        {"windows-1252", document("windows-1252", QStringLiteral("Caf")).toLatin1().replace("Caf", "Caf\xE9 \x96 5 \x80"),
         QStringLiteral("Café – 5 €")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const ReadOutcome out = readBytes(row.bytes);
        EXPECT_EQ(joined(out.messages), "");
        // Both sides are compared as UTF-8 std::string, which GoogleTest prints as text when they
        // differ.
        EXPECT_EQ(out.record.INVnumber.toStdString(), row.expected.toStdString());
    }
}

// Well-formed documents that a hand-made skip of the document type, or a
// narrower list of encoding names, once refused or misread.
TEST(Encoding, WellFormedDocumentsAreReadWhateverTheirDocumentTypeOrAlias)
{
    // The é is the single byte 0xE9, which means the same in Latin-1 and windows-1252, so one body
    // and one expected text serve all rows. As UTF-8 that byte followed by "<" is malformed, so a
    // row whose encoding name is ignored ends in an error message instead of passing by luck.
    const QByteArray body = "<Invoice xmlns:cbc=\"urn:x\"><cbc:ID>Caf\xE9</cbc:ID></Invoice>\n";
    const QString expected = QStringLiteral("Caf\u00E9");
    struct Row
    {
        const char *label;
        QByteArray bytes;
    };
    // The first three rows put "]", "]>" or ">" inside a comment or a quoted literal, where they
    // do not end the document type. The SYSTEM row also names a DTD that the test never creates,
    // and still no message is expected. The next rows spell one encoding in several ways, apart
    // from CP1252. In the last row 5000 and 4950 blanks surround the encoding name, so a reader
    // that inspects just a short stretch at the start of the file would miss it.
    const Row rows[] = {
        {"] in a comment of the document type",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE Invoice [\n<!-- ] -->\n]>\n" + body},
        {"]> in an entity value", "<?xml version=\"1.0\" encoding=\"latin1\"?><!DOCTYPE Invoice [<!ENTITY e \"]>\">]>" + body},
        {"> in a SYSTEM literal", "<?xml version=\"1.0\" encoding=\"l1\"?><!DOCTYPE Invoice SYSTEM \"x>y.dtd\">" + body},
        {"ISO_8859-1", "<?xml version=\"1.0\" encoding=\"ISO_8859-1\"?>" + body},
        {"IBM819", "<?xml version=\"1.0\" encoding=\"IBM819\"?>" + body},
        {"CP819", "<?xml version=\"1.0\" encoding=\"cp819\"?>" + body},
        {"csISOLatin1", "<?xml version=\"1.0\" encoding=\"csISOLatin1\"?>" + body},
        {"iso-ir-100", "<?xml version=\"1.0\" encoding=\"iso-ir-100\"?>" + body},
        {"cp1252", "<?xml version=\"1.0\" encoding=\"CP1252\"?>" + body},
        {"a declaration of 10,000 characters", "<?xml version=\"1.0\"" + QByteArray(5000, ' ') + "encoding=\"ISO-8859-1\""
                                                   + QByteArray(4950, ' ') + "?>" + body},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const ReadOutcome out = readBytes(row.bytes);
        EXPECT_EQ(joined(out.messages), "");
        EXPECT_EQ(out.record.INVnumber.toStdString(), expected.toStdString());
    }
}

// Only regular files are read; anything else is one message at once and an
// untouched record.
TEST(Loading, NamedPipeAndDeviceGiveOneXmlErrorAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.xml"));
    // Nothing ever writes to this pipe, so a reader that simply opened it would wait forever and
    // the test would hang. encodeName turns the Qt path into the bytes that the system call
    // expects.
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(fifo).constData(), 0600));
    const QString zero = dir.filePath(QStringLiteral("zero.xml"));
    // The path is a symbolic link to a device that delivers bytes without end. The check therefore
    // has to look at what the link leads to, and has to happen before reading.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString &path : {fifo, zero}) {
        SCOPED_TRACE(path.toStdString());
        const ReadOutcome out = readFile(path);
        ASSERT_EQ(out.messages.size(), 1) << joined(out.messages);
        // The whole message is fixed here, with the path as the caller gave it: for the link that
        // is zero.xml and not /dev/zero.
        EXPECT_EQ(out.messages[0].toStdString(),
                  QStringLiteral("XML error: Cannot read %1: it is not a regular file").arg(path).toStdString());
        EXPECT_EQ(changedFields(out.record), Fields());
    }
}

// An encoding the reader cannot decode is reported, never guessed.
TEST(Encoding, UnsupportedDeclaredEncodingIsAnXmlError)
{
    // The content is plain ASCII, which most guessed encodings would decode correctly. An
    // INVnumber that stays empty thus shows that the reader stopped at the name instead of trying
    // another encoding.
    const ReadOutcome out = readBytes("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<Invoice xmlns:cbc=\"urn:x\">"
                                      "<cbc:ID>N</cbc:ID></Invoice>\n");
    ASSERT_EQ(out.messages.size(), 1);
    // The message carries the name in lower case although the document says Shift_JIS. Only the
    // beginning is compared, so text after the name is free to change.
    EXPECT_TRUE(out.messages[0].startsWith(QStringLiteral("XML error: Unsupported encoding \"shift_jis\"")))
        << out.messages[0].toStdString();
    EXPECT_TRUE(out.record.INVnumber.isEmpty());
}

// --- The walk of the document element ---------------------------------------

const std::vector<FieldCase> kWalkCases = {
    {"DocumentElementNamedInvoice", "<Invoice xmlns:cbc=\"urn:x\"><cbc:ID>N</cbc:ID></Invoice>", {{"INVnumber", "N"}}},
    {"DocumentElementWithPrefix",
     "<ubl:Invoice xmlns:ubl=\"urn:kestrila:ubl:Invoice-2\" xmlns:cbc=\"urn:x\"><cbc:ID>N</cbc:ID></ubl:Invoice>",
     {{"INVnumber", "N"}}},
    {"DocumentElementOfAnotherName", "<CreditNote><cbc:ID>N</cbc:ID></CreditNote>", {{"INVnumber", "N"}}},
    {"DocumentElementWithAReadableName", "<cbc:ID xmlns:cbc=\"urn:x\"><cbc:ID>N</cbc:ID></cbc:ID>", {{"INVnumber", "N"}}},
    {"DocumentElementWithoutChildren", "<?xml version=\"1.0\"?><Invoice/>", {}},
    {"OnlyUnknownChildren", invoice("<cbc:CustomizationID>x</cbc:CustomizationID><cbc:DueDate>d</cbc:DueDate>"), {}},
    {"DefaultNamespaceWithoutPrefix",
     "<Invoice xmlns=\"urn:kestrila:ubl:Invoice-2\">"
     "<ID xmlns=\"urn:kestrila:ubl:CommonBasicComponents-2\">X</ID>"
     "<InvoiceLine xmlns=\"urn:kestrila:ubl:CommonAggregateComponents-2\">"
     "<ID xmlns=\"urn:kestrila:ubl:CommonBasicComponents-2\">1</ID></InvoiceLine></Invoice>",
     {}},
    {"OtherPrefixesForTheUblNamespaces",
     "<Invoice xmlns:b=\"urn:kestrila:ubl:CommonBasicComponents-2\""
     " xmlns:a=\"urn:kestrila:ubl:CommonAggregateComponents-2\">"
     "<b:ID>X</b:ID><a:InvoiceLine><b:ID>1</b:ID></a:InvoiceLine><a:InvoiceLine><cbc:ID xmlns:cbc=\"urn:x\">2</cbc:ID></a:InvoiceLine></Invoice>",
     {}},
    {"UsualPrefixesBoundToOtherNamespaces",
     "<Invoice xmlns:cbc=\"urn:example:basic\" xmlns:cac=\"urn:example:aggregate\">"
     "<cbc:ID>X</cbc:ID><cac:InvoiceLine><cbc:ID>1</cbc:ID></cac:InvoiceLine></Invoice>",
     {{"INVnumber", "X"}, {"REGELnr", "[\"1\"]"}}},
    {"UndeclaredPrefixes", "<Invoice><cbc:ID>X</cbc:ID></Invoice>", {{"INVnumber", "X"}}},
    {"NamesAreCaseSensitive",
     invoice("<cbc:id>X</cbc:id><CBC:ID xmlns:CBC=\"urn:x\">X</CBC:ID><cbc:Id>X</cbc:Id><cbc:NOTE>X</cbc:NOTE>"
             "<cac:invoiceline><cbc:ID>1</cbc:ID></cac:invoiceline><Cac:InvoiceLine xmlns:Cac=\"urn:x\"><cbc:ID>2</cbc:ID></Cac:InvoiceLine>"
             "<cac:InvoiceLine><cbc:id>3</cbc:id></cac:InvoiceLine>"),
     {}},
    {"TopLevelElementsInAnyOrder",
     invoice("<cac:InvoiceLine><cbc:ID>1</cbc:ID></cac:InvoiceLine><cac:LegalMonetaryTotal><cbc:PayableAmount>5</cbc:PayableAmount>"
             "</cac:LegalMonetaryTotal><cbc:ID>late</cbc:ID><cbc:UBLVersionID>2.1</cbc:UBLVersionID>"),
     {{"REGELnr", "[\"1\"]"}, {"INVbedrag", "5"}, {"INVnumber", "late"}, {"UBLversie", "2.1"}}},
    {"UnknownElementsAreIgnoredWithEverythingBelowThem",
     invoice("<ext:UBLExtensions xmlns:ext=\"urn:ext\"><ext:UBLExtension><ext:ExtensionContent><cbc:ID>X</cbc:ID>"
             "<cac:InvoiceLine><cbc:ID>1</cbc:ID></cac:InvoiceLine><cac:AccountingSupplierParty><cac:Party><cac:PartyName>"
             "<cbc:Name>X</cbc:Name></cac:PartyName></cac:Party></cac:AccountingSupplierParty></ext:ExtensionContent>"
             "</ext:UBLExtension></ext:UBLExtensions>"
             "<cac:OrderReference><cbc:ID>X</cbc:ID><cbc:Note>X</cbc:Note></cac:OrderReference>"
             "<cac:PayeeParty><cac:PartyName><cbc:Name>X</cbc:Name></cac:PartyName></cac:PayeeParty>"
             "<cac:Delivery><cac:DeliveryParty><cac:PartyName><cbc:Name>X</cbc:Name></cac:PartyName></cac:DeliveryParty></cac:Delivery>"
             "<cac:AllowanceCharge><cac:TaxCategory><cbc:Percent>25</cbc:Percent></cac:TaxCategory></cac:AllowanceCharge>"
             "<cac:Signature><cac:InvoiceLine><cbc:ID>2</cbc:ID></cac:InvoiceLine></cac:Signature>"),
     {}},
    {"CommentsInstructionsAndTextBetweenTopLevelElements",
     invoice("<!-- header --><?xml-stylesheet href=\"x.xsl\"?>stray text<cbc:ID>A</cbc:ID> more text <!-- between -->"
             "<?tool hint?><cbc:Note>B</cbc:Note><![CDATA[cdata between]]>"),
     {{"INVnumber", "A"}, {"INVomschrijving", "B"}}},
    {"CommentsAroundTheDocumentElement", "<!-- before --><?pi x?>\n<Invoice><cbc:ID>A</cbc:ID></Invoice>\n<!-- after -->", {{"INVnumber", "A"}}},
};
// One test per row, named after the row. The rows pin down that elements are found by their
// written name, prefix included, and not by namespace: b:ID bound to the usual namespace is
// ignored, while cbc:ID counts even when its prefix is bound elsewhere or not declared. The name
// of the document element does not matter, so CreditNote reads like Invoice. Matching follows the
// path from the top, which is why a cac:InvoiceLine inside cac:Signature adds nothing. Expected
// fields may stand in any order, as Fields sorts them.
KESTRILA_FIELD_TABLE(DocumentWalk, kWalkCases);

// --- Element text -----------------------------------------------------------

const std::vector<FieldCase> kElementTextCases = {
    {"CommentFirstGivesEmptyText", invoice("<cbc:Note>earlier</cbc:Note><cbc:Note><!-- c -->later</cbc:Note>"), {}},
    {"CommentFirstAtAnUnguardedLeaf", invoice("<cbc:ID>A</cbc:ID><cbc:ID><!-- c -->B</cbc:ID>"), {}},
    {"ElementFirstGivesEmptyText", invoice("<cbc:Note>earlier</cbc:Note><cbc:Note><b>x</b>tail</cbc:Note>"), {}},
    {"TextBeforeACommentIsTheText", invoice("<cbc:Note>before<!-- c -->after</cbc:Note>"), {{"INVomschrijving", "before"}}},
    {"CdataFirstGivesItsText", invoice("<cbc:Note><![CDATA[a <b> & c]]>tail</cbc:Note>"), {{"INVomschrijving", "a <b> & c"}}},
    {"CdataHoldsANumber", invoice("<cac:LegalMonetaryTotal><cbc:PayableAmount><![CDATA[12.5]]></cbc:PayableAmount></cac:LegalMonetaryTotal>"),
     {{"INVbedrag", "12.5"}}},
    {"InstructionIsNoNode", invoice("<cbc:Note><?tool hint?>text</cbc:Note>"), {{"INVomschrijving", "text"}}},
    {"OnlyAnInstructionIsEmpty", invoice("<cbc:Note>earlier</cbc:Note><cbc:Note><?tool hint?></cbc:Note>"),
     {{"INVomschrijving", "earlier"}}},
    {"WhiteSpaceOnlyTextIsKept", invoice("<cbc:Note>   </cbc:Note><cbc:ID>\n\t</cbc:ID>"), {{"INVomschrijving", "   "}, {"INVnumber", "\n\t"}}},
    {"EntitiesAndCharacterReferencesAreDecoded",
     invoice("<cbc:Note>A &amp; B &lt;C&gt; &quot;D&apos; &#8364;&#x20AC;&#65;</cbc:Note>"),
     {{"INVomschrijving", "A & B <C> \"D' €€A"}}},
    {"LineEndsAreNormalised", invoice("<cbc:Note>a\r\nb\rc\nd</cbc:Note>"), {{"INVomschrijving", "a\nb\nc\nd"}}},
    {"NonAsciiTextAsFound", invoice("<cbc:Note>Ærø – 東京 ✓</cbc:Note>"), {{"INVomschrijving", "Ærø – 東京 ✓"}}},
};
// The text of an element is its first node alone. A comment or child element in front therefore
// gives "", and "before" is all that remains of before, comment, after. Processing instructions do
// not count as nodes, so a Note with nothing else in it is empty and leaves "earlier" in place. A
// Note that starts with a comment is not empty, passes that guard and overwrites "earlier" with
// "". An expected {} in such rows means that the field went back to its initial value, not that it
// was never set.
KESTRILA_FIELD_TABLE(ElementText, kElementTextCases);

// --- Empty elements -----------------------------------------------------------

// An empty element at an unguarded leaf reads as "" or 0.0 (an empty
// attachment: no bytes) and replaces or appends like any value; at a guarded
// leaf it is skipped. Neither shows a message.
const std::vector<FieldCase> kEmptyElementCases = {
    {"HeaderLeavesReplaceWithEmptyText",
     invoice("<cbc:UBLVersionID>2.1</cbc:UBLVersionID><cbc:UBLVersionID/><cbc:ID>A</cbc:ID><cbc:ID></cbc:ID>"
             "<cbc:IssueDate>d</cbc:IssueDate><cbc:IssueDate/><cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode><cbc:InvoiceTypeCode/>"
             "<cbc:TaxPointDate>t</cbc:TaxPointDate><cbc:TaxPointDate/><cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>"
             "<cbc:DocumentCurrencyCode/><cbc:Note>kept</cbc:Note><cbc:Note/>"),
     {{"INVomschrijving", "kept"}}},
    {"AttachmentNameAndBytesReplaceWithNothing",
     invoice("<cac:AdditionalDocumentReference><cbc:ID>a.pdf</cbc:ID><cac:Attachment><cbc:EmbeddedDocumentBinaryObject>QUJD"
             "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference>"
             "<cac:AdditionalDocumentReference><cbc:ID/><cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\"/>"
             "</cac:Attachment></cac:AdditionalDocumentReference>"),
     {}},
    {"LineLeavesAppendEmptyTextAndZero",
     invoice("<cac:InvoiceLine><cbc:ID/><cbc:InvoicedQuantity/><cbc:LineExtensionAmount/><cac:TaxTotal><cbc:TaxAmount/></cac:TaxTotal>"
             "<cac:Item><cbc:Name/></cac:Item><cac:Price><cbc:PriceAmount/><cbc:BaseQuantity/></cac:Price></cac:InvoiceLine>"),
     {{"REGELnr", "[\"\"]"}, {"REGELhoeveelheid", "[0]"}, {"REGELbedrag", "[0]"}, {"REGELbtwbedrag", "[0]"},
      {"REGELitemNaam", "[\"\"]"}, {"REGELitemPrijs", "[0]"}, {"REGELitemHoeveelheid", "[0]"}}},
    {"TotalsReplaceWithZero",
     invoice("<cac:TaxTotal><cbc:TaxAmount>5</cbc:TaxAmount><cbc:TaxAmount/></cac:TaxTotal><cac:LegalMonetaryTotal>"
             "<cbc:TaxExclusiveAmount>1</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount>2</cbc:TaxInclusiveAmount>"
             "<cbc:PayableAmount>3</cbc:PayableAmount><cbc:TaxExclusiveAmount/><cbc:TaxInclusiveAmount/><cbc:PayableAmount/>"
             "</cac:LegalMonetaryTotal>"),
     {}},
    {"SelectedPartyIdentifiersReplaceWithEmptyText",
     invoice("<cac:AccountingSupplierParty><cac:Party><cac:PartyIdentification><cbc:ID schemeAgencyName=\"BTW\">V</cbc:ID>"
             "<cbc:ID schemeAgencyName=\"KVK\">K</cbc:ID></cac:PartyIdentification><cac:PartyIdentification>"
             "<cbc:ID schemeAgencyName=\"BTW\"/><cbc:ID schemeAgencyName=\"KVK\"></cbc:ID></cac:PartyIdentification>"
             "</cac:Party></cac:AccountingSupplierParty>"
             "<cac:AccountingCustomerParty><cac:Party><cac:PartyIdentification><cbc:ID schemeAgencyName=\"BTW\">V</cbc:ID>"
             "<cbc:ID schemeAgencyName=\"KVK\">K</cbc:ID><cbc:ID schemeAgencyName=\"BTW\"/><cbc:ID schemeAgencyName=\"KVK\"/>"
             "</cac:PartyIdentification></cac:Party></cac:AccountingCustomerParty>"),
     {}},
    {"UnselectedEmptyIdentifiersAreNotRead",
     invoice("<cac:AccountingSupplierParty><cac:Party><cac:PartyIdentification><cbc:ID schemeAgencyName=\"BTW\">V</cbc:ID>"
             "<cbc:ID/><cbc:ID schemeAgencyName=\"XYZ\"/></cac:PartyIdentification></cac:Party></cac:AccountingSupplierParty>"),
     {{"LEVvatNR", "V"}}},
};
// Rows that expect {} first set a value and then repeat the element empty; without the first value
// they could not tell replacing from skipping. The guarded leaf here is cbc:Note, whose "kept"
// survives. In arrays an appended empty entry is visible, as [""] or [0] differs from the [] of a
// fresh record, and such entries keep the arrays of a line in step. In the last row an identifier
// with no schemeAgencyName, or with XYZ, leaves "V" untouched.
KESTRILA_FIELD_TABLE(EmptyElement, kEmptyElementCases);

// --- Number conversion ------------------------------------------------------

struct NumberCase
{
    const char *text;
    double expected;
};
// The quotes make leading and trailing white space visible in the output, which matters for rows
// such as the one around 7.5.
void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class NumberConversion : public ::testing::TestWithParam<NumberCase>
{
};

// Sends one text through the complete reader and returns the number it was read as, so the tests
// cover the conversion as the reader applies it. The text is placed in the XML as it stands and
// must not contain "<" or "&", which would change the markup.
double payableAmountOf(const char *text)
{
    const ReadOutcome out = readBytes(QByteArray::fromStdString(
        invoice(std::string("<cac:LegalMonetaryTotal><cbc:PayableAmount>") + text + "</cbc:PayableAmount></cac:LegalMonetaryTotal>")));
    // Conversion is silent: even "abc", which has no number in it, must not produce a message.
    EXPECT_EQ(joined(out.messages), "");
    return out.record.INVbedrag;
}

// The longest prefix of the form [sign] digits [. digits] [exponent] counts;
// no digits gives 0, and so does a value that is not finite.
TEST_P(NumberConversion, TakesTheLongestNumberPrefix)
{
    // EXPECT_DOUBLE_EQ allows for a difference in the last few bits, which decimal input such as
    // 2.5E-2 against 0.025 may show.
    EXPECT_DOUBLE_EQ(payableAmountOf(GetParam().text), GetParam().expected);
}

// Some rows traced: "1,5" stops at the comma and gives 1; "1.2.3" stops at the second point and
// gives 1.2; "1e+" has an exponent without digits, so just the 1 counts; "0x1A" gives the 0 before
// the x. White space in front is skipped, but "- 5" gives 0 because digits must follow the sign
// directly. "1e999" is too large for a double and becomes 0 instead of infinity. Tests are named
// by index, Text0 and onwards, since the texts hold characters that test names do not allow.
INSTANTIATE_TEST_SUITE_P(
    , NumberConversion,
    ::testing::Values(NumberCase{"21.50", 21.5}, NumberCase{"100", 100}, NumberCase{"-3", -3}, NumberCase{"+4.25", 4.25},
                      NumberCase{"00012.50", 12.5}, NumberCase{".5", 0.5}, NumberCase{"5.", 5}, NumberCase{"1e3", 1000},
                      NumberCase{"2.5E-2", 0.025}, NumberCase{"1e", 1}, NumberCase{"1e+", 1}, NumberCase{"12abc", 12},
                      NumberCase{"1,5", 1}, NumberCase{"1.2.3", 1.2}, NumberCase{"1 000", 1}, NumberCase{" \n\t7.5\n ", 7.5},
                      NumberCase{"abc", 0}, NumberCase{"-", 0}, NumberCase{".", 0}, NumberCase{"e5", 0},
                      NumberCase{"- 5", 0}, NumberCase{"EUR 5", 0}, NumberCase{"0x1A", 0}, NumberCase{"inf", 0},
                      NumberCase{"nan", 0}, NumberCase{"1e999", 0}, NumberCase{"-1e999", 0}),
    [](const ::testing::TestParamInfo<NumberCase> &info) { return "Text" + std::to_string(info.index); });

// Switches LC_ALL to a locale that writes decimals with a comma, built into a
// temporary folder when the system has none installed, and back at the end.
class CommaLocale
{
public:
    CommaLocale()
    {
        // A null locale asks for the current setting without changing it. The answer is copied
        // into a std::string, because later setlocale calls may overwrite the buffer behind the
        // returned pointer.
        m_previous = std::setlocale(LC_ALL, nullptr);
        // Systems list the same locale under different spellings, so several are tried and the
        // first with a decimal comma wins. German and French serve as well as Dutch, as the comma
        // is all the test needs.
        for (const char *name : {"nl_NL.UTF-8", "nl_NL.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
            if (activate(name))
                return;
        }
        // Without a folder there is nowhere to build a locale. The constructor then leaves
        // m_active false, and the test skips instead of failing.
        if (!m_dir.isValid())
            return;
        // execute() waits for the tool and returns a negative number when it cannot be started or
        // crashes. A positive exit status is let through, because with -c localedef writes its
        // output in spite of warnings and then exits with such a status. Whether the result is
        // usable is decided by activate().
        const int status = QProcess::execute(QStringLiteral("localedef"),
                                             {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("nl_NL"),
                                              QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                              m_dir.filePath(QStringLiteral("nl_NL.UTF-8"))});
        if (status < 0)
            return;
        const QByteArray oldPath = qgetenv("LOCPATH");
        // The C library searches the folders in LOCPATH for a subfolder with the locale's name, so
        // it is given the temporary folder itself and not the nl_NL.UTF-8 folder inside it.
        qputenv("LOCPATH", QFile::encodeName(m_dir.path()));
        if (!activate("nl_NL.UTF-8"))
            qputenv("LOCPATH", oldPath);
    }
    ~CommaLocale()
    {
        // This runs before the members are destroyed, so the process has left the temporary locale
        // by the time m_dir removes its files.
        std::setlocale(LC_ALL, m_previous.c_str());
        QLocale::setDefault(QLocale::c());
    }
    // A constructor cannot return a result, so callers must ask here before they rely on decimal
    // commas.
    bool active() const { return m_active; }

private:
    bool activate(const char *name)
    {
        // setlocale returns null for a name it does not know and leaves the current locale as it
        // was, so there is nothing to undo on this path.
        if (!std::setlocale(LC_ALL, name))
            return false;
        // That a locale exists does not prove that it writes a comma, so the decimal point
        // actually in force is looked up. If it is something else, the earlier locale is put back
        // and the next name starts from the same state.
        if (std::string(std::localeconv()->decimal_point) != ",") {
            std::setlocale(LC_ALL, m_previous.c_str());
            return false;
        }
        // Qt keeps a default locale of its own beside that of the C library. Switching both means
        // that a conversion relying on either one would be caught by the test.
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        m_active = true;
        return true;
    }

    // Must be filled before the first call of activate(), which falls back to it.
    std::string m_previous;
    // Has to live as long as the locale is in use, since the C library may read the files built in
    // it.
    QTemporaryDir m_dir;
    bool m_active = false;
};

TEST(NumberConversionLocale, CommaDecimalLocaleChangesNothing)
{
    // The locale is switched for as long as this variable exists, so it must be declared before
    // the checks and stay in scope until the last one.
    CommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no locale with a decimal comma available (nor localedef to build one)";
    // Under a decimal point strtod would stop at the comma and return 0. Getting 0.5 proves that
    // the switch took effect; without that the checks below would pass without testing anything.
    ASSERT_EQ(std::strtod("0,5", nullptr), 0.5); // the C library now reads commas
    // A conversion that followed the locale would stop at the point and give 21 here, and would
    // give 1.5 instead of 1 for "1,5" below.
    EXPECT_DOUBLE_EQ(payableAmountOf("21.50"), 21.5);
    EXPECT_DOUBLE_EQ(payableAmountOf("1,5"), 1.0);
    // Sign, point and exponent together: -2.5 times 10 is -25, whereas a reading that stops at the
    // point would give -2.
    EXPECT_DOUBLE_EQ(payableAmountOf("-2.5e1"), -25.0);
}

} // namespace
