// The shape base and the rectangle, ellipse and circle: bounds, creation by pointer, stored
// form, property editing, fills, hit tests, edit-point drags, live drawing and replay.

#include "fakes/fakepelanor.h"
#include "fakes/recordingwbobject.h"
#include "tst_shapes_util.h"

#include "qreplayparam.h"
#include "tagioparam.h"

#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QtTest>

namespace {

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

// A view that records the repaints it gets and on which thread they are painted.
class RecordingView : public QWidget
{
public:
    QList<QRect> painted;
    bool offGuiThread = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        painted.append(event->rect());
        if (QThread::currentThread() != qApp->thread())
            offGuiThread = true;
    }
};

int packed(int a, int r, int g, int b)
{
    return int((quint32(a) << 24) | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b));
}

RecordingWBObject *saveTo(IGraphicBase *g, RecordingWBObject &element)
{
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    return g->save(&io) ? &element : nullptr;
}

bool readFrom(IGraphicBase *g, RecordingWBObject &element)
{
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    return g->read(&io);
}

} // namespace

class TestShapes : public QObject
{
    Q_OBJECT

private slots:
    void bound_data();
    void bound();
    void dragRules_data();
    void dragRules();
    void saveGolden_data();
    void saveGolden();
    void roundTrip_data();
    void roundTrip();
    void wrongVertexCountIsRefused_data();
    void wrongVertexCountIsRefused();
    void damagedNumbers();
    void modifyProp_data();
    void modifyProp();
    void fillColourRules();
    void fillStaysClearOfOutline_data();
    void fillStaysClearOfOutline();
    void fillChimbShape();
    void pointPosToLine_data();
    void pointPosToLine();
    void solidShapeHittest_data();
    void solidShapeHittest();
    void hittest_data();
    void hittest();
    void editPointKeepsOtherVertices_data();
    void editPointKeepsOtherVertices();
    void drawLastModifyStaysInUpdateRect_data();
    void drawLastModifyStaysInUpdateRect();
    void replay_data();
    void replay();
    void replayStopped();
    void replayFaintFill_data();
    void replayFaintFill();
};

void TestShapes::bound_data()
{
    QTest::addColumn<QList<QPointF>>("vertices");
    QTest::addColumn<float>("width");
    QTest::addColumn<QRectF>("expected");

    QTest::newRow("first vertex seeds the box rounded")
        << QList<QPointF> {{10.4, 10.6}, {20, 20}} << 2.0f << QRectF(QPointF(3, 3.6), QPointF(27, 27));
    QTest::newRow("coinciding vertices") << QList<QPointF> {{5, 5}, {5, 5}} << 3.0f << QRectF(-3, -3, 16, 16);
    QTest::newRow("any order") << QList<QPointF> {{50, 0}, {0, 30}, {20, -10}} << 0.5f
                               << QRectF(QPointF(-5.5, -15.5), QPointF(55.5, 35.5));
}

void TestShapes::bound()
{
    QFETCH(QList<QPointF>, vertices);
    QFETCH(float, width);
    QFETCH(QRectF, expected);

    TestShape *shape = new TestShape(vertices);
    Releaser guard {shape};
    shape->setPenWidth(width);
    QVERIFY(nearRect(shape->getGraphicBound(), expected));
}

void TestShapes::dragRules_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QList<QPointF>>("moves");
    QTest::addColumn<QRectF>("bound");
    QTest::addColumn<QRectF>("update");

    // Pen width 2: margin 7 on the bound, 7 on the repaint rectangle.
    QTest::newRow("rectangle dragged up and left")
        << "rectangle" << QPointF(10, 10) << QList<QPointF> {{4, 30}} << QRectF(QPointF(-3, 3), QPointF(17, 37))
        << QRectF(QPointF(-3, 3), QPointF(18, 37));
    QTest::newRow("rectangle union of old and new box")
        << "rectangle" << QPointF(0, 0) << QList<QPointF> {{40, 40}, {10.6, 10.4}}
        << QRectF(QPointF(-7, -7), QPointF(17.6, 17.4)) << QRectF(QPointF(-7, -7), QPointF(48, 48));
    QTest::newRow("circle takes the mean of width and height")
        << "circle" << QPointF(0, 0) << QList<QPointF> {{-7.9, 20.5}} << QRectF(QPointF(-20, -7), QPointF(7, 20))
        << QRectF(QPointF(-20, -7), QPointF(8, 20));
    QTest::newRow("click without drag") << "ellipse" << QPointF(5, 5) << QList<QPointF> {} << QRectF(-2, -2, 14, 14)
                                        << QRectF();
}

