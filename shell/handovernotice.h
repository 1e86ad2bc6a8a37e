#ifndef HANDOVERNOTICE_H
#define HANDOVERNOTICE_H

#include <QObject>
#include <QStringList>

#include <functional>
#include <utility>

class QTimer;

// What the teacher is told of the documents handed over on the command port that were not
// opened. Hand-overs closer together than a second are one burst: a burst gives one line of
// standard error and at most one box. A lesson refused while the teacher was busy, a box about
// hand-overs included, is kept and named in a notice once the teacher is free and the burst is
// over; only names of files that are not there, coming in the burst of a box, go unboxed.
class HandOverNotice : public QObject
{
    Q_OBJECT
public:
    // isFree: whether a box may come up now (no dialog, box, menu or command is running).
    HandOverNotice(std::function<bool()> isFree, QObject *parent);

    // What a hand-over gets: a line of standard error, a box naming it, a place in the notice.
    struct Told
    {
        bool line = false;
        bool box = false;
        bool kept = false;
    };
    // A name that is no "kvd" or "pdf" file: only its line, once a burst.
    Told notADocument();
    // A document that is not there, handed over while the teacher is free.
    Told missing();
    // A document not opened because the teacher was busy; exists: the file is there.
    Told refused(const QString &absolute, bool exists);
    // A document opened after all: the notice does not say it was not.
    void opened(const QString &absolute);

    // Runs a box about hand-overs: what comes meanwhile and in the second after it belongs to
    // the burst it tells of.
    void runBox(const std::function<void()> &box);
    // Whether a hand-over now belongs to a burst already told (or being told).
    bool isBurst() const;
    // The time the bursts are measured by, in milliseconds; a steady clock unless set.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // This window cannot listen on the command port: the teacher is told once, when free.
    void portHeld();

    // Looks whether the notice is due; the window looks again and again while names wait.
    void poll();
    // Whether names wait to be told, and takes them, oldest first: a window that goes away tells
    // them at once.
    bool hasWaiting() const { return !m_names.isEmpty(); }
    QStringList takeWaiting() { return std::exchange(m_names, {}); }

signals:
    // The teacher is free and these documents were not opened; the last one came last.
    void tell(const QStringList &names);
    // The teacher is free and has not been told yet that the window cannot listen.
    void tellPortHeld();

private:
    bool lineDue();
    bool boxDue();
    qint64 now() const;

    std::function<bool()> m_isFree;
    std::function<qint64()> m_clock;
    QTimer *m_pPoll = nullptr;
    // Refused and not told yet; oldest first, each name once.
    QStringList m_names;
    bool m_bBoxUp = false;
    bool m_bPortUntold = false;
    // Until these times, hand-overs give no further box, and no further line of standard error.
    qint64 m_boxQuietUntil = 0;
    qint64 m_lineQuietUntil = 0;
};

#endif // HANDOVERNOTICE_H
