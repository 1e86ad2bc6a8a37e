#ifndef QPAGEWRITEJOB_H
#define QPAGEWRITEJOB_H

#include <functional>

// One page write at a time on a worker thread, so that writing a large page does not hold the
// GUI thread. Whatever reads or writes the working folder's page files calls wait() first: it
// returns once no write runs, and a finished write's done step has then run.
namespace QPageWriteJob {

// Runs work on a worker once any write still running has ended; done then runs once on the GUI
// thread with work's result, from the event loop or from the next wait().
void start(std::function<bool()> work, std::function<void(bool)> done);
void wait();
bool isRunning();

} // namespace QPageWriteJob

#endif // QPAGEWRITEJOB_H
