#include "platform/number.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

double textToNumber(const char *text)
{
    if (!text)
        return 0.0;
    const char *p = text;
    while (isAsciiSpace(*p))
        ++p;

    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    const char *start = p; // from_chars takes no '+' and no leading sign here
    const char *q = p;
    size_t digits = 0;
    while (isDigit(*q)) {
        ++q;
        ++digits;
    }
    if (*q == '.') {
        const char *afterPoint = q + 1;
        size_t fraction = 0;
        while (isDigit(afterPoint[fraction]))
            ++fraction;
        if (digits + fraction > 0) {
            q = afterPoint + fraction;
            digits += fraction;
        }
    }
    if (digits == 0)
        return 0.0;
    if (*q == 'e' || *q == 'E') {
        const char *e = q + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (isDigit(*e)) {
            while (isDigit(*e))
                ++e;
            q = e;
        }
    }

    double value = 0.0;
    const auto result = std::from_chars(start, q, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

double textToNumber(const QString &text)
{
    return textToNumber(text.toUtf8().constData());
}

} // namespace platform
