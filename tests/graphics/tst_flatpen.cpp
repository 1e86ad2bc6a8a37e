// The flat pen: the nib's parallelograms, drawn, drawn live and read back.
#include "fakes/paintimage.h"
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"

#include "qgparam.h"
#include "qgraphicflatpen.h"
#include "tagioparam.h"

#include <QPixmap>
#include <QTest>

#include <limits>
#include <memory>

namespace {

using PenPtr = std::unique_ptr<QGraphicFlatPen, ReleaseGraphic>;

// The record is a local that init reaches through the parameter's pointer, so it is gone once the
// pen is returned; the pen cannot rely on its address after init.
PenPtr makePen(float width, QColor colour)
{
    PenPtr pen(new QGraphicFlatPen);
    tagPen record;
    record.fWidth = width;
    record.color = colour;
    QGParam param(&record);
    pen->init(param);
    return pen;
}

// Needs at least one point. A single point makes a press and a release at the same place with no
// move between them, which is a click; in longer strokes the last point arrives twice, as a move
// and as the release.
void drawStroke(QGraphicFlatPen *pen, const QList<QPointF> &points)
{
    pen->mousePress(points.first());
    for (int i = 1; i < points.size(); ++i)
        pen->mouseMove(points[i]);
    pen->mouseRelease(points.last());
}

// Black has blue 0 and paper 255, so a smoothed edge pixel counts as ink once black covers about
// 61 percent of it. This works only for pens with little blue, so saveAndRead compares whole
// images instead.
bool isInk(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y).blue() < 100;
}

} // namespace

class TestFlatPen : public QObject
{
    Q_OBJECT

private slots:
    void newPenDefaults();
    void nibSweep_data();
    void nibSweep();
    void liveDrawingPaintsNewestPiece();
    void hitTestAndBound();
    void strokeExchange();
    void saveAndRead();
};

void TestFlatPen::newPenDefaults()
{
    // Left without init on purpose, so that the values are those of the constructor.
    PenPtr pen(new QGraphicFlatPen);
    QCOMPARE(pen->getGraphicType(), QString("pen"));
    QCOMPARE(pen->getGraphicSubType(), QString("flatpen"));
    QCOMPARE(pen->getCanModifyItems(), 67);
    QCOMPARE(pen->getPenColor(), QColor("yellow"));
    QCOMPARE(pen->modifyGraphicProp("opacity", 10), IGraphicBase::NotSupported);
}

void TestFlatPen::nibSweep_data()
{
    QTest::addColumn<QList<QPointF>>("stroke");
    QTest::addColumn<QList<QPoint>>("ink");
    // For the horizontal row the ink reaches 5 + 1 units from y = 50, so 46 and 54 are dark and 42
    // and 58 are white. Across the nib it reaches about 7.1 + 1 units: (54,54) is 5.7 from the
    // middle and (57,57) is 9.9.
    QTest::addColumn<QList<QPoint>>("paper");
    // Width 10: 10 units across a horizontal segment, plus the 1-unit outline on each side.
    QTest::newRow("horizontal") << QList<QPointF> {{20, 50}, {80, 50}} << QList<QPoint> {{50, 46}, {50, 54}, {50, 50}}
                                << QList<QPoint> {{50, 42}, {50, 58}};
    // Across the nib (towards the upper right): about 14.1 units, plus the outline.
    QTest::newRow("across the nib") << QList<QPointF> {{30, 70}, {70, 30}}
                                    << QList<QPoint> {{54, 54}, {46, 46}, {50, 50}}
                                    << QList<QPoint> {{57, 57}, {43, 43}};
    // Along the nib (towards the lower right): no area, only the 2-unit outline.
    QTest::newRow("along the nib") << QList<QPointF> {{30, 30}, {70, 70}} << QList<QPoint> {{50, 50}}
                                   << QList<QPoint> {{53, 47}, {47, 53}};
    // A click: the nib swept one unit to the right, a diagonal sliver as long as the nib.
    QTest::newRow("click") << QList<QPointF> {{50, 50}} << QList<QPoint> {{50, 50}, {46, 46}, {54, 54}}
                           << QList<QPoint> {{50, 55}, {55, 50}};
}

