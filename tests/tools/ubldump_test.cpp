// ubl-dump prints what the reader makes of a file as one JSON object: the
// record's fields in declaration order (the source file left out), then the
// messages the reader showed. These tests run the built tool.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// KESTRILA_TEST_DATA must be a string literal supplied by the build, because the compiler joins it
// to "/model".
const QString kData = QStringLiteral(KESTRILA_TEST_DATA "/model");

// The record's fields in declaration order, without the source file.
const QStringList kFieldOrder = {
    "UBLdata", "UBLversie", "INVnumber", "INVdate", "INVtaxDate", "INVtype", "INVcurrency", "LEVname", "LEVPAstreet",
    "LEVPAnumber", "LEVPAcity", "LEVPAzipcode", "LEVPAcountrycode", "LEVPAcountryname", "LEVvatNR", "LEVkvkNR",
    "LEVphone", "LEVfax", "LEVemail", "LEVPApostbox", "LEVVLstreet", "LEVVLcity", "LEVVLnumber", "LEVVLcountrycode",
    "LEVVLcountryname", "DEBname", "DEBemail", "DEBfax", "DEBvatNR", "DEBkvkNR", "DEBPAcity", "DEBPAcountrycode",
    "DEBPAcountryname", "DEBPAnumber", "DEBPApostbox", "DEBPAstreet", "DEBPAzipcode", "DEBphone", "DEBFLcity",
    "DEBFLstreet", "DEBFLcountrycode", "DEBFLnumber", "DEBFLcountryname", "PDFname", "PDFdata", "BETAALwijze",
    "BETAALdatum", "BETAALinstructie", "BETAALrekening", "BETAALrekeningBIC", "BETAALvoorwaarden", "BTWtotaal",
    "BTWSUBgrondslag", "BTWSUBbedrag", "BTWSUBpercentage", "BTWSUBnaam", "INVexclusiefBTW", "INVinclusiefBTW",
    "INVbedrag", "REGELnr", "REGELhoeveelheid", "REGELbedrag", "REGELbtwbedrag", "REGELbtwpercentage", "REGELbtwnaam",
    "REGELitemomschrijving", "REGELitemNaam", "REGELitemInfo", "REGELitemLEVNR", "REGELitemPrijs",
    "REGELitemHoeveelheid", "LEVcontactPachternaam", "DEBFLzipcode", "LEVVLzipcode", "INVleverdatum", "DEBnummer",
    "LEVwebsite", "DEBIBAN", "DEBcontactperson", "LEVcontactpersoon", "INVomschrijving", "INVperiodeStart",
    "INVperiodeEinde",
};
// These three lists sort the fields by JSON type. A name found in none of them, PDFdata apart, is
// expected to be a string, so a new field that is not a text needs an entry here as well as in
// kFieldOrder.
const QStringList kAmounts = {"BTWtotaal", "INVexclusiefBTW", "INVinclusiefBTW", "INVbedrag"};
const QStringList kNumberArrays = {"BTWSUBgrondslag", "BTWSUBbedrag", "BTWSUBpercentage", "REGELhoeveelheid",
                                   "REGELbedrag", "REGELbtwbedrag", "REGELbtwpercentage", "REGELitemPrijs",
                                   "REGELitemHoeveelheid"};
// REGELnr belongs here: line numbers are expected as JSON strings, not as numbers.
const QStringList kTextArrays = {"BETAALrekening", "BETAALrekeningBIC", "BTWSUBnaam", "REGELnr", "REGELbtwnaam",
                                 "REGELitemomschrijving", "REGELitemNaam", "REGELitemInfo", "REGELitemLEVNR"};

// One run of the tool: the raw output serves the check on key order, the parsed object the checks
// on values.
struct Dump
{
    int exitCode = -1;
    QByteArray out;
    QJsonObject json;
};

// Runs the tool on one path and parses its standard output. The checks are EXPECT rather than
// ASSERT because gtest's ASSERT macros return without a value and cannot be used in a function
// that returns one. After a failure the caller therefore goes on, possibly with an empty object.
Dump dump(const QString &path)
{
    Dump result;
    QProcess process;
    process.start(QStringLiteral(UBL_DUMP), {path});
    // False after 60 seconds or when the tool could not be started, so a hanging tool fails the
    // test instead of blocking it for good.
    EXPECT_TRUE(process.waitForFinished(60000));
    // A crash is reported through the exit status; the exit code means something only after a
    // normal exit.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << result.out.toStdString();
    EXPECT_TRUE(document.isObject());
    result.json = document.object();
    return result;
}

