#ifndef EVENTWAIT_H
#define EVENTWAIT_H

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

// Lets the window system catch up (a window hidden, a compositor's fade) while input is still
// handled. Whoever calls it must expect to be deleted or changed meanwhile.
inline void processEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

#endif // EVENTWAIT_H
