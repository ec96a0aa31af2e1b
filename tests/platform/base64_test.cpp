// Base64 decoding: the result equals QByteArray::fromBase64 for every input,
// however the text is broken, padded or soiled.

#include "platform/base64.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>

namespace {

// The generator is taken by reference, so successive calls continue one sequence, and a fixed seed
// makes a failing case repeatable.
QByteArray randomBytes(std::mt19937 &rng, int length)
{
    // Drawn as int because the standard does not allow char types for this distribution; each
    // value is then narrowed to one byte.
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray bytes(length, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(byte(rng));
    return bytes;
}

// Inserts separator after every width characters of text.
QByteArray breakLines(const QByteArray &text, int width, const QByteArray &separator)
{
    // The last piece gets a separator too, even when short: 80 characters at width 76 become 76,
    // separator, 4, separator. Empty text stays empty.
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); i += width)
        out += text.mid(i, width) + separator;
    return out;
}

// Puts insert before index step, 2 * step and so on, never at the start or after the last
// character: "QUJDREVG" with step 4 and "=" gives "QUJD=REVG".
QByteArray insertEvery(const QByteArray &text, int step, const QByteArray &insert)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && i % step == 0)
            out += insert;
        out += text[i];
    }
    return out;
}

// Works on its own copy, since chop changes the array in place.
QByteArray withoutPadding(QByteArray text)
{
    while (text.endsWith('='))
        text.chop(1);
    return text;
}

// One way of altering encoded text; name only labels a failed comparison. std::function lets
// lambdas and the plain function withoutPadding share the table.
struct Variant
{
    const char *name;
    std::function<QByteArray(const QByteArray &)> make;
};

// Ways the Base64 text of an attachment turns up in real files.
const Variant kVariants[] = {
    {"as encoded", [](const QByteArray &t) { return t; }},
    {"CRLF every 76", [](const QByteArray &t) { return breakLines(t, 76, "\r\n"); }},
    {"LF every 76", [](const QByteArray &t) { return breakLines(t, 76, "\n"); }},
    {"CRLF every 64", [](const QByteArray &t) { return breakLines(t, 64, "\r\n"); }},
    {"LF every 64", [](const QByteArray &t) { return breakLines(t, 64, "\n"); }},
    {"indented lines", [](const QByteArray &t) { return "\n      " + breakLines(t, 76, "\n      "); }},
    {"blanks", [](const QByteArray &t) { return insertEvery(t, 7, " "); }},
    {"tabs", [](const QByteArray &t) { return "\t" + insertEvery(t, 5, "\t\t") + "\t"; }},
    {"stray characters", [](const QByteArray &t) { return insertEvery(t, 3, "*") + "!"; }},
    {"non-ASCII bytes", [](const QByteArray &t) { return insertEvery(t, 11, "\xC3\xA9\x80\xFF"); }},
    {"control bytes", [](const QByteArray &t) { return insertEvery(t, 13, QByteArray("\0\x01\x7F", 3)); }},
    {"missing padding", withoutPadding},
    {"surplus padding", [](const QByteArray &t) { return t + "=="; }},
    {"one surplus '='", [](const QByteArray &t) { return t + "="; }},
    {"'=' in the middle", [](const QByteArray &t) { return insertEvery(t, 6, "="); }},
    {"'=' after each group", [](const QByteArray &t) { return insertEvery(withoutPadding(t), 4, "="); }},
    {"last character cut off", [](const QByteArray &t) {
         // Padding goes first so that the cut removes a data character: "QQ==" becomes "QQ", then
         // "Q", which has too few bits for a byte.
         QByteArray u = withoutPadding(t);
         u.chop(1);
         return u;
     }},
    {"URL-safe alphabet", [](const QByteArray &t) {
         // Qt's default decoding uses the standard alphabet and skips '-' and '_', so the expected
         // result here lacks those characters rather than reading them as '+' and '/'.
         QByteArray u = t;
         return u.replace('+', '-').replace('/', '_');
     }},
};

