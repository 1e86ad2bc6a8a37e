// Selection frames: hit codes of the frame and its handles, the repaint area, edit points of
// shapes and what the frame paints.

#include "tst_shapes_util.h"

#include "qbasefocuscap.h"
#include "qgraphicbase.h"
#include "qshapefocuscap.h"

#include <QtTest>

namespace {

// A text-like object: its frame grows by half its pen width.
class FakeText : public QGraphicBase
{
public:
    explicit FakeText(const QRectF &bound) { m_rectGraphic = bound; }
    // Deletes the object itself, so a FakeText has to be created with new.
    void release() override { delete this; }
    QString getGraphicSubType() const override { return QStringLiteral("text"); }
    // Half of 4 is 2, so a bound of (0, 0, 100, 50) gets the frame (-2, -2, 104, 54), and the knob
    // moves from (43, -30) to (43, -32).
    float getPenWidth() override { return 4.0f; }
};

// A rectangle of pen width 2 whose bound is exactly (0, 0, 100, 50).
IGraphicBase *boundRectangle()
{
    IGraphicBase *rect = makeShape("rectangle");
    initShape(rect, shapeProps(2));
    // The bound lies 7 outside the dragged corners: 7 - 7 = 0, 93 + 7 = 100 and 43 + 7 = 50. The
    // hit and paint tests rely on these round numbers. The caller owns the shape and has to
    // release it.
    dragShape(rect, QPointF(7, 7), {QPointF(93, 43)});
    return rect;
}

// The line runs from a to b and belongs to the caller, who has to release it. Its ends are its two
// edit points, index 0 at a and index 1 at b.
QGraphicShapeBeeline *newLine(QPointF a, QPointF b, float width = 2)
{
    QGraphicShapeBeeline *line = new QGraphicShapeBeeline;
    initShape(line, shapeProps(width));
    line->invoke(1, nullptr, 0);
    dragShape(line, a, {b});
    return line;
}

// Counts the pixels of a region in which one channel clearly dominates (antialiased lines
// are blends, not the pure colour).
int countTinted(const QImage &image, const QRect &region, int channel)
{
    int n = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=. A
    // region (45, 62, 10, 46) covers x 45 to 54 and y 62 to 107.
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int v[3] = {c.red(), c.green(), c.blue()};
            // The modulo picks the two other channels, for blue (2) red and green. The grey
            // background has equal channels and never counts, while blue blended half and half
            // with it, about (100, 100, 227), does, as 227 > 150.
            if (v[channel] > v[(channel + 1) % 3] + 50 && v[channel] > v[(channel + 2) % 3] + 50)
                ++n;
        }
    }
    return n;
}
// Paints the frame onto a grey image, the page's origin at `origin`, and releases the frame.
const QColor kBackground(200, 200, 200);
// Takes over the frame: callers pass a new one and must not use it afterwards. The object behind
// it stays theirs.
QImage paintFrame(IGraphicFocusCap *cap, QSize size, QPoint origin)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    QPainter painter(&image);
    // Parts of a frame have negative page coordinates. With the origin at (50, 60) the knob's top
    // edge, at y -30, lands on image row 30 instead of being cut off.
    painter.translate(origin);
    cap->drawFocus(&painter, nullptr, nullptr);
    painter.end();
    cap->release();
    return image;
}

// These are indexes into the red, green, blue array in countTinted(), so their order must match
// it.
constexpr int kRed = 0;
constexpr int kGreen = 1;
constexpr int kBlue = 2;

} // namespace

class TestFocusCap : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void hitCodes_data();
    void hitCodes();
    void forwardsToObject();
    void linkShownOnlyWhenFollowed_data();
    void linkShownOnlyWhenFollowed();
    void focusBound_data();
    void focusBound();
    void lineFrame_data();
    void lineFrame();
    void editPointFollowsTransform();
    void editPointWinsOverMenu();
    void drawFrame();
    void drawEditPoints();
    void menuButton_data();
    void menuButton();
};

