// Replay of pages and objects.
// Not built yet: they answer "not done", so no caller is told of a success.
#include "qdrawfacade.h"

void QDrawFacade::replaySelGraphics() { }
void QDrawFacade::replaySelPages(const QList<int> &, unsigned int) { }
void QDrawFacade::replayPause() { }
void QDrawFacade::replayStop() { }
void QDrawFacade::replayEnd() { }
void QDrawFacade::setReplayDelay(unsigned int) { }
unsigned int QDrawFacade::getReplayDelay()
{
    return 0;
}
