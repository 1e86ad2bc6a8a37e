// A program whose one Qt pool thread is still on its way out as the program ends: the pool's
// thread has returned its work and is ended with the application object, but its exit is held
// until Qt has dropped its thread-exit handler (the gate preloaded by tst_threadsgone.sh says
// when), or for two seconds at most. Linked with the wait every test program has, the thread is
// gone before Qt's library is unloaded, and the leak checker finds nothing; linked without it,
// Qt's record of the thread is left behind and reported. The module named first is loaded as the
// tests load their plug-ins, which puts the leak check after Qt's unloading, as in the tests.
#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <thread>

#include <dlfcn.h>

namespace {

struct HeldExit
{
    ~HeldExit()
    {
        const auto *passed = static_cast<std::atomic<int> *>(dlsym(RTLD_DEFAULT, "threadsgone_gate_passed"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (passed && !passed->load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || !dlopen(argv[1], RTLD_NOW))
        return 2;
    QCoreApplication app(argc, argv);
    std::atomic<bool> ran {false};
    QThreadPool::globalInstance()->start([&ran] {
        thread_local HeldExit held;
        ran = true;
    });
    QThreadPool::globalInstance()->waitForDone();
    return ran ? 0 : 1;
}
