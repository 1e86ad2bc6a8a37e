/*
 * Checks the geometry, hit testing, link handling, colour packing and storage of QGraphicBase
 * through a minimal subclass, Box. Table-driven tests take their rows from the function of the
 * same name ending in _data; the others build their objects inline. Geometry is compared with
 * hand-worked numbers or with pageOf, which computes the page position without using the class.
 * Storage tests hand a RecordingWBObject to save or read through tagIoParam, so that written
 * attributes can be looked up by name and damaged values can be planted. Objects are built afresh
 * inside each test function, so no test depends on another having run.
 */
#include "fakes/fakeresmgr.h"
#include "fakes/recordingwbobject.h"

#include "qbasefunctions.h"
#include "qgraphicbase.h"
#include "tagioparam.h"

#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The smallest concrete object: a rectangle in its own frame.
class Box : public QGraphicBase
{
public:
    explicit Box(const QRectF &rect = QRectF(0, 0, 100, 50)) { m_rectGraphic = rect; }
    QString getGraphicSubType() const override { return QStringLiteral("box"); }
    // Deletes the object itself, so it must not be called on the boxes in these tests, which live
    // on the stack.
    void release() override { delete this; }
    QRectF rect() const { return m_rectGraphic; }
    // Writes the factors straight into the member, so a test can set up values such as 0 or 1e7
    // without going through the scaling methods.
    void setScaleRate(QSizeF s) { m_sizeScale = s; }
};

// page(p) = t + c + R(angle) * (S * (p - c)), written out independently of the class.
QPointF pageOf(QPointF p, QPointF c, QPointF t, QSizeF s, float angle, bool hflip, bool vflip)
{
    // Flip and scale act first, relative to the centre and before the turn; turning first would
    // skew an object with unequal factors. Example: p (10, 20), c (70, 50), factors 2.5 and 0.4,
    // no turn: x = -60 * 2.5 = -150, y = -30 * 0.4 = -12, which gives the page point (-80, 38).
    const double x = (p.x() - c.x()) * s.width() * (hflip ? -1 : 1);
    const double y = (p.y() - c.y()) * s.height() * (vflip ? -1 : 1);
    // Uses the program's own constant, as the inverse mapping does. With an exact pi the expected
    // point would drift away from LP2GP, which is held to a far tighter tolerance than the
    // painter.
    const double rad = angle / QBaseFunctions::DegreesPerRadian;
    return QPointF(
        t.x() + c.x() + x * std::cos(rad) - y * std::sin(rad), t.y() + c.y() + x * std::sin(rad) + y * std::cos(rad));
}

// The tolerance is absolute and applies to each axis separately, so it also works around 0, where
// a relative comparison has no slack. A NaN coordinate makes the comparison false and fails the
// test.
bool near(QPointF a, QPointF b, double tolerance)
{
    return std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance;
}

} // namespace

// Qt Test finds the private slots through the meta object and runs them once per data row. A new
// test must be declared here as a slot, and each QFETCH must match a column of its _data function
// in name and type, or the test aborts at run time.
class TestGraphicBase : public QObject
{
    Q_OBJECT

private slots:
    void rotateWraps_data();
    void rotateWraps();
    void scaleByHandle_data();
    void scaleByHandle();
    void graphicBoundEdges();
    void rotateBound();
    void pageMapping_data();
    void pageMapping();
    void inverseMappingSurvivesZeroFactor();
    void scaleAtKeepsFixedPoint();
    void rotateAtTurnsCentreAboutPivot();
    void bearing_data();
    void bearing();
    void hyperlinkFlag();
    void hyperlinkFlagIsDrawn();
    void cloneBaseCopiesCommonState();
    void colourPacking_data();
    void colourPacking();
    void saveCommonPart();
    void saveLinkText_data();
    void saveLinkText();
    void readLink_data();
    void readLink();
    void readRepairsDamagedScale_data();
    void readRepairsDamagedScale();
    void readRepairsDamagedPlacement_data();
    void readRepairsDamagedPlacement();
    void extremeValuesConvertSafely();
    void clearedLinkDrawsNoFlag();
    void readMissingAttributes();
    void roundTrip();
};

// The sum of the turns is brought back below a full turn but keeps its sign: 350 + 350 = 700
// becomes 340, while -90 is not turned into 270. Both +360 and -360 must end at exactly 0.
void TestGraphicBase::rotateWraps_data()
{
    QTest::addColumn<QList<float>>("turns");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<float>("angle");
    QTest::newRow("two of 350") << QList<float> {350, 350} << false << 340.0f;
    QTest::newRow("exactly 360") << QList<float> {180, 180} << false << 0.0f;
    QTest::newRow("exactly -360") << QList<float> {-200, -160} << false << 0.0f;
    QTest::newRow("negative stays negative") << QList<float> {-90} << false << -90.0f;
    QTest::newRow("locked") << QList<float> {45} << true << 0.0f;
}

