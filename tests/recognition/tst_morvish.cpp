// The recogniser through the loaded plug-in: noiseless strokes with exactly known answers, and
// the rules of the interface itself.
#include "ipointslist.h"
#include "morvishclient.h"
#include "strokemaker.h"

#include <QtTest>

Q_DECLARE_METATYPE(Strokes)

namespace {
// A noiseless stroke through the corners, sampled every five pixels.
Stroke drawn(const QList<QPoint> &corners)
{
    StrokeMaker maker(1, 0, 5.0);
    QList<QPointF> vertices;
    for (const QPoint &p : corners)
        vertices.append(p);
    return maker.path(vertices);
}
} // namespace

class TestMorvish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exactAnswers_data();
    void exactAnswers();
    void exactPolylines_data();
    void exactPolylines();
    void turnsOntoAxes();
    void boundHoldsTurnedBackCorners();
    void circleBoxIsSquared();
    void pointsListKeepsDistinctSteps();
    void nothingToRecognise_data();
    void nothingToRecognise();
    void capacityAndTypeDecideTheCount_data();
    void capacityAndTypeDecideTheCount();
    void polylineIndexOutOfRange();
    void resultLivesUntilTheNextOne();
    void recognisersAreIndependent();
    void tangledJoinsEndTheWalk();
    void strokesAtTheReach_data();
    void strokesAtTheReach();
    void repeatedStrokeIsTakenOnce();

private:
    MorvishClient m_client;
};

void TestMorvish::initTestCase()
{
    QVERIFY2(m_client.load(), qPrintable(m_client.errorString()));
}

void TestMorvish::exactAnswers_data()
{
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<bool>("toAxis");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<QPoint>>("points");

    // The last side stops about 10 px short of the start: both open ends move to the crossing
    // of their lines, the true corner.
    QTest::newRow("triangle stopping short") << Strokes {drawn({{100, 300}, {300, 300}, {200, 100}, {105, 290}})}
                                             << false << 4 << QList<QPoint> {{100, 300}, {300, 300}, {200, 100}};
    QTest::newRow("triangle in three strokes")
        << Strokes {drawn({{100, 300}, {300, 300}}), drawn({{300, 300}, {200, 100}}), drawn({{200, 100}, {100, 300}})}
        << false << 4 << QList<QPoint> {{100, 300}, {300, 300}, {200, 100}};
    // A rectangle turned by 30 degrees, drawn counterclockwise. Begun with its 30-degree side the
    // right-corner test at that side's trail sees 30 degrees, so it is taken as a parallelogram;
    // begun with its 300-degree side both corners pass.
    QTest::newRow("turned rectangle from its 30-degree side")
        << Strokes {drawn({{200, 300}, {373, 200}, {323, 113}, {150, 213}, {200, 300}})} << false << 6
        << QList<QPoint> {{200, 300}, {150, 213}, {323, 113}, {373, 200}};
    QTest::newRow("turned rectangle from its 300-degree side")
        << Strokes {drawn({{150, 213}, {200, 300}, {373, 200}, {323, 113}, {150, 213}})} << false << 5
        << QList<QPoint> {{200, 300}, {151, 213}, {324, 113}, {373, 200}};
    // A short first piece of the second stroke is dropped and tracing resumes on the first
    // stroke's line, which the rest of the second stroke extends.
    QTest::newRow("second stroke resumes the line")
        << Strokes {{{100, 100}, {300, 100}}, {{310, 95}, {312, 97}, {320, 100}, {340, 100}, {400, 100}}} << false << 1
        << QList<QPoint> {{100, 100}, {400, 100}};
    QTest::newRow("collinear strokes with a small gap") << Strokes {drawn({{100, 100}, {250, 100}}),
        drawn({{262, 100}, {400, 100}})} << false << 1 << QList<QPoint> {{100, 100}, {400, 100}};
    const Stroke rectangle = drawn({{100, 100}, {500, 100}, {500, 300}, {100, 300}, {100, 100}});
    QTest::newRow("axis-parallel rectangle")
        << Strokes {rectangle} << false << 5 << QList<QPoint> {{100, 100}, {100, 300}, {500, 300}, {500, 100}};
    QTest::newRow("axis-parallel rectangle onto the axes")
        << Strokes {rectangle} << true << 5 << QList<QPoint> {{100, 100}, {500, 100}, {500, 300}, {100, 300}};
    QTest::newRow("triangle whose last stroke starts at the first corner")
        << Strokes {drawn({{100, 300}, {300, 300}}), drawn({{300, 300}, {200, 100}}), drawn({{100, 300}, {200, 100}})}
        << false << 4 << QList<QPoint> {{100, 300}, {300, 300}, {200, 100}};
    // The fourth corner follows from the other three, whatever was drawn there.
    QTest::newRow("parallelogram with a stray fourth corner")
        << Strokes {drawn({{100, 300}, {400, 300}, {486, 160}, {180, 160}, {100, 300}})} << false << 6
        << QList<QPoint> {{100, 300}, {180, 160}, {480, 160}, {400, 300}};
    QTest::newRow("stray point beside the line")
        << Strokes {{{100, 100}, {150, 100}, {175, 130}, {200, 100}, {300, 100}}} << false << 1
        << QList<QPoint> {{100, 100}, {300, 100}};
    QTest::newRow("short hook at the end") << Strokes {drawn({{100, 100}, {300, 100}, {310, 112}, {314, 116}})} << false
                                           << 1 << QList<QPoint> {{100, 100}, {300, 100}};
    // A point that steps back onto the last point of the line is looked ahead at; the step of
    // no length counts as direction 0 and continues a line to the right.
    QTest::newRow("look-ahead onto the same point")
        << Strokes {{{100, 200}, {150, 200}, {200, 200}, {200, 260}, {200, 200}, {250, 200}, {300, 200}}} << false << 1
        << QList<QPoint> {{100, 200}, {300, 200}};
}

