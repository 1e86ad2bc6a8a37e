/*
 * Checks the shapes that one drag builds (triangle, trapezium, diamond, parallelogram, hexagon)
 * and, for saving, property changes and replay, the polygon, arc and sector too. Most tests are
 * table-driven: a _data slot fills rows, and the slot of the same name fetches them by column
 * name, builds a shape and compares its vertices, pixels or saved attributes. Reading is tested by
 * saving a shape to an element, altering that element where needed and reading it into a fresh
 * shape. Positions are compared in stored coordinates through storedPoints, or on the page through
 * pageOf when a transform is involved.
 */
#include "tst_polyshapes_util.h"

#include "qgraphicbase.h"

#include <QPixmap>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Starts from the first point, not from zero, so that the box does not take in the origin; the
// list must therefore not be empty. The extreme vertices lie exactly on the sides: the diamond
// (30,10) (50,25) (30,40) (10,25) gives 10 to 50 across and 10 to 40 down.
QRectF boxOf(const QList<QPointF> &points)
{
    qreal left = points.first().x();
    qreal right = left;
    qreal top = points.first().y();
    qreal bottom = top;
    for (const QPointF &p : points) {
        left = qMin(left, p.x());
        right = qMax(right, p.x());
        top = qMin(top, p.y());
        bottom = qMax(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The transforms the edit tests put a shape through before a handle is dragged.
void applyTransform(IGraphicBase *g, int kind)
{
    // The kinds follow the order of the transforms[] labels in editKeepsOtherVertices_data, and a
    // number other than 0 or 1 ends in the last case. Change both places together, or the row
    // names will describe the wrong transform.
    switch (kind) {
    case 0: // turned and scaled
        g->rotate(30);
        g->scaleByRate(QSizeF(2, 1.5));
        break;
    case 1: // mirrored and turned the other way
        g->setHFlip(true);
        g->rotate(-50);
        g->translate(QPointF(15, -7));
        break;
    default: // mirrored upside down, squeezed
        g->setVFlip(true);
        g->scaleByRate(QSizeF(0.5, 1));
        g->translate(QPointF(-4, 9));
        break;
    }
}

// Distance from p to the segment a-b.
qreal distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const qreal length2 = d.x() * d.x() + d.y() * d.y();
    // t is where p projects onto the segment, 0 at a and 1 at b, held to that range so that points
    // past an end are measured to the end. With a = (0,0) and b = (10,0), p = (5,3) gives t = 0.5
    // and distance 3, and p = (13,4) gives 1.3, held to 1, and distance 5. A segment of no length
    // would divide by zero, so it is measured to a.
    const qreal t = length2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, d) / length2, 1.0) : 0.0;
    const QPointF q = a + d * t - p;
    return std::hypot(q.x(), q.y());
}

// The modulo joins the last vertex to the first, so the list need not repeat its start. When it
// does, as in the concave polygon row, the joining segment has no length and distanceToSegment
// measures to its one point, which changes nothing. An empty list gives the largest qreal.
qreal distanceToOutline(QPointF p, const QList<QPointF> &vertices)
{
    qreal nearest = std::numeric_limits<qreal>::max();
    for (int i = 0; i < vertices.size(); ++i)
        nearest = qMin(nearest, distanceToSegment(p, vertices.at(i), vertices.at((i + 1) % vertices.size())));
    return nearest;
}

// Rounds to two decimals, the precision that survives saving, so that roundTripAndClone can
// compare a transform with its reread copy as plain text. A mismatch then also prints readable
// numbers.
QString transformText(const RecordingWBObject::Transform &t)
{
    return QString::asprintf("%.2f %.2f %.2f %.2f %.2f %d %d", t.translate.x(), t.translate.y(), t.scale.width(),
        t.scale.height(), double(t.angle), int(t.hflip), int(t.vflip));
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot named with _data is called first to
// fill the table for its partner. A pair must keep matching names, or the test runs without its
// rows and QFETCH finds no data.
class TestPolyShapes : public QObject
{
    Q_OBJECT

private slots:
    void dragBuildsVertices_data();
    void dragBuildsVertices();
    void pressWithoutMove_data();
    void pressWithoutMove();
    void replayConstruction_data();
    void replayConstruction();
    void editKeepsOtherVertices_data();
    void editKeepsOtherVertices();
    void handleLimits_data();
    void handleLimits();
    void hitTest_data();
    void hitTest();
    void faintFillBecomesOpaque();
    void fillCoversInside_data();
    void fillCoversInside();
    void readRefusesWrongPointCount_data();
    void readRefusesWrongPointCount();
    void readRefusesDamagedNumbers_data();
    void readRefusesDamagedNumbers();
    void damagedBoundIsRecomputed_data();
    void damagedBoundIsRecomputed();

    // Every kind of this family, the polygon, the arc and the sector.
    void saveGolden_data();
    void saveGolden();
    void roundTripAndClone_data();
    void roundTripAndClone();
    void modifyGraphicProp_data();
    void modifyGraphicProp();
    void liveDrawingStaysInsideUpdateRect_data();
    void liveDrawingStaysInsideUpdateRect();
    void replayRepaintsOnGuiThread_data();
    void replayRepaintsOnGuiThread();
};

void TestPolyShapes::dragBuildsVertices_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QList<QPointF>>("vertices");

    // The right angle sits at the start's x and the end's y, and the fractions of both drag points
    // are kept.
    QTest::newRow("triangle keeps exact points") << "triangle" << QPointF(10.75, 10.5) << QPointF(50.25, 40.5)
                                                 << QList<QPointF> {{10.75, 10.5}, {10.75, 40.5}, {50.25, 40.5}};
    // The corners lose their fractions first: 10.7 becomes 10 and 50.9 becomes 50. The top edge
    // then ends halfway, at 10 + 40 / 2 = 30.
    QTest::newRow("trapezium") << "trapezia" << QPointF(10.7, 10.2) << QPointF(50.9, 40.5)
                               << QList<QPointF> {{10, 10}, {30, 10}, {50, 40}, {10, 40}};
    QTest::newRow("trapezium dragged backwards has the same form")
        << "trapezia" << QPointF(50, 40) << QPointF(10, 10) << QList<QPointF> {{10, 10}, {30, 10}, {50, 40}, {10, 40}};
    QTest::newRow("diamond") << "diamond" << QPointF(10, 10) << QPointF(50, 40)
                             << QList<QPointF> {{30, 10}, {50, 25}, {30, 40}, {10, 25}};
    // The first vertex takes the y of the press point, here 40, so the vertex order depends on the
    // drag direction. The trapezium above differs: either direction gives the same list.
    QTest::newRow("diamond dragged upward starts at the bottom")
        << "diamond" << QPointF(10, 40) << QPointF(50, 10) << QList<QPointF> {{30, 40}, {50, 25}, {30, 10}, {10, 25}};
    QTest::newRow("parallelogram leaning right") << "parallelogram" << QPointF(10, 10) << QPointF(50, 40)
                                                 << QList<QPointF> {{10, 10}, {30, 10}, {50, 40}, {30, 40}};
    // The half width is signed: (10 - 50) / 2 = -20 puts the second vertex at 50 - 20 = 30 and the
    // fourth at 10 + 20 = 30.
    QTest::newRow("parallelogram dragged left leans the other way")
        << "parallelogram" << QPointF(50, 10) << QPointF(10, 40)
        << QList<QPointF> {{50, 10}, {30, 10}, {10, 40}, {30, 40}};
    QTest::newRow("parallelogram dragged upward has its press point at the bottom")
        << "parallelogram" << QPointF(10, 40) << QPointF(50, 10)
        << QList<QPointF> {{10, 40}, {30, 40}, {50, 10}, {30, 10}};
    // The slanted sides take a quarter of the width: 40 / 4 = 10, so the top edge runs from 20 to
    // 40. The side vertices are at half height, 25.
    QTest::newRow("hexagon") << "hexagon" << QPointF(10, 10) << QPointF(50, 40)
                             << QList<QPointF> {{20, 10}, {40, 10}, {50, 25}, {40, 40}, {20, 40}, {10, 25}};
}