void TestShapes::dragRules()
{
    QFETCH(QString, type);
    QFETCH(QPointF, press);
    QFETCH(QList<QPointF>, moves);
    QFETCH(QRectF, bound);
    QFETCH(QRectF, update);

    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    initShape(shape, shapeProps(2));
    dragShape(shape, press, moves);
    QVERIFY(nearRect(shape->getGraphicBound(), bound));
    QVERIFY(nearRect(shape->getUpdateRect(), update));
}

void TestShapes::saveGolden_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QVariantMap>("expected");

    QVariantMap rect;
    rect["class"] = "rectangle";
    rect["points"] = QVariant::fromValue(QList<QPointF> {{10.25, 10}, {50, 30.5}});
    QTest::newRow("rectangle") << "rectangle" << QPointF(10.25, 10) << QPointF(50, 30.5) << rect;

    QVariantMap ellipse;
    ellipse["class"] = "ellipse";
    ellipse["cx"] = 5;
    ellipse["cy"] = 3;
    ellipse["rx"] = 4;
    ellipse["ry"] = 2;
    QTest::newRow("ellipse") << "ellipse" << QPointF(0.6, 0.6) << QPointF(10.2, 5.4) << ellipse;

    QVariantMap circle;
    circle["class"] = "circle";
    circle["cx"] = -6; // -6.5 truncated towards zero
    circle["cy"] = 6;
    circle["rx"] = 6;
    circle["ry"] = 6;
    QTest::newRow("circle") << "circle" << QPointF(0, 0) << QPointF(-7.9, 20.5) << circle;
}

void TestShapes::saveGolden()
{
    QFETCH(QString, type);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QVariantMap, expected);

    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    tagShap shap = shapeProps(3, QColor(255, 0, 0, 128), true, QColor(0, 0, 255));
    shap.pen.nPenStyle = Qt::DashLine;
    initShape(shape, shap);
    dragShape(shape, from, {to});

    RecordingWBObject element;
    QVERIFY(saveTo(shape, element));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (it.key() == QLatin1String("points"))
            QCOMPARE(element.points(), it.value().value<QList<QPointF>>());
        else
            QCOMPARE(element.value(it.key()), it.value());
    }
    QCOMPARE(element.value("stroke").value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(element.value("opacity").toFloat(), float(QColor(255, 0, 0, 128).alphaF()));
    QCOMPARE(element.value("stroke-width").toFloat(), 3.0f);
    QCOMPARE(element.value("stroke-linecap").toString(), QStringLiteral("butt"));
    QCOMPARE(element.value("stroke-linejoin").toInt(), int(Qt::RoundJoin));
    QCOMPARE(element.value("stroke-dasharray").toInt(), int(Qt::DashLine));
    QCOMPARE(element.value("stroke-dasharray-unit").toInt(), 3);
    QCOMPARE(element.value("fill").value<QColor>(), QColor(0, 0, 255));
    QVERIFY(!element.has("marker-start"));
    QVERIFY(!element.has("marker-end"));

    // The shape's own part follows the common part, in this order.
    const QStringList calls = element.calls();
    const QStringList order {"setStroke:stroke", "setOpacity:opacity", "setStrokeWidth:stroke-width",
        "setWBObjectAttribute:stroke-linecap", "setStrokeLineJoin:stroke-linejoin",
        "setStrokeDashArray:stroke-dasharray", "setFill:fill"};
    int at = calls.indexOf("setBound:bound");
    QVERIFY(at >= 0);
    for (const QString &call : order) {
        const int next = calls.indexOf(call);
        QVERIFY2(next > at, qPrintable(call));
        at = next;
    }

    // A solid pen writes no dash list; an opaque one no opacity.
    initShape(shape, shapeProps(2));
    RecordingWBObject plain;
    QVERIFY(saveTo(shape, plain));
    QVERIFY(!plain.has("stroke-dasharray"));
    QVERIFY(!plain.has("opacity"));
    QCOMPARE(plain.value("fill").toString(), QStringLiteral("none"));

    tagIoParam noElement;
    QVERIFY(!shape->save(&noElement));
    QVERIFY(!shape->read(&noElement));
}

void TestShapes::roundTrip_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("transformed");
    for (const char *type : {"rectangle", "ellipse", "circle"}) {
        QTest::newRow(type) << type << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 turned, scaled and mirrored").arg(type))) << type << true;
    }
}

