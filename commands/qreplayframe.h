#ifndef QREPLAYFRAME_H
#define QREPLAYFRAME_H

#include "idrawpage.h"
#include "ipelanor.h"
#include "qreplayparam.h"

#include <QPainter>
#include <QRectF>

// The repaint of one replay step of a command: the temporary page within the page rectangle
// into the replay frame, then the view's repaint posted to the GUI thread. The rectangle is the
// caller's own: the replay thread never writes the class-wide dirty rectangles of the commands.
namespace ReplayFrame {

inline void paintAndPost(QReplayParam *replay, QRectF pageRect, IPelanor *engine)
{
    if (!replay)
        return;
    IDrawPage *page = replay->getTempPage();
    QImage *frame = replay->getMemImage();
    if (page && frame && !frame->isNull()) {
        QMutexLocker lock(replay->frameLock());
        QPainter painter(frame);
        page->drawPage(&painter, &pageRect, true, replay->getViewZoom());
    }
    QRectF view = engine ? engine->rectFromDrawPageToView(pageRect) : pageRect;
    view.adjust(-5, -5, 5, 5);
    QReplayParam::requestReplayRepaint(replay, view.toRect());
}

} // namespace ReplayFrame

#endif // QREPLAYFRAME_H