void TestMorvish::exactAnswers()
{
    QFETCH(Strokes, strokes);
    QFETCH(bool, toAxis);
    QFETCH(int, type);
    QFETCH(QList<QPoint>, points);
    const RecoAnswer answer = m_client.recogniseStrokes(strokes, toAxis);
    QCOMPARE(answer.type, type);
    QCOMPARE(answer.points, points);
    QCOMPARE(answer.angle, 0.0f);
}

void TestMorvish::exactPolylines_data()
{
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<QList<Stroke>>("polylines");
    QTest::addColumn<QList<bool>>("closed");

    QTest::newRow("L in one stroke") << Strokes {drawn({{100, 100}, {100, 200}, {200, 200}})}
                                     << QList<Stroke> {{{100, 100}, {100, 200}, {200, 200}}} << QList<bool> {false};
    // Ends 3 px apart are joined at the crossing of the two lines.
    QTest::newRow("corner with a small gap")
        << Strokes {drawn({{100, 100}, {100, 250}}), drawn({{103, 250}, {250, 250}})}
        << QList<Stroke> {{{100, 100}, {100, 250}, {250, 250}}} << QList<bool> {false};
    // 50 px apart: too far to join.
    QTest::newRow("ends too far apart") << Strokes {drawn({{100, 100}, {100, 250}}), drawn({{150, 250}, {300, 250}})}
                                        << QList<Stroke> {{{100, 100}, {100, 250}}, {{150, 250}, {300, 250}}}
                                        << QList<bool> {false, false};
    // The last side ends 60 px from the start: that corner cannot be joined.
    QTest::newRow("triangle stopping 60 px short")
        << Strokes {drawn({{100, 300}, {300, 300}, {200, 100}, {127, 246}})}
        << QList<Stroke> {{{100, 300}, {300, 300}, {200, 100}, {127, 246}}} << QList<bool> {false};
    // Directions 10 degrees apart have no crossing point: the first trail keeps the second
    // segment as partner without moving, and the walk leaves the second trail out.
    QTest::newRow("nearly parallel with a 20 px gap")
        << Strokes {drawn({{100, 200}, {200, 200}}), drawn({{220, 200}, {318, 182}})}
        << QList<Stroke> {{{100, 200}, {200, 200}, {220, 200}}} << QList<bool> {false};
    // No two sides parallel: one closed loop, starting at the first side's trail.
    QTest::newRow("irregular quadrilateral")
        << Strokes {drawn({{100, 100}, {400, 130}, {350, 300}, {130, 250}, {100, 100}})}
        << QList<Stroke> {{{400, 130}, {100, 100}, {130, 250}, {350, 300}, {400, 130}}} << QList<bool> {true};
}

