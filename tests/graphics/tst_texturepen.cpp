// The texture pen: textured strokes with and without border, the file it names, and how a
// stored reference to that file is trusted.
#include "fakes/fakeresmgr.h"
#include "fakes/paintimage.h"
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"
#include "fakes/wanderingstroke.h"

#include "qgparam.h"
#include "qgraphictexturepen.h"
#include "tagioparam.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

#include <sys/stat.h>

namespace {

using PenPtr = std::unique_ptr<QGraphicTexturePen, ReleaseGraphic>;

const QColor Border(255, 0, 0);

// Texture pixels are pure green or pure blue, never the border colour or white.
QImage checker()
{
    // The squares are 4 pixels wide and the picture repeats after 8: (0, 0) is green, (4, 0) is
    // blue and (4, 4) is green again.
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixelColor(x, y, ((x / 4 + y / 4) % 2) ? QColor(0, 0, 255) : QColor(0, 255, 0));
    return image;
}

// The match is exact, so a pixel blended at an antialiased edge counts as neither texture nor
// border.
bool isTexture(const QColor &c)
{
    return c == QColor(0, 0, 255) || c == QColor(0, 255, 0);
}

// The texture path goes into the record unchecked, which lets the tests build pens whose file does
// not exist. The record's colour is the border colour, and it also paints the whole stroke when
// there is no texture.
PenPtr makePen(bool border, float width, const QString &texture)
{
    PenPtr pen(new QGraphicTexturePen);
    tagTexturePen record;
    record.bBorder = border;
    record.pen.fWidth = width;
    record.pen.color = Border;
    record.strTexture = texture;
    QGParam param(&record);
    pen->init(param);
    return pen;
}

// Sends one stroke through the mouse calls in the order press, move, release. The list must hold
// at least one point. With a single point the loop does not run, and press and release at the same
// place make a dot. With more, the last point arrives twice, as a move and as the release.
void drawStroke(IGraphicBase *pen, const QList<QPointF> &points)
{
    pen->mousePress(points.first());
    for (int i = 1; i < points.size(); ++i)
        pen->mouseMove(points[i]);
    pen->mouseRelease(points.last());
}

// Textured and plain pixels down the column x from y0 to y1.
std::pair<int, int> countColumn(const QImage &image, int x, int y0, int y1)
{
    // Both ends of the range are included. White pixels add to neither count, so in a plain
    // drawing the sum of the two is the painted height of the stroke.
    int textured = 0, plain = 0;
    for (int y = y0; y <= y1; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (isTexture(c))
            ++textured;
        else if (c == Border)
            ++plain;
    }
    return {textured, plain};
}

} // namespace

// Tests the pen through its public calls, with a recording element in place of the document's node
// and a fake registry in place of the resource manager. Paths and files are shared through one
// temporary folder, which initTestCase fills before the tests run; each test makes its own pens.
class TestTexturePen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void initAndProperties();
    void coreWidths_data();
    void coreWidths();
    void dots_data();
    void dots();
    void strokesShareOnePattern();
    void drawWithClipLeavesPainterAsItWas();
    void liveDrawingChangesOnlyTheNewestSegment();
    void liveInkIsTheWholeStrokeClipped_data();
    void liveInkIsTheWholeStrokeClipped();
    void pathRequests();
    void saveAndRead();
    void storedReferences_data();
    void storedReferences();
    void registerOnRead();
    void damagedElement();

private:
    // This copy lies beside the "work" folder, not in it. Tests that read a stored page use that
    // to tell a refused file from an accepted one.
    QString texturePath() const { return m_dir.path() + "/brick.png"; }
    QTemporaryDir m_dir;
};

void TestTexturePen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(checker().save(texturePath()));
    // The same picture is stored a second time below "work/images", the place that relative
    // references such as "images/brick.png" resolve to.
    QDir().mkpath(m_dir.path() + "/work/images");
    QVERIFY(checker().save(m_dir.path() + "/work/images/brick.png"));
    // A fifo has an ordinary name inside the accepted folder, so the location check alone would
    // let it through. Opening one for reading normally blocks until a writer appears.
    QVERIFY(::mkfifo(QFile::encodeName(m_dir.path() + "/work/images/fifo.png").constData(), 0600) == 0);
}

