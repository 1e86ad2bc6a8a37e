// Where the pixels of a plain pen change when the eraser cuts it, or an undo or redo gives its
// strokes back: a plain pen strokes each stroke as a row of short pieces, each a closed outline of
// its own, so the pixels change only where a piece is new or gone, and where a stroke cut in two
// blends its parts one over the other instead of filling them at once.
#include "qdrawcmderase.h"

#include "igraphicbase.h"
#include "safenumbers.h"
#include "sharedtypes.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// One thing a plain pen draws, told by the points it is drawn from: a dot, a two-point line, the
// first smoothed piece, a later one, or the straight end after the last. Points compare exactly:
// the same numbers draw the same pixels.
struct PenPiece
{
    int kind = 0;
    QPointF a;
    QPointF b;
    QPointF c;

    bool operator==(const PenPiece &o) const
    {
        return kind == o.kind && a.x() == o.a.x() && a.y() == o.a.y() && b.x() == o.b.x() && b.y() == o.b.y()
            && c.x() == o.c.x() && c.y() == o.c.y();
    }
    QRectF box() const
    {
        const double left = std::min({a.x(), b.x(), c.x()});
        const double top = std::min({a.y(), b.y(), c.y()});
        const double right = std::max({a.x(), b.x(), c.x()});
        const double bottom = std::max({a.y(), b.y(), c.y()});
        return QRectF(left, top, right - left, bottom - top);
    }
};

size_t qHash(const PenPiece &p, size_t seed = 0)
{
    return qHashMulti(seed, p.kind, p.a.x(), p.a.y(), p.b.x(), p.b.y(), p.c.x(), p.c.y());
}

enum PenPieceKind { PenDot = 1, PenTwoPointLine, PenFirstPiece, PenLaterPiece, PenStraightEnd };

// What a plain pen draws of one stroke. The unused points of a dot or a line repeat the first, so
// that the box of the three is the box of what is drawn from.
void penPiecesOf(const QList<QPointF> &line, QList<PenPiece> &out)
{
    const qsizetype n = line.size();
    if (n == 0)
        return;
    if (n == 1) {
        out.append({PenDot, line[0], line[0], line[0]});
        return;
    }
    if (n == 2) {
        out.append({PenTwoPointLine, line[0], line[1], line[0]});
        return;
    }
    out.append({PenFirstPiece, line[0], line[1], line[2]});
    for (qsizetype i = 3; i < n; ++i)
        out.append({PenLaterPiece, line[i - 2], line[i - 1], line[i]});
    // Whether the end is drawn follows from the last piece, which the three last points make.
    out.append({PenStraightEnd, line[n - 3], line[n - 2], line[n - 1]});
}

QRectF strokeBoxOf(const QList<QPointF> &line)
{
    double left = line.first().x();
    double right = left;
    double top = line.first().y();
    double bottom = top;
    for (const QPointF &p : line) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

bool isSaneCutStroke(const QList<QPointF> &line)
{
    for (const QPointF &p : line)
        if (!SafeNumbers::isSane(p.x()) || !SafeNumbers::isSane(p.y()))
            return false;
    return true;
}

// Strokes that hold the same points as one of the other side, by the shared list they hold
// (unchanged strokes are never copied); the others, by index.
QList<qsizetype> strokesChangedOf(const QList<QList<QPointF>> &strokes, const QSet<const QPointF *> &otherSide)
{
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < strokes.size(); ++i) {
        const QList<QPointF> &line = strokes.at(i);
        if (line.isEmpty() || !otherSide.contains(line.constData()))
            changed.append(i);
    }
    return changed;
}

// Who draws a piece: how many more times the strokes before draw it than those after, and the
// stroke of each side that does (the first found; `several` when another does too).
struct PieceOwners
{
    int net = 0;
    qsizetype before = -1;
    qsizetype after = -1;
    bool several = false;
};

using CutPoint = std::pair<double, double>;

QSet<CutPoint> cutPointsOf(const QList<QList<QPointF>> &strokes, const QList<qsizetype> &changed)
{
    QSet<CutPoint> points;
    for (qsizetype i : changed)
        for (const QPointF &p : strokes.at(i))
            points.insert({p.x(), p.y()});
    return points;
}

bool holdsAnyOf(const QList<QPointF> &line, const QSet<CutPoint> &points)
{
    if (points.isEmpty())
        return false;
    for (const QPointF &p : line)
        if (points.contains({p.x(), p.y()}))
            return true;
    return false;
}

} // namespace

bool QDrawCmdErase::isPlainPen(IGraphicBase *g)
{
    if (!g || g->getGraphicSubType() != QLatin1String("normalpen"))
        return false;
    const QSizeF scale = g->getScaleRate();
    if (scale.width() != 1.0 || scale.height() != 1.0 || g->getRotateAngle() != 0.0f || g->isHFlip() || g->isVFlip())
        return false;
    // The link flag sits at the pen's bound, which a cut moves.
    tagHyperlink link;
    return !g->getHyperlink(&link) || link.nKind == 0;
}

