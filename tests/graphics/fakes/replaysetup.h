#ifndef REPLAYSETUP_H
#define REPLAYSETUP_H

// A replay context as the engine's replay thread gets it.

#include "ipelanor.h"
#include "qreplayparam.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QWidget>

// For `view` (may be null) at `zoom`, with the shortest delay, mapped through `engine` when one
// is given.
inline void prepareReplay(QReplayParam &param, QWidget *view, float zoom, IPelanor *engine = nullptr)
{
    param.init(view, false, {}, zoom);
    param.setDelay(1);
    if (engine)
        param.setPelanor(engine);
}

// Gives the replay a frame of `size` in one colour.
inline void prepareReplayFrame(QReplayParam &param, QSize size, const QColor &background)
{
    param.resizeImage(size);
    param.getMemImage()->fill(background);
}

#endif // REPLAYSETUP_H