void TestShapes::roundTrip()
{
    QFETCH(QString, type);
    QFETCH(bool, transformed);

    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    tagShap shap = shapeProps(3, QColor(20, 120, 40), true, QColor(200, 30, 30));
    shap.pen.nPenStyle = Qt::DashDotLine;
    initShape(shape, shap);
    dragShape(shape, QPointF(30, 20), {QPointF(90, 60)}); // whole-pixel centre and radii
    shape->setOpacity(128 / 255.0f);
    shape->setGraphicID(7);
    setWebLink(shape, 1);
    if (transformed) {
        shape->translate(QPointF(12.5, -4.25));
        shape->rotate(30);
        shape->scaleByRate(QSizeF(1.5, 0.75));
        shape->setHFlip(true);
        shape->setVFlip(true);
    }

    RecordingWBObject element;
    QVERIFY(saveTo(shape, element));
    IGraphicBase *copy = makeShape(type);
    Releaser copyGuard {copy};
    QVERIFY(readFrom(copy, element));

    QCOMPARE(propState(copy), propState(shape));
    QCOMPARE(copy->getGraphicID(), 7);
    QCOMPARE(copy->getGraphicBound(), shape->getGraphicBound());
    QCOMPARE(copy->getRotateBound(), shape->getRotateBound());
    QCOMPARE(paintObject(copy, 200, 160), paintObject(shape, 200, 160));
    const QPointF inside = pageOf(shape, QPointF(60, 40));
    QCOMPARE(copy->hittest(inside), 6);
}

void TestShapes::wrongVertexCountIsRefused_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("two corners") << QList<QPointF> {{1, 2}, {30, 40}} << true;
    QTest::newRow("one corner") << QList<QPointF> {{1, 2}} << false;
    QTest::newRow("three corners") << QList<QPointF> {{1, 2}, {30, 40}, {5, 5}} << false;
}

void TestShapes::wrongVertexCountIsRefused()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(bool, accepted);

    RecordingWBObject element;
    element.set("stroke", QColor(Qt::black));
    element.set("stroke-width", 2.0f);
    element.setPointsRaw(points);
    IGraphicBase *rect = makeShape("rectangle");
    Releaser guard {rect};
    QCOMPARE(readFrom(rect, element), accepted);
    paintObject(rect, 50, 50); // a refused object is still safe to use
}

// Numbers a damaged file may hold are read, drawn and written back without leaving the int range.
void TestShapes::damagedNumbers()
{
    RecordingWBObject element;
    element.set("stroke", QColor(Qt::black));
    element.set("stroke-width", 3.0e30f);
    element.set("cx", 2000000000);
    element.set("cy", -2000000000);
    element.set("rx", 2000000000);
    element.set("ry", 2000000000);
    IGraphicBase *ellipse = makeShape("ellipse");
    Releaser guard {ellipse};
    QVERIFY(readFrom(ellipse, element));
    paintObject(ellipse, 40, 40);
    ellipse->hittest(QPointF(10, 10));
    QCOMPARE(ellipse->modifyGraphicProp("stroke-width", 2), std::numeric_limits<int>::max() / 4);

    RecordingWBObject again;
    QVERIFY(saveTo(ellipse, again));
    QCOMPARE(again.value("cx").toInt(), 2000000000);
    QCOMPARE(again.value("rx").toInt(), 2000000000);
}

