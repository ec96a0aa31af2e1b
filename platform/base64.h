#pragma once

#include <QByteArray>

#include <cstddef>

namespace platform {

// Decodes Base64 text into bytes. Every character outside the Base64 alphabet
// (line breaks, blanks, '=' padding, stray characters) is skipped, and bits
// left over at the end are dropped, so the result equals
// QByteArray::fromBase64(text) for any input. Never fails: empty or
// undecodable text gives an empty or shorter result.
QByteArray decodeBase64(const char *text, size_t length);
QByteArray decodeBase64(const QByteArray &text);

} // namespace platform