TEST(DecodeBase64, EqualsQtForEveryLengthAndVariant)
{
    std::mt19937 rng(20240517);
    int compared = 0;
    for (int length = 0; length <= 300; ++length) {
        const QByteArray data = randomBytes(rng, length);
        const QByteArray encoded = data.toBase64();
        // Compares with the original bytes, so this check does not depend on Qt's decoder.
        ASSERT_EQ(data, platform::decodeBase64(encoded)) << "length " << length;
        for (const Variant &v : kVariants) {
            const QByteArray text = v.make(encoded);
            const QByteArray expected = QByteArray::fromBase64(text);
            ASSERT_EQ(expected, platform::decodeBase64(text)) << v.name << ", length " << length;
            // The pointer and length overload must agree with the QByteArray one.
            ASSERT_EQ(expected, platform::decodeBase64(text.constData(), size_t(text.size())))
                << v.name << ", length " << length;
            ++compared;
        }
    }
    // Reached only if no ASSERT has returned early; lengths 0 to 300 make 301 rounds of the table.
    EXPECT_EQ(301 * int(std::size(kVariants)), compared);
}

TEST(DecodeBase64, EqualsQtForRandomText)
{
    // Text drawn from the alphabet, padding, white space and junk alike.
    const QByteArray pool("ABCXYZabcxyz0189+/+/====  \r\n\t*-_!.\x80\xFF");
    std::mt19937 rng(7);
    // Both bounds are inclusive, hence the minus one. Characters repeated in pool, such as '=',
    // are drawn more often.
    std::uniform_int_distribution<int> pick(0, int(pool.size()) - 1);
    std::uniform_int_distribution<int> length(0, 64);
    for (int round = 0; round < 5000; ++round) {
        QByteArray text;
        for (int n = length(rng); n > 0; --n)
            text += pool[pick(rng)];
        // Printed as hex because the text may hold line breaks and non-ASCII bytes.
        ASSERT_EQ(QByteArray::fromBase64(text), platform::decodeBase64(text)) << text.toHex().constData();
    }
}

TEST(DecodeBase64, KeepsEveryByteValue)
{
    // Since 256 leaves remainder 1 when divided by 3, three rounds put each byte value at all
    // three positions of a 3-byte group: zero falls at 0, 256 and 512.
    QByteArray all;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            all += char(b);
    // The sizes 768, 1000 and 2768 leave remainders 0, 1 and 2, so the inputs end with no, two and
    // one '='.
    const QByteArray zeros(1000, '\0');
    for (const QByteArray &data : {all, zeros, zeros + all + zeros}) {
        const QByteArray decoded = platform::decodeBase64(breakLines(data.toBase64(), 76, "\r\n"));
        EXPECT_EQ(data.size(), decoded.size());
        EXPECT_EQ(data, decoded);
    }
}

// In the last check "QUJ" carries 18 bits: two whole bytes, with the 2 spare bits dropped.
TEST(DecodeBase64, EmptyOrUndecodableTextGivesNoBytes)
{
    EXPECT_TRUE(platform::decodeBase64(QByteArray()).isEmpty());
    EXPECT_TRUE(platform::decodeBase64(nullptr, 0).isEmpty());
    EXPECT_TRUE(platform::decodeBase64("QUJD", 0).isEmpty());
    // A lone "Q" holds just 6 bits, so it yields nothing, with or without padding.
    for (const char *text : {"", "=", "====", " \r\n\t", "*!*", "Q", "Q===", "\xC3\xA9"}) {
        EXPECT_TRUE(platform::decodeBase64(QByteArray(text)).isEmpty()) << text;
        EXPECT_EQ(QByteArray::fromBase64(text), platform::decodeBase64(QByteArray(text))) << text;
    }
    // The explicit length counts, not a terminating zero.
    EXPECT_EQ(QByteArray("AB"), platform::decodeBase64("QUJD", 3));
}

} // namespace