void TestTexturePen::initAndProperties()
{
    PenPtr fresh(new QGraphicTexturePen);
    QCOMPARE(fresh->getGraphicSubType(), QString("Texturepen"));
    QCOMPARE(fresh->getGraphicType(), QString("pen"));
    QCOMPARE(fresh->getCanModifyItems(), 67);
    QCOMPARE(fresh->getPenWidth(), 15.0f);
    QCOMPARE(fresh->getPenColor(), QColor("yellow"));

    PenPtr plain = makePen(false, 9, texturePath());
    // 67 and 65 differ by the bit of value 2, which is set only while the pen has a border.
    QCOMPARE(plain->getCanModifyItems(), 65); // without a border the colour shows nowhere
    QCOMPARE(makePen(true, 9, texturePath())->getCanModifyItems(), 67);

    PenPtr pen = makePen(true, 9, texturePath());
    drawStroke(pen.get(), {QPointF(20, 20), QPointF(60, 20)});
    // The stroke runs from (20, 20) to (60, 20). Growing it by 9 + 2 = 11 on each side gives the
    // corner (9, 9), a width of 40 + 22 = 62 and a height of 22.
    QCOMPARE(pen->getGraphicBound(), QRectF(9, 9, 62, 22)); // grown by width + 2
    pen->setPenWidth(4);
    QCOMPARE(pen->getPenWidth(), 4.0f);
    // A new width changes the bound of strokes already drawn: 4 + 2 = 6 on each side gives (14,
    // 14) and 52 by 12.
    QCOMPARE(pen->getGraphicBound(), QRectF(14, 14, 52, 12));
    pen->setPenColor(QColor(1, 2, 3));
    QCOMPARE(pen->getPenColor(), QColor(1, 2, 3));
    // modifyGraphicProp returns the value it replaces, here the width 4 set above, so a caller can
    // put it back.
    QCOMPARE(pen->modifyGraphicProp("stroke-width", 7), 4);
    QCOMPARE(pen->getPenWidth(), 7.0f);
    // The old colour comes back as a 32-bit ARGB number with alpha 255 in the top byte. The new
    // one is given without alpha and still reads back as opaque green.
    QCOMPARE(pen->modifyGraphicProp("stroke", 0x00ff00), int(255u << 24 | 0x010203u));
    QCOMPARE(pen->getPenColor(), QColor(0, 255, 0));
    QCOMPARE(pen->modifyGraphicProp("opacity", 1), IGraphicBase::NotSupported);

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(pen->save(&io));
    QCOMPARE(element.value("stroke").value<QColor>(), QColor(0, 255, 0));
    QCOMPARE(element.value("stroke-width").toFloat(), 7.0f);

    // The clone is taken after the changes, so it must carry the new width 7 and not the 9 the pen
    // was made with. It belongs to the caller, which is why it goes straight into an owning
    // pointer.
    PenPtr copy(static_cast<QGraphicTexturePen *>(pen->clone()));
    QCOMPARE(copy->getPenWidth(), 7.0f);
    QCOMPARE(copy->getCanModifyItems(), 67);
    QString path;
    copy->invoke(85, &path, 0);
    QCOMPARE(path, texturePath());
}

void TestTexturePen::coreWidths_data()
{
    QTest::addColumn<bool>("border");
    QTest::addColumn<float>("width");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<int>("textured");
    QTest::addColumn<int>("plain");
    // The border takes 2 pixels on each side, so the core is the width less 4: 15 gives 11
    // textured and 4 plain. At width 3 that would be negative, and the core is held at 1, leaving
    // 2 plain.
    QTest::newRow("border 15: core 11") << true << 15.0f << true << 11 << 4;
    QTest::newRow("border 3: core 1") << true << 3.0f << true << 1 << 2;
    QTest::newRow("border 6: core 2") << true << 6.0f << true << 2 << 4;
    QTest::newRow("no border") << false << 15.0f << true << 15 << 0;
    // Without a readable texture the full width is painted in the pen's colour, whether a border
    // was asked for or not.
    QTest::newRow("no border, no file") << false << 15.0f << false << 0 << 15;
    QTest::newRow("border, no file") << true << 15.0f << false << 0 << 15;
}

