#include "platform/xmlwellformed.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// Expat takes lengths as int: texts up to this size go in one piece.
constexpr size_t kOnePiece = size_t(1) << 30;

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool startsWithMark(const char *utf8, size_t size)
{
    return size >= 3 && std::memcmp(utf8, kByteOrderMark, 3) == 0;
}

// Expat counts a byte-order mark as the first column of line 1; the mark is
// no character of the document, so a fault there is placed as in the same
// text without it.
WellFormedness failure(XML_Parser parser, bool afterMark)
{
    WellFormedness verdict;
    const XML_Error code = XML_GetErrorCode(parser);
    verdict.description = QString::fromUtf8(XML_ErrorString(code));
    verdict.endedEarly = code == XML_ERROR_NO_ELEMENTS;
    verdict.line = int(std::min<XML_Size>(XML_GetCurrentLineNumber(parser), INT_MAX));
    verdict.column = int(std::min<XML_Size>(XML_GetCurrentColumnNumber(parser), INT_MAX - 1)) + 1;
    if (afterMark && verdict.line == 1 && verdict.column > 1)
        --verdict.column;
    verdict.offset = XML_GetCurrentByteIndex(parser);
    return verdict;
}

} // namespace

WellFormednessCheck::WellFormednessCheck(const char *utf8, size_t size)
    : m_parser(XML_ParserCreate("UTF-8")), m_text(utf8), m_size(size), m_startsWithMark(startsWithMark(utf8, size))
{
    if (!m_parser || size > kOnePiece)
        return;
    if (void *buffer = XML_GetBuffer(m_parser, int(size))) {
        if (size > 0)
            std::memcpy(buffer, utf8, size);
        m_copied = true;
    }
}

WellFormednessCheck::~WellFormednessCheck()
{
    if (m_parser)
        XML_ParserFree(m_parser);
}

WellFormedness WellFormednessCheck::run()
{
    if (!m_parser) {
        WellFormedness verdict;
        verdict.description = QStringLiteral("out of memory");
        return verdict;
    }
    if (m_copied) {
        if (XML_ParseBuffer(m_parser, int(m_size), 1) == XML_STATUS_ERROR)
            return failure(m_parser, m_startsWithMark);
    } else {
        size_t done = 0;
        do {
            const size_t piece = std::min(kOnePiece, m_size - done);
            const bool last = done + piece == m_size;
            if (XML_Parse(m_parser, m_text + done, int(piece), last ? 1 : 0) == XML_STATUS_ERROR)
                return failure(m_parser, m_startsWithMark);
            done += piece;
        } while (done < m_size);
    }
    WellFormedness verdict;
    verdict.ok = true;
    return verdict;
}

} // namespace platform