void TestFocusCap::init()
{
    // A static member, shared by all lines. Qt Test runs init() before every test function and
    // data row, so each starts from the same value.
    QGraphicShapeBeeline::m_nMinAngle = 5;
}

void TestFocusCap::hitCodes_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<bool>("locked");
    // -1 leaves the object without a link; 0 links only the flag and 1 the whole object.
    QTest::addColumn<int>("linkArea");
    QTest::addColumn<float>("angle");
    QTest::addColumn<QPointF>("point");
    // The codes are 0 nothing, 1 body, 2 rotate knob, 3 resize handle, 4 edit point, 5 menu and 6
    // link. Where areas overlap, the rows fix which one wins: the menu and the link both win over
    // the body.
    QTest::addColumn<int>("expected");

    // Bound (0, 0, 100, 50): knob (43, -30, 15, 15), resize (95, 45, 15, 15), menu (92, -8, 16, 16).
    QTest::newRow("menu over the corner") << "rect" << false << -1 << 0.0f << QPointF(100, 0) << 5;
    QTest::newRow("body") << "rect" << false << -1 << 0.0f << QPointF(50, 25) << 1;
    QTest::newRow("rotate knob") << "rect" << false << -1 << 0.0f << QPointF(50, -20) << 2;
    QTest::newRow("resize handle") << "rect" << false << -1 << 0.0f << QPointF(105, 55) << 3;
    QTest::newRow("nothing") << "rect" << false << -1 << 0.0f << QPointF(200, 200) << 0;
    QTest::newRow("knob, near corner") << "rect" << false << -1 << 0.0f << QPointF(43, -30) << 2;
    // The far edges belong to the handle: 43 + 15 = 58 and -30 + 15 = -15. The next row, half a
    // unit further right, already misses.
    QTest::newRow("knob, far corner") << "rect" << false << -1 << 0.0f << QPointF(58, -15) << 2;
    QTest::newRow("beside the knob") << "rect" << false << -1 << 0.0f << QPointF(58.5, -20) << 0;
    QTest::newRow("resize, far corner") << "rect" << false << -1 << 0.0f << QPointF(110, 60) << 3;
    QTest::newRow("beside the resize handle") << "rect" << false << -1 << 0.0f << QPointF(110.5, 60) << 0;
    QTest::newRow("menu, far corner") << "rect" << false << -1 << 0.0f << QPointF(108, 8) << 5;
    QTest::newRow("beside the menu") << "rect" << false << -1 << 0.0f << QPointF(108.5, 8) << 0;
    // A lock takes away the knob and the resize handle. Both points lie outside the bound, so
    // nothing is left to hit there; the menu and the body still answer.
    QTest::newRow("locked knob") << "rect" << true << -1 << 0.0f << QPointF(50, -20) << 0;
    QTest::newRow("locked resize") << "rect" << true << -1 << 0.0f << QPointF(105, 55) << 0;
    QTest::newRow("locked menu") << "rect" << true << -1 << 0.0f << QPointF(100, 0) << 5;
    QTest::newRow("locked body") << "rect" << true << -1 << 0.0f << QPointF(50, 25) << 1;
    QTest::newRow("whole-object link") << "rect" << false << 1 << 0.0f << QPointF(50, 25) << 6;
    QTest::newRow("whole-object link, locked") << "rect" << true << 1 << 0.0f << QPointF(50, 25) << 6;
    QTest::newRow("link flag") << "rect" << true << 0 << 0.0f << QPointF(5, 40) << 6;
    QTest::newRow("body beside the link flag") << "rect" << false << 0 << 0.0f << QPointF(50, 25) << 1;
    // The turn is about the centre (50, 25). Turning (97.5, 25) back by 90 degrees gives (50,
    // -22.5), which is in the knob.
    QTest::newRow("knob turned with the object") << "rect" << false << -1 << 90.0f << QPointF(97.5, 25) << 2;
    // Turned back, this point becomes (5, 25), inside the bound, so it answers as body.
    QTest::newRow("unturned knob place is body now") << "rect" << false << -1 << 90.0f << QPointF(50, -20) << 1;
    // A text's frame lies 2 further out: knob (43, -32), resize (97, 47), menu (94, -10).
    QTest::newRow("text knob") << "text" << false << -1 << 0.0f << QPointF(50, -31) << 2;
    QTest::newRow("text resize") << "text" << false << -1 << 0.0f << QPointF(111, 61) << 3;
    QTest::newRow("text menu") << "text" << false << -1 << 0.0f << QPointF(109, -9) << 5;
    // The next two rows repeat the text's knob and resize points on a rectangle with the same
    // bound. The rectangle's knob starts at y -30 and its resize handle ends at (110, 60), so both
    // miss: only the text's frame grows.
    QTest::newRow("rect at the text knob") << "rect" << false << -1 << 0.0f << QPointF(50, -31) << 0;
    QTest::newRow("rect at the text resize") << "rect" << false << -1 << 0.0f << QPointF(111, 61) << 0;
}

