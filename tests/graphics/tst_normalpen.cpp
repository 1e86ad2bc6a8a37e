/*
 * Tests of the normal pen, from its input to its stored form and its replay. Strokes enter through
 * mouse events, addLine, invoke or read, and are checked through the bound, the hit test, painted
 * pixels, the recorded element and the lists that invoke hands back. Most tests start from makePen
 * and drawStroke, which give a pen its width and colour and then feed it a stroke. The storage
 * tests point a tagIoParam at a recording element, either saved by a pen or filled by hand with
 * damaged values. The replay tests need a running event loop, because repaints are queued for the
 * GUI thread.
 */
#include "fakes/fakepelanor.h"
#include "fakes/paintimage.h"
#include "fakes/recordingview.h"
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"
#include "fakes/replaysetup.h"

#include "qgparam.h"
#include "qgraphicnormalpen.h"
#include "qreplayparam.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <limits>
#include <memory>

namespace {

using PenPtr = std::unique_ptr<QGraphicNormalPen, ReleaseGraphic>;

// Width and colour reach the pen through init; a pen made without it has the defaults that
// newPenDefaults checks, width 1 and yellow.
PenPtr makePen(float width, QColor colour)
{
    PenPtr pen(new QGraphicNormalPen);
    tagPen record;
    record.fWidth = width;
    record.color = colour;
    QGParam param(&record);
    pen->init(param);
    return pen;
}

// Needs at least one point, as first and last have nothing to return for an empty list. The last
// point is sent twice, by the final move and by the release, yet is stored once: (1, 1), (5, 5)
// gives a stroke of two points, as strokeExchange shows. A single point is a press and a release
// with no move between.
void drawStroke(QGraphicNormalPen *pen, const QList<QPointF> &points)
{
    pen->mousePress(points.first());
    for (int i = 1; i < points.size(); ++i)
        pen->mouseMove(points[i]);
    pen->mouseRelease(points.last());
}

// Code 86 hands over all strokes at once; an index without a stroke gives an empty list instead of
// an assertion.
QList<QPointF> strokeOf(QGraphicNormalPen *pen, int index)
{
    QList<QList<QPointF>> lines;
    pen->invoke(86, &lines, 0);
    return lines.value(index);
}

} // namespace

class TestNormalPen : public QObject
{
    Q_OBJECT

private slots:
    void newPenDefaults();
    void modifyGraphicProp_data();
    void modifyGraphicProp();
    void smoothingCusps_data();
    void smoothingCusps();
    void onePointIsADisc();
    void strokeEnds();
    void boundAndHitTest();
    void hitTestOnTransformedPen();
    void liveDrawingStaysInsideUpdateRect_data();
    void liveDrawingStaysInsideUpdateRect();
    void strokeExchange();
    void cloneIsDeep();
    void saveGolden();
    void roundTrip();
    void readSkipsEmptyPolylines();
    void readRefusesDamagedPoints_data();
    void readRefusesDamagedPoints();
    void damagedWidthIsRepaired_data();
    void damagedWidthIsRepaired();
    void replayRepaintsOnGuiThread_data();
    void replayRepaintsOnGuiThread();
    void replayStopsAtStopFlag();
    void repaintForClosedViewIsDropped();
};

void TestNormalPen::newPenDefaults()
{
    PenPtr pen(new QGraphicNormalPen);
    QCOMPARE(pen->getGraphicType(), QString("pen"));
    QCOMPARE(pen->getGraphicSubType(), QString("normalpen"));
    QCOMPARE(pen->getCanModifyItems(), 67);
    QCOMPARE(pen->getPenWidth(), 1.0f);
    QCOMPARE(pen->getPenColor(), QColor("yellow"));
    // A pen without strokes cannot be hit.
    QCOMPARE(pen->hittest(QPointF(0, 0)), 0);
}

