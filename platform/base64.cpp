#include "platform/base64.h"

#include <array>
#include <cstdint>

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

} // namespace

QByteArray decodeBase64(const char *text, size_t length)
{
    QByteArray out;
    if (!text || length == 0)
        return out;
    out.resize(qsizetype(length / 4 * 3 + 3));
    auto *dst = reinterpret_cast<uint8_t *>(out.data());
    const auto *src = reinterpret_cast<const uint8_t *>(text);
    const uint8_t *const end = src + length;

    uint32_t bits = 0; // pending bits, right-aligned
    int count = 0;     // number of pending bits
    while (src < end) {
        // Fast path: whole groups of four alphabet characters with no bits
        // pending, which is nearly all of a well-formed attachment.
        if (count == 0) {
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
