/*
 * Paints strokes as a chain of parallelograms, one for each pair of neighbouring points. The
 * points live in the list inherited from QGraphicLinePen, which the mouse methods fill and the
 * painting, hit-test and bound methods read. While drawing, mouseMove sets the area to refresh and
 * drawLastModify adds just the newest segment to the page; draw and replay go through the entire
 * list.
 */
#include "qgraphicflatpen.h"

#include "iwbobject.h"
#include "qpenstrokes.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace {

const char FlatPenClassName[] = "QGraphicFlatPen";

} // namespace

QGraphicFlatPen::QGraphicFlatPen() = default;

QString QGraphicFlatPen::getGraphicSubType() const
{
    return QStringLiteral("flatpen");
}

IGraphicBase *QGraphicFlatPen::clone()
{
    auto *copy = new QGraphicFlatPen;
    cloneLines(copy);
    return copy;
}

void QGraphicFlatPen::mousePress(QPointF point)
{
    startLine(point);
    // Nothing to refresh yet: the first move sets a real area, starting from the point remembered
    // here.
    m_rectUpdate = QRectF(0, 0, 0, 0);
    m_pointPrev[0] = point;
}

void QGraphicFlatPen::mouseMove(QPointF point)
{
    extendLine(point);
    // With width 10, a move from (100, 50) to (120, 40) grows by 15 and gives the area from (85,
    // 25) to (135, 65). It must be normalized before growing, since an upward or leftward move
    // yields a negative size. The previous point is replaced only after it has been used.
    const QPointF from(SafeNumbers::roundToInt(m_pointPrev[0].x()), SafeNumbers::roundToInt(m_pointPrev[0].y()));
    const QPointF to(SafeNumbers::roundToInt(point.x()), SafeNumbers::roundToInt(point.y()));
    const qreal grow = 5.0 + m_fPenWidth;
    m_rectUpdate = QRectF(from, to).normalized().adjusted(-grow, -grow, grow, grow);
    m_pointPrev[0] = point;
}

void QGraphicFlatPen::calcBound()
{
    m_rectGraphic = QPenStrokes::bound(m_listLines, SafeNumbers::toInt(m_fPenWidth) + 2);
}

void QGraphicFlatPen::drawLine(QPainter *painter, QPointF p1, QPointF p2)
{
    // Width 10 gives h = 5: the nib runs from 5 up and left of the point to 5 down and right. A
    // stroke from (0, 0) to (20, 0) is thus 10 thick, while one along the nib's own diagonal
    // collapses to a line that only the outline from setNib makes visible.
    const double h = double(0.5f * m_fPenWidth);
    const QPolygonF sweep {QPointF(p1.x() - h, p1.y() - h), QPointF(p2.x() - h, p2.y() - h),
        QPointF(p2.x() + h, p2.y() + h), QPointF(p1.x() + h, p1.y() + h)};
    painter->drawPolygon(sweep, Qt::OddEvenFill);
}

void QGraphicFlatPen::setNib(QPainter *painter) const
{
    painter->setPen(QPen(m_colorPen, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(QBrush(m_colorPen));
}

void QGraphicFlatPen::drawDot(QPainter *painter, QPointF point)
{
    // Without the extra unit both ends would coincide and the polygon would enclose no area.
    drawLine(painter, point, QPointF(point.x() + 1.0, point.y()));
}

void QGraphicFlatPen::drawLastModify(QPixmap &page, QPixmap &, QRectF *, float zoom)
{
    if (m_listLines.isEmpty() || m_listLines.last().isEmpty())
        return;
    // The pixmap is in view pixels and the points in page units, hence the scale by zoom.
    const QList<QPointF> &line = m_listLines.last();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(zoom, zoom);
    setNib(&painter);
    if (line.size() == 1)
        drawDot(&painter, line.first());
    else
        drawLine(&painter, line[line.size() - 1], line[line.size() - 2]);
}

void QGraphicFlatPen::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    painter->save();
    // Always antialiased: the nib's slanted edges would be ragged otherwise.
    painter->setRenderHint(QPainter::Antialiasing, true);
    clipAndTransform(painter, clip);
    setNib(painter);
    // Every segment is painted on its own, so one that cannot reach the repainted area is left
    // out: the nib's half width and the outline's pixel beyond it.
    const QRectF area = paintableArea(painter);
    // A null ownArea switches the test off and every segment is painted. With width 10 the reach
    // is 6.
    const QRectF ownArea = area.isNull() ? QRectF() : ownFrameArea(painter, area);
    const qreal reach = qAbs(0.5 * qreal(m_fPenWidth)) + 1;
    const auto reaches = [&](QPointF a, QPointF b) {
        return ownArea.isNull() || meetsArea(ownArea, QRectF(a, b).normalized(), reach);
    };
    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        // The test uses the same one-unit sweep that drawDot paints. An empty stroke falls through
        // to the loop, which then runs zero times.
        if (line.size() == 1) {
            if (reaches(line.first(), line.first() + QPointF(1.0, 0.0)))
                drawDot(painter, line.first());
            continue;
        }
        for (int i = 1; i < line.size(); ++i) {
            if (reaches(line[i - 1], line[i]))
                drawLine(painter, line[i - 1], line[i]);
        }
    }
    painter->restore();
    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicFlatPen::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    // A non-zero answer from the base class wins over the strokes.
    if (link != 0 || m_listLines.isEmpty())
        return link;
    const QPointF q = LP2GP(point);
    // The centre line widened, not the parallelogram itself.
    return hitsLines(q, m_fPenWidth, m_fPenWidth + 5.0) ? bodyHitCode() : 0;
}

void QGraphicFlatPen::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    setGraphicsTransform(painter);
    setNib(painter);
    // Where the object shows now, moved or turned.
    const QRect area = QPenStrokes::replayArea(getRotateBound());
    for (const QList<QPointF> &line : std::as_const(m_listLines)) {
        // Stopping leaves the loops rather than the method, so that the painter is still restored.
        if (replay->isStop())
            break;
        if (line.size() == 1) {
            drawDot(painter, line.first());
            continue;
        }
        for (int i = 1; i < line.size() && !replay->isStop(); ++i) {
            drawLine(painter, line[i - 1], line[i]);
            replayStep(replay, area);
        }
    }
    painter->restore();
}

bool QGraphicFlatPen::read(tagIoParam *io)
{
    if (!QGraphicPen::read(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    // The width is repaired before the strokes are read, because the bound depends on it.
    m_fPenWidth = repairedReadValue(m_fPenWidth, 1.0f, "stroke width");
    return readLines(element, FlatPenClassName);
}