void TestNormalPen::modifyGraphicProp_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<float>("width");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    // The answer of modifyGraphicProp: the value before the change, or NotSupported when the name
    // is not one the pen handles.
    QTest::addColumn<int>("old");
    QTest::addColumn<QColor>("newColour");
    QTest::addColumn<float>("newWidth");
    // Alpha is packed into the top byte, so this colour becomes 0x800000ff, a negative int. A
    // negative answer is therefore a valid old colour and must not be taken for a failure.
    const QColor blue(0, 0, 255, 128);
    QTest::newRow("stroke") << blue << 3.9f << "stroke" << 0xff0000 << int(128u << 24 | 255u) << QColor(255, 0, 0, 128)
                            << 3.9f;
    // The new value 0x7f00ff00 carries 0x7f in its top byte, but only the green is taken over;
    // alpha stays 128.
    QTest::newRow("stroke keeps alpha whatever the value's top byte")
        << blue << 3.9f << "stroke" << int(0x7f00ff00) << int(128u << 24 | 255u) << QColor(0, 255, 0, 128) << 3.9f;
    // This colour packs to the "not supported" answer; it must still come back as a colour.
    QTest::newRow("stroke from the colliding colour")
        << QColor(101, 54, 1, 196) << 2.0f << "stroke" << 0x000000 << int(0xc5653601u) << QColor(0, 0, 0, 196) << 2.0f;
    // The old width comes back as an int with its fraction cut off, 3.9 as 3. Applying it again
    // would not restore 3.9, which is why the undo check below covers the colour only.
    QTest::newRow("stroke-width") << blue << 3.9f << "stroke-width" << 5 << 3 << blue << 5.0f;
    QTest::newRow("fill") << blue << 3.9f << "fill" << 0xff << IGraphicBase::NotSupported << blue << 3.9f;
    QTest::newRow("opacity") << blue << 3.9f << "opacity" << 10 << IGraphicBase::NotSupported << blue << 3.9f;
    QTest::newRow("marker-end") << blue << 3.9f << "marker-end" << 1 << IGraphicBase::NotSupported << blue << 3.9f;
    // Property names are compared with their case, so "Stroke" changes nothing.
    QTest::newRow("capitals") << blue << 3.9f << "Stroke" << 0 << IGraphicBase::NotSupported << blue << 3.9f;
}

void TestNormalPen::modifyGraphicProp()
{
    QFETCH(QColor, colour);
    QFETCH(float, width);
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(int, old);
    QFETCH(QColor, newColour);
    QFETCH(float, newWidth);
    PenPtr pen = makePen(width, colour);
    QCOMPARE(pen->modifyGraphicProp(name, value), old);
    QCOMPARE(pen->getPenColor(), newColour);
    QCOMPARE(pen->getPenWidth(), newWidth);

    // Undo: applying the old value again restores the colour exactly.
    if (old != IGraphicBase::NotSupported && name == "stroke") {
        // The top byte of the value is ignored and the pen keeps its own alpha. That makes undo
        // exact even for the colliding colour: its alpha 196 is 0xc4, the answer carries 0xc5 to
        // differ from NotSupported, and the pen still ends with 196.
        pen->modifyGraphicProp(name, old);
        QCOMPARE(pen->getPenColor(), colour);
    }
}

void TestNormalPen::smoothingCusps_data()
{
    QTest::addColumn<QPointF>("p0");
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<QPointF>("p2");
    QTest::addColumn<bool>("straight");
    QTest::newRow("turns straight back") << QPointF(0, 0) << QPointF(10, 0) << QPointF(0, 0) << true;
    // From (10, 0) to (0, 2) the pointer goes back 10 and aside 2, an angle of about 11 degrees
    // from straight back. The next row goes aside 3.7, about 20 degrees, and is smoothed again.
    QTest::newRow("turns back within 14 degrees") << QPointF(0, 0) << QPointF(10, 0) << QPointF(0, 2) << true;
    QTest::newRow("turns back at 20 degrees") << QPointF(0, 0) << QPointF(10, 0) << QPointF(0, 3.7) << false;
    QTest::newRow("right angle") << QPointF(0, 0) << QPointF(10, 0) << QPointF(10, 10) << false;
    // Two equal points give no direction to measure a turn from, so the piece counts as straight.
    QTest::newRow("same point twice") << QPointF(4, 4) << QPointF(4, 4) << QPointF(9, 1) << true;
    QTest::newRow("straight on") << QPointF(0, 0) << QPointF(10, 0) << QPointF(20, 0) << false;
}

