// The shape base and the rectangle, ellipse and circle: bounds, creation by pointer, stored
// form and property editing.

#include "fakes/recordingwbobject.h"
#include "tst_shapes_util.h"

#include "tagioparam.h"

#include <QtTest>

#include <limits>

namespace {

int packed(int a, int r, int g, int b)
{
    // Alpha goes in the top byte, then red, green and blue: packed(200, 10, 20, 30) is 0xC80A141E.
    // The shifts are done unsigned because an alpha of 128 or more reaches the sign bit; the
    // resulting int is then negative. Parts must lie in 0 to 255, as nothing masks them.
    return int((quint32(a) << 24) | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b));
}

// Returns null when the save fails, so the result can go straight into QVERIFY. The caller owns
// the element and can go on reading it afterwards.
RecordingWBObject *saveTo(IGraphicBase *g, RecordingWBObject &element)
{
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    return g->save(&io) ? &element : nullptr;
}

bool readFrom(IGraphicBase *g, RecordingWBObject &element)
{
    // The tagIoParam lives only for this call; the element behind it stays with the caller, so a
    // test can alter a saved element and read it again.
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    return g->read(&io);
}

} // namespace

class TestShapes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each slot with the _data slot of the same name, and the test body runs once
    // for each row.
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
    void damagedNumbers_data();
    void damagedNumbers();
    void damagedPenWidthIsRepaired_data();
    void damagedPenWidthIsRepaired();
    void damagedBoundIsRecomputed_data();
    void damagedBoundIsRecomputed();
    void modifyProp_data();
    void modifyProp();
    void fillColourRules();
};

void TestShapes::bound_data()
{
    QTest::addColumn<QList<QPointF>>("vertices");
    QTest::addColumn<float>("width");
    QTest::addColumn<QRectF>("expected");

    // The box starts at the first vertex rounded, (10, 11), and is then widened by the exact
    // vertices, giving 10 to 20 by 10.6 to 20. The margin is the pen width plus 5, here 7, so the
    // top-left corner becomes (3, 3.6).
    QTest::newRow("first vertex seeds the box rounded")
        << QList<QPointF> {{10.4, 10.6}, {20, 20}} << 2.0f << QRectF(QPointF(3, 3.6), QPointF(27, 27));
    // Without any extent only the margin is left: 3 + 5 = 8 on each side of (5, 5), a box 16 wide
    // and high.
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
    // Compared with a tolerance, because the margins are added to fractional coordinates.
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
    // The second move shrinks the rectangle, but the repaint area still has to cover the larger
    // one just shown, or its outline would stay on the page: 40 + 1 + 7 = 48.
    QTest::newRow("rectangle union of old and new box")
        << "rectangle" << QPointF(0, 0) << QList<QPointF> {{40, 40}, {10.6, 10.4}}
        << QRectF(QPointF(-7, -7), QPointF(17.6, 17.4)) << QRectF(QPointF(-7, -7), QPointF(48, 48));
    // The expected side is 13: the lengths 7.9 and 20.5 count as 7 and 20, and the half of their
    // mean 13.5 is dropped. The circle grows left and down from the press point, so its box is -13
    // to 0 by 0 to 13 before the margin of 7.
    QTest::newRow("circle takes the mean of width and height")
        << "circle" << QPointF(0, 0) << QList<QPointF> {{-7.9, 20.5}} << QRectF(QPointF(-20, -7), QPointF(7, 20))
        << QRectF(QPointF(-20, -7), QPointF(8, 20));
    // A click leaves a bound made of margin alone, 5 - 7 = -2 and 14 wide, and asks for no
    // repaint.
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
    // The rectangle keeps its two corners as they are, fractions included, whereas the ellipse and
    // circle below store whole numbers.
    rect["points"] = QVariant::fromValue(QList<QPointF> {{10.25, 10}, {50, 30.5}});
    QTest::newRow("rectangle") << "rectangle" << QPointF(10.25, 10) << QPointF(50, 30.5) << rect;

    QVariantMap ellipse;
    // The drag gives the centre (5.4, 3) and the radii 4.8 and 2.4; the fractions are cut off, not
    // rounded, so 4.8 is stored as 4.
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
    // The half-transparent pen shows how a colour is split: the stroke is written opaque and its
    // alpha goes into a separate opacity, 128 / 255.
    tagShap shap = shapeProps(3, QColor(255, 0, 0, 128), true, QColor(0, 0, 255));
    shap.pen.nPenStyle = Qt::DashLine;
    initShape(shape, shap);
    dragShape(shape, from, {to});

    RecordingWBObject element;
    QVERIFY(saveTo(shape, element));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // The points are kept apart from the named attributes in the recording element, so they
        // need their own comparison.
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
    // Each call must come after the one before it. A call that was not made has the index -1 and
    // fails the same check. Other calls may stand in between.
    for (const QString &call : order) {
        const int next = calls.indexOf(call);
        QVERIFY2(next > at, qPrintable(call));
        at = next;
    }

    // A solid pen writes no dash list; an opaque one no opacity.
    initShape(shape, shapeProps(2));
    // A fresh element is needed, since the first one still holds the dash list and opacity written
    // before.
    RecordingWBObject plain;
    QVERIFY(saveTo(shape, plain));
    QVERIFY(!plain.has("stroke-dasharray"));
    QVERIFY(!plain.has("opacity"));
    QCOMPARE(plain.value("fill").toString(), QStringLiteral("none"));

    // With no element set, both directions must report failure.
    tagIoParam noElement;
    QVERIFY(!shape->save(&noElement));
    QVERIFY(!shape->read(&noElement));
}

