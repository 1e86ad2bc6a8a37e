#ifndef PAINTTHREADS_H
#define PAINTTHREADS_H

// The thread counts the page-painting benchmarks print their rows at, and the switch between
// them: the page painting of the process reads KARVELO_PAINT_THREADS at each paint.

#include <QByteArray>
#include <QList>
#include <QThread>
#include <QtGlobal>

namespace PaintThreads {

// One, two and every core of the machine.
inline QList<int> counts()
{
    QList<int> out {1, 2};
    if (QThread::idealThreadCount() > 2)
        out.append(QThread::idealThreadCount());
    return out;
}

// Page painting uses `threads` threads from now on.
inline void use(int threads)
{
    qputenv("KARVELO_PAINT_THREADS", QByteArray::number(threads));
}

} // namespace PaintThreads

#endif // PAINTTHREADS_H