void TestNormalPen::smoothingCusps()
{
    QFETCH(QPointF, p0);
    QFETCH(QPointF, p1);
    QFETCH(QPointF, p2);
    QFETCH(bool, straight);
    const QGraphicPen::SmoothPiece piece = QGraphicPen::smoothPiece(p0, p1, p2);
    QCOMPARE(piece.straight, straight);
    // m2 is the midpoint of p1 and p2 whether or not the piece is straight: (10, 0) and (0, 2)
    // give (5, 1).
    QVERIFY(qAbs(piece.m2.x() - (p1.x() + p2.x()) / 2) < 1e-5 && qAbs(piece.m2.y() - (p1.y() + p2.y()) / 2) < 1e-5);

    // The sharp tip of a stroke that doubles back is drawn, not rounded off.
    if (straight && p0 != p1) {
        PenPtr pen = makePen(1, Qt::black);
        // The shift by 20 keeps the stroke clear of the image's edge. Both rows that get here have
        // p1 at (10, 0), so the tip lies at (30, 20), the pixel checked below. The row with the
        // repeated point is left out because it has no such tip.
        QList<QPointF> stroke {p0 + QPointF(20, 20), p1 + QPointF(20, 20), p2 + QPointF(20, 20)};
        pen->addLine(stroke);
        const QImage image = paintObject(pen.get(), 60, 60);
        QCOMPARE(image.pixelColor(30, 20), QColor(Qt::black));
    }
}

void TestNormalPen::onePointIsADisc()
{
    PenPtr pen = makePen(10, Qt::red);
    drawStroke(pen.get(), {QPointF(30, 30)});
    QCOMPARE(pen->getGraphicBound(), QRectF(18, 18, 24, 24)); // the point grown by width + 2

    // Width 10 means a radius of 5 around (30, 30): 4 pixels up is still red, 7 pixels down or to
    // the right is white.
    const QImage image = paintObjectAntialiased(pen.get(), 60, 60);
    QCOMPARE(image.pixelColor(30, 30), QColor(Qt::red));
    QCOMPARE(image.pixelColor(30, 26), QColor(Qt::red));
    QCOMPARE(image.pixelColor(30, 37), QColor(Qt::white));
    QCOMPARE(image.pixelColor(37, 30), QColor(Qt::white));
}

// Two points are one straight line; a longer stroke ends with a straight piece onto its last
// point, so the full redraw after release reaches where the pointer was lifted.
void TestNormalPen::strokeEnds()
{
    PenPtr pen = makePen(3, Qt::black);
    QList<QPointF> two {{10, 10}, {90, 10}};
    // The corner at (50, 80) tells a curve from a polyline: straight lines of width 3 through it
    // would cover the pixel (50, 79), which has to stay white.
    QList<QPointF> three {{10, 40}, {50, 80}, {90, 40}};
    pen->addLine(two);
    pen->addLine(three);
    const QImage image = paintObject(pen.get(), 100, 100);
    QCOMPARE(image.pixelColor(50, 10), QColor(Qt::black));
    QCOMPARE(image.pixelColor(89, 41), QColor(Qt::black));
    QCOMPARE(image.pixelColor(11, 41), QColor(Qt::black));
    // The curve passes near, not through, the middle point.
    QCOMPARE(image.pixelColor(50, 79), QColor(Qt::white));
}

void TestNormalPen::boundAndHitTest()
{
    PenPtr pen = makePen(2, Qt::black);
    drawStroke(pen.get(), {QPointF(10, 50), QPointF(60, 50), QPointF(110, 50)});
    // The margin is width + 2, here 4 on each side: x from 10 to 110 becomes 6 to 114, and y 50
    // becomes 46 to 54.
    QCOMPARE(pen->getGraphicBound(), QRectF(6, 46, 108, 8));
    // Once the stroke is released, the update rectangle is the whole bound and no longer just the
    // newest piece.
    QCOMPARE(pen->getUpdateRect(), pen->getGraphicBound());
    // Half of width + 8 around the centre line.
    QCOMPARE(pen->hittest(QPointF(60, 54.9)), 1);
    QCOMPARE(pen->hittest(QPointF(60, 55.4)), 0);

    // A fractional width must not be cut to an int on the way. Half of 2.7 + 8 is 5.35, so 5.3
    // from the line hits and 5.4 misses; with a width of 2 the reach would be 5 and both would
    // miss.
    PenPtr wide = makePen(2.7f, Qt::black);
    drawStroke(wide.get(), {QPointF(10, 50), QPointF(110, 50)});
    QCOMPARE(wide->hittest(QPointF(60, 55.3)), 1);
    QCOMPARE(wide->hittest(QPointF(60, 55.4)), 0);
    QVERIFY(qAbs(wide->getGraphicBound().top() - (50 - 4.7)) < 1e-5);

    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://example.org";
    link.nArea = 1;
    pen->setHyperlink(&link);
    // With nArea 1 a hit on the stroke answers 6 in place of 1. With nArea 0 the link is still
    // set, but the ordinary answer returns.
    QCOMPARE(pen->hittest(QPointF(60, 52)), 6);
    link.nArea = 0;
    pen->setHyperlink(&link);
    QCOMPARE(pen->hittest(QPointF(60, 52)), 1);
}

