#ifndef HANGWATCH_H
#define HANGWATCH_H

// Watches one step of a test that must not wait for good (an open of a FIFO, a read of one): when
// the step has not ended by the deadline, the test program says which step and ends at once,
// rather than hold the run until the test driver's own time limit with nothing said. The step
// itself runs where the program runs it, on the thread of the test.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

class HangWatch
{
public:
    HangWatch(std::string step, std::chrono::seconds deadline)
        : m_step(std::move(step)), m_thread([this, deadline] { watch(deadline); })
    {
    }
    ~HangWatch()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_bEnded = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    HangWatch(const HangWatch &) = delete;
    HangWatch &operator=(const HangWatch &) = delete;

private:
    void watch(std::chrono::seconds deadline)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_ended.wait_for(lock, deadline, [this] { return m_bEnded; }))
            return;
        std::fprintf(stderr, "FAIL!  : %s has not ended after %lld s: it waits for good\n", m_step.c_str(),
            static_cast<long long>(deadline.count()));
        std::fflush(stderr);
        ::_exit(3);
    }

    std::string m_step;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_bEnded = false;
    std::thread m_thread;
};

#endif // HANGWATCH_H