// The keys of the top-level object in the order they are written (a parsed
// QJsonObject sorts them).
QStringList topLevelKeys(const QByteArray &text)
{
    // A small scanner that reads a key, skips its value by counting brackets, and repeats. For
    // {"a":{"b":1},"c":[2,3]} it gives a and c: the inner b is passed over at depth 1, and the
    // comma inside the array does not end the value. It checks no syntax itself and expects
    // well-formed JSON.
    QStringList keys;
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && QByteArrayView(" \t\r\n").contains(text[i]))
            ++i;
    };
    // Starts with i on the opening quote and leaves it just past the closing one. A backslash
    // takes the next character along, so an escaped quote does not end the string. Wrapping the
    // raw text as a one-element array lets Qt decode the escapes.
    const auto readString = [&] {
        QByteArray raw = "\"";
        for (++i; i < text.size() && text[i] != '"'; ++i) {
            raw += text[i];
            if (text[i] == '\\')
                raw += text[++i];
        }
        ++i;
        return QJsonDocument::fromJson("[" + raw + "\"]").array().at(0).toString();
    };
    skipSpace();
    if (i >= text.size() || text[i] != '{')
        return keys;
    ++i;
    while (i < text.size()) {
        skipSpace();
        if (text[i] == '}')
            break;
        keys.append(readString());
        skipSpace();
        ++i; // ':'
        int depth = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                readString();
                // readString() already stands past the closing quote, and the loop adds one more;
                // without this step the comma or bracket after a string would be missed.
                --i;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                // A closing bracket at depth 0 belongs to the top-level object, so the last value
                // ends here and the outer loop stops on the same character.
                if (depth == 0)
                    break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        if (i < text.size() && text[i] == ',')
            ++i;
    }
    return keys;
}

QStringList expectedKeys()
{
    return kFieldOrder + QStringList{QStringLiteral("messages")};
}

TEST(UblDump, WritesEveryFieldInDeclarationOrderWithItsType)
{
    const Dump d = dump(kData + QStringLiteral("/full-invoice.xml"));
    EXPECT_EQ(d.exitCode, 0);
    EXPECT_EQ(topLevelKeys(d.out), expectedKeys());
    EXPECT_EQ(d.json.size(), expectedKeys().size());
    EXPECT_FALSE(d.json.contains(QStringLiteral("UBLfile")));

    // Comparing with an empty string also proves that the key exists, since value() gives an
    // undefined value for a missing key. UBLdata is expected to be empty even for a filled
    // invoice.
    EXPECT_EQ(d.json.value(QStringLiteral("UBLdata")), QJsonValue(QString()));
    EXPECT_EQ(d.json.value(QStringLiteral("INVnumber")), QJsonValue(QStringLiteral("F2024-0042")));
    EXPECT_EQ(d.json.value(QStringLiteral("LEVVLcountryname")), QJsonValue(QStringLiteral("België")));

    // The attachment: "%PDF-1.4\n%âãÏÓ\n" then 00 01 ff, as size and SHA-256.
    const QByteArray attachment = QByteArray::fromHex("255044462d312e340a25e2e3cfd30a0001ff");
    const QJsonObject pdf = d.json.value(QStringLiteral("PDFdata")).toObject();
    // keys() returns sorted names, so this checks which keys are there, not the order in which
    // they were written.
    EXPECT_EQ(pdf.keys(), QStringList({"sha256", "size"}));
    // 9 bytes for the first line, 6 for the second and 3 binary ones make 18. The zero byte among
    // them shows that the data is not cut off as a C string would be.
    EXPECT_EQ(pdf.value(QStringLiteral("size")), QJsonValue(18));
    EXPECT_EQ(pdf.value(QStringLiteral("sha256")).toString().toLatin1(),
              QCryptographicHash::hash(attachment, QCryptographicHash::Sha256).toHex());

    // Paired by index with kAmounts, so both must keep the same order: 123.33 without tax plus
    // 23.1 tax gives the 146.43 in third place.
    const double amounts[] = {23.1, 123.33, 146.43, 100};
    for (int k = 0; k < kAmounts.size(); ++k) {
        const QJsonValue amount = d.json.value(kAmounts[k]);
        EXPECT_TRUE(amount.isDouble()) << kAmounts[k].toStdString();
        EXPECT_DOUBLE_EQ(amount.toDouble(), amounts[k]) << kAmounts[k].toStdString();
    }
    // The sample invoice yields two entries in each of these arrays; changing the number of its
    // lines or tax groups affects this check and the one on the text arrays.
    for (const QString &name : kNumberArrays) {
        const QJsonValue array = d.json.value(name);
        EXPECT_TRUE(array.isArray()) << name.toStdString();
        EXPECT_EQ(array.toArray().size(), 2) << name.toStdString();
        for (const QJsonValue &entry : array.toArray())
            EXPECT_TRUE(entry.isDouble()) << name.toStdString();
    }
    for (const QString &name : kTextArrays) {
        const QJsonValue array = d.json.value(name);
        EXPECT_TRUE(array.isArray()) << name.toStdString();
        EXPECT_EQ(array.toArray().size(), 2) << name.toStdString();
        for (const QJsonValue &entry : array.toArray())
            EXPECT_TRUE(entry.isString()) << name.toStdString();
    }
    // 4.666 must come through with all three decimals, not rounded to cents.
    EXPECT_EQ(d.json.value(QStringLiteral("REGELitemPrijs")).toArray(), QJsonArray({25, 4.666}));
    EXPECT_EQ(d.json.value(QStringLiteral("BTWSUBnaam")).toArray(), QJsonArray({"Hoog tarief", "Laag tarief"}));
    for (const QString &name : kFieldOrder) {
        // What remains must be text. A missing key fails too, because an undefined value is not a
        // string.
        if (name != QStringLiteral("PDFdata") && !kAmounts.contains(name) && !kNumberArrays.contains(name)
            && !kTextArrays.contains(name)) {
            EXPECT_TRUE(d.json.value(name).isString()) << name.toStdString();
        }
    }
    EXPECT_EQ(d.json.value(QStringLiteral("messages")), QJsonValue(QJsonArray()));
}