void TestNormalPen::hitTestOnTransformedPen()
{
    PenPtr pen = makePen(2, Qt::black);
    drawStroke(pen.get(), {QPointF(0, 0), QPointF(100, 0)});
    pen->translate(QPointF(0, 100));
    pen->rotate(90); // about its centre (50, 100): the stroke now runs from (50, 50) to (50, 150)
    // Points are given in page coordinates. (50, 60) lies on the turned stroke; (60, 100) lies on
    // the stroke as it was before turning and is now 10 away, beyond the reach of 5; (10, 0) lies
    // on the stroke as first drawn.
    QCOMPARE(pen->hittest(QPointF(50, 60)), 1);
    QCOMPARE(pen->hittest(QPointF(60, 100)), 0);
    QCOMPARE(pen->hittest(QPointF(10, 0)), 0);
}

void TestNormalPen::liveDrawingStaysInsideUpdateRect_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<float>("width");
    QTest::addColumn<QList<QPointF>>("points");
    // Each move jumps 150 across and only 3 down, so nearly every piece doubles back on the one
    // before.
    QList<QPointF> zigzag;
    for (int i = 0; i < 12; ++i)
        zigzag << QPointF(40 + (i % 2) * 150, 40 + i * 3);
    QList<QPointF> walk;
    // The fixed seed gives the same walk in every run, so a failure can be repeated. Steps are -30
    // to 30, as the upper limit of bounded is exclusive, and the walk is held 20 units inside the
    // 400 by 300 page.
    QRandomGenerator random(7);
    QPointF p(200, 150);
    for (int i = 0; i < 200; ++i) {
        walk << p;
        p += QPointF(random.bounded(-30, 31), random.bounded(-30, 31));
        p = QPointF(qBound(20.0, p.x(), 380.0), qBound(20.0, p.y(), 280.0));
    }
    QTest::newRow("sharp reversals") << 1.0f << 3.0f << zigzag;
    QTest::newRow("sharp reversals zoomed") << 2.0f << 6.0f << zigzag;
    QTest::newRow("random walk") << 1.0f << 2.0f << walk;
    QTest::newRow("random walk zoomed out") << 0.5f << 9.0f << walk;
    QTest::newRow("repeated points") << 1.5f << 4.0f
                                     << QList<QPointF> {{50, 50}, {50, 50}, {80, 60}, {80, 60}, {80, 60}, {20, 90}};
}