void TestShapes::roundTrip_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("transformed");
    // Each type is tested upright and with every transform at once, so the stored form has to
    // carry turning, scaling and mirroring as well as the geometry.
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
    // Whole numbers matter because the ellipse and circle store only those. The ellipse gets the
    // centre (60, 40) and radii 30 and 20; the circle has the side (60 + 40) / 2 = 50, so the
    // centre (55, 45) and radius 25. With fractions the copy would differ from the original.
    dragShape(shape, QPointF(30, 20), {QPointF(90, 60)}); // whole-pixel centre and radii
    shape->setOpacity(128 / 255.0f);
    shape->setGraphicID(7);
    setWebLink(shape, 1);
    if (transformed) {
        // The transforms come after the drag, so the shape is created upright and then changed,
        // and the saved state has to hold their combined effect.
        shape->translate(QPointF(12.5, -4.25));
        shape->rotate(30);
        shape->scaleByRate(QSizeF(1.5, 0.75));
        shape->setHFlip(true);
        shape->setVFlip(true);
    }

    RecordingWBObject element;
    QVERIFY(saveTo(shape, element));
    // The copy gets no initShape, so what it shows can only come from the element or from its
    // defaults.
    IGraphicBase *copy = makeShape(type);
    Releaser copyGuard {copy};
    QVERIFY(readFrom(copy, element));

    QCOMPARE(propState(copy), propState(shape));
    QCOMPARE(copy->getGraphicID(), 7);
    QCOMPARE(copy->getGraphicBound(), shape->getGraphicBound());
    QCOMPARE(copy->getRotateBound(), shape->getRotateBound());
    // The pixel comparison catches differences that the property text and the bounds do not show.
    QCOMPARE(paintObject(copy, 200, 160), paintObject(shape, 200, 160));
    // The point (60, 40) lies within all three shapes before they are transformed; pageOf carries
    // it to where the transformed shape shows it. The answer 6 proves that the link was read back
    // too.
    const QPointF inside = pageOf(shape, QPointF(60, 40));
    QCOMPARE(copy->hittest(inside), 6);
}

