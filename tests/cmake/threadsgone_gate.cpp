// Preloaded into threadsgone_probe: makes certain the end of a program where a thread finishes
// its way out after Qt has dropped its thread-exit handler. When libQt6Core deletes its
// thread-data key (as it is unloaded at exit), the gate says so (threadsgone_gate_passed) and
// then waits until every other thread is gone, before the leak checker runs.
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <dlfcn.h>
#include <pthread.h>

extern "C" {
__attribute__((visibility("default"))) std::atomic<int> threadsgone_gate_passed {0};
__attribute__((visibility("default"))) int pthread_key_delete(pthread_key_t key);
}

namespace {

int otherThreads()
{
    DIR *tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return 0;
    int count = 0;
    while (const dirent *task = ::readdir(tasks))
        count += task->d_name[0] != '.';
    ::closedir(tasks);
    return count - 1;
}

} // namespace

int pthread_key_delete(pthread_key_t key)
{
    using Delete = int (*)(pthread_key_t);
    const auto real = reinterpret_cast<Delete>(::dlsym(RTLD_NEXT, "pthread_key_delete"));
    Dl_info caller {};
    const bool byQt = ::dladdr(__builtin_return_address(0), &caller) && caller.dli_fname
        && std::strstr(caller.dli_fname, "libQt6Core");
    const int result = real(key);
    if (byQt) {
        threadsgone_gate_passed = 1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (otherThreads() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result;
}
