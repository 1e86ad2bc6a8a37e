/*
 * Picks a shape type from the number of segments and from geometric tests, and builds polylines
 * when the result is RECO_POLYLINES. The polylines are made chain by chain: the code looks for an
 * end of the chain, follows the corner links from there, adds a point per segment and strikes each
 * visited segment off a work list.
 */
#include "qmorvish.h"

#include "qpolyon.h"
#include "qrecobeeline.h"

int QMorvish::designShape()
{
    const int n = int(m_lines.size());
    QRecoBeeline *const *lines = m_lines.constData();
    int type = RECO_NONE;
    if (n == 0) {
        type = RECO_NONE;
    } else if (n == 1) {
        type = RECO_LINE;
    } else if (n == 2) {
        QArtifiIntelligence::calcCross(lines, n);
        type = RECO_POLYLINES;
    } else if (n == 3) {
        type = QArtifiIntelligence::calcToTriangle(lines[0], lines[1], lines[2]) ? RECO_TRIANGLE : RECO_POLYLINES;
    } else if (n == 4) {
        if (!QArtifiIntelligence::calcToParallelogram(lines[0], lines[1], lines[2], lines[3], m_rectShape)) {
            type = RECO_POLYLINES;
        } else {
            const QRecoBeeline *first = lines[0];
            // Two neighbouring sides are enough, since opposite sides of a parallelogram are
            // equal. The head partner is used without a check, so the test above must have left
            // that end joined when it succeeds.
            const bool equalSides = QArtifiIntelligence::lineLengthIsEquality(
                QArtifiIntelligence::twoPointDistance(first->head(), first->trail()),
                QArtifiIntelligence::twoPointDistance(
                    first->getHeardCrossLine()->head(), first->getHeardCrossLine()->trail()));
            if (QArtifiIntelligence::lineCrossAngleIsSquare(first))
                type = equalSides ? RECO_SQUARE : RECO_RECTANGLE;
            else
                type = equalSides ? RECO_DIAMOND : RECO_PARALLELOGRAM;
        }
    } else if (n == 6 && QArtifiIntelligence::calcToCountertype(lines, n, m_rectShape)) {
        // Six segments that fail this test still go on to the round test, like five or more than
        // six.
        type = RECO_HEXAGON;
    } else if (QArtifiIntelligence::calcToRound(lines, n, m_rectShape)) {
        type = QArtifiIntelligence::lineLengthIsEquality(m_rectShape.width(), m_rectShape.height()) ? RECO_CIRCLE
                                                                                                    : RECO_ELLIPSE;
    } else {
        QArtifiIntelligence::calcCross(lines, n);
        type = RECO_POLYLINES;
    }
    if (type == RECO_POLYLINES)
        rebuildShapeToPolyon();
    return type;
}

void QMorvish::restorePolygonList()
{
    qDeleteAll(m_polyons);
    m_polyons.clear();
}

void QMorvish::rebuildShapeToPolyon()
{
    restorePolygonList();
    // Only this copy of the pointers shrinks; m_lines keeps every segment and still bounds the
    // walk in seekPolygonHead.
    QList<QRecoBeeline *> work = m_lines;
    const QRecoBeeline *last = nullptr;
    while (!work.isEmpty()) {
        QRecoBeeline *first = work.first();
        QRecoBeeline *head = seekPolygonHead(first);
        // A head equal to last means this chain was just walked. Dropping first also guarantees an
        // end: a round that strikes nothing off sets last, so the next round finds the same head
        // and drops first.
        if (!head || head == last) {
            removeBeelinFromRecoList(first, &work);
            continue;
        }
        last = head;
        QPolyon *polyline = new QPolyon;
        m_polyons.append(polyline);
        polyline->closed = head == first && head->getHeardCrossLine() && head->getTrailCrossLine();
        // The first point is the free end. Segments (0,0)-(10,0) and (10,0)-(10,10), joined at
        // (10,0), give (0,0), (10,0), (10,10).
        polyline->points.append(head->getHeardCrossLine() ? head->trail() : head->head());
        addLineToPolygon(head, nullptr, polyline, &work);
    }
}

// Walks from first through its head partner to a segment with a free end. Returns first itself if
// it has a free end, if the walk comes back to it, or if the steps run out.
QRecoBeeline *QMorvish::seekPolygonHead(QRecoBeeline *first) const
{
    if (!first)
        return nullptr;
    if (!first->getHeardCrossLine() || !first->getTrailCrossLine())
        return first;
    // A trail join without a crossing point is one-way, so the chain can run into a loop that
    // does not pass through first again: never walk more steps than there are segments.
    const QRecoBeeline *previous = first;
    QRecoBeeline *current = first->getHeardCrossLine();
    for (qsizetype steps = 0; steps < m_lines.size(); ++steps) {
        if (current == first)
            return first;
        QRecoBeeline *next = nullptr;
        if (current->getHeardCrossLine() != previous) {
            next = current->getHeardCrossLine();
        } else {
            next = current->getTrailCrossLine();
        }
        if (!next)
            return current;
        previous = current;
        current = next;
    }
    return first;
}

void QMorvish::addLineToPolygon(
    QRecoBeeline *line, QRecoBeeline *previous, QPolyon *polyline, QList<QRecoBeeline *> *work)
{
    // A segment already struck off stops the walk, which is how a closed loop ends.
    while (line && removeBeelinFromRecoList(line, work)) {
        QRecoBeeline *next = nullptr;
        // With previous null, a free head counts as the end come from, so the walk leaves by the
        // trail.
        if (line->getHeardCrossLine() == previous) {
            polyline->points.append(line->trail());
            next = line->getTrailCrossLine();
        } else {
            polyline->points.append(line->head());
            next = line->getHeardCrossLine();
        }
        previous = line;
        line = next;
    }
}

bool QMorvish::removeBeelinFromRecoList(QRecoBeeline *line, QList<QRecoBeeline *> *list)
{
    return list->removeOne(line);
}