void TestShapes::wrongVertexCountIsRefused_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<bool>("accepted");
    // A rectangle is stored as two opposite corners, so a count either below or above two makes
    // the read fail.
    QTest::newRow("two corners") << QList<QPointF> {{1, 2}, {30, 40}} << true;
    QTest::newRow("one corner") << QList<QPointF> {{1, 2}} << false;
    QTest::newRow("three corners") << QList<QPointF> {{1, 2}, {30, 40}, {5, 5}} << false;
}

void TestShapes::wrongVertexCountIsRefused()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(bool, accepted);

    RecordingWBObject element;
    // Stroke and width are sound, so the number of points alone decides the outcome.
    element.set("stroke", QColor(Qt::black));
    element.set("stroke-width", 2.0f);
    element.setPointsRaw(points);
    IGraphicBase *rect = makeShape("rectangle");
    Releaser guard {rect};
    QCOMPARE(readFrom(rect, element), accepted);
    paintObject(rect, 50, 50); // a refused object is still safe to use
}

// A coordinate no page can hold makes the shape damaged: its read fails with a warning and the
// object stays safe to use. A damaged pen width is repaired to the width the shape had.
void TestShapes::damagedNumbers_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariantMap>("attributes");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<bool>("accepted");

    // The lambda fixes the other two values at sound numbers, so each row has just the damage it
    // names.
    auto ellipse = [](int cx, int rx) { return QVariantMap {{"cx", cx}, {"cy", 3}, {"rx", rx}, {"ry", 2}}; };
    QTest::newRow("ellipse centre beyond any page")
        << "ellipse" << ellipse(2000000000, 4) << QList<QPointF> {} << false;
    // The limit is ten million and includes the limit itself: 10000001 is refused, while the next
    // row accepts 10000000.
    QTest::newRow("ellipse radius beyond any page") << "ellipse" << ellipse(5, 10000001) << QList<QPointF> {} << false;
    // The stored numbers are checked one by one, not the edges they lead to: this ellipse reaches
    // x = -20000000 and is still accepted.
    QTest::newRow("ellipse at the largest coordinate")
        << "ellipse" << ellipse(-10000000, 10000000) << QList<QPointF> {} << true;
    auto line = [](float x2) { return QVariantMap {{"x1", 1.0f}, {"y1", 2.0f}, {"x2", x2}, {"y2", 4.0f}}; };
    QTest::newRow("line end not a number") << "beeline" << line(NAN) << QList<QPointF> {} << false;
    QTest::newRow("line end beyond float") << "beeline" << line(INFINITY) << QList<QPointF> {} << false;
    QTest::newRow("line end at the largest coordinate") << "beeline" << line(1e7f) << QList<QPointF> {} << true;
    QTest::newRow("rectangle corner not a number")
        << "rectangle" << QVariantMap() << QList<QPointF> {{1, 2}, {30, qQNaN()}} << false;
    // The limit holds for the size of a number whatever its sign, so -15000000 is refused.
    QTest::newRow("rectangle corner beyond any page")
        << "rectangle" << QVariantMap() << QList<QPointF> {{-1.5e7, 2}, {30, 40}} << false;
}

void TestShapes::damagedNumbers()
{
    QFETCH(QString, type);
    QFETCH(QVariantMap, attributes);
    QFETCH(QList<QPointF>, points);
    QFETCH(bool, accepted);

    RecordingWBObject element;
    element.set("stroke", QColor(Qt::black));
    element.set("stroke-width", 3.0f);
    element.set("fill", QColor(Qt::red));
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        element.set(it.key(), it.value());
    // The ellipse and line rows have no points; for them the attribute list must stay unset.
    if (!points.isEmpty())
        element.setPointsRaw(points);
    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    // Only refused rows may expect the warning, because Qt Test fails a test whose expected
    // message never comes. It has to be announced before the read.
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged point in object"));
    QCOMPARE(readFrom(shape, element), accepted);
    // These calls follow a refused read as well: painting, hit testing and saving must still work
    // on the object, and the save must even succeed.
    paintObject(shape, 40, 40);
    shape->hittest(QPointF(10, 10));
    RecordingWBObject again;
    QVERIFY(saveTo(shape, again));
}

