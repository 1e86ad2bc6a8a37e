// The image object: its rectangle, the file requests, drawing the picture into the rectangle,
// hit tests, and its stored element.
#include "fakes/fakeresmgr.h"
#include "fakes/paintimage.h"
#include "fakes/recordingwbobject.h"
#include "tst_image_util.h"

#include "tagioparam.h"

#include <QPainterPath>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reaches the rectangle, to give it the fractions no creation record can.
class ImageProbe : public QGraphicImage
{
public:
    void setRect(const QRectF &rect) { m_rectGraphic = rect; }
};

// Converts the cut-out to ARGB32 because QImage counts two images of different formats as unequal,
// even when their pixels look the same.
QImage region(const QImage &image, const QRect &rect)
{
    return image.copy(rect).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Tests one image object at a time, directly and without a real package: elements are recorded in
// memory and the registry is a fake. The tests share the two pictures written by initTestCase and
// build their own images, so they do not depend on each other's order. Many pixel checks rely on
// the picture being drawn 2 pixels inside its rectangle.
class TestImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void initTakesTheWholePixelRectangle();
    void fileRecordRoundsTheRectangle();
    void requestsWithoutData();
    void newFileKeepsTheDecodedPicture();
    void drawsScaledInsideTheRectangle();
    void drawsThroughItsTransform();
    void undecodableFileDrawsNothingButStillHits();
    void drawUnitesTheGrownClip();
    void drawLastModifyPaintsAtTheZoom();
    void hittest_data();
    void hittest();
    void saveWritesPlaceSizeAndFile();
    void readTakesPlaceSizeAndFile();
    void readRepairsDamagedPlaceOrSize();
    void readWithoutFileFails();
    void readRegistersTheFileAgain_data();
    void readRegistersTheFileAgain();

private:
    // Doubles as the working folder of the reading tests, which is why the pictures lie in its
    // "images" subfolder and elements can name them "images/red.png".
    QTemporaryDir m_dir;
    QString m_red;
    QString m_quarters;
};

void TestImage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_quarters = m_dir.filePath("images/quarters.png");
    m_red = m_dir.filePath("images/red.png");
    QVERIFY(savePicture(quarters(100, 50), m_quarters));
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(savePicture(red, m_red));
}

void TestImage::initTakesTheWholePixelRectangle()
{
    ImagePtr image(new QGraphicImage);
    image->translate(QPointF(5, 7));
    // A QRect made from two points includes both corners: 109 - 10 + 1 gives a width of 100, and
    // 219 - 20 + 1 a height of 200. Taking the plain difference would lose a pixel each way.
    tagFileGraphicInfo info {m_red, QRect(QPoint(10, 20), QPoint(109, 219))};
    QGParam param(&info);
    QVERIFY(image->init(param));
    QCOMPARE(image->getTranslate(), QPointF(5, 7));
    // The translation set before init is kept and added to the bound: 10 + 5 and 20 + 7.
    QCOMPARE(image->getGraphicBound(), QRectF(15, 27, 100, 200));
    QCOMPARE(image->getGraphicType(), QStringLiteral("image"));
    QCOMPARE(image->getCanModifyItems(), 0);
    QCOMPARE(image->getPenColor(), QColor(Qt::black));
    QCOMPARE(image->modifyGraphicProp("stroke", 0xff0000), -999999999);

    tagFileGraphicInfo out;
    QCOMPARE(image->invoke(85, &out, 0), 0);
    QCOMPARE(out.strPath, m_red);
    // The record gives the object's own rectangle without the translation, unlike the bound above.
    QCOMPARE(out.rect, QRect(10, 20, 100, 200));
}

void TestImage::fileRecordRoundsTheRectangle()
{
    std::unique_ptr<ImageProbe, ReleaseGraphic> image(new ImageProbe);
    image->setRect(QRectF(10.5, 20.4, 99.6, 200.5));
    tagFileGraphicInfo out;
    image->invoke(85, &out, 0);
    // Each of the four numbers is rounded by itself: 10.5 to 11, 20.4 to 20, 99.6 to 100, 200.5 to
    // 201. Rounding the right edge instead would take 110.1 to 110 and leave a width of 99.
    QCOMPARE(out.rect, QRect(11, 20, 100, 201));
}

void TestImage::requestsWithoutData()
{
    ImagePtr image = makeImage(m_red, QRect(0, 0, 10, 10));
    // A request without data answers 0 like a successful one and must leave the stored path alone,
    // which the last check confirms.
    QCOMPARE(image->invoke(85, nullptr, 0), 0);
    QCOMPARE(image->invoke(129, nullptr, 0), 0);
    QCOMPARE(image->invoke(96, nullptr, 0), 0);
    tagFileGraphicInfo out;
    image->invoke(85, &out, 0);
    QCOMPARE(out.strPath, m_red);
}

