// Shapes as a hand draws them: sampled every few pixels with a small seeded jitter, begun at
// every corner and drawn both ways, some turned. Each must give its type and, within a few
// pixels, its defining points.
#include "morvishclient.h"
#include "strokemaker.h"

#include <QtTest>

Q_DECLARE_METATYPE(Strokes)

namespace {
const QPointF CENTRE(400, 400);

QList<QPointF> box(double width, double height)
{
    return {CENTRE + QPointF(-width / 2, -height / 2), CENTRE + QPointF(width / 2, -height / 2),
        CENTRE + QPointF(width / 2, height / 2), CENTRE + QPointF(-width / 2, height / 2)};
}

// Counterclockwise on the screen (y down) when listed top-left, bottom-left, ...: reverse of box().
QList<QPointF> counterclockwise(const QList<QPointF> &corners)
{
    QList<QPointF> result = corners;
    std::reverse(result.begin(), result.end());
    return result;
}

QString describe(const QList<QPoint> &points)
{
    QStringList parts;
    for (const QPoint &p : points)
        parts.append(QString("(%1, %2)").arg(p.x()).arg(p.y()));
    return parts.join(' ');
}

QString rowName(const char *shape, int start, bool reversed, double turn)
{
    return QString("%1, from corner %2, %3, turned %4").arg(shape).arg(start).arg(reversed ? "cw" : "ccw").arg(turn);
}
} // namespace

class TestMorvishShapes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recognisesDrawnShapes_data();
    void recognisesDrawnShapes();

private:
    void addRow(const QString &name, const Strokes &strokes, int type, const QList<QPoint> &points, int tolerance = 4,
        const QList<QPoint> &polyline = {}, bool closed = false, int squareTurn = -1);
    void addPolygonRows(const char *shape, const QList<QPointF> &corners, const QList<int> &typesCcw,
        const QList<int> &typesCw, double turn = 0.0, int tolerance = 4);

    MorvishClient m_client;
    quint32 m_nSeed = 1;
};

void TestMorvishShapes::initTestCase()
{
    QVERIFY2(m_client.load(), qPrintable(m_client.errorString()));
}

void TestMorvishShapes::addRow(const QString &name, const Strokes &strokes, int type, const QList<QPoint> &points,
    int tolerance, const QList<QPoint> &polyline, bool closed, int squareTurn)
{
    QTest::newRow(qPrintable(name)) << strokes << type << points << tolerance << polyline << closed << squareTurn;
}

// One row per start corner and direction. corners run counterclockwise on the screen;
// typesCcw[k] / typesCw[k] is the type expected when drawing begins at corner k.
void TestMorvishShapes::addPolygonRows(const char *shape, const QList<QPointF> &corners, const QList<int> &typesCcw,
    const QList<int> &typesCw, double turn, int tolerance)
{
    const QList<QPointF> placed = StrokeMaker::turned(corners, CENTRE, turn);
    for (int start = 0; start < corners.size(); ++start) {
        for (const bool reversed : {false, true}) {
            StrokeMaker maker(m_nSeed++);
            const Stroke stroke = maker.path(StrokeMaker::outline(placed, start, reversed));
            const int type = (reversed ? typesCw : typesCcw).at(start);
            QList<QPoint> points = StrokeMaker::rounded(placed);
            int squareTurn = -1;
            if (type == 7) {
                // A square is answered turned onto the axes about its centre.
                const double side = QLineF(corners.at(0), corners.at(1)).length();
                points = StrokeMaker::rounded(box(side, side));
                squareTurn = qRound(turn);
            }
            const QList<QPoint> polyline = type == IMorvish::RECO_POLYLINES ? points : QList<QPoint>();
            addRow(rowName(shape, start, reversed, turn), {stroke}, type,
                type == IMorvish::RECO_POLYLINES ? QList<QPoint>() : points, tolerance, polyline, true, squareTurn);
        }
    }
}

