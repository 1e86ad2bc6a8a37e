// The eraser's stroke clipping on the static core: containment, crossings, plain and brush
// clipping, the mapping back to the page and the id list.
#include "commandfixture.h"
#include "qdrawcmderase.h"

#include <QTest>

using Strokes = QList<QList<QPointF>>;
using BrushStrokes = QList<QList<QBrushPointF>>;

namespace {

// Strokes as text, every coordinate at full precision, so comparisons are exact and readable.
QString text(const Strokes &strokes)
{
    // 17 significant digits tell any two doubles apart, so equal texts mean equal coordinates. A
    // list with no strokes and a list with one empty stroke both print as an empty string, so a
    // caller who must tell them apart has to check the list itself.
    QStringList lines;
    for (const QList<QPointF> &s : strokes) {
        QStringList points;
        for (const QPointF &p : s)
            points << QStringLiteral("%1,%2").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
        lines << points.join(QLatin1Char(' '));
    }
    return lines.join(QStringLiteral(" | "));
}

// The width is a float, for which 9 significant digits are enough to tell any two values apart;
// the coordinates are doubles and need 17.
QString text(const BrushStrokes &strokes)
{
    QStringList lines;
    for (const QList<QBrushPointF> &s : strokes) {
        QStringList points;
        for (const QBrushPointF &p : s)
            points << QStringLiteral("%1,%2,%3")
                          .arg(p.x(), 0, 'g', 17)
                          .arg(p.y(), 0, 'g', 17)
                          .arg(double(p.width()), 0, 'g', 9);
        lines << points.join(QLatin1Char(' '));
    }
    return lines.join(QStringLiteral(" | "));
}

// "x,y x,y | x,y" into strokes; an empty part is an empty stroke.
Strokes strokesOf(const QString &text)
{
    Strokes out;
    // A null string gives no strokes at all. An empty string that is not null goes on to split(),
    // which returns one empty part, and so gives one empty stroke.
    if (text.isNull())
        return out;
    for (const QString &line : text.split(QLatin1Char('|'))) {
        QList<QPointF> s;
        // Skipping empty parts lets the rows put blanks around the bar: "0,50 40,50 | 60,50
        // 100,50" splits into parts that end or begin with a blank, and those must not become
        // points.
        for (const QString &point : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList xy = point.split(QLatin1Char(','));
            s << QPointF(xy.at(0).toDouble(), xy.at(1).toDouble());
        }
        out << s;
    }
    return out;
}

// "x,y,w x,y,w | ..." into brush strokes.
BrushStrokes brushStrokesOf(const QString &text)
{
    BrushStrokes out;
    // There is no way to write an empty list here: even an empty text gives one empty stroke.
    // Callers that mean no strokes must handle empty input themselves, as reach() does.
    for (const QString &line : text.split(QLatin1Char('|'))) {
        QList<QBrushPointF> s;
        for (const QString &point : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // All three numbers must be there, since at(2) requires a third part; plain "x,y" text
            // belongs in strokesOf().
            const QStringList xyw = point.split(QLatin1Char(','));
            s << QBrushPointF(QPointF(xyw.at(0).toDouble(), xyw.at(1).toDouble()), xyw.at(2).toFloat());
        }
        out << s;
    }
    return out;
}

// Both corners belong to the rectangle, as QRect counts whole cells: span(40, 50, 60, 50) is 21
// wide and 1 high, and span(5, 7, 5, 7) holds a single point with width 1.
QRect span(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// QRect::right() is 59 here, but the tests expect the eraser's far border at left + width, which
// is 60. The same goes for the bottom.
const QRect Eraser(40, 40, 20, 20);

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once for
// each row. Apart from mapToPage(), which needs a real pen, the tests work on static functions of
// QDrawCmdErase with plain values.
class TestEraseClip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void containment_data();
    void containment();
    void growth_data();
    void growth();
    void crossings_data();
    void crossings();
    void plainClipping_data();
    void plainClipping();
    void brushClipping_data();
    void brushClipping();
    void splice();
    void reach_data();
    void reach();
    void mapToPage_data();
    void mapToPage();
    void idList();

private:
    // Loaded once in initTestCase() and used by mapToPage() to create its pen.
    CommandFixture m_fixture;
};

// When this slot fails, Qt Test runs none of the other tests, so a fixture that does not load is
// reported once, with its error text.
void TestEraseClip::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

// The frame is closed on all sides: x counts as in from left to left + width, so 60 is in and on
// the border while 61 is out. A point that is on the border is also in.
void TestEraseClip::containment_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("in");
    QTest::addColumn<bool>("on");
    QTest::newRow("centre") << QPoint(50, 50) << Eraser << true << false;
    QTest::newRow("one beyond right()") << QPoint(60, 50) << Eraser << true << true;
    QTest::newRow("two beyond right()") << QPoint(61, 50) << Eraser << false << false;
    QTest::newRow("left border") << QPoint(40, 45) << Eraser << true << true;
    QTest::newRow("bottom corner") << QPoint(60, 60) << Eraser << true << true;
    QTest::newRow("above") << QPoint(50, 39) << Eraser << false << false;
    // y = 40 is the height of the top border, but x = 70 lies past its end at 60. The border is
    // four line pieces, not four endless lines.
    QTest::newRow("on the line of the top, outside") << QPoint(70, 40) << Eraser << false << false;
    // The frame runs from -60 to -60 + 20 = -40, so x = -40 is on its right border; the sign of
    // the coordinates must not matter.
    QTest::newRow("negative") << QPoint(-40, -50) << QRect(-60, -60, 20, 20) << true << true;
}

