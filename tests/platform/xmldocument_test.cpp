// The XML document layer: node kinds, names and values as the reader sees
// them, and what a failed load reports.

#include "platform/xmldocument.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>

using platform::XmlDocument;
using platform::XmlError;
using platform::XmlNode;

namespace {

// Writes bytes to a file in a fresh temporary folder.
class TempFile
{
public:
    // Creates the folder, then writes the bytes unchanged into it. The QFile is a local, so it is
    // closed and flushed before the constructor returns and a loader can open the path at once.
    explicit TempFile(const QByteArray &bytes, const char *name = "doc.xml")
        : m_path(m_dir.filePath(QString::fromLatin1(name)))
    {
        QFile file(m_path);
        // A short write counts as a failure too. ADD_FAILURE records it without returning, because
        // the ASSERT macros use a return statement that a constructor does not accept; the test
        // then runs on and still ends as failed.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << m_path.toStdString();
    }
    // The path is good only while this object lives, since the folder and its file are removed
    // with m_dir.
    const QString &path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

private:
    // Must stay declared before m_path. Members are initialised in declaration order, and the
    // initialiser of m_path calls m_dir.filePath().
    QTemporaryDir m_dir;
    QString m_path;
};

// Gives gtest a std::string in UTF-8, which it prints readably when a comparison fails.
std::string str(const QString &s)
{
    return s.toStdString();
}

TEST(XmlDocument, NamesAreQualifiedAsWritten)
{
    XmlDocument doc;
    // Two prefixes, cbc and other, are bound to the same URI, and cac is bound to none. The load
    // must still succeed, so a prefix is plain text in the name here: it is neither resolved nor
    // required to be declared.
    ASSERT_TRUE(doc.load("<?xml version=\"1.0\"?>\n"
                         "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"\n"
                         "         xmlns:cbc=\"urn:cbc\" xmlns:other=\"urn:cbc\">\n"
                         "  <cbc:ID>F-1</cbc:ID>\n"
                         "  <other:ID>F-2</other:ID>\n"
                         "  <IssueDate>2024-01-31</IssueDate>\n"
                         "  <cac:Unbound/>\n"
                         "</Invoice>\n",
                         nullptr));
    const XmlNode root = doc.documentElement();
    ASSERT_TRUE(root);
    EXPECT_STREQ("Invoice", root.name());
    ASSERT_EQ(4, root.childCount()); // white space between elements is no node

    const char *const names[] = {"cbc:ID", "other:ID", "IssueDate", "cac:Unbound"};
    const char *const texts[] = {"F-1", "F-2", "2024-01-31", ""};
    int i = 0;
    // Walks the siblings while i follows along, so the same child is reached both by nextSibling()
    // and by childAt(i), and both routes must agree on the order.
    for (XmlNode c = root.firstChild(); c; c = c.nextSibling(), ++i) {
        // Stops the test before names[i] and texts[i] are read past their end, should the walk
        // give more than four nodes.
        ASSERT_LT(i, 4);
        EXPECT_STREQ(names[i], c.name());
        EXPECT_TRUE(c.hasName(names[i]));
        // For cac:Unbound there is no child at all: firstChild() gives a null node, whose value is
        // the empty string, so the chained call needs no check in between.
        EXPECT_STREQ(texts[i], c.firstChild().value());
        EXPECT_STREQ(names[i], root.childAt(i).name());
        EXPECT_STREQ("", c.value()); // an element has no value of its own
    }
    // Catches a walk that ends early, which the checks inside the loop would not notice.
    EXPECT_EQ(4, i);
    // The local part alone, another letter case and an added prefix are each a different name.
    EXPECT_FALSE(root.childAt(0).hasName("ID"));
    EXPECT_FALSE(root.childAt(0).hasName("cbc:id"));
    EXPECT_FALSE(root.childAt(2).hasName("cbc:IssueDate"));
}

TEST(XmlDocument, ChildAtOutsideTheRangeGivesANullNode)
{
    XmlDocument doc;
    // The element a, the text, the comment and the element b are four children, so the valid
    // indexes are 0 to 3 and 4 is the first one outside. Unlike a processing instruction, a
    // comment does count as a node.
    ASSERT_TRUE(doc.load("<r><a/>text<!--c--><b/></r>", nullptr));
    const XmlNode root = doc.documentElement();
    ASSERT_EQ(4, root.childCount());
    for (int index : {-1000000, -1, 4, 5, 1000000}) {
        const XmlNode none = root.childAt(index);
        // A null node must answer every accessor with an empty result. The reader can then chain
        // calls such as firstChild().value() without testing each step.
        EXPECT_FALSE(none) << index;
        EXPECT_STREQ("", none.name());
        EXPECT_STREQ("", none.value());
        EXPECT_EQ(0, none.childCount());
        EXPECT_FALSE(none.firstChild());
        EXPECT_FALSE(none.nextSibling());
        EXPECT_FALSE(none.childAt(0));
        EXPECT_FALSE(none.hasAttribute("x"));
        EXPECT_STREQ("", none.attribute("x"));
    }
    // The ends of real lists give null nodes as well: b is the last child, and a has no children.
    EXPECT_FALSE(root.childAt(3).nextSibling());
    EXPECT_EQ(0, root.childAt(0).childCount());
    EXPECT_FALSE(root.childAt(0).firstChild());
}

// What the first child of an element is, for every content an element holds.
TEST(XmlDocument, FirstChildKindsAndValues)
{
    struct Case
    {
        const char *element;
        bool hasChild;
        // True for character data, whether it was written plainly or as a CDATA section.
        bool childIsText;
        // Empty for text, for a comment and for no child at all; the two flags above tell text and
        // a missing child apart.
        const char *childName;
        const char *value; // value of the first child
        // Counts text, elements and comments alike: x<y/>z gives 3, and a comment followed by 100
        // gives 2.
        int childCount;
    };
    // The rows differ in small ways that matter to a reader of values. An empty CDATA section
    // still makes a text child, while <e></e> has none. A comment before the text makes the first
    // child a non-text node with an empty value, so 100 is not found there; a processing
    // instruction before 7 leaves no trace.
    const Case cases[] = {
        {"<e>21.50</e>", true, true, "", "21.50", 1},
        {"<e> padded \n</e>", true, true, "", " padded \n", 1},
        {"<e>   </e>", true, true, "", "   ", 1},           // white space kept when it is all there is
        {"<e>\r\n\t</e>", true, true, "", "\n\t", 1},         // end of line normalised
        {"<e> <x/> </e>", true, false, "x", "", 1},           // ... and dropped beside an element
        {"<e></e>", false, false, "", "", 0},
        {"<e/>", false, false, "", "", 0},
        {"<e><!--note-->100</e>", true, false, "", "", 2},    // a comment comes first: no text
        {"<e><![CDATA[a<b>&amp;]]></e>", true, true, "", "a<b>&amp;", 1},
        {"<e><![CDATA[]]></e>", true, true, "", "", 1},
        {"<e><?pi data?>7</e>", true, true, "", "7", 1},      // a PI is no node
        {"<e><?pi data?></e>", false, false, "", "", 0},
        {"<e>a &amp; b &lt;&#x41;&#66;</e>", true, true, "", "a & b <AB", 1},
        {"<e>x<y/>z</e>", true, true, "", "x", 3},
        {"<e><y>inner</y>tail</e>", true, false, "y", "", 2},
        {"<e>\xC3\xA9t\xC3\xA9</e>", true, true, "", "\xC3\xA9t\xC3\xA9", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.element);
        XmlDocument doc;
        // The wrapper r has no white space around the element, so its first child is the element
        // under test.
        ASSERT_TRUE(doc.load(QByteArray("<r>") + c.element + "</r>", nullptr));
        const XmlNode e = doc.documentElement().firstChild();
        ASSERT_STREQ("e", e.name());
        const XmlNode first = e.firstChild();
        // Needed beside the value check, because an empty value alone does not tell a missing
        // child from a comment or an empty CDATA section.
        EXPECT_EQ(c.hasChild, bool(first));
        EXPECT_EQ(c.childIsText, first.isText());
        EXPECT_STREQ(c.childName, first.name());
        EXPECT_STREQ(c.value, first.value());
        EXPECT_EQ(c.childCount, e.childCount());
    }
}

TEST(XmlDocument, AttributesAreLookedUpByTheirExactName)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.load("<r xmlns:x=\"urn:x\">"
                         "<cbc:ID schemeAgencyName=\"BTW\" x:schemeID=\"NL\" empty=\"\" esc=\"a&amp;b&#10;c\" lf=\"a\nb\">1</cbc:ID>"
                         "</r>",
                         nullptr));
    const XmlNode id = doc.documentElement().firstChild();
    EXPECT_TRUE(id.hasAttribute("schemeAgencyName"));
    EXPECT_STREQ("BTW", id.attribute("schemeAgencyName"));
    EXPECT_FALSE(id.hasAttribute("schemeagencyname"));
    EXPECT_FALSE(id.hasAttribute("schemeAgency"));
    // The attribute is stored under x:schemeID, prefix included, so the local part alone does not
    // find it.
    EXPECT_FALSE(id.hasAttribute("schemeID"));
    EXPECT_TRUE(id.hasAttribute("x:schemeID"));
    EXPECT_STREQ("NL", id.attribute("x:schemeID"));
    // attribute() gives an empty string both here and for a missing name. Code that must tell the
    // two apart has to ask hasAttribute().
    EXPECT_TRUE(id.hasAttribute("empty"));
    EXPECT_STREQ("", id.attribute("empty"));
    EXPECT_STREQ("a&b\nc", id.attribute("esc")); // a character reference stays
    EXPECT_STREQ("a b", id.attribute("lf"));      // a literal line break is a blank
    EXPECT_FALSE(id.hasAttribute("missing"));
    EXPECT_STREQ("", id.attribute("missing"));
    EXPECT_FALSE(id.firstChild().hasAttribute("schemeAgencyName")); // a text node has none
}