void TestShapes::modifyProp_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("old");
    QTest::addColumn<QString>("changed");

    // Start: pen (10,20,30) alpha 200, width 4, dash, fill (40,50,60) alpha 200.
    const QString start = "pen=#0a141e/200 w=4 style=2 fill=#28323c/200 caps=0,0";
    for (const char *type : {"rectangle", "ellipse", "circle"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 stroke").arg(type)))
            << type << "stroke" << 0xff0000 << packed(200, 10, 20, 30)
            << QString(start).replace("pen=#0a141e", "pen=#ff0000");
        QTest::newRow(qPrintable(QStringLiteral("%1 stroke-width").arg(type)))
            << type << "stroke-width" << 9 << 4 << QString(start).replace("w=4", "w=9");
        QTest::newRow(qPrintable(QStringLiteral("%1 stroke-dasharray").arg(type)))
            << type << "stroke-dasharray" << int(Qt::DotLine) << int(Qt::DashLine)
            << QString(start).replace("style=2", "style=3");
        QTest::newRow(qPrintable(QStringLiteral("%1 fill").arg(type)))
            << type << "fill" << packed(255, 0, 128, 0) << packed(200, 40, 50, 60)
            << QString(start).replace("fill=#28323c", "fill=#008000");
        QTest::newRow(qPrintable(QStringLiteral("%1 no fill").arg(type)))
            << type << "fill" << 0 << packed(200, 40, 50, 60)
            << QString(start).replace("fill=#28323c/200", "fill=#000000/0");
        QTest::newRow(qPrintable(QStringLiteral("%1 opacity").arg(type)))
            << type << "opacity" << 128 << 200
            << QString(start).replace("/200", "/128").replace("fill=#28323c/200", "fill=#28323c/128");
        QTest::newRow(qPrintable(QStringLiteral("%1 unknown name").arg(type)))
            << type << "stroke-linejoin" << 1 << int(IGraphicBase::NotSupported) << start;
        QTest::newRow(qPrintable(QStringLiteral("%1 name with capitals").arg(type)))
            << type << "Stroke" << 1 << int(IGraphicBase::NotSupported) << start;
        QTest::newRow(qPrintable(QStringLiteral("%1 markers are the line's").arg(type)))
            << type << "marker-end" << 1 << int(IGraphicBase::NotSupported) << start;
    }
    const QString line = "pen=#0a141e/200 w=4 style=2 fill=#000000/0 caps=0,0";
    QTest::newRow("beeline marker-start") << "beeline"
                                          << "marker-start" << 1 << 0 << QString(line).replace("caps=0,0", "caps=1,0");
    QTest::newRow("beeline marker-end") << "beeline"
                                        << "marker-end" << 4 << 0 << QString(line).replace("caps=0,0", "caps=0,4");
    QTest::newRow("beeline stroke") << "beeline"
                                    << "stroke" << 0x00ff00 << packed(200, 10, 20, 30)
                                    << QString(line).replace("pen=#0a141e", "pen=#00ff00");
    QTest::newRow("beeline fill is taken but never shown")
        << "beeline"
        << "fill" << packed(255, 1, 2, 3) << packed(200, 40, 50, 60) << line;
    QTest::newRow("beeline unknown name") << "beeline"
                                          << "points" << 1 << int(IGraphicBase::NotSupported) << line;
}

void TestShapes::modifyProp()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(int, old);
    QFETCH(QString, changed);

    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    tagShap shap = shapeProps(4, QColor(10, 20, 30, 200), true, QColor(40, 50, 60, 200));
    shap.pen.nPenStyle = Qt::DashLine;
    initShape(shape, shap);
    dragShape(shape, QPointF(0, 0), {QPointF(40, 30)});
    const QString before = propState(shape);

    QCOMPARE(shape->modifyGraphicProp(name, value), old);
    QCOMPARE(propState(shape), changed);
    if (old == IGraphicBase::NotSupported)
        return;
    shape->modifyGraphicProp(name, old);
    QCOMPARE(propState(shape), before);
}

// The one colour whose packing would read as "not supported" still undoes.
void TestShapes::fillColourRules()
{
    const QColor colliding(101, 54, 1, 196);
    IGraphicBase *shape = makeShape("ellipse");
    Releaser guard {shape};
    initShape(shape, shapeProps(2, colliding, true, colliding));
    dragShape(shape, QPointF(10, 10), {QPointF(50, 40)});

    const int oldPen = shape->modifyGraphicProp("stroke", 0x123456);
    QVERIFY(oldPen != IGraphicBase::NotSupported);
    QVERIFY(shape->modifyGraphicProp("stroke", oldPen) != IGraphicBase::NotSupported);
    QCOMPARE(shape->getPenColor(), colliding);

    const int oldFill = shape->modifyGraphicProp("fill", 0);
    QVERIFY(oldFill != IGraphicBase::NotSupported);
    QCOMPARE(shape->getFillColor(), QColor(Qt::transparent));
    shape->modifyGraphicProp("fill", oldFill);
    QCOMPARE(shape->getFillColor(), colliding);

    // Transparent clears the fill but keeps the colour for the next refill.
    shape->setFillColor(Qt::transparent);
    QCOMPARE(shape->getFillColor(), QColor(Qt::transparent));
    shape->modifyGraphicProp("fill", packed(255, 10, 11, 12));
    QCOMPARE(shape->getFillColor(), QColor(10, 11, 12, 196));

    // Opacity goes to the pen, and to the fill while filled.
    shape->setOpacity(128 / 255.0f);
    QCOMPARE(shape->getPenColor().alpha(), 128);
    QCOMPARE(shape->getFillColor().alpha(), 128);
    QCOMPARE(shape->getOpacity(), 128 / 255.0f);

    // A nearly invisible fill is drawn, and then kept, opaque.
    shape->setFillColor(QColor(0, 200, 0, 12));
    paintObject(shape, 60, 60);
    QCOMPARE(shape->getFillColor(), QColor(0, 200, 0, 255));
}

