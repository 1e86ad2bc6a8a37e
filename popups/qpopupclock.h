#ifndef QPOPUPCLOCK_H
#define QPOPUPCLOCK_H

#include <QtGlobal>

// The one clock behind every press time of the popup family: a drag needs the press held for
// the drag start time, and tests replace the clock rather than wait for it.
class QPopupClock
{
public:
    using Source = qint64 (*)();
    // Milliseconds on a monotonic scale.
    static qint64 now();
    // Null restores the monotonic clock.
    static void setSource(Source source);
};

// A press time read through the family clock; invalid until started.
class QPressTime
{
public:
    void start() { m_nStart = QPopupClock::now(); }
    void invalidate() { m_nStart = -1; }
    bool isValid() const { return m_nStart >= 0; }
    qint64 elapsed() const { return isValid() ? QPopupClock::now() - m_nStart : 0; }

private:
    qint64 m_nStart = -1;
};

#endif // QPOPUPCLOCK_H
