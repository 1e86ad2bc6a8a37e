#ifndef FAILINGSTAT_H
#define FAILINGSTAT_H

// Stand-ins for the C library's stat calls that the test program puts in front of the real ones:
// the next look at a path ending in a chosen tail fails once with a chosen error, whichever call
// makes it (Qt's file information and the program's own). Include it in one source file of a
// test program only, and export its names (stat, lstat, statx, fstatat and their 64 forms) from
// the program so that the Qt library calls them.
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace FailingStat {
namespace Detail {

inline char g_tail[256] = {};
inline std::atomic<int> g_error {0};

// Whether this look at path is the one to fail; errno is then set.
inline bool fails(const char *path)
{
    if (g_error.load() == 0 || !path)
        return false;
    const size_t length = std::strlen(path);
    const size_t tail = std::strlen(g_tail);
    if (length < tail || std::memcmp(path + length - tail, g_tail, tail) != 0)
        return false;
    const int error = g_error.exchange(0);
    if (error == 0)
        return false;
    errno = error;
    return true;
}

template<typename Fn> Fn real(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

} // namespace Detail

// The next look at a path ending in tail fails with error.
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

} // namespace FailingStat

#define FAILINGSTAT_PATH_CALL(NAME, STRUCT)                                                                            \
    extern "C" __attribute__((visibility("default"))) int NAME(const char *path, struct STRUCT *buf) noexcept          \
    {                                                                                                                  \
        if (FailingStat::Detail::fails(path))                                                                          \
            return -1;                                                                                                 \
        static const auto real = FailingStat::Detail::real<int (*)(const char *, struct STRUCT *)>(#NAME);             \
        return real(path, buf);                                                                                        \
    }

FAILINGSTAT_PATH_CALL(stat, stat)
FAILINGSTAT_PATH_CALL(lstat, stat)
FAILINGSTAT_PATH_CALL(stat64, stat64)
FAILINGSTAT_PATH_CALL(lstat64, stat64)

#undef FAILINGSTAT_PATH_CALL

extern "C" __attribute__((visibility("default"))) int fstatat(
    int dir, const char *path, struct stat *buf, int flags) noexcept
{
    if (FailingStat::Detail::fails(path))
        return -1;
    static const auto real = FailingStat::Detail::real<int (*)(int, const char *, struct stat *, int)>("fstatat");
    return real(dir, path, buf, flags);
}

extern "C" __attribute__((visibility("default"))) int fstatat64(
    int dir, const char *path, struct stat64 *buf, int flags) noexcept
{
    if (FailingStat::Detail::fails(path))
        return -1;
    static const auto real = FailingStat::Detail::real<int (*)(int, const char *, struct stat64 *, int)>("fstatat64");
    return real(dir, path, buf, flags);
}

extern "C" __attribute__((visibility("default"))) int statx(
    int dir, const char *path, int flags, unsigned int mask, struct statx *buf) noexcept
{
    if (FailingStat::Detail::fails(path))
        return -1;
    static const auto real
        = FailingStat::Detail::real<int (*)(int, const char *, int, unsigned int, struct statx *)>("statx");
    return real(dir, path, flags, mask, buf);
}

#endif // FAILINGSTAT_H