void TestMorvishShapes::recognisesDrawnShapes_data()
{
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QList<QPoint>>("polyline");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("squareTurn");

    // Straight lines.
    for (const double direction : {0.0, 37.0, 90.0, 200.0}) {
        const QList<QPointF> ends
            = StrokeMaker::turned({CENTRE - QPointF(150, 0), CENTRE + QPointF(150, 0)}, CENTRE, direction);
        StrokeMaker maker(m_nSeed++);
        addRow(QString("line at %1").arg(direction), {maker.path(ends)}, 1, StrokeMaker::rounded(ends));
    }
    {
        StrokeMaker maker(m_nSeed++);
        addRow("collinear strokes 12 px apart",
            {maker.path({{100, 200}, {250, 200}}), maker.path({{262, 201}, {400, 201}})}, 1, {{100, 200}, {400, 201}});
    }
    addRow("single point", {{{300, 300}}}, 0, {});
    {
        StrokeMaker maker(m_nSeed++, 1, 5.0);
        addRow("scribble under 21 px",
            {maker.path({{300, 300}, {315, 306}, {302, 312}, {316, 318}, {301, 303}, {314, 300}})}, 0, {});
    }

    // An L stays two joined segments: one polyline through the corner.
    for (const double turn : {0.0, 130.0}) {
        const QList<QPointF> arms = StrokeMaker::turned({{300, 250}, {300, 450}, {480, 450}}, CENTRE, turn);
        StrokeMaker maker(m_nSeed++);
        addRow(QString("L turned %1").arg(turn), {maker.path(arms)}, IMorvish::RECO_POLYLINES, {}, 3,
            StrokeMaker::rounded(arms), false);
    }

    // Triangles in one stroke whose end stops short of the start, and in three strokes.
    const QList<QPointF> triangle {{300, 480}, {520, 480}, {390, 300}};
    for (const double turn : {0.0, 25.0, 110.0}) {
        const QList<QPointF> placed = StrokeMaker::turned(triangle, CENTRE, turn);
        for (int start = 0; start < 3; ++start) {
            for (const bool reversed : {false, true}) {
                const QList<QPointF> outline = StrokeMaker::outline(placed, start, reversed);
                const QPointF closing = outline.at(2) - outline.at(3);
                for (const double gap : {0.0, 20.0, 40.0}) {
                    QList<QPointF> shortened = outline;
                    shortened.last() += closing * (gap / QLineF(outline.at(2), outline.at(3)).length());
                    StrokeMaker maker(m_nSeed++);
                    addRow(rowName("triangle", start, reversed, turn) + QString(", gap %1").arg(gap),
                        {maker.path(shortened)}, 4, StrokeMaker::rounded(placed));
                }
                StrokeMaker maker(m_nSeed++);
                addRow(rowName("triangle in three strokes", start, reversed, turn),
                    {maker.path(outline.mid(0, 2)), maker.path(outline.mid(1, 2)), maker.path(outline.mid(2, 2))}, 4,
                    StrokeMaker::rounded(placed));
            }
        }
    }

    // Four-sided figures. Corners are listed counterclockwise on the screen.
    const QList<int> squareTypes {7, 7, 7, 7};
    const QList<int> rectangleTypes {5, 5, 5, 5};
    addPolygonRows("square", counterclockwise(box(240, 240)), squareTypes, squareTypes);
    addPolygonRows("rectangle 2:1", counterclockwise(box(320, 160)), rectangleTypes, rectangleTypes);
    // Turned away from the axes, the right-corner test at the trail of the first side passes
    // only for some first sides; the others are taken as a parallelogram or a diamond.
    addPolygonRows("square", counterclockwise(box(240, 240)), {8, 8, 8, 7}, {8, 7, 8, 8}, 30.0);
    addPolygonRows("rectangle 2:1", counterclockwise(box(320, 160)), {6, 6, 6, 5}, {6, 5, 6, 6}, 30.0);
    const double h = 150 * qSqrt(3.0) / 2;
    const QList<QPointF> rhombus {
        CENTRE + QPointF(-h, 0), CENTRE + QPointF(0, 75), CENTRE + QPointF(h, 0), CENTRE + QPointF(0, -75)};
    addPolygonRows("rhombus with 60-degree corners", rhombus, {8, 8, 8, 8}, {8, 8, 8, 8});
    const QList<QPointF> slanted {{250, 480}, {550, 480}, {630, 340}, {330, 340}};
    addPolygonRows("slanted parallelogram", slanted, {6, 6, 6, 6}, {6, 6, 6, 6});
    const QList<int> open {
        IMorvish::RECO_POLYLINES, IMorvish::RECO_POLYLINES, IMorvish::RECO_POLYLINES, IMorvish::RECO_POLYLINES};
    addPolygonRows("irregular quadrilateral", {{250, 500}, {560, 460}, {500, 300}, {280, 330}}, open, open);

    // Regular hexagons.
    const QList<int> hexagonTypes(6, IMorvish::RECO_HEXAGON);
    for (const double turn : {0.0, 15.0, 40.0})
        addPolygonRows("hexagon", StrokeMaker::regularPolygon(CENTRE, 150, 6, 0), hexagonTypes, hexagonTypes, turn);

    // Round strokes. The shape box grows only until the loop closes, so the points are checked
    // where drawing begins at an extreme of the figure; other beginnings check the type. The box
    // holds the ends of the cut segments, chords of up to about 45 degrees that sit inside the
    // curve: up to 8 px for a radius of 100, up to 20 px on the flat side of a 400 x 200 ellipse.
    for (const double start : {0.0, 90.0, 180.0, 270.0, 30.0, 135.0}) {
        const bool atExtreme = int(start) % 90 == 0;
        for (const double sweep : {360.0, -360.0}) {
            StrokeMaker maker(m_nSeed++);
            const QString way = sweep > 0 ? "ccw" : "cw";
            addRow(QString("circle from %1, %2").arg(start).arg(way), {maker.arc(CENTRE, 100, 100, 0, start, sweep)}, 3,
                atExtreme ? QList<QPoint> {{298, 298}, {502, 502}} : QList<QPoint>(), 10);
        }
    }
    // An ellipse begun at a pointed end loses that end: its first pieces are too short to keep.
    // So the ellipses are begun on a flat side.
    for (const double start : {90.0, 270.0}) {
        for (const double sweep : {360.0, -360.0}) {
            StrokeMaker maker(m_nSeed++);
            addRow(QString("ellipse 2:1 from %1, %2").arg(start).arg(sweep > 0 ? "ccw" : "cw"),
                {maker.arc(CENTRE, 200, 100, 0, start, sweep)}, 2, QList<QPoint> {{198, 298}, {602, 502}}, 20);
        }
    }
    for (const double turn : {15.0, 160.0, 200.0}) {
        StrokeMaker maker(m_nSeed++);
        addRow(QString("ellipse 2:1 turned %1").arg(turn), {maker.arc(CENTRE, 200, 100, turn, 90, 360)}, 2, {});
    }
    {
        StrokeMaker maker(m_nSeed++);
        addRow("arc of 200 degrees", {maker.arc(CENTRE, 120, 120, 0, 0, 200)}, IMorvish::RECO_POLYLINES, {});
        addRow("spiral", {maker.spiral(CENTRE, 60, 200, 2)}, IMorvish::RECO_POLYLINES, {});
    }
}