void TestFocusCap::hitCodes()
{
    QFETCH(QString, object);
    QFETCH(bool, locked);
    QFETCH(int, linkArea);
    QFETCH(float, angle);
    QFETCH(QPointF, point);
    QFETCH(int, expected);

    IGraphicBase *g = object == QLatin1String("text") ? new FakeText(QRectF(0, 0, 100, 50)) : boundRectangle();
    // Releases the object when the scope ends, also when a failed check returns early.
    Releaser guard {g};
    g->setLock(locked);
    g->rotate(angle);
    if (linkArea >= 0)
        setWebLink(g, linkArea);

    // A shape without edit points answers as any object does.
    QBaseFocusCap *base = new QBaseFocusCap(g);
    QCOMPARE(base->hittest(point), expected);
    base->release();
    // The shape frame is tried with the rectangle only. It must give the same code as the base
    // frame, and report -1 as no edit point was hit.
    if (object == QLatin1String("rect")) {
        QShapeFocusCap *shape = new QShapeFocusCap(g);
        QCOMPARE(shape->hittest(point), expected);
        QCOMPARE(shape->getEditPointIndex(), -1);
        shape->release();
    }
}

void TestFocusCap::linkShownOnlyWhenFollowed_data()
{
    // In the rows, 1 is a web link, 2 a page, 3 a file and 4 an attachment; 0 is no kind and 9 an
    // unknown one.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("shown");
    QTest::newRow("web kind, other scheme") << 1 << "ftp://a/?u=http://b" << false;
    QTest::newRow("web kind, script") << 1 << "javascript:alert('http://b')" << false;
    QTest::newRow("file kind, relative path") << 3 << "worksheet.pdf" << false;
    QTest::newRow("file kind, prefix inside") << 3 << "file://file:///a.pdf" << false;
    QTest::newRow("attachment kind, no scheme") << 4 << "/tmp/doc/attachments/a.pdf" << false;
    QTest::newRow("attachment kind, no name") << 4 << "attachment://" << false;
    QTest::newRow("no kind, kept text") << 0 << "ftp://files.example.org/a.pdf" << false;
    // The same text is shown under kind 1. The kind decides first, and a good target does not make
    // up for a missing one.
    QTest::newRow("no kind, web text") << 0 << "http://example.org/" << false;
    QTest::newRow("unknown kind") << 9 << "http://example.org/" << false;
    QTest::newRow("web") << 1 << "http://example.org/" << true;
    QTest::newRow("secure web") << 1 << "https://example.org/" << true;
    QTest::newRow("page") << 2 << "page://2" << true;
    QTest::newRow("file, bare path") << 3 << "/home/t/a.pdf" << true;
    QTest::newRow("file, with scheme") << 3 << "file:///home/t/a.pdf" << true;
    QTest::newRow("attachment") << 4 << "attachment:///tmp/doc/attachments/a.pdf" << true;
}

