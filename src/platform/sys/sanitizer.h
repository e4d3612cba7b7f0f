// GH2_ADDRESS_SANITIZER is 1 when the build runs under AddressSanitizer, whichever compiler says so:
// GCC defines __SANITIZE_ADDRESS__, Clang answers __has_feature(address_sanitizer).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define GH2_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GH2_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef GH2_ADDRESS_SANITIZER
#define GH2_ADDRESS_SANITIZER 0
#endif