// A document that is not well-formed fails with a description and the line
// and column where the parser stopped, from memory and from a file alike.
TEST(XmlDocument, LoadFailuresTellWhereTheyStopped)
{
    struct Case
    {
        const char *bytes;
        int line; // -1: not pinned down here
        int column;
    };
    const Case cases[] = {
        // A start tag left unclosed on line 3.
        {"<Invoice>\n  <cbc:ID>1</cbc:ID>\n  <cbc:Note <cbc:ID>\n</Invoice>\n", 3, 13},
        // An end tag that does not match, on line 3 ...
        {"<Invoice>\n  <cbc:ID>1</cbc:ID>\n  <cbc:Note>x</cbc:Nte>\n</Invoice>\n", 3, 16},
        // ... and an element left open, found at the next end tag.
        {"<Invoice>\n  <cbc:ID>1</cbc:ID>\n  <cbc:Note>open\n</Invoice>\n", 4, 3},
        {"<r>\n<a b=\"1></a>\n</r>", 2, 7},
        {"<r>\n\n\n\n  <a></b>", 5, 8},
        {"<r><a>x</a>\n</r>\n<", 3, 1},
        {"<r><!DOCTYPE x></r>", 1, 4},
        {"<r>", 1, 3},
        {"<r", 1, 2},
        {"not xml at all", -1, -1},
        {"<!-- only a comment -->", 1, 23},
        {"\n\n   ", 3, 3},
        {"<a/><b/>", -1, -1},
        {"<Invoice/>\n<Invoice/>\n", -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        // A new document and error for each row, so nothing from an earlier row can satisfy the
        // checks.
        XmlDocument fromMemory;
        XmlError memoryError;
        EXPECT_FALSE(fromMemory.load(c.bytes, &memoryError));
        EXPECT_FALSE(memoryError.description.isEmpty());
        // A failed load must not leave a partly built tree behind.
        EXPECT_FALSE(fromMemory.documentElement());
        // Rows marked -1 skip only the exact numbers; further down, their memory and file
        // positions must still agree.
        if (c.line >= 0) {
            EXPECT_EQ(c.line, memoryError.line);
            EXPECT_EQ(c.column, memoryError.column);
            EXPECT_TRUE(memoryError.message().contains(QStringLiteral(" at line %1, column ").arg(c.line)))
                << str(memoryError.message());
        }

        // The same bytes again by way of a file. Since the descriptions must be equal, loadFile()
        // may not add the path to a parse error, unlike the error for a file it cannot read.
        TempFile file(c.bytes);
        XmlDocument fromFile;
        XmlError fileError;
        EXPECT_FALSE(fromFile.loadFile(file.path(), &fileError));
        EXPECT_FALSE(fromFile.documentElement());
        EXPECT_EQ(str(memoryError.description), str(fileError.description));
        EXPECT_EQ(memoryError.line, fileError.line);
        EXPECT_EQ(memoryError.column, fileError.column);
        EXPECT_EQ(str(memoryError.message()), str(fileError.message()));
    }
}

// Text before or after the document element is not well-formed either.
TEST(XmlDocument, TextOutsideTheDocumentElementIsRejected)
{
    // The third text is a character written as an entity reference, which is still text outside
    // the element; the last one stands between the XML declaration and the element.
    for (const char *bytes : {"<a/>text", "text<a/>", "<Invoice/>\n&amp;\n", "<?xml version=\"1.0\"?>\nx<Invoice/>"}) {
        SCOPED_TRACE(bytes);
        XmlDocument doc;
        XmlError error;
        EXPECT_FALSE(doc.load(bytes, &error));
        EXPECT_FALSE(error.description.isEmpty());
        TempFile file(bytes);
        EXPECT_FALSE(doc.loadFile(file.path(), &error));
        EXPECT_FALSE(error.description.isEmpty());
    }
    // White space and comments around it are fine.
    XmlDocument doc;
    EXPECT_TRUE(doc.load("\n <!-- c --> \r\n<a/>\n\t<!-- c -->\n\n", nullptr));
}

TEST(XmlDocument, ColumnsCountCharactersNotBytes)
{
    XmlDocument doc;
    XmlError ascii;
    XmlError accented;
    EXPECT_FALSE(doc.load("<r>\n<a>xx</b></r>", &ascii));
    // Each accented letter takes two bytes in UTF-8. The b of the wrong end tag is character 8 on
    // both lines, but byte 10 on this one, so a count of bytes would make the columns differ.
    EXPECT_FALSE(doc.load("<r>\n<a>\xC3\xA9\xC3\xA9</b></r>", &accented));
    EXPECT_EQ(2, ascii.line);
    EXPECT_EQ(ascii.line, accented.line);
    EXPECT_EQ(ascii.column, accented.column);
}

TEST(XmlDocument, FilesThatCannotBeReadFailWithAReason)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    // A folder with a file's name: the path exists, yet it cannot be read as a file.
    const QString folder = dir.filePath(QStringLiteral("folder.xml"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString &path : {missing, folder}) {
        SCOPED_TRACE(str(path));
        XmlDocument doc;
        XmlError error;
        EXPECT_FALSE(doc.loadFile(path, &error));
        EXPECT_TRUE(error.description.contains(path)) << str(error.description);
        // The text must run more than 10 characters beyond the path, so repeating the path alone
        // does not pass.
        EXPECT_GT(error.description.size(), path.size() + 10) << "no reason given";
        EXPECT_FALSE(doc.documentElement());
    }
    // This file can be opened and read, but zero bytes hold no document element, so the load fails
    // in the parser and must still give a description.
    TempFile empty("");
    XmlDocument doc;
    XmlError error;
    EXPECT_FALSE(doc.loadFile(empty.path(), &error));
    EXPECT_FALSE(error.description.isEmpty());
}

TEST(XmlDocument, AFailedLoadEmptiesTheDocumentAndALaterLoadWorks)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.load("<first><a/></first>", nullptr));
    // The null error pointer must be accepted on the failing path too, not just when the load
    // succeeds.
    EXPECT_FALSE(doc.load("<second>", nullptr)); // no error object wanted
    // The tree of the first load is gone as well; the document does not fall back to it.
    EXPECT_FALSE(doc.documentElement());
    // The three bytes in front are the UTF-8 byte order mark. It must be skipped, because taken as
    // text before the element it would make the load fail.
    TempFile file("\xEF\xBB\xBF<third>ok</third>");
    ASSERT_TRUE(doc.loadFile(file.path(), nullptr));
    EXPECT_STREQ("third", doc.documentElement().name());
    EXPECT_STREQ("ok", doc.documentElement().firstChild().value());
}

