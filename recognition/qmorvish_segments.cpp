#include "qmorvish.h"

#include "qpointslist.h"
#include "qrecobeeline.h"

#include <utility>

void QMorvish::displitToLine()
{
    for (const QPointsList *stroke : std::as_const(m_strokes)) {
        if (stroke->getCount() > 1)
            displitStrokesToLines(stroke);
    }
}

// Starts a new segment from head to trail at the end of the list, tracing from there.
void QMorvish::appendNewLine(QRecoBeeline *&line, QPoint head, QPoint trail)
{
    line = new QRecoBeeline;
    m_lines.append(line);
    double slope = 0.0;
    const int angle = m_tracker.setNewLineStartPoint(head, trail, slope);
    line->lineHead(head, angle, slope);
    line->lineTrail(trail);
}

void QMorvish::removeLastLine()
{
    delete m_lines.takeLast();
}

// The direction of a finished segment is the one from its head to its trail, not its first step.
static void settleAngle(QRecoBeeline *line)
{
    double slope = 0.0;
    const int angle = QArtifiIntelligence::getLineAngle(line->head(), line->trail(), slope);
    line->setLineAngle(angle, slope);
}

void QMorvish::displitStrokesToLines(const QPointsList *stroke)
{
    const QList<QPoint> &points = stroke->points();
    const int n = int(points.size());
    QRecoBeeline *line = nullptr;
    appendNewLine(line, points.at(0), points.at(1));
    QPoint previous = points.at(1);
    int i = 2;
    while (i < n) {
        QPoint current = points.at(i++);
        int angle = 0;
        double slope = 0.0;
        if (m_tracker.isInNewLine(current, angle, slope)) {
            line->lineTrail(current);
            previous = current;
            continue;
        }
        // A single stray point between two points of the same line is skipped.
        if (i < n && m_tracker.isInNewLine(points.at(i), angle, slope)) {
            current = points.at(i++);
            line->lineTrail(current);
            previous = current;
            continue;
        }
        if (QArtifiIntelligence::isRecoLineAdvisable(line)) {
            settleAngle(line);
            appendNewLine(line, previous, current);
            previous = current;
            continue;
        }
        // Too short to keep: go back to the previous segment, which may come from an earlier
        // stroke, so that a stroke resumed near its end extends it.
        previous = line->trail();
        removeLastLine();
        if (!m_lines.isEmpty()) {
            line = m_lines.last();
            double resumed = 0.0;
            m_tracker.setNewLineStartPoint(line->head(), line->trail(), resumed);
        } else {
            appendNewLine(line, previous, current);
            previous = current;
        }
    }
    if (QArtifiIntelligence::isRecoLineAdvisable(line))
        settleAngle(line);
    else
        removeLastLine();
}

void QMorvish::takeOutInvalidateLine()
{
    for (int i = 0; i < m_lines.size();) {
        if (QArtifiIntelligence::isRecoLineAdvisable(m_lines.at(i))) {
            ++i;
        } else {
            delete m_lines.takeAt(i);
        }
    }
}

void QMorvish::uniteNearLine()
{
    int i = 0;
    while (i < m_lines.size()) {
        QRecoBeeline *a = m_lines.at(i);
        if (!a) {
            m_lines.removeAt(i);
            continue;
        }
        while (i + 1 < m_lines.size()) {
            QRecoBeeline *b = m_lines.at(i + 1);
            if (!b) {
                m_lines.removeAt(i + 1);
                continue;
            }
            if (!QArtifiIntelligence::canUnitLine(a, b))
                break;
            uniteNearLine(a, b);
            m_lines.removeAt(i + 1);
            delete b;
        }
        ++i;
    }
}

void QMorvish::uniteNearLine(QRecoBeeline *a, QRecoBeeline *b)
{
    enum Heading { Rightwards, Upwards, Leftwards, Downwards };
    const int angle = a->getLineAngle();
    Heading heading = Rightwards;
    if (angle >= 45 && angle <= 134)
        heading = Upwards;
    else if (angle >= 135 && angle <= 224)
        heading = Leftwards;
    else if (angle >= 225 && angle <= 314)
        heading = Downwards;

    // How far along the main direction a point lies; a tie keeps a's point.
    auto ahead = [heading](QPoint p) {
        switch (heading) {
        case Rightwards:
            return p.x();
        case Upwards:
            return -p.y();
        case Leftwards:
            return -p.x();
        case Downwards:
            return p.y();
        }
        return 0;
    };
    const QPoint head = ahead(b->head()) < ahead(a->head()) ? b->head() : a->head();
    const QPoint trail = ahead(b->trail()) > ahead(a->trail()) ? b->trail() : a->trail();
    double slope = 0.0;
    const int newAngle = m_tracker.setNewLineStartPoint(head, trail, slope);
    a->lineHead(head, newAngle, slope);
    a->lineTrail(trail);
}

void QMorvish::deleteLines()
{
    qDeleteAll(m_lines);
    m_lines.clear();
}