void TestMorvishShapes::recognisesDrawnShapes()
{
    QFETCH(Strokes, strokes);
    QFETCH(int, type);
    QFETCH(QList<QPoint>, points);
    QFETCH(int, tolerance);
    QFETCH(QList<QPoint>, polyline);
    QFETCH(bool, closed);
    QFETCH(int, squareTurn);

    const RecoAnswer answer = m_client.recogniseStrokes(strokes);
    QCOMPARE(answer.type, type);
    QCOMPARE(answer.points.size(), answer.pointCount);
    if (!points.isEmpty())
        QVERIFY2(samePointSet(answer.points, points, tolerance), qPrintable(describe(answer.points)));
    if (squareTurn >= 0) {
        // Turned back by the answered angle the square lies as drawn.
        const int rest = (qRound(answer.angle) + squareTurn) % 90;
        QVERIFY2(rest <= 1 || rest >= 89, qPrintable(QString::number(answer.angle)));
    } else {
        QCOMPARE(answer.angle, 0.0f);
    }
    if (type == IMorvish::RECO_POLYLINES) {
        QVERIFY(!answer.polylines.isEmpty());
        if (!polyline.isEmpty()) {
            QCOMPARE(answer.polylines.size(), 1);
            QCOMPARE(answer.closed.first(), closed);
            QList<QPoint> drawn = answer.polylines.first();
            // A closed loop repeats its first point at the end.
            if (closed && drawn.size() > 1 && drawn.first() == drawn.last())
                drawn.removeLast();
            QVERIFY2(samePointSet(drawn, polyline, tolerance), qPrintable(describe(answer.polylines.first())));
        }
    }
}

QTEST_GUILESS_MAIN(TestMorvishShapes)
#include "tst_morvishshapes.moc"
