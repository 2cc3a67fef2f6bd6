// Which vector instructions this processor has, asked once per program.
// Only meaningful on x86; the loops that need them are compiled for x86 only.
#pragma once

#if defined(__x86_64__) || defined(__i386__)

namespace vorbel {

inline bool has_ssse3() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return supported;
}

inline bool has_avx2() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported;
}

}  // namespace vorbel

#endif
