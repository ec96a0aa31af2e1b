/*
 * Converts in two steps: a scan finds where the numeric prefix ends and counts its digits, then
 * integer arithmetic or from_chars converts just that span. The sign is kept apart and applied
 * last. The QString overload feeds its UTF-8 bytes to the same scan.
 */
#include "platform/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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
    size_t fraction = 0;
    if (*q == '.') {
        const char *afterPoint = q + 1;
        while (isDigit(afterPoint[fraction]))
            ++fraction;
        // A point needs a digit on at least one side: "5." and ".5" are numbers, a lone "." is
        // not.
        if (digits + fraction > 0) {
            q = afterPoint + fraction;
            digits += fraction;
        }
    }
    if (digits == 0)
        return 0.0;
    bool exponent = false;
    if (*q == 'e' || *q == 'E') {
        const char *e = q + 1;
        if (*e == '+' || *e == '-')
            ++e;
        // Without a digit after it, the 'e' stays outside the number, so "2em" gives 2.
        if (isDigit(*e)) {
            while (isDigit(*e))
                ++e;
            q = e;
            exponent = true;
        }
    }

    // Amounts, quantities and percentages have few digits and no exponent:
    // the digits then make an exact integer below 2^53, and one division by
    // an exact power of ten rounds exactly as from_chars does.
    if (!exponent && digits <= 15) {
        static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::uint64_t mantissa = 0;
        for (const char *d = start; d < q; ++d) {
            if (*d != '.')
                mantissa = mantissa * 10 + std::uint64_t(*d - '0');
        }
        // For "12.50" the mantissa is 1250 and fraction is 2, giving 1250 / 100 = 12.5.
        const double value = double(mantissa) / kPowersOfTen[fraction];
        return negative ? -value : value;
    }

    double value = 0.0;
    const auto result = std::from_chars(start, q, value, std::chars_format::general);
    // A value out of double's range, such as "1e999", is reported through ec and becomes 0.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

double textToNumber(const QString &text)
{
    // The temporary UTF-8 buffer lives until the call returns.
    return textToNumber(text.toUtf8().constData());
}

} // namespace platform