void TestFlatPen::nibSweep()
{
    QFETCH(QList<QPointF>, stroke);
    QFETCH(QList<QPoint>, ink);
    QFETCH(QList<QPoint>, paper);
    PenPtr pen = makePen(10, Qt::black);
    drawStroke(pen.get(), stroke);
    const QImage image = paintObject(pen.get(), 100, 100);
    for (const QPoint &p : std::as_const(ink))
        QVERIFY2(isInk(image, p.x(), p.y()), qPrintable(QString("no ink at %1,%2").arg(p.x()).arg(p.y())));
    // Stricter than the ink check: paper must be pure white, so even a faint smoothed edge fails.
    for (const QPoint &p : std::as_const(paper))
        QVERIFY2(image.pixelColor(p) == QColor(Qt::white), qPrintable(QString("ink at %1,%2").arg(p.x()).arg(p.y())));

    // The pen width does not change the outline: along the nib a wider pen shows as thin a line.
    if (QTest::currentDataTag() == QByteArray("along the nib")) {
        // Three times the width lengthens the nib, but along the stroke; the paper points, about
        // 4.2 units off the line, stay white.
        PenPtr wide = makePen(30, Qt::black);
        drawStroke(wide.get(), stroke);
        const QImage wideImage = paintObject(wide.get(), 100, 100);
        QVERIFY(isInk(wideImage, 50, 50));
        for (const QPoint &p : std::as_const(paper))
            QCOMPARE(wideImage.pixelColor(p), QColor(Qt::white));
    }
}

void TestFlatPen::liveDrawingPaintsNewestPiece()
{
    PenPtr pen = makePen(8, Qt::black);
    QPixmap page(200, 200);
    page.fill(Qt::white);
    QPixmap back = page.copy();
    pen->mousePress(QPointF(20, 100));
    // A press reports no area to update, yet the drawLastModify that follows still has to paint
    // the click.
    QCOMPARE(pen->getUpdateRect(), QRectF(0, 0, 0, 0));
    QRectF none;
    pen->drawLastModify(page, back, &none, 1.0f);
    QVERIFY(isInk(page.toImage(), 20, 100)); // the click's sliver
    const QPointF points[] = {{60, 100}, {100, 60}, {140, 100}};
    for (const QPointF &p : points) {
        // Taken anew before each move, so the comparison sees only what this one segment changed.
        const QImage before = page.toImage();
        pen->mouseMove(p);
        const QRectF rect = pen->getUpdateRect();
        // drawLastModify gets a pointer to a copy, so the check below uses the rectangle just as
        // getUpdateRect gave it.
        QRectF view = rect;
        pen->drawLastModify(page, back, &view, 1.0f);
        const QImage after = page.toImage();
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y) && !rect.contains(x, y))
                    QFAIL(qPrintable(QString("painted (%1,%2) outside the update rectangle").arg(x).arg(y)));
    }
    // The segments accumulate in the page image; the back copy stays untouched.
    const QImage image = page.toImage();
    // The middles of the three segments: (20,100) to (60,100), then up to (100,60), then down to
    // (140,100).
    QVERIFY(isInk(image, 40, 100) && isInk(image, 80, 80) && isInk(image, 120, 80));
    QCOMPARE(back.toImage().pixelColor(40, 100), QColor(Qt::white));
    pen->mouseRelease(QPointF(140, 100));
    // x from 20 to 140 and y from 60 to 100 become 10 to 150 and 50 to 110.
    QCOMPARE(pen->getUpdateRect(), QRectF(10, 50, 140, 60)); // the points grown by 8 + 2
}