void TestPolyShapes::dragBuildsVertices()
{
    QFETCH(QString, type);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QList<QPointF>, vertices);

    ShapePtr g = newShape(type);
    tagShap shap = shapeProps(3, Qt::black);
    QGParam param(&shap);
    g->init(param);
    g->mousePress(from);
    // The stop halfway makes the shape build its vertices twice. The expected list then also shows
    // that a later move replaces the earlier vertices and does not add to them.
    g->mouseMove((from + to) / 2);
    g->mouseMove(to);
    g->mouseRelease(to);

    QCOMPARE(storedPoints(g.get()), vertices);
    QCOMPARE(g->getShapePointCount(), vertices.size());
    // The release leaves the vertex box grown by pen width + 5, whatever the drag left behind.
    QCOMPARE(g->getGraphicBound(), boxOf(vertices).adjusted(-8, -8, 8, 8));
}

void TestPolyShapes::pressWithoutMove_data()
{
    QTest::addColumn<QString>("type");
    for (const QString &type : polyShapeTypes())
        QTest::newRow(qPrintable(type)) << type;
}

// A click without a move must still give the full number of vertices, all on the press point, so
// that code indexing them by handle or vertex number finds what it expects.
void TestPolyShapes::pressWithoutMove()
{
    QFETCH(QString, type);
    ShapePtr g = newShape(type);
    // Plants a non-empty rectangle in the static field, as an earlier drawing could leave it. The
    // last check demands an empty update area all the same.
    QGraphicBase::m_rectUpdate = QRectF(1, 2, 3, 4);
    g->mousePress(QPointF(20, 30));
    g->mouseRelease(QPointF(20, 30));
    const QList<QPointF> points = storedPoints(g.get());
    QCOMPARE(points.size(), g->getShapePointCount());
    for (const QPointF &p : points)
        QCOMPARE(p, QPointF(20, 30));
    QVERIFY(g->getUpdateRect().isEmpty());
}

void TestPolyShapes::replayConstruction_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<QPointF>>("frame");
    QTest::addColumn<QPointF>("dragStart");
    QTest::addColumn<QPointF>("dragEnd");

    // Frames rebuild the form from two corners with whole-number halves and quarters.
    QTest::newRow("triangle") << "triangle" << QList<QPointF> {{10.7, 10.2}, {10.7, 40.9}, {50.3, 40.9}}
                              << QPointF(10, 10) << QPointF(50, 40);
    // The trapezium drops the fractions of the frame's corners, so 10.7 to 50.3 becomes 10 to 50
    // with the half at 30. The triangle above keeps them, and so does the diamond below, whose
    // middle is (10.7 + 50.3) / 2 = 30.5.
    QTest::newRow("trapezium") << "trapezia" << QList<QPointF> {{10, 10}, {30, 10}, {50, 40}, {10, 40}}
                               << QPointF(10, 10) << QPointF(50, 40);
    QTest::newRow("diamond") << "diamond" << QList<QPointF> {{30.5, 10.2}, {50.3, 25.55}, {30.5, 40.9}, {10.7, 25.55}}
                             << QPointF(10, 10) << QPointF(50, 40);
    // A mixture of both: the outer corners keep their fractions, but the middle is the whole
    // number 30, not 30.5.
    QTest::newRow("parallelogram") << "parallelogram"
                                   << QList<QPointF> {{10.7, 10.2}, {30, 10.2}, {50.3, 40.9}, {30, 40.9}}
                                   << QPointF(10, 10) << QPointF(50, 40);
    // The outer vertices are whole numbers while the top and bottom edges run from 20.25 to 40.75,
    // which is 10.25 and 30.75 from the left vertex at 10.
    QTest::newRow("hexagon") << "hexagon"
                             << QList<QPointF> {{20.25, 10}, {40.75, 10}, {50, 25}, {40.75, 40}, {20.25, 40}, {10, 25}}
                             << QPointF(10, 10) << QPointF(50, 40);
}