void TestGraphicBase::rotateWraps()
{
    QFETCH(QList<float>, turns);
    QFETCH(bool, locked);
    QFETCH(float, angle);
    Box box;
    box.setLock(locked);
    for (float t : turns)
        box.rotate(t);
    QCOMPARE(box.getRotateAngle(), angle);

    // The same turns about a pivot must leave the same angle: the pivot may change the position,
    // but wrapping and the lock have to behave alike in both methods.
    Box pivoted;
    pivoted.setLock(locked);
    for (float t : turns)
        pivoted.rotateAt(QPointF(0, 0), t);
    QCOMPARE(pivoted.getRotateAngle(), angle);
}

// A drag counts twice when the sides are free, since the object grows about its centre: 1 + 2 * 10
// / 100 = 1.2. With the aspect kept, the same drag gives 1 + 10 / 100 = 1.1 for both sides. A drag
// of -49.5 would give 1 - 99 / 100 = 0.01, so the factors stay as they were. A rectangle without
// width or height offers nothing to divide by and keeps its factors too.
void TestGraphicBase::scaleByHandle_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("regular");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QSizeF>("drag");
    QTest::addColumn<QSizeF>("factors");
    const QRectF r(0, 0, 100, 50);
    QTest::newRow("keep aspect") << r << true << false << QSizeF(10, 0) << QSizeF(1.1, 1.1);
    QTest::newRow("free") << r << false << false << QSizeF(10, 0) << QSizeF(1.2, 1.0);
    QTest::newRow("below the limit is refused") << r << false << false << QSizeF(-49.5, 0) << QSizeF(1, 1);
    QTest::newRow("locked") << r << false << true << QSizeF(10, 10) << QSizeF(1, 1);
    QTest::newRow("zero width") << QRectF(5, 5, 0, 50) << false << false << QSizeF(10, 10) << QSizeF(1, 1);
    QTest::newRow("zero height") << QRectF(5, 5, 50, 0) << true << false << QSizeF(10, 10) << QSizeF(1, 1);
}

void TestGraphicBase::scaleByHandle()
{
    QFETCH(QRectF, rect);
    QFETCH(bool, regular);
    QFETCH(bool, locked);
    QFETCH(QSizeF, drag);
    QFETCH(QSizeF, factors);
    Box box(rect);
    box.setScaleRegular(regular);
    box.setLock(locked);
    box.scale(drag);
    QVERIFY2(qAbs(box.getScaleRate().width() - factors.width()) < 1e-5,
        qPrintable(QString::number(box.getScaleRate().width())));
    QVERIFY2(qAbs(box.getScaleRate().height() - factors.height()) < 1e-5,
        qPrintable(QString::number(box.getScaleRate().height())));
    // A division by a zero side would show up here as infinity or NaN.
    QVERIFY(std::isfinite(box.getScaleRate().width()) && std::isfinite(box.getScaleRate().height()));
}

void TestGraphicBase::graphicBoundEdges()
{
    // No area: returned as it is, not even translated.
    Box thin(QRectF(10, 10, 0, 30));
    thin.translate(QPointF(100, 100));
    QCOMPARE(thin.getGraphicBound(), QRectF(10, 10, 0, 30));

    // A factor that makes a side exactly 0 leaves a side of 2.
    Box flat(QRectF(0, 0, 100, 50));
    flat.setScaleRate(QSizeF(1, 0));
    // Height 50 * 0 = 0 is replaced by 2. The top lies on the centre line, y = 25, and the
    // substitute height extends downwards from there, so the result is not centred on the object.
    QCOMPARE(flat.getGraphicBound(), QRectF(0, 25, 100, 2));

    Box moved(QRectF(0, 0, 100, 50));
    moved.translate(QPointF(10, 20));
    moved.scaleByRate(QSizeF(2, 2));
    // Scaling works about the translated centre: (50, 25) + (10, 20) = (60, 45). With the size
    // doubled to 200 x 100 the top left corner is (60 - 100, 45 - 50) = (-40, -5).
    QCOMPARE(moved.getGraphicBound(), QRectF(-40, -5, 200, 100));
}

// Without a turn both bounds agree. A quarter turn swaps the sides, 100 x 50 to 50 x 100, and
// leaves the centre at (50, 25). One unit of slack is allowed on sides and centre.
void TestGraphicBase::rotateBound()
{
    Box box(QRectF(0, 0, 100, 50));
    QCOMPARE(box.getRotateBound(), box.getGraphicBound());
    box.rotate(90);
    const QRectF r = box.getRotateBound();
    QVERIFY2(qAbs(r.width() - 50) <= 1 && qAbs(r.height() - 100) <= 1,
        qPrintable(QString("%1 x %2").arg(r.width()).arg(r.height())));
    QVERIFY(qAbs(r.center().x() - 50) <= 1 && qAbs(r.center().y() - 25) <= 1);
}