void TestShapes::damagedPenWidthIsRepaired_data()
{
    QTest::addColumn<float>("stored");
    QTest::addColumn<float>("read");
    QTest::newRow("not a number") << float(NAN) << 2.0f;
    QTest::newRow("beyond float") << float(INFINITY) << 2.0f;
    // This value is finite and fits in a float, so a check for NaN and infinity alone would let it
    // through.
    QTest::newRow("beyond any page") << 3.0e30f << 2.0f;
    QTest::newRow("negative") << -4.0f << 2.0f;
    // Ten million is the largest width that is kept as stored, matching the limit for coordinates.
    QTest::newRow("wide but sound") << 1e7f << 1e7f;
}

void TestShapes::damagedPenWidthIsRepaired()
{
    QFETCH(float, stored);
    QFETCH(float, read);

    RecordingWBObject element;
    element.set("stroke", QColor(Qt::black));
    element.set("stroke-width", stored);
    element.setPointsRaw({{1, 2}, {30, 40}});
    IGraphicBase *rect = makeShape("rectangle");
    Releaser guard {rect};
    // NaN compares unequal to everything, so this condition also holds for the "not a number" row,
    // and the warning is expected there too.
    if (stored != read)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged pen width in object .*, reset to 2"));
    QVERIFY(readFrom(rect, element));
    QCOMPARE(rect->getPenWidth(), read);
    paintObject(rect, 40, 40);
    // The old width comes back as an int. The cap of a quarter of the int range, 536870911, is not
    // reached by these rows, so they answer 2 or 10000000.
    QCOMPARE(rect->modifyGraphicProp("stroke-width", 2), qMin(int(read), std::numeric_limits<int>::max() / 4));
}

void TestShapes::damagedBoundIsRecomputed_data()
{
    QTest::addColumn<QString>("type");
    for (const char *type : {"rectangle", "ellipse", "circle", "beeline"})
        QTest::newRow(type) << type;
}

