#include "platform/numberformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace platform {

namespace {

// What a pattern asks for. Patterns are made of '#' and '0' digit places, at
// most one '.', ',' for grouping and an optional leading '-':
//   '0' before the point: a digit that is always shown (leading zeros);
//   '0' after the point: a decimal that is always shown;
//   '#' after the point: a decimal shown only when it is not a trailing zero;
//   ',' before the point: digits grouped by the places after the last ','.
struct Pattern
{
    int minIntegerDigits = 1;
    int minDecimals = 2;
    int maxDecimals = 2;
    bool grouped = true;
    int groupSize = 3;
};

bool parsePattern(const QString &text, Pattern &pattern)
{
    QString body = text.trimmed();
    if (body.startsWith(QLatin1Char('-')))
        body.remove(0, 1);
    if (body.isEmpty())
        return false;

    const int point = body.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? body : body.left(point);
    const QString fraction = point < 0 ? QString() : body.mid(point + 1);

    Pattern parsed;
    parsed.minIntegerDigits = 0;
    parsed.minDecimals = 0;
    parsed.maxDecimals = 0;
    parsed.grouped = false;
    int placesAfterComma = -1;
    bool anyPlace = false;
    for (const QChar c : integer) {
        if (c == QLatin1Char('0')) {
            ++parsed.minIntegerDigits;
        } else if (c == QLatin1Char(',')) {
            parsed.grouped = true;
            placesAfterComma = 0;
            continue;
        } else if (c != QLatin1Char('#')) {
            return false;
        }
        anyPlace = true;
        if (placesAfterComma >= 0)
            ++placesAfterComma;
    }
    bool optionalSeen = false;
    for (const QChar c : fraction) {
        if (c == QLatin1Char('0')) {
            if (optionalSeen)
                return false; // "#0" after the point means nothing sensible
            ++parsed.minDecimals;
        } else if (c == QLatin1Char('#')) {
            optionalSeen = true;
        } else {
            return false;
        }
        ++parsed.maxDecimals;
        anyPlace = true;
    }
    if (!anyPlace)
        return false;
    if (parsed.grouped)
        parsed.groupSize = placesAfterComma > 0 ? placesAfterComma : 3;
    parsed.minIntegerDigits = std::max(1, parsed.minIntegerDigits);
    pattern = parsed;
    return true;
}

// The decimal digits of a finite, non-negative value as the shortest text
// that reads back as the same double, split at the decimal point.
void shortestDigits(double magnitude, std::string &integer, std::string &fraction)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    const int exponent = std::stoi(text.substr(e + 1));
    // The value is 0.d1d2d3... times 10^(exponent + 1).
    const int pointAt = exponent + 1;
    if (pointAt <= 0) {
        integer = "0";
        fraction = std::string(size_t(-pointAt), '0') + digits;
    } else if (pointAt >= int(digits.size())) {
        integer = digits + std::string(size_t(pointAt) - digits.size(), '0');
        fraction.clear();
    } else {
        integer = digits.substr(0, size_t(pointAt));
        fraction = digits.substr(size_t(pointAt));
    }
}

// Adds one to a string of decimal digits; returns false when it overflows
// into a new leading digit (which the caller then prepends).
bool incrementDigits(std::string &digits)
{
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return true;
        }
    }
    return false;
}

// The symbols of one locale that the patterns use. Asking the locale for
// them goes to the system each time, so they are kept for the locale last
// used on this thread.
struct Symbols
{
    QString negative;
    QString group;
    QString decimal;
    char16_t zero = u'0'; // '0' also when the locale's zero is not one character
};

const Symbols &symbolsOf(const QLocale &locale)
{
    thread_local QLocale cachedLocale(QLocale::c());
    thread_local Symbols cached;
    thread_local bool filled = false;
    if (!filled || !(cachedLocale == locale)) {
        cachedLocale = locale;
        cached.negative = locale.negativeSign();
        cached.group = locale.groupSeparator();
        cached.decimal = locale.decimalPoint();
        const QString zero = locale.zeroDigit();
        cached.zero = zero.size() == 1 ? zero.at(0).unicode() : u'0';
        filled = true;
    }
    return cached;
}

// The parsed pattern, kept for the pattern last used on this thread (a load
// formats thousands of numbers with the same few patterns).
bool cachedPattern(const QString &text, Pattern &pattern)
{
    struct Entry
    {
        QString text;
        Pattern pattern;
        bool valid = false;
    };
    thread_local Entry entries[4];
    thread_local int next = 0;
    for (const Entry &e : entries) {
        if (!e.text.isNull() && e.text == text) {
            pattern = e.pattern;
            return e.valid;
        }
    }
    Entry &e = entries[next];
    next = (next + 1) % 4;
    e.text = text.isNull() ? QString(QLatin1String("")) : text;
    e.valid = parsePattern(text, e.pattern);
    pattern = e.pattern;
    return e.valid;
}

void appendDigits(QString &out, const std::string &digits, char16_t zero)
{
    for (const char d : digits)
        out += QChar(char16_t(zero + (d - '0')));
}

} // namespace

// Rounding is done on the decimal value of the number, the shortest decimal
// text that reads back as the same double: 2.675 and 1.005 are rounded as
// written, half away from zero, to 2.68 and 1.01. So an amount read from an
// invoice as "2.675" is shown as a person would round it, not as the binary
// value just below it would round.
//
// Every pattern shows a minus sign for a negative value, whether or not it
// starts with '-': a negative price must not be shown as a positive one.
QString formatNumber(double value, const QString &pattern, const QLocale &locale)
{
    Pattern p;
    if (!cachedPattern(pattern, p))
        p = Pattern{};
    const Symbols &symbols = symbolsOf(locale);

    if (!std::isfinite(value))
        value = 0.0;
    const bool negative = std::signbit(value);

    std::string integer;
    std::string fraction;
    shortestDigits(std::fabs(value), integer, fraction);

    if (int(fraction.size()) > p.maxDecimals) {
        const bool up = fraction[size_t(p.maxDecimals)] >= '5';
        fraction.resize(size_t(p.maxDecimals));
        if (up && !incrementDigits(fraction) && !incrementDigits(integer))
            integer.insert(integer.begin(), '1');
    }
    while (int(fraction.size()) > p.minDecimals && fraction.back() == '0')
        fraction.pop_back();
    while (int(fraction.size()) < p.minDecimals)
        fraction += '0';

    while (integer.size() > 1 && integer.front() == '0')
        integer.erase(integer.begin());
    const bool zero = integer.find_first_not_of('0') == std::string::npos
        && fraction.find_first_not_of('0') == std::string::npos;
    if (int(integer.size()) < p.minIntegerDigits)
        integer.insert(0, size_t(p.minIntegerDigits) - integer.size(), '0');

    QString result;
    result.reserve(int(integer.size() + integer.size() / 3 + fraction.size()) + 4);
    if (negative && !zero)
        result += symbols.negative;
    if (p.grouped && p.groupSize > 0) {
        const int count = int(integer.size());
        for (int i = 0; i < count; ++i) {
            if (i > 0 && (count - i) % p.groupSize == 0)
                result += symbols.group;
            result += QChar(char16_t(symbols.zero + (integer[size_t(i)] - '0')));
        }
    } else {
        appendDigits(result, integer, symbols.zero);
    }
    if (!fraction.empty()) {
        result += symbols.decimal;
        appendDigits(result, fraction, symbols.zero);
    }
    return result;
}

} // namespace platform