// However a link record reached the object (read, undone, set by a command read back), only a
// link a click may follow shows its flag, and only such a link answers a hit with 6, on the
// object and on its selection frame; anything else is the plain object.
void TestFocusCap::linkShownOnlyWhenFollowed()
{
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(bool, shown);
    IGraphicBase *plain = boundRectangle();
    Releaser plainGuard {plain};
    // The picture of the same rectangle without a link. Any difference from it means that a flag
    // was painted.
    const QImage plainImage = paintObject(plain, 120, 60);
    const QPointF onFlag(5, 40);
    // On the drawn left side, at the x of 7 where boundRectangle() starts its drag.
    const QPointF onOutline(7, 25);
    const QPointF inside(50, 25);

    for (const int area : {0, 1}) {
        IGraphicBase *g = boundRectangle();
        Releaser guard {g};
        tagHyperlink link;
        link.nKind = kind;
        link.strTarget = target;
        link.nArea = area;
        g->setHyperlink(&link);
        // Only area 0 has a flag to paint. A link on the whole object leaves the picture as it
        // was, even when it can be followed.
        QCOMPARE(paintObject(g, 120, 60) != plainImage, shown && area == 0);
        QCOMPARE(g->hitTestHyperlink(onFlag) == 6, shown && area == 0);
        QCOMPARE(g->hittest(onOutline), shown && area == 1 ? 6 : 1);

        QBaseFocusCap *base = new QBaseFocusCap(g);
        QShapeFocusCap *frame = new QShapeFocusCap(g);
        // The flag's point lies inside the bound, so a followable link answers here for both
        // areas: as the flag for 0 and as part of the whole object for 1. Otherwise the body
        // answers with 1.
        QCOMPARE(base->hittest(onFlag), shown ? 6 : 1);
        QCOMPARE(frame->hittest(onFlag), shown ? 6 : 1);
        QCOMPARE(base->hittest(inside), shown && area == 1 ? 6 : 1);
        QCOMPARE(frame->hittest(inside), shown && area == 1 ? 6 : 1);
        base->release();
        frame->release();
    }
}

void TestFocusCap::forwardsToObject()
{
    IGraphicBase *g = boundRectangle();
    Releaser guard {g};
    QBaseFocusCap *cap = new QBaseFocusCap(g);
    QCOMPARE(cap->getGraphic(), g);
    QVERIFY(cap->isGraphicType("shape"));
    // Everything is set through the frame and read back from the object, which shows that the
    // frame passes calls on and keeps no copy of its own.
    cap->translate(QPointF(10, 20));
    cap->setLock(true);
    cap->setHFlip(true);
    QCOMPARE(g->getTranslate(), QPointF(10, 20));
    QVERIFY(g->isLock());
    QVERIFY(g->isHFlip());
    // The bound moves by the translation (10, 20) and keeps its size; the flip does not shift it.
    QVERIFY(nearRect(cap->getGraphicBound(), QRectF(10, 20, 100, 50)));
    QCOMPARE(cap->getCanModifyItems(), 31);
    QCOMPARE(cap->getEditPoint(), QPointF(0, 0));
    // Releasing the frame leaves the object alone.
    cap->release();
    QCOMPARE(g->getGraphicSubType(), QStringLiteral("rectangle"));
}

