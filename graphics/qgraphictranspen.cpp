#include "qgraphictranspen.h"

#include "iwbobject.h"
#include "qpenstrokes.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

const char ClassName[] = "QGraphicTransPen";

} // namespace

QGraphicTransPen::QGraphicTransPen()
{
    m_nCanModifyItems = 75; // width, colour, opacity, erasable
}

QString QGraphicTransPen::getGraphicSubType() const
{
    return QStringLiteral("transpen");
}

IGraphicBase *QGraphicTransPen::clone()
{
    auto *copy = new QGraphicTransPen;
    cloneLines(copy);
    return copy;
}

void QGraphicTransPen::mousePress(QPointF point)
{
    pressAt(point);
}

void QGraphicTransPen::mouseMove(QPointF point)
{
    extendLine(point);
    const QPointF from(SafeNumbers::roundToInt(m_pointPrev[1].x()), SafeNumbers::roundToInt(m_pointPrev[1].y()));
    const QPointF to(SafeNumbers::roundToInt(point.x()), SafeNumbers::roundToInt(point.y()));
    const qreal grow = SafeNumbers::toInt(m_fPenWidth) + 5;
    m_rectUpdate = QRectF(from, to).normalized().adjusted(-grow, -grow, grow, grow);
    m_pointPrev[1] = point;
}

void QGraphicTransPen::calcBound()
{
    m_rectGraphic = QPenStrokes::bound(m_listLines, SafeNumbers::toInt(m_fPenWidth) + 2);
}

int QGraphicTransPen::modifyGraphicProp(const QString &name, int value)
{
    if (name == QLatin1String("opacity")) {
        const int old = m_colorPen.alpha();
        m_colorPen.setAlpha(qBound(0, value, 255));
        return old;
    }
    return QGraphicPen::modifyGraphicProp(name, value);
}

void QGraphicTransPen::setOpacity(float opacity)
{
    if (std::isnan(opacity))
        return;
    m_colorPen.setAlphaF(qBound(0.0f, opacity, 1.0f));
}

float QGraphicTransPen::getOpacity()
{
    return m_colorPen.alphaF();
}

QPen QGraphicTransPen::highlightPen() const
{
    // Join left at the pen's default: the outline is filled once, whatever its joins.
    QPen pen(m_colorPen);
    pen.setBrush(QBrush(m_colorPen));
    pen.setWidth(SafeNumbers::toInt(m_fPenWidth));
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void QGraphicTransPen::paintDot(QPainter *painter, QPointF point) const
{
    const float w = m_fPenWidth;
    const QRect square(SafeNumbers::toInt(float(point.x()) - w / 2), SafeNumbers::toInt(float(point.y()) - w / 2),
        SafeNumbers::toInt(w), SafeNumbers::toInt(w));
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_colorPen);
    painter->drawEllipse(square);
    painter->restore();
}

void QGraphicTransPen::drawLastModify(QPixmap &page, QPixmap &back, QRectF *, float zoom)
{
    if (m_listLines.isEmpty() || m_listLines.last().isEmpty())
        return;
    const QList<QPointF> &line = m_listLines.last();
    // The whole stroke is laid afresh over the page as it was before the stroke began, so the
    // translucent colour never builds up where the pointer passes twice.
    page = back.copy();
    QPainter painter(&page);
    painter.scale(zoom, zoom);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (line.size() == 1) {
        paintDot(&painter, line.first());
        return;
    }
    painter.strokePath(QPenStrokes::straightPath(line), highlightPen());
}

void QGraphicTransPen::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    painter->save();
    if (clip && !m_bReplayMode)
        uniteClipRect(painter, *clip);
    setGraphicsTransform(painter);
    const QPen pen = highlightPen();
    painter->setPen(pen);
    if (antialias)
        painter->setRenderHint(QPainter::Antialiasing, true);
    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        if (line.isEmpty())
            continue;
        if (line.size() == 1)
            paintDot(painter, line.first());
        else
            painter->strokePath(QPenStrokes::straightPath(line), pen);
    }
    painter->restore();
    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicTransPen::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0 || m_listLines.isEmpty())
        return link;
    return hitsLines(LP2GP(point), m_fPenWidth, m_fPenWidth) ? bodyHitCode() : 0;
}

void QGraphicTransPen::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop())
        return;
    const QTransform toFrame = painter->worldTransform();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    setGraphicsTransform(painter);
    const QPen pen = highlightPen();
    painter->setPen(pen);

    // Where the object shows now, moved or turned: restored before every segment and repainted
    // after it. Without an engine the repaint falls back to the page rectangle itself.
    const QRectF shown = getRotateBound();
    const QRect area = QPenStrokes::replayArea(shown);

    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        if (replay->isStop())
            break;
        if (line.isEmpty())
            continue;
        if (line.size() == 1) {
            paintDot(painter, line.first());
            continue;
        }
        // Earlier strokes of the object stay on the frame: the snapshot is taken per stroke.
        const QImage snapshot = QPenStrokes::frameSnapshot(replay);
        QPainterPath path(line.first());
        for (int i = 1; i < line.size() && !replay->isStop(); ++i) {
            QPenStrokes::restoreSnapshot(painter, toFrame, snapshot, shown);
            path.lineTo(line[i]);
            painter->strokePath(path, pen);
            replayStep(replay, area);
        }
    }
    painter->restore();
}

bool QGraphicTransPen::read(tagIoParam *io)
{
    if (!QGraphicPen::read(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    m_fPenWidth = repairedReadValue(m_fPenWidth, 1.0f, "stroke width");
    return readLines(element, ClassName);
}

int QGraphicTransPen::getLastLine(QList<QPointF> &out, bool remove)
{
    // The bound keeps covering the removed stroke until it is computed again.
    return takeLastLine(out, remove);
}
