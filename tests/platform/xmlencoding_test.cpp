// How the XML layer reads a document's encoding: every registered name of an
// accepted encoding, byte-order marks, bytes that the encoding does not
// define, and positions that count the file's own characters.

#include "platform/xmldocument.h"
#include "platform/xmlencoding.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <string>

using platform::XmlDocument;
using platform::XmlEncoding;
using platform::XmlError;

namespace {

// Builds small XML documents as raw bytes and checks what the parser or the encoding detector
// makes of them. Most tests follow one path: declared() or encoded() produces the bytes,
// textOrError() loads them into a fresh XmlDocument, and the result is one string holding either
// the element's text in UTF-8 or the error message. Since success and failure share that string,
// one table and one comparison can cover both. The last test calls detectXmlEncoding() directly
// and looks at the verdict's fields instead. Tests share no state, so they can run in any order.
std::string str(const QString &s)
{
    return s.toStdString();
}

// The bytes of body go in untouched, so the caller must write them in the encoding that name
// stands for, or deliberately not.
QByteArray declared(const QByteArray &name, const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"" + name + "\"?>\n<r>" + body + "</r>";
}

// The text in a Unicode encoding, with or without a byte-order mark.
QByteArray encoded(QStringConverter::Encoding encoding, const QString &text, bool bom = true)
{
    // Without WriteBom the encoder adds no mark, so the caller decides whether the bytes start
    // with one.
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    // Calling the encoder yields a deferred result; making a QByteArray of it runs the conversion
    // while the encoder still exists.
    return QByteArray(encoder(text));
}

// What the document element's text comes out as, or the error's message.
std::string textOrError(const QByteArray &bytes)
{
    XmlDocument doc;
    XmlError error;
    // The prefix keeps a failure from passing for element text, so a row that expects text cannot
    // be satisfied by an error message.
    if (!doc.load(bytes, &error))
        return "error: " + str(error.message());
    // This reads just the first child, which is enough because the documents expected to load hold
    // a single run of text.
    return doc.documentElement().firstChild().value();
}

TEST(XmlEncoding, EveryRegisteredNameIsReadAsWhatItNames)
{
    struct Row
    {
        const char *name;
        QByteArray body;   // bytes in that encoding
        const char *utf8;  // what it must read as
    };
    // The windows-1252 rows use bytes in the 0x80 to 0x9F range, where it differs from Latin-1.
    // Byte 0x80 must become U+20AC (E2 82 AC) under windows-1252, but U+0080 (C2 80) under
    // ISO-8859-1, so mixing up the two decoders fails here. Byte 0xE9 alone would not show it,
    // being the same letter in both.
    const Row rows[] = {
        {"UTF-8", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"utf-8", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"csUTF8", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"utf8", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"US-ASCII", "cafe", "cafe"},
        {"ascii", "cafe", "cafe"},
        {"ANSI_X3.4-1968", "cafe", "cafe"},
        {"ISO646-US", "cafe", "cafe"},
        {"us", "cafe", "cafe"},
        {"IBM367", "cafe", "cafe"},
        {"cp367", "cafe", "cafe"},
        {"csASCII", "cafe", "cafe"},
        {"iso-ir-6", "cafe", "cafe"},
        {"ISO-8859-1", "caf\xE9", "caf\xC3\xA9"},
        {"iso-8859-1", "caf\xE9", "caf\xC3\xA9"},
        {"ISO_8859-1", "caf\xE9", "caf\xC3\xA9"},
        {"iso-ir-100", "caf\xE9", "caf\xC3\xA9"},
        {"latin1", "caf\xE9", "caf\xC3\xA9"},
        {"LATIN1", "caf\xE9", "caf\xC3\xA9"},
        {"l1", "caf\xE9", "caf\xC3\xA9"},
        {"IBM819", "caf\xE9", "caf\xC3\xA9"},
        {"CP819", "caf\xE9", "caf\xC3\xA9"},
        {"csISOLatin1", "caf\xE9", "caf\xC3\xA9"},
        {"ISO-8859-1", "\x80\x9F", "\xC2\x80\xC2\x9F"}, // C1 controls are characters in XML 1.0
        {"windows-1252", "\x80 \x96 \xE9", "\xE2\x82\xAC \xE2\x80\x93 \xC3\xA9"},
        {"Windows-1252", "\x9F", "\xC5\xB8"},
        {"cp1252", "\x80", "\xE2\x82\xAC"},
        {"cswindows1252", "\x8A", "\xC5\xA0"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The right-hand side is a std::string, so the comparison is by content although row.utf8
        // is a pointer.
        EXPECT_EQ(row.utf8, textOrError(declared(row.name, row.body)));
    }
}

TEST(XmlEncoding, UnicodeEncodingsWithAndWithoutByteOrderMarks)
{
    // The three characters take two, three and four bytes in UTF-8. The last lies above U+FFFF, so
    // in UTF-16 it is a surrogate pair, which the decoder must join into one character.
    const QString body = QStringLiteral("caf\u00E9 \u20AC \U0001F600");
    const std::string utf8 = body.toStdString();
    const auto doc = [&](const char *name) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><r>%2</r>").arg(QLatin1String(name), body);
    };
    const QString undeclared = QStringLiteral("<r>%1</r>").arg(body);
    struct Row
    {
        const char *label;
        QByteArray bytes;
    };
    // The plain name "UTF-16" or "UTF-32" appears with both byte orders, so there the order has to
    // come from the mark or, without one, from how the first characters are laid out. The names
    // ending in LE or BE are paired with bytes in that same order; a disagreement is an error,
    // tested further on.
    const Row rows[] = {
        {"UTF-8 with a mark", encoded(QStringConverter::Utf8, doc("UTF-8"))},
        {"UTF-8 with a mark, no declaration", encoded(QStringConverter::Utf8, undeclared)},
        {"UTF-16LE with a mark", encoded(QStringConverter::Utf16LE, doc("UTF-16"))},
        {"UTF-16BE with a mark", encoded(QStringConverter::Utf16BE, doc("UTF-16"))},
        {"UTF-16LE named, with a mark", encoded(QStringConverter::Utf16LE, doc("UTF-16LE"))},
        {"UTF-16BE named csUTF16BE, with a mark", encoded(QStringConverter::Utf16BE, doc("csUTF16BE"))},
        {"UTF-16 named csUTF16", encoded(QStringConverter::Utf16LE, doc("csUTF16"))},
        {"UTF-16LE without a mark", encoded(QStringConverter::Utf16LE, doc("UTF-16"), false)},
        {"UTF-16BE without a mark", encoded(QStringConverter::Utf16BE, doc("utf-16be"), false)},
        {"UTF-16LE with a mark, no declaration", encoded(QStringConverter::Utf16LE, undeclared)},
        {"UTF-32LE with a mark", encoded(QStringConverter::Utf32LE, doc("UTF-32"))},
        {"UTF-32BE with a mark", encoded(QStringConverter::Utf32BE, doc("UTF-32"))},
        {"UTF-32LE without a mark", encoded(QStringConverter::Utf32LE, doc("UTF-32LE"), false)},
        {"UTF-32BE without a mark", encoded(QStringConverter::Utf32BE, doc("csUTF32BE"), false)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(utf8, textOrError(row.bytes));
    }
}

// Refused with the name lower-cased, and nothing is guessed.
TEST(XmlEncoding, OtherNamesAreUnsupported)
{
    // Several of these are near misses: "ISO-8859-15" begins with an accepted name, "latin-1"
    // differs from "latin1" by a hyphen, and "windows-1252 " has a trailing space. They fail if
    // names are matched by prefix, stripped of punctuation or trimmed.
    for (const char *name : {"Shift_JIS", "ISO-8859-15", "latin-1", "UTF-7", "EBCDIC-US", "x", "windows-1252 "}) {
        SCOPED_TRACE(name);
        XmlDocument doc;
        XmlError error;
        EXPECT_FALSE(doc.load(declared(name, "x"), &error));
        // Column 31 is where the name starts in the text that declared() writes.
        EXPECT_EQ(str(QStringLiteral("Unsupported encoding \"%1\" at line 1, column 31")
                          .arg(QString::fromLatin1(name).toLower())),
                  str(error.message()));
    }
}

// Bytes that are invalid in the declared encoding are an error where they
// stand, counted in the file's own characters; so is a declaration that the
// first bytes contradict.
TEST(XmlEncoding, InvalidBytesAndContradictionsAreErrors)
{
    const char *const incorrect = "encoding specified in XML declaration is incorrect";
    QByteArray utf16 = encoded(QStringConverter::Utf16LE, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                                                          "<r>\n\u00E9\u00E9<a/>x"));
    // D800 in little-endian order is followed by "y" rather than a low surrogate. The length is
    // passed explicitly because the first byte is zero and would otherwise end the string. The
    // rest is encoded without a mark, or U+FEFF would land in the middle of the document.
    QByteArray loneHigh = utf16;
    loneHigh.append("\x00\xD8", 2).append(encoded(QStringConverter::Utf16LE, QStringLiteral("y</r>"), false));
    QByteArray loneLow = utf16;
    loneLow.append("\x00\xDC", 2);
    // The nine characters of "<r>ab</r>" are complete, and the extra byte is half a unit, so the
    // fault is at column 10, after the end of the element.
    QByteArray oddLength = encoded(QStringConverter::Utf16LE, QStringLiteral("<r>ab</r>"));
    oddLength.append('\x3C');
    QByteArray utf32 = encoded(QStringConverter::Utf32LE, QStringLiteral("<r>\n\n  x"));
    QByteArray beyond = utf32;
    beyond.append("\x00\x00\x11\x00", 4);
    QByteArray utf32Surrogate = utf32;
    utf32Surrogate.append("\x00\xD8\x00\x00", 4);
    struct Row
    {
        const char *label;
        QByteArray bytes;
        std::string message;
    };
    const Row rows[] = {
        {"byte above 0x7F in US-ASCII", declared("US-ASCII", "\n caf\xE9"),
         "invalid byte sequence for the encoding \"US-ASCII\" at line 3, column 5"},
        {"unassigned byte in windows-1252", declared("windows-1252", "\n\n x\x81"),
         "invalid byte sequence for the encoding \"windows-1252\" at line 4, column 3"},
        {"each unassigned byte of windows-1252", declared("cp1252", "\x8D\x8F\x90\x9D"),
         "invalid byte sequence for the encoding \"cp1252\" at line 2, column 4"},
        {"UTF-16 high surrogate alone", loneHigh, "invalid byte sequence for the encoding \"UTF-16\" at line 3, column 8"},
        {"UTF-16 low surrogate alone", loneLow, "invalid byte sequence for the encoding \"UTF-16\" at line 3, column 8"},
        {"UTF-16 cut in half", oddLength, "invalid byte sequence for the encoding \"UTF-16LE\" at line 1, column 10"},
        {"UTF-32 beyond U+10FFFF", beyond, "invalid byte sequence for the encoding \"UTF-32LE\" at line 3, column 4"},
        {"UTF-32 surrogate", utf32Surrogate, "invalid byte sequence for the encoding \"UTF-32LE\" at line 3, column 4"},
        {"UTF-16 declared in single bytes", declared("UTF-16", "x"), std::string(incorrect) + " at line 1, column 31"},
        {"UTF-8 declared in UTF-16", encoded(QStringConverter::Utf16LE, QString::fromLatin1(declared("UTF-8", "x"))),
         std::string(incorrect) + " at line 1, column 31"},
        {"Latin-1 declared in UTF-16", encoded(QStringConverter::Utf16BE, QString::fromLatin1(declared("latin1", "x"))),
         std::string(incorrect) + " at line 1, column 31"},
        {"UTF-16BE declared, little-endian mark",
         encoded(QStringConverter::Utf16LE, QString::fromLatin1(declared("UTF-16BE", "x"))),
         std::string(incorrect) + " at line 1, column 31"},
        {"UTF-32 declared in UTF-16", encoded(QStringConverter::Utf16LE, QString::fromLatin1(declared("UTF-32", "x"))),
         std::string(incorrect) + " at line 1, column 31"},
        {"UTF-8 mark, Latin-1 declared", "\xEF\xBB\xBF" + declared("ISO-8859-1", "x"),
         std::string(incorrect) + " at line 1, column 31"},
        // After the mark, U+FEFF is a character, and none may stand before the
        // element; the mark itself is no column.
        {"UTF-16 mark twice", encoded(QStringConverter::Utf16LE, QStringLiteral("\uFEFF<r/>")),
         "not well-formed (invalid token) at line 1, column 1"},
        {"UTF-32 mark twice", encoded(QStringConverter::Utf32BE, QStringLiteral("\uFEFF<r/>")),
         "not well-formed (invalid token) at line 1, column 1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // The messages in the table leave out the prefix that textOrError() adds.
        EXPECT_EQ("error: " + row.message, textOrError(row.bytes));
    }
}

// A fault found by the parser, in a file that is not UTF-8, is placed by
// the file's own lines and characters.
TEST(XmlEncoding, ParserFaultsAreCountedInTheFilesCharacters)
{
    const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<r>\n<a>\u00E9\u00E9\u00E9</b>\n"
                                            "</r>\n");
    const std::string expected = "error: mismatched tag at line 3, column 9";
    EXPECT_EQ(expected, textOrError(document.arg(QStringLiteral("UTF-8")).toUtf8()));
    EXPECT_EQ(expected, textOrError(document.arg(QStringLiteral("ISO-8859-1")).toLatin1()));
    // toLatin1() serves for windows-1252 too, because the accented letter is byte 0xE9 in both.
    EXPECT_EQ(expected, textOrError(document.arg(QStringLiteral("windows-1252")).toLatin1()));
    EXPECT_EQ(expected, textOrError(encoded(QStringConverter::Utf16LE, document.arg(QStringLiteral("UTF-16")))));
    EXPECT_EQ(expected, textOrError(encoded(QStringConverter::Utf16BE, document.arg(QStringLiteral("UTF-16")))));
    EXPECT_EQ(expected, textOrError(encoded(QStringConverter::Utf32LE, document.arg(QStringLiteral("UTF-32")))));
    // Seven lines down in UTF-16, with CR LF line ends.
    const QString longer = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<r>\r\n\r\n\r\n\r\n\r\n  &bad </r>");
    EXPECT_EQ("error: not well-formed (invalid token) at line 7, column 7",
              textOrError(encoded(QStringConverter::Utf16LE, longer)));
}

// A byte-order mark is no character: a fault is placed on the same line and
// column with or without one, whether the parser or the encoding finds it.
TEST(XmlEncoding, AByteOrderMarkIsNoColumn)
{
    struct Fault
    {
        const char *label;
        QString text;          // the document, as characters
        QByteArray tail;       // bytes after it in the encoding, for a fault of the encoding itself
        std::string message;
    };
    struct Encoding
    {
        const char *label;
        QStringConverter::Encoding encoding;
        // Added after "<r>ab", five characters, so it is at column 6. For UTF-8 it is a lead byte
        // followed by "(", which is no continuation byte; for the others it is a lone low
        // surrogate or a value above U+10FFFF.
        QByteArray invalid; // a unit the encoding does not define
    };
    const Encoding encodings[] = {
        {"UTF-8", QStringConverter::Utf8, QByteArray("\xC3\x28", 2)},
        {"UTF-16LE", QStringConverter::Utf16LE, QByteArray("\x00\xDC", 2)},
        {"UTF-16BE", QStringConverter::Utf16BE, QByteArray("\xDC\x00", 2)},
        {"UTF-32LE", QStringConverter::Utf32LE, QByteArray("\x00\x00\x11\x00", 4)},
        {"UTF-32BE", QStringConverter::Utf32BE, QByteArray("\x00\x11\x00\x00", 4)},
    };
    for (const Encoding &e : encodings) {
        // Invalid UTF-8 is expected with the parser's own message, the other encodings with the
        // one that names the encoding. These documents declare nothing, so the name there is the
        // detected one, equal to the label.
        const bool utf8 = e.encoding == QStringConverter::Utf8;
        const std::string invalid = utf8 ? "not well-formed (invalid token)"
                                         : "invalid byte sequence for the encoding \"" + std::string(e.label) + "\"";
        const Fault faults[] = {
            {"bad reference", QStringLiteral("<r>&bad</r>"), {}, "not well-formed (invalid token) at line 1, column 8"},
            {"mismatched tag", QStringLiteral("<r>\u00E9\u00E9</s>"), {}, "mismatched tag at line 1, column 8"},
            {"junk after the element", QStringLiteral("<r/>x"), {}, "junk after document element at line 1, column 5"},
            {"fault on line 2", QStringLiteral("<r>\n&bad</r>"), {}, "not well-formed (invalid token) at line 2, column 5"},
            {"invalid unit", QStringLiteral("<r>ab"), e.invalid, invalid + " at line 1, column 6"},
        };
        for (const Fault &fault : faults) {
            SCOPED_TRACE(std::string(e.label) + ", " + fault.label);
            const QByteArray plain = encoded(e.encoding, fault.text, false) + fault.tail;
            const QByteArray marked = encoded(e.encoding, fault.text, true) + fault.tail;
            // Makes sure the mark was really written; otherwise the two checks below would compare
            // the same document twice.
            ASSERT_NE(plain, marked);
            EXPECT_EQ("error: " + fault.message, textOrError(plain));
            EXPECT_EQ("error: " + fault.message, textOrError(marked));
        }
    }
}

// The encoding is read from the whole declaration, however much white space
// stands between its parts.
TEST(XmlEncoding, ALongDeclarationStillNamesTheEncoding)
{
    // Stands both before "encoding" and after the name, so a reader that looks at a fixed short
    // stretch of the file would miss the name or the end of the declaration.
    const QByteArray wide(5000, ' ');
    const auto longDeclaration = [&](const QByteArray &name, const QByteArray &body) {
        return "<?xml version=\"1.0\"" + wide + "encoding=\"" + name + "\"" + wide + "?>\n<r>" + body + "</r>";
    };
    struct Row
    {
        const char *label;
        QByteArray bytes;
        std::string expected; // the element's text in UTF-8, or the error
    };
    // The name's column is 19 characters of "<?xml version=\"1.0\"", 5000 spaces and ten of
    // "encoding=\"", so 5030. In the look-alike row, C3 A9 would be one letter in UTF-8, but as
    // Latin-1 it is two characters, giving C3 83 C2 A9. A declaration without an end is reported
    // where it begins, not where the file stops.
    const Row rows[] = {
        {"ISO-8859-1", longDeclaration("ISO-8859-1", "caf\xE9"), "caf\xC3\xA9"},
        {"windows-1252", longDeclaration("windows-1252", "\x80"), "\xE2\x82\xAC"},
        // Bytes that happen to be valid UTF-8 are still read as Latin-1.
        {"Latin-1 that looks like UTF-8", longDeclaration("ISO-8859-1", "\xC3\xA9"), "\xC3\x83\xC2\xA9"},
        {"line breaks in the white space", "<?xml version=\"1.0\"" + QByteArray(3000, '\n') + "encoding=\"latin1\"?><r>\xE9</r>",
         "\xC3\xA9"},
        {"UTF-16", encoded(QStringConverter::Utf16LE, QString::fromLatin1(longDeclaration("UTF-16", "x"))), "x"},
        {"unsupported, placed where its name stands", longDeclaration("Shift_JIS", "x"),
         "error: Unsupported encoding \"shift_jis\" at line 1, column 5030"},
        {"contradicted by the first bytes", encoded(QStringConverter::Utf16LE, QString::fromLatin1(longDeclaration("latin1", "x"))),
         "error: encoding specified in XML declaration is incorrect at line 1, column 5030"},
        {"a declaration that never ends", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"" + wide,
         "error: unclosed token at line 1, column 1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.expected, textOrError(row.bytes));
    }
}

TEST(XmlEncoding, DetectionReportsWhatItFound)
{
    // With neither mark nor declaration the answer is UTF-8, and the empty name tells that default
    // apart from a declared UTF-8.
    const platform::XmlEncodingVerdict none = platform::detectXmlEncoding("<r/>");
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(XmlEncoding::Utf8, none.encoding);
    EXPECT_EQ(0, none.bomLength);
    EXPECT_TRUE(none.declaredName.isEmpty());

    // Single quotes, spaces around the equals sign and a line break between the parts are all
    // allowed. The name is reported in the spelling of the file, though it is matched without
    // regard to case.
    const platform::XmlEncodingVerdict spaced =
        platform::detectXmlEncoding("<?xml version = '1.0'\n  encoding = 'Latin1' ?><r/>");
    EXPECT_TRUE(spaced.ok);
    EXPECT_EQ(XmlEncoding::Latin1, spaced.encoding);
    EXPECT_EQ("Latin1", str(spaced.declaredName));

    // A processing instruction whose name starts with "xml" is no declaration.
    const platform::XmlEncodingVerdict stylesheet =
        platform::detectXmlEncoding("<?xml-stylesheet encoding=\"Shift_JIS\"?><r/>");
    EXPECT_TRUE(stylesheet.ok);
    EXPECT_EQ(XmlEncoding::Utf8, stylesheet.encoding);

    // The first two bytes, FF FE, are also the UTF-16LE mark, so the four-byte mark has to win
    // over the shorter one. The length is given because of the zero bytes, and bomLength counts
    // bytes, not characters.
    const platform::XmlEncodingVerdict utf32 = platform::detectXmlEncoding(QByteArray("\xFF\xFE\0\0<\0\0\0", 8));
    EXPECT_TRUE(utf32.ok);
    EXPECT_EQ(XmlEncoding::Utf32LE, utf32.encoding);
    EXPECT_EQ(4, utf32.bomLength);
}

} // namespace