void TestTexturePen::coreWidths()
{
    QFETCH(bool, border);
    QFETCH(float, width);
    QFETCH(bool, withFile);
    QFETCH(int, textured);
    QFETCH(int, plain);
    PenPtr pen = makePen(border, width, withFile ? texturePath() : m_dir.path() + "/none.png");
    // Column 50 is far from both ends of the stroke, so round or square caps cannot change the
    // count. At width 15 the stroke covers about y 43 to 57, well inside the counted range 20 to
    // 80.
    drawStroke(pen.get(), {QPointF(10, 50), QPointF(90, 50)});
    const QImage image = paintObject(pen.get(), 100, 100);
    QCOMPARE(countColumn(image, 50, 20, 80), std::make_pair(textured, plain));
}

void TestTexturePen::dots_data()
{
    // A dot without a file differs from a stroke without one: the stroke is filled with the pen's
    // colour, while the dot is an outline with nothing inside.
    QTest::addColumn<bool>("border");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("texturedInside");
    QTest::addColumn<bool>("outline");
    QTest::newRow("textured") << false << true << true << false;
    QTest::newRow("framed") << true << true << true << true;
    QTest::newRow("no file: an outline") << false << false << false << true;
}

void TestTexturePen::dots()
{
    QFETCH(bool, border);
    QFETCH(bool, withFile);
    QFETCH(bool, texturedInside);
    QFETCH(bool, outline);
    PenPtr pen = makePen(border, 20, withFile ? texturePath() : QString());
    drawStroke(pen.get(), {QPointF(50, 50)});
    const QImage image = paintObject(pen.get(), 100, 100);
    // (50, 50) is the centre of the dot, 10 pixels from its rim at width 20, so border pixels
    // cannot be mistaken for the inside.
    QCOMPARE(isTexture(image.pixelColor(50, 50)), texturedInside);
    if (!texturedInside)
        QCOMPARE(image.pixelColor(50, 50), QColor(Qt::white));
    // The rim of the ellipse in the square (40, 40, 20, 20).
    QCOMPARE(countColumn(image, 50, 35, 65).second > 0, outline);
}

// Strokes of one object are one path: where they cross, the texture runs on, with no border
// line of one stroke across the other.
void TestTexturePen::strokesShareOnePattern()
{
    PenPtr pen = makePen(true, 15, texturePath());
    drawStroke(pen.get(), {QPointF(10, 50), QPointF(90, 50)});
    drawStroke(pen.get(), {QPointF(50, 10), QPointF(50, 90)});
    const QImage image = paintObject(pen.get(), 100, 100);
    // At width 15 the vertical stroke covers x from 42.5 to 57.5, so (43, 50) lies in its border
    // band but also in the core of the horizontal stroke. Texture there shows that the core of the
    // joined path wins; (50, 43) is the same case turned round.
    QVERIFY(isTexture(image.pixelColor(43, 50)));
    QVERIFY(isTexture(image.pixelColor(50, 43)));
    // At y 30 the horizontal stroke is out of reach, so the same column shows the vertical
    // stroke's border again.
    QCOMPARE(image.pixelColor(43, 30), Border);
    // The pattern is anchored at the page's origin, whatever the stroke.
    const QImage texture = checker();
    // Taking the page coordinates modulo 8 gives (2, 2) here and (5, 4) on the next line, the
    // texture pixels expected if tiling starts at (0, 0).
    QCOMPARE(image.pixelColor(50, 50), texture.pixelColor(50 % 8, 50 % 8));
    QCOMPARE(image.pixelColor(45, 52), texture.pixelColor(45 % 8, 52 % 8));
}