// Compares the page before and after each move, pixel by pixel. A view that refreshes only the
// update rectangle would not show paint that falls outside it, so no changed pixel may lie there.
void TestNormalPen::liveDrawingStaysInsideUpdateRect()
{
    QFETCH(float, zoom);
    QFETCH(float, width);
    QFETCH(QList<QPointF>, points);
    PenPtr pen = makePen(width, Qt::black);
    QPixmap page(int(400 * zoom), int(300 * zoom));
    page.fill(Qt::white);
    // Both pixmaps share their data until one is painted on; then they part, so drawing on the
    // page leaves this white copy alone.
    QPixmap back = page;

    pen->mousePress(points.first());
    for (int i = 1; i < points.size(); ++i) {
        const QImage before = page.toImage();
        pen->mouseMove(points[i]);
        const QRectF rect = pen->getUpdateRect();
        QVERIFY(!rect.isEmpty());
        // The pen reports its rectangle in page units, while the pixmap is scaled by the zoom.
        QRectF view(rect.x() * zoom, rect.y() * zoom, rect.width() * zoom, rect.height() * zoom);
        pen->drawLastModify(page, back, &view, zoom);
        const QImage after = page.toImage();
        // Rounded outwards, so a pixel that the rectangle covers only in part still counts as
        // inside.
        const QRect allowed = view.toAlignedRect();
        for (int y = 0; y < after.height(); ++y) {
            // Reading the lines as QRgb relies on toImage giving 32 bits a pixel.
            const QRgb *a = reinterpret_cast<const QRgb *>(after.constScanLine(y));
            const QRgb *b = reinterpret_cast<const QRgb *>(before.constScanLine(y));
            for (int x = 0; x < after.width(); ++x)
                if (a[x] != b[x] && !allowed.contains(x, y))
                    QFAIL(qPrintable(QString("move %1 painted (%2,%3) outside %4,%5 %6x%7")
                                         .arg(i)
                                         .arg(x)
                                         .arg(y)
                                         .arg(allowed.x())
                                         .arg(allowed.y())
                                         .arg(allowed.width())
                                         .arg(allowed.height())));
        }
    }
}

void TestNormalPen::strokeExchange()
{
    PenPtr pen = makePen(2, Qt::black);
    QList<QPointF> out;
    // Code 81 takes out a stroke's points; a pen without strokes answers -1.
    QCOMPARE(pen->invoke(81, &out, 1), -1);
    QCOMPARE(pen->invoke(86, nullptr, 0), 0);

    drawStroke(pen.get(), {QPointF(1, 1), QPointF(5, 5)});
    out << QPointF(-1, -1);
    QCOMPARE(pen->invoke(81, &out, 0), 0); // appended, not replaced
    QCOMPARE(out, (QList<QPointF> {{-1, -1}, {1, 1}, {5, 5}}));
    // With 1 as the last argument the stroke also leaves the pen: afterwards 86 counts no strokes
    // and the bound is empty. The call above passed 0 and left the stroke in place.
    QCOMPARE(pen->invoke(81, &out, 1), 0);
    QCOMPARE(pen->invoke(86, &out, 0), 0);
    QCOMPARE(pen->getGraphicBound(), QRectF(0, 0, 0, 0));

    QList<QPointF> stroke {{10, 10}, {20, 20}};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(pen->invoke(82, &stroke, 0), 0);
    // The same stroke handed over five times has the bound of one: 10 to 20, grown by width + 2 =
    // 4, is 6 to 24.
    QCOMPARE(pen->getGraphicBound(), QRectF(6, 6, 18, 18));
    QList<QList<QPointF>> two {{{1, 2}}, {{3, 4}, {5, 6}}};
    // Code 87 replaces the pen's strokes with the given ones and answers their number; those added
    // by 82 are gone. Code 86 likewise overwrites the list it is given, so the (9, 9) put in
    // beforehand does not survive, whereas 81 appends.
    QCOMPARE(pen->invoke(87, &two, 0), 2);
    QList<QList<QPointF>> all {{{9, 9}}};
    QCOMPARE(pen->invoke(86, &all, 0), 2);
    QCOMPARE(all, two);
    QCOMPARE(pen->invoke(87, nullptr, 0), 0);
    QCOMPARE(pen->invoke(99, &all, 0), 0);
}

void TestNormalPen::cloneIsDeep()
{
    PenPtr pen = makePen(3, QColor(10, 20, 30, 40));
    drawStroke(pen.get(), {QPointF(1, 1), QPointF(5, 5), QPointF(9, 1)});
    pen->setGraphicID(5);
    pen->rotate(10);
    // The clone is a new object that the caller has to release, so it goes straight into an owning
    // pointer.
    PenPtr copy(static_cast<QGraphicNormalPen *>(pen->clone()));
    QVERIFY(copy && copy.get() != pen.get());
    // The original is changed only after cloning; if the two shared strokes or colour, the copy
    // would now show two strokes and red.
    QList<QPointF> more {{50, 50}};
    pen->addLine(more);
    pen->setPenColor(Qt::red);
    QCOMPARE(copy->getGraphicID(), 5);
    QCOMPARE(copy->getRotateAngle(), 10.0f);
    QCOMPARE(copy->getPenColor(), QColor(10, 20, 30, 40));
    QCOMPARE(copy->getPenWidth(), 3.0f);
    QList<QList<QPointF>> lines;
    QCOMPARE(copy->invoke(86, &lines, 0), 1);
}

