#include "platform/xmldocument.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

int XmlNode::childCount() const
{
    int count = 0;
    for (pugi::xml_node child = m_node.first_child(); child; child = child.next_sibling())
        ++count;
    return count;
}

XmlNode XmlNode::childAt(int index) const
{
    if (index < 0)
        return XmlNode();
    pugi::xml_node child = m_node.first_child();
    while (child && index-- > 0)
        child = child.next_sibling();
    return XmlNode(child);
}

QString XmlError::message() const
{
    if (line <= 0)
        return description;
    return QStringLiteral("%1 at line %2, column %3").arg(description).arg(line).arg(column);
}

unsigned int invoiceParseOptions()
{
    return pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute
        | pugi::parse_comments | pugi::parse_ws_pcdata_single;
}

namespace {

// Line and column (1-based) of a byte offset, counting characters of UTF-8.
void locate(const QByteArray &bytes, qsizetype offset, int *line, int *column)
{
    if (offset < 0)
        offset = 0;
    if (offset > bytes.size())
        offset = bytes.size();
    int l = 1;
    int c = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        const unsigned char ch = static_cast<unsigned char>(bytes[i]);
        if (ch == '\n') {
            ++l;
            c = 1;
        } else if ((ch & 0xC0) != 0x80) {
            ++c;
        }
    }
    *line = l;
    *column = c;
}

XmlError makeError(const QString &description, long long offset)
{
    XmlError error;
    error.description = description;
    error.offset = offset;
    return error;
}

// Several document elements, or text outside the document element, are not
// well-formed XML, though the parser lets them pass.
bool checkTopLevel(const pugi::xml_document &doc, XmlError *error)
{
    int elements = 0;
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            if (++elements == 2) {
                if (error)
                    *error = makeError(QStringLiteral("More than one document element"), node.offset_debug());
                return false;
            }
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            if (error)
                *error = makeError(QStringLiteral("Text outside the document element"), node.offset_debug());
            return false;
        }
    }
    if (elements == 1)
        return true;
    if (error)
        *error = makeError(QStringLiteral("No document element found"), 0);
    return false;
}

bool isSpaceOrZero(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\0';
}

