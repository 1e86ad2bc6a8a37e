#ifndef FAILINGOPEN_H
#define FAILINGOPEN_H

// A stand-in for the C library's open that the test program puts in front of the real one: the
// next open of a path ending in a chosen tail fails once with a chosen error. Include it in one
// source file of a test program only (it defines open and open64 for the whole program).
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>

namespace FailingOpen {
namespace Detail {

// Set before the error and read after it: pages are written on other threads, which open files too.
inline char g_tail[256] = {};
inline std::atomic<int> g_error {0};

using OpenFn = int (*)(const char *, int, ...);

inline mode_t openMode(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

// The C library's open, or the failure set up.
inline int openOrFail(OpenFn real, const char *path, int flags, mode_t mode)
{
    // Nothing allocated: the leak check at the exit opens files too, with the allocator held.
    if (g_error.load() != 0 && path) {
        const size_t length = std::strlen(path);
        const size_t tail = std::strlen(g_tail);
        if (length >= tail && std::memcmp(path + length - tail, g_tail, tail) == 0) {
            if (const int error = g_error.exchange(0)) {
                errno = error;
                return -1;
            }
        }
    }
    return real(path, flags, mode);
}

} // namespace Detail

// The next open of a path ending in tail fails with error.
inline void failNext(const char *tail, int error)
{
    Detail::g_error = 0;
    std::strncpy(Detail::g_tail, tail, sizeof(Detail::g_tail) - 1);
    Detail::g_error = error;
}

// Whether the failure set up has happened (or none was).
inline bool failed()
{
    return Detail::g_error.load() == 0;
}

} // namespace FailingOpen

extern "C" __attribute__((visibility("default"))) int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = FailingOpen::Detail::openMode(flags, args);
    va_end(args);
    static const auto real = reinterpret_cast<FailingOpen::Detail::OpenFn>(dlsym(RTLD_NEXT, "open"));
    return FailingOpen::Detail::openOrFail(real, path, flags, mode);
}

extern "C" __attribute__((visibility("default"))) int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = FailingOpen::Detail::openMode(flags, args);
    va_end(args);
    static const auto real = reinterpret_cast<FailingOpen::Detail::OpenFn>(dlsym(RTLD_NEXT, "open64"));
    return FailingOpen::Detail::openOrFail(real, path, flags, mode);
}

#endif // FAILINGOPEN_H