// The first rows vary one part of the transform at a time, so a failure points at that part; the
// last two combine them, which is where a wrong order of steps shows. The factors are unequal so
// that swapped axes are noticed.
void TestGraphicBase::pageMapping_data()
{
    QTest::addColumn<QPointF>("t");
    QTest::addColumn<QSizeF>("s");
    QTest::addColumn<float>("angle");
    QTest::addColumn<bool>("hflip");
    QTest::addColumn<bool>("vflip");
    QTest::newRow("identity") << QPointF() << QSizeF(1, 1) << 0.0f << false << false;
    QTest::newRow("translate") << QPointF(35, -12.5) << QSizeF(1, 1) << 0.0f << false << false;
    QTest::newRow("scale") << QPointF() << QSizeF(2.5, 0.4) << 0.0f << false << false;
    QTest::newRow("rotate") << QPointF() << QSizeF(1, 1) << 33.0f << false << false;
    QTest::newRow("flip h") << QPointF() << QSizeF(1, 1) << 0.0f << true << false;
    QTest::newRow("flip v") << QPointF() << QSizeF(1, 1) << 0.0f << false << true;
    QTest::newRow("all") << QPointF(-20, 44) << QSizeF(1.7, 0.6) << -123.0f << true << true;
    QTest::newRow("rotate scale flip") << QPointF(5, 5) << QSizeF(0.3, 3) << 271.5f << true << false;
}

void TestGraphicBase::pageMapping()
{
    QFETCH(QPointF, t);
    QFETCH(QSizeF, s);
    QFETCH(float, angle);
    QFETCH(bool, hflip);
    QFETCH(bool, vflip);
    Box box(QRectF(10, 20, 120, 60));
    box.translate(t);
    box.scaleByRate(s);
    box.rotate(angle);
    box.setHFlip(hflip);
    box.setVFlip(vflip);

    // The image only gives the painter a device to be active on; no pixel of it is looked at.
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    box.setGraphicsTransform(&painter);
    // The transform has to be fetched before end(), after which the painter no longer holds it.
    const QTransform drawn = painter.transform();
    painter.end();

    // The centre of the rectangle: (10 + 120 / 2, 20 + 60 / 2). The points below are two opposite
    // corners, this centre, one fractional point and one well outside, as the mapping must not
    // depend on the point being within the object.
    const QPointF c(70, 50);
    const QList<QPointF> points {{10, 20}, {130, 80}, {70, 50}, {33.3, 71.7}, {-50, 200}};
    for (const QPointF &p : points) {
        const QPointF page = pageOf(p, c, t, s, angle, hflip, vflip);
        // What is drawn lies where hit tests look for it.
        // The painter turns by exact degrees, the inverse by the program's own pi: a small drift.
        QVERIFY2(near(drawn.map(p), page, 0.1), qPrintable(QString("draw %1,%2").arg(p.x()).arg(p.y())));
        // Going back divides by the factors, so a small page error grows by 1 / factor. The
        // tolerance follows the smaller one: with 0.3 it is 1e-3 / 0.3, about 0.0033.
        QVERIFY2(near(box.LP2GP(page), p, 1e-3 * qMax(1.0, 1 / qMin(s.width(), s.height()))),
            qPrintable(QString("LP2GP %1,%2").arg(p.x()).arg(p.y())));
    }
}

// The inverse would divide by the factor. With a width factor of 0 there is no true answer, so the
// test asks for finite coordinates and not for a certain point.
void TestGraphicBase::inverseMappingSurvivesZeroFactor()
{
    Box box;
    box.scaleByRate(QSizeF(0, 1));
    const QPointF q = box.LP2GP(QPointF(30, 30));
    QVERIFY(std::isfinite(q.x()) && std::isfinite(q.y()));
}

// Scaling alone works about the centre, here (60, 35), and would move the top left corner to (60 -
// 100, 35 - 75) = (-40, -40). scaleAt therefore has to adjust the translation as well, so that the
// given page point stays put.
void TestGraphicBase::scaleAtKeepsFixedPoint()
{
    Box box(QRectF(0, 0, 100, 50));
    box.translate(QPointF(10, 10));
    const QPointF fixed(10, 10); // the page position of the object's top left corner
    box.scaleAt(fixed, QSizeF(2, 3));
    QVERIFY(near(box.getGraphicBound().topLeft(), fixed, 1e-3));
    QCOMPARE(box.getScaleRate(), QSizeF(2, 3));

    // A factor that falls below the limit is raised to 0.02 here, whereas scale() leaves the old
    // factors alone. The comparison is made in float because 0.02 has no exact binary form.
    box.scaleAt(fixed, QSizeF(0.001, 1));
    QCOMPARE(float(box.getScaleRate().width()), 0.02f);
}

// A turn about a pivot has two results that must fit together: the object's own angle grows by 90,
// and its centre travels round the pivot, which here amounts to a translation by (100, -100).
void TestGraphicBase::rotateAtTurnsCentreAboutPivot()
{
    Box box(QRectF(0, 0, 20, 20)); // centre (10, 10)
    box.rotateAt(QPointF(110, 10), 90);
    QCOMPARE(box.getRotateAngle(), 90.0f);
    // A quarter turn clockwise on screen about (110, 10) takes (10, 10) to (110, -90).
    QVERIFY(near(box.getGraphicBound().center(), QPointF(110, -90), 0.05));
}