void TestNormalPen::saveGolden()
{
    PenPtr pen = makePen(2.5f, QColor(255, 0, 0, 128));
    drawStroke(pen.get(), {QPointF(10, 10), QPointF(20.125, 30), QPointF(40, 10)});
    drawStroke(pen.get(), {QPointF(5, 5)});
    pen->setGraphicID(9);

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(pen->save(&io));
    // The sequence of calls is part of what is checked, so setting an attribute earlier or later
    // in save fails here even when the values are the same. The two setPoints at the end stand for
    // the two strokes.
    QCOMPARE(element.calls(),
        QStringList({"setClass:class", "setgid:gid", "setBound:bound", "setTransform", "setScaleRule:zoom-rule",
            "setStroke:stroke", "setOpacity:opacity", "setStrokeWidth:stroke-width", "setStrokeLineCap:stroke-linecap",
            "setStrokeLineJoin:stroke-linejoin", "setFill:fill", "setPoints", "setPoints"}));
    QCOMPARE(element.value("class").toString(), QString("normalpen"));
    // The colour is split when stored: the stroke is written opaque, and alpha 128 goes into the
    // opacity as 128 / 255, about 0.502.
    QCOMPARE(element.value("stroke").value<QColor>(), QColor(255, 0, 0));
    QVERIFY(qAbs(element.value("opacity").toFloat() - 128 / 255.0f) < 1e-6);
    QCOMPARE(element.value("stroke-width").toFloat(), 2.5f);
    QCOMPARE(element.value("stroke-linecap").toInt(), int(Qt::RoundCap));
    QCOMPARE(element.value("stroke-linejoin").toInt(), int(Qt::RoundJoin));
    QCOMPARE(element.value("fill").toString(), QString("none"));
    const auto lines = element.childrenNamed("polyline");
    QCOMPARE(lines.size(), 2);
    // Coordinates are stored with two decimals, so 20.125 becomes 20.13. A stroke of one point
    // still gets a polyline of its own.
    QCOMPARE(lines[0]->points(), (QList<QPointF> {{10, 10}, {20.13, 30}, {40, 10}}));
    QCOMPARE(lines[1]->points(), (QList<QPointF> {{5, 5}}));

    // An opaque pen writes no opacity.
    PenPtr opaque = makePen(1, Qt::blue);
    drawStroke(opaque.get(), {QPointF(1, 1)});
    RecordingWBObject plain;
    io.pNode = static_cast<IWBObject *>(&plain);
    QVERIFY(opaque->save(&io));
    QVERIFY(!plain.has("opacity"));

    // No node has been set here, so save has nowhere to write and must answer false.
    tagIoParam none;
    QVERIFY(!pen->save(&none));
}

void TestNormalPen::roundTrip()
{
    PenPtr pen = makePen(4, QColor(0, 128, 0, 200));
    drawStroke(pen.get(), {QPointF(10, 10), QPointF(20, 30), QPointF(40, 10), QPointF(45, 60)});
    drawStroke(pen.get(), {QPointF(100, 100), QPointF(120, 100)});
    // Move, scale, turn and flip are combined because the stored transform has to bring all of
    // them back; the picture comparison below would show one that was lost.
    pen->translate(QPointF(7, 8));
    pen->scaleByRate(QSizeF(1.25, 0.5));
    pen->rotate(12);
    pen->setHFlip(true);

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(pen->save(&io));
    // Made without init, so its width 4 and its colour can only come from the element.
    PenPtr back(new QGraphicNormalPen);
    QVERIFY(back->read(&io));
    QCOMPARE(back->getPenColor(), pen->getPenColor());
    QCOMPARE(back->getPenWidth(), 4.0f);
    QCOMPARE(back->getGraphicBound(), pen->getGraphicBound());
    QCOMPARE(strokeOf(back.get(), 0), strokeOf(pen.get(), 0));
    QCOMPARE(strokeOf(back.get(), 1), strokeOf(pen.get(), 1));

    // Both draw the same picture.
    QCOMPARE(paintObjectAntialiased(pen.get(), 200, 200), paintObjectAntialiased(back.get(), 200, 200));

    tagIoParam none;
    QVERIFY(!back->read(&none));
}

