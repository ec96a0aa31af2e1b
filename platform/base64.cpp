#include "platform/base64.h"

#include <array>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KESTRILA_BASE64_SSSE3 1
#endif

namespace platform {

namespace {

constexpr uint8_t kSkip = 0xff;

constexpr std::array<uint8_t, 256> makeTable()
{
    std::array<uint8_t, 256> table{};
    for (auto &entry : table)
        entry = kSkip;
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = uint8_t(i);
        table['a' + i] = uint8_t(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        table['0' + i] = uint8_t(52 + i);
    table['+'] = 62;
    table['/'] = 63;
    return table;
}

constexpr std::array<uint8_t, 256> kTable = makeTable();

#ifdef KESTRILA_BASE64_SSSE3
bool isBlank(uint8_t c)
{
    return c == '\n' || c == '\r' || c == ' ' || c == '\t';
}

// Decodes the text from *src in blocks of 16 characters, each block's
// alphabet characters up to its first other character, and skips line breaks
// and blanks that fall between whole 4-character groups; so it starts and
// ends with no bits pending. It stops before padding, a stray character, a
// group split by a blank, or the last 15 characters, and leaves them to the
// scalar loop. Every load stays inside the text and every 16-byte store
// inside the output, which has room for 4 bytes more than it keeps.
__attribute__((target("ssse3"))) void decodeBlocks(const uint8_t *&source, const uint8_t *end, uint8_t *&destination)
{
    // Local copies: the stores through dst could otherwise alias the pointers.
    const uint8_t *src = source;
    uint8_t *dst = destination;
    while (end - src >= 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
        const auto inRange = [&c](char low, char high) {
            return _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8(char(low - 1))),
                                 _mm_cmplt_epi8(c, _mm_set1_epi8(char(high + 1))));
        };
        const __m128i upper = inRange('A', 'Z');
        const __m128i lower = inRange('a', 'z');
        const __m128i digit = inRange('0', '9');
        const __m128i plus = _mm_cmpeq_epi8(c, _mm_set1_epi8('+'));
        const __m128i slash = _mm_cmpeq_epi8(c, _mm_set1_epi8('/'));
        const __m128i valid = _mm_or_si128(_mm_or_si128(upper, lower), _mm_or_si128(digit, _mm_or_si128(plus, slash)));
        // Each character's 6-bit value: the character plus the offset of its
        // class (other characters give garbage that is never kept).
        __m128i offset = _mm_and_si128(upper, _mm_set1_epi8(char(-'A')));
        offset = _mm_or_si128(offset, _mm_and_si128(lower, _mm_set1_epi8(char(26 - 'a'))));
        offset = _mm_or_si128(offset, _mm_and_si128(digit, _mm_set1_epi8(char(52 - '0'))));
        offset = _mm_or_si128(offset, _mm_and_si128(plus, _mm_set1_epi8(char(62 - '+'))));
        offset = _mm_or_si128(offset, _mm_and_si128(slash, _mm_set1_epi8(char(63 - '/'))));
        const __m128i values = _mm_add_epi8(c, offset);
        // Pairs of 6-bit values into 12 bits, pairs of those into 24 bits per
        // 32-bit lane, then the three bytes of every lane in order.
        const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
        const __m128i lanes = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
        const __m128i bytes = _mm_shuffle_epi8(lanes, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), bytes);

        const unsigned mask = unsigned(_mm_movemask_epi8(valid));
        if (mask == 0xFFFF) {
            src += 16;
            dst += 12;
            continue;
        }
        const unsigned kept = unsigned(__builtin_ctz(~mask)); // alphabet characters before the first other one
        if (kept % 4 != 0)
            break;
        src += kept;
        dst += kept / 4 * 3;
        const uint8_t *next = src;
        while (next < end && isBlank(*next))
            ++next;
        if (next == src)
            break;
        src = next;
    }
    source = src;
    destination = dst;
}

bool haveSsse3()
{
    static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
    return have;
}
#endif

} // namespace

QByteArray decodeBase64(const char *text, size_t length)
{
    QByteArray out;
    if (!text || length == 0)
        return out;
    out.resize(qsizetype(length / 4 * 3 + 3 + 4)); // 4 spare bytes for the 16-byte stores
    auto *dst = reinterpret_cast<uint8_t *>(out.data());
    const auto *src = reinterpret_cast<const uint8_t *>(text);
    const uint8_t *const end = src + length;

    uint32_t bits = 0; // pending bits, right-aligned
    int count = 0;     // number of pending bits
    while (src < end) {
        // Fast path: whole groups of four alphabet characters with no bits
        // pending, which is nearly all of a well-formed attachment.
        if (count == 0) {
#ifdef KESTRILA_BASE64_SSSE3
            if (haveSsse3())
                decodeBlocks(src, end, dst);
#endif
            while (end - src >= 4) {
                const uint32_t a = kTable[src[0]], b = kTable[src[1]];
                const uint32_t c = kTable[src[2]], d = kTable[src[3]];
                if ((a | b | c | d) & 0x80)
                    break;
                const uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
                dst[0] = uint8_t(v >> 16);
                dst[1] = uint8_t(v >> 8);
                dst[2] = uint8_t(v);
                dst += 3;
                src += 4;
            }
            if (src >= end)
                break;
        }
        const uint8_t v = kTable[*src++];
        if (v == kSkip)
            continue;
        bits = (bits << 6) | v;
        count += 6;
        if (count >= 8) {
            count -= 8;
            *dst++ = uint8_t(bits >> count);
            bits &= (1u << count) - 1;
        }
    }
    out.truncate(qsizetype(dst - reinterpret_cast<uint8_t *>(out.data())));
    return out;
}

QByteArray decodeBase64(const QByteArray &text)
{
    return decodeBase64(text.constData(), size_t(text.size()));
}

} // namespace platform