void TestMorvish::exactPolylines()
{
    QFETCH(Strokes, strokes);
    QFETCH(QList<Stroke>, polylines);
    QFETCH(QList<bool>, closed);
    const RecoAnswer answer = m_client.recogniseStrokes(strokes);
    QCOMPARE(answer.type, int(IMorvish::RECO_POLYLINES));
    QVERIFY(answer.points.isEmpty());
    QCOMPARE(answer.polylines, polylines);
    QCOMPARE(answer.closed, closed);
}

void TestMorvish::turnsOntoAxes()
{
    // A rectangle whose side nearest to horizontal runs at 10 degrees, drawn counterclockwise
    // from its 280-degree side so that both corner tests pass.
    const QList<QPoint> corners {{174, 252}, {200, 400}, {495, 347}, {469, 199}, {174, 252}};
    IMorvish *reco = m_client.create();
    MorvishClient::addStrokes(reco, {drawn(corners)});
    const RecoAnswer asDrawn = MorvishClient::recognise(reco);
    QCOMPARE(asDrawn.type, 5);
    QVERIFY(samePointSet(asDrawn.points, corners.mid(0, 4), 1));
    const RecoAnswer onAxes = MorvishClient::readAnswer(reco, true);
    reco->release();
    QCOMPARE(onAxes.angle, 170.0f);
    QCOMPARE(onAxes.points.size(), 4);
    // Corner i and i+1 share an x or a y, up to truncation.
    for (int i = 0; i < 4; ++i) {
        const QPoint d = onAxes.points.at((i + 1) % 4) - onAxes.points.at(i);
        QVERIFY2(qMin(qAbs(d.x()), qAbs(d.y())) <= 1, qPrintable(QString("side %1").arg(i)));
    }

    // A diamond turned onto the axes starts with its upper corner.
    const QList<QPoint> rhombus {{100, 200}, {200, 142}, {300, 200}, {200, 258}, {100, 200}};
    reco = m_client.create();
    MorvishClient::addStrokes(reco, {drawn(rhombus)});
    QCOMPARE(MorvishClient::recognise(reco).type, 8);
    const RecoAnswer diamond = MorvishClient::readAnswer(reco, true);
    reco->release();
    QCOMPARE(diamond.points.size(), 4);
    for (const QPoint &p : diamond.points)
        QVERIFY(diamond.points.first().y() <= p.y());
}

void TestMorvish::boundHoldsTurnedBackCorners()
{
    // A square is always answered turned onto the axes; the bound also holds the corners
    // turned back, which is where the square was drawn.
    const QList<QPoint> square {{200, 300}, {373, 200}, {273, 27}, {100, 127}};
    IMorvish *reco = m_client.create();
    MorvishClient::addStrokes(reco, {drawn({square[3], square[0], square[1], square[2], square[3]})});
    const RecoAnswer answer = MorvishClient::recognise(reco, false, true);
    QCOMPARE(answer.type, 7);
    QCOMPARE(answer.angle, 150.0f);
    for (const QPoint &p : answer.points)
        QVERIFY(answer.bound.contains(p));
    for (const QPoint &p : square)
        QVERIFY2(answer.bound.adjusted(-2, -2, 2, 2).contains(p), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));

    // Without a turn the bound is the box of the points.
    reco->restoreRecognise();
    MorvishClient::addStrokes(reco, {drawn({{100, 100}, {500, 100}, {500, 300}, {100, 300}, {100, 100}})});
    const RecoAnswer rectangle = MorvishClient::recognise(reco, false, true);
    reco->release();
    QCOMPARE(rectangle.bound, QRect(QPoint(100, 100), QPoint(500, 300)));
}

