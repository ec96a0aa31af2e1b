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

// Several top-level elements, or text outside the root, are not well-formed
// XML, though the parser lets them pass.
bool checkTopLevel(const pugi::xml_document &doc, XmlError *error)
{
    int elements = 0;
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            ++elements;
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            if (error)
                *error = XmlError{QStringLiteral("Text outside the document element"), 0, 0};
            return false;
        }
    }
    if (elements == 1)
        return true;
    if (error)
        *error = XmlError{elements == 0 ? QStringLiteral("No document element found")
                                        : QStringLiteral("More than one document element"),
                          0, 0};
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
            *error = XmlError{QStringLiteral("Cannot read %1: %2").arg(path, why), 0, 0};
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
    if (m_buffer.isEmpty()) {
        if (error)
            *error = XmlError{QStringLiteral("No document element found"), 1, 1, 0};
        return false;
    }
    const pugi::xml_parse_result result = m_doc->load_buffer_inplace(
        m_buffer.data(), size_t(m_buffer.size()), invoiceParseOptions(), pugi::encoding_auto);
    if (!result) {
        if (error) {
            error->description = QString::fromUtf8(result.description());
            error->offset = result.offset;
            // Without the untouched bytes the caller locates the offset.
            if (original)
                locate(*original, qsizetype(result.offset), &error->line, &error->column);
        }
        m_doc->reset();
        m_buffer.clear();
        return false;
    }
    if (!checkTopLevel(*m_doc, error)) {
        m_doc->reset();
        m_buffer.clear();
        return false;
    }
    return true;
}

XmlNode XmlDocument::documentElement() const
{
    return XmlNode(m_doc->document_element());
}

} // namespace platform
