// libFuzzer target for the invoice reader and the layer below it. Every input
// is, in turn:
//   - an invoice file read by UBLreader::Read, which shows at most one
//     message and leaves the record untouched when it shows one;
//   - a buffer parsed by XmlDocument::load, which must agree with loadFile of
//     the same bytes (success, or the same error and position), and whose
//     tree is walked through every accessor;
//   - the same bytes checked by Expat alone, as a reader of XML would call
//     it, whose verdict the layer must share wherever Expat can read the
//     encoding at all;
//   - Base64 text, decoded the same as QByteArray::fromBase64 does;
//   - text read by textToNumber, the same through both overloads and finite.
// A broken expectation aborts, so libFuzzer reports it like a crash.

#include "model/ublreader.h"
#include "platform/base64.h"
#include "platform/messagehook.h"
#include "platform/number.h"
#include "platform/xmldocument.h"
#include "platform/xmlencoding.h"

#include <QByteArray>
#include <QString>

#include <expat.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QByteArray g_path; // the input's file, rewritten for every input
int g_messages = 0;
QString g_lastMessage;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_read: %s\n", what);
    std::abort();
}

void removeFile()
{
    if (!g_path.isEmpty())
        ::unlink(g_path.constData());
}

void writeFile(const uint8_t *data, size_t size)
{
    const int fd = ::open(g_path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fail("cannot open the input file");
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0)
            fail("cannot write the input file");
        written += size_t(n);
    }
    ::close(fd);
}

void checkRead(bool wellFormed)
{
    g_messages = 0;
    UBLreader r;
    r.UBLfile = QString::fromLocal8Bit(g_path);
    r.Read();
    if (wellFormed && g_messages != 0)
        fail("Read showed a message for a document that loads");
    if (!wellFormed) {
        if (g_messages != 1 || !g_lastMessage.startsWith(QStringLiteral("XML error: ")))
            fail("Read did not show exactly one \"XML error: \" message for a document that does not load");
        bool untouched = true;
        visitFields(r, [&](const char *name, const auto &field) {
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, double>)
                untouched = untouched && field == 0.0;
            else if constexpr (std::is_same_v<T, QString>)
                untouched = untouched && (std::strcmp(name, "UBLfile") == 0 || field.isEmpty());
            else
                untouched = untouched && field.isEmpty();
        });
        if (!untouched)
            fail("Read changed the record although the document did not load");
    }
}

// Touches every accessor of every node, and checks that counting, indexing
// and walking the children agree.
void walkTree(const platform::XmlNode &node, int depth)
{
    if (depth > 10000)
        return;
    int count = 0;
    for (platform::XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
        if (count < 64 && std::strcmp(node.childAt(count).name(), child.name()) != 0)
            fail("childAt disagrees with the walk");
        const char *name = child.name();
        const char *value = child.value();
        if (child.isText() ? name[0] != '\0' : value[0] != '\0')
            fail("a text node with a name, or another node with a value");
        if (child.hasAttribute("schemeAgencyName"))
            (void)std::strlen(child.attribute("schemeAgencyName"));
        platform::textToNumber(value);
        walkTree(child, depth + 1);
        ++count;
    }
    if (count != node.childCount())
        fail("childCount disagrees with the walk");
    if (node.childAt(count) || node.childAt(-1))
        fail("childAt out of range gave a node");
}

bool checkDocument(const QByteArray &bytes, platform::XmlError *error)
{
    platform::XmlDocument fromMemory;
    platform::XmlError &memoryError = *error;
    const bool loaded = fromMemory.load(bytes, &memoryError);

    platform::XmlDocument fromFile;
    platform::XmlError fileError;
    if (fromFile.loadFile(QString::fromLocal8Bit(g_path), &fileError) != loaded)
        fail("load and loadFile disagree on whether the document loads");
    if (!loaded) {
        if (memoryError.description.isEmpty())
            fail("a failed load without a description");
        if (memoryError.message() != fileError.message())
            fail("load and loadFile report different errors");
        if (fromMemory.documentElement() || fromFile.documentElement())
            fail("a failed load left a document element");
        return false;
    }
    if (!fromMemory.documentElement() || std::strcmp(fromMemory.documentElement().name(), fromFile.documentElement().name()) != 0)
        fail("load and loadFile give different document elements");
    walkTree(fromMemory.documentElement(), 0);
    return true;
}

