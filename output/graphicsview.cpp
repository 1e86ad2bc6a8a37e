/*
 * Emits resized after the base class has handled the event, so listeners meet an up-to-date view.
 */
#include "graphicsview.h"

void GraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    emit resized();
}

void GraphicsView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    emit resized();
}