// A clipped draw paints only near the clip, and later drawing with the same painter is not
// limited to this object's area.
void TestTexturePen::drawWithClipLeavesPainterAsItWas()
{
    PenPtr pen = makePen(false, 10, texturePath());
    drawStroke(pen.get(), {QPointF(10, 50), QPointF(90, 50)});
    QImage image = whiteImage(100, 100);
    QPainter painter(&image);
    QRectF clip(0, 0, 30, 100);
    pen->draw(&painter, &clip, false);
    // Checked before end(), while the painter's state can still be asked for.
    QVERIFY(!painter.hasClipping());
    // This strip at x 95 to 99 lies outside the clip of 0 to 30. If the object's clip were still
    // in force, the fill would leave it white.
    painter.fillRect(QRect(95, 0, 5, 100), Qt::black);
    painter.end();
    QVERIFY(isTexture(image.pixelColor(20, 50)));
    // (60, 50) is on the stroke but outside the clip, so it has to stay white.
    QCOMPARE(image.pixelColor(60, 50), QColor(Qt::white));
    QCOMPARE(image.pixelColor(97, 50), QColor(Qt::black));
}

void TestTexturePen::liveDrawingChangesOnlyTheNewestSegment()
{
    PenPtr pen = makePen(true, 12, texturePath());
    QPixmap page(200, 200);
    page.fill(Qt::white);
    QPixmap back = page.copy();
    pen->mousePress(QPointF(20, 100));
    QRectF view;
    // The first call after the press paints the dot at the starting point, although view is still
    // an empty rectangle.
    pen->drawLastModify(page, back, &view, 1.0f);
    QVERIFY(isTexture(page.toImage().pixelColor(20, 100)));
    const QList<QPointF> points {{70, 100}, {120, 60}, {170, 100}};
    QPointF previous(20, 100);
    for (const QPointF &p : points) {
        const QImage before = page.toImage();
        pen->mouseMove(p);
        // The update rectangle is the segment's box grown by the width plus 5, here 17. For the
        // first segment, (20, 100) to (70, 100), it spans x 3 to 87 and y 83 to 117. It has to be
        // at least as large as the painted area, or the screen would keep stale pixels.
        QCOMPARE(pen->getUpdateRect(), QRectF(previous, p).normalized().adjusted(-17, -17, 17, 17));
        view = pen->getUpdateRect();
        pen->drawLastModify(page, back, &view, 1.0f);
        // Ink may reach only the width, 12, beyond the segment's box, which is tighter than the
        // update rectangle. normalized() is needed because the second segment runs upwards, from y
        // 100 to 60, and would otherwise give a negative height.
        const QRectF allowed = QRectF(previous, p).normalized().adjusted(-12, -12, 12, 12);
        const QImage after = page.toImage();
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y) && !allowed.contains(QPointF(x + 0.5, y + 0.5)))
                    QFAIL(qPrintable(QString("painted (%1,%2) outside the newest segment").arg(x).arg(y)));
        previous = p;
    }
    pen->mouseRelease(previous);
    // Inside the strokes the live picture shows the pattern as the full drawing does.
    const QImage live = page.toImage();
    const QImage full = paintObjectAntialiased(pen.get(), 200, 200);
    // These are the middles of the three segments, for instance (95, 80) between (70, 100) and
    // (120, 60). They lie in the core, away from the edges, where smoothing could differ between
    // the two ways of drawing.
    for (const QPoint &p : {QPoint(45, 100), QPoint(95, 80), QPoint(145, 80)})
        QCOMPARE(live.pixelColor(p), full.pixelColor(p));
}

void TestTexturePen::liveInkIsTheWholeStrokeClipped_data()
{
    QTest::addColumn<bool>("border");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<quint32>("seed");

    QTest::newRow("border, zoom 1") << true << 15.0f << 1.0f << 11u;
    QTest::newRow("no border, zoom 1") << false << 9.0f << 1.0f << 12u;
    QTest::newRow("border, zoom 1.5") << true << 12.0f << 1.5f << 13u;
    QTest::newRow("border, zoom 0.5") << true << 20.0f << 0.5f << 14u;
}

