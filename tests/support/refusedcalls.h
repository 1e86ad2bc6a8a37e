#ifndef REFUSEDCALLS_H
#define REFUSEDCALLS_H

// Stand-ins for the C library's open and flock that the test program puts in front of the real
// ones, to play a file system that has no unnamed temporary files (O_TMPFILE) or refuses locks, as
// user-space and network file systems may. Include it in one source file of a test program only
// (it defines open, open64 and flock for the whole program) and link that program with
// --export-dynamic-symbol for each, so that the plug-ins call them too.
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>

namespace RefusedCalls {

// Read on the page writers' threads too.
inline std::atomic<bool> g_refuseUnnamed {false};
inline std::atomic<bool> g_refuseLocks {false};
// Run once, on the window's thread, at the next lock asked for, before it is taken.
inline std::function<void()> g_beforeNextLock;

namespace Detail {

using OpenFn = int (*)(const char *, int, ...);

inline int openOrRefuse(OpenFn real, const char *path, int flags, va_list args)
{
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = (flags & O_CREAT) || unnamed ? mode_t(va_arg(args, int)) : 0;
    if (unnamed && g_refuseUnnamed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(path, flags, mode);
}

} // namespace Detail

// Every call refused as the file system of a real machine would: none.
inline void reset()
{
    g_refuseUnnamed = false;
    g_refuseLocks = false;
    g_beforeNextLock = nullptr;
}

} // namespace RefusedCalls

// Qt's files come through open64.
extern "C" __attribute__((visibility("default"))) int open(const char *path, int flags, ...)
{
    static const auto real = reinterpret_cast<RefusedCalls::Detail::OpenFn>(dlsym(RTLD_NEXT, "open"));
    va_list args;
    va_start(args, flags);
    const int fd = RefusedCalls::Detail::openOrRefuse(real, path, flags, args);
    va_end(args);
    return fd;
}

extern "C" __attribute__((visibility("default"))) int open64(const char *path, int flags, ...)
{
    static const auto real = reinterpret_cast<RefusedCalls::Detail::OpenFn>(dlsym(RTLD_NEXT, "open64"));
    va_list args;
    va_start(args, flags);
    const int fd = RefusedCalls::Detail::openOrRefuse(real, path, flags, args);
    va_end(args);
    return fd;
}

extern "C" __attribute__((visibility("default"))) int flock(int fd, int operation)
{
    if (RefusedCalls::g_beforeNextLock) {
        const std::function<void()> before = std::move(RefusedCalls::g_beforeNextLock);
        RefusedCalls::g_beforeNextLock = nullptr;
        before();
    }
    if (RefusedCalls::g_refuseLocks) {
        errno = ENOLCK;
        return -1;
    }
    using Fn = int (*)(int, int);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "flock"));
    return real(fd, operation);
}

#endif // REFUSEDCALLS_H