void TestPolyShapes::replayConstruction()
{
    QFETCH(QString, type);
    QFETCH(QList<QPointF>, frame);
    QFETCH(QPointF, dragStart);
    QFETCH(QPointF, dragEnd);

    ShapePtr g = newShape(type);
    QPointF start(-1, -1);
    QPointF end(-1, -1);
    // Before anything is drawn there are no draw points: the call reports false and must leave the
    // caller's start as it was, which the impossible value (-1, -1) makes visible.
    QVERIFY(!g->getDrawPoints(start, end));
    QCOMPARE(start, QPointF(-1, -1));

    QList<QPointF> points;
    // Called on a shape that has not been drawn, so the frame must come from the two corners
    // alone.
    g->calcPoints(QPointF(10.7, 10.2), QPointF(50.3, 40.9), points);
    QCOMPARE(points.size(), frame.size());
    for (int i = 0; i < frame.size(); ++i)
        QVERIFY2(nearPoint(points[i], frame[i], 1e-4), qPrintable(QString("vertex %1").arg(i)));

    // Whole-number corners are used for the real drag, so that the draw points can be compared
    // exactly whichever way the form rounds. They must come back as the press point and the
    // release point.
    g->mousePress(QPointF(10, 10));
    g->mouseMove(QPointF(50, 40));
    g->mouseRelease(QPointF(50, 40));
    QVERIFY(g->getDrawPoints(start, end));
    QCOMPARE(start, dragStart);
    QCOMPARE(end, dragEnd);
}

void TestPolyShapes::editKeepsOtherVertices_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QList<int>>("unmoved");
    QTest::addColumn<int>("transform");

    // unmoved holds the indices of the vertices that must stay where they are on the page while
    // the handle is dragged; the others are free to follow.
    struct Row
    {
        const char *type;
        int handle;
        QList<int> unmoved;
    };
    // For the hexagon a handle stands for a side, not a vertex: 0 is the top, 1 the right, 2 the
    // bottom and 3 the left. Dragging the top leaves only the bottom edge, vertices 3 and 4, in
    // place, because the side vertices 2 and 5 follow at half height. The diamond keeps the two
    // vertices of its other diagonal.
    const QList<Row> rows {
        {"triangle", 0, {1, 2}},
        {"triangle", 2, {0, 1}},
        {"trapezia", 0, {2, 3}},
        {"trapezia", 1, {2, 3}},
        {"trapezia", 2, {0, 1}},
        {"trapezia", 3, {0, 1}},
        {"diamond", 0, {1, 3}},
        {"diamond", 1, {0, 2}},
        {"diamond", 2, {1, 3}},
        {"diamond", 3, {0, 2}},
        {"parallelogram", 0, {2, 3}},
        {"parallelogram", 1, {0, 3}},
        {"parallelogram", 3, {1, 2}},
        {"hexagon", 0, {3, 4}},
        {"hexagon", 1, {0, 4, 5}},
        {"hexagon", 2, {0, 1}},
        {"hexagon", 3, {1, 2, 3}},
    };
    const char *transforms[] = {"turned and scaled", "mirrored and turned", "upside down and squeezed"};
    // Crosses each row with the three transforms, 17 * 3 = 51 cases; t is passed on as the kind
    // for applyTransform.
    for (const Row &row : rows)
        for (int t = 0; t < 3; ++t)
            QTest::newRow(qPrintable(QString("%1 handle %2, %3").arg(row.type).arg(row.handle).arg(transforms[t])))
                << QString(row.type) << row.handle << row.unmoved << t;
}

void TestPolyShapes::editKeepsOtherVertices()
{
    QFETCH(QString, type);
    QFETCH(int, handle);
    QFETCH(QList<int>, unmoved);
    QFETCH(int, transform);

    ShapePtr g = buildShape(type, shapeProps(2, Qt::black));
    applyTransform(g.get(), transform);
    // The page positions are noted before the edit because stored coordinates alone would not do:
    // the transform works about the centre of the shape, and an edit that changes the box shifts
    // that centre. The stored vertices may then change while their places on the page must not.
    const QList<QPointF> before = storedPoints(g.get());
    QList<QPointF> pagesBefore;
    for (const QPointF &v : before)
        pagesBefore << pageOf(g.get(), v);

    QList<QPointF> handles;
    g->getEditPoints(handles);
    // The offset is added on the page, after the transform, as a mouse would move the handle. It
    // is small, so that the limits tested in handleLimits stay out of the way for the triangle and
    // the parallelogram.
    const QPointF target = pageOf(g.get(), handles[handle]) + QPointF(9, -6);
    // invoke gets a pointer to a copy, so target keeps its value for the comparison at the end.
    // This test edits through invoke, while handleLimits calls editPointF directly.
    QPointF data = target;
    QCOMPARE(g->invoke(83, &data, unsigned(handle)), 0);

    const QList<QPointF> after = storedPoints(g.get());
    for (int i : unmoved)
        QVERIFY2(nearPoint(pageOf(g.get(), after[i]), pagesBefore[i], 0.05),
            qPrintable(QString("vertex %1 moved on the page").arg(i)));
    // Without this an edit that did nothing would pass, since the unmoved vertices would trivially
    // be in place.
    QVERIFY(after != before);

    // Without limits in the way the handle lands where it was dragged.
    if (type == "triangle" || type == "parallelogram") {
        QList<QPointF> moved;
        g->getEditPoints(moved);
        QVERIFY(nearPoint(pageOf(g.get(), moved[handle]), target, 0.05));
    }
}