// The parser drops text before and after the document element. A document
// must start, after the declaration, comments, processing instructions and a
// document type, with its element, and end with a tag (or a comment or
// processing instruction) before any white space. Gives the offset of the
// stray text, or -1. Files in UTF-16 or UTF-32 are left to the parser.
long long strayTextOffset(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    if (n >= 2 && (bytes[0] == '\0' || bytes[1] == '\0' || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")))
        return -1;
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        while (i < n && isSpaceOrZero(bytes[i]))
            ++i;
        if (i >= n)
            return -1; // no element at all: the parser says so
        if (bytes[i] != '<')
            return i;
        qsizetype next = -1;
        if (bytes.mid(i, 2) == "<?") {
            next = bytes.indexOf("?>", i + 2);
            next = next < 0 ? -1 : next + 2;
        } else if (bytes.mid(i, 4) == "<!--") {
            next = bytes.indexOf("-->", i + 4);
            next = next < 0 ? -1 : next + 3;
        } else if (bytes.mid(i, 2) == "<!") {
            int brackets = 0;
            for (qsizetype j = i + 2; j < n; ++j) {
                if (bytes[j] == '[')
                    ++brackets;
                else if (bytes[j] == ']')
                    --brackets;
                else if (bytes[j] == '>' && brackets <= 0) {
                    next = j + 1;
                    break;
                }
            }
        } else {
            break; // the document element starts here, at i
        }
        if (next < 0)
            return -1; // unfinished markup: the parser reports it
        i = next;
    }

    qsizetype end = n;
    while (end > 0 && isSpaceOrZero(bytes[end - 1]))
        --end;
    if (end == 0 || bytes[end - 1] == '>')
        return -1;
    qsizetype start = end;
    while (start > 0 && bytes[start - 1] != '>')
        --start;
    while (start < end && isSpaceOrZero(bytes[start]))
        ++start;
    // Inside the document element, an unfinished end is the parser's to tell.
    return start > i ? start : -1;
}

// The encoding named in the XML declaration, lower-cased; "" when the bytes
// start with no declaration an ASCII reader can see (UTF-16 and UTF-32 files
// are told by the parser from their first bytes).
QByteArray declaredEncoding(const QByteArray &bytes)
{
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (bytes.mid(start, 5) != "<?xml")
        return QByteArray();
    const qsizetype end = bytes.indexOf("?>", start);
    if (end < 0)
        return QByteArray();
    const QByteArray declaration = bytes.mid(start, end - start);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return QByteArray();
    qsizetype q = declaration.indexOf('=', at);
    if (q < 0)
        return QByteArray();
    ++q;
    while (q < declaration.size() && (declaration[q] == ' ' || declaration[q] == '\t'))
        ++q;
    if (q >= declaration.size() || (declaration[q] != '"' && declaration[q] != '\''))
        return QByteArray();
    const char quote = declaration[q];
    const qsizetype close = declaration.indexOf(quote, q + 1);
    if (close < 0)
        return QByteArray();
    return declaration.mid(q + 1, close - q - 1).toLower();
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QByteArray windows1252ToUtf8(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        text += (b >= 0x80 && b < 0xA0) ? QChar(kWindows1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text.toUtf8();
}

// Brings the bytes into an encoding the parser reads. Returns false for a
// declared encoding it cannot read, which is reported rather than guessed.
bool prepareEncoding(QByteArray &bytes, pugi::xml_encoding *encoding, XmlError *error)
{
    *encoding = pugi::encoding_auto;
    const QByteArray declared = declaredEncoding(bytes);
    if (declared.isEmpty() || declared == "utf-8" || declared == "utf8" || declared == "us-ascii"
        || declared == "ascii" || declared == "iso-8859-1" || declared == "latin1" || declared == "iso_8859-1"
        || declared == "utf-16" || declared == "utf-32")
        return true;
    if (declared == "windows-1252" || declared == "cp1252") {
        bytes = windows1252ToUtf8(bytes);
        *encoding = pugi::encoding_utf8;
        return true;
    }
    if (error)
        *error = makeError(QStringLiteral("Unsupported encoding \"%1\"").arg(QString::fromLatin1(declared)),
                           bytes.indexOf("encoding"));
    return false;
}

} // namespace

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::load(const QByteArray &bytes, XmlError *error)
{
    m_doc->reset();
    m_buffer = bytes;
    m_buffer.detach();
    return parseBuffer(error, &bytes);
}

bool XmlDocument::loadFile(const QString &path, XmlError *error)
{
    m_doc->reset();
    m_buffer.clear();
    const auto fail = [&](const QString &why) {
        if (error)
            *error = makeError(QStringLiteral("Cannot read %1: %2").arg(path, why), -1);
        return false;
    };
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("it is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    m_buffer = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    file.close();
    if (parseBuffer(error, nullptr))
        return true;
    // The failed parse changed the buffer in place; read the file again to
    // tell the line and column.
    if (error && error->offset >= 0 && file.open(QIODevice::ReadOnly))
        locate(file.readAll(), qsizetype(error->offset), &error->line, &error->column);
    return false;
}

bool XmlDocument::parseBuffer(XmlError *error, const QByteArray *original)
{
    const auto fail = [&](XmlError failure) {
        if (original && failure.offset >= 0)
            locate(*original, qsizetype(failure.offset), &failure.line, &failure.column);
        if (error)
            *error = failure;
        m_doc->reset();
        m_buffer.clear();
        return false;
    };
    if (m_buffer.isEmpty())
        return fail(makeError(QStringLiteral("No document element found"), 0));
    pugi::xml_encoding encoding = pugi::encoding_auto;
    XmlError failure;
    if (!prepareEncoding(m_buffer, &encoding, &failure))
        return fail(failure);
    if (const long long at = strayTextOffset(m_buffer); at >= 0)
        return fail(makeError(QStringLiteral("Text outside the document element"), at));

    const pugi::xml_parse_result result = m_doc->load_buffer_inplace(
        m_buffer.data(), size_t(m_buffer.size()), invoiceParseOptions(), encoding);
    if (!result)
        return fail(makeError(QString::fromUtf8(result.description()), result.offset));
    if (!checkTopLevel(*m_doc, &failure))
        return fail(failure);
    return true;
}

XmlNode XmlDocument::documentElement() const
{
    return XmlNode(m_doc->document_element());
}

} // namespace platform