void TestShapes::fillStaysClearOfOutline_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<float>("width");
    QTest::newRow("rectangle pen 6") << "rectangle" << 6.0f;
    QTest::newRow("rectangle pen 3") << "rectangle" << 3.0f;
    QTest::newRow("ellipse pen 6") << "ellipse" << 6.0f;
    QTest::newRow("circle pen 4") << "circle" << 4.0f;
}

// The fill ends where the outline's inner edge begins: under a see-through outline the
// picture is the same with or without the fill.
void TestShapes::fillStaysClearOfOutline()
{
    QFETCH(QString, type);
    QFETCH(float, width);

    IGraphicBase *filled = makeShape(type);
    IGraphicBase *hollow = makeShape(type);
    Releaser g1 {filled};
    Releaser g2 {hollow};
    const QColor pen(0, 0, 255, 100);
    initShape(filled, shapeProps(width, pen, true, QColor(255, 0, 0)));
    initShape(hollow, shapeProps(width, pen));
    dragShape(filled, QPointF(10, 10), {QPointF(50, 50)});
    dragShape(hollow, QPointF(10, 10), {QPointF(50, 50)});

    const QImage a = paintObject(filled, 60, 60);
    const QImage b = paintObject(hollow, 60, 60);
    const int w = int(width);
    // Across the left side: the outline band is identical, the inside is the fill.
    for (int x = 10 - w / 2; x < 10 + w / 2; ++x)
        QCOMPARE(a.pixelColor(x, 30), b.pixelColor(x, 30));
    QCOMPARE(a.pixelColor(30, 20), QColor(255, 0, 0));
    QCOMPARE(a.pixelColor(int(10 + width / 2 + 1), 30), QColor(255, 0, 0));
}

