// Text-to-number conversion: the leading decimal number of a text, read the
// same way whatever the C or Qt locale is.

#include "platform/number.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

struct NumberCase
{
    const char *text;
    double expected;
};

// The amounts, quantities and percentages invoices write, and what the
// conversion makes of everything else.
const NumberCase kCases[] = {
    // Plain decimals as invoices write them.
    {"21.50", 21.5},
    {"21.0", 21.0},
    {"100.50", 100.5},
    {"-3", -3.0},
    {"0", 0.0},
    {"00042", 42.0},
    {"0.01", 0.01},
    {"123456789012.34", 123456789012.34},
    // Leading white space is skipped; whatever follows the number is ignored.
    {" \t\n-3", -3.0},
    {"\r\n  7.25", 7.25},
    {"21.50  ", 21.5},
    {"100.50EUR", 100.5},
    {"1.2.3", 1.2},
    {"1,5", 1.0},
    {"12 500", 12.0},
    // Sign, fraction and exponent forms.
    {"+4.5", 4.5},
    {"+.5", 0.5},
    {".5", 0.5},
    {"5.", 5.0},
    {"1e3", 1000.0},
    {"1E-2", 0.01},
    {"1.5e+2", 150.0},
    {"1e", 1.0},
    {"1e+", 1.0},
    {"2E-x", 2.0},
    // No digits: zero.
    {"abc", 0.0},
    {"", 0.0},
    {"-", 0.0},
    {"+", 0.0},
    {".", 0.0},
    {"-.", 0.0},
    {"e5", 0.0},
    {".e5", 0.0},
    {"--1", 0.0},
    {"+-1", 0.0},
    {"\xC2\xA0" "5", 0.0}, // a non-breaking space is not ASCII white space
    // Hexadecimal, infinities and NaN are not read; neither is a value that
    // does not fit a double.
    {"0x1A", 0.0},
    {"nan", 0.0},
    {"NaN", 0.0},
    {"inf", 0.0},
    {"-infinity", 0.0},
    {"1e400", 0.0},
    {"-1e400", 0.0},
    {"1e-400", 0.0},
};

void expectSameNumber(double expected, double actual, const std::string &text)
{
    EXPECT_TRUE(std::isfinite(actual)) << "text \"" << text << "\"";
    EXPECT_DOUBLE_EQ(expected, actual) << "text \"" << text << "\"";
}

void expectAllCases(const std::string &context)
{
    for (const NumberCase &c : kCases) {
        SCOPED_TRACE(context);
        expectSameNumber(c.expected, platform::textToNumber(c.text), c.text);
        expectSameNumber(c.expected, platform::textToNumber(QString::fromUtf8(c.text)), c.text);
    }
}

TEST(TextToNumber, ReadsTheLeadingDecimalNumber)
{
    expectAllCases("C locale");
}

TEST(TextToNumber, KeepsTheSignOfZeroAndLongMantissas)
{
    EXPECT_TRUE(std::signbit(platform::textToNumber("-0.0")));
    EXPECT_FALSE(std::signbit(platform::textToNumber("0.0")));
    EXPECT_DOUBLE_EQ(1.2345678901234568e29, platform::textToNumber("123456789012345678901234567890"));
    EXPECT_DOUBLE_EQ(0.0, platform::textToNumber(std::string(400, '9').c_str()));
    EXPECT_DOUBLE_EQ(0.0, platform::textToNumber(static_cast<const char *>(nullptr)));
    EXPECT_DOUBLE_EQ(0.0, platform::textToNumber(QString()));
}

// Random decimals of every shape, long mantissas and exponents included, read
// bit for bit as the C library reads them in the C locale (which rounds
// correctly), wherever that gives a normal finite number or zero.
TEST(TextToNumber, AgreesWithStrtodOnRandomDecimals)
{
    ASSERT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr));
    std::mt19937 rng(1103);
    const auto digits = [&rng](int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += char('0' + rng() % 10);
        return out;
    };
    int compared = 0;
    for (int round = 0; round < 100000; ++round) {
        std::string text;
        switch (rng() % 4) {
        case 0: text += '-'; break;
        case 1: text += '+'; break;
        default: break;
        }
        text += digits(int(rng() % 21));
        if (rng() % 3 != 0)
            text += '.' + digits(int(rng() % 21));
        if (rng() % 4 == 0) {
            text += (rng() % 2) ? 'e' : 'E';
            if (rng() % 2)
                text += (rng() % 2) ? '-' : '+';
            text += digits(int(rng() % 4));
        }
        if (rng() % 8 == 0)
            text += "EUR";
        const double reference = std::strtod(text.c_str(), nullptr);
        if (!std::isfinite(reference) || (reference != 0.0 && std::fabs(reference) < DBL_MIN))
            continue;
        const double actual = platform::textToNumber(text.c_str());
        // Zero by value: an underflow may keep or lose its sign.
        ASSERT_TRUE(reference == 0.0 ? actual == 0.0 : std::memcmp(&reference, &actual, sizeof actual) == 0)
            << "text \"" << text << "\": " << reference << " expected, " << actual << " read";
        ++compared;
    }
    EXPECT_GT(compared, 90000);
}

// Restores the C locale and Qt's default locale however the test ends.
struct LocaleRestorer
{
    std::string cLocale = std::setlocale(LC_ALL, nullptr);
    QLocale qtLocale;
    ~LocaleRestorer()
    {
        std::setlocale(LC_ALL, cLocale.c_str());
        QLocale::setDefault(qtLocale);
    }
};

TEST(TextToNumber, IgnoresAQtLocaleWithADecimalComma)
{
    LocaleRestorer restore;
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    ASSERT_EQ(QStringLiteral(","), QLocale().decimalPoint());
    expectAllCases("Qt default locale nl_NL");
}

TEST(TextToNumber, IgnoresACLocaleWithADecimalComma)
{
    LocaleRestorer restore;
    const char *chosen = nullptr;
    for (const char *name : {"nl_NL.UTF-8", "nl_NL.utf8", "de_DE.UTF-8", "de_DE.utf8", "nl_NL", "de_DE"}) {
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    }
    if (!chosen)
        GTEST_SKIP() << "no locale with a decimal comma (nl_NL, de_DE) is installed";
    ASSERT_STREQ(",", std::localeconv()->decimal_point) << chosen;
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    expectAllCases(chosen);
}

} // namespace
