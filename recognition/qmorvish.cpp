/*
 * Implements the calls a user of the recogniser makes. Strokes gather in m_strokes, recognise()
 * turns them into segments and a type, and the getters report the stored result. Accepted strokes
 * belong to this object, which releases them in restoreRecognise() or, through it, in the
 * destructor.
 */
#include "qmorvish.h"

#include "qpointslist.h"
#include "qpolyon.h"
#include "qrecobeeline.h"

#include <QtDebug>

QMorvish::~QMorvish()
{
    restoreRecognise();
}

int QMorvish::pointCountOf(int type)
{
    switch (type) {
    case RECO_LINE:
    case RECO_ELLIPSE:
    case RECO_CIRCLE:
        return 2;
    case RECO_TRIANGLE:
        return 3;
    case RECO_RECTANGLE:
    case RECO_PARALLELOGRAM:
    case RECO_SQUARE:
    case RECO_DIAMOND:
    case RECO_TRAPEZIUM:
        return 4;
    case RECO_HEXAGON:
        return 6;
    default:
        return 0;
    }
}

IPointsList *QMorvish::newPointsList()
{
    // The new list is not recorded here; it becomes this object's to release only once
    // addPointsList() accepts it.
    return new QPointsList;
}

void QMorvish::addPointsList(IPointsList *points)
{
    // Strokes only come from newPointsList(). Taking one twice would destroy it twice.
    QPointsList *stroke = static_cast<QPointsList *>(points);
    if (!stroke || m_strokes.contains(stroke))
        return;
    // Whatever the caller hands over is taken: a stroke no page can hold is dropped here.
    for (const QPoint &p : stroke->points()) {
        if (!QArtifiIntelligence::isWithinReach(p)) {
            qWarning("QMorvish::addPointsList: stroke with a point beyond %d, stroke ignored",
                QArtifiIntelligence::LargestCoordinate);
            stroke->release();
            return;
        }
    }
    m_strokes.append(stroke);
}

int QMorvish::recognise()
{
    // Without strokes the earlier type is returned and nothing is recomputed.
    if (m_strokes.isEmpty())
        return m_nType;
    m_nType = RECO_NONE;
    // Segments of the previous run go first. The steps after it depend on their order, since
    // designShape() has to see segments already weeded and united.
    deleteLines();
    displitToLine();
    takeOutInvalidateLine();
    uniteNearLine();
    m_nType = designShape();
    return m_nType;
}

int QMorvish::getRecoShapePointCount() const
{
    return pointCountOf(m_nType);
}

int QMorvish::getRecoShapeType() const
{
    return m_nType;
}

int QMorvish::getRecoPolyonCount() const
{
    return int(m_polyons.size());
}

void QMorvish::getRecoPolyonData(int index, QList<QPoint> &points, bool &closed) const
{
    // A bad index yields empty points but leaves closed as the caller set it.
    points.clear();
    if (index < 0 || index >= m_polyons.size())
        return;
    points = m_polyons.at(index)->points;
    closed = m_polyons.at(index)->closed;
}

void QMorvish::restoreRecognise()
{
    m_nType = RECO_NONE;
    deleteLines();
    for (QPointsList *stroke : std::as_const(m_strokes))
        stroke->release();
    // Clearing after the release keeps a second reset, or the destructor, from releasing the same
    // strokes again.
    m_strokes.clear();
    restorePolygonList();
}

void QMorvish::release()
{
    delete this;
}
