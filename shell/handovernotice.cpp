#include "handovernotice.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <utility>

namespace {
// Hand-overs closer together than this are one burst. A teacher who has answered a box takes
// longer to hand a lesson over again.
constexpr qint64 kBurstMs = 1000;
// The names kept for the notice; a flood beyond them is only counted.
constexpr int kNamesKept = 64;
// How often the notice looks whether the teacher is free.
constexpr int kPollMs = 100;
} // namespace

HandOverNotice::HandOverNotice(std::function<bool()> isFree, QObject *parent)
    : QObject(parent), m_isFree(std::move(isFree)), m_pPoll(new QTimer(this))
{
    m_pPoll->setObjectName(QStringLiteral("handOverNoticePoll"));
    m_pPoll->setInterval(kPollMs);
    connect(m_pPoll, &QTimer::timeout, this, &HandOverNotice::poll);
}

qint64 HandOverNotice::now() const
{
    return m_clock ? m_clock() : QDeadlineTimer::current().deadline();
}

bool HandOverNotice::lineDue()
{
    const qint64 at = now();
    const bool due = at >= m_lineQuietUntil;
    m_lineQuietUntil = at + kBurstMs;
    return due;
}

bool HandOverNotice::boxDue()
{
    if (m_bBoxUp)
        return false;
    const qint64 at = now();
    if (at >= m_boxQuietUntil)
        return true;
    // The burst that brought the box goes on: it is part of what the teacher was told.
    m_boxQuietUntil = at + kBurstMs;
    return false;
}

bool HandOverNotice::isBurst() const
{
    const qint64 at = now();
    return m_bBoxUp || at < m_boxQuietUntil || at < m_lineQuietUntil;
}

HandOverNotice::Told HandOverNotice::notADocument()
{
    Told told;
    told.line = lineDue();
    return told;
}

HandOverNotice::Told HandOverNotice::missing()
{
    Told told;
    told.line = lineDue();
    told.box = boxDue();
    return told;
}

HandOverNotice::Told HandOverNotice::refused(const QString &absolute, bool exists)
{
    Told told;
    told.line = lineDue();
    // A name of a file that is not there, in the burst a box told of, is the flood the box
    // answered; a lesson is kept whenever it comes.
    if (!boxDue() && !exists)
        return told;
    told.kept = true;
    m_names.removeAll(absolute);
    m_names.append(absolute);
    if (m_names.size() > kNamesKept)
        m_names.removeFirst();
    m_pPoll->start();
    return told;
}

void HandOverNotice::opened(const QString &absolute)
{
    m_names.removeAll(absolute);
}

void HandOverNotice::runBox(const std::function<void()> &box)
{
    m_bBoxUp = true;
    box();
    m_bBoxUp = false;
    m_boxQuietUntil = now() + kBurstMs;
}

void HandOverNotice::portHeld()
{
    m_bPortUntold = true;
    m_pPoll->start();
}

void HandOverNotice::poll()
{
    if (m_names.isEmpty() && !m_bPortUntold) {
        m_pPoll->stop();
        return;
    }
    // One box for a burst: what goes on coming is named once it is over.
    if (isBurst() || !m_isFree())
        return;
    if (std::exchange(m_bPortUntold, false)) {
        // The names, if any, come in a box of their own once this one is answered.
        emit tellPortHeld();
        return;
    }
    m_pPoll->stop();
    emit tell(std::exchange(m_names, {}));
}