void TestFlatPen::hitTestAndBound()
{
    PenPtr pen = makePen(10, Qt::black);
    drawStroke(pen.get(), {QPointF(10, 50), QPointF(90, 50)});
    // The centre line widened to width + 5, not the parallelogram.
    QCOMPARE(pen->hittest(QPointF(50, 57)), 1);
    // Width 10 + 5 gives 7.5 units on each side of y = 50, so 57 is a hit and 58, which is 8 away,
    // is not.
    QCOMPARE(pen->hittest(QPointF(50, 58)), 0);
    drawStroke(pen.get(), {QPointF(150, 150)});
    QCOMPARE(pen->hittest(QPointF(154, 154)), 1);
    // A round margin of 7.5 would include this point, 6 units from the click. The hit at (154,154)
    // lies along the nib's diagonal.
    QCOMPARE(pen->hittest(QPointF(156, 150)), 0);
    // The points of both strokes span 10 to 150 across and 50 to 150 down; 12 more on every side
    // gives -2 to 162 and 38 to 162.
    QCOMPARE(pen->getGraphicBound(), QRectF(-2, 38, 164, 124));
}

void TestFlatPen::strokeExchange()
{
    PenPtr pen = makePen(2, Qt::black);
    QList<QPointF> out;
    // Request 81 copies out the stroke at the given index, and answers -1 while there is none
    // there.
    QCOMPARE(pen->invoke(81, &out, 1), -1);
    QList<QPointF> small {{10, 10}, {20, 20}};
    QList<QPointF> large {{100, 100}, {200, 200}};
    // Request 82 appends, so small gets index 0 and large index 1.
    pen->invoke(82, &small, 0);
    pen->invoke(82, &large, 0);
    QCOMPARE(pen->invoke(81, &out, 1), 0);
    QCOMPARE(out, large);
    // The flat pen computes its bound again at once.
    QCOMPARE(pen->getGraphicBound(), QRectF(6, 6, 18, 18));
    QList<QList<QPointF>> lines {{{1, 1}}, {{2, 2}, {3, 3}}, {{4, 4}}};
    // Request 87 replaces the whole list instead of adding to it: the two earlier strokes are gone
    // and 86 gives back exactly these three.
    QCOMPARE(pen->invoke(87, &lines, 0), 3);
    QList<QList<QPointF>> all;
    QCOMPARE(pen->invoke(86, &all, 0), 3);
    QCOMPARE(all, lines);
    PenPtr copy(static_cast<QGraphicFlatPen *>(pen->clone()));
    pen->invoke(87, nullptr, 0);
    // The clone has strokes of its own, so a later request 87 on the original leaves its three in
    // place.
    QCOMPARE(copy->invoke(86, &all, 0), 3);
}

void TestFlatPen::saveAndRead()
{
    PenPtr pen = makePen(6, QColor(0, 0, 200));
    drawStroke(pen.get(), {QPointF(10, 10), QPointF(50, 30), QPointF(70, 80)});
    drawStroke(pen.get(), {QPointF(90, 20)});
    // Turned before saving, so the comparison of images also covers the rotation.
    pen->rotate(20);
    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(pen->save(&io));
    QCOMPARE(element.value("class").toString(), QString("flatpen"));
    // An opaque colour is saved without an opacity attribute.
    QVERIFY(!element.has("opacity"));
    QCOMPARE(element.childrenNamed("polyline").size(), 2);
    // No init here, so width and colour can only come from the element.
    PenPtr back(new QGraphicFlatPen);
    QVERIFY(back->read(&io));
    QCOMPARE(paintObject(back.get(), 120, 120), paintObject(pen.get(), 120, 120));

    // Puts an infinite coordinate in the first polyline only. The second is still good, but one
    // damaged list makes the whole read fail.
    element.childrenNamed("polyline")
        .first()
        ->setPointsRaw({QPointF(1, 1), QPointF(std::numeric_limits<double>::infinity(), 1)});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QGraphicFlatPen: damaged point list"));
    PenPtr damaged(new QGraphicFlatPen);
    QVERIFY(!damaged->read(&io));
}

// QPixmap needs a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestFlatPen)
#include "tst_flatpen.moc"