bool QDrawCmdErase::strokeChanges(
    const QList<QList<QPointF>> &before, const QList<QList<QPointF>> &after, qreal reach, QList<QRectF> &out)
{
    QSet<const QPointF *> beforeLists;
    QSet<const QPointF *> afterLists;
    for (const QList<QPointF> &line : before)
        if (!line.isEmpty())
            beforeLists.insert(line.constData());
    for (const QList<QPointF> &line : after)
        if (!line.isEmpty())
            afterLists.insert(line.constData());
    const QList<qsizetype> changedBefore = strokesChangedOf(before, afterLists);
    const QList<qsizetype> changedAfter = strokesChangedOf(after, beforeLists);
    // Points beyond any page come only from damage: the caller then repaints the whole bounds.
    for (qsizetype i : changedBefore)
        if (!isSaneCutStroke(before.at(i)))
            return false;
    for (qsizetype i : changedAfter)
        if (!isSaneCutStroke(after.at(i)))
            return false;

    const auto grown = [reach](const QRectF &r) { return r.adjusted(-reach, -reach, reach, reach); };
    // A changed stroke none of whose points the other side's changed strokes hold shares no piece
    // with them: gone whole, or come back whole, as most strokes under an area are. Only the
    // others are compared piece by piece.
    // The side with fewer points gives its points first; the other side's strokes holding none of
    // them are whole, and those holding some give theirs for the look-ups of the first side.
    qsizetype pointsBefore = 0;
    qsizetype pointsAfter = 0;
    for (qsizetype i : changedBefore)
        pointsBefore += before.at(i).size();
    for (qsizetype j : changedAfter)
        pointsAfter += after.at(j).size();
    QList<qsizetype> cutBefore;
    QList<qsizetype> cutAfter;
    const auto sortOut = [&](const QList<QList<QPointF>> &strokes, const QList<qsizetype> &changed,
                             const QSet<CutPoint> &otherPoints, QList<qsizetype> &cut) {
        for (qsizetype i : changed) {
            if (holdsAnyOf(strokes.at(i), otherPoints))
                cut.append(i);
            else if (!strokes.at(i).isEmpty())
                out.append(grown(strokeBoxOf(strokes.at(i))));
        }
    };
    if (pointsBefore <= pointsAfter) {
        sortOut(after, changedAfter, cutPointsOf(before, changedBefore), cutAfter);
        sortOut(before, changedBefore, cutPointsOf(after, cutAfter), cutBefore);
    } else {
        sortOut(before, changedBefore, cutPointsOf(after, changedAfter), cutBefore);
        sortOut(after, changedAfter, cutPointsOf(before, cutBefore), cutAfter);
    }
    if (cutBefore.isEmpty() && cutAfter.isEmpty())
        return true;
    QHash<PenPiece, PieceOwners> owners;
    owners.reserve(16 * (cutBefore.size() + cutAfter.size()));
    QList<PenPiece> pieces;
    for (qsizetype i : cutBefore) {
        pieces.clear();
        penPiecesOf(before.at(i), pieces);
        for (const PenPiece &p : std::as_const(pieces)) {
            PieceOwners &o = owners[p];
            ++o.net;
            o.several = o.several || (o.before >= 0 && o.before != i);
            o.before = i;
        }
    }
    for (qsizetype j : cutAfter) {
        pieces.clear();
        penPiecesOf(after.at(j), pieces);
        for (const PenPiece &p : std::as_const(pieces)) {
            PieceOwners &o = owners[p];
            --o.net;
            o.several = o.several || (o.after >= 0 && o.after != j);
            o.after = j;
        }
    }
    // The pieces one side draws more often than the other, in runs along their strokes (a stroke
    // gone whole is one area, not one for each of its pieces); and where the strokes of the other
    // side that share pieces with one stroke reach the same pixels: one fill there became two
    // blended ones, or the other way round.
    const auto addChanges = [&](const QList<QList<QPointF>> &strokes, const QList<qsizetype> &changed, bool isBefore,
                                const QList<QList<QPointF>> &others) {
        for (qsizetype i : changed) {
            pieces.clear();
            penPiecesOf(strokes.at(i), pieces);
            QRectF run;
            QList<qsizetype> sharing;
            bool unsure = false;
            for (const PenPiece &p : std::as_const(pieces)) {
                const PieceOwners o = owners.value(p);
                unsure = unsure || o.several;
                const qsizetype other = isBefore ? o.after : o.before;
                if (other >= 0 && !sharing.contains(other))
                    sharing.append(other);
                if (o.net != 0) {
                    run = run.isNull() ? p.box() : run.united(p.box());
                } else if (!run.isNull()) {
                    out.append(grown(run));
                    run = QRectF();
                }
            }
            if (!run.isNull())
                out.append(grown(run));
            if (unsure) {
                // A piece drawn by several strokes of a side: the whole stroke, to be safe.
                out.append(grown(strokeBoxOf(strokes.at(i))));
                continue;
            }
            for (qsizetype a = 0; a < sharing.size(); ++a)
                for (qsizetype b = a + 1; b < sharing.size(); ++b) {
                    const QRectF both
                        = grown(strokeBoxOf(others.at(sharing.at(a)))) & grown(strokeBoxOf(others.at(sharing.at(b))));
                    if (!both.isEmpty())
                        out.append(both);
                }
        }
    };
    addChanges(before, cutBefore, true, after);
    addChanges(after, cutAfter, false, before);
    return true;
}

bool QDrawCmdErase::pixelsChanged(IGraphicBase *g, const QList<QList<QPointF>> &before,
    const QList<QList<QPointF>> &after, float zoom, QList<QRectF> &out)
{
    // The round pen's half width, a unit for the rounding of its width, and the antialiased
    // pixels beyond the outline.
    const qreal device = zoom > 0.0f ? 2.0 / double(zoom) : 2.0;
    const qreal reach = qAbs(qreal(g->getPenWidth())) + 2.0 + device;
    QList<QRectF> areas;
    if (!strokeChanges(before, after, reach, areas))
        return false;
    // Drawn unscaled and unturned, the pen's own frame is the page's moved by its translation.
    const QPointF shift = g->getTranslate();
    for (QRectF &area : areas)
        out.append(area.translated(shift));
    return true;
}