// Bearings start at 0 for up and grow clockwise, with y pointing down. The diagonals are 90 or 270
// plus or minus 45.00133 and not 45, because the program's own pi is slightly off. The test pins
// that drift: an exact pi would miss these values by 0.00133, more than the 1e-4 allowed. Two
// equal points have no direction and count as "right".
void TestGraphicBase::bearing_data()
{
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<float>("angle");
    QTest::newRow("right") << QPointF(10, 0) << 90.0f;
    QTest::newRow("up") << QPointF(0, -10) << 0.0f;
    QTest::newRow("down") << QPointF(0, 10) << 180.0f;
    QTest::newRow("left") << QPointF(-10, 0) << 270.0f;
    QTest::newRow("same point") << QPointF(0, 0) << 90.0f;
    QTest::newRow("up right") << QPointF(10, -10) << 44.99867f;
    QTest::newRow("down right") << QPointF(10, 10) << 135.00133f;
    QTest::newRow("down left") << QPointF(-10, 10) << 224.99867f;
    QTest::newRow("up left") << QPointF(-10, -10) << 315.00133f;
}

void TestGraphicBase::bearing()
{
    QFETCH(QPointF, to);
    QFETCH(float, angle);
    QVERIFY2(qAbs(QBaseFunctions::getRotateAngle(QPointF(0, 0), to) - angle) < 1e-4,
        qPrintable(QString::number(QBaseFunctions::getRotateAngle(QPointF(0, 0), to), 'f', 6)));
}

void TestGraphicBase::hyperlinkFlag()
{
    Box box(QRectF(0, 0, 100, 50));
    // A null argument is allowed and merely asks whether there is a link.
    QCOMPARE(box.getHyperlink(nullptr), false);
    // The point lies within the rectangle, yet the result is 0: the base class reports no hit on
    // the body.
    QCOMPARE(box.hittest(QPointF(5, 40)), 0);

    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://example.org";
    link.nArea = 0;
    QVERIFY(box.setHyperlink(&link));
    // Icon at (2, 34) 16 x 16; the hit square is 20 x 20.
    QCOMPARE(box.hitTestHyperlink(QPointF(3, 35)), 6);
    // The hit square runs from x = 2 to 22, so 21 still counts although the icon itself ends at
    // 18, and 23 no longer does.
    QCOMPARE(box.hitTestHyperlink(QPointF(21, 40)), 6);
    QCOMPARE(box.hitTestHyperlink(QPointF(23, 40)), 0);
    QCOMPARE(box.hittest(QPointF(3, 35)), 6);

    // Area 0 shows the flag and area 1 does not, so the same point stops answering while the link
    // itself remains.
    link.nArea = 1;
    box.setHyperlink(&link);
    QCOMPARE(box.hitTestHyperlink(QPointF(3, 35)), 0);

    // A cleared link: kind 0, no target, and no flag left behind.
    box.setHyperlink(nullptr);
    tagHyperlink out;
    // Clearing is not the same as never having had a link: the object still answers true and hands
    // out an empty link, unlike the fresh box at the start of this test.
    QVERIFY(box.getHyperlink(&out));
    QCOMPARE(out.nKind, 0);
    QVERIFY(out.strTarget.isEmpty());
    QCOMPARE(box.hitTestHyperlink(QPointF(3, 35)), 0);
}

void TestGraphicBase::hyperlinkFlagIsDrawn()
{
    // Checked first, so that a resource not built into the test is told apart from a flag that is
    // not drawn.
    QVERIFY(!QGraphicBase::resourceImage(":/HyperICON.png").isNull());
    QVERIFY(!QGraphicBase::resourceImage(":/GraphicMenu.png").isNull());

    Box box(QRectF(0, 0, 100, 50));
    tagHyperlink link;
    link.nKind = 2;
    link.strTarget = "page://3";
    box.setHyperlink(&link);

    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content. Without the fill, leftover pixels would be counted as
    // drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    box.draw(&painter, nullptr, true);
    painter.end();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)))
                (QRect(2, 34, 16, 16).contains(x, y) ? inside : outside)++;
    // A visible pixel is one with any alpha. Some must lie in the icon's square at the bottom
    // left, 50 - 16 = 34 from the top, and none elsewhere, since the base class draws no body of
    // its own.
    QVERIFY(inside > 0);
    QCOMPARE(outside, 0);
}

