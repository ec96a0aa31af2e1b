#include "platform/xmlencoding.h"

#include <cstdint>
#include <string>

namespace platform {

namespace {

// How a declared name relates to the encoding it names: the plain "UTF-16"
// and "UTF-32" leave the byte order to the byte-order mark.
enum class NameKind { Exact, AnyUtf16, AnyUtf32 };

struct Alias
{
    const char *name;
    XmlEncoding encoding;
    NameKind kind;
};

// The registered names and aliases of every accepted encoding that an XML
// declaration can spell (none with a colon), and the common spellings
// "utf8", "ascii" and "cp1252".
constexpr Alias kAliases[] = {
    {"utf-8", XmlEncoding::Utf8, NameKind::Exact},
    {"csutf8", XmlEncoding::Utf8, NameKind::Exact},
    {"utf8", XmlEncoding::Utf8, NameKind::Exact},
    {"us-ascii", XmlEncoding::Ascii, NameKind::Exact},
    {"iso-ir-6", XmlEncoding::Ascii, NameKind::Exact},
    {"ansi_x3.4-1968", XmlEncoding::Ascii, NameKind::Exact},
    {"ansi_x3.4-1986", XmlEncoding::Ascii, NameKind::Exact},
    {"iso646-us", XmlEncoding::Ascii, NameKind::Exact},
    {"us", XmlEncoding::Ascii, NameKind::Exact},
    {"ibm367", XmlEncoding::Ascii, NameKind::Exact},
    {"cp367", XmlEncoding::Ascii, NameKind::Exact},
    {"csascii", XmlEncoding::Ascii, NameKind::Exact},
    {"ascii", XmlEncoding::Ascii, NameKind::Exact},
    {"iso-8859-1", XmlEncoding::Latin1, NameKind::Exact},
    {"iso_8859-1", XmlEncoding::Latin1, NameKind::Exact},
    {"iso-ir-100", XmlEncoding::Latin1, NameKind::Exact},
    {"latin1", XmlEncoding::Latin1, NameKind::Exact},
    {"l1", XmlEncoding::Latin1, NameKind::Exact},
    {"ibm819", XmlEncoding::Latin1, NameKind::Exact},
    {"cp819", XmlEncoding::Latin1, NameKind::Exact},
    {"csisolatin1", XmlEncoding::Latin1, NameKind::Exact},
    {"windows-1252", XmlEncoding::Windows1252, NameKind::Exact},
    {"cswindows1252", XmlEncoding::Windows1252, NameKind::Exact},
    {"cp1252", XmlEncoding::Windows1252, NameKind::Exact},
    {"utf-16", XmlEncoding::Utf16BE, NameKind::AnyUtf16},
    {"csutf16", XmlEncoding::Utf16BE, NameKind::AnyUtf16},
    {"utf-16be", XmlEncoding::Utf16BE, NameKind::Exact},
    {"csutf16be", XmlEncoding::Utf16BE, NameKind::Exact},
    {"utf-16le", XmlEncoding::Utf16LE, NameKind::Exact},
    {"csutf16le", XmlEncoding::Utf16LE, NameKind::Exact},
    {"utf-32", XmlEncoding::Utf32BE, NameKind::AnyUtf32},
    {"csutf32", XmlEncoding::Utf32BE, NameKind::AnyUtf32},
    {"utf-32be", XmlEncoding::Utf32BE, NameKind::Exact},
    {"csutf32be", XmlEncoding::Utf32BE, NameKind::Exact},
    {"utf-32le", XmlEncoding::Utf32LE, NameKind::Exact},
    {"csutf32le", XmlEncoding::Utf32LE, NameKind::Exact},
};

const Alias *findAlias(const QString &name)
{
    const QByteArray lower = name.toLatin1().toLower();
    if (QString::fromLatin1(lower).compare(name, Qt::CaseInsensitive) != 0)
        return nullptr; // a character outside Latin-1 names nothing here
    for (const Alias &alias : kAliases) {
        if (lower == alias.name)
            return &alias;
    }
    return nullptr;
}

int unitSize(XmlEncoding encoding)
{
    switch (encoding) {
    case XmlEncoding::Utf16LE:
    case XmlEncoding::Utf16BE:
        return 2;
    case XmlEncoding::Utf32LE:
    case XmlEncoding::Utf32BE:
        return 4;
    default:
        return 1;
    }
}

bool littleEndian(XmlEncoding encoding)
{
    return encoding == XmlEncoding::Utf16LE || encoding == XmlEncoding::Utf32LE;
}

uint32_t unitAt(const unsigned char *p, int size, bool little)
{
    if (size == 1)
        return p[0];
    if (size == 2)
        return little ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] << 8 | p[1]);
    return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                  : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The encoding the first bytes show, before any declaration is read: the
// byte-order mark, else the pattern of zero bytes that "<" makes in UTF-32,
// else a zero byte among the first two for UTF-16, else single bytes.
XmlEncoding encodingOfFirstBytes(const QByteArray &bytes, int *bomLength)
{
    const auto starts = [&](const char *prefix, int length) {
        return bytes.size() >= length && bytes.startsWith(QByteArray::fromRawData(prefix, length));
    };
    *bomLength = 0;
    if (starts("\xEF\xBB\xBF", 3)) {
        *bomLength = 3;
        return XmlEncoding::Utf8;
    }
    if (starts("\x00\x00\xFE\xFF", 4)) {
        *bomLength = 4;
        return XmlEncoding::Utf32BE;
    }
    if (starts("\xFF\xFE\x00\x00", 4)) {
        *bomLength = 4;
        return XmlEncoding::Utf32LE;
    }
    if (starts("\xFE\xFF", 2)) {
        *bomLength = 2;
        return XmlEncoding::Utf16BE;
    }
    if (starts("\xFF\xFE", 2)) {
        *bomLength = 2;
        return XmlEncoding::Utf16LE;
    }
    if (starts("\x00\x00\x00\x3C", 4))
        return XmlEncoding::Utf32BE;
    if (starts("\x3C\x00\x00\x00", 4))
        return XmlEncoding::Utf32LE;
    if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0')
        return XmlEncoding::Utf16BE;
    if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0')
        return XmlEncoding::Utf16LE;
    return XmlEncoding::Utf8;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether the first characters open an XML declaration: "<?xml" and white
// space ("<?xml-stylesheet" is a processing instruction).
bool startsDeclaration(const std::string &head)
{
    return head.size() >= 6 && head.compare(0, 5, "<?xml") == 0 && isSpace(head[5]);
}

// The declaration's encoding name and where its value starts (an index into
// head), or false when the document opens with no declaration that names
// one. head holds the first characters of the document, as far as they are
// ASCII, up to the end of the declaration.
bool declaredEncodingName(const std::string &head, std::string *name, size_t *at)
{
    if (!startsDeclaration(head))
        return false;
    size_t i = 5;
    for (;;) {
        while (i < head.size() && isSpace(head[i]))
            ++i;
        if (i >= head.size() || head[i] == '?')
            return false;
        const size_t nameStart = i;
        while (i < head.size() && ((head[i] >= 'a' && head[i] <= 'z') || (head[i] >= 'A' && head[i] <= 'Z')))
            ++i;
        if (i == nameStart)
            return false;
        const std::string attribute = head.substr(nameStart, i - nameStart);
        while (i < head.size() && isSpace(head[i]))
            ++i;
        if (i >= head.size() || head[i] != '=')
            return false;
        ++i;
        while (i < head.size() && isSpace(head[i]))
            ++i;
        if (i >= head.size() || (head[i] != '"' && head[i] != '\''))
            return false;
        const char quote = head[i++];
        const size_t close = head.find(quote, i);
        if (close == std::string::npos)
            return false;
        if (attribute == "encoding") {
            *name = head.substr(i, close - i);
            *at = i;
            return true;
        }
        i = close + 1;
    }
}

// Line and column (1-based) of an index into text of single characters.
void position(const std::string &text, size_t index, int *line, int *column)
{
    int l = 1;
    int c = 1;
    for (size_t i = 0; i < index && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++l;
            c = 1;
        } else if (text[i] != '\r') {
            ++c;
        }
    }
    *line = l;
    *column = c;
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; 0 marks the five
// bytes it leaves unassigned.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void appendUtf8(QByteArray &out, uint32_t cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | cp >> 6));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | cp >> 12));
        out.append(char(0x80 | (cp >> 6 & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | cp >> 18));
        out.append(char(0x80 | (cp >> 12 & 0x3F)));
        out.append(char(0x80 | (cp >> 6 & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

int windows1252Character(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    const char16_t c = kWindows1252High[byte - 0x80];
    return c == 0 ? -1 : int(c);
}

QString encodingName(XmlEncoding encoding)
{
    switch (encoding) {
    case XmlEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case XmlEncoding::Ascii:
        return QStringLiteral("US-ASCII");
    case XmlEncoding::Latin1:
        return QStringLiteral("ISO-8859-1");
    case XmlEncoding::Windows1252:
        return QStringLiteral("windows-1252");
    case XmlEncoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case XmlEncoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case XmlEncoding::Utf32LE:
        return QStringLiteral("UTF-32LE");
    case XmlEncoding::Utf32BE:
        return QStringLiteral("UTF-32BE");
    }
    return QString();
}

bool encodingFromName(const QString &name, XmlEncoding *encoding)
{
    const Alias *alias = findAlias(name);
    if (!alias)
        return false;
    *encoding = alias->encoding;
    return true;
}

XmlEncodingVerdict detectXmlEncoding(const QByteArray &bytes)
{
    XmlEncodingVerdict verdict;
    const XmlEncoding first = encodingOfFirstBytes(bytes, &verdict.bomLength);
    verdict.encoding = first;
    const int size = unitSize(first);
    const bool little = littleEndian(first);

    // The declaration is ASCII in every accepted encoding, and white space
    // between its parts may be of any length: read it whole, up to the ">"
    // that ends it, or as far as the characters are ASCII.
    std::string head;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = verdict.bomLength; i + size <= bytes.size(); i += size) {
        const uint32_t unit = unitAt(p + i, size, little);
        if (unit == 0 || unit >= 0x80)
            break;
        head += char(unit);
        if (unit == '>' || (head.size() == 6 && !startsDeclaration(head)))
            break;
    }
    std::string name;
    size_t at = 0;
    if (!declaredEncodingName(head, &name, &at)) {
        verdict.ok = true;
        return verdict;
    }
    verdict.declaredName = QString::fromLatin1(name.data(), qsizetype(name.size()));
    const auto refuse = [&](const QString &problem) {
        verdict.problem = problem;
        position(head, at, &verdict.line, &verdict.column);
        return verdict;
    };
    const Alias *alias = findAlias(verdict.declaredName);
    if (!alias)
        return refuse(QStringLiteral("Unsupported encoding \"%1\"").arg(verdict.declaredName.toLower()));

    const auto incorrect = [&] { return refuse(QStringLiteral("encoding specified in XML declaration is incorrect")); };
    if (unitSize(alias->encoding) != size)
        return incorrect();
    switch (alias->kind) {
    case NameKind::AnyUtf16:
    case NameKind::AnyUtf32:
        break; // the byte order is the one the first bytes show
    case NameKind::Exact:
        // A byte-order mark of UTF-8 and a declaration of another encoding
        // of single bytes contradict each other; so do two byte orders.
        if ((size == 1 && verdict.bomLength > 0 && alias->encoding != XmlEncoding::Utf8)
            || (size > 1 && alias->encoding != first))
            return incorrect();
        verdict.encoding = alias->encoding;
        break;
    }
    verdict.ok = true;
    return verdict;
}

Utf8Conversion convertToUtf8(const QByteArray &bytes, int bomLength, XmlEncoding encoding)
{
    Utf8Conversion result;
    const int size = unitSize(encoding);
    const bool little = littleEndian(encoding);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    QByteArray &out = result.utf8;
    out.reserve(size == 1 ? n + n / 8 : n);
    // The mark becomes UTF-8's own, so that a U+FEFF right after it stays a
    // character and is not taken for the mark.
    if (bomLength > 0)
        out.append("\xEF\xBB\xBF");

    int line = 1;
    int column = 1;
    bool afterCr = false;
    const auto fail = [&] {
        result.ok = false;
        result.utf8.clear();
        result.line = line;
        result.column = column;
        return result;
    };
    for (qsizetype i = bomLength; i < n;) {
        if (i + size > n)
            return fail(); // a unit cut off at the end
        uint32_t cp = unitAt(p + i, size, little);
        i += size;
        switch (encoding) {
        case XmlEncoding::Ascii:
            if (cp >= 0x80)
                return fail();
            break;
        case XmlEncoding::Windows1252: {
            const int c = windows1252Character(static_cast<unsigned char>(cp));
            if (c < 0)
                return fail();
            cp = uint32_t(c);
            break;
        }
        case XmlEncoding::Utf16LE:
        case XmlEncoding::Utf16BE:
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                return fail();
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (i + 2 > n)
                    return fail();
                const uint32_t low = unitAt(p + i, 2, little);
                if (low < 0xDC00 || low > 0xDFFF)
                    return fail();
                i += 2;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            break;
        case XmlEncoding::Utf32LE:
        case XmlEncoding::Utf32BE:
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return fail();
            break;
        default:
            break; // Latin-1: every byte is its own character
        }
        appendUtf8(out, cp);
        // Count lines as XML does: CR LF, CR and LF each end one.
        if (cp == '\n') {
            if (!afterCr)
                ++line;
            column = 1;
        } else if (cp == '\r') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        afterCr = cp == '\r';
    }
    result.ok = true;
    return result;
}

} // namespace platform