void TestShapes::fillChimbShape()
{
    QImage image = whiteImage(60, 60);
    QPainter painter(&image);

    TestShape *square = new TestShape({{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    Releaser g1 {square};
    initShape(square, shapeProps(4, Qt::black, true, QColor(255, 0, 0)));
    QVERIFY(square->fillChimbShape(&painter, {{10, 10}, {50, 10}, {50, 50}, {10, 50}}));
    painter.end();
    QCOMPARE(changedPixels(whiteImage(60, 60), image), QRect(12, 12, 36, 36));

    // Opposite edges closer than the pen: nothing is left to fill.
    QImage thin = whiteImage(60, 60);
    QPainter thinPainter(&thin);
    QVERIFY(!square->fillChimbShape(&thinPainter, {{10, 10}, {50, 10}, {50, 13}, {10, 13}}));
    QVERIFY(!square->fillChimbShape(&thinPainter, {{10, 10}, {50, 10}}));
    QVERIFY(!square->fillChimbShape(nullptr, {{10, 10}, {50, 10}, {50, 50}}));
    thinPainter.end();
    QVERIFY(changedPixels(whiteImage(60, 60), thin).isNull());
}

void TestShapes::pointPosToLine_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<bool>("outsideCode");
    QTest::addColumn<int>("expected");

    QTest::newRow("left of a vertical line") << QPointF(0, 5) << QPointF(3, 0) << QPointF(3, 10) << false << -2;
    QTest::newRow("right of a vertical line") << QPointF(4, 5) << QPointF(3, 0) << QPointF(3, 10) << false << 2;
    QTest::newRow("on a vertical line") << QPointF(3, 5) << QPointF(3, 0) << QPointF(3, 10) << true << 0;
    QTest::newRow("vertical line, beyond the end") << QPointF(3, 12) << QPointF(3, 0) << QPointF(3, 10) << true << 10;
    QTest::newRow("beyond the end without the code") << QPointF(3, 12) << QPointF(3, 0) << QPointF(3, 10) << false << 0;
    QTest::newRow("above a slanted line") << QPointF(5, 0) << QPointF(0, 0) << QPointF(10, 10) << false << -1;
    QTest::newRow("below a slanted line") << QPointF(5, 9) << QPointF(0, 0) << QPointF(10, 10) << false << 1;
    QTest::newRow("on a slanted line") << QPointF(5, 5) << QPointF(0, 0) << QPointF(10, 10) << true << 0;
    QTest::newRow("slanted line, before the start")
        << QPointF(-5, -5) << QPointF(0, 0) << QPointF(10, 10) << true << 10;
}

void TestShapes::pointPosToLine()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(bool, outsideCode);
    QFETCH(int, expected);

    TestShape shape;
    QCOMPARE(shape.pointPosToLine(point, a, b, outsideCode), expected);
}

void TestShapes::solidShapeHittest_data()
{
    QTest::addColumn<QList<QPointF>>("vertices");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");

    const QList<QPointF> triangle {{0, 0}, {100, 0}, {0, 100}};
    QTest::newRow("inside") << triangle << QPointF(10, 10) << true;
    QTest::newRow("on the slanted edge") << triangle << QPointF(50, 50) << true;
    QTest::newRow("on the top edge") << triangle << QPointF(50, 0) << true;
    QTest::newRow("outside") << triangle << QPointF(60, 60) << false;
    QTest::newRow("on an edge's extension") << triangle << QPointF(150, 0) << false;
    QTest::newRow("no vertices") << QList<QPointF> {} << QPointF(5, 5) << true;
}

void TestShapes::solidShapeHittest()
{
    QFETCH(QList<QPointF>, vertices);
    QFETCH(QPointF, point);
    QFETCH(bool, inside);

    TestShape shape(vertices);
    QCOMPARE(shape.solidShapeHittest(point), inside);
}

void TestShapes::hittest_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("angle");
    QTest::addColumn<int>("linkArea");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("expected");

    const QRectF box(100, 100, 100, 50);
    QTest::newRow("rectangle hollow inside")
        << "rectangle" << false << box << 2.0f << 0.0f << -1 << QPointF(150, 125) << 0;
    QTest::newRow("rectangle filled inside")
        << "rectangle" << true << box << 2.0f << 0.0f << -1 << QPointF(150, 125) << 1;
    QTest::newRow("rectangle edge tolerance in")
        << "rectangle" << false << box << 2.0f << 0.0f << -1 << QPointF(96.6, 125) << 1;
    QTest::newRow("rectangle edge tolerance out")
        << "rectangle" << false << box << 2.0f << 0.0f << -1 << QPointF(96.4, 125) << 0;
    QTest::newRow("rectangle turned") << "rectangle" << false << QRectF(0, 0, 100, 20) << 2.0f << 90.0f << -1
                                      << QPointF(60, -40) << 1;
    QTest::newRow("rectangle whole-object link")
        << "rectangle" << true << box << 2.0f << 0.0f << 1 << QPointF(150, 125) << 6;
    QTest::newRow("rectangle flag-only link")
        << "rectangle" << true << box << 2.0f << 0.0f << 0 << QPointF(150, 125) << 1;
    // The interior is the ellipse itself, not a circle of half the box's width.
    QTest::newRow("ellipse tall, inside above the centre")
        << "ellipse" << true << QRectF(0, 0, 20, 100) << 2.0f << 0.0f << -1 << QPointF(10, 35) << 1;
    QTest::newRow("ellipse wide, outside but near the centre")
        << "ellipse" << true << QRectF(0, 0, 100, 20) << 2.0f << 0.0f << -1 << QPointF(20, 25) << 0;
    QTest::newRow("ellipse hollow on the outline")
        << "ellipse" << false << box << 2.0f << 0.0f << -1 << QPointF(150, 102) << 1;
    QTest::newRow("ellipse hollow inside") << "ellipse" << false << box << 2.0f << 0.0f << -1 << QPointF(150, 125) << 0;
    QTest::newRow("ellipse whole-object link")
        << "ellipse" << false << box << 2.0f << 0.0f << 1 << QPointF(150, 102) << 6;
    QTest::newRow("circle centre, thin pen")
        << "circle" << false << QRectF(0, 0, 100, 100) << 2.0f << 0.0f << -1 << QPointF(51.9, 50) << 1;
    QTest::newRow("circle beside the centre, thin pen")
        << "circle" << false << QRectF(0, 0, 100, 100) << 2.0f << 0.0f << -1 << QPointF(52.5, 50) << 0;
    QTest::newRow("circle centre, thick pen")
        << "circle" << false << QRectF(0, 0, 100, 100) << 30.0f << 0.0f << -1 << QPointF(54.9, 50) << 1;
    QTest::newRow("circle beside the centre, thick pen")
        << "circle" << false << QRectF(0, 0, 100, 100) << 30.0f << 0.0f << -1 << QPointF(55.5, 50) << 0;
}

void TestShapes::hittest()
{
    QFETCH(QString, type);
    QFETCH(bool, filled);
    QFETCH(QRectF, box);
    QFETCH(float, width);
    QFETCH(float, angle);
    QFETCH(int, linkArea);
    QFETCH(QPointF, point);
    QFETCH(int, expected);

    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    initShape(shape, shapeProps(width, Qt::black, filled, Qt::yellow));
    dragShape(shape, box.topLeft(), {box.bottomRight()});
    shape->rotate(angle);
    if (linkArea >= 0)
        setWebLink(shape, linkArea);
    QCOMPARE(shape->hittest(point), expected);
}