void TestEraseClip::containment()
{
    QFETCH(QPoint, point);
    QFETCH(QRect, rect);
    QFETCH(bool, in);
    QFETCH(bool, on);
    QCOMPARE(QDrawCmdErase::isPointInFrame(point, rect), in);
    QCOMPARE(QDrawCmdErase::isPointOnFrame(point, rect), on);
}

// QRect(0, 0, 0, 0) stands for nothing collected yet and is replaced by the first point. Were it
// united with the point instead, (5, 7) would give a box reaching back to the origin.
void TestEraseClip::growth_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("first point") << QRect(0, 0, 0, 0) << QPoint(5, 7) << span(5, 7, 5, 7);
    // The growth uses the same closed test as containment: a box with left 5 and width 1 already
    // holds x = 6, so it stays as it is. Only x = 7 lies beyond and moves the right edge to 7.
    QTest::newRow("at left + width") << span(5, 7, 5, 7) << QPoint(6, 7) << span(5, 7, 5, 7);
    QTest::newRow("beyond") << span(5, 7, 5, 7) << QPoint(7, 7) << span(5, 7, 7, 7);
    QTest::newRow("left and above") << span(5, 7, 9, 9) << QPoint(2, 3) << span(2, 3, 9, 9);
    QTest::newRow("first point negative") << QRect(0, 0, 0, 0) << QPoint(-40, -50) << span(-40, -50, -40, -50);
}

void TestEraseClip::growth()
{
    QFETCH(QRect, rect);
    QFETCH(QPoint, point);
    QFETCH(QRect, expected);
    QCOMPARE(QDrawCmdErase::unitPointInRect(point, rect), expected);
    // These two checks do not depend on the row. A rectangle only 1 wide counts as empty although
    // it is 5 high, while 2 by 2 does not.
    QVERIFY(QDrawCmdErase::isEmptyCrossRec(QRect(0, 0, 1, 5)));
    QVERIFY(!QDrawCmdErase::isEmptyCrossRec(QRect(0, 0, 2, 2)));
}