void TestImage::newFileKeepsTheDecodedPicture()
{
    ImagePtr image = makeImage(m_red, QRect(0, 0, 24, 24));
    // Painting once before the path changes makes sure the red picture is decoded; the check on
    // the kept picture depends on it.
    QCOMPARE(paintObject(image.get(), 30, 30).pixelColor(12, 12), QColor(Qt::red));

    QString other = m_quarters;
    QCOMPARE(image->invoke(129, &other, 0), 0);
    tagFileGraphicInfo out;
    image->invoke(85, &out, 0);
    QCOMPARE(out.strPath, m_quarters);
    // Still the picture decoded first; a clone decodes the new file.
    QCOMPARE(paintObject(image.get(), 30, 30).pixelColor(5, 5), QColor(Qt::red));
    GraphicPtr copy(image->clone());
    QCOMPARE(paintObject(copy.get(), 30, 30).pixelColor(5, 5), QColor(255, 0, 0));
    // This is the pixel that tells the files apart, since the top left quarter is red in both. The
    // picture spans 2 to 22 across, so 18 falls in its right half, which is green.
    QCOMPARE(paintObject(copy.get(), 30, 30).pixelColor(18, 5), QColor(0, 255, 0));
}

void TestImage::drawsScaledInsideTheRectangle()
{
    // A 100 x 50 picture in a 204 x 104 rectangle: exactly twice its size, 2 pixels inside.
    ImagePtr image = makeImage(m_quarters, QRect(10, 20, 204, 104));
    const QImage painted = paintObject(image.get(), 240, 140);
    // Fast transformation repeats whole pixels, so at exactly twice the size the comparison can be
    // exact, with no blended colours along the quarters.
    const QImage expected = quarters(100, 50).scaled(200, 100, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QCOMPARE(region(painted, QRect(12, 22, 200, 100)), expected.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(painted.pixelColor(11, 21), QColor(Qt::white));
    // The picture covers x 12 to 211 and y 22 to 121, so this is the first pixel beyond its lower
    // right corner, as (11, 21) is the last before its upper left.
    QCOMPARE(painted.pixelColor(212, 122), QColor(Qt::white));
}

void TestImage::drawsThroughItsTransform()
{
    // With 2 pixels off each side, the 104 x 54 rectangle leaves exactly 100 x 50, so the picture
    // is drawn unscaled. The translation then puts it at (32, 12), and the flip mirrors it in
    // place.
    ImagePtr image = makeImage(m_quarters, QRect(0, 0, 104, 54));
    image->translate(QPointF(30, 10));
    image->setHFlip(true);
    const QImage painted = paintObject(image.get(), 160, 80);
    const QImage expected = quarters(100, 50).mirrored(true, false).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(region(painted, QRect(32, 12, 100, 50)), expected);
}

void TestImage::undecodableFileDrawsNothingButStillHits()
{
    const QString broken = m_dir.filePath("images/broken.png");
    // The "images" folder already exists, as initTestCase has saved pictures into it.
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
    file.close();
    ImagePtr image = makeImage(broken, QRect(0, 0, 40, 40));
    const QImage painted = paintObject(image.get(), 50, 50);
    QCOMPARE(painted, whiteImage(50, 50));
    QCOMPARE(image->hittest(QPointF(20, 20)), 1);
}

void TestImage::drawUnitesTheGrownClip()
{
    ImagePtr image = makeImage(m_red, QRect(20, 20, 64, 64));
    QImage page = whiteImage(100, 100);
    QPainter painter(&page);
    painter.setClipRect(QRect(0, 0, 10, 10));
    QRectF clip(40, 40, 10, 10);
    // The painter's own clip and the one passed in do not overlap. If they were intersected,
    // nothing would be drawn; united, the part inside the passed rectangle shows.
    image->draw(&painter, &clip, false);
    // The clip grew by one pixel left and top and two right and bottom, and stays for the caller.
    QVERIFY(painter.clipPath().contains(QPointF(51.5, 51.5)));
    QVERIFY(!painter.clipPath().contains(QPointF(53, 53)));
    painter.end();
    // Grown, the clip runs from 39 up to 52 in both directions. Pixels 39 and 51 are its first and
    // last, while 37 and 60 lie inside the image but outside the clip.
    QCOMPARE(page.pixelColor(39, 39), QColor(Qt::red));
    QCOMPARE(page.pixelColor(51, 51), QColor(Qt::red));
    QCOMPARE(page.pixelColor(37, 37), QColor(Qt::white));
    QCOMPARE(page.pixelColor(60, 60), QColor(Qt::white));
}

void TestImage::drawLastModifyPaintsAtTheZoom()
{
    ImagePtr image = makeImage(m_red, QRect(10, 10, 24, 24));
    QPixmap page(100, 100);
    page.fill(Qt::white);
    QPixmap back;
    // At zoom 2 the rectangle covers 20 to 68 and the 2-pixel margin becomes 4, so red runs from
    // 24 to 64. Pixels 26 and 62 are just inside it, and 70 is past the rectangle.
    image->drawLastModify(page, back, nullptr, 2.0f);
    const QImage painted = page.toImage();
    QCOMPARE(painted.pixelColor(26, 26), QColor(Qt::red));
    QCOMPARE(painted.pixelColor(62, 62), QColor(Qt::red));
    QCOMPARE(painted.pixelColor(70, 70), QColor(Qt::white));
}

void TestImage::hittest_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("linkArea"); // -1: no link
    QTest::addColumn<qreal>("angle");
    QTest::addColumn<int>("expected");
    // The rectangle is (10, 20, 100, 50).
    QTest::newRow("inside") << QPointF(50, 40) << -1 << 0.0 << 1;
    // The right and lower edges, 10 + 100 and 20 + 50, still count as hits.
    QTest::newRow("on the edge") << QPointF(110, 70) << -1 << 0.0 << 1;
    QTest::newRow("rounds into the edge") << QPointF(110.4, 70.4) << -1 << 0.0 << 1;
    // The point is rounded before the test: 110.4 became 110, on the edge, but 110.5 becomes 111
    // and misses.
    QTest::newRow("rounds out") << QPointF(110.5, 40) << -1 << 0.0 << 0;
    QTest::newRow("outside") << QPointF(5, 40) << -1 << 0.0 << 0;
    QTest::newRow("link over the whole object") << QPointF(50, 40) << 1 << 0.0 << 6;
    QTest::newRow("link flag only, body") << QPointF(50, 40) << 0 << 0.0 << 1;
    // With area 0 only the flag near the lower left corner answers 6; the rest of the body answers
    // 1 as if there were no link.
    QTest::newRow("link flag only, on the flag") << QPointF(15, 60) << 0 << 0.0 << 6;
    // Turned a quarter about (60, 45), the rectangle stands upright: (35, -5) to (85, 95).
    QTest::newRow("turned, inside") << QPointF(60, 90) << -1 << 90.0 << 1;
    // This point lies inside the rectangle before turning, and (60, 90) lies outside it, so both
    // turned rows would give the opposite answer if the angle were ignored.
    QTest::newRow("turned, outside") << QPointF(100, 45) << -1 << 90.0 << 0;
}

void TestImage::hittest()
{
    QFETCH(QPointF, point);
    QFETCH(int, linkArea);
    QFETCH(qreal, angle);
    QFETCH(int, expected);
    ImagePtr image = makeImage(m_red, QRect(10, 20, 100, 50));
    image->rotate(float(angle));
    // Both 0 and 1 set a link and differ only in its area; -1 leaves the image without one.
    if (linkArea >= 0) {
        tagHyperlink link;
        link.nKind = 1;
        link.strTarget = "http://example.org";
        link.nArea = linkArea;
        image->setHyperlink(&link);
    }
    QCOMPARE(image->hittest(point), expected);
}

void TestImage::saveWritesPlaceSizeAndFile()
{
    std::unique_ptr<ImageProbe, ReleaseGraphic> image(new ImageProbe);
    QString path = m_red;
    image->invoke(129, &path, 0);
    image->setRect(QRectF(10.9, 20.9, 100.9, 50.9));
    image->setGraphicID(3);
    RecordingWBObject element;
    tagIoParam io;
    io.pNode = &element;
    QVERIFY(image->save(&io));
    QCOMPARE(element.value("class").toString(), QStringLiteral("image"));
    QCOMPARE(element.value("gid").toInt(), 3);
    // Saving cuts the fractions off, where the file record of request 85 rounds them: 10.9 is
    // stored as 10, and 100.9 as 100.
    QCOMPARE(element.value("x").toInt(), 10);
    QCOMPARE(element.value("y").toInt(), 20);
    QCOMPARE(element.value("width").toInt(), 100);
    QCOMPARE(element.value("height").toInt(), 50);
    QCOMPARE(element.value("xmlns:xlink").toString(), QStringLiteral("http://www.w3.org/1999/xlink"));
    // An ordinary save keeps the full path of the file.
    QCOMPARE(element.value("xlink:href").toString(), m_red);

    tagIoParam none;
    QVERIFY(!image->save(&none));
}

void TestImage::readTakesPlaceSizeAndFile()
{
    RecordingWBObject element;
    element.set("gid", 8);
    // Deliberately disagrees with the place and size below: the rectangle must come from x, y,
    // width and height, not from this.
    element.set("bound", QRectF(0, 0, 1, 1));
    element.set("x", 12);
    element.set("y", 14);
    element.set("width", 28);
    element.set("height", 24);
    element.set("xlink:href", "images/red.png");
    tagIoParam io;
    io.pNode = &element;
    io.strTempPath = m_dir.path();
    ImagePtr image(new QGraphicImage);
    QVERIFY(image->read(&io));
    QCOMPARE(image->getGraphicID(), 8);
    QCOMPARE(image->getGraphicBound(), QRectF(12, 14, 28, 24));
    // A reference relative to the working folder is loadable.
    const QImage painted = paintObject(image.get(), 50, 50);
    QCOMPARE(painted.pixelColor(20, 20), QColor(Qt::red));
    // Inside the rectangle, which starts at (12, 14), but within its 2-pixel margin, so the page
    // shows through.
    QCOMPARE(painted.pixelColor(13, 15), QColor(Qt::white));
}

void TestImage::readRepairsDamagedPlaceOrSize()
{
    RecordingWBObject element;
    element.set("x", 5);
    element.set("y", 6);
    element.set("width", 2000000000);
    element.set("height", 30);
    element.set("xlink:href", "images/red.png");
    tagIoParam io;
    io.pNode = &element;
    io.strTempPath = m_dir.path();
    ImagePtr image(new QGraphicImage);
    // The warning is required and not just tolerated: Qt Test fails a test whose expected message
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged place or size"));
    QVERIFY(image->read(&io));
    tagFileGraphicInfo out;
    image->invoke(85, &out, 0);
    // Only the width out of range is replaced, by 0. The place and the height are kept, and the
    // read as a whole still succeeds.
    QCOMPARE(out.rect, QRect(5, 6, 0, 30));
}

void TestImage::readWithoutFileFails()
{
    RecordingWBObject element;
    element.set("gid", 4);
    element.set("x", 5);
    element.set("width", 30);
    tagIoParam io;
    io.pNode = &element;
    ImagePtr image(new QGraphicImage);
    // The element has no file reference, and that alone makes the read fail. Its x and width are
    // present but are not taken over.
    QVERIFY(!image->read(&io));
    // The common part is read, the rectangle is not.
    QCOMPARE(image->getGraphicID(), 4);
    QCOMPARE(image->getGraphicBound(), QRectF(0, 0, 0, 0));
    tagIoParam none;
    QVERIFY(!image->read(&none));
}

void TestImage::readRegistersTheFileAgain_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("registered");
    QTest::newRow("inside the working folder") << "images/red.png" << true;
    QTest::newRow("outside") << "/etc/passwd" << false;
}