// However long the stroke, each step paints the newest segment's area as painting every
// stroke of the pen, clipped to that area, would.
void TestTexturePen::liveInkIsTheWholeStrokeClipped()
{
    QFETCH(bool, border);
    QFETCH(float, width);
    QFETCH(float, zoom);
    QFETCH(quint32, seed);

    // The extent is given in the pen's own units: 160 at zoom 1.5 and 480 at zoom 0.5 both come to
    // the 240 pixels of the page.
    const QList<QPointF> points = wanderingStroke(160, seed, 240 / zoom);
    PenPtr pen = makePen(border, width, texturePath());
    QPixmap page(240, 240);
    page.fill(Qt::white);
    QPixmap back = page.copy();
    QPixmap whole = page.copy();
    pen->mousePress(points.first());
    QRectF view;
    // Only the page is painted by the pen's live path. The pixmap "whole" is the reference,
    // painted with draw(), and the two have to stay equal from the first dot on.
    pen->drawLastModify(page, back, &view, zoom);
    {
        // The first dot is painted without antialiasing.
        QPainter painter(&whole);
        painter.scale(zoom, zoom);
        pen->draw(&painter, nullptr, false);
    }
    QCOMPARE(page.toImage(), whole.toImage());
    QPointF previous = points.first();
    for (int i = 1; i < points.size(); ++i) {
        pen->mouseMove(points[i]);
        view = pen->getUpdateRect();
        pen->drawLastModify(page, back, &view, zoom);
        {
            // The inner block ends the painter before "whole" is turned into an image for the
            // comparison.
            QPainter painter(&whole);
            painter.scale(zoom, zoom);
            // The clip is set after the scale, so it is read in the pen's units like the points.
            // It also keeps antialiased edges elsewhere from being blended a second time, which
            // would darken them at each step and make the reference differ from the live page.
            painter.setClipRect(QRectF(previous, points[i]).normalized().adjusted(-width, -width, width, width));
            pen->draw(&painter, nullptr, true);
        }
        previous = points[i];
        // Comparing after each point, not just at the end, names the first step that goes wrong.
        // The pictures must match exactly, with no tolerance.
        if (page.toImage() != whole.toImage())
            QFAIL(qPrintable(QString("the page differs from the whole strokes after point %1").arg(i)));
    }
}

void TestTexturePen::pathRequests()
{
    PenPtr pen = makePen(false, 10, texturePath());
    drawStroke(pen.get(), {QPointF(10, 10), QPointF(30, 30)});
    const QRectF bound = pen->getGraphicBound();
    QString path;
    // Request 85 hands out the texture path and 129 replaces it.
    QCOMPARE(pen->invoke(85, &path, 0), 0);
    QCOMPARE(path, texturePath());
    // No file is made under this name. The pen still reports the path it was given, and its bound
    // does not depend on the texture.
    QString other = m_dir.path() + "/other.png";
    QCOMPARE(pen->invoke(129, &other, 0), 0);
    QCOMPARE(pen->invoke(85, &path, 0), 0);
    QCOMPARE(path, other);
    QCOMPARE(pen->getGraphicBound(), bound);
    QList<QList<QPointF>> lines;
    // Request 86 fills the list and returns the number of strokes, here 1.
    QCOMPARE(pen->invoke(86, &lines, 0), 1);
    // A null argument is accepted by both path requests and also answered with 0.
    QCOMPARE(pen->invoke(85, nullptr, 0), 0);
    QCOMPARE(pen->invoke(129, nullptr, 0), 0);

    // 87 replaces the strokes but leaves the bound; 81 with removal likewise.
    QList<QList<QPointF>> two {{{100, 100}}, {{0, 0}, {5, 5}}};
    QCOMPARE(pen->invoke(87, &two, 0), 2);
    QCOMPARE(pen->getGraphicBound(), bound);
    QList<QPointF> last;
    // With 1 as the last argument, 81 hands out the newest stroke and removes it, so 86 counts one
    // stroke fewer afterwards.
    QCOMPARE(pen->invoke(81, &last, 1), 0);
    QCOMPARE(last, two.last());
    QCOMPARE(pen->invoke(86, &lines, 0), 1);
}