// Single-byte encodings that Expat does not know by these names, given to it
// as byte maps; anything else is unknown to it.
int XMLCALL singleByteEncoding(void *, const XML_Char *name, XML_Encoding *info)
{
    platform::XmlEncoding encoding;
    if (!platform::encodingFromName(QString::fromUtf8(name), &encoding))
        return XML_STATUS_ERROR;
    for (int b = 0; b < 256; ++b) {
        switch (encoding) {
        case platform::XmlEncoding::Latin1:
            info->map[b] = b;
            break;
        case platform::XmlEncoding::Ascii:
            info->map[b] = b < 0x80 ? b : -1;
            break;
        case platform::XmlEncoding::Windows1252:
            info->map[b] = platform::windows1252Character(static_cast<unsigned char>(b));
            break;
        default:
            return XML_STATUS_ERROR;
        }
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// Whether Expat, reading the bytes itself, can judge them as the layer
// does: it reads no UTF-32, knows UTF-8 and UTF-16 only by their plain
// names, and lets a declaration override a UTF-8 byte-order mark.
bool expatCanJudge(const QByteArray &bytes, const platform::XmlEncodingVerdict &verdict)
{
    for (const char *utf32 : {"\x00\x00\xFE\xFF", "\xFF\xFE\x00\x00", "\x00\x00\x00\x3C", "\x3C\x00\x00\x00"}) {
        if (bytes.startsWith(QByteArray::fromRawData(utf32, 4)))
            return false;
    }
    const QString name = verdict.declaredName.toLower();
    if (name.isEmpty())
        return true;
    platform::XmlEncoding named;
    if (!platform::encodingFromName(name, &named))
        return true; // refused by both
    const bool native = name == u"utf-8" || name == u"utf-16" || name == u"utf-16le" || name == u"utf-16be"
        || name == u"iso-8859-1" || name == u"us-ascii";
    const bool singleByte = named == platform::XmlEncoding::Latin1 || named == platform::XmlEncoding::Ascii
        || named == platform::XmlEncoding::Windows1252;
    if (!native && !singleByte)
        return false;
    return !(bytes.startsWith("\xEF\xBB\xBF") && name != u"utf-8");
}

void checkExpatAgrees(const QByteArray &bytes, bool loaded, const platform::XmlError &error)
{
    const platform::XmlEncodingVerdict encoding = platform::detectXmlEncoding(bytes);
    if (!expatCanJudge(bytes, encoding))
        return;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUnknownEncodingHandler(parser, singleByteEncoding, nullptr);
    const bool wellFormed = XML_Parse(parser, bytes.constData(), int(bytes.size()), 1) == XML_STATUS_OK;
    const bool amplified = XML_GetErrorCode(parser) == XML_ERROR_AMPLIFICATION_LIMIT_BREACH;
    XML_ParserFree(parser);
    const bool utf16 = encoding.encoding == platform::XmlEncoding::Utf16LE
        || encoding.encoding == platform::XmlEncoding::Utf16BE;
    // Expat takes a UTF-16 high surrogate with whatever unit follows it; the
    // layer refuses one without its low surrogate, as UTF-16 says.
    if (wellFormed && !loaded && utf16 && error.description.startsWith(QStringLiteral("invalid byte sequence")))
        return;
    // Expat weighs entity amplification in bytes of the text it reads: the
    // same document in another encoding than UTF-8 weighs differently once
    // the layer has made it UTF-8, and may fall on the other side of the limit.
    const bool layerAmplified = error.description.startsWith(QStringLiteral("limit on input amplification"));
    if ((amplified || layerAmplified) && encoding.encoding != platform::XmlEncoding::Utf8)
        return;
    if (wellFormed != loaded)
        fail(loaded ? "the layer loads a document that Expat refuses" : "the layer refuses a document that Expat accepts");
}

void checkBase64(const QByteArray &bytes)
{
    if (platform::decodeBase64(bytes) != QByteArray::fromBase64(bytes))
        fail("decodeBase64 differs from QByteArray::fromBase64");
}

void checkNumber(const QByteArray &bytes)
{
    const char *text = bytes.constData(); // ends at the first zero byte
    const double a = platform::textToNumber(text);
    if (!std::isfinite(a))
        fail("textToNumber gave a value that is not finite");
    // QString::fromUtf8 drops a leading byte order mark, which the bytes
    // themselves keep (and which is no white space): compare without it.
    const bool bom = std::strncmp(text, "\xEF\xBB\xBF", 3) == 0;
    const double b = platform::textToNumber(QString::fromUtf8(text));
    const double c = bom ? platform::textToNumber(text + 3) : a;
    if (std::memcmp(&b, &c, sizeof b) != 0)
        fail("the two textToNumber overloads disagree");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *dir = std::getenv("TMPDIR");
    if (!dir || !*dir)
        dir = "/tmp";
    g_path = QByteArray(dir) + "/kestrila-fuzz-" + QByteArray::number(qint64(::getpid())) + ".xml";
    std::atexit(removeFile);
    platform::setMessageHook([](const QString &text) {
        ++g_messages;
        g_lastMessage = text;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    writeFile(data, size);
    platform::XmlError error;
    const bool wellFormed = checkDocument(bytes, &error);
    checkExpatAgrees(bytes, wellFormed, error);
    checkRead(wellFormed);
    checkBase64(bytes);
    checkNumber(bytes);
    return 0;
}
