// The highlighter: one even translucent layer per stroke, drawn, drawn live and read back.
#include "fakes/paintimage.h"
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"
#include "fakes/wanderingstroke.h"

#include "qgparam.h"
#include "qgraphictranspen.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using PenPtr = std::unique_ptr<QGraphicTransPen, ReleaseGraphic>;

// Only width and colour are set in the record; the rest keeps tagPen's own defaults. Record and
// param are locals, so init has to take over what the pen needs before it returns.
PenPtr makePen(float width, QColor colour)
{
    PenPtr pen(new QGraphicTransPen);
    tagPen record;
    record.fWidth = width;
    record.color = colour;
    QGParam param(&record);
    pen->init(param);
    return pen;
}

// Replays a stroke as mouse events. The list must not be empty, because first() and last() need an
// element. With several points the last one is sent twice, as a move and as the release; with a
// single point there is no move at all, which makes a dot.
void drawStroke(QGraphicTransPen *pen, const QList<QPointF> &points)
{
    pen->mousePress(points.first());
    for (int i = 1; i < points.size(); ++i)
        pen->mouseMove(points[i]);
    pen->mouseRelease(points.last());
}

// A stroke that runs right, then up and back down through its own first segment.
const QList<QPointF> Loop {{10, 50}, {90, 50}, {50, 10}, {50, 90}};

} // namespace

// Qt Test runs the private slots one by one and feeds each test from the _data slot of the same
// name, if there is one. The class has no fields and every test builds its own pens, so no slot
// depends on another having run.
class TestTransPen : public QObject
{
    Q_OBJECT

private slots:
    void newPenDefaults();
    void modifyGraphicProp_data();
    void modifyGraphicProp();
    void selfCrossingStrokeIsEven();
    void liveDrawingNeverDarkens();
    void liveInkIsTheWholeStrokeLaidAfresh_data();
    void liveInkIsTheWholeStrokeLaidAfresh();
    void dotAndHitTest();
    void strokeExchange();
    void cloneIsDeep();
    void saveAndReadKeepOpacity();
    void damagedElement_data();
    void damagedElement();
};

void TestTransPen::newPenDefaults()
{
    // This pen never sees init, so the values below are what the constructor alone leaves.
    PenPtr pen(new QGraphicTransPen);
    QCOMPARE(pen->getGraphicType(), QString("pen"));
    QCOMPARE(pen->getGraphicSubType(), QString("transpen"));
    QCOMPARE(pen->getCanModifyItems(), 75);
    QCOMPARE(pen->getPenWidth(), 1.0f);
    QCOMPARE(pen->getPenColor(), QColor("yellow"));
}

void TestTransPen::modifyGraphicProp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    // The return value expected from modifyGraphicProp: the property's value before the change,
    // which the test then feeds back as its undo.
    QTest::addColumn<int>("old");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<float>("width");
    const QColor start(0, 0, 255, 125);
    QTest::newRow("opacity") << "opacity" << 64 << 125 << QColor(0, 0, 255, 64) << 6.0f;
    // The value is clamped, not wrapped: 300 becomes alpha 255, while the returned old value is
    // still 125.
    QTest::newRow("opacity beyond 255") << "opacity" << 300 << 125 << QColor(0, 0, 255, 255) << 6.0f;
    // The old colour comes back packed with alpha in the top byte: 125 << 24 | 255 is 0x7d0000ff,
    // which still fits a positive int. The new value 0xff0000 has a zero top byte, yet alpha must
    // stay 125.
    QTest::newRow("stroke keeps alpha") << "stroke" << 0xff0000 << int(125u << 24 | 255u) << QColor(255, 0, 0, 125)
                                        << 6.0f;
    QTest::newRow("stroke-width") << "stroke-width" << 9 << 6 << start << 9.0f;
    QTest::newRow("fill") << "fill" << 1 << IGraphicBase::NotSupported << start << 6.0f;
    // Property names are case-sensitive: "Opacity" is refused like an unknown name and changes
    // neither colour nor width.
    QTest::newRow("capitals") << "Opacity" << 1 << IGraphicBase::NotSupported << start << 6.0f;
}