// Each row drags a handle to pagePoint, mostly far past a limit, and names the one vertex whose
// stored position shows where the limit stopped it. That vertex need not be the one dragged: two
// rows look at a vertex that follows.
void TestPolyShapes::handleLimits_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("pagePoint");
    QTest::addColumn<int>("vertex");
    QTest::addColumn<QPointF>("expected");

    // Built from (20,20) to (120,100). Trapezium: (20,20) (70,20) (120,100) (20,100).
    QTest::newRow("trapezium top edge keeps 16 page units at scale 2")
        << "trapezia" << QSizeF(2, 1) << 1 << QPointF(-100, 20) << 1 << QPointF(28, 20);
    QTest::newRow("trapezium top edge ends at the bottom edge's end")
        << "trapezia" << QSizeF(1, 1) << 1 << QPointF(300, 20) << 1 << QPointF(120, 20);
    QTest::newRow("trapezium top left stays right of the bottom left")
        << "trapezia" << QSizeF(1, 1) << 0 << QPointF(0, 20) << 0 << QPointF(20, 20);
    QTest::newRow("trapezium bottom left stays left of the top left")
        << "trapezia" << QSizeF(1, 1) << 3 << QPointF(60, 100) << 3 << QPointF(20, 100);
    // Two limits act at once. The height stops at 20 + 16 = 36, and x stops at 70, the end of the
    // top edge, although the drag went to 60.
    QTest::newRow("trapezium keeps its height")
        << "trapezia" << QSizeF(1, 1) << 2 << QPointF(60, 30) << 2 << QPointF(70, 36);
    // A zero factor has no 16 units at scale: the limit is taken at scale 1.
    QTest::newRow("trapezium at a zero factor")
        << "trapezia" << QSizeF(0, 1) << 1 << QPointF(-500, 20) << 1 << QPointF(36, 20);
    // Diamond: (70,20) (120,60) (70,100) (20,60), centre lines x 70 and y 60.
    QTest::newRow("diamond right vertex stops right of the centre")
        << "diamond" << QSizeF(1, 1) << 1 << QPointF(30, 60) << 1 << QPointF(78, 60);
    QTest::newRow("diamond mirrors the opposite vertex")
        << "diamond" << QSizeF(1, 1) << 1 << QPointF(30, 60) << 3 << QPointF(62, 60);
    QTest::newRow("diamond top vertex stops above the centre")
        << "diamond" << QSizeF(1, 1) << 0 << QPointF(70, 90) << 0 << QPointF(70, 52);
    // Hexagon: (45,20) (95,20) (120,60) (95,100) (45,100) (20,60).
    QTest::newRow("hexagon right side keeps the edges 16 long")
        << "hexagon" << QSizeF(1, 1) << 1 << QPointF(-50, 60) << 1 << QPointF(61, 20);
    // There is no limit on this handle: the form turns over. With the top at 140 and the bottom at
    // 100, the side vertex goes to (140 + 100) / 2 = 120.
    QTest::newRow("hexagon top follows below the bottom")
        << "hexagon" << QSizeF(1, 1) << 0 << QPointF(70, 140) << 2 << QPointF(120, 120);
}

void TestPolyShapes::handleLimits()
{
    QFETCH(QString, type);
    QFETCH(QSizeF, scale);
    QFETCH(int, handle);
    QFETCH(QPointF, pagePoint);
    QFETCH(int, vertex);
    QFETCH(QPointF, expected);

    ShapePtr g = buildShape(type, shapeProps(2, Qt::black));
    g->scaleByRate(scale);
    // Untransformed but for the scale about the centre (70, 60): the page point maps back directly.
    g->editPointF(handle, pagePoint);
    const QList<QPointF> after = storedPoints(g.get());
    // Meant above all for the row with a zero factor, where mapping the page point back by
    // division would give infinity or NaN and spoil the vertices for good.
    for (const QPointF &p : after)
        QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()));
    QVERIFY2(nearPoint(after[vertex], expected, 0.5),
        qPrintable(QString("(%1, %2)").arg(after[vertex].x()).arg(after[vertex].y())));
}

void TestPolyShapes::hitTest_data()
{
    QTest::addColumn<QString>("type");
    for (const QString &type : polyShapeTypes())
        QTest::newRow(qPrintable(type)) << type;
}

void TestPolyShapes::hitTest()
{
    QFETCH(QString, type);
    ShapePtr open = buildShape(type, shapeProps(4, Qt::black));
    const QList<QPointF> v = storedPoints(open.get());
    // The mean of the vertices, summed from (0, 0), lies inside these convex forms whatever their
    // type. The middle of the first side, taken below, is on the outline for the same reason.
    QPointF inside;
    for (const QPointF &p : v)
        inside += p / v.size();
    const QPointF onEdge = (v[0] + v[1]) / 2;

    QCOMPARE(open->hittest(inside), 0);
    QCOMPARE(open->hittest(onEdge), 1);
    QCOMPARE(open->hittest(QPointF(300, 300)), 0);

    ShapePtr filled = buildShape(type, shapeProps(4, Qt::black, true, Qt::red));
    QCOMPARE(filled->hittest(inside), 1);

    // A link changes the answer on the outline from 1 to 6 but does not enlarge the area that is
    // hit: the unfilled inside still gives 0.
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://example.org";
    link.nArea = 1;
    open->setHyperlink(&link);
    QCOMPARE(open->hittest(onEdge), 6);
    QCOMPARE(open->hittest(inside), 0);
}

void TestPolyShapes::faintFillBecomesOpaque()
{
    // With its alpha of 12 kept, this blue over white would come out as about (243, 243, 255). The
    // test expects pure blue, and the stored fill colour itself must report alpha 255, not only
    // the painting.
    ShapePtr g = buildShape("hexagon", shapeProps(2, Qt::black, true, QColor(0, 0, 255, 12)));
    const QImage image = paintObject(g.get(), 200, 200);
    QCOMPARE(image.pixelColor(70, 60), QColor(Qt::blue));
    QCOMPARE(g->getFillColor().alpha(), 255);
}