// The crossings come in the order met when going from a to b, so swapping the ends swaps first and
// second. Outputs that are not needed are expected to keep the default QPointF() they start with.
void TestEraseClip::crossings_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("count");
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("second");
    QTest::newRow("across, rightward") << QPointF(0, 50) << QPointF(100, 50) << Eraser << 2 << QPointF(40, 50)
                                       << QPointF(60, 50);
    QTest::newRow("across, leftward") << QPointF(100, 50) << QPointF(0, 50) << Eraser << 2 << QPointF(60, 50)
                                      << QPointF(40, 50);
    QTest::newRow("vertical, down") << QPointF(50, 0) << QPointF(50, 100) << Eraser << 2 << QPointF(50, 40)
                                    << QPointF(50, 60);
    QTest::newRow("vertical, up") << QPointF(50, 100) << QPointF(50, 0) << Eraser << 2 << QPointF(50, 60)
                                  << QPointF(50, 40);
    // Both crossings are corners, and each corner belongs to two sides. It must be counted once,
    // or the result would be four instead of two.
    QTest::newRow("diagonal, left and right")
        << QPointF(30, 30) << QPointF(70, 70) << Eraser << 2 << QPointF(40, 40) << QPointF(60, 60);
    QTest::newRow("diagonal back") << QPointF(70, 70) << QPointF(30, 30) << Eraser << 2 << QPointF(60, 60)
                                   << QPointF(40, 40);
    // The segment lies on x + y = 80 and meets the frame at the corner (40, 40) alone, which is
    // again shared by the left and the top side.
    QTest::newRow("corner once") << QPointF(30, 50) << QPointF(50, 30) << Eraser << 1 << QPointF(40, 40) << QPointF();
    // Going from y = 50 to y = 10, the top at 40 is reached after a quarter of the way; a quarter
    // of the 20 in x leads from 50 to 45.
    QTest::newRow("top, from inside") << QPointF(50, 50) << QPointF(30, 10) << Eraser << 1 << QPointF(45, 40)
                                      << QPointF();
    QTest::newRow("ends inside") << QPointF(0, 50) << QPointF(50, 50) << Eraser << 1 << QPointF(40, 50) << QPointF();
    QTest::newRow("misses") << QPointF(0, 0) << QPointF(10, 30) << Eraser << 0 << QPointF() << QPointF();
    // A segment without length has no direction and crosses nothing, even when it lies inside.
    QTest::newRow("zero length") << QPointF(50, 50) << QPointF(50, 50) << Eraser << 0 << QPointF() << QPointF();
    QTest::newRow("negative") << QPointF(-100, -50) << QPointF(0, -50) << QRect(-60, -60, 20, 20) << 2
                              << QPointF(-60, -50) << QPointF(-40, -50);
}

void TestEraseClip::crossings()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QRect, rect);
    QFETCH(int, count);
    QFETCH(QPointF, first);
    QFETCH(QPointF, second);
    QPointF out1;
    QPointF out2;
    // The copy shows that the call leaves the caller's rectangle as it was.
    const QRect before = rect;
    QCOMPARE(QDrawCmdErase::getIntersectPointFs(a, b, rect, out1, out2), count);
    QCOMPARE(rect, before);
    QCOMPARE(out1, first);
    QCOMPARE(out2, second);
}