void TestGraphicBase::cloneBaseCopiesCommonState()
{
    Box box(QRectF(1, 2, 30, 40));
    box.setGraphicID(7);
    box.setHFlip(true);
    box.translate(QPointF(3, 4));
    box.scaleByRate(QSizeF(2, 3));
    box.rotate(15);
    // The lock follows the turn, because a locked object ignores rotate. The link is set
    // afterwards and must still arrive in the clone, so the lock does not hold back links.
    box.setLock(true);
    box.setInReplayMode(true);
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://a";
    box.setHyperlink(&link);

    Box copy;
    box.cloneBase(&copy);
    QCOMPARE(copy.getGraphicID(), 7);
    QCOMPARE(copy.rect(), QRectF(1, 2, 30, 40));
    QVERIFY(copy.isLock() && copy.isHFlip() && !copy.isVFlip());
    QCOMPARE(copy.getTranslate(), QPointF(3, 4));
    QCOMPARE(copy.getScaleRate(), QSizeF(2, 3));
    QCOMPARE(copy.getRotateAngle(), 15.0f);

    // The link is the clone's own.
    link.strTarget = "http://b";
    box.setHyperlink(&link);
    tagHyperlink out;
    QVERIFY(copy.getHyperlink(&out));
    QCOMPARE(out.strTarget, QString("http://a"));
}

// The packed value is the 32-bit number alpha, red, green, blue read as a signed int, so an alpha
// of 128 or more makes it negative. Opaque black is 0xff000000 - 2^32 = -16777216. The column is
// 64 bits wide because the unsigned value does not fit an int.
void TestGraphicBase::colourPacking_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<qint64>("packed");
    QTest::newRow("half blue") << QColor(0, 0, 255, 128) << qint64(128) * (1 << 24) + 255 - (qint64(1) << 32);
    QTest::newRow("opaque black") << QColor(0, 0, 0, 255) << qint64(0xff000000) - (qint64(1) << 32);
    QTest::newRow("transparent white") << QColor(255, 255, 255, 0) << qint64(0x00ffffff);
    // 0xc4653601 is -999999999, the answer for "not supported": its alpha becomes 197.
    QTest::newRow("would read as not supported") << QColor(101, 54, 1, 196) << qint64(0xc5653601) - (qint64(1) << 32);
}

void TestGraphicBase::colourPacking()
{
    QFETCH(QColor, colour);
    QFETCH(qint64, packed);
    const int value = QGraphicBase::packColor(colour);
    QCOMPARE(qint64(value), packed);
    QVERIFY(value != IGraphicBase::NotSupported);
    // Unpacking takes red, green and blue from the value but keeps the alpha of the colour passed
    // in, here 77. The masks remove the alpha byte before comparing.
    const QColor back = QGraphicBase::colorWithRgb(QColor(9, 9, 9, 77), value);
    QCOMPARE(back.rgb() & 0xffffff, colour.rgb() & 0xffffff);
    QCOMPARE(back.alpha(), 77);
}

void TestGraphicBase::saveCommonPart()
{
    Box box(QRectF(10, 20, 300, 150));
    box.setGraphicID(12);
    box.translate(QPointF(5.5, -3));
    box.scaleByRate(QSizeF(1.5, 2));
    box.rotate(30);
    box.setHFlip(true);
    box.setScaleRegular(false);
    box.setLock(true);

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(box.save(&io));
    // Pins the order of the calls as well as the set of them. The object has no link, so no
    // shortcut attribute may appear.
    QCOMPARE(element.calls(),
        QStringList({"setClass:class", "setgid:gid", "setBound:bound", "setTransform", "setScaleRule:zoom-rule",
            "setLocked:locked"}));
    QCOMPARE(element.value("class").toString(), QString("box"));
    QCOMPARE(element.value("gid").toInt(), 12);
    QCOMPARE(element.value("bound").toRectF(), QRectF(10, 20, 300, 150));
    const RecordingWBObject::Transform t = element.transform();
    QCOMPARE(t.translate, QPointF(5.5, -3));
    // There is no separate attribute for a flip: it is stored as the sign of the factor, so a
    // horizontal flip turns 1.5 into -1.5.
    QCOMPARE(t.scale, QSizeF(-1.5, 2));
    QCOMPARE(t.angle, 30.0f);
    // The centre is stored in page coordinates: (10 + 150, 20 + 75) = (160, 95), moved by (5.5,
    // -3).
    QCOMPARE(t.centre, QPointF(165.5, 92));
    QCOMPARE(element.value("zoom-rule").toInt(), 0);
    QCOMPARE(element.value("locked").toInt(), 1);

    // Without an element to write to, or without any parameter block, save must report failure and
    // not go through a null pointer.
    tagIoParam none;
    QVERIFY(!box.save(&none));
    QVERIFY(!box.save(nullptr));
}

void TestGraphicBase::saveLinkText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text"); // empty: nothing written
    QTest::newRow("attachment") << 4 << "attachment://attachments/notes.odt"
                                << "attachment://notes.odt";
    QTest::newRow("file without scheme") << 3 << "/home/t/a.pdf"
                                         << "file:///home/t/a.pdf";
    QTest::newRow("file with scheme") << 3 << "file:///home/t/a.pdf"
                                      << "file:///home/t/a.pdf";
    QTest::newRow("page") << 2 << "page://4"
                          << "page://4";
    QTest::newRow("page without target") << 2 << ""
                                         << "";
    QTest::newRow("web") << 1 << "http://example.org"
                         << "http://example.org";
    QTest::newRow("kept link of no kind") << 0 << "ftp://files.example.org/a.pdf"
                                          << "ftp://files.example.org/a.pdf";
}