void TestPolyShapes::fillCoversInside_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<QPointF>>("vertices");
    QTest::addColumn<float>("width");
    QTest::addColumn<qreal>("zoom");

    // A recognised diamond, as a lesson file holds it, at the places and sizes around it.
    const auto diamond = [](qreal left, qreal halfWidth, qreal top, qreal halfHeight) {
        return QList<QPointF> {{left + halfWidth, top}, {left + 2 * halfWidth, top + halfHeight},
            {left + halfWidth, top + 2 * halfHeight}, {left, top + halfHeight}};
    };
    const QList<QPointF> recognised = diamond(65, 60.5, 456, 82);
    QTest::newRow("recognised diamond") << "diamond" << recognised << 10.0f << 1.0;
    QTest::newRow("recognised diamond at 50%") << "diamond" << recognised << 10.0f << 0.5;
    QTest::newRow("recognised diamond at 200%") << "diamond" << recognised << 10.0f << 2.0;
    for (qreal left : {55.0, 60.0, 61.5, 63.0, 64.25, 66.0, 68.0, 72.0, 140.0})
        QTest::addRow("diamond left corner at %.2f", left) << "diamond" << diamond(left, 60.5, 20, 82) << 10.0f << 1.0;
    // Half-width 8 is about as narrow as this test allows. The centre is then 8 * 82 / 82.4, or
    // about 7.96, from the edges, just more than the 5 + 1.5 = 6.5 that makes a pixel count as
    // inside. A thinner form would leave nothing to check.
    for (qreal half : {60.0, 60.25, 61.0, 62.0, 8.0})
        QTest::addRow("diamond half-width %.2f", half) << "diamond" << diamond(65, half, 20, 82) << 10.0f << 1.0;
    QTest::newRow("diamond of fractional corners")
        << "diamond" << QList<QPointF> {{97.37, 20.13}, {158.91, 101.77}, {96.61, 184.29}, {35.03, 100.5}} << 7.5f
        << 1.0;
    QTest::newRow("diamond of a thin pen") << "diamond" << diamond(65, 60.5, 20, 82) << 1.0f << 1.0;
    QTest::newRow("triangle") << "triangle" << QList<QPointF> {{65, 20}, {65, 180}, {185.5, 180}} << 10.0f << 1.0;
    QTest::newRow("triangle of fractional corners")
        << "triangle" << QList<QPointF> {{65.3, 20.7}, {64.9, 181.2}, {186.05, 179.4}} << 12.0f << 1.0;
    QTest::newRow("trapezium") << "trapezia" << QList<QPointF> {{65, 20}, {125.5, 20}, {186, 180}, {65, 180}} << 10.0f
                               << 1.0;
    QTest::newRow("parallelogram") << "parallelogram"
                                   << QList<QPointF> {{65, 20}, {125.5, 20}, {186, 180}, {125.5, 180}} << 10.0f << 1.0;
    QTest::newRow("hexagon") << "hexagon"
                             << QList<QPointF> {{95.25, 20}, {155.75, 20}, {186, 100}, {155.75, 180}, {95.25, 180},
                                    {65, 100}}
                             << 10.0f << 2.0;
    // The list ends on its first point, which closes it. The vertex (100.5, 60.25) cuts a notch up
    // into the form, so the bounding box holds points that are not inside.
    QTest::newRow("concave polygon") << "polygon"
                                     << QList<QPointF> {{20, 20}, {180, 20}, {180, 180}, {100.5, 60.25}, {20, 180},
                                            {20, 20}}
                                     << 10.0f << 1.0;
}

// A filled shape is filled wherever it is wider than its pen, and never under the outline.
void TestPolyShapes::fillCoversInside()
{
    QFETCH(QString, type);
    QFETCH(QList<QPointF>, vertices);
    QFETCH(float, width);
    QFETCH(qreal, zoom);

    const QColor fill(255, 255, 0);
    ShapePtr source = buildShape(type, shapeProps(width, Qt::blue, true, fill));
    auto element = saveToElement(source.get());
    // Puts the vertices into the saved element directly, because a drag would build only the
    // regular form and could drop fractions. The shape under test then takes them over by reading.
    element->setPointsRaw(vertices);
    ShapePtr g = newShape(type);
    QVERIFY(readFromElement(g.get(), element.get()));

    const QRectF box = boxOf(vertices);
    QImage image = whiteImage(int((box.right() + 20) * zoom), int((box.bottom() + 20) * zoom));
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        painter.scale(zoom, zoom);
        g->draw(&painter, nullptr, true);
    }

    // What lies clear of every edge by half the pen and a pixel is the fill's alone; what lies
    // well within the outline is never the fill.
    const QPolygonF polygon(vertices);
    // A tolerance of 1.5 image pixels in page units, so it shrinks with the zoom: 0.75 at zoom 2
    // and 3 at zoom 0.5. It leaves room for the blended pixels along the edge of the pen.
    const qreal pixel = 1.5 / zoom;
    int inside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Takes the centre of the pixel and maps it back to the page, where the vertices are:
            // x = 10 at zoom 2 gives 10.5 / 2 = 5.25.
            const QPointF p((x + 0.5) / zoom, (y + 0.5) / zoom);
            if (!polygon.containsPoint(p, Qt::OddEvenFill))
                continue;
            const qreal distance = distanceToOutline(p, vertices);
            const QColor colour = image.pixelColor(x, y);
            // For a pen of 10 at zoom 1, pixels more than 6.5 from the outline must have exactly
            // the fill colour, those nearer than 3.5 must not have it, and the band between is
            // left unchecked. For a pen of 1 the second limit is 0.5 - 1.5 = -1, so only the first
            // rule applies.
            if (distance > width / 2 + pixel) {
                ++inside;
                if (colour != fill)
                    QFAIL(qPrintable(QStringLiteral("unfilled at (%1, %2): %3").arg(x).arg(y).arg(colour.name())));
            } else if (distance < width / 2 - pixel && colour == fill) {
                QFAIL(qPrintable(QStringLiteral("fill under the outline at (%1, %2)").arg(x).arg(y)));
            }
        }
    }
    // Guards against a form so narrow that no pixel was ever compared, which would pass without
    // testing anything.
    QVERIFY(inside > 0);
}

void TestPolyShapes::readRefusesWrongPointCount_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("triangle of three") << "triangle" << 3 << true;
    QTest::newRow("triangle of two") << "triangle" << 2 << false;
    QTest::newRow("trapezium of three") << "trapezia" << 3 << false;
    QTest::newRow("diamond of five") << "diamond" << 5 << false;
    QTest::newRow("parallelogram without points") << "parallelogram" << 0 << false;
    QTest::newRow("hexagon of six") << "hexagon" << 6 << true;
    QTest::newRow("hexagon of four") << "hexagon" << 4 << false;
}

void TestPolyShapes::readRefusesWrongPointCount()
{
    QFETCH(QString, type);
    QFETCH(int, count);
    QFETCH(bool, accepted);

    ShapePtr source = buildShape(type, shapeProps(2, Qt::black));
    auto element = saveToElement(source.get());
    QList<QPointF> points;
    // The points lie on one line, (0,0) (10,5) (20,10) and so on, yet the right number of them is
    // accepted: the count decides here, not the form.
    for (int i = 0; i < count; ++i)
        points << QPointF(10 * i, 5 * i);
    element->setPointsRaw(points);

    ShapePtr g = newShape(type);
    QCOMPARE(readFromElement(g.get(), element.get()), accepted);
}