TEST(XmlDocument, EncodingsComeOutAsUtf8)
{
    // The single byte E9 is é in ISO-8859-1 but not valid UTF-8 here, so the encoding named in the
    // declaration has to be followed.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9</r>";
    // The length is given because these are raw bytes. FF FE marks little-endian UTF-16, which
    // matches the code units appended below on a little-endian machine.
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = QStringLiteral("<r>caf\u00E9</r>");
    // size() counts 16-bit units, hence the factor 2. The ASCII characters bring zero bytes along,
    // so the load must go by the array's length and not stop at a zero.
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    for (const QByteArray &bytes : {latin1, utf16}) {
        XmlDocument doc;
        ASSERT_TRUE(doc.load(bytes, nullptr));
        EXPECT_STREQ("caf\xC3\xA9", doc.documentElement().firstChild().value());
    }
}

// Entities declared in a DOCTYPE, external or internal, stay as written, and
// nothing outside the buffer is read.
TEST(XmlDocument, EntitiesAreNeverExpanded)
{
    TempFile secret("TOPSECRET", "secret.txt");
    const QByteArray url = QUrl::fromLocalFile(secret.path()).toEncoded();
    // Names the secret file once by URL and once by plain path, since a parser may resolve either
    // form, and adds one internal entity whose text needs no file.
    const QByteArray document = "<?xml version=\"1.0\"?>\n"
                                "<!DOCTYPE Invoice [\n"
                                "  <!ENTITY ext SYSTEM \"" + url + "\">\n"
                                "  <!ENTITY plain SYSTEM \"" + secret.path().toUtf8() + "\">\n"
                                "  <!ENTITY inner \"EXPANDED\">\n"
                                "]>\n"
                                "<Invoice><cbc:Note>&ext;</cbc:Note><cbc:ID>&plain;&inner;</cbc:ID>"
                                "<cbc:Name attr=\"&inner;\">&amp;</cbc:Name></Invoice>\n";
    TempFile file(document);
    XmlDocument doc;
    XmlError error;
    // Undefined or unresolved entities are no reason to fail: the document must load with its
    // references left in place.
    ASSERT_TRUE(doc.loadFile(file.path(), &error)) << str(error.message());
    const XmlNode root = doc.documentElement();
    ASSERT_EQ(3, root.childCount());
    EXPECT_STREQ("&ext;", root.childAt(0).firstChild().value());
    // Two references side by side stay together in one text node.
    EXPECT_STREQ("&plain;&inner;", root.childAt(1).firstChild().value());
    EXPECT_STREQ("&inner;", root.childAt(2).attribute("attr"));
    // The predefined &amp; is still decoded. Only entities declared by the document stay as
    // written.
    EXPECT_STREQ("&", root.childAt(2).firstChild().value());
}

} // namespace