// Here changed is the box around the points taken out and the crossings put in. For "starts
// inside" the point at 50 goes and the crossing at 60 comes, giving 50 to 60. A list that loses no
// point and gains no crossing normally gives QRect(0, 0, 0, 0); the row near the corner shows an
// exception.
void TestEraseClip::plainClipping_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QRect>("changed");

    QTest::newRow("across the middle") << "0,50 100,50" << Eraser << "0,50 40,50 | 60,50 100,50"
                                       << span(40, 50, 60, 50);
    QTest::newRow("wholly inside") << "45,45 50,50 55,55" << Eraser << "" << span(45, 45, 55, 55);
    QTest::newRow("starts inside") << "50,50 100,50" << Eraser << "60,50 100,50" << span(50, 50, 60, 50);
    QTest::newRow("ends inside") << "0,50 50,50" << Eraser << "0,50 40,50" << span(40, 50, 50, 50);
    QTest::newRow("untouched") << "0,0 10,10 20,0" << Eraser << "0,0 10,10 20,0" << QRect(0, 0, 0, 0);
    QTest::newRow("one point inside") << "50,50" << Eraser << "" << span(50, 50, 50, 50);
    QTest::newRow("one point outside") << "10,10" << Eraser << "10,10" << QRect(0, 0, 0, 0);
    // A stroke of one point is erased when that point is on the border. The end of a longer stroke
    // on the border stays, as a later row with "0,50 40,50" shows.
    QTest::newRow("one point at left + width") << "60,50" << Eraser << "" << span(60, 50, 60, 50);
    QTest::newRow("one point beyond") << "61,50" << Eraser << "61,50" << QRect(0, 0, 0, 0);
    // Empty strokes are dropped even when the eraser touches nothing, and dropping them does not
    // count as a change.
    QTest::newRow("empty strokes go") << "|10,10 20,20|" << Eraser << "10,10 20,20" << QRect(0, 0, 0, 0);
    QTest::newRow("last point on the border stays") << "0,50 40,50" << Eraser << "0,50 40,50" << QRect(0, 0, 0, 0);
    QTest::newRow("diagonal through") << "30,30 70,70" << Eraser << "30,30 40,40 | 60,60 70,70" << span(40, 40, 60, 60);
    QTest::newRow("vertical through") << "50,30 50,70" << Eraser << "50,30 50,40 | 50,60 50,70" << span(50, 40, 50, 60);
    QTest::newRow("diagonal out of the top") << "50,50 30,10" << Eraser << "45,40 30,10" << span(45, 40, 50, 50);
    // Touching the corner adds the point (40, 40) to the stroke but does not split it, since
    // nothing lies between entry and exit. The changed box is that one point.
    QTest::newRow("through the corner") << "30,50 50,30" << Eraser << "30,50 40,40 50,30" << span(40, 40, 40, 40);
    // The stroke enters at (40, 50), turns inside at (50, 50) and leaves downward at (50, 60). The
    // turning point goes, and what follows the exit becomes a stroke of its own.
    QTest::newRow("exit splits, later part kept")
        << "0,50 50,50 50,100" << Eraser << "0,50 40,50 | 50,60 50,100" << span(40, 50, 50, 60);
    // The box of this segment overlaps the eraser, but the segment lies on x + y = 79 and passes
    // just outside the corner, where the sum is 80. The stroke keeps its two points, yet the
    // changed box still holds the first one.
    QTest::newRow("a rectangle near the corner, no crossing")
        << "38,41 41,38" << Eraser << "38,41 41,38" << span(38, 41, 38, 41);
    QTest::newRow("up from just inside the top") << "50,41 50,0" << Eraser << "50,40 50,0" << span(50, 40, 50, 41);
    QTest::newRow("left from just inside the left") << "41,50 0,50" << Eraser << "40,50 0,50" << span(40, 50, 41, 50);
    QTest::newRow("negative coordinates") << "-100,-50 0,-50" << QRect(-60, -60, 20, 20)
                                          << "-100,-50 -60,-50 | -40,-50 0,-50" << span(-60, -50, -40, -50);
    // Containment is judged on whole numbers: -40.7 becomes -40, which is the right border, and
    // the changed box shows -40 too.
    QTest::newRow("truncated toward zero: inside")
        << "-40.7,-50" << QRect(-60, -60, 20, 20) << "" << span(-40, -50, -40, -50);
    // -39.5 becomes -39 and stays outside. Rounding down would give -40, on the border, and erase
    // the point.
    QTest::newRow("truncated toward zero: outside")
        << "-39.5,-50" << QRect(-60, -60, 20, 20) << "-39.5,-50" << QRect(0, 0, 0, 0);
    QTest::newRow("second stroke only") << "0,0 10,0 | 45,50 100,50" << Eraser << "0,0 10,0 | 60,50 100,50"
                                        << span(45, 50, 60, 50);
}

void TestEraseClip::plainClipping()
{
    QFETCH(QString, input);
    QFETCH(QRect, rect);
    QFETCH(QString, output);
    QFETCH(QRect, changed);
    Strokes strokes = strokesOf(input);
    // erase() edits the list in place and returns the changed box, so the text is compared only
    // after this call.
    QCOMPARE(QDrawCmdErase::erase(strokes, rect), changed);
    QCOMPARE(text(strokes), text(strokesOf(output)));
    // The text alone cannot show this: a leftover empty stroke would print the same as no strokes.
    if (output.isEmpty())
        QVERIFY(strokes.isEmpty());

    // An empty list is valid input and reports no change, whatever the rectangle of the row.
    Strokes none;
    QCOMPARE(QDrawCmdErase::erase(none, rect), QRect(0, 0, 0, 0));
}