void TestPolyShapes::readRefusesDamagedNumbers_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("accepted");
    // "attribute" empty: the value replaces the y of the second stored point.
    for (const QString &type : allTypes()) {
        const QByteArray t = type.toLatin1();
        QTest::newRow(t + " point not a number") << type << QString() << double(NAN) << false;
        QTest::newRow(t + " point beyond float") << type << QString() << double(INFINITY) << false;
        // Together with the row below this fixes the limit at a magnitude of 1e7, the limit itself
        // included. Float holds whole numbers of this size exactly, so the two values stay apart
        // even if they are narrowed.
        QTest::newRow(t + " point beyond any page") << type << QString() << -1.0000001e7 << false;
        QTest::newRow(t + " point at the largest coordinate") << type << QString() << -1e7 << true;
    }
    for (const char *type : {"arc", "pie"}) {
        // These numbers are saved as attributes beside the points, so each needs its own check on
        // reading. The angles have to obey the same limits as the coordinates.
        for (const char *attribute : {"x1", "y1", "radius", "start-angle", "sweep-angle"}) {
            QTest::newRow(QByteArray(type) + " " + attribute + " not a number")
                << type << attribute << double(NAN) << false;
            QTest::newRow(QByteArray(type) + " " + attribute + " beyond any page") << type << attribute << 2e7 << false;
        }
    }
}

// A stored number that no page can hold makes the object damaged: its read fails with a warning
// (the page skips it), and the object is still safe to paint.
void TestPolyShapes::readRefusesDamagedNumbers()
{
    QFETCH(QString, type);
    QFETCH(QString, attribute);
    QFETCH(double, value);
    QFETCH(bool, accepted);

    ShapePtr source = buildShape(type, shapeProps(2, Qt::black, true, Qt::red));
    auto element = saveToElement(source.get());
    if (attribute.isEmpty()) {
        QList<QPointF> points = element->points();
        // The arc and the sector save only two points, so the second is the last index that exists
        // for every type.
        QVERIFY(points.size() >= 2);
        points[1].setY(value);
        element->setPointsRaw(points);
    } else {
        // Makes sure an attribute is really replaced. A misspelt name would otherwise only add
        // one, and the row would no longer test the damage it names.
        QVERIFY(element->has(attribute));
        element->set(attribute, float(value));
    }

    // Qt Test fails a test whose announced message does not appear, so this does more than keep
    // the log quiet: a refused object must also give the warning.
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged point in object"));
    ShapePtr g = newShape(type);
    QCOMPARE(readFromElement(g.get(), element.get()), accepted);
    // The results are ignored on purpose. A refused object must get through painting and hit
    // testing without a crash, whatever it shows.
    paintObject(g.get(), 60, 60);
    g->hittest(QPointF(30, 30));
}

void TestPolyShapes::damagedBoundIsRecomputed_data()
{
    QTest::addColumn<QString>("type");
    for (const QString &type : allTypes())
        QTest::newRow(qPrintable(type)) << type;
}

// A damaged bound is computed again from the vertices: the object keeps its place and frame.
void TestPolyShapes::damagedBoundIsRecomputed()
{
    QFETCH(QString, type);
    ShapePtr source = buildShape(type, shapeProps(3, Qt::black));
    // Turning the shape makes its rotated frame differ from the plain bound, so the two
    // comparisons at the end check different things.
    source->rotate(20);
    auto element = saveToElement(source.get());
    // Only the width is infinite. One bad number must be enough to have the whole bound replaced;
    // the points in the element stay intact and supply the new one.
    element->set("bound", QRectF(0, 0, qInf(), 10));
    ShapePtr g = newShape(type);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged bound in object"));
    QVERIFY(readFromElement(g.get(), element.get()));
    QVERIFY(nearRect(g->getGraphicBound(), source->getGraphicBound(), 0.02));
    QVERIFY(nearRect(g->getRotateBound(), source->getRotateBound(), 0.05));
}

void TestPolyShapes::saveGolden_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QRectF>("bound");
    QTest::addColumn<QStringList>("extra");

    const QStringList none;
    const QStringList arcNumbers {"radius", "start-angle", "sweep-angle", "x1", "y1"};
    // The bound is the vertex box grown by pen width + 5 = 9: 20 - 9 = 11 for left and top, 100 +
    // 18 = 118 wide and 80 + 18 = 98 high. The polygon reaches down to 110 and so is 108 high.
    QTest::newRow("triangle") << "triangle" << QList<QPointF> {{20, 20}, {20, 100}, {120, 100}}
                              << QRectF(11, 11, 118, 98) << none;
    QTest::newRow("trapezium") << "trapezia" << QList<QPointF> {{20, 20}, {70, 20}, {120, 100}, {20, 100}}
                               << QRectF(11, 11, 118, 98) << none;
    QTest::newRow("diamond") << "diamond" << QList<QPointF> {{70, 20}, {120, 60}, {70, 100}, {20, 60}}
                             << QRectF(11, 11, 118, 98) << none;
    QTest::newRow("parallelogram") << "parallelogram" << QList<QPointF> {{20, 20}, {70, 20}, {120, 100}, {70, 100}}
                                   << QRectF(11, 11, 118, 98) << none;
    QTest::newRow("hexagon") << "hexagon"
                             << QList<QPointF> {{45, 20}, {95, 20}, {120, 60}, {95, 100}, {45, 100}, {20, 60}}
                             << QRectF(11, 11, 118, 98) << none;
    QTest::newRow("polygon") << "polygon" << QList<QPointF> {{20, 20}, {120, 30}, {70, 110}, {20, 20}}
                             << QRectF(11, 11, 118, 108) << none;
    // An empty point list tells saveGolden not to compare points and bound by value, only to
    // expect two points. The five extra attribute names are still required.
    QTest::newRow("arc") << "arc" << QList<QPointF>() << QRectF() << arcNumbers;
    QTest::newRow("pie") << "pie" << QList<QPointF>() << QRectF() << arcNumbers;
}