void TestNormalPen::readSkipsEmptyPolylines()
{
    RecordingWBObject element;
    element.setClass("normalpen");
    element.setBound(QRectF(0, 0, 50, 50));
    element.addChild("polyline"); // no points at all
    element.addChild("polyline")->setPointsRaw({QPointF(1, 2), QPointF(3, 4)});
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    PenPtr pen(new QGraphicNormalPen);
    QVERIFY(pen->read(&io));
    QList<QList<QPointF>> lines;
    // The polyline without points leaves no empty stroke behind, and the stroke after it is still
    // read.
    QCOMPARE(pen->invoke(86, &lines, 0), 1);
    QCOMPARE(lines.first(), (QList<QPointF> {{1, 2}, {3, 4}}));
    // The stored bound is taken as it is.
    QCOMPARE(pen->getGraphicBound(), QRectF(0, 0, 50, 50));
}

void TestNormalPen::readRefusesDamagedPoints_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("not a number") << QPointF(qQNaN(), 4) << false;
    QTest::newRow("beyond float") << QPointF(3, -qInf()) << false;
    // The limit itself is allowed, in both directions: 1e7 passes and 1.00001e7 is refused.
    QTest::newRow("beyond any page") << QPointF(1.00001e7, 4) << false;
    QTest::newRow("at the largest coordinate") << QPointF(-1e7, 1e7) << true;
}

// One bad number in any stroke makes the whole pen object damaged: the read fails with a warning.
void TestNormalPen::readRefusesDamagedPoints()
{
    QFETCH(QPointF, point);
    QFETCH(bool, accepted);
    RecordingWBObject element;
    element.setClass("normalpen");
    element.setBound(QRectF(0, 0, 50, 50));
    element.addChild("polyline")->setPointsRaw({QPointF(1, 2), QPointF(3, 4)});
    // The bad point stands between sound ones in the second stroke. A refused read leaves the pen
    // with no strokes at all, so the sound first stroke is not kept either.
    element.addChild("polyline")->setPointsRaw({QPointF(5, 6), point, QPointF(7, 8)});
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    PenPtr pen(new QGraphicNormalPen);
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged point in object"));
    QCOMPARE(pen->read(&io), accepted);
    QList<QList<QPointF>> lines;
    QCOMPARE(pen->invoke(86, &lines, 0), accepted ? 2 : 0);
    // Nothing is compared here; painting just has to get through, also after a refused read.
    paintObjectAntialiased(pen.get(), 60, 60);
}

void TestNormalPen::damagedWidthIsRepaired_data()
{
    QTest::addColumn<float>("stored");
    QTest::addColumn<float>("read");
    QTest::newRow("not a number") << float(qQNaN()) << 3.0f;
    QTest::newRow("beyond any page") << 1e30f << 3.0f;
    QTest::newRow("negative") << -1.0f << 3.0f;
    QTest::newRow("sound") << 12.0f << 12.0f;
}

// A damaged width falls back to the width the pen had; its dots and strokes draw with it.
void TestNormalPen::damagedWidthIsRepaired()
{
    QFETCH(float, stored);
    QFETCH(float, read);
    PenPtr pen = makePen(3, Qt::black);
    RecordingWBObject element;
    element.setClass("normalpen");
    element.setBound(QRectF(0, 0, 50, 50));
    element.set("stroke-width", stored);
    element.addChild("polyline")->setPointsRaw({QPointF(20, 20)});
    element.addChild("polyline")->setPointsRaw({QPointF(5, 6), QPointF(40, 45)});
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    // NaN is unequal to everything, so the not-a-number row expects the warning too. It must be
    // announced before read, and the test fails if it does not come.
    if (stored != read)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged pen width in object .*, reset to 3"));
    QVERIFY(pen->read(&io));
    QCOMPARE(pen->getPenWidth(), read);
    paintObjectAntialiased(pen.get(), 60, 60);

    // The damaged bound of a pen is computed again from its strokes.
    if (stored == read) {
        // Only the sound row gets here. A pen drawn by hand with the same strokes and width
        // supplies the expected bound, since the stored one, 1e8 wide, is to be thrown away.
        PenPtr fresh = makePen(read, Qt::black);
        drawStroke(fresh.get(), {QPointF(20, 20)});
        drawStroke(fresh.get(), {QPointF(5, 6), QPointF(40, 45)});
        element.set("bound", QRectF(0, 0, 1e8, 10));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged bound in object"));
        QVERIFY(pen->read(&io));
        QCOMPARE(pen->getGraphicBound(), fresh->getGraphicBound());
    }

    // A width handed over by another plug-in is drawn without an undefined conversion.
    pen->setPenWidth(1e20f);
    paintObjectAntialiased(pen.get(), 60, 60);
    // The old width 1e20 does not fit an int, so the answer is held at the largest int.
    QCOMPARE(pen->modifyGraphicProp("stroke-width", 4), std::numeric_limits<int>::max());
}