void TestTransPen::modifyGraphicProp()
{
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(int, old);
    QFETCH(QColor, colour);
    QFETCH(float, width);
    PenPtr pen = makePen(6, QColor(0, 0, 255, 125));
    QCOMPARE(pen->modifyGraphicProp(name, value), old);
    QCOMPARE(pen->getPenColor(), colour);
    QCOMPARE(pen->getPenWidth(), width);
    QCOMPARE(pen->getOpacity(), float(colour.alphaF()));
    if (old != IGraphicBase::NotSupported) {
        // In the stroke row the value handed back carries alpha 125 in its top byte, and the
        // colour must still end up with exactly the starting alpha.
        pen->modifyGraphicProp(name, old); // undo
        QCOMPARE(pen->getPenColor(), QColor(0, 0, 255, 125));
    }
    pen->setOpacity(0.5f);
    // Half of 255 is 127.5, which has to come out as 128.
    QCOMPARE(pen->getPenColor().alpha(), 128);
    // Not-a-number must be ignored, so the alpha set just before stays.
    pen->setOpacity(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(pen->getPenColor().alpha(), 128);
}

// A stroke is laid down once, also where it crosses itself; two strokes darken where they overlap.
void TestTransPen::selfCrossingStrokeIsEven()
{
    for (bool antialias : {false, true}) {
        PenPtr pen = makePen(10, QColor(255, 0, 0, 128));
        drawStroke(pen.get(), Loop);
        const QImage image = paintObjectOnWhite(pen.get(), 100, 100, antialias);
        // The point (30, 50) lies on the first segment only, far from the other two, so it gives
        // the colour of ink laid once.
        const QColor single = image.pixelColor(30, 50);
        // Without this check the comparisons below would also hold on a blank page.
        QVERIFY(single != QColor(Qt::white));
        // The first and third segments both pass here. Over white, alpha 128 leaves green at about
        // 127; laid twice it would drop to about 63.
        QCOMPARE(image.pixelColor(50, 50), single); // the crossing
        QCOMPARE(image.pixelColor(50, 30), single);

        QList<QPointF> across {{5, 80}, {95, 80}};
        pen->addLine(across);
        const QImage two = paintObjectOnWhite(pen.get(), 100, 100, antialias);
        QCOMPARE(two.pixelColor(20, 80), single);
        // The first stroke's last segment runs down x = 50 to y = 90, so it meets the new stroke
        // here. Red ink leaves the red channel at 255 over white, so green is the channel that
        // shows the second layer.
        QVERIFY(two.pixelColor(50, 80).green() < single.green()); // darker where strokes overlap
    }
}

// While the stroke is drawn, every step lays the whole stroke afresh over the untouched page.
void TestTransPen::liveDrawingNeverDarkens()
{
    PenPtr pen = makePen(10, QColor(0, 128, 0, 100));
    QPixmap page(200, 200);
    page.fill(Qt::white);
    // Kept aside as the reference, since drawLastModify is handed the other copy and could alter
    // it.
    const QPixmap back = page.copy();
    QPixmap saved = back;

    // A star that passes the point (100, 100) again and again.
    QList<QPointF> points;
    // Each round crosses the centre twice, once along either diagonal, so four rounds pass it
    // eight times.
    for (int i = 0; i < 4; ++i)
        points << QPointF(180, 180) << QPointF(20, 180) << QPointF(180, 20) << QPointF(20, 20);
    pen->mousePress(QPointF(20, 20));
    QColor first;
    for (const QPointF &p : std::as_const(points)) {
        pen->mouseMove(p);
        QRectF view = pen->getUpdateRect();
        pen->drawLastModify(page, saved, &view, 1.0f);
        const QColor now = page.toImage().pixelColor(100, 100);
        if (now != QColor(Qt::white)) {
            // The first inked colour seen at the centre becomes the standard for all later steps.
            if (!first.isValid())
                first = now;
            QCOMPARE(now, first);
        }
    }
    // Had the ink never reached the centre, the loop would have compared nothing and passed.
    QVERIFY(first.isValid());
    // The back copy is never painted on.
    QCOMPARE(saved.toImage(), back.toImage());

    // Zoomed, the stroke lands at the zoomed place.
    PenPtr zoomed = makePen(4, QColor(0, 0, 0, 255));
    QPixmap big(200, 200);
    big.fill(Qt::white);
    QPixmap bigBack = big.copy();
    zoomed->mousePress(QPointF(10, 10));
    zoomed->mouseMove(QPointF(50, 10));
    QRectF view = zoomed->getUpdateRect();
    zoomed->drawLastModify(big, bigBack, &view, 2.0f);
    // At zoom 2 this pixel is (30, 10) in pen coordinates, on the stroke. Unscaled, the 4 wide
    // line at y = 10 would end near x = 52 and miss it.
    QCOMPARE(big.toImage().pixelColor(60, 20), QColor(Qt::black));
}

void TestTransPen::liveInkIsTheWholeStrokeLaidAfresh_data()
{
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("disturbAt"); // the step before which something else paints the page; -1: none

    QTest::newRow("wide, zoom 1") << 20.0f << 1.0f << 1u << -1;
    QTest::newRow("narrow, zoom 1") << 3.0f << 1.0f << 2u << -1;
    QTest::newRow("odd width, zoom 1.5") << 11.0f << 1.5f << 3u << -1;
    QTest::newRow("zoom 0.5") << 16.0f << 0.5f << 4u << -1;
    QTest::newRow("page painted meanwhile") << 14.0f << 1.0f << 5u << 60;
}

// However long the stroke, each step leaves the page exactly as laying the whole stroke afresh
// over the page before it would.
void TestTransPen::liveInkIsTheWholeStrokeLaidAfresh()
{
    QFETCH(float, width);
    QFETCH(float, zoom);
    QFETCH(quint32, seed);
    QFETCH(int, disturbAt);

    // The last argument is the page's 240 pixels in pen coordinates: 480 at zoom 0.5, 160 at zoom
    // 1.5.
    const QList<QPointF> points = wanderingStroke(160, seed, 240 / zoom);
    PenPtr pen = makePen(width, QColor(200, 40, 0, 110));
    QPixmap back(240, 240);
    back.fill(QColor(230, 240, 255));
    {
        QPainter painter(&back);
        // A dark patch on a tinted ground makes the backdrop uneven, so ink laid twice or a
        // background restored from the wrong place shows up in the comparison.
        painter.fillRect(40, 40, 100, 60, QColor(20, 90, 20));
    }
    QPixmap page = back.copy();
    pen->mousePress(points.first());
    for (int i = 0; i < points.size(); ++i) {
        if (i > 0)
            pen->mouseMove(points[i]);
        // Only the page is blackened, not the back copy. The comparison in this same step covers
        // every pixel, so drawLastModify has to bring back the whole page at once, not just the
        // area near the newest point.
        if (i == disturbAt) {
            QPainter painter(&page);
            painter.fillRect(0, 0, 240, 240, Qt::black);
        }
        // The release comes before the last drawing, so the final comparison is made on the
        // finished stroke.
        if (i + 1 == points.size())
            pen->mouseRelease(points.last());
        QRectF view = pen->getUpdateRect();
        pen->drawLastModify(page, back, &view, zoom);

        QPixmap whole = back.copy();
        {
            // The reference is a full draw over a fresh back copy. The inner block ends the
            // painter before the pixmap is read.
            QPainter painter(&whole);
            painter.scale(zoom, zoom);
            pen->draw(&painter, nullptr, true);
        }
        // The images must match exactly, with no tolerance for antialiased edges, so any shortcut
        // in the live drawing has to produce the same pixels as a full draw.
        if (page.toImage() != whole.toImage())
            QFAIL(qPrintable(QString("the page differs from the whole stroke after point %1").arg(i)));
    }
}

void TestTransPen::dotAndHitTest()
{
    PenPtr pen = makePen(10, QColor(0, 0, 255));
    drawStroke(pen.get(), {QPointF(30, 30)});
    // The bound reaches the pen width plus 2 beyond the points: 30 - 12 = 18, and 24 across.
    QCOMPARE(pen->getGraphicBound(), QRectF(18, 18, 24, 24));
    const QImage image = paintObject(pen.get(), 60, 60);
    QCOMPARE(image.pixelColor(30, 30), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(30, 37), QColor(Qt::white));
    // The whole-pixel square of side 10 around the dot, borders included.
    QCOMPARE(pen->hittest(QPointF(34, 30)), 1);
    // The corner is about 7.07 from the dot, beyond the radius of 5, so this hit holds only for a
    // square test area.
    QCOMPARE(pen->hittest(QPointF(25, 25)), 1);
    QCOMPARE(pen->hittest(QPointF(36, 30)), 0);

    // The hit outline is exactly the pen width wide.
    PenPtr wide = makePen(20, QColor(0, 0, 255));
    drawStroke(wide.get(), {QPointF(10, 50), QPointF(90, 50)});
    QCOMPARE(wide->hittest(QPointF(50, 59)), 1);
    QCOMPARE(wide->hittest(QPointF(50, 61)), 0);

    // Moved and turned, the test follows the object.
    wide->translate(QPointF(0, 50));
    wide->rotate(90); // the stroke now runs down through (50, 100)
    // After the move the stroke lies at y = 100 from x = 10 to 90; turned about its middle it
    // covers y = 60 to 140 at x = 50. The next point, (70, 100), was on it before the turn and is
    // now 20 away.
    QCOMPARE(wide->hittest(QPointF(50, 70)), 1);
    QCOMPARE(wide->hittest(QPointF(70, 100)), 0);

    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://example.org";
    link.nArea = 1;
    wide->setHyperlink(&link);
    // The same point gave 1 before the link was set, so a hyperlink changes the result of a hit.
    QCOMPARE(wide->hittest(QPointF(50, 70)), 6);
}

void TestTransPen::strokeExchange()
{
    PenPtr pen = makePen(2, Qt::black);
    QList<QPointF> out;
    // As used here, 81 takes off the last stroke, 82 adds one, 86 reads them all and 87 replaces
    // them all. With no stroke to take, 81 answers -1.
    QCOMPARE(pen->invoke(81, &out, 1), -1);
    QCOMPARE(pen->invoke(86, nullptr, 0), 0);
    QList<QList<QPointF>> lines;
    QCOMPARE(pen->invoke(86, &lines, 0), 0);

    QList<QPointF> small {{10, 10}, {20, 20}};
    QList<QPointF> large {{100, 100}, {200, 200}};
    QCOMPARE(pen->invoke(82, &small, 0), 0);
    QCOMPARE(pen->invoke(82, &large, 0), 0);
    const QRectF both = pen->getGraphicBound();
    QCOMPARE(both, QRectF(6, 6, 198, 198));
    QCOMPARE(pen->invoke(81, &out, 1), 0);
    QCOMPARE(out, large);
    // The bound keeps covering the removed stroke until it is computed again.
    QCOMPARE(pen->getGraphicBound(), both);
    // Only this call shrinks the bound. With width 2 the margin is 4, so the remaining stroke from
    // 10 to 20 gives 6 to 24.
    pen->calcBound();
    QCOMPARE(pen->getGraphicBound(), QRectF(6, 6, 18, 18));

    QList<QList<QPointF>> two {{{1, 2}}, {{3, 4}, {5, 6}}};
    QCOMPARE(pen->invoke(87, &two, 0), 2);
    QCOMPARE(pen->invoke(86, &lines, 0), 2);
    // The earlier small stroke is gone: 87 replaces the strokes instead of appending to them.
    QCOMPARE(lines, two);
    QCOMPARE(pen->invoke(87, nullptr, 0), 0);
}

void TestTransPen::cloneIsDeep()
{
    PenPtr pen = makePen(7, QColor(10, 20, 30, 40));
    drawStroke(pen.get(), Loop);
    pen->rotate(15);
    // The PenPtr takes ownership of the clone. The original is changed only after this, so
    // anything the two still shared would show in the copy.
    PenPtr copy(static_cast<QGraphicTransPen *>(pen->clone()));
    QList<QPointF> more {{1, 1}};
    pen->addLine(more);
    pen->modifyGraphicProp("opacity", 200);
    QCOMPARE(copy->getGraphicSubType(), QString("transpen"));
    QCOMPARE(copy->getPenColor(), QColor(10, 20, 30, 40));
    QCOMPARE(copy->getPenWidth(), 7.0f);
    QCOMPARE(copy->getRotateAngle(), 15.0f);
    QList<QList<QPointF>> lines;
    QCOMPARE(copy->invoke(86, &lines, 0), 1);
    // The points come back unturned although the angle is 15, so rotation is kept apart from them.
    // There are four, so releasing where the last move ended adds no extra point.
    QCOMPARE(lines.first(), Loop);
}

void TestTransPen::saveAndReadKeepOpacity()
{
    PenPtr pen = makePen(12, QColor(255, 200, 0, 96));
    drawStroke(pen.get(), Loop);
    drawStroke(pen.get(), {QPointF(5, 5)});
    pen->translate(QPointF(3, 4));

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(pen->save(&io));
    QCOMPARE(element.value("class").toString(), QString("transpen"));
    // The colour is saved without its alpha, which goes into "opacity" as a fraction: 96 / 255,
    // about 0.376. Reading has to join the two again.
    QCOMPARE(element.value("stroke").value<QColor>(), QColor(255, 200, 0));
    QVERIFY(std::fabs(element.value("opacity").toFloat() - 96 / 255.0f) < 1e-6);
    QCOMPARE(element.childrenNamed("polyline").size(), 2);

    PenPtr back(new QGraphicTransPen);
    QVERIFY(back->read(&io));
    QCOMPARE(back->getPenColor(), pen->getPenColor());
    QCOMPARE(back->getPenWidth(), 12.0f);
    QCOMPARE(back->getGraphicBound(), pen->getGraphicBound());
    QCOMPARE(paintObjectAntialiased(back.get(), 120, 120), paintObjectAntialiased(pen.get(), 120, 120));

    // With no node set, both save and read must report failure.
    tagIoParam none;
    QVERIFY(!pen->save(&none));
    QVERIFY(!back->read(&none));
}

void TestTransPen::damagedElement_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<float>("width");
    QTest::addColumn<QRectF>("bound");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("warning");
    // In these rows the first point, (10, 10), is good, so one bad point is enough to reject the
    // object.
    QTest::newRow("not a number") << QPointF(nan, 3) << 4.0f << QRectF(0, 0, 50, 50) << false << "damaged point list";
    QTest::newRow("infinite") << QPointF(4, -inf) << 4.0f << QRectF(0, 0, 50, 50) << false << "damaged point list";
    QTest::newRow("beyond any page") << QPointF(2e7, 3) << 4.0f << QRectF(0, 0, 50, 50) << false
                                     << "damaged point list";
    // A repaired width is warned about too, by whichever layer of the reader notices it.
    QTest::newRow("bad width") << QPointF(20, 30) << float(inf) << QRectF(0, 0, 50, 50) << true << QString();
    QTest::newRow("negative width") << QPointF(20, 30) << -3.0f << QRectF(0, 0, 50, 50) << true << QString();
    QTest::newRow("bad bound") << QPointF(20, 30) << 4.0f << QRectF(0, 0, nan, 50) << true << QString();
}

