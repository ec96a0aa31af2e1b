#include "platform/xmldocument.h"

#include "platform/xmlencoding.h"
#include "platform/xmlwellformed.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <system_error>
#include <utility>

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

XmlError makeError(const QString &description, int line = 0, int column = 0, long long offset = -1)
{
    XmlError error;
    error.description = description;
    error.line = line;
    error.column = column;
    error.offset = offset;
    return error;
}

// Texts at least this long are checked by Expat on a thread of its own while
// pugixml parses them in place (Expat works on a copy of its own); shorter
// ones one after the other, which costs less than starting a thread.
constexpr qsizetype kParallelFrom = 256 * 1024;

// Reads a regular file whole. Opened without waiting, so that a named pipe
// with no writer is refused at once rather than blocking the caller.
bool readRegularFile(const QString &path, QByteArray *bytes, QString *why)
{
    const QByteArray name = QFile::encodeName(path);
    // A socket cannot be opened at all: tell it by its kind, like the others.
    struct stat info;
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        *why = QStringLiteral("it is not a regular file");
        return false;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const auto fail = [&](const QString &reason) {
        *why = reason;
        ::close(fd);
        return false;
    };
    // Checked again on what was opened, which may differ from what was named.
    if (::fstat(fd, &info) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISDIR(info.st_mode))
        return fail(QStringLiteral("it is a folder"));
    if (!S_ISREG(info.st_mode))
        return fail(QStringLiteral("it is not a regular file"));

    // The size is only a first guess: the file may change while it is read.
    QByteArray data;
    qsizetype capacity = qsizetype(info.st_size) + 1;
    qsizetype used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(qMax(capacity, used * 2));
        const ssize_t got = ::read(fd, data.data() + used, size_t(data.size() - used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (got == 0)
            break;
        used += got;
    }
    ::close(fd);
    data.resize(used);
    *bytes = std::move(data);
    return true;
}

} // namespace

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::load(const QByteArray &bytes, XmlError *error)
{
    return parse(bytes, error);
}

bool XmlDocument::loadFile(const QString &path, XmlError *error)
{
    m_doc->reset();
    m_buffer.clear();
    QByteArray bytes;
    QString why;
    if (!readRegularFile(path, &bytes, &why)) {
        if (error)
            *error = makeError(QStringLiteral("Cannot read %1: %2").arg(path, why));
        return false;
    }
    return parse(std::move(bytes), error);
}

bool XmlDocument::parse(QByteArray bytes, XmlError *error)
{
    m_doc->reset();
    m_buffer.clear();
    const auto fail = [&](const XmlError &failure) {
        if (error)
            *error = failure;
        m_doc->reset();
        m_buffer.clear();
        return false;
    };

    // One UTF-8 text for both parsers, so that Expat judges what pugixml reads.
    const XmlEncodingVerdict encoding = detectXmlEncoding(bytes);
    if (!encoding.ok)
        return fail(makeError(encoding.problem, encoding.line, encoding.column));
    if (encoding.encoding == XmlEncoding::Utf8) {
        m_buffer = std::move(bytes);
    } else {
        Utf8Conversion converted = convertToUtf8(bytes, encoding.bomLength, encoding.encoding);
        bytes = QByteArray();
        if (!converted.ok)
            return fail(makeError(QStringLiteral("invalid byte sequence for the encoding \"%1\"")
                                      .arg(encoding.declaredName.isEmpty() ? encodingName(encoding.encoding)
                                                                           : encoding.declaredName),
                                  converted.line, converted.column));
        m_buffer = std::move(converted.utf8);
    }
    m_buffer.detach(); // parsed in place: the caller's bytes stay as they are

    WellFormednessCheck check(m_buffer.constData(), size_t(m_buffer.size()));
    std::future<WellFormedness> checked;
    if (m_buffer.size() >= kParallelFrom && check.hasCopy()) {
        try {
            checked = std::async(std::launch::async, [&check] { return check.run(); });
        } catch (const std::system_error &) {
            // No thread to be had: the check runs on this one below.
        }
    }
    pugi::xml_parse_result parsed;
    bool parsedTree = false;
    const auto parseTree = [&] {
        parsed = m_doc->load_buffer_inplace(m_buffer.data(), size_t(m_buffer.size()), invoiceParseOptions(),
                                            pugi::encoding_utf8);
        parsedTree = true;
    };
    if (checked.valid())
        parseTree();
    const WellFormedness verdict = checked.valid() ? checked.get() : check.run();
    if (!verdict.ok) {
        QString description = verdict.description;
        if (verdict.endedEarly) {
            // Expat says "no element found" also when the text ends inside
            // the document element; the tree built so far tells which.
            if (!parsedTree)
                parseTree();
            if (m_doc->document_element())
                description = QStringLiteral("unclosed element at the end of the document");
        }
        return fail(makeError(description, verdict.line, verdict.column, verdict.offset));
    }
    if (!parsedTree)
        parseTree();
    if (!parsed) {
        // Expat found the text well-formed but pugixml did not read it; the
        // in-place parse has changed the text, so no position is told.
        return fail(makeError(QString::fromUtf8(parsed.description()), 0, 0, parsed.offset));
    }
    return true;
}

XmlNode XmlDocument::documentElement() const
{
    return XmlNode(m_doc->document_element());
}

} // namespace platform
