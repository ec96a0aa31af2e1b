// The XML document layer: node kinds, names and values as the reader sees
// them, and what a failed load reports.

#include "platform/xmldocument.h"
#include "tests/common/xmlfixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

using platform::XmlDocument;
using platform::XmlError;
using platform::XmlNode;

namespace {

// Writes bytes to a file in a fresh temporary folder.
class TempFile
{
public:
    // The file is closed when the local QFile goes out of scope at the end of the constructor, so
    // its bytes are on disk before a test hands the path to loadFile.
    explicit TempFile(const QByteArray &bytes, const char *name = "doc.xml")
        : m_path(m_dir.filePath(QString::fromLatin1(name)))
    {
        QFile file(m_path);
        // A short write counts as a failure too. ADD_FAILURE is used because the fatal assertions
        // return from the function, which a constructor does not allow; the test goes on and fails
        // at its end.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << m_path.toStdString();
    }
    const QString &path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

private:
    // Must stay declared before m_path: members are initialised in this order, and m_path is built
    // from the folder's name. Its destructor removes the folder with the file in it, so a path
    // taken from here is good only while the TempFile lives.
    QTemporaryDir m_dir;
    QString m_path;
};

// Turns a QString into a type that gtest prints readably and that compares by content with a const
// char *.
std::string str(const QString &s)
{
    return s.toStdString();
}

// Names are compared as the text in the tag, prefix included. Two prefixes are bound to the same
// URI here, and one is not bound at all, so any matching by namespace would show up as a wrong
// name or a failed load.
TEST(XmlDocument, NamesAreQualifiedAsWritten)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.load("<?xml version=\"1.0\"?>\n"
                         "<Invoice xmlns=\"urn:kestrila:ubl:Invoice-2\"\n"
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
    // Walks the sibling chain and the index side by side, so both ways of reaching a child have to
    // agree at every position.
    for (XmlNode c = root.firstChild(); c; c = c.nextSibling(), ++i) {
        // Fatal, because a fifth child would make the lines below read past the end of both
        // arrays.
        ASSERT_LT(i, 4);
        EXPECT_STREQ(names[i], c.name());
        EXPECT_TRUE(c.hasName(names[i]));
        // For cac:Unbound, which is empty, firstChild() is a null node, and its value is the empty
        // string expected in texts[3].
        EXPECT_STREQ(texts[i], c.firstChild().value());
        EXPECT_STREQ(names[i], root.childAt(i).name());
        EXPECT_STREQ("", c.value()); // an element has no value of its own
    }
    // Catches a chain that ends too early; the check inside the loop only catches one that is too
    // long.
    EXPECT_EQ(4, i);
    // The local name alone does not match, nor does another case of the letters, nor a prefix
    // added to a name written without one, even where a default namespace applies.
    EXPECT_FALSE(root.childAt(0).hasName("ID"));
    EXPECT_FALSE(root.childAt(0).hasName("cbc:id"));
    EXPECT_FALSE(root.childAt(2).hasName("cbc:IssueDate"));
}

TEST(XmlDocument, ChildAtOutsideTheRangeGivesANullNode)
{
    XmlDocument doc;
    // The children are the element a, the text, the comment and the element b, at indexes 0 to 3.
    // The comment counts as a child, so 4 is the first index outside the range.
    ASSERT_TRUE(doc.load("<r><a/>text<!--c--><b/></r>", nullptr));
    const XmlNode root = doc.documentElement();
    ASSERT_EQ(4, root.childCount());
    for (int index : {-1000000, -1, 4, 5, 1000000}) {
        // A null node must answer every question with an empty string, zero, false or another null
        // node. The tests in this file rely on that when they chain calls such as
        // firstChild().value() without checking each step.
        const XmlNode none = root.childAt(index);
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
    EXPECT_FALSE(root.childAt(3).nextSibling());
    EXPECT_EQ(0, root.childAt(0).childCount());
    EXPECT_FALSE(root.childAt(0).firstChild());
}

// What the first child of an element is, for every content an element holds.
TEST(XmlDocument, FirstChildKindsAndValues)
{
    // One row gives the content of an element e and what its first child must look like. A comment
    // as first child shows as hasChild true, childIsText false and an empty name, which tells it
    // apart from both a text and an element.
    struct Case
    {
        const char *element;
        bool hasChild;
        bool childIsText;
        const char *childName;
        const char *value; // value of the first child
        int childCount;
    };
    // Rows worth comparing: an empty CDATA section still makes a text child, while <e></e> has no
    // child at all. In <e>x<y/>z</e> the text is split by the element, so there are three children
    // and the first one's value is only "x".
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
        // The wrapper r has nothing but e inside it, so e is the first child of the document
        // element and its own content is left exactly as the row writes it.
        ASSERT_TRUE(doc.load(QByteArray("<r>") + c.element + "</r>", nullptr));
        const XmlNode e = doc.documentElement().firstChild();
        ASSERT_STREQ("e", e.name());
        // Null in the rows without a child. Its name and value are then empty and isText() is
        // false, so the same expectations serve those rows without a branch.
        const XmlNode first = e.firstChild();
        EXPECT_EQ(c.hasChild, bool(first));
        EXPECT_EQ(c.childIsText, first.isText());
        EXPECT_STREQ(c.childName, first.name());
        EXPECT_STREQ(c.value, first.value());
        EXPECT_EQ(c.childCount, e.childCount());
    }
}

// Lookup takes the whole name as written: another case, a leading part of the name, or the name
// without its prefix finds nothing.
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
    // Only x:schemeID is present; its local part must not be found by itself, or a caller could
    // take an attribute of another vocabulary for its own.
    EXPECT_FALSE(id.hasAttribute("schemeID"));
    EXPECT_TRUE(id.hasAttribute("x:schemeID"));
    EXPECT_STREQ("NL", id.attribute("x:schemeID"));
    EXPECT_TRUE(id.hasAttribute("empty"));
    // The value is the same empty string that a missing attribute gives, so only hasAttribute()
    // can tell an empty attribute from an absent one.
    EXPECT_STREQ("", id.attribute("empty"));
    EXPECT_STREQ("a&b\nc", id.attribute("esc")); // a character reference stays
    EXPECT_STREQ("a b", id.attribute("lf"));      // a literal line break is a blank
    EXPECT_FALSE(id.hasAttribute("missing"));
    EXPECT_STREQ("", id.attribute("missing"));
    EXPECT_FALSE(id.firstChild().hasAttribute("schemeAgencyName")); // a text node has none
}

