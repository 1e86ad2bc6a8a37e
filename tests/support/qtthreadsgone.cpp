// Linked into every test program: after main has returned, the program waits until the threads
// that Qt has just ended are gone before its libraries are unloaded.
//
// Qt's pools (and the X connection's reader) end their threads as the application object goes,
// but a QThread's wait() returns before the thread has run its exit handlers: Qt's threads are
// detached. Among those handlers is the one that frees Qt's record of the thread, and Qt drops it
// as its library is unloaded at exit. A thread still on its way out at that moment keeps its
// record for good, and once the thread is gone the leak checker of the sanitizer build reports
// the record (152 bytes allocated inside Qt): now and then, on a busy machine. Waiting here for
// the threads themselves to be gone, which follows their exit handlers, closes that gap.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The names Qt gives the threads it ends with the application object.
bool endedWithTheApplication(const char *name)
{
    return std::strcmp(name, "Thread (pooled)") == 0 || std::strcmp(name, "QXcbEventQueue") == 0;
}

bool anyQtThreadLeft()
{
    DIR *tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return false;
    const std::string self = std::to_string(::gettid());
    bool left = false;
    while (const dirent *task = ::readdir(tasks)) {
        if (task->d_name[0] == '.' || self == task->d_name)
            continue;
        const std::string path = std::string("/proc/self/task/") + task->d_name + "/comm";
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue; // gone meanwhile
        char name[32] = {};
        const ssize_t got = ::read(fd, name, sizeof name - 1);
        ::close(fd);
        if (got <= 0)
            continue;
        name[strcspn(name, "\n")] = '\0';
        if (endedWithTheApplication(name)) {
            left = true;
            break;
        }
    }
    ::closedir(tasks);
    return left;
}

struct QtThreadsGoneAtExit
{
    ~QtThreadsGoneAtExit()
    {
        // They are on their way out: this takes a scheduler's turn at most. The bound is for a
        // program that never ended its application object, whose pools still run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (anyQtThreadLeft() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

// Made before main, so ended after it and before the libraries are unloaded.
const QtThreadsGoneAtExit waitForQtThreads;

} // namespace