void TestTexturePen::saveAndRead()
{
    PenPtr pen = makePen(true, 10, texturePath());
    drawStroke(pen.get(), {QPointF(10, 10), QPointF(60, 40), QPointF(80, 10)});
    drawStroke(pen.get(), {QPointF(30, 70)});
    // The shift by (5, 5) is why the checks below look for the dot pressed at (30, 70) at (35,
    // 75). The first segment then runs from (15, 15) to (65, 45) and still covers (35, 25) at
    // width 10.
    pen->translate(QPointF(5, 5));

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(pen->save(&io));
    QCOMPARE(element.value("class").toString(), QString("Texturepen"));
    QCOMPARE(element.value("border").toInt(), 1);
    QCOMPARE(element.value("veins").toString(), texturePath()); // as held, outside a packaged save
    // The dot is stored as a polyline too, so one stroke and one dot give two children.
    QCOMPARE(element.childrenNamed("polyline").size(), 2);

    // The file lies outside the working folder and the users' folders: read back, it is not opened.
    io.strTempPath = m_dir.path() + "/work";
    PenPtr refused(new QGraphicTexturePen);
    // The expected warning has to be announced before the read. QtTest also fails the test when an
    // announced message does not come, so this checks the refusal as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opened"));
    // Refusing the texture does not fail the read: the strokes, the width and the border are kept,
    // and the pen draws as one without a file.
    QVERIFY(refused->read(&io));
    QCOMPARE(refused->getCanModifyItems(), 67);
    QCOMPARE(refused->getPenWidth(), 10.0f);
    const QImage plain = paintObject(refused.get(), 100, 100);
    QCOMPARE(plain.pixelColor(35, 75), QColor(Qt::white)); // the dot, an outline only
    QVERIFY(!isTexture(plain.pixelColor(35, 25)));

    // Inside the working folder it is.
    element.set("veins", io.strTempPath + "/images/brick.png");
    element.set("border", 0);
    PenPtr back(new QGraphicTexturePen);
    QVERIFY(back->read(&io));
    QCOMPARE(back->getCanModifyItems(), 65);
    QVERIFY(isTexture(paintObject(back.get(), 100, 100).pixelColor(35, 25)));

    // Without a "border" attribute the pen has none.
    element.remove("border");
    PenPtr noBorder(new QGraphicTexturePen);
    QVERIFY(noBorder->read(&io));
    QCOMPARE(noBorder->getCanModifyItems(), 65);

    // With no node set there is nothing to write to or read from, and both calls report false.
    tagIoParam none;
    QVERIFY(!pen->save(&none));
    QVERIFY(!back->read(&none));
}

void TestTexturePen::storedReferences_data()
{
    QTest::addColumn<QString>("veins");
    QTest::addColumn<bool>("opened");
    // Relative text is resolved against the working folder given in strTempPath, where
    // initTestCase put the picture.
    QTest::newRow("relative, in the package") << "images/brick.png" << true;
    QTest::newRow("climbs out") << "../../x" << false;
    // /etc/passwd is a regular file, so it is refused for its place. The fifo is in the right
    // place and is refused for its kind.
    QTest::newRow("system file") << "/etc/passwd" << false;
    QTest::newRow("fifo in the package") << "images/fifo.png" << false;
    // /dev/zero never reaches its end, so reading it whole would not finish.
    QTest::newRow("device") << "/dev/zero" << false;
}

// A reference read from a page is opened only inside the working folder (or the users'
// folders), only for a regular file; a refused one is kept as text, never opened, never
// registered and never handed out.
void TestTexturePen::storedReferences()
{
    QFETCH(QString, veins);
    QFETCH(bool, opened);
    RecordingWBObject element;
    element.set("class", "Texturepen");
    element.set("stroke", Border);
    element.set("stroke-width", 10.0f);
    element.set("veins", veins);
    element.addChild("polyline")->setPointsRaw({QPointF(10, 50), QPointF(90, 50)});
    FakeResMgr registry;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    io.strTempPath = m_dir.path() + "/work";
    io.pResMgr = &registry;
    // Registration is switched on for the refused references too; otherwise an empty query list
    // would prove nothing about them.
    io.nFlags = IO_REGISTER_ON_READ;
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opened"));

    // The time covers both reading and painting, so a file opened late, at the first draw, would
    // be noticed as well.
    QElapsedTimer timer;
    timer.start();
    PenPtr pen(new QGraphicTexturePen);
    QVERIFY(pen->read(&io));
    const QImage image = paintObject(pen.get(), 100, 100);
    QVERIFY(timer.elapsed() < 5000);
    // The element has no "border", so an accepted texture fills the stroke's full width and (50,
    // 50) on its middle line shows it.
    QCOMPARE(isTexture(image.pixelColor(50, 50)), opened);

    QString handedOut;
    pen->invoke(85, &handedOut, 0);
    // For a refused reference the pen gives out an empty path, although it still holds the stored
    // text for saving.
    QCOMPARE(handedOut.isEmpty(), !opened);
    QCOMPARE(registry.queries().size(), opened ? 1 : 0);

    // Written back as it was read.
    RecordingWBObject written;
    tagIoParam out;
    out.pNode = static_cast<IWBObject *>(&written);
    QVERIFY(pen->save(&out));
    if (!opened)
        QCOMPARE(written.value("veins").toString(), veins);
}