void TestPolyShapes::saveGolden()
{
    QFETCH(QString, type);
    QFETCH(QList<QPointF>, points);
    QFETCH(QRectF, bound);
    QFETCH(QStringList, extra);

    ShapePtr g = buildShape(type, shapeProps(4, QColor(200, 10, 30), true, QColor(0, 128, 255)));
    g->setGraphicID(7);
    auto element = saveToElement(g.get());

    QStringList names {
        "bound", "class", "fill", "gid", "stroke", "stroke-linecap", "stroke-linejoin", "stroke-width", "zoom-rule"};
    names << extra;
    // The keys of a QMap come out sorted, so the expected names must be sorted too. Comparing the
    // whole list also catches an attribute that is added or lost; the values are checked one by
    // one below.
    names.sort();
    QCOMPARE(element->attributes().keys(), names);
    QCOMPARE(element->value("class").toString(), type);
    QCOMPARE(element->value("gid").toInt(), 7);
    QCOMPARE(element->value("stroke").value<QColor>(), QColor(200, 10, 30));
    QCOMPARE(element->value("stroke-width").toFloat(), 4.0f);
    QCOMPARE(element->value("stroke-linecap").toString(), QString("butt"));
    QCOMPARE(element->value("stroke-linejoin").toInt(), int(Qt::RoundJoin));
    QCOMPARE(element->value("fill").value<QColor>(), QColor(0, 128, 255));
    QVERIFY(element->hasTransform());
    if (!points.isEmpty()) {
        QCOMPARE(element->points(), points);
        QCOMPARE(element->value("bound").toRectF(), bound);
    } else {
        QCOMPARE(element->points().size(), 2);
    }
}

void TestPolyShapes::roundTripAndClone_data()
{
    QTest::addColumn<QString>("type");
    for (const QString &type : allTypes())
        QTest::newRow(qPrintable(type)) << type;
}

void TestPolyShapes::roundTripAndClone()
{
    QFETCH(QString, type);
    // Pen width, pen alpha, dash style and the transform are set away from plain values, so that a
    // property dropped on the way shows up as a difference.
    tagShap shap = shapeProps(3.5f, QColor(200, 10, 10, 128), true, QColor(0, 200, 0));
    shap.pen.nPenStyle = Qt::DashLine;
    ShapePtr g = buildShape(type, shap);
    g->setGraphicID(12);
    g->translate(QPointF(12.345, -3));
    g->rotate(30);
    g->scaleByRate(QSizeF(1.5, 0.75));
    g->setHFlip(true);
    g->setLock(true);
    auto first = saveToElement(g.get());

    ShapePtr copy = newShape(type);
    QVERIFY(readFromElement(copy.get(), first.get()));
    auto second = saveToElement(copy.get());
    // The stored texts keep two decimals: the bound and the transform come back as those.
    QMap<QString, QVariant> stored = first->attributes();
    QMap<QString, QVariant> reread = second->attributes();
    // take removes the bound from both maps, so that the other attributes can be compared exactly
    // in one go. The bound itself may be off by 0.005, half of the last decimal that is stored.
    const QRectF bound = stored.take("bound").toRectF();
    const QRectF boundRead = reread.take("bound").toRectF();
    QCOMPARE(reread, stored);
    QVERIFY(qAbs(bound.left() - boundRead.left()) <= 0.005 && qAbs(bound.top() - boundRead.top()) <= 0.005);
    QVERIFY(qAbs(bound.width() - boundRead.width()) <= 0.005 && qAbs(bound.height() - boundRead.height()) <= 0.005);
    QCOMPARE(second->points(), first->points());
    QCOMPARE(transformText(second->transform()), transformText(first->transform()));
    QCOMPARE(copy->isHFlip(), true);
    QCOMPARE(copy->getPenStyle(), Qt::DashLine);
    QCOMPARE(copy->getPenColor().alpha(), 128);

    // The clone is a new object that this pointer now owns. It does not pass through stored text,
    // so its attributes, the bound included, must equal the first ones without any tolerance.
    ShapePtr clone(static_cast<QGraphicShape *>(g->clone()));
    QCOMPARE(clone->getGraphicSubType(), type);
    QCOMPARE(clone->getCanModifyItems(), g->getCanModifyItems());
    auto cloned = saveToElement(clone.get());
    QCOMPARE(cloned->attributes(), first->attributes());
    QCOMPARE(cloned->points(), first->points());
}

void TestPolyShapes::modifyGraphicProp_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("supported");

    for (const QString &type : allTypes()) {
        // The value must differ from what modifyGraphicProp gives its shape, because that test
        // expects a supported change to alter the saved attributes.
        auto row = [&](const char *what, const char *name, int value, bool supported) {
            QTest::newRow(qPrintable(type + ": " + what)) << type << QString(name) << value << supported;
        };
        row("stroke", "stroke", 0x00ff00, true);
        row("stroke-width", "stroke-width", 9, true);
        row("stroke-dasharray", "stroke-dasharray", int(Qt::DotLine), true);
        // The constant is too large for a signed int, so the cast is written out; the value
        // arrives as a negative number with the same bits.
        row("fill colour", "fill", int(0xff00ff80), true);
        row("fill cleared", "fill", 0, true);
        row("opacity", "opacity", 64, true);
        row("marker-start", "marker-start", 1, false);
        row("marker-end", "marker-end", 2, false);
        row("unknown name", "font-size", 3, false);
    }
}

void TestPolyShapes::modifyGraphicProp()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(bool, supported);

    ShapePtr g = buildShape(type, shapeProps(3.5f, QColor(20, 40, 60, 200), true, QColor(90, 80, 70, 200)));
    const auto before = saveToElement(g.get());

    // The call returns the former value, or NotSupported for a name it does not handle. An
    // unsupported call must leave the saved attributes untouched.
    const int old = g->modifyGraphicProp(name, value);
    if (!supported) {
        QCOMPARE(old, IGraphicBase::NotSupported);
        QCOMPARE(saveToElement(g.get())->attributes(), before->attributes());
        return;
    }
    QVERIFY(old != IGraphicBase::NotSupported);
    QVERIFY(saveToElement(g.get())->attributes() != before->attributes());
    // Passing the returned value back must undo the change, which makes the return value the whole
    // undo record: one int has to restore the attributes exactly, even after the fill was cleared
    // or the opacity changed.
    g->modifyGraphicProp(name, old);
    // The width comes back as a whole number; everything else exactly.
    if (name == "stroke-width")
        QCOMPARE(g->getPenWidth(), 3.0f);
    else
        QCOMPARE(saveToElement(g.get())->attributes(), before->attributes());
}