void TestGraphicBase::saveLinkText()
{
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QString, text);
    Box box;
    tagHyperlink link;
    link.nKind = kind;
    link.strTarget = target;
    link.nArea = 1;
    box.setHyperlink(&link);
    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    box.save(&io);
    // Text and area are written together or not at all; a link without target leaves no trace in
    // the element.
    QCOMPARE(element.has("shortcut"), !text.isEmpty());
    QCOMPARE(element.has("shortcutarea"), !text.isEmpty());
    if (!text.isEmpty()) {
        QCOMPARE(element.value("shortcut").toString(), text);
        QCOMPARE(element.value("shortcutarea").toInt(), 1);
    }
}

void TestGraphicBase::readLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("registered"); // the file handed to the registry, if any
    QTest::newRow("attachment") << "attachment://notes.odt" << 4 << "attachment://attachments/notes.odt"
                                << "/work/doc/attachments/notes.odt";
    // Links not followed are kept word for word, as links of no kind.
    QTest::newRow("attachment climbing out") << "attachment://../../etc/passwd" << 0 << "attachment://../../etc/passwd"
                                             << "";
    QTest::newRow("attachment with folder") << "attachment://sub/notes.odt" << 0 << "attachment://sub/notes.odt"
                                            << "";
    QTest::newRow("attachment with backslash") << "attachment://..\\x" << 0 << "attachment://..\\x"
                                               << "";
    QTest::newRow("attachment without name") << "attachment://" << 0 << "attachment://"
                                             << "";
    QTest::newRow("file") << "file:///home/t/a.pdf" << 3 << "/home/t/a.pdf"
                          << "";
    // A scheme counts only at the start and only once: anything else is a link of no kind.
    QTest::newRow("file, crafted double prefix") << "fifile://le:///usr/bin" << 0 << "fifile://le:///usr/bin"
                                                 << "";
    QTest::newRow("file, nested prefixes") << "fifilfile://e://le:///a" << 0 << "fifilfile://e://le:///a"
                                           << "";
    QTest::newRow("file, two paths on two lines") << "file:///a\nfile:///b" << 0 << "file:///a\nfile:///b"
                                                  << "";
    QTest::newRow("attachment word inside a name") << "xattachment://secret.png" << 0 << "xattachment://secret.png"
                                                   << "";
    QTest::newRow("page word inside a name") << "xpage://4" << 0 << "xpage://4"
                                             << "";
    QTest::newRow("page") << "page://4" << 2 << "page://4"
                          << "";
    QTest::newRow("web") << "http://example.org/x" << 1 << "http://example.org/x"
                         << "";
    // The link command stores secure addresses as web links; reading one back must keep it.
    QTest::newRow("secure web") << "https://example.org/x" << 1 << "https://example.org/x"
                                << "";
    QTest::newRow("no scheme") << "mailto:a@b" << 0 << "mailto:a@b"
                               << "";
    QTest::newRow("other scheme") << "ftp://files.example.org/a.pdf" << 0 << "ftp://files.example.org/a.pdf"
                                  << "";
    QTest::newRow("web word inside another scheme") << "ftp://a/?u=http://b" << 0 << "ftp://a/?u=http://b"
                                                    << "";
    QTest::newRow("file, relative") << "file://a.pdf" << 0 << "file://a.pdf"
                                    << "";
}

void TestGraphicBase::readLink()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QString, registered);
    RecordingWBObject element;
    element.set("shortcut", text);
    element.set("shortcutarea", 1);
    FakeResMgr registry;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    io.pResMgr = &registry;
    io.strTempPath = "/work/doc";
    // ignoreMessage also demands the message: the test fails if the warning does not come. It is
    // expected just for texts that start with the attachment scheme but were refused.
    if (text.startsWith("attachment://") && kind == 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no plain file"));

    Box box;
    QVERIFY(box.read(&io));
    tagHyperlink link;
    QVERIFY(box.getHyperlink(&link));
    QCOMPARE(link.nKind, kind);
    QCOMPARE(link.strTarget, target);
    QCOMPARE(link.nArea, 1);
    // A refused attachment must not reach the registry at all, and an accepted one must be
    // registered exactly once, as an attachment.
    if (registered.isEmpty()) {
        QVERIFY(registry.queries().isEmpty());
    } else {
        QCOMPARE(registry.queries().size(), 1);
        QCOMPARE(registry.queries().first().file, registered);
        QCOMPARE(registry.queries().first().type, RES_ATTACHMENT);
    }
}