void TestMorvish::circleBoxIsSquared()
{
    // Nine corners round an oval; the box of the sides up to the closing one, grown by 2, is
    // 101 x 80: near enough to square for a circle, answered with the box's width both ways.
    const Stroke oval {{249, 200}, {238, 176}, {209, 162}, {175, 167}, {153, 187}, {153, 213}, {175, 233}, {209, 237},
        {238, 224}, {249, 200}};
    const RecoAnswer answer = m_client.recogniseStrokes({oval});
    QCOMPARE(answer.type, 3);
    QCOMPARE(answer.points, (QList<QPoint> {{151, 160}, {251, 260}}));
}

void TestMorvish::pointsListKeepsDistinctSteps()
{
    IMorvish *reco = m_client.create();
    IPointsList *list = reco->newPointsList();
    QCOMPARE(list->getHead(), QPoint(-1, -1));
    QCOMPARE(list->getCount(), 0);
    QCOMPARE(list->pushPoints({5, 6}), 1);
    QCOMPARE(list->pushPoints({5, 6}), 1);
    QCOMPARE(list->pushPoints({7, 6}), 2);
    QCOMPARE(list->pushPoints({5, 6}), 3);
    QCOMPARE(list->getHead(), QPoint(5, 6));
    QPoint point(-9, -9);
    list->getAt(1, point);
    QCOMPARE(point, QPoint(7, 6));
    list->getAt(3, point);
    list->getAt(-1, point);
    QCOMPARE(point, QPoint(7, 6));
    // A stroke never handed over is the caller's to release.
    list->release();
    reco->release();
}

void TestMorvish::nothingToRecognise_data()
{
    QTest::addColumn<Strokes>("strokes");
    QTest::newRow("no stroke") << Strokes {};
    QTest::newRow("one point pushed many times") << Strokes {{{50, 50}, {50, 50}, {50, 50}}};
    QTest::newRow("scribble under 21 px") << Strokes {{{100, 100}, {120, 110}, {105, 120}, {118, 101}, {102, 115}}};
    QTest::newRow("two points 20 px apart both ways") << Strokes {{{100, 100}, {120, 120}}};
}

void TestMorvish::nothingToRecognise()
{
    QFETCH(Strokes, strokes);
    IMorvish *reco = m_client.create();
    // Strokes are handed over whatever their length, which the pen never does.
    for (const Stroke &stroke : strokes) {
        IPointsList *list = reco->newPointsList();
        for (const QPoint &p : stroke)
            list->pushPoints(p);
        reco->addPointsList(list);
    }
    const RecoAnswer answer = MorvishClient::recognise(reco);
    reco->release();
    QCOMPARE(answer.type, 0);
    QCOMPARE(answer.pointCount, 0);
    QVERIFY(answer.points.isEmpty());
    QVERIFY(answer.polylines.isEmpty());
}

void TestMorvish::capacityAndTypeDecideTheCount_data()
{
    QTest::addColumn<Stroke>("stroke");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("count");
    const Stroke line {{100, 100}, {121, 100}};
    const Stroke rectangle = drawn({{100, 100}, {500, 100}, {500, 300}, {100, 300}, {100, 100}});
    const Stroke hexagon = drawn(
        StrokeMaker::rounded(StrokeMaker::outline(StrokeMaker::regularPolygon({300, 300}, 150, 6, 0), 0, false)));
    QTest::newRow("line, 21 px") << line << 2 << 2;
    QTest::newRow("line, capacity 1") << line << 1 << 0;
    QTest::newRow("line, larger capacity") << line << 8 << 2;
    QTest::newRow("rectangle, capacity 3") << rectangle << 3 << 0;
    QTest::newRow("rectangle, capacity 4") << rectangle << 4 << 4;
    QTest::newRow("hexagon, capacity 5") << hexagon << 5 << 0;
    QTest::newRow("hexagon, capacity 6") << hexagon << 6 << 6;
    QTest::newRow("polylines") << drawn({{100, 100}, {100, 300}, {300, 300}}) << 8 << 0;
}

