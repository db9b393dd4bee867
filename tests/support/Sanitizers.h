#pragma once

/* Which sanitizer the tests are built with, said once for all of them. Each slows what it watches several times over,
   so tests that run a number of rounds or for a time do less under one; a few reach into the sanitizer's own runtime,
   which exists only in its build, and so test the macros. */
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANTA_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer)
#define ORVANTA_THREAD_SANITIZER 1
#endif
#endif

#if defined(ORVANTA_ADDRESS_SANITIZER) || defined(ORVANTA_THREAD_SANITIZER)
#define ORVANTA_SANITIZED 1
#endif

namespace Orvanta::Testing
{
#ifdef ORVANTA_ADDRESS_SANITIZER
inline constexpr bool underAddressSanitizer = true;
#else
inline constexpr bool underAddressSanitizer = false;
#endif

#ifdef ORVANTA_THREAD_SANITIZER
inline constexpr bool underThreadSanitizer = true;
#else
inline constexpr bool underThreadSanitizer = false;
#endif

inline constexpr bool underSanitizer = underAddressSanitizer || underThreadSanitizer;
} // namespace Orvanta::Testing