void TestPolyShapes::liveDrawingStaysInsideUpdateRect_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<bool>("backwards");
    for (const QString &type : polyShapeTypes() + QStringList {"polygon"}) {
        QTest::newRow(qPrintable(type + " at zoom 1")) << type << 1.0f << false;
        QTest::newRow(qPrintable(type + " at zoom 2.5, dragged backwards")) << type << 2.5f << true;
    }
}

void TestPolyShapes::liveDrawingStaysInsideUpdateRect()
{
    QFETCH(QString, type);
    QFETCH(float, zoom);
    QFETCH(bool, backwards);

    ShapePtr g = newShape(type);
    tagShap shap = shapeProps(7.6f, Qt::black, true, Qt::red);
    QGParam param(&shap);
    g->init(param);

    // The drag point turns back several times, so the form shrinks as well as grows. When it
    // shrinks, what the previous step painted outside the new form has to be covered by the update
    // rectangle too.
    QList<QPointF> path {{40, 40}, {55, 70}, {120, 90}, {90, 130}, {150, 60}};
    if (backwards)
        std::reverse(path.begin(), path.end());
    // The pixmaps are sized in device pixels, the 200 page units times the zoom, while the mouse
    // points stay in page units.
    QPixmap back(int(200 * zoom), int(200 * zoom));
    back.fill(Qt::white);
    const QImage blank = back.toImage();
    QPixmap page = back;

    g->mousePress(path.first());
    for (int i = 1; i < path.size(); ++i) {
        g->mouseMove(path[i]);
        g->drawLastModify(page, back, nullptr, zoom);
        // Compares the page with the blank one, not with the previous step. Paint left over from
        // any earlier step therefore counts as well, and fails if it lies outside the current
        // rectangle.
        const QString outside = paintedOutside(blank, page.toImage(), g->getUpdateRect(), zoom);
        QVERIFY2(outside.isEmpty(), qPrintable(QString("step %1: %2").arg(i).arg(outside)));
    }
}

void TestPolyShapes::replayRepaintsOnGuiThread_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("withEngine");
    QTest::addColumn<int>("repaints");
    // The drag-built shapes paint back what lay under them at every frame and end exactly as
    // drawn. The others paint over earlier frames (darker antialiased edges) or end on a sweep
    // rounded up to whole degrees.
    QTest::addColumn<bool>("exact");
    // The number of repaints is part of what is tested: 20 for a drag-built shape, 4 for this
    // polygon and 60 for the arc and the sector. The rows without an engine expect the same
    // numbers.
    for (const QString &type : polyShapeTypes())
        QTest::newRow(qPrintable(type)) << type << true << 20 << true;
    QTest::newRow("polygon") << "polygon" << true << 4 << false;
    QTest::newRow("arc") << "arc" << true << 60 << false;
    QTest::newRow("pie") << "pie" << true << 60 << false;
    QTest::newRow("hexagon without an engine") << "hexagon" << false << 20 << true;
    // Grows as the regular form and ends in the edited one.
    QTest::newRow("edited hexagon") << "edited hexagon" << true << 20 << true;
    QTest::newRow("polygon without an engine") << "polygon" << false << 4 << false;
    QTest::newRow("pie without an engine") << "pie" << false << 60 << false;
}

void TestPolyShapes::replayRepaintsOnGuiThread()
{
    QFETCH(QString, type);
    QFETCH(bool, withEngine);
    QFETCH(int, repaints);
    QFETCH(bool, exact);

    // "edited " is a mark for this test, not a type. It has to be looked for first, because remove
    // strips it from the string in place before the type goes to buildShape.
    const bool edited = type.startsWith("edited ");
    ShapePtr g = buildShape(type.remove("edited "), shapeProps(4, QColor(0, 0, 200), true, QColor(0, 160, 0)));
    // Handle 0 is the top of the hexagon; this pulls it up from 20 towards 5, so the final form no
    // longer fits the box it was drawn in.
    if (edited)
        g->editPointF(0, QPointF(70, 5));
    ReplayRun run(withEngine, QSize(200, 200));
    QVERIFY(run.run(g.get(), repaints));
    QCOMPARE(run.view.queuedCalls, repaints);
    QVERIFY(run.view.allOnGuiThread);

    // The last frame shows the whole object as drawing it does.
    const QImage drawn = paintObjectAntialiased(g.get(), 200, 200);
    // Images of different formats compare as different, so the frame is brought to the format of
    // the drawn image first.
    const QImage frame = run.frame().convertToFormat(drawn.format());
    if (exact) {
        QCOMPARE(frame, drawn);
    } else {
        QImage white(drawn.size(), drawn.format());
        white.fill(Qt::white);
        // Without an exact match only the painted areas are compared. Each must fit into the other
        // grown by one pixel, so every side may differ by at most one: left sides at 10 and 11
        // pass, 10 and 12 fail. Checking one direction only would let a replay that painted too
        // little, or too much, go through.
        const QRect replayed = changedPixels(white, frame);
        const QRect expected = changedPixels(white, drawn);
        QVERIFY2(
            replayed.adjusted(-1, -1, 1, 1).contains(expected) && expected.adjusted(-1, -1, 1, 1).contains(replayed),
            qPrintable(QString("replayed %1,%2 %3x%4")
                           .arg(replayed.x())
                           .arg(replayed.y())
                           .arg(replayed.width())
                           .arg(replayed.height())));
    }
}

// Supplies main and the application object, which must exist before a QPixmap is used. The moc
// output is included below because the Q_OBJECT class is declared in a source file, not in a
// header.
QTEST_MAIN(TestPolyShapes)
#include "tst_polyshapes.moc"
