// Recognition runs 300 ms after the pen lifts and must stay far below one frame.
#include "ipointslist.h"
#include "qmorvish.h"

#include <QList>
#include <QtMath>

#include <benchmark/benchmark.h>

namespace {
// A closed round stroke of n points, slightly wobbly, about 600 px across.
QList<QPoint> roundStroke(int n)
{
    QList<QPoint> points;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / (n - 1);
        const double r = 300 + 3 * qSin(7 * t);
        points.append(QPointF(500 + r * qCos(t), 500 - 0.8 * r * qSin(t)).toPoint());
    }
    return points;
}

// A rectangle of n points drawn in one stroke.
QList<QPoint> rectangleStroke(int n)
{
    const QList<QPointF> corners {{100, 100}, {700, 100}, {700, 400}, {100, 400}, {100, 100}};
    QList<QPoint> points;
    for (int i = 0; i < n; ++i) {
        const double f = 4.0 * i / (n - 1);
        const int side = qMin(3, int(f));
        const double along = f - side;
        points.append((corners.at(side) + (corners.at(side + 1) - corners.at(side)) * along).toPoint());
    }
    return points;
}

// A zig-zag scribble of n points: many short segments, joined into polylines.
QList<QPoint> scribbleStroke(int n)
{
    QList<QPoint> points;
    for (int i = 0; i < n; ++i)
        points.append(QPoint(100 + i * 3, (i / 8) % 2 ? 100 + (i % 8) * 6 : 148 - (i % 8) * 6));
    return points;
}

void recognise(benchmark::State &state, QList<QPoint> (*make)(int))
{
    const QList<QPoint> stroke = make(int(state.range(0)));
    for (auto _ : state) {
        QMorvish *reco = new QMorvish;
        IPointsList *list = reco->newPointsList();
        for (const QPoint &p : stroke)
            list->pushPoints(p);
        reco->addPointsList(list);
        reco->recognise();
        QPoint points[6];
        int count = reco->getRecoShapePointCount();
        float angle = 0.0f;
        reco->getShapePoint(points, count, angle, false, nullptr);
        benchmark::DoNotOptimize(points);
        benchmark::DoNotOptimize(reco->getRecoPolyonCount());
        reco->release();
    }
    state.SetItemsProcessed(state.iterations() * stroke.size());
}

void BM_RecogniseRound(benchmark::State &state)
{
    recognise(state, roundStroke);
}
void BM_RecogniseRectangle(benchmark::State &state)
{
    recognise(state, rectangleStroke);
}
void BM_RecogniseScribble(benchmark::State &state)
{
    recognise(state, scribbleStroke);
}
} // namespace

BENCHMARK(BM_RecogniseRound)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecogniseRectangle)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecogniseScribble)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