void TestTexturePen::registerOnRead()
{
    // Neither a colour nor a width is stored here, and the read is still expected to succeed.
    RecordingWBObject element;
    element.set("class", "Texturepen");
    element.set("veins", "images/brick.png");
    element.addChild("polyline")->setPointsRaw({QPointF(10, 50), QPointF(90, 50)});
    FakeResMgr registry;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    io.strTempPath = m_dir.path() + "/work";
    io.pResMgr = &registry;

    // Without the flag the stored text, resolved in the working folder, is the path.
    PenPtr plain(new QGraphicTexturePen);
    QVERIFY(plain->read(&io));
    // The registry is present in the parameters but must not be asked while the flag is missing.
    QVERIFY(registry.queries().isEmpty());
    QString path;
    plain->invoke(85, &path, 0);
    // canonicalFilePath resolves symbolic links, so the comparison holds even where the temporary
    // folder is reached through one. It returns an empty string for a file that does not exist, so
    // this relies on the copy made in initTestCase.
    const QString inWork = QFileInfo(io.strTempPath + "/images/brick.png").canonicalFilePath();
    QCOMPARE(path, inWork);

    // With it the file is registered with the document and the registered copy becomes the path.
    io.nFlags = IO_REGISTER_ON_READ;
    PenPtr registered(new QGraphicTexturePen);
    QVERIFY(registered->read(&io));
    QCOMPARE(registry.queries().size(), 1);
    // The registry is given the resolved full path, not the relative text from the page.
    QCOMPARE(registry.queries().first().file, inWork);
    QCOMPARE(registry.queries().first().type, RES_IMAGE);
    registered->invoke(85, &path, 0);
    QCOMPARE(path, inWork);
}

void TestTexturePen::damagedElement()
{
    RecordingWBObject element;
    element.set("class", "Texturepen");
    // An infinite width would spread into the bound and the painting, so it must not survive the
    // read.
    element.set("stroke-width", std::numeric_limits<float>::infinity());
    element.addChild("polyline")->setPointsRaw({QPointF(10, 50), QPointF(90, 50)});
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    // Repaired with a warning (the pen's default width), whichever layer of the reader notices.
    PenPtr pen(new QGraphicTexturePen);
    QVERIFY(pen->read(&io));
    // Only a finite width above zero is asked for, since the check is not tied to the exact value
    // used in the repair.
    QVERIFY(std::isfinite(pen->getPenWidth()) && pen->getPenWidth() > 0);

    // The first polyline is still good, yet one point that is not a number makes the whole read
    // fail. Unlike a bad width, a damaged point list is not repaired.
    element.addChild("polyline")->setPointsRaw({QPointF(10, std::numeric_limits<double>::quiet_NaN())});
    // The width is made valid again so that the failure below can come only from the points.
    element.set("stroke-width", 4.0f);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QGraphicTexturePen: damaged point list"));
    PenPtr damaged(new QGraphicTexturePen);
    QVERIFY(!damaged->read(&io));
}

// Supplies main() with an application object, which the QPixmap pages of the live drawing tests
// need. The moc output is included after it because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(TestTexturePen)
#include "tst_texturepen.moc"