// Width and height are repaired separately: (0, 2) becomes (1, 2) and keeps the usable half. The
// factor 0.01 is accepted although scaleAt stops at 0.02; that limit belongs to editing, and
// applying it on reading would change stored drawings.
void TestGraphicBase::readRepairsDamagedScale_data()
{
    QTest::addColumn<QSizeF>("stored");
    QTest::addColumn<QSizeF>("read");
    QTest::addColumn<bool>("warns");
    QTest::newRow("zero") << QSizeF(0, 2) << QSizeF(1, 2) << true;
    QTest::newRow("not a number") << QSizeF(std::nan(""), 1) << QSizeF(1, 1) << true;
    QTest::newRow("infinite") << QSizeF(1.5, INFINITY) << QSizeF(1.5, 1) << true;
    QTest::newRow("small but valid") << QSizeF(0.01, 0.02) << QSizeF(0.01, 0.02) << false;
}

void TestGraphicBase::readRepairsDamagedScale()
{
    QFETCH(QSizeF, stored);
    QFETCH(QSizeF, read);
    QFETCH(bool, warns);
    RecordingWBObject element;
    RecordingWBObject::Transform t;
    t.scale = stored;
    element.setTransformRaw(t);
    element.setBound(QRectF(0, 0, 100, 50));
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged scale factor"));
    Box box;
    QVERIFY(box.read(&io));
    QCOMPARE(box.getScaleRate(), read);
    const QRectF bound = box.getGraphicBound();
    QVERIFY(std::isfinite(bound.width()) && std::isfinite(bound.height()));
}

// The limit is 1e7 in size, inclusive: 2e7 and 1e8 are refused, while the last row holds 1e7
// throughout and must come back untouched and without a warning. A damaged bound or translation is
// replaced as a whole, by an empty rectangle or (0, 0), an angle by 0, and a factor by 1 for its
// own axis only. Each damaged row spoils one value, so that the others are seen to survive.
void TestGraphicBase::readRepairsDamagedPlacement_data()
{
    QTest::addColumn<QRectF>("bound");
    QTest::addColumn<QPointF>("translate");
    QTest::addColumn<float>("angle");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QRectF>("readBound");
    QTest::addColumn<QPointF>("readTranslate");
    QTest::addColumn<float>("readAngle");
    QTest::addColumn<QSizeF>("readScale");

    const QRectF r(10, 20, 100, 50);
    const QPointF t(5, 6);
    QTest::newRow("bound not a number") << QRectF(qQNaN(), 20, 100, 50) << t << 30.0f << QSizeF(2, 2) << "bound"
                                        << QRectF() << t << 30.0f << QSizeF(2, 2);
    QTest::newRow("bound beyond any page")
        << QRectF(10, 20, 2e7, 50) << t << 30.0f << QSizeF(2, 2) << "bound" << QRectF() << t << 30.0f << QSizeF(2, 2);
    QTest::newRow("translation beyond float")
        << r << QPointF(5, qInf()) << 30.0f << QSizeF(2, 2) << "translation" << r << QPointF() << 30.0f << QSizeF(2, 2);
    QTest::newRow("angle not a number") << r << t << float(qQNaN()) << QSizeF(2, 2) << "angle" << r << t << 0.0f
                                        << QSizeF(2, 2);
    QTest::newRow("scale beyond any page")
        << r << t << 30.0f << QSizeF(2, 1e8) << "scale factor" << r << t << 30.0f << QSizeF(2, 1);
    QTest::newRow("everything at the largest value")
        << QRectF(-1e7, -1e7, 1e7, 1e7) << QPointF(1e7, -1e7) << 1e7f << QSizeF(1e7, 1e7) << QString()
        << QRectF(-1e7, -1e7, 1e7, 1e7) << QPointF(1e7, -1e7) << 1e7f << QSizeF(1e7, 1e7);
}

// A placement no page can hold is repaired to a neutral value, with a warning; the object is
// kept and can be drawn, hit and have its link flag placed.
void TestGraphicBase::readRepairsDamagedPlacement()
{
    QFETCH(QRectF, bound);
    QFETCH(QPointF, translate);
    QFETCH(float, angle);
    QFETCH(QSizeF, scale);
    QFETCH(QString, warning);
    QFETCH(QRectF, readBound);
    QFETCH(QPointF, readTranslate);
    QFETCH(float, readAngle);
    QFETCH(QSizeF, readScale);

    RecordingWBObject element;
    RecordingWBObject::Transform t;
    t.translate = translate;
    t.scale = scale;
    t.angle = angle;
    element.setTransformRaw(t);
    element.set("bound", bound);
    element.set("shortcut", QStringLiteral("http://example.org"));
    // Area 0 shows the flag, so drawing and hit testing below also have to work out its place from
    // the repaired values.
    element.set("shortcutarea", 0);
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged " + warning + " in object"));
    Box box;
    QVERIFY(box.read(&io));
    QCOMPARE(box.rect(), readBound);
    QCOMPARE(box.getTranslate(), readTranslate);
    QCOMPARE(box.getRotateAngle(), readAngle);
    QCOMPARE(box.getScaleRate(), readScale);

    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Neither the picture nor the hit result is compared; the calls just have to get through with
    // these values.
    box.draw(&painter, nullptr, true);
    painter.end();
    box.hittest(QPointF(10, 10));
}