// For a brush the eraser is widened by the whole part of the width, plus 1 on the far side, and
// the changed box is grown by that whole part, at least 1. In these rows the width is that of the
// stroke's first point.
void TestEraseClip::brushClipping_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QRect>("changed");

    // 3.7 counts as 3: the erased points span 45 to 55, and the box grows to 42 and 58.
    QTest::newRow("width 3.7, all inside") << "45,45,3.7 50,50,3.7 55,55,3.7"
                                           << "" << span(42, 42, 58, 58);
    // The entry is at 40 - 12 = 28 and the exit at 60 + 12 + 1 = 73. Growing the box by 12 then
    // gives 28 - 12 = 16 and 73 + 12 = 85.
    QTest::newRow("width 12, across") << "0,50,12 100,50,12"
                                      << "0,50,12 28,50,12 | 73,50,12 100,50,12" << span(16, 38, 85, 62);
    // 0.5 counts as 0 for the clipping, so the crossings are 40 and 60 + 1 = 61. The box still
    // grows by 1, to 39 and 62.
    QTest::newRow("width 0.5, across") << "0,50,0.5 100,50,0.5"
                                       << "0,50,0.5 40,50,0.5 | 61,50,0.5 100,50,0.5" << span(39, 49, 62, 51);
    // The place of the crossing and its width come from different points: 40 - 2 = 38 uses the
    // first point's width, while the new point carries the 4 of the point it leads to.
    QTest::newRow("entry takes the width of the next point") << "0,50,2 50,50,4"
                                                             << "0,50,2 38,50,4" << span(36, 48, 52, 52);
    // The exit lies at 60 + 3 + 1 = 64, and the new point keeps the 3 of the erased point it
    // replaces as the start of the stroke.
    QTest::newRow("exit from inside takes the width there") << "50,50,3 100,50,5"
                                                            << "64,50,3 100,50,5" << span(47, 47, 67, 53);
    QTest::newRow("nothing met: empty, not grown") << "0,0,8 10,0,8"
                                                   << "0,0,8 10,0,8" << QRect(0, 0, 0, 0);
}

void TestEraseClip::brushClipping()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QRect, changed);
    BrushStrokes strokes = brushStrokesOf(input);
    QCOMPARE(QDrawCmdErase::erase(strokes, Eraser), changed);
    QCOMPARE(text(strokes), output.isEmpty() ? QString() : text(brushStrokesOf(output)));
}

// The rows pair the quick test with the real cut. Reached without cut is allowed, as the quick
// test may be too generous; cut without reached must not occur, since such a stroke would be
// skipped wrongly.
void TestEraseClip::reach_data()
{
    QTest::addColumn<bool>("brush");
    QTest::addColumn<QString>("input"); // "x,y,w": the width only for brush strokes
    QTest::addColumn<bool>("reached");
    QTest::addColumn<bool>("cut");

    QTest::newRow("plain, 12 left of the eraser") << false << "28,30,0 28,70,0" << false << false;
    QTest::newRow("plain, on the left border") << false << "40,30,0 40,70,0" << true << true;
    QTest::newRow("plain, just beyond the right border") << false << "61.5,30,0 61.5,70,0" << true << false;
    // x = 61.5 lies between two widened borders: a width of 0.5 puts the border at 61, which
    // leaves the stroke alone, and 1.5 puts it at 62, which cuts it.
    QTest::newRow("brush 0.5 wide, just beyond the right border") << true << "61.5,30,0.5 61.5,70,0.5" << true << false;
    QTest::newRow("brush 1.5 wide, just beyond the right border") << true << "61.5,30,1.5 61.5,70,1.5" << true << true;
    QTest::newRow("brush 12 wide, 10 left of the eraser") << true << "30,30,12 30,70,12" << true << true;
    QTest::newRow("brush 12 wide, 20 left: near, not cut") << true << "20,30,12 20,70,12" << true << false;
    QTest::newRow("brush 12 wide, 30 left") << true << "10,30,12 10,70,12" << false << false;
    // The first point's width of 30 moves the left border to 40 - 30 = 10, so the point at 12 is
    // inside. In the next row the first width is 1 and the border stays at 39, far from the point
    // at 10, although the quick test counts the widest point and says yes.
    QTest::newRow("a wide first point reaches, the narrow end not") << true << "12,50,30 -30,50,1" << true << true;
    QTest::newRow("a wide last point does not count") << true << "-20,50,1 10,50,30" << true << false;
    QTest::newRow("brush 3.7 wide below the eraser") << true << "30,63.5,3.7 70,63.5,3.7" << true << true;
    QTest::newRow("brush 3.7 wide further below") << true << "30,75,3.7 70,75,3.7" << false << false;
    QTest::newRow("one point inside") << true << "50,50,2" << true << true;
    QTest::newRow("far, at negative coordinates") << true << "-200,-200,5 -150,-180,5" << false << false;
    QTest::newRow("no strokes") << true << "" << false << false;
}

