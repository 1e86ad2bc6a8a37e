#ifndef FAILINGFILECALLS_H
#define FAILINGFILECALLS_H

// Stand-ins for the C library's calls that make, write, sync and name a file, put in front of the
// real ones by the test program: the next such call on a file inside a chosen folder fails once
// with a chosen error (EIO from a failing disk, EACCES from a folder that refuses new files), as a
// teacher's stick or a network share may answer. Include it in one source file of a test program
// only (it defines open, open64, write, fsync, syncfs, rename, renameat2 and link for the whole
// program), and not with failingopen.h or refusedcalls.h, which define open too.
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FailingFileCalls {

// Which call fails.
enum class Call { None, Make, Write, Sync, Name };

namespace Detail {

inline char g_folder[4096] = {};
inline std::atomic<int> g_call {int(Call::None)};
inline std::atomic<int> g_error {0};
// Calls of that kind in the folder still let through before the one that fails.
inline std::atomic<int> g_passing {0};

inline bool inside(const char *path)
{
    const size_t length = std::strlen(g_folder);
    return path && length > 0 && std::strncmp(path, g_folder, length) == 0
        && (path[length] == '/' || path[length] == '\0');
}

// Whether fd is a file or folder inside the folder (the standard streams never are).
inline bool fdInside(int fd)
{
    if (fd <= 2)
        return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    return inside(target);
}

// True, with errno set, when this call is the one that fails. A folder that refuses new files
// refuses every one, so that no second try gets round it; the other calls fail once.
inline bool failsNow(Call call, bool there)
{
    if (!there || g_call.load() != int(call))
        return false;
    if (g_passing.load() > 0 && g_passing.fetch_sub(1) > 0)
        return false;
    if (call == Call::Make) {
        errno = g_error.load();
        return true;
    }
    int expected = int(call);
    if (!g_call.compare_exchange_strong(expected, int(Call::None)))
        return false;
    errno = g_error.load();
    return true;
}

using OpenFn = int (*)(const char *, int, ...);

inline int openOrFail(OpenFn real, const char *path, int flags, va_list args)
{
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = (flags & O_CREAT) || unnamed ? mode_t(va_arg(args, int)) : 0;
    if (failsNow(Call::Make, ((flags & O_CREAT) || unnamed) && inside(path)))
        return -1;
    return real(path, flags, mode);
}

} // namespace Detail

// The next call of that kind on a file in folder (an absolute path without a trailing slash) fails
// with error, once passing such calls went through (the step of a writer that writes several
// files); for Make, every one from then on until reset.
inline void failNext(const char *folder, Call call, int error, int passing = 0)
{
    Detail::g_call = int(Call::None);
    std::strncpy(Detail::g_folder, folder, sizeof(Detail::g_folder) - 1);
    Detail::g_error = error;
    Detail::g_passing = passing;
    Detail::g_call = int(call);
}

inline void reset()
{
    Detail::g_call = int(Call::None);
}

} // namespace FailingFileCalls

extern "C" __attribute__((visibility("default"))) int open(const char *path, int flags, ...)
{
    static const auto real = reinterpret_cast<FailingFileCalls::Detail::OpenFn>(dlsym(RTLD_NEXT, "open"));
    va_list args;
    va_start(args, flags);
    const int fd = FailingFileCalls::Detail::openOrFail(real, path, flags, args);
    va_end(args);
    return fd;
}

extern "C" __attribute__((visibility("default"))) int open64(const char *path, int flags, ...)
{
    static const auto real = reinterpret_cast<FailingFileCalls::Detail::OpenFn>(dlsym(RTLD_NEXT, "open64"));
    va_list args;
    va_start(args, flags);
    const int fd = FailingFileCalls::Detail::openOrFail(real, path, flags, args);
    va_end(args);
    return fd;
}

extern "C" __attribute__((visibility("default"))) ssize_t write(int fd, const void *data, size_t size)
{
    using namespace FailingFileCalls;
    if (Detail::g_call.load() == int(Call::Write) && Detail::failsNow(Call::Write, Detail::fdInside(fd)))
        return -1;
    using Fn = ssize_t (*)(int, const void *, size_t);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "write"));
    return real(fd, data, size);
}

extern "C" __attribute__((visibility("default"))) int fsync(int fd)
{
    using namespace FailingFileCalls;
    if (Detail::failsNow(Call::Sync, Detail::fdInside(fd)))
        return -1;
    using Fn = int (*)(int);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

extern "C" __attribute__((visibility("default"))) int syncfs(int fd)
{
    using namespace FailingFileCalls;
    if (Detail::failsNow(Call::Sync, Detail::fdInside(fd)))
        return -1;
    using Fn = int (*)(int);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "syncfs"));
    return real(fd);
}

extern "C" __attribute__((visibility("default"))) int rename(const char *from, const char *to)
{
    using namespace FailingFileCalls;
    if (Detail::failsNow(Call::Name, Detail::inside(to)))
        return -1;
    using Fn = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

extern "C" __attribute__((visibility("default"))) int renameat2(
    int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    using namespace FailingFileCalls;
    if (Detail::failsNow(Call::Name, Detail::inside(to)))
        return -1;
    using Fn = int (*)(int, const char *, int, const char *, unsigned int);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "renameat2"));
    return real(fromDir, from, toDir, to, flags);
}

extern "C" __attribute__((visibility("default"))) int link(const char *from, const char *to)
{
    using namespace FailingFileCalls;
    if (Detail::failsNow(Call::Name, Detail::inside(to)))
        return -1;
    using Fn = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "link"));
    return real(from, to);
}

#endif // FAILINGFILECALLS_H
