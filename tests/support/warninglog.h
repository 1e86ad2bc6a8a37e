#ifndef WARNINGLOG_H
#define WARNINGLOG_H

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

// Keeps the warnings logged while it lives, from any thread, and hands every message on to the
// handler it replaced, so the test's output still shows them. One at a time: what it keeps is
// not freed with it, so a message still under way on another thread as it ends finds it whole.
class WarningLog
{
public:
    WarningLog()
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        s.warnings.clear();
        s.previous = qInstallMessageHandler(record);
    }
    ~WarningLog() { qInstallMessageHandler(state().previous); }
    WarningLog(const WarningLog &) = delete;
    WarningLog &operator=(const WarningLog &) = delete;

    QStringList warnings() const
    {
        QMutexLocker lock(&state().mutex);
        return state().warnings;
    }
    // Whether a warning kept so far holds text.
    bool contains(const QString &text) const { return !warnings().filter(text).isEmpty(); }
    void clear()
    {
        QMutexLocker lock(&state().mutex);
        state().warnings.clear();
    }

private:
    struct State
    {
        QMutex mutex;
        QStringList warnings;
        QtMessageHandler previous = nullptr;
    };
    static State &state()
    {
        static State s;
        return s;
    }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        State &s = state();
        QtMessageHandler previous = nullptr;
        {
            QMutexLocker lock(&s.mutex);
            if (type == QtWarningMsg)
                s.warnings.append(text);
            previous = s.previous;
        }
        if (previous)
            previous(type, context, text);
    }
};

#endif // WARNINGLOG_H