// Whether a pen's strokes may be cut is told from their box and widest brush point alone; a
// pen told out of reach is never cut by the full walk.
void TestEraseClip::reach()
{
    QFETCH(bool, brush);
    QFETCH(QString, input);
    QFETCH(bool, reached);
    QFETCH(bool, cut);
    // Without this check an empty text would become one empty stroke instead of no strokes.
    BrushStrokes brushStrokes = input.isEmpty() ? BrushStrokes() : brushStrokesOf(input);
    Strokes strokes;
    // The plain strokes are the same points without their widths, so one input column serves both
    // kinds.
    for (const QList<QBrushPointF> &line : std::as_const(brushStrokes)) {
        QList<QPointF> plain;
        for (const QBrushPointF &p : line)
            plain << p.pointF();
        strokes << plain;
    }
    // Taken before erase(), which edits the strokes in place; afterwards the box and the widest
    // point could be different.
    const QDrawCmdErase::Reach reach = brush ? QDrawCmdErase::reachOf(brushStrokes) : QDrawCmdErase::reachOf(strokes);
    QCOMPARE(QDrawCmdErase::mayReach(reach, Eraser), reached);
    const QRect changed = brush ? QDrawCmdErase::erase(brushStrokes, Eraser) : QDrawCmdErase::erase(strokes, Eraser);
    QCOMPARE(!changed.isEmpty(), cut);
}

// The range moves from the list into out, and what out held before, here (9, 9), is replaced
// rather than added to.
void TestEraseClip::splice()
{
    QList<QPointF> list {QPointF(1, 1), QPointF(2, 2), QPointF(3, 3)};
    QList<QPointF> out {QPointF(9, 9)};
    QVERIFY(QDrawCmdErase::splicePointList(list, list.begin() + 1, list.end(), out));
    QCOMPARE(list, QList<QPointF>({QPointF(1, 1)}));
    QCOMPARE(out, QList<QPointF>({QPointF(2, 2), QPointF(3, 3)}));
    // An empty range returns false and still clears out, so no points of an earlier call remain in
    // it.
    QVERIFY(!QDrawCmdErase::splicePointList(list, list.end(), list.end(), out));
    QVERIFY(out.isEmpty());
}

// The rows go from a plain move to scaling, mirroring and turning together, since the order in
// which these are undone only shows when they are combined.
void TestEraseClip::mapToPage_data()
{
    QTest::addColumn<QPointF>("translate");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<float>("angle");
    QTest::addColumn<bool>("hflip");
    QTest::addColumn<bool>("vflip");
    QTest::newRow("moved") << QPointF(10, 20) << QSizeF(1, 1) << 0.0f << false << false;
    QTest::newRow("turned 30") << QPointF(0, 0) << QSizeF(1, 1) << 30.0f << false << false;
    QTest::newRow("moved, scaled and turned") << QPointF(-35, 12) << QSizeF(2, 0.5) << 30.0f << false << false;
    QTest::newRow("moved, mirrored horizontally") << QPointF(40, -25) << QSizeF(1, 1) << 0.0f << true << false;
    QTest::newRow("mirrored vertically, turned 30") << QPointF(0, 0) << QSizeF(1, 1) << 30.0f << false << true;
    QTest::newRow("moved, scaled, mirrored horizontally, turned 120")
        << QPointF(-35, 12) << QSizeF(2, 0.5) << 120.0f << true << false;
    QTest::newRow("moved, mirrored both ways, turned 30") << QPointF(15, 30) << QSizeF(1, 1) << 30.0f << true << true;
}