void TestFocusCap::focusBound_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("angle");
    QTest::addColumn<QRectF>("expected");

    // The area runs from (-15, -40) to (115, 70), so it holds the knob, whose top is at -30, and
    // the resize handle, which ends at (110, 60), with room around them.
    QTest::newRow("plain") << "rect" << 2.0f << 0.0f << QRectF(-15, -40, 130, 110);
    // A quarter turn about (50, 25) takes (x, y) to (75 - y, x - 25). So y from -40 to 70 becomes
    // x from 115 to 5, and x from -15 to 115 becomes y from -40 to 90.
    QTest::newRow("turned a quarter") << "rect" << 2.0f << 90.0f << QRectF(5, -40, 110, 130);
    QTest::newRow("text") << "text" << 4.0f << 0.0f << QRectF(-17, -42, 134, 114);
    // A line (0,0)-(100,0): bound (-w-5, -w-5) to (100+w+5, w+5), then room for its markers.
    QTest::newRow("thin line") << "beeline" << 3.0f << 0.0f << QRectF(QPointF(-123, -148), QPointF(223, 128));
    // At width 3 the bound is (-8, -8) to (108, 8), and the area adds 115 at the left and right,
    // 140 above and 120 below. At width 12 each of these margins is 20 larger, so the room for the
    // markers grows with the pen.
    QTest::newRow("thick line") << "beeline" << 12.0f << 0.0f << QRectF(QPointF(-152, -177), QPointF(252, 157));
}

void TestFocusCap::focusBound()
{
    QFETCH(QString, object);
    QFETCH(float, width);
    QFETCH(float, angle);
    QFETCH(QRectF, expected);

    IGraphicBase *g = nullptr;
    if (object == QLatin1String("text"))
        g = new FakeText(QRectF(0, 0, 100, 50));
    else if (object == QLatin1String("beeline"))
        g = newLine(QPointF(0, 0), QPointF(100, 0), width);
    else
        g = boundRectangle();
    Releaser guard {g};
    g->rotate(angle);
    QShapeFocusCap *cap = new QShapeFocusCap(g);
    // nearRect() only answers yes or no, so the message prints the rectangle that was really
    // returned.
    QVERIFY2(nearRect(cap->getFocusBound(), expected, 0.01),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(cap->getFocusBound().x())
                       .arg(cap->getFocusBound().y())
                       .arg(cap->getFocusBound().width())
                       .arg(cap->getFocusBound().height())));
    cap->release();
}

void TestFocusCap::lineFrame_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("editPoint");

    // Line (20,20)-(120,20), pen 2: end squares (12..28) and (112..128), menu at the centre (70,20).
    QTest::newRow("first end") << false << QPointF(20, 20) << 4 << 0 << QPointF(20, 20);
    // 120 + 8 = 128 and 20 + 8 = 28, so the far corner still counts. The edit point reported is
    // the end itself, (120, 20), not the point that was hit.
    QTest::newRow("second end, square's far corner") << false << QPointF(128, 28) << 4 << 1 << QPointF(120, 20);
    QTest::newRow("just beyond the square") << false << QPointF(128.6, 20) << 0 << -1 << QPointF(0, 0);
    QTest::newRow("menu at the centre") << false << QPointF(70, 20) << 5 << -1 << QPointF(0, 0);
    QTest::newRow("the line") << false << QPointF(50, 23) << 1 << -1 << QPointF(0, 0);
    QTest::newRow("beside the line") << false << QPointF(50, 40) << 0 << -1 << QPointF(0, 0);
    // Without its end squares the locked line answers here as a body; the menu in the next row
    // keeps working.
    QTest::newRow("locked: an end is only the line") << true << QPointF(20, 20) << 1 << -1 << QPointF(0, 0);
    QTest::newRow("locked: menu") << true << QPointF(70, 14) << 5 << -1 << QPointF(0, 0);
}

void TestFocusCap::lineFrame()
{
    QFETCH(bool, locked);
    QFETCH(QPointF, point);
    QFETCH(int, expected);
    QFETCH(int, index);
    QFETCH(QPointF, editPoint);

    QGraphicShapeBeeline *line = newLine(QPointF(20, 20), QPointF(120, 20));
    Releaser guard {line};
    line->setLock(locked);
    QShapeFocusCap *cap = new QShapeFocusCap(line);
    // hittest() has to come first: the index and the edit point checked below are those of the
    // last hit.
    QCOMPARE(cap->hittest(point), expected);
    QCOMPARE(cap->getEditPointIndex(), index);
    QCOMPARE(cap->getEditPoint(), editPoint);
    cap->release();
}