void TestMorvish::capacityAndTypeDecideTheCount()
{
    QFETCH(Stroke, stroke);
    QFETCH(int, capacity);
    QFETCH(int, count);
    IMorvish *reco = m_client.create();
    MorvishClient::addStrokes(reco, {stroke});
    reco->recognise();
    QList<QPoint> points(8, QPoint(-7, -7));
    int n = capacity;
    float angle = 45.0f;
    QRect bound(1, 2, 3, 4);
    reco->getShapePoint(points.data(), n, angle, false, &bound);
    reco->release();
    QCOMPARE(n, count);
    QCOMPARE(angle, 0.0f);
    if (count == 0) {
        QCOMPARE(bound, QRect(1, 2, 3, 4));
        return;
    }
    // Nothing is written beyond the answered points.
    for (int i = count; i < points.size(); ++i)
        QCOMPARE(points.at(i), QPoint(-7, -7));
}

void TestMorvish::polylineIndexOutOfRange()
{
    IMorvish *reco = m_client.create();
    MorvishClient::addStrokes(reco, {drawn({{100, 100}, {100, 300}, {300, 300}})});
    const RecoAnswer answer = MorvishClient::recognise(reco);
    QCOMPARE(answer.polylines.size(), 1);
    for (const int index : {-1, 1}) {
        for (const bool flag : {false, true}) {
            QList<QPoint> points {{1, 1}};
            bool closed = flag;
            reco->getRecoPolyonData(index, points, closed);
            QVERIFY(points.isEmpty());
            QCOMPARE(closed, flag);
        }
    }
    reco->release();
}

void TestMorvish::resultLivesUntilTheNextOne()
{
    IMorvish *reco = m_client.create();
    // Two sides of a triangle: one open polyline.
    MorvishClient::addStrokes(reco, {drawn({{100, 300}, {300, 300}, {200, 100}})});
    const RecoAnswer open = MorvishClient::recognise(reco);
    QCOMPARE(open.type, int(IMorvish::RECO_POLYLINES));
    QCOMPARE(open.polylines.size(), 1);
    QCOMPARE(MorvishClient::recognise(reco).polylines, open.polylines);

    // The closing stroke joins the strokes kept so far into a triangle; the polylines of the
    // earlier result stay readable.
    MorvishClient::addStrokes(reco, {drawn({{200, 100}, {100, 300}})});
    const RecoAnswer triangle = MorvishClient::recognise(reco);
    QCOMPARE(triangle.type, 4);
    QCOMPARE(MorvishClient::recognise(reco).type, 4);
    QCOMPARE(reco->getRecoPolyonCount(), 1);

    // Forgetting clears strokes, result and polylines; the next strokes start afresh.
    reco->restoreRecognise();
    QCOMPARE(reco->getRecoShapeType(), 0);
    QCOMPARE(reco->getRecoPolyonCount(), 0);
    QCOMPARE(MorvishClient::recognise(reco).type, 0);
    MorvishClient::addStrokes(reco, {drawn({{100, 100}, {300, 160}})});
    const RecoAnswer line = MorvishClient::recognise(reco);
    reco->release();
    QCOMPARE(line.type, 1);
    QCOMPARE(line.points, (QList<QPoint> {{100, 100}, {300, 160}}));
}

void TestMorvish::recognisersAreIndependent()
{
    IMorvish *first = m_client.create();
    IMorvish *second = m_client.create();
    QVERIFY(first != second);
    MorvishClient::addStrokes(first, {drawn({{100, 100}, {300, 100}})});
    QCOMPARE(MorvishClient::recognise(first).type, 1);
    QCOMPARE(MorvishClient::recognise(second).type, 0);
    first->release();
    MorvishClient::addStrokes(second, {drawn({{100, 100}, {100, 300}, {300, 300}})});
    QCOMPARE(MorvishClient::recognise(second).type, int(IMorvish::RECO_POLYLINES));
    second->release();
}