// A point of the pen's own coordinates lands where the pen draws it: the mapping back of
// LP2GP, within the truncation to whole numbers when the pen is turned.
void TestEraseClip::mapToPage()
{
    QFETCH(QPointF, translate);
    QFETCH(QSizeF, scale);
    QFETCH(float, angle);
    QFETCH(bool, hflip);
    QFETCH(bool, vflip);
    // Without a graphic the point comes back unchanged, fractions included, even though the last
    // argument is true.
    QCOMPARE(QDrawCmdErase::GP2LP(QPointF(5.5, 7.25), nullptr, true), QPointF(5.5, 7.25));

    // The pen is drawn through mouse events first and transformed afterwards, so the changes apply
    // to a finished stroke with points from (100, 100) to (220, 130).
    IGraphicBase *pen = m_fixture.sombrix()->newGraphic(QStringLiteral("normalpen"));
    tagPen record;
    record.fWidth = 2;
    QGParam param(&record);
    pen->init(param);
    pen->mousePress(QPointF(100, 100));
    pen->mouseMove(QPointF(160, 130));
    pen->mouseMove(QPointF(220, 110));
    pen->mouseRelease(QPointF(220, 110));
    pen->translate(translate);
    // Scaling by 1 and turning by 0 are left out, so the rows without them test a pen on which
    // those calls were never made.
    if (scale != QSizeF(1, 1))
        pen->scaleByRate(scale);
    if (angle != 0.0f)
        pen->rotate(angle);
    pen->setHFlip(hflip);
    pen->setVFlip(vflip);

    // For a pen that is only moved, the mapping is just the offset: (5, 7) moved by (10, 20) is
    // (15, 27).
    if (angle == 0.0f && scale == QSizeF(1, 1) && !hflip && !vflip) {
        QCOMPARE(QDrawCmdErase::GP2LP(QPointF(5, 7), pen, true), QPointF(5, 7) + translate);
    }
    for (const QPointF page : {QPointF(150, 120), QPointF(171.3, 99.6), QPointF(205.5, 131.25)}) {
        // A round trip: LP2GP takes the page point into the pen's own coordinates, and GP2LP must
        // bring it back. Truncation loses less than 1 on each axis, hence the tolerance of 1.0.
        const QPointF own = pen->LP2GP(page);
        const QPointF back = QDrawCmdErase::GP2LP(own, pen, true);
        QVERIFY2(std::fabs(back.x() - page.x()) <= 1.0 && std::fabs(back.y() - page.y()) <= 1.0,
            qPrintable(QStringLiteral("%1,%2").arg(back.x()).arg(back.y())));
        // With true as the last argument a turned pen gives whole numbers. With false, at least
        // one coordinate must keep a fraction, which shows that the argument decides this and not
        // the chosen points.
        if (angle != 0.0f) {
            QCOMPARE(back.x(), std::trunc(back.x()));
            QCOMPARE(back.y(), std::trunc(back.y()));
            const QPointF loose = QDrawCmdErase::GP2LP(own, pen, false);
            QVERIFY(loose.x() != std::trunc(loose.x()) || loose.y() != std::trunc(loose.y()));
        }
    }
    pen->release();
}

// -1 is not taken as an id, and an id already in the list is not added again. The order is that of
// the first insertion, so 7 stays before 3.
void TestEraseClip::idList()
{
    QList<int> ids;
    QDrawCmdErase::addGraphicIDTolist(-1, ids);
    QVERIFY(ids.isEmpty());
    QDrawCmdErase::addGraphicIDTolist(7, ids);
    QDrawCmdErase::addGraphicIDTolist(3, ids);
    QDrawCmdErase::addGraphicIDTolist(7, ids);
    QCOMPARE(ids, QList<int>({7, 3}));
}

QTEST_MAIN(TestEraseClip)
#include "tst_eraseclip.moc"