// The handles sit where the ends are on the page, however the line is transformed.
void TestFocusCap::editPointFollowsTransform()
{
    QGraphicShapeBeeline *line = newLine(QPointF(20, 20), QPointF(120, 60));
    Releaser guard {line};
    line->translate(QPointF(30, -10));
    line->rotate(35);
    line->scaleByRate(QSizeF(1.5, 0.75));
    line->setHFlip(true);

    QShapeFocusCap *cap = new QShapeFocusCap(line);
    QList<QPointF> ends;
    line->getEditPoints(ends);
    for (int i = 0; i < ends.size(); ++i) {
        // The edit points come in the line's own coordinates, and pageOf() gives their place on
        // the page after all the transforms. The frame's GP2LP() must arrive at the same place,
        // within 1.5.
        const QPointF page = pageOf(line, ends.at(i));
        QCOMPARE(cap->hittest(page), 4);
        QCOMPARE(cap->getEditPointIndex(), i);
        QVERIFY(QLineF(cap->getEditPoint(), page).length() < 1.5);
        QVERIFY(QLineF(cap->GP2LP(ends.at(i), true), page).length() < 1.5);
    }
    // A translated, unturned line: the handle is exactly the moved end.
    QGraphicShapeBeeline *moved = newLine(QPointF(20, 20), QPointF(120, 20));
    Releaser movedGuard {moved};
    moved->translate(QPointF(10, 5));
    QShapeFocusCap *movedCap = new QShapeFocusCap(moved);
    // (120, 20) moved by (10, 5) is (130, 25). With no turn or scaling the result is compared
    // exactly, without the tolerance used above.
    QCOMPARE(movedCap->hittest(QPointF(130, 25)), 4);
    QCOMPARE(movedCap->getEditPoint(), QPointF(130, 25));
    movedCap->release();
    cap->release();
}

void TestFocusCap::editPointWinsOverMenu()
{
    // A short line: its second end's square covers the menu button at its centre.
    QGraphicShapeBeeline *line = newLine(QPointF(0, 0), QPointF(10, 0));
    Releaser guard {line};
    QShapeFocusCap *cap = new QShapeFocusCap(line);
    // The second end's square covers x 2 to 18 and the menu x -3 to 13, so x 9 is in both. The
    // first end's square stops at 8, which leaves index 1 as the only right answer.
    QCOMPARE(cap->hittest(QPointF(9, 0)), 4);
    QCOMPARE(cap->getEditPointIndex(), 1);
    // The lock is set while the frame exists, and the next hit already follows it: the frame asks
    // the object each time. With the squares gone, the menu below them answers.
    line->setLock(true);
    QCOMPARE(cap->hittest(QPointF(9, 0)), 5);
    cap->release();
}

void TestFocusCap::drawFrame()
{
    for (bool locked : {false, true}) {
        IGraphicBase *g = boundRectangle();
        Releaser guard {g};
        g->setLock(locked);
        const QImage image = paintFrame(new QBaseFocusCap(g), QSize(220, 160), QPoint(50, 60));

        // Knob centre (50, -22.5) and resize centre (102.5, 52.5), moved by (50, 60); the
        // frame's left side runs down x 50.
        const QRect leftSide(45, 62, 10, 46);
        // The strip starts 2 below the frame's top corner and ends just above its bottom one, so
        // it sees the left side alone. A locked frame is red and has no handles; an unlocked one
        // is blue, with a green knob and a white resize handle.
        if (locked) {
            QCOMPARE(image.pixelColor(100, 37), kBackground);
            QCOMPARE(image.pixelColor(152, 112), kBackground);
            QCOMPARE(countTinted(image, leftSide, kBlue), 0);
            QVERIFY(countTinted(image, leftSide, kRed) > 0);
        } else {
            QCOMPARE(image.pixelColor(100, 37), QColor(Qt::green));
            QCOMPARE(image.pixelColor(152, 112), QColor(Qt::white));
            QVERIFY(countTinted(image, leftSide, kBlue) > 0);
            QCOMPARE(countTinted(image, leftSide, kRed), 0);
        }
    }
}

