#ifndef TST_POLYSHAPES_UTIL_H
#define TST_POLYSHAPES_UTIL_H

// Helpers of the polygonal shape, polygon and arc tests: ownership, save and read through a
// recording element, and a replay run on its own thread.

#include "fakes/fakepelanor.h"
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"
#include "fakes/replaysetup.h"
#include "tst_shapes_util.h"

#include "igraphicbase.h"
#include "qgparam.h"
#include "qgraphicshapearc.h"
#include "qgraphicshapediamond.h"
#include "qgraphicshapehexagon.h"
#include "qgraphicshapeparallelogram.h"
#include "qgraphicshapepolygon.h"
#include "qgraphicshapesetsquare.h"
#include "qgraphicshapetrapezia.h"
#include "qgraphicshapetriangle.h"
#include "qreplayparam.h"
#include "tagioparam.h"

#include <QEvent>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QtMath>

#include <cmath>
#include <functional>
#include <memory>

using ShapePtr = std::unique_ptr<QGraphicShape, ReleaseGraphic>;

// The drag-built kinds, then the polygon and the compasses' kinds.
inline QStringList polyShapeTypes()
{
    return {"triangle", "trapezia", "diamond", "parallelogram", "hexagon"};
}

inline QStringList allTypes()
{
    return polyShapeTypes() + QStringList {"polygon", "arc", "pie"};
}

inline ShapePtr newShape(const QString &type)
{
    QGraphicShape *g = nullptr;
    if (type == "triangle")
        g = new QGraphicShapeTriangle;
    else if (type == "trapezia")
        g = new QGraphicShapeTrapezia;
    else if (type == "diamond")
        g = new QGraphicShapeDiamond;
    else if (type == "parallelogram")
        g = new QGraphicShapeParallelogram;
    else if (type == "hexagon")
        g = new QGraphicShapeHexagon;
    else if (type == "polygon")
        g = new QGraphicShapePolygon;
    else if (type == "arc")
        g = new QGraphicShapeArc;
    else if (type == "pie")
        g = new QGraphicShapeSetsquare;
    return ShapePtr(g);
}

// The point of the compasses' circle at `angle` degrees, counter-clockwise from the right.
inline QPointF onCircle(QPointF centre, qreal radius, qreal angle)
{
    const qreal rad = qDegreesToRadians(angle);
    return centre + QPointF(radius * std::cos(rad), -radius * std::sin(rad));
}

// Traces an arc about `centre` from `from` to `to` degrees in steps of 10 (either way round).
inline void traceArc(IGraphicBase *g, QPointF centre, float radius, qreal from, qreal to)
{
    QPoint c = centre.toPoint();
    g->invoke(102, &c, 0);
    g->invoke(103, &radius, 0);
    g->mousePress(onCircle(centre, radius, from));
    const qreal step = to > from ? 10 : -10;
    for (qreal a = from + step; step > 0 ? a <= to : a >= to; a += step)
        g->mouseMove(onCircle(centre, radius, a));
    g->mouseRelease(onCircle(centre, radius, to));
}

// A shape of the kind, made as the tools make it, lying within (10,10)-(130,130).
inline ShapePtr buildShape(const QString &type, tagShap shap)
{
    ShapePtr g = newShape(type);
    QGParam param(&shap);
    g->init(param);
    if (type == "polygon") {
        const QList<QPointF> ring {{20, 20}, {120, 30}, {70, 110}, {20, 20}};
        g->mousePress(ring.first());
        for (int i = 1; i < ring.size(); ++i)
            g->mouseMove(ring[i]);
        g->mouseRelease(ring.last());
    } else if (type == "arc" || type == "pie") {
        traceArc(g.get(), QPointF(70, 70), 50, 10, 130);
    } else {
        g->mousePress(QPointF(20, 20));
        g->mouseMove(QPointF(70, 60));
        g->mouseMove(QPointF(120, 100));
        g->mouseRelease(QPointF(120, 100));
    }
    return g;
}

inline std::unique_ptr<RecordingWBObject> saveToElement(IGraphicBase *g)
{
    auto element = std::make_unique<RecordingWBObject>();
    tagIoParam io;
    io.pNode = element.get();
    g->save(&io);
    return element;
}

inline bool readFromElement(IGraphicBase *g, RecordingWBObject *element)
{
    tagIoParam io;
    io.pNode = element;
    return g->read(&io);
}

// The vertices in the object's own frame, as the object stores them (two decimals).
inline QList<QPointF> storedPoints(IGraphicBase *g)
{
    return saveToElement(g)->points();
}

inline bool nearPoint(QPointF a, QPointF b, qreal tolerance = 0.02)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

// Empty when the pixels in which `page` differs from `blank` lie inside the update rectangle
// times the zoom (nothing is left on screen that a repaint of that rectangle misses); else a
// description of what was painted where.
inline QString paintedOutside(const QImage &blank, const QImage &page, QRectF update, float zoom)
{
    const QRect changed = changedPixels(blank, page);
    const QRectF allowed(update.x() * zoom, update.y() * zoom, update.width() * zoom, update.height() * zoom);
    if (changed.isNull())
        return QStringLiteral("nothing painted");
    if (allowed.contains(QRectF(changed)))
        return QString();
    return QString::asprintf("painted (%d,%d %dx%d) outside (%.1f,%.1f %.1fx%.1f)", changed.x(), changed.y(),
        changed.width(), changed.height(), allowed.x(), allowed.y(), allowed.width(), allowed.height());
}

// A view that notes every call queued to it and the thread that ran it.
class ReplayView : public QWidget
{
public:
    int queuedCalls = 0;
    bool allOnGuiThread = true;
    // Run on the GUI thread after each queued call, e.g. to stop the replay half way.
    std::function<void()> afterCall;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::MetaCall) {
            ++queuedCalls;
            allOnGuiThread = allOnGuiThread && QThread::currentThread() == thread();
            const bool handled = QWidget::event(e);
            if (afterCall)
                afterCall();
            return handled;
        }
        return QWidget::event(e);
    }
};

// Replays `g` on a thread of its own into a white frame, as the replay thread does.
struct ReplayRun
{
    ReplayView view;
    FakePelanor engine {1.0f};
    QReplayParam param;

    explicit ReplayRun(bool withEngine = true, QSize frame = QSize(300, 300))
    {
        view.resize(frame);
        prepareReplay(param, &view, 1.0f, withEngine ? &engine : nullptr);
        prepareReplayFrame(param, frame, Qt::white);
    }

    // Runs the replay and waits until every queued repaint has reached the view.
    bool run(IGraphicBase *g, int expectedRepaints)
    {
        QThread *thread = QThread::create([this, g] {
            QPainter painter(param.getMemImage());
            g->replay(&painter, &param);
        });
        thread->start();
        const bool finished = QTest::qWaitFor([thread] { return thread->isFinished(); }, 20000);
        thread->wait();
        delete thread;
        if (!finished)
            return false;
        return QTest::qWaitFor([this, expectedRepaints] { return view.queuedCalls >= expectedRepaints; }, 5000);
    }

    QImage frame() const { return *const_cast<QReplayParam &>(param).getMemImage(); }
};

#endif // TST_POLYSHAPES_UTIL_H