void TestShapes::editPointKeepsOtherVertices_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<bool>("hflip");
    QTest::addColumn<bool>("vflip");

    QTest::newRow("plain") << 0.0f << QSizeF(1, 1) << false << false;
    QTest::newRow("turned") << 30.0f << QSizeF(1, 1) << false << false;
    QTest::newRow("scaled") << 0.0f << QSizeF(1.5, 0.5) << false << false;
    QTest::newRow("mirrored across") << 0.0f << QSizeF(1, 1) << true << false;
    QTest::newRow("mirrored up") << 0.0f << QSizeF(1, 1) << false << true;
    QTest::newRow("everything") << -70.0f << QSizeF(0.8, 2.5) << true << true;
}

void TestShapes::editPointKeepsOtherVertices()
{
    QFETCH(float, angle);
    QFETCH(QSizeF, scale);
    QFETCH(bool, hflip);
    QFETCH(bool, vflip);

    TestShape *shape = new TestShape({{0, 0}, {100, 0}, {30, 80}});
    Releaser guard {shape};
    shape->translate(QPointF(40, -15));
    shape->rotate(angle);
    shape->scaleByRate(scale);
    shape->setHFlip(hflip);
    shape->setVFlip(vflip);

    const QPointF keep1 = pageOf(shape, shape->points().at(1));
    const QPointF keep2 = pageOf(shape, shape->points().at(2));
    QPointF target = pageOf(shape, QPointF(-20, -35));
    shape->invoke(83, &target, 0);

    QVERIFY(nearPoint(pageOf(shape, shape->points().at(0)), target));
    QVERIFY(nearPoint(pageOf(shape, shape->points().at(1)), keep1));
    QVERIFY(nearPoint(pageOf(shape, shape->points().at(2)), keep2));
}

void TestShapes::drawLastModifyStaysInUpdateRect_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("marker");
    for (const char *type : {"rectangle", "ellipse", "circle", "beeline"}) {
        for (float zoom : {1.0f, 2.0f, 0.5f})
            QTest::newRow(qPrintable(QStringLiteral("%1 zoom %2").arg(type).arg(double(zoom)))) << type << zoom << 0;
    }
    QTest::newRow("beeline with arrows") << "beeline" << 1.0f << int(CAP_ARROW);
    QTest::newRow("beeline with diamonds, zoom 2") << "beeline" << 2.0f << int(CAP_DIAMOND);
}

// What the live drawing paints into the page image lies inside the repaint rectangle the
// engine is told about, so nothing is left on screen.
void TestShapes::drawLastModifyStaysInUpdateRect()
{
    QFETCH(QString, type);
    QFETCH(float, zoom);
    QFETCH(int, marker);

    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    tagShap shap = shapeProps(6, QColor(0, 0, 200), true, QColor(250, 200, 0));
    shap.pen.nStartCap = marker;
    shap.pen.nEndCap = marker;
    initShape(shape, shap);

    const int side = int(400 * zoom);
    QPixmap back(side, side);
    back.fill(Qt::white);
    QPixmap page = back;
    shape->mousePress(QPointF(200, 200));
    const QList<QPointF> path {{260, 230}, {320, 330}, {150, 120}, {90, 260}, {60, 240}, {250, 80}};
    for (const QPointF &p : path) {
        const QImage before = page.toImage();
        shape->mouseMove(p);
        const QRectF update = shape->getUpdateRect();
        QRectF view(update.x() * zoom, update.y() * zoom, update.width() * zoom, update.height() * zoom);
        const QRect allowed = view.toAlignedRect();
        view.adjust(-5, -5, 5, 5);
        shape->drawLastModify(page, back, &view, zoom);
        const QRect changed = changedPixels(before, page.toImage());
        QVERIFY(!changed.isNull());
        QVERIFY2(allowed.contains(changed),
            qPrintable(QStringLiteral("changed %1,%2 %3x%4 at %5,%6")
                           .arg(changed.x())
                           .arg(changed.y())
                           .arg(changed.width())
                           .arg(changed.height())
                           .arg(p.x())
                           .arg(p.y())));
    }

    // ... and the live picture is the whole object, as a full redraw paints it.
    QImage expected = back.toImage();
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(zoom, zoom);
    shape->draw(&painter, nullptr, true);
    painter.end();
    QCOMPARE(page.toImage(), expected);
}

