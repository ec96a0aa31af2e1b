#pragma once

#include <QString>

namespace platform {

// Converts the leading number of a text to a double, whatever the locale:
// skips leading ASCII white space, then reads the longest prefix of the form
// [sign] digits [. digits] [exponent]. Text without digits gives 0.0, and so
// does a value that is not finite. Never throws.
double textToNumber(const char *text);
double textToNumber(const QString &text);

} // namespace platform