// A document that is not well-formed fails with Expat's description and the
// line and column (1-based, in characters) of the fault, from memory and
// from a file alike.
TEST(XmlDocument, LoadFailuresTellWhatAndWhere)
{
    struct Case
    {
        const char *label;
        // A QByteArray and not a C string, since some rows hold NUL bytes and need an explicit
        // length: "<r/>" and two NULs make 6 bytes.
        QByteArray bytes;
        const char *description;
        int line; // 0: not pinned down here
        int column;
    };
    const char *const invalidToken = "not well-formed (invalid token)";
    const char *const declarationLate = "XML or text declaration not at start of entity";
    // Positions follow the kind of fault. For a mismatched end tag it is the name after "</": in "
    // <cbc:Note>x</cbc:Nte>" the start tag fills columns 3 to 12, x is 13, "</" is 14 and 15, so
    // the column is 16. An unclosed token is reported where it starts ("<r" at column 1), and
    // input that ends too soon just past its last character ("<r>" at column 4).
    const Case cases[] = {
        {"start tag left unclosed", "<Invoice>\n  <cbc:ID>1</cbc:ID>\n  <cbc:Note <cbc:ID>\n</Invoice>\n", invalidToken, 3, 13},
        {"end tag that does not match", "<Invoice>\n  <cbc:ID>1</cbc:ID>\n  <cbc:Note>x</cbc:Nte>\n</Invoice>\n",
         "mismatched tag", 3, 16},
        {"element left open", "<Invoice>\n  <cbc:ID>1</cbc:ID>\n  <cbc:Note>open\n</Invoice>\n", "mismatched tag", 4, 3},
        {"unclosed attribute value", "<r>\n<a b=\"1></a>\n</r>", invalidToken, 2, 9},
        {"mismatch after empty lines", "<r>\n\n\n\n  <a></b>", "mismatched tag", 5, 8},
        {"lone < at the end", "<r><a>x</a>\n</r>\n<", "unclosed token", 3, 1},
        {"document type inside the element", "<r><!DOCTYPE x></r>", invalidToken, 1, 6},
        {"cut off inside the element", "<r>", "unclosed element at the end of the document", 1, 4},
        {"cut off in the middle of a text", "<Invoice><cbc:ID>12", "unclosed element at the end of the document", 1, 20},
        {"cut off inside a tag", "<r", "unclosed token", 1, 1},
        {"not XML at all", "not xml at all", "syntax error", 1, 1},
        {"only a comment", "<!-- only a comment -->", "no element found", 1, 24},
        {"only white space", "\n\n   ", "no element found", 3, 4},
        {"empty", "", "no element found", 1, 1},
        {"two document elements", "<a/><b/>", "junk after document element", 1, 5},
        {"two invoices", "<Invoice/>\n<Invoice/>\n", "junk after document element", 2, 1},
        {"text after the element", "<a/>text", "junk after document element", 1, 5},
        {"text before the element", "text<a/>", invalidToken, 1, 5},
        {"reference after the element", "<Invoice/>\n&amp;\n", invalidToken, 2, 1},
        {"text after the declaration", "<?xml version=\"1.0\"?>\nx<Invoice/>", invalidToken, 2, 2},
        {"reference to NUL", "<r>a&#0;b</r>", "reference to invalid character number", 1, 5},
        {"reference to a surrogate", "<r>&#xD800;</r>", "reference to invalid character number", 1, 4},
        {"reference to U+FFFE", "<r>&#xFFFE;</r>", "reference to invalid character number", 1, 4},
        {"reference to U+FFFF", "<r>&#65535;</r>", "reference to invalid character number", 1, 4},
        {"upper-case X in a reference", "<r>&#X41;</r>", invalidToken, 1, 6},
        {"raw control character", "<r>a\x01" "b</r>", invalidToken, 1, 5},
        {"raw escape character", "<r>\n\x1B</r>", invalidToken, 2, 1},
        {"invalid UTF-8", "<r>\xC3(</r>", invalidToken, 1, 4},
        {"overlong UTF-8", "<r>\xC0\xAF</r>", invalidToken, 1, 4},
        {"UTF-8 surrogate", "<r>\xED\xA0\x80</r>", invalidToken, 1, 4},
        {"NUL bytes after the element", QByteArray("<r/>\0\0", 6), invalidToken, 1, 5},
        {"NUL byte inside a text", QByteArray("<r>a\0b</r>", 10), invalidToken, 1, 5},
        {"]]> in a text", "<r>a]]>b</r>", invalidToken, 1, 7},
        {"white space before the declaration", " <?xml version=\"1.0\"?><r/>", declarationLate, 1, 2},
        {"comment before the declaration", "<!-- c --><?xml version=\"1.0\"?><r/>", declarationLate, 1, 11},
        {"second declaration inside", "<r><?xml version=\"1.0\"?></r>", declarationLate, 1, 4},
        {"repeated attribute", "<r a=\"1\" a=\"2\"/>", "duplicate attribute", 1, 10},
        {"bare ampersand", "<r>a & b</r>", invalidToken, 1, 7},
        {"undeclared entity", "<r>&nbsp;</r>", "undefined entity", 1, 4},
        {"< in an attribute value", "<r a=\"<\"/>", invalidToken, 1, 7},
        {"-- inside a comment", "<r><!-- a -- b --></r>", invalidToken, 1, 13},
        {"unclosed comment", "<r><!-- open\n</r>", "unclosed token", 1, 4},
        {"version missing from the declaration", "<?xml encoding=\"UTF-8\"?><r/>", "XML declaration not well-formed", 1, 7},
        {"entity expansion bomb", testfixtures::entityBomb("<Invoice>&lol9;</Invoice>"),
         "limit on input amplification factor (from DTD and entities) breached", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        XmlDocument fromMemory;
        XmlError memoryError;
        EXPECT_FALSE(fromMemory.load(c.bytes, &memoryError));
        EXPECT_FALSE(fromMemory.documentElement());
        EXPECT_EQ(c.description, str(memoryError.description));
        EXPECT_GE(memoryError.line, 1);
        EXPECT_GE(memoryError.column, 1);
        if (c.line > 0) {
            EXPECT_EQ(c.line, memoryError.line);
            EXPECT_EQ(c.column, memoryError.column);
        }
        // The line comes from the error itself and not from the row, so the form of the message is
        // checked even where the row pins down no position.
        EXPECT_TRUE(memoryError.message().startsWith(QString::fromUtf8(c.description)
                                                     + QStringLiteral(" at line %1, column ").arg(memoryError.line)))
            << str(memoryError.message());

        // The same bytes again through a file. A fresh document and error are used, so nothing
        // left by the load from memory can make this part pass.
        TempFile file(c.bytes);
        XmlDocument fromFile;
        XmlError fileError;
        EXPECT_FALSE(fromFile.loadFile(file.path(), &fileError));
        EXPECT_FALSE(fromFile.documentElement());
        // Comparing whole messages covers description, line and column in one go. It also means
        // that a parse error from a file does not mention the file's path.
        EXPECT_EQ(str(memoryError.message()), str(fileError.message()));
    }
}

// Documents that are well-formed, however odd, load; their document types
// are skipped by their grammar, not by counting brackets.
TEST(XmlDocument, WellFormedDocumentsLoad)
{
    // Each row gives a whole document and the value of the first child of its document element.
    // Reaching the right text shows that the prolog was skipped to exactly the right place.
    struct Case
    {
        const char *label;
        QByteArray bytes;
        const char *rootText; // the first child's value of the document element
    };
    // In the second row, stopping at the first "]>" would end the document type inside the quoted
    // entity value and leave the rest of the declaration as content. An undeclared entity is
    // accepted when the document type names an external subset, whereas &nbsp; without a document
    // type is an error in the failures above. In the CDATA row the last three of "]]]>" plus its
    // bracket split as one "]" of text and the closing "]]>", giving "a]]b]".
    const Case cases[] = {
        {"] inside a comment of the document type", "<!DOCTYPE r [<!-- ] -->]><r>x</r>", "x"},
        {"]> inside an entity value", "<!DOCTYPE r [<!ENTITY e \"]>\">]><r>&e;</r>", "&e;"},
        {"] inside a single-quoted value", "<!DOCTYPE r [<!ENTITY e 'a]b'>]><r>y</r>", "y"},
        {"]> inside a processing instruction", "<!DOCTYPE r [<?pi ]> ?>]><r>z</r>", "z"},
        {"> inside a SYSTEM literal", "<!DOCTYPE r SYSTEM \"a>b.dtd\"><r>s</r>", "s"},
        {"> inside the system literal after PUBLIC", "<!DOCTYPE r PUBLIC \"-//x//EN\" \"u>v\"><r>p</r>", "p"},
        {"undeclared entity with an external subset", "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&u;</r>", "&u;"},
        {"attribute list and element declarations",
         "<!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ATTLIST r a CDATA \"d>]\">]><r>q</r>", "q"},
        {"comments and PIs around the element", "\n <!-- c --> \r\n<?pi x?><r>w</r>\n\t<!-- c -->\n\n", "w"},
        {"declaration, standalone", "<?xml version=\"1.0\" encoding='UTF-8' standalone=\"yes\" ?><r>v</r>", "v"},
        {"CDATA with ]] inside", "<r><![CDATA[a]]b]]]></r>", "a]]b]"},
        {"character references", "<r>&#x10FFFF;&#9;&#xD7FF;</r>", "\xF4\x8F\xBF\xBF\t\xED\x9F\xBF"},
        {"undeclared prefixes", "<cbc:r>t<cac:x/></cbc:r>", "t"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><r>b</r>", "b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        XmlDocument doc;
        XmlError error;
        // Fatal, with the parser's message shown, so a row that does not load is reported by its
        // reason and not by an empty root text.
        ASSERT_TRUE(doc.load(c.bytes, &error)) << str(error.message());
        EXPECT_STREQ(c.rootText, doc.documentElement().firstChild().value());
    }
}

// Only regular files are read: anything else is refused at once, without
// waiting for a writer or reading without end.
TEST(XmlDocument, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.xml"));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(fifo).constData(), 0600));
    // Links are used since creating device nodes takes special rights. Reading /dev/zero would not
    // end, and /dev/null would look like an empty file, so only the message checked below shows
    // that it was refused for its kind.
    const QString zero = dir.filePath(QStringLiteral("zero.xml"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString null = dir.filePath(QStringLiteral("null.xml"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), null));
    const QString socketPath = dir.filePath(QStringLiteral("s.xml"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    // A socket path has to fit a small fixed array. Strictly less leaves room for the closing NUL,
    // which the copy below does not write; it is there because the address starts out zeroed.
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    // Binding is what creates the socket's entry in the folder; nobody needs to listen on it for
    // the test.
    ASSERT_EQ(0, ::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address));

    // Should the open wait for a writer after all, this one lets it go on,
    // and the test fails on the message instead of hanging.
    std::atomic<bool> done{false};
    // Waits up to 100 times 50 ms, about 5 seconds, for the loop below to finish. It uses fifo and
    // done by reference, so it has to be joined before they go out of scope.
    std::thread unblock([&] {
        for (int i = 0; i < 100 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done) {
            // Without O_NONBLOCK this open could itself hang when no reader is there; with it, the
            // open simply fails. If a reader is waiting, it succeeds and releases that reader.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    // Only non-fatal checks in this loop: an early return would destroy the thread while it is
    // still joinable, and that terminates the program.
    for (const QString &path : {fifo, zero, null, socketPath}) {
        SCOPED_TRACE(str(path));
        XmlDocument doc;
        XmlError error;
        EXPECT_FALSE(doc.loadFile(path, &error));
        EXPECT_EQ(str(QStringLiteral("Cannot read %1: it is not a regular file").arg(path)), str(error.description));
        EXPECT_EQ(0, error.line);
    }
    // Set before the join, so that the thread stops at its next look, within about 50 ms, instead
    // of waiting out its full time.
    done = true;
    unblock.join();
    ::close(sock);
}

// The two documents differ only in xx against two accented letters of two bytes each. The
// mismatched name stands at column 8 in both when characters are counted; counting bytes would
// give 10 for the second.
TEST(XmlDocument, ColumnsCountCharactersNotBytes)
{
    XmlDocument doc;
    XmlError ascii;
    XmlError accented;
    EXPECT_FALSE(doc.load("<r>\n<a>xx</b></r>", &ascii));
    EXPECT_FALSE(doc.load("<r>\n<a>\xC3\xA9\xC3\xA9</b></r>", &accented));
    EXPECT_EQ(2, ascii.line);
    EXPECT_EQ(ascii.line, accented.line);
    EXPECT_EQ(ascii.column, accented.column);
}

// Covers a path with nothing there, a folder, and a file that can be read but is empty.
TEST(XmlDocument, FilesThatCannotBeReadFailWithAReason)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    const QString folder = dir.filePath(QStringLiteral("folder.xml"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString &path : {missing, folder}) {
        SCOPED_TRACE(str(path));
        XmlDocument doc;
        XmlError error;
        EXPECT_FALSE(doc.loadFile(path, &error));
        EXPECT_TRUE(error.description.contains(path)) << str(error.description);
        // The wording is left open; more than ten characters besides the path is taken as a sign
        // that a reason is given.
        EXPECT_GT(error.description.size(), path.size() + 10) << "no reason given";
        EXPECT_FALSE(doc.documentElement());
    }
    // This one gets as far as the parser, so the description need not name the path and is only
    // required to be there.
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
    EXPECT_FALSE(doc.load("<second>", nullptr)); // no error object wanted
    // The tree of the earlier, successful load must be gone, so that a caller who overlooks the
    // failure does not go on with the old document.
    EXPECT_FALSE(doc.documentElement());
    // The same object is used again, this time from a file that begins with a byte-order mark,
    // which must not end up in a name or a text.
    TempFile file("\xEF\xBB\xBF<third>ok</third>");
    ASSERT_TRUE(doc.loadFile(file.path(), nullptr));
    EXPECT_STREQ("third", doc.documentElement().name());
    EXPECT_STREQ("ok", doc.documentElement().firstChild().value());
}

TEST(XmlDocument, EncodingsComeOutAsUtf8)
{
    // Here the encoding is known from the declaration: the single byte E9 is the accented letter,
    // which comes out as the two bytes C3 A9.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9</r>";
    // FF FE is the little-endian byte-order mark, and with no declaration it is all that names the
    // encoding. The units appended below are in the byte order of the machine, so the two agree on
    // a little-endian one.
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = QStringLiteral("<r>caf\u00E9</r>");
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
    // The file is named both as a URL and as a plain path, so that either way of resolving a
    // system identifier would bring its content into the document.
    const QByteArray url = QUrl::fromLocalFile(secret.path()).toEncoded();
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
    ASSERT_TRUE(doc.loadFile(file.path(), &error)) << str(error.message());
    const XmlNode root = doc.documentElement();
    ASSERT_EQ(3, root.childCount());
    EXPECT_STREQ("&ext;", root.childAt(0).firstChild().value());
    // Two references side by side stay together in one text node. The internal entity is left as
    // written just like the external one, although its value is at hand in the document type.
    EXPECT_STREQ("&plain;&inner;", root.childAt(1).firstChild().value());
    // References inside attribute values follow the same rule as those in text.
    EXPECT_STREQ("&inner;", root.childAt(2).attribute("attr"));
    // The predefined entities are the exception: &amp; is resolved to its character, also in a
    // document with a document type.
    EXPECT_STREQ("&", root.childAt(2).firstChild().value());
}

} // namespace
