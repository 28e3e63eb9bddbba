#pragma once

// What only GCC and clang spell, in one place, so that another compiler builds the same code with
// plain fallbacks: no checked formats, no prefetch, no code for instructions it cannot ask about.

#if defined(__GNUC__)
// mingw-w64's printf is the MSVC one unless told otherwise; formatText goes through libstdc++,
// which uses the ISO one there, so the ISO rules are the ones to check against.
#if defined(__MINGW32__)
#define VARNOCK_PRINTF_FORMAT(formatIndex, firstIndex)                                             \
    __attribute__((__format__(gnu_printf, formatIndex, firstIndex)))
#else
#define VARNOCK_PRINTF_FORMAT(formatIndex, firstIndex)                                             \
    __attribute__((__format__(printf, formatIndex, firstIndex)))
#endif
#define VARNOCK_FORMAT_ARG(index) __attribute__((__format_arg__(index)))
#define VARNOCK_TARGET_AVX2 [[gnu::target("avx2")]]
#else
#define VARNOCK_PRINTF_FORMAT(formatIndex, firstIndex)
#define VARNOCK_FORMAT_ARG(index)
#define VARNOCK_TARGET_AVX2
#endif

namespace varnock {

// Whether code marked VARNOCK_TARGET_AVX2 may run on this processor.
inline bool processorHasAvx2() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Asks for the cache line at address ahead of its use; only a hint.
inline void prefetchForRead(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

} // namespace varnock
