#ifndef TST_SHAPES_UTIL_H
#define TST_SHAPES_UTIL_H

// Helpers shared by the shape, line and selection-frame tests.

#include "fakes/paintimage.h"

#include "igraphicbase.h"
#include "qgparam.h"
#include "qgraphicshapebeeline.h"
#include "qgraphicshapecircle.h"
#include "qgraphicshapeellipse.h"
#include "qgraphicshaperectangle.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QtMath>

// Where a point of the object's own frame lies on the page, straight from the definition of
// the object transform: t + c + R(angle) * (S * (p - c)).
inline QPointF pageOf(IGraphicBase *g, QPointF p)
{
    const QPointF t = g->getTranslate();
    const QPointF c = g->getGraphicBound().center() - t;
    const QSizeF s = g->getScaleRate();
    const double sx = s.width() * (g->isHFlip() ? -1 : 1);
    const double sy = s.height() * (g->isVFlip() ? -1 : 1);
    const double a = qDegreesToRadians(double(g->getRotateAngle()));
    const double x = sx * (p.x() - c.x());
    const double y = sy * (p.y() - c.y());
    return t + c + QPointF(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a));
}

inline tagShap shapeProps(float width, QColor pen = Qt::black, bool filled = false, QColor fill = Qt::white)
{
    tagShap shap;
    shap.pen.fWidth = width;
    shap.pen.color = pen;
    shap.brush.bFill = filled;
    shap.brush.fillColor = fill;
    return shap;
}

inline void initShape(IGraphicBase *g, tagShap shap)
{
    QGParam param(&shap);
    g->init(param);
}

// Builds a shape by pointer: press, the moves, release.
inline void dragShape(IGraphicBase *g, QPointF from, const QList<QPointF> &moves)
{
    g->mousePress(from);
    for (const QPointF &p : moves)
        g->mouseMove(p);
    g->mouseRelease(moves.isEmpty() ? from : moves.last());
}

// The box of the pixels that differ between two images of one size; null when none differ.
inline QRect changedPixels(const QImage &before, const QImage &after)
{
    QRect box;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

inline bool isWhite(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::white);
}

inline QString colourText(const QColor &c)
{
    return QStringLiteral("%1/%2").arg(c.name()).arg(c.alpha());
}

// Everything a property edit may touch, in one comparable text.
inline QString propState(IGraphicBase *g)
{
    return QStringLiteral("pen=%1 w=%2 style=%3 fill=%4 caps=%5,%6")
        .arg(colourText(g->getPenColor()))
        .arg(double(g->getPenWidth()))
        .arg(int(g->getPenStyle()))
        .arg(colourText(g->getFillColor()))
        .arg(int(g->getStartCapStyle()))
        .arg(int(g->getEndCapStyle()));
}

// Bounds pass through single precision (the object transform's rule): compare them so.
inline bool nearRect(const QRectF &a, const QRectF &b, qreal tolerance = 1e-4)
{
    return qAbs(a.left() - b.left()) < tolerance && qAbs(a.top() - b.top()) < tolerance
        && qAbs(a.right() - b.right()) < tolerance && qAbs(a.bottom() - b.bottom()) < tolerance;
}

// Angles turn into radians with pi taken as 3.1415 while painters turn by exact degrees, so a
// turned object keeps page positions to a few hundredths of a pixel.
inline bool nearPoint(QPointF a, QPointF b)
{
    return QLineF(a, b).length() < 0.05;
}

// A bare shape whose vertices the test sets: it exercises the base's own operations (bound,
// fill, interior test, edit-point correction, the generic replay).
class TestShape : public QGraphicShape
{
public:
    explicit TestShape(const QList<QPointF> &points = {})
    {
        m_listPoints = points;
        calcBound();
    }
    void release() override { delete this; }
    QString getGraphicSubType() const override { return QStringLiteral("testshape"); }
    int getEditPoints(QList<QPointF> &out) override
    {
        out += m_listPoints;
        return int(out.size());
    }
    void editPointF(int index, QPointF point) override
    {
        if (index < 0 || index >= m_listPoints.size())
            return;
        m_listPoints[index] = LP2GP(point);
        const QPointF oldCentre = getGraphicBound().center();
        calcBound();
        adjustPositionByEditPoint(oldCentre);
    }
    // A right triangle dragged from a to b.
    bool getDrawPoints(QPointF &a, QPointF &b) override
    {
        if (m_listPoints.size() < 3)
            return false;
        a = m_listPoints.at(0);
        b = m_listPoints.at(2);
        return true;
    }
    void calcPoints(QPointF a, QPointF b, QList<QPointF> &out) override { out << a << QPointF(a.x(), b.y()) << b; }
    QList<QPointF> points() const { return m_listPoints; }
};

// Gives the object a web link covering `area` (0 the link flag, 1 the whole object).
inline void setWebLink(IGraphicBase *g, int area)
{
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = QStringLiteral("http://example.org/lesson");
    link.nArea = area;
    g->setHyperlink(&link);
}

// A new, empty shape of one of the kinds built here, by its type name.
inline IGraphicBase *makeShape(const QString &type)
{
    if (type == QLatin1String("beeline"))
        return new QGraphicShapeBeeline;
    if (type == QLatin1String("rectangle"))
        return new QGraphicShapeRectangle;
    if (type == QLatin1String("ellipse"))
        return new QGraphicShapeEllipse;
    if (type == QLatin1String("circle"))
        return new QGraphicShapeCircle;
    return nullptr;
}

// Releases an object at the end of a scope.
struct Releaser
{
    IGraphicBase *g;
    ~Releaser()
    {
        if (g)
            g->release();
    }
};

#endif // TST_SHAPES_UTIL_H