void TestMorvish::strokesAtTheReach_data()
{
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("type");

    const int far = 1 << 28;
    QTest::newRow("line across the whole reach") << Strokes {{{-far, -far}, {far, far}}} << false << 1;
    QTest::newRow("square spanning the reach")
        << Strokes {{{-far, -far}, {far, -far}, {far, far}, {-far, far}, {-far, -far}}} << false << 7;
    QTest::newRow("triangle at the far corner")
        << Strokes {{{far - 400, far}, {far, far}, {far - 200, far - 300}, {far - 400, far}}} << false << 4;
    QTest::newRow("triangle in three strokes across the reach")
        << Strokes {{{-far, far}, {far, far}}, {{far, far}, {0, -far}}, {{0, -far}, {-far, far}}} << false << 4;
    QTest::newRow("one step beyond the right") << Strokes {{{0, 0}, {far + 1, 0}}} << true << 0;
    QTest::newRow("one step beyond the top") << Strokes {{{0, 0}, {0, -far - 1}}} << true << 0;
    // Only the stroke beyond the reach is dropped.
    QTest::newRow("line beside a stroke beyond")
        << Strokes {{{100, 100}, {300, 100}}, {{0, 0}, {far + 1, far}}} << true << 1;
}

// Strokes are taken up to coordinates of +-2^28 (far beyond any page), and computed there without
// leaving the int range; a stroke reaching further is refused at the entry with one warning.
void TestMorvish::strokesAtTheReach()
{
    QFETCH(Strokes, strokes);
    QFETCH(bool, refused);
    QFETCH(int, type);
    if (refused)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stroke with a point beyond 268435456, stroke ignored"));
    IMorvish *reco = m_client.create();
    MorvishClient::addStrokes(reco, strokes);
    const RecoAnswer answer = MorvishClient::recognise(reco, false, true);
    const RecoAnswer onAxes = MorvishClient::recognise(reco, true, true);
    reco->release();
    QCOMPARE(answer.type, type);
    QCOMPARE(onAxes.type, answer.type);
}

// A stroke handed over twice is taken once: it is recognised as one and ended once.
void TestMorvish::repeatedStrokeIsTakenOnce()
{
    IMorvish *reco = m_client.create();
    IPointsList *stroke = reco->newPointsList();
    for (const QPoint &p : drawn({{100, 300}, {300, 300}, {200, 100}, {100, 300}}))
        stroke->pushPoints(p);
    reco->addPointsList(stroke);
    reco->addPointsList(stroke);
    const RecoAnswer answer = MorvishClient::recognise(reco);
    reco->restoreRecognise();
    reco->release();
    QCOMPARE(answer.type, 4);
    QCOMPARE(answer.points, (QList<QPoint> {{100, 300}, {300, 300}, {200, 100}}));
}

void TestMorvish::tangledJoinsEndTheWalk()
{
    // A scribble whose joins include one-way ends that lead round a loop away from where the
    // search for a chain's first segment began. The search must end and the answer be usable.
    QFile file(QString(KARVELO_TEST_DATA) + "/recognition/tangled-joins.txt");
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    Stroke stroke;
    QRect box;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.startsWith('#'))
            continue;
        for (const QString &pair : line.split(' ', Qt::SkipEmptyParts)) {
            const QStringList xy = pair.split(',');
            QCOMPARE(xy.size(), 2);
            stroke.append(QPoint(xy.at(0).toInt(), xy.at(1).toInt()));
            box |= QRect(stroke.last(), QSize(1, 1));
        }
    }
    QVERIFY(stroke.size() > 100);
    const RecoAnswer answer = m_client.recogniseStrokes({stroke});
    QCOMPARE(answer.type, int(IMorvish::RECO_POLYLINES));
    QVERIFY(!answer.polylines.isEmpty());
    for (const Stroke &polyline : answer.polylines) {
        for (const QPoint &p : polyline)
            QVERIFY(box.adjusted(-250, -250, 250, 250).contains(p));
    }
}

QTEST_GUILESS_MAIN(TestMorvish)
#include "tst_morvish.moc"