void TestShapes::replay_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("withEngine");
    for (const char *type : {"rectangle", "ellipse", "circle", "beeline", "testshape"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1").arg(type))) << type << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 without engine").arg(type))) << type << false;
    }
}

// A replay paints on its own thread into the frame, erases its growing steps, ends with the
// object as drawn, and has the view repainted on the GUI thread.
void TestShapes::replay()
{
    QFETCH(QString, type);
    QFETCH(bool, withEngine);

    IGraphicBase *shape
        = type == QLatin1String("testshape") ? new TestShape({{40, 30}, {40, 110}, {150, 110}}) : makeShape(type);
    Releaser guard {shape};
    tagShap shap = shapeProps(3, QColor(0, 0, 200), true, QColor(250, 200, 0));
    shap.pen.nEndCap = CAP_ARROW;
    initShape(shape, shap);
    if (type != QLatin1String("testshape"))
        dragShape(shape, QPointF(40, 30), {QPointF(150, 110)});
    shape->rotate(20);

    RecordingView *view = new RecordingView;
    view->resize(200, 150);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    view->painted.clear();

    FakePelanor engine;
    QReplayParam param;
    param.init(view, false, {}, 1.0f);
    param.setDelay(1);
    if (withEngine)
        param.setPelanor(&engine);
    param.resizeImage(QSize(200, 150));
    param.getMemImage()->fill(QColor(230, 255, 230));

    QThread *thread = QThread::create([&]() {
        QPainter painter(param.getMemImage());
        shape->replay(&painter, &param);
    });
    thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 30000);
    delete thread;
    QTRY_VERIFY(!view->painted.isEmpty());
    QVERIFY(!view->offGuiThread);

    const QImage frame = param.getMemImage()->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (type == QLatin1String("testshape")) {
        QImage background(200, 150, QImage::Format_ARGB32_Premultiplied);
        background.fill(QColor(230, 255, 230));
        QCOMPARE(frame.pixelColor(0, 0), QColor(230, 255, 230));
        QVERIFY(frame != background);
    } else {
        QImage expected(200, 150, QImage::Format_ARGB32_Premultiplied);
        expected.fill(QColor(230, 255, 230));
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        shape->draw(&painter, nullptr, true);
        painter.end();
        QCOMPARE(frame, expected);
    }

    // Repaints still queued when the view closes are dropped.
    QThread *again = QThread::create([&]() {
        QPainter painter(param.getMemImage());
        shape->replay(&painter, &param);
    });
    again->start();
    again->wait();
    delete again;
    delete view;
    QCoreApplication::processEvents();
}

void TestShapes::replayStopped()
{
    IGraphicBase *shape = makeShape("rectangle");
    Releaser guard {shape};
    initShape(shape, shapeProps(3));
    dragShape(shape, QPointF(10, 10), {QPointF(50, 40)});

    QReplayParam param;
    param.init(nullptr, false, {}, 1.0f);
    param.resizeImage(QSize(60, 60));
    param.getMemImage()->fill(Qt::white);
    param.stop();
    QPainter painter(param.getMemImage());
    shape->replay(&painter, &param);
    painter.end();
    QCOMPARE(*param.getMemImage(), whiteImage(60, 60));
}

void TestShapes::replayFaintFill_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("alphaAfter");
    QTest::newRow("rectangle raises it") << "rectangle" << 255;
    QTest::newRow("ellipse raises it") << "ellipse" << 255;
    QTest::newRow("circle shows it as it is") << "circle" << 13;
}

// The circle's replay shows an almost transparent fill faint; the others make it opaque first.
void TestShapes::replayFaintFill()
{
    QFETCH(QString, type);
    QFETCH(int, alphaAfter);

    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    initShape(shape, shapeProps(2, Qt::black, true, QColor(255, 0, 0, 13)));
    dragShape(shape, QPointF(10, 10), {QPointF(50, 50)});

    QReplayParam param;
    param.init(nullptr, false, {}, 1.0f);
    param.setDelay(1);
    param.resizeImage(QSize(60, 60));
    param.getMemImage()->fill(Qt::white);
    QPainter painter(param.getMemImage());
    shape->replay(&painter, &param);
    painter.end();
    QCOMPARE(shape->getFillColor().alpha(), alphaAfter);
    const QColor inside = param.getMemImage()->pixelColor(30, 22);
    QCOMPARE(inside.green() < 20, alphaAfter == 255); // a faint fill leaves the page nearly white
}

QTEST_MAIN(TestShapes)
#include "tst_shapes.moc"
