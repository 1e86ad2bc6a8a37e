// Operations that belong to the file, export, property, selection, text, printing and
// replay features of the drawing core. Until those exist they answer "not done": nothing
// happens, and no caller is told of a success that did not take place.
#include "qdrawfacade.h"

#include <QColor>

// The parameters are unnamed because nothing reads them, which keeps the compiler from warning
// about unused ones.
bool QDrawFacade::exportAsHtml(const QString &, const QList<int> &, int)
{
    return false;
}
bool QDrawFacade::exportAsHtmlAndZip(const QString &, const QList<int> &, int)
{
    return false;
}
bool QDrawFacade::exportAsImage(const QString &, const QList<int> &)
{
    return false;
}
bool QDrawFacade::exportPagesAsResitem(const QString &, const QList<int> &)
{
    return false;
}
bool QDrawFacade::exportGraphicsAsResitem(const QString &)
{
    return false;
}
// The int reference is not written: a variable holding 5 before the call still holds 5 after it.
bool QDrawFacade::exportGraphicsAsResitem(const QString &, int &)
{
    return false;
}
// A width is not negative, so -1 cannot be taken for one that was set.
float QDrawFacade::setPenWidth(float)
{
    return -1.0f;
}
float QDrawFacade::getPenWidth()
{
    return -1.0f;
}
int QDrawFacade::setPenStyle(Qt::PenStyle)
{
    return -1;
}
// The enum has no value for "not done", so the style that draws no line stands in.
Qt::PenStyle QDrawFacade::getPenStyle()
{
    return Qt::NoPen;
}
int QDrawFacade::setStartCapStyle(LineCapStyle)
{
    return -1;
}
LineCapStyle QDrawFacade::getStartCapStyle()
{
    return CAP_NONE;
}
int QDrawFacade::setEndCapStyle(LineCapStyle)
{
    return -1;
}
LineCapStyle QDrawFacade::getEndCapStyle()
{
    return CAP_NONE;
}
// A default QColor is invalid, so isValid() tells this answer from a real colour, black included.
QColor QDrawFacade::setPenColor(QColor)
{
    return QColor();
}
QColor QDrawFacade::getPenColor()
{
    return QColor();
}
QColor QDrawFacade::setFillColor(QColor, bool)
{
    return QColor();
}
QColor QDrawFacade::getFillColor()
{
    return QColor();
}
// Opacity runs from 0 to 1, so -1 lies outside its range.
float QDrawFacade::setOpacity(float)
{
    return -1.0f;
}
float QDrawFacade::getOpacity()
{
    return -1.0f;
}
// The link is not filled, so the caller must look at the result before reading it.
bool QDrawFacade::getGraphicHyperlink(tagHyperlink *)
{
    return false;
}
int QDrawFacade::askResourceType(const QString &)
{
    return -1;
}
bool QDrawFacade::insertResourceFile(tagResourceItem *, bool)
{
    return false;
}
bool QDrawFacade::insertImage(const QString &, QPoint, QSize)
{
    return false;
}
bool QDrawFacade::insertResitem(const QString &, QPoint, ResType)
{
    return false;
}
bool QDrawFacade::startAnnotation(bool)
{
    return false;
}
// These return nothing, so the caller gets no sign that the selection and the page stayed as they
// were.
void QDrawFacade::doCopy() { }
void QDrawFacade::doCut() { }
void QDrawFacade::doPaste() { }
void QDrawFacade::doPasteTo() { }
void QDrawFacade::doClone() { }
void QDrawFacade::doDelete() { }
void QDrawFacade::doLock() { }
void QDrawFacade::doGroup() { }
void QDrawFacade::doUngroup() { }
void QDrawFacade::doTopOrder() { }
void QDrawFacade::doBottomOrder() { }
void QDrawFacade::doPrevOrder() { }
void QDrawFacade::doNextOrder() { }
void QDrawFacade::doFlipHorizonal() { }
void QDrawFacade::doFlipVertical() { }
void QDrawFacade::doMirrorHorizonal() { }
void QDrawFacade::doMirrorVertical() { }
void QDrawFacade::replaySelGraphics() { }
void QDrawFacade::replaySelPages(const QList<int> &, unsigned int) { }
void QDrawFacade::replayPause() { }
void QDrawFacade::replayStop() { }
void QDrawFacade::replayEnd() { }
void QDrawFacade::setReplayDelay(unsigned int) { }
// The delay given to setReplayDelay is not stored: after setReplayDelay(200) this still answers 0.
unsigned int QDrawFacade::getReplayDelay()
{
    return 0;
}