void TestFocusCap::drawEditPoints()
{
    for (bool locked : {false, true}) {
        QGraphicShapeBeeline *line = newLine(QPointF(20, 20), QPointF(120, 20));
        Releaser guard {line};
        line->setLock(locked);
        const QImage image = paintFrame(new QShapeFocusCap(line), QSize(160, 60), QPoint(0, 0));

        const QColor expected = locked ? kBackground : QColor(Qt::white);
        // Both points lie off centre but well inside the end squares, which reach 8 to each side
        // of the ends. On a locked line the background must show through.
        QCOMPARE(image.pixelColor(17, 24), expected);
        QCOMPARE(image.pixelColor(123, 24), expected);
        // A line has no frame and no knob (its menu button sits at the centre, x 62 to 78).
        const QRect frameArea(0, 0, 60, 60);
        // The strip covers x 0 to 59 and stops short of the menu button, whose own colours could
        // otherwise be counted.
        QCOMPARE(countTinted(image, frameArea, kBlue), 0);
        QCOMPARE(countTinted(image, frameArea, kGreen), 0);
    }
}

void TestFocusCap::menuButton_data()
{
    QTest::addColumn<bool>("line");
    QTest::addColumn<bool>("locked");
    // Where the button lands: the frame's top-right corner moved by (50, 60), or the line's centre.
    QTest::addColumn<QRect>("button");
    // The menu's place (92, -8) moved by (50, 60) is (142, 52). For the line, the centre (70, 20)
    // less half the button's 16 gives (62, 12).
    QTest::newRow("frame") << false << false << QRect(142, 52, 16, 16);
    QTest::newRow("locked frame") << false << true << QRect(142, 52, 16, 16);
    QTest::newRow("line") << true << false << QRect(62, 12, 16, 16);
}

// The button shows the menu picture at each paint, the first (which reads it) and the later ones.
void TestFocusCap::menuButton()
{
    QFETCH(bool, line);
    QFETCH(bool, locked);
    QFETCH(QRect, button);
    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        // The expected picture is scaled into 16 by 16 with smoothing, because the pixels are
        // later compared exactly with those of the button.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawPixmap(picture.rect(), QPixmap(QStringLiteral(":/GraphicMenu.png")));
    }
    // Only fully opaque pixels are compared. The others blend with what lies below, which is
    // transparent here and grey in the painted frame.
    QList<QPoint> opaque;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(picture.pixel(x, y)) == 255)
                opaque.append(QPoint(x, y));
    // A missing resource gives a null pixmap that paints nothing. The list would then be empty,
    // and the loop below would pass without comparing a pixel.
    QVERIFY2(!opaque.isEmpty(), "the menu picture is missing from the resources");

    // paintFrame() releases the frame and the guard releases the object, so each pass builds both
    // anew.
    for (int paint = 0; paint < 3; ++paint) {
        QImage image;
        if (line) {
            QGraphicShapeBeeline *beeline = newLine(QPointF(20, 20), QPointF(120, 20));
            Releaser guard {beeline};
            beeline->setLock(locked);
            image = paintFrame(new QShapeFocusCap(beeline), QSize(160, 60), QPoint(0, 0));
        } else {
            IGraphicBase *g = boundRectangle();
            Releaser guard {g};
            g->setLock(locked);
            image = paintFrame(new QBaseFocusCap(g), QSize(220, 160), QPoint(50, 60));
        }
        for (const QPoint &p : std::as_const(opaque))
            QCOMPARE(image.pixel(button.topLeft() + p), picture.pixel(p));
    }
}

QTEST_MAIN(TestFocusCap)
#include "tst_focuscap.moc"
