#pragma once

// What bounds the helper's memory: the address-space limit the viewer sets
// on it, or, under AddressSanitizer, whose shadow takes terabytes of address
// space, a bound on its resident size that the helper sets itself.

#include "platform/sanitizer.h"

#include <QtGlobal>

#include <optional>

// The bound on the resident size under AddressSanitizer, in MiB.
#define KESTRILA_HELPER_RESIDENT_MB 1024

namespace helper {

// The bytes this process may still take before it reaches its bound (less
// than 0 past it); nullopt when nothing bounds it or /proc cannot be read.
std::optional<qint64> memoryLeft();

} // namespace helper