// A record that nothing filled: empty texts, zero amounts, empty arrays and
// an attachment of no bytes.
void expectInitialRecord(const QJsonObject &json)
{
    for (const QString &name : kFieldOrder) {
        const QJsonValue value = json.value(name);
        if (name == QStringLiteral("PDFdata")) {
            EXPECT_EQ(value.toObject().value(QStringLiteral("size")), QJsonValue(0));
            // No bytes still have a SHA-256 digest, so the tool must write the full hash here, not
            // an empty text.
            EXPECT_EQ(value.toObject().value(QStringLiteral("sha256")).toString().toLatin1(),
                      QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256).toHex());
        } else if (kAmounts.contains(name)) {
            EXPECT_EQ(value, QJsonValue(0)) << name.toStdString();
        } else if (kNumberArrays.contains(name) || kTextArrays.contains(name)) {
            EXPECT_EQ(value, QJsonValue(QJsonArray())) << name.toStdString();
        } else {
            EXPECT_EQ(value, QJsonValue(QString())) << name.toStdString();
        }
    }
}

TEST(UblDump, MalformedFileListsTheXmlErrorAndExitsWithZero)
{
    const Dump d = dump(kData + QStringLiteral("/truncated.xml"));
    EXPECT_EQ(d.exitCode, 0);
    EXPECT_EQ(topLevelKeys(d.out), expectedKeys());
    const QJsonArray messages = d.json.value(QStringLiteral("messages")).toArray();
    // Stops the test when the count is wrong, because the lines below index the first message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].toString().startsWith(QStringLiteral("XML error: "))) << messages[0].toString().toStdString();
    EXPECT_TRUE(messages[0].toString().contains(QStringLiteral(" at line "))) << messages[0].toString().toStdString();
    // Whatever was read before the error must not show up in the record.
    expectInitialRecord(d.json);
}

TEST(UblDump, MissingFileGivesAnEmptyRecordAndNoMessage)
{
    // The directory is new and empty, so the path inside it is certain not to exist.
    QTemporaryDir dir;
    const Dump d = dump(dir.filePath(QStringLiteral("absent.xml")));
    EXPECT_EQ(d.exitCode, 0);
    EXPECT_EQ(d.json.value(QStringLiteral("messages")), QJsonValue(QJsonArray()));
    expectInitialRecord(d.json);
}

TEST(UblDump, TextsWithQuotesAndControlCharactersStayValidJson)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("escapes.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // XML turns &#9; and &#10; into a real tab and line feed, which JSON allows in a string only
    // in escaped form; dump() fails on the parse otherwise. The character in the ID lies above
    // U+FFFF, so it takes four bytes in UTF-8 and a surrogate pair in a QString.
    file.write("<Invoice xmlns:cbc=\"urn:x\"><cbc:Note>quote \" backslash \\ tab&#9;line&#10;slash / \xc3\xa9 \xe2\x82\xac"
               "</cbc:Note><cbc:ID>&#x1F4C4;</cbc:ID></Invoice>");
    // Flushes the buffered text to disk before the separate process opens the file.
    file.close();
    const Dump d = dump(path);
    EXPECT_EQ(d.exitCode, 0);
    EXPECT_EQ(d.json.value(QStringLiteral("INVomschrijving")).toString(),
              QStringLiteral("quote \" backslash \\ tab\tline\nslash / é €"));
    EXPECT_EQ(d.json.value(QStringLiteral("INVnumber")).toString(), QString::fromUtf8("\xf0\x9f\x93\x84"));
}

} // namespace
