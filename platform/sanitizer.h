#pragma once

// KESTRILA_ASAN is defined in a build with AddressSanitizer, by clang or GCC:
// the one check for code that must behave otherwise there.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRILA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KESTRILA_ASAN)
#define KESTRILA_ASAN 1
#endif