// A damaged bound is computed again from the shape's points: it keeps its place and frame.
void TestShapes::damagedBoundIsRecomputed()
{
    QFETCH(QString, type);
    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    initShape(shape, shapeProps(3));
    // Centre and radii whole: the ellipse keeps them as whole numbers.
    dragShape(shape, QPointF(10, 20), {QPointF(60, 46)});
    // The rotation makes the rotate bound differ from the plain one, so the two comparisons below
    // check separate things.
    shape->rotate(30);
    RecordingWBObject element;
    QVERIFY(saveTo(shape, element));
    // Only the bound is overwritten; the points or centre and radii and the angle stay sound and
    // are what the recomputation can start from.
    element.set("bound", QRectF(qQNaN(), 0, 10, 10));

    IGraphicBase *copy = makeShape(type);
    Releaser copyGuard {copy};
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged bound in object"));
    QVERIFY(readFrom(copy, element));
    QVERIFY(nearRect(copy->getGraphicBound(), shape->getGraphicBound(), 0.02));
    // The rotated bound has a wider tolerance, as turning the box adds rounding of its own.
    QVERIFY(nearRect(copy->getRotateBound(), shape->getRotateBound(), 0.05));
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
        // The new value has no alpha byte, yet the pen keeps its alpha of 200: only red, green and
        // blue are taken. The old colour is returned with its alpha packed in.
        QTest::newRow(qPrintable(QStringLiteral("%1 stroke").arg(type)))
            << type << "stroke" << 0xff0000 << packed(200, 10, 20, 30)
            << QString(start).replace("pen=#0a141e", "pen=#ff0000");
        QTest::newRow(qPrintable(QStringLiteral("%1 stroke-width").arg(type)))
            << type << "stroke-width" << 9 << 4 << QString(start).replace("w=4", "w=9");
        QTest::newRow(qPrintable(QStringLiteral("%1 stroke-dasharray").arg(type)))
            << type << "stroke-dasharray" << int(Qt::DotLine) << int(Qt::DashLine)
            << QString(start).replace("style=2", "style=3");
        // The value asks for alpha 255, but the fill keeps 200, as a colour change leaves opacity
        // alone.
        QTest::newRow(qPrintable(QStringLiteral("%1 fill").arg(type)))
            << type << "fill" << packed(255, 0, 128, 0) << packed(200, 40, 50, 60)
            << QString(start).replace("fill=#28323c", "fill=#008000");
        // Zero means no fill, so here the alpha goes to 0 as well.
        QTest::newRow(qPrintable(QStringLiteral("%1 no fill").arg(type)))
            << type << "fill" << 0 << packed(200, 40, 50, 60)
            << QString(start).replace("fill=#28323c/200", "fill=#000000/0");
        // Opacity is given as an alpha from 0 to 255 and covers pen and fill together.
        // QString::replace changes each match, so "/200" becomes "/128" in both places.
        QTest::newRow(qPrintable(QStringLiteral("%1 opacity").arg(type)))
            << type << "opacity" << 128 << 200
            << QString(start).replace("/200", "/128").replace("fill=#28323c/200", "fill=#28323c/128");
        QTest::newRow(qPrintable(QStringLiteral("%1 unknown name").arg(type)))
            << type << "stroke-linejoin" << 1 << int(IGraphicBase::NotSupported) << start;
        // Names are matched with their case, so "Stroke" is unknown and nothing may change.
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
    // The line returns the fill colour it was given at the start, so the value is stored and can
    // be undone, but its visible state keeps reporting no fill.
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
    // An unsupported name has no old value to put back; the comparison above has already shown
    // that the state did not change.
    if (old == IGraphicBase::NotSupported)
        return;
    // The returned value, passed back in, must restore the whole state. This is how an undo can
    // work without knowing the property.
    shape->modifyGraphicProp(name, old);
    QCOMPARE(propState(shape), before);
}

// The one colour whose packing would read as "not supported" still undoes.
void TestShapes::fillColourRules()
{
    // Packed, this colour is 0xC4653601, which is -999999999 as a signed int.
    const QColor colliding(101, 54, 1, 196);
    IGraphicBase *shape = makeShape("ellipse");
    Releaser guard {shape};
    initShape(shape, shapeProps(2, colliding, true, colliding));
    dragShape(shape, QPointF(10, 10), {QPointF(50, 40)});

    const int oldPen = shape->modifyGraphicProp("stroke", 0x123456);
    // The returned value has to avoid the reserved number and still lead back to exactly the same
    // colour, which the comparison of the pen colour checks.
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
    // Red, green and blue come from the new value, but the alpha of 196 comes from the colour kept
    // while the fill was off; the 255 passed in is ignored.
    QCOMPARE(shape->getFillColor(), QColor(10, 11, 12, 196));

    // Opacity goes to the pen, and to the fill while filled.
    shape->setOpacity(128 / 255.0f);
    QCOMPARE(shape->getPenColor().alpha(), 128);
    QCOMPARE(shape->getFillColor().alpha(), 128);
    QCOMPARE(shape->getOpacity(), 128 / 255.0f);

    // A nearly invisible fill is drawn, and then kept, opaque.
    shape->setFillColor(QColor(0, 200, 0, 12));
    // Painting has a lasting effect here: the alpha of 12 becomes 255 in the shape itself, so the
    // colour must be read after the paint to see it.
    paintObject(shape, 60, 60);
    QCOMPARE(shape->getFillColor(), QColor(0, 200, 0, 255));
}

QTEST_MAIN(TestShapes)
#include "tst_shapes.moc"
