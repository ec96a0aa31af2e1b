#include "platform/xmldocument.h"

#include "platform/xmlencoding.h"
#include "platform/xmlwellformed.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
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

// Line and column (1-based) of a byte offset into UTF-8 text, counting
// characters; CR LF, CR and LF each end a line.
void locate(const QByteArray &text, long long offset, int *line, int *column)
{
    const qsizetype end = qBound<qsizetype>(0, qsizetype(offset), text.size());
    int l = 1;
    int c = 1;
    for (qsizetype i = 0; i < end; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\n' || (ch == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++l;
            c = 1;
        } else if (ch != '\r' && (ch & 0xC0) != 0x80) {
            ++c;
        }
    }
    *line = l;
    *column = c;
}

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
// pugixml parses them; shorter ones one after the other, which costs less
// than starting a thread.
constexpr qsizetype kParallelFrom = 256 * 1024;

// Expat's verdict on a text, reached on another thread while the caller's
// thread goes on when the text is long; result() waits for it. Expat works
// on a copy of its own, so the caller may parse the text in place meanwhile.
class ParallelCheck
{
public:
    explicit ParallelCheck(const QByteArray &text) : m_check(text.constData(), size_t(text.size()))
    {
        if (text.size() < kParallelFrom || !m_check.hasCopy())
            return;
        try {
            m_thread = std::thread([this] { m_verdict = m_check.run(); });
            m_parallel = true;
        } catch (const std::system_error &) {
            // No thread to be had: result() checks on this one.
        }
    }
    ~ParallelCheck()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    ParallelCheck(const ParallelCheck &) = delete;
    ParallelCheck &operator=(const ParallelCheck &) = delete;

    // Whether Expat runs (or ran) on a thread of its own.
    bool inParallel() const { return m_parallel; }

    const WellFormedness &result()
    {
        if (m_thread.joinable())
            m_thread.join();
        else if (!m_parallel && !m_done)
            m_verdict = m_check.run();
        m_done = true;
        return m_verdict;
    }

private:
    WellFormednessCheck m_check;
    WellFormedness m_verdict;
    bool m_done = false;
    bool m_parallel = false;
    std::thread m_thread;
};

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

    ParallelCheck check(m_buffer);
    bool parsedTree = false;
    pugi::xml_parse_result parsed;
    QByteArray pristine; // the text before an in-place parse, to place pugixml's own faults
    const auto parseTree = [&] {
        if (!check.inParallel())
            pristine = QByteArray(m_buffer.constData(), m_buffer.size());
        parsed = m_doc->load_buffer_inplace(m_buffer.data(), size_t(m_buffer.size()), invoiceParseOptions(),
                                            pugi::encoding_utf8);
        parsedTree = true;
    };
    if (check.inParallel())
        parseTree();
    const WellFormedness &verdict = check.result();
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
        // Expat found the text well-formed but pugixml did not read it.
        int line = 0;
        int column = 0;
        if (!pristine.isEmpty())
            locate(pristine, parsed.offset, &line, &column);
        return fail(makeError(QString::fromUtf8(parsed.description()), line, column, parsed.offset));
    }
    return true;
}

XmlNode XmlDocument::documentElement() const
{
    return XmlNode(m_doc->document_element());
}

} // namespace platform