// A damaged point list costs the object (one warning); a damaged width or bound is repaired.
void TestTransPen::damagedElement()
{
    QFETCH(QPointF, point);
    QFETCH(float, width);
    QFETCH(QRectF, bound);
    QFETCH(bool, readable);
    QFETCH(QString, warning);
    RecordingWBObject element;
    element.set("class", "transpen");
    element.set("stroke", QColor(Qt::red));
    element.set("stroke-width", width);
    element.set("bound", bound);
    element.addChild("polyline")->setPointsRaw({QPointF(10, 10), point});
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    // The expected warning has to be announced before read runs; Qt Test also fails the test if it
    // never arrives.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    PenPtr pen(new QGraphicTransPen);
    QCOMPARE(pen->read(&io), readable);
    if (!readable) {
        QList<QList<QPointF>> lines;
        // A rejected element must leave no strokes behind, not even the good point.
        QCOMPARE(pen->invoke(86, &lines, 0), 0);
        return;
    }
    QVERIFY(std::isfinite(pen->getPenWidth()) && pen->getPenWidth() >= 0);
    const QRectF b = pen->getGraphicBound();
    // Whatever bound was stored, the one in use must be finite and cover the stroke's last point.
    QVERIFY(std::isfinite(b.width()) && b.contains(QPointF(20, 30)));
    paintObject(pen.get(), 60, 60); // draws without trouble
}

// Supplies main with the application object that QPixmap needs.
QTEST_MAIN(TestTransPen)
#include "tst_transpen.moc"
