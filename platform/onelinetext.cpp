#include "platform/onelinetext.h"

#include <utility>

namespace platform {

namespace {

constexpr QChar kIsolateStart(0x2068); // FIRST STRONG ISOLATE
constexpr QChar kIsolateEnd(0x2069);   // POP DIRECTIONAL ISOLATE
constexpr QChar kEllipsis(0x2026);

// A line break or a tab: a run of them, in any mix, shows as one space.
bool joinsLines(char16_t c)
{
    switch (c) {
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Whether a character can change the order of the text around it: a
// right-to-left letter, an Arabic digit or a direction control.
bool movesText(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

// At most length characters of text (0 to its size), one fewer where that
// would end between the two halves of a surrogate pair.
qsizetype wholeCharacters(const QString &text, qsizetype length)
{
    length = qBound<qsizetype>(0, length, text.size());
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate()
        && text.at(length).isLowSurrogate())
        --length;
    return length;
}

} // namespace

QString oneLineText(const QString &text)
{
    const qsizetype length = wholeCharacters(text, kOneLineLength);
    const bool cut = length < text.size();
    bool breaks = false;
    bool isolate = false;
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = chars[i];
        if (c < 0x20) {
            breaks = breaks || joinsLines(c);
            continue;
        }
        if (c < 0x80)
            continue; // ASCII letters, digits and signs move nothing
        if (joinsLines(c)) {
            breaks = true;
        } else if (QChar::isHighSurrogate(c) && i + 1 < length && QChar::isLowSurrogate(chars[i + 1])) {
            isolate = isolate || movesText(QChar::surrogateToUcs4(c, chars[i + 1]));
            ++i;
        } else {
            isolate = isolate || movesText(c);
        }
    }
    if (!cut && !breaks && !isolate)
        return text;

    QString shown;
    shown.reserve(length + 3);
    if (isolate)
        shown += kIsolateStart;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = chars[i];
        if (joinsLines(c)) {
            while (i + 1 < length && joinsLines(chars[i + 1]))
                ++i;
            shown += QLatin1Char(' ');
        } else {
            shown += QChar(c);
        }
    }
    if (isolate)
        shown += kIsolateEnd;
    if (cut)
        shown += kEllipsis;
    return shown;
}

QString cutOneLineText(const QString &shown, qsizetype length)
{
    QString cut = shown.left(wholeCharacters(shown, length));
    // Isolates (U+2066..U+2068) and the marks that close them (U+2069).
    int open = 0;
    for (const QChar c : std::as_const(cut)) {
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2068)
            ++open;
        else if (c == kIsolateEnd && open > 0)
            --open;
    }
    cut += QString(open, kIsolateEnd);
    cut += kEllipsis;
    return cut;
}

} // namespace platform
