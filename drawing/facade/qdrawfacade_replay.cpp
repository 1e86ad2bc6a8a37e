// Replay of pages and objects.
#include "ioptionsmgr.h"
#include "ireplayoptions.h"
#include "qdrawfacade.h"
#include "qpelanor.h"

namespace {

constexpr unsigned int DefaultReplayDelay = 16;

// The stored pace; a stored 0 (or a damaged negative value) gives the default pace.
unsigned int storedDelay(IOptionsMgr *options)
{
    // A missing manager and a missing options object both end as delay 0, and so as the default
    // pace.
    IReplayOptions *replay = options ? options->getReplayOptions() : nullptr;
    const int delay = replay ? replay->getReplayDelay() : 0;
    // The signed test must come before the cast: -1 turned into unsigned would be a huge delay
    // rather than the default.
    return delay > 0 ? unsigned(delay) : DefaultReplayDelay;
}

} // namespace

void QDrawFacade::replaySelGraphics()
{
    if (m_pPelanor)
        m_pPelanor->replaySelGraphics(storedDelay(m_pOptionsMgr));
}

// A delay of 0 means the stored pace. With 25 stored, a call with 40 replays at 40 and a call with
// 0 at 25.
void QDrawFacade::replaySelPages(const QList<int> &pages, unsigned int delay)
{
    if (m_pPelanor)
        m_pPelanor->replaySelPages(pages, delay ? delay : storedDelay(m_pOptionsMgr));
}

void QDrawFacade::replayPause()
{
    if (m_pPelanor)
        m_pPelanor->replayPause();
}

void QDrawFacade::replayStop()
{
    if (m_pPelanor)
        m_pPelanor->replayStop();
}

void QDrawFacade::replayEnd()
{
    if (m_pPelanor)
        m_pPelanor->replayEnd();
}

// Reaches the engine only and leaves the stored option alone. A 0 is passed on as it is, unlike in
// replaySelPages.
void QDrawFacade::setReplayDelay(unsigned int delay)
{
    if (m_pPelanor)
        m_pPelanor->setReplayDelay(delay);
}

unsigned int QDrawFacade::getReplayDelay()
{
    return m_pPelanor ? m_pPelanor->getReplayDelay() : 0;
}
