#ifndef QPAGEWRITEJOB_H
#define QPAGEWRITEJOB_H

#include <functional>

// One page write at a time on a worker thread, so that writing a large page does not hold the
// GUI thread. Whatever reads or writes the working folder's page files calls wait() first: it
// returns once no write runs or waits its turn, and every finished write's done step has then run.
namespace QPageWriteJob {

// Runs work on a worker once any write still running has ended; done then runs once on the GUI
// thread with work's result, from the event loop or from the next wait().
void start(std::function<bool()> work, std::function<void(bool)> done);
// Like start(), but never waits: while a write runs, work waits its turn and begins when that
// write has ended. A write still waiting is dropped for a newer one: its dropped step runs (on the
// GUI thread, at once) instead of work and done.
void queue(std::function<bool()> work, std::function<void(bool)> done, std::function<void()> dropped);
void wait();
// True while a write runs or waits its turn.
bool isRunning();

} // namespace QPageWriteJob

#endif // QPAGEWRITEJOB_H
