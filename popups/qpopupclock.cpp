/*
 * Reads time from a replaceable source function, or else from a timer that starts at its first
 * reading, near zero.
 */
#include "qpopupclock.h"

#include <QElapsedTimer>

namespace {

QPopupClock::Source g_popupClockSource = nullptr;

qint64 monotonicNow()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

qint64 QPopupClock::now()
{
    return g_popupClockSource ? g_popupClockSource() : monotonicNow();
}

void QPopupClock::setSource(Source source)
{
    g_popupClockSource = source;
}