void TestImage::readRegistersTheFileAgain()
{
    QFETCH(QString, href);
    QFETCH(bool, registered);
    RecordingWBObject element;
    element.set("xlink:href", href);
    FakeResMgr registry;
    tagIoParam io;
    io.pNode = &element;
    io.pResMgr = &registry;
    io.strTempPath = m_dir.path();
    // With this flag, reading also passes the referenced file to the registry; the rows differ in
    // whether the file may get that far.
    io.nFlags = IO_REGISTER_ON_READ;
    ImagePtr image(new QGraphicImage);
    if (!registered)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opened"));
    // The read succeeds in both rows. A refused file costs the object its picture, not its place
    // in the document.
    QVERIFY(image->read(&io));
    tagFileGraphicInfo out;
    image->invoke(85, &out, 0);
    if (registered) {
        QCOMPARE(registry.queries().size(), 1);
        // The registry is asked for the full canonical path, although the element holds a relative
        // one. The expected value is made canonical too, as the temporary folder may be reached
        // through a symbolic link.
        QCOMPARE(registry.queries().first().file, QFileInfo(m_red).canonicalFilePath());
        QCOMPARE(registry.queries().first().type, RES_IMAGE);
        QCOMPARE(out.strPath, QStringLiteral("images/red.png"));
    } else {
        // A refused file is never handed to the registry, which would copy it.
        QVERIFY(registry.queries().isEmpty());
        QCOMPARE(out.strPath, href);
    }
}

QTEST_MAIN(TestImage)
#include "tst_image.moc"