void TestNormalPen::replayRepaintsOnGuiThread_data()
{
    QTest::addColumn<bool>("withEngine");
    QTest::newRow("with engine") << true;
    QTest::newRow("without engine") << false;
}

void TestNormalPen::replayRepaintsOnGuiThread()
{
    QFETCH(bool, withEngine);
    PenPtr pen = makePen(3, Qt::blue);
    drawStroke(pen.get(), {QPointF(10, 10), QPointF(40, 20), QPointF(70, 10), QPointF(90, 50)});

    RecordingView view;
    view.resize(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Showing the view has already painted it; those entries are dropped so that only repaints
    // asked for by the replay are counted.
    view.threads.clear();

    FakePelanor engine(2.0f);
    QReplayParam replay;
    prepareReplay(replay, &view, 2.0f, withEngine ? &engine : nullptr);
    prepareReplayFrame(replay, QSize(200, 200), Qt::white);

    // The replay runs off the GUI thread and uses this function's locals by reference, so they
    // have to outlive it.
    QThread *thread = QThread::create([&] {
        QPainter painter(replay.getMemImage());
        painter.scale(2, 2);
        pen->replay(&painter, &replay);
    });
    thread->start();
    // Waits with the event loop running, so repaints queued for the GUI thread can be delivered
    // while the replay goes on. A plain QThread::wait would hold them back.
    QTRY_VERIFY(thread->isFinished());
    delete thread;

    QTRY_VERIFY(!view.threads.isEmpty());
    for (QThread *t : std::as_const(view.threads))
        QCOMPARE(t, QThread::currentThread());
    // The replay drew the stroke into the frame.
    QCOMPARE(replay.getMemImage()->pixelColor(20, 20), QColor(Qt::blue));
}

void TestNormalPen::replayStopsAtStopFlag()
{
    PenPtr pen = makePen(3, Qt::blue);
    drawStroke(pen.get(), {QPointF(10, 10), QPointF(40, 20), QPointF(70, 10)});
    QReplayParam replay;
    replay.init(nullptr, false, {}, 1.0f);
    replay.resizeImage(QSize(100, 100));
    replay.getMemImage()->fill(Qt::white);
    // Stopped before the replay begins, so not even the first piece may be drawn. The pixel
    // checked below lies on the way from (10, 10) to (40, 20) and would be blue otherwise.
    replay.stop();
    QCOMPARE(replay.getState(), 0);
    QPainter painter(replay.getMemImage());
    pen->replay(&painter, &replay);
    // The painter is ended before the image is read, so that its drawing is complete.
    painter.end();
    QCOMPARE(replay.getMemImage()->pixelColor(20, 13), QColor(Qt::white));
}

void TestNormalPen::repaintForClosedViewIsDropped()
{
    QPointer<QWidget> view = new QWidget;
    view->show();
    QReplayParam replay;
    replay.init(view, false, {}, 1.0f);
    QGraphicBase::requestReplayRepaint(&replay, QRect(0, 0, 10, 10));
    // The view goes after the repaint was requested but before events are processed. Handling them
    // must then drop the request without touching the deleted widget.
    delete view;
    QCoreApplication::processEvents();
    QVERIFY(view.isNull());
}

QTEST_MAIN(TestNormalPen)
#include "tst_normalpen.moc"
