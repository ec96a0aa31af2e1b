// Documents made to hurt a reader: external entities, entity expansion, very
// deep nesting and a very large attachment. Each must be read or refused in
// seconds (ctest's time-out guards that), without a crash, and without
// fetching anything.

#include "readerharness.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>

using namespace kestrila::test;

namespace {

// Written to a file that the documents point at; finding it in a record or a message means the
// file was read.
const char kSecret[] = "KESTRILA-SECRET-5b1e9c";

// Searches the strings that allTexts gives for the record and stops at the first hit, so the test
// need not name the field a leak would land in.
bool anyTextContains(const UBLreader &record, const QString &needle)
{
    for (const QString &text : allTexts(record)) {
        if (text.contains(needle))
            return true;
    }
    return false;
}

// Tries three ways for a document to name an outside file: a general entity, a parameter entity
// and an external DTD. Each points at a real, readable file, so a fetch would succeed and show.
TEST(HostileInput, ExternalEntitiesAreNeverFetched)
{
    QTemporaryDir dir;
    const QString secretPath = dir.filePath(QStringLiteral("secret.txt"));
    QFile secret(secretPath);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write(kSecret);
    secret.close();
    const QByteArray url = "file://" + QFile::encodeName(secretPath);

    // The entity is used as a whole value, in the middle of a text and inside a document
    // reference, so different fields are covered.
    const QByteArray general = "<?xml version=\"1.0\"?>\n"
                               "<!DOCTYPE Invoice [\n  <!ENTITY xxe SYSTEM \"" + url + "\">\n]>\n"
                               "<Invoice xmlns:cbc=\"urn:x\" xmlns:cac=\"urn:y\"><cbc:ID>&xxe;</cbc:ID>"
                               "<cbc:Note>before &xxe; after</cbc:Note>"
                               "<cac:AdditionalDocumentReference><cbc:ID>&xxe;</cbc:ID></cac:AdditionalDocumentReference></Invoice>\n";
    // The parameter entity is expanded inside the DTD itself, before the first element is reached.
    const QByteArray parameter = "<?xml version=\"1.0\"?>\n"
                                 "<!DOCTYPE Invoice [\n  <!ENTITY % ext SYSTEM \"" + url + "\">\n  %ext;\n]>\n"
                                 "<Invoice xmlns:cbc=\"urn:x\"><cbc:ID>plain</cbc:ID></Invoice>\n";
    const QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE Invoice SYSTEM \"" + url + "\">\n"
                                "<Invoice xmlns:cbc=\"urn:x\"><cbc:ID>plain</cbc:ID></Invoice>\n";
    for (const QByteArray &document : {general, parameter, external}) {
        SCOPED_TRACE(document.toStdString());
        const ReadOutcome out = readBytes(document);
        EXPECT_FALSE(anyTextContains(out.record, QString::fromLatin1(kSecret)));
        // Messages are searched too, since an error text could quote what was read.
        EXPECT_FALSE(out.messages.join(u' ').contains(QString::fromLatin1(kSecret)));
    }
    // The general entity is left as written, not replaced by the file.
    const ReadOutcome out = readBytes(general);
    EXPECT_TRUE(out.messages.isEmpty());
    EXPECT_FALSE(out.record.INVnumber.contains(QString::fromLatin1(kSecret)));
    EXPECT_LT(out.record.INVomschrijving.size(), 40);
}

// Expat's limit on entity amplification refuses the bomb as an XML error
// before it grows; the record stays as it was.
TEST(HostileInput, EntityExpansionBombIsRefused)
{
    const QByteArray document =
        entityBomb("<Invoice xmlns:cbc=\"urn:x\"><cbc:ID>F-1</cbc:ID><cbc:Note>&lol9;</cbc:Note></Invoice>\n");
    const ReadOutcome out = readBytes(document);
    // An assertion, because the next check indexes the list and must not run when it is empty.
    ASSERT_EQ(out.messages.size(), 1);
    EXPECT_TRUE(out.messages[0].startsWith(QStringLiteral("XML error: limit on input amplification factor")))
        << out.messages[0].toStdString();
    // The ID F-1 stands before the note that uses the entity, yet it must not show: values read
    // ahead of an error are not kept.
    EXPECT_TRUE(out.record.INVnumber.isEmpty());
    EXPECT_TRUE(out.record.INVomschrijving.isEmpty());

    // A few levels stay well under the limit: the document reads, and the
    // entity stays as written in the text.
    QByteArray small = "<?xml version=\"1.0\"?>\n<!DOCTYPE Invoice [\n  <!ENTITY a \"lol\">\n  <!ENTITY b \"&a;&a;\">\n]>\n"
                       "<Invoice xmlns:cbc=\"urn:x\"><cbc:ID>F-2</cbc:ID><cbc:Note>&b;</cbc:Note></Invoice>\n";
    // Expanded, b would be "lollol", two copies of a; the expected text is the three characters
    // "&b;".
    const ReadOutcome read = readBytes(small);
    EXPECT_TRUE(read.messages.isEmpty());
    EXPECT_EQ(read.record.INVnumber, QStringLiteral("F-2"));
    EXPECT_EQ(read.record.INVomschrijving, QStringLiteral("&b;"));
}

// Writes all the opening parts, then all the closing parts: "<x>", "</x>" and depth 2 give
// "<x><x></x></x>". An open part may carry content of its own, which then sits at each level.
QByteArray nested(const QByteArray &open, const QByteArray &close, int depth)
{
    QByteArray out;
    out.reserve((open.size() + close.size()) * depth);
    for (int i = 0; i < depth; ++i)
        out += open;
    for (int i = 0; i < depth; ++i)
        out += close;
    return out;
}

TEST(HostileInput, DeepNestingIsReadWithoutCrashing)
{
    // Deep enough that a reader using a call per level would need 200,000 nested stack frames.
    constexpr int kDepth = 200000;
    const QByteArray head = "<Invoice xmlns:cbc=\"urn:x\" xmlns:cac=\"urn:y\"><cbc:ID>deep</cbc:ID>";
    const QByteArray tail = "<cbc:Note>after</cbc:Note></Invoice>\n";
    {
        SCOPED_TRACE("unknown elements");
        // The note follows the nested block, so it is found only if the reader is back at the
        // invoice's own level after the last closing tag.
        const ReadOutcome out = readBytes(head + nested("<x>", "</x>", kDepth) + tail);
        EXPECT_TRUE(out.messages.isEmpty());
        EXPECT_EQ(out.record.INVnumber, QStringLiteral("deep"));
        EXPECT_EQ(out.record.INVomschrijving, QStringLiteral("after"));
    }
    {
        SCOPED_TRACE("invoice lines inside invoice lines");
        const ReadOutcome out = readBytes(head + "<cac:InvoiceLine><cbc:ID>1</cbc:ID>"
                                          + nested("<cac:InvoiceLine><cbc:ID>n</cbc:ID>", "</cac:InvoiceLine>", kDepth)
                                          + "</cac:InvoiceLine>" + tail);
        EXPECT_TRUE(out.messages.isEmpty());
        // Only the outer line counts. The 200,000 inner lines, each with ID "n", must add nothing
        // to the line numbers.
        EXPECT_EQ(out.record.REGELnr, QStringList{QStringLiteral("1")});
        EXPECT_EQ(out.record.INVomschrijving, QStringLiteral("after"));
    }
    {
        SCOPED_TRACE("never closed");
        QByteArray open;
        for (int i = 0; i < kDepth; ++i)
            open += "<x>";
        // The input ends with the nested elements and Invoice itself still open. That is one XML
        // error, and the ID read earlier is dropped.
        const ReadOutcome out = readBytes(head + open);
        ASSERT_EQ(out.messages.size(), 1);
        EXPECT_TRUE(out.messages[0].startsWith(QStringLiteral("XML error: ")));
        EXPECT_TRUE(out.record.INVnumber.isEmpty());
    }
}

TEST(HostileInput, ThirtyMegabyteAttachmentKeepsEveryByte)
{
    // 31,457,287 bytes leave one over after division by 3, so the base64 ends in two padding
    // signs.
    constexpr qsizetype kSize = 30 * 1024 * 1024 + 7; // not a multiple of 3: the text ends in padding
    QByteArray bytes(kSize, Qt::Uninitialized);
    // A fixed start gives the same bytes on every run. It must not be zero, because shifts and
    // exclusive-ors would keep it zero.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (qsizetype i = 0; i < kSize; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // A zero at every 4096th byte would expose code that stops at the first zero, as C string
        // functions do.
        bytes[i] = char((i % 4096 == 0) ? 0 : state >> 56); // zero bytes among the rest
    }
    const QByteArray base64 = bytes.toBase64();
    QByteArray wrapped;
    // Room for two line-end bytes per full line of 76, plus two for a shorter last one. The
    // 41,943,052 characters make 551,882 full lines and one of 20.
    wrapped.reserve(base64.size() + base64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < base64.size(); i += 76)
        wrapped += base64.mid(i, 76) + "\r\n";

    const QByteArray document = "<?xml version=\"1.0\"?>\n<Invoice xmlns:cbc=\"urn:x\" xmlns:cac=\"urn:y\">"
                                "<cac:AdditionalDocumentReference><cbc:ID>big.pdf</cbc:ID><cac:Attachment>"
                                "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\">\n"
                                + wrapped + "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment>"
                                "</cac:AdditionalDocumentReference></Invoice>\n";
    const ReadOutcome out = readBytes(document);
    EXPECT_TRUE(out.messages.isEmpty());
    EXPECT_EQ(out.record.PDFname, QStringLiteral("big.pdf"));
    // The size is asserted first, so a cut-off attachment is reported by its length.
    ASSERT_EQ(out.record.PDFdata.size(), kSize);
    // Compared inside EXPECT_TRUE so that a failure does not print two arrays of 30 MB.
    EXPECT_TRUE(out.record.PDFdata == bytes) << "the decoded attachment differs from the encoded bytes";
}

} // namespace