// Conversions of values far beyond the int range are clamped, NaN reads as 0.
void TestGraphicBase::extremeValuesConvertSafely()
{
    // In C++, converting a double outside the int range is undefined, so the clamp has to come
    // before the conversion. Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives
    // -2, not -3.
    QCOMPARE(QGraphicBase::roundHalfUp(1e20), std::numeric_limits<int>::max());
    QCOMPARE(QGraphicBase::roundHalfUp(-1e20), std::numeric_limits<int>::min());
    QCOMPARE(QGraphicBase::roundHalfUp(qQNaN()), 0);
    QCOMPARE(QGraphicBase::roundHalfUp(-2.5), -2);
    QCOMPARE(QGraphicBase::roundHalfUp(2.5), 3);

    // A link flag of an object scaled far beyond the page: placed, not undefined.
    Box box(QRectF(0, 0, 1e7, 1e7));
    // Each side becomes 1e7 * 1e7 = 1e14, far more than an int can hold.
    box.setScaleRate(QSizeF(1e7, 1e7));
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://example.org";
    link.nArea = 0;
    box.setHyperlink(&link);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    box.drawHyperlinkFlag(&painter);
    painter.end();
    QCOMPARE(box.hitTestHyperlink(QPointF(1e20, 1e20)), 0);
}

// Clearing a link that showed its flag leaves no flag: the cleared link takes area 1.
void TestGraphicBase::clearedLinkDrawsNoFlag()
{
    Box box(QRectF(0, 0, 100, 50));
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://example.org";
    link.nArea = 0;
    box.setHyperlink(&link);
    box.setHyperlink(nullptr);
    tagHyperlink out;
    QVERIFY(box.getHyperlink(&out));
    QCOMPARE(out.nArea, 1);

    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    box.draw(&painter, nullptr, true);
    painter.end();
    // The reference is filled in the same way and never drawn on, so a single stray pixel makes
    // the images differ.
    QImage blank(120, 60, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    QCOMPARE(image, blank);
}

// Reading replaces the old state and does not merge with it: the id 3 and the rectangle set
// beforehand give way to 0 and an empty rectangle. A missing zoom rule reads as "not regular",
// although a new object starts out regular. Missing factors read as 1, not 0, which would leave
// the object without size.
void TestGraphicBase::readMissingAttributes()
{
    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    Box box(QRectF(1, 1, 5, 5));
    box.setGraphicID(3);
    box.setLock(false);
    QVERIFY(box.read(&io));
    QCOMPARE(box.getGraphicID(), 0);
    QCOMPARE(box.rect(), QRectF(0, 0, 0, 0));
    QVERIFY(!box.isScaleRegular());
    QVERIFY(!box.isLock());
    QVERIFY(!box.getHyperlink(nullptr));
    QCOMPARE(box.getScaleRate(), QSizeF(1, 1));

    tagIoParam none;
    QVERIFY(!box.read(&none));
}

// Saves one object and reads it into a fresh one. The vertical flip travels as the sign of the
// factor and has to be split again into a positive 0.75 and the flag. The translation is rounded,
// 5.123 to 5.12 and -3.456 to -3.46, while the rectangle keeps its fractions.
void TestGraphicBase::roundTrip()
{
    Box box(QRectF(10.25, 20.5, 300, 150));
    box.setGraphicID(4);
    box.translate(QPointF(5.123, -3.456));
    box.scaleByRate(QSizeF(1.5, 0.75));
    box.rotate(-47.5);
    box.setVFlip(true);
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://example.org";
    link.nArea = 1;
    box.setHyperlink(&link);

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(box.save(&io));
    Box back;
    QVERIFY(back.read(&io));
    QCOMPARE(back.getGraphicID(), 4);
    QCOMPARE(back.rect(), QRectF(10.25, 20.5, 300, 150));
    QVERIFY(near(back.getTranslate(), QPointF(5.12, -3.46), 1e-6)); // two decimals are kept
    QCOMPARE(back.getScaleRate(), QSizeF(1.5, 0.75));
    QCOMPARE(back.getRotateAngle(), -47.5f);
    QVERIFY(!back.isHFlip() && back.isVFlip());
    // Never set in this test, so it checks that the default, regular scaling, is written out; a
    // missing attribute would read as false.
    QVERIFY(back.isScaleRegular());
    tagHyperlink out;
    QVERIFY(back.getHyperlink(&out));
    QCOMPARE(out.nKind, 1);
    QCOMPARE(out.strTarget, link.strTarget);
    QCOMPARE(out.nArea, 1);
}

// The macro supplies main() and the application object. As the test class is declared in a source
// file, the moc output has to be included after it, or its meta object is missing when linking.
QTEST_MAIN(TestGraphicBase)
#include "tst_graphicbase.moc"
