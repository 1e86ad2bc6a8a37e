// The stamp: placing it with a click, its stamp record, its size from the stored element.
#include "fakes/paintimage.h"
#include "fakes/recordingwbobject.h"
#include "tst_image_util.h"

#include "tagioparam.h"

#include <QTemporaryDir>
#include <QtTest>

// Slots share only the two picture files, which initTestCase writes once; every slot builds its
// own stamp. The star is all blue and the moon all green, so one painted pixel tells which file a
// stamp has decoded.
class TestSigil : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clickCentresTheStamp_data();
    void clickCentresTheStamp();
    void stampWithoutPictureStaysEmpty();
    void drawsItsPictureInsideTheRectangle();
    void stampRecordRequests();
    void cloneKeepsSizeAndFile();
    void saveWritesTheStampClass();
    void readTakesTheSizeFromTheRectangle();
    void readWithoutFileKeepsTheSize();

private:
    // The directory is deleted together with this member, so the picture files last for the whole
    // run.
    QTemporaryDir m_dir;
    QString m_star;
    QString m_moon;
};

// Qt Test runs this before the first test and skips the tests when it fails, so no slot has to
// check for the files again.
void TestSigil::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_star = m_dir.filePath("stamps/star.png");
    m_moon = m_dir.filePath("stamps/moon.png");
    QImage star(8, 8, QImage::Format_ARGB32);
    star.fill(Qt::blue);
    QVERIFY(savePicture(star, m_star));
    QImage moon(8, 8, QImage::Format_ARGB32);
    moon.fill(Qt::green);
    QVERIFY(savePicture(moon, m_moon));
}

void TestSigil::clickCentresTheStamp_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPointF>("click");
    QTest::addColumn<QRectF>("expected");
    // The corner is the click less half the size: 100 - 20 = 80. In the odd row below, 41 / 2 is
    // cut to 20, so 100.5 - 20 gives 80.5 and not 80.
    QTest::newRow("40 x 40") << QSize(40, 40) << QPointF(100, 100) << QRectF(80, 80, 40, 40);
    // Halves of the size are whole pixels, truncated.
    QTest::newRow("41 x 41 at a half pixel") << QSize(41, 41) << QPointF(100.5, 100.5) << QRectF(80.5, 80.5, 41, 41);
}

void TestSigil::clickCentresTheStamp()
{
    QFETCH(QSize, size);
    QFETCH(QPointF, click);
    QFETCH(QRectF, expected);
    // This rectangle belongs to the class and not to one stamp, so it is emptied first; an area
    // left by the row before could otherwise end up in the update rectangle compared below.
    QGraphicBase::m_rectUpdate = QRectF();
    SigilPtr sigil = makeSigil(m_star, size, click);
    QCOMPARE(sigil->getGraphicBound(), expected);
    QCOMPARE(sigil->getUpdateRect(), expected);
    QCOMPARE(sigil->getGraphicType(), QStringLiteral("sigil"));
    QCOMPARE(sigil->getCanModifyItems(), 0);
    QCOMPARE(sigil->getPenColor(), QColor(Qt::black));
    // Moving and releasing do nothing.
    sigil->mouseMove(QPointF(0, 0));
    sigil->mouseRelease(QPointF(0, 0));
    // The point (0, 0) lies outside the stamp in both rows, so a stamp that followed the pointer
    // would show a shifted rectangle here.
    QCOMPARE(sigil->getGraphicBound(), expected);
}

void TestSigil::stampWithoutPictureStaysEmpty()
{
    // Size and click are those of the 40 x 40 row above, so only the missing path can account for
    // the empty rectangle.
    SigilPtr sigil = makeSigil(QString(), QSize(40, 40), QPointF(100, 100));
    QCOMPARE(sigil->getGraphicBound(), QRectF(0, 0, 0, 0));
}

void TestSigil::drawsItsPictureInsideTheRectangle()
{
    SigilPtr sigil = makeSigil(m_star, QSize(40, 40), QPointF(100, 100));
    const QImage painted = paintObject(sigil.get(), 200, 200);
    // The picture fills (82, 82, 36, 36).
    QCOMPARE(painted.pixelColor(82, 82), QColor(Qt::blue));
    // The picture covers 82 up to 82 + 36 = 118, which makes 117 its last pixel and 118 the first
    // white one.
    QCOMPARE(painted.pixelColor(117, 117), QColor(Qt::blue));
    QCOMPARE(painted.pixelColor(81, 100), QColor(Qt::white));
    QCOMPARE(painted.pixelColor(118, 100), QColor(Qt::white));
    // The hit test goes by the stamp's rectangle, 80 to 120, and not by the picture: (81, 81) is
    // in the white margin and still hits, while 121 is past the right edge.
    QCOMPARE(sigil->hittest(QPointF(81, 81)), 1);
    QCOMPARE(sigil->hittest(QPointF(121, 100)), 0);
}

void TestSigil::stampRecordRequests()
{
    SigilPtr sigil = makeSigil(m_star, QSize(40, 40), QPointF(100, 100));
    // Painting here makes sure the star is decoded before the record changes. Without this step
    // the later paint could load the moon and come out green.
    QCOMPARE(paintObject(sigil.get(), 200, 200).pixelColor(100, 100), QColor(Qt::blue));

    tagSigil other {QSize(60, 30), m_moon};
    QCOMPARE(sigil->invoke(129, &other, 0), 0);
    tagSigil out;
    QCOMPARE(sigil->invoke(85, &out, 0), 0);
    QCOMPARE(out.size, QSize(60, 30));
    QCOMPARE(out.strPath, m_moon);
    // The rectangle stays, and so does the picture already decoded.
    QCOMPARE(sigil->getGraphicBound(), QRectF(80, 80, 40, 40));
    QCOMPARE(paintObject(sigil.get(), 200, 200).pixelColor(100, 100), QColor(Qt::blue));

    // Both requests accept a null record: they return 0 and leave the stored stamp as it was.
    QCOMPARE(sigil->invoke(85, nullptr, 0), 0);
    QCOMPARE(sigil->invoke(129, nullptr, 0), 0);
    sigil->invoke(85, &out, 0);
    QCOMPARE(out.strPath, m_moon);
}

void TestSigil::cloneKeepsSizeAndFile()
{
    SigilPtr sigil = makeSigil(m_star, QSize(40, 30), QPointF(50, 50));
    sigil->translate(QPointF(10, 0));
    GraphicPtr copy(sigil->clone());
    QCOMPARE(copy->getGraphicSubType(), QStringLiteral("sigil"));
    tagSigil out;
    copy->invoke(85, &out, 0);
    QCOMPARE(out.size, QSize(40, 30));
    QCOMPARE(out.strPath, m_star);
    // The click at (50, 50) puts the corner at (50 - 20, 50 - 15) = (30, 35), and the move by 10
    // makes it (40, 35). The copy has to carry the move as well as the size; its middle is then
    // (60, 50), the pixel sampled next.
    QCOMPARE(copy->getGraphicBound(), QRectF(40, 35, 40, 30));
    QCOMPARE(paintObject(copy.get(), 100, 100).pixelColor(60, 50), QColor(Qt::blue));
}

void TestSigil::saveWritesTheStampClass()
{
    // The corner becomes (80.5, 80.7). Both coordinates are stored as 80, so the fraction is cut
    // off; rounding would give 81.
    SigilPtr sigil = makeSigil(m_star, QSize(40, 40), QPointF(100.5, 100.7));
    RecordingWBObject element;
    tagIoParam io;
    io.pNode = &element;
    QVERIFY(sigil->save(&io));
    QCOMPARE(element.value("class").toString(), QStringLiteral("sigil"));
    QCOMPARE(element.value("x").toInt(), 80);
    QCOMPARE(element.value("y").toInt(), 80);
    QCOMPARE(element.value("width").toInt(), 40);
    QCOMPARE(element.value("xlink:href").toString(), m_star);
}

void TestSigil::readTakesTheSizeFromTheRectangle()
{
    RecordingWBObject element;
    element.set("x", 10);
    element.set("y", 20);
    element.set("width", 40);
    element.set("height", 25);
    element.set("xlink:href", "stamps/star.png");
    tagIoParam io;
    io.pNode = &element;
    // The stored name is relative; joined to this directory it gives the star file that
    // initTestCase wrote.
    io.strTempPath = m_dir.path();
    SigilPtr sigil(new QGraphicSigil);
    QVERIFY(sigil->read(&io));
    tagSigil out;
    sigil->invoke(85, &out, 0);
    // Here x and y are the corner itself. Nothing is centred, unlike a stamp placed by a click.
    QCOMPARE(out.size, QSize(40, 25));
    QCOMPARE(sigil->getGraphicBound(), QRectF(10, 20, 40, 25));
}

void TestSigil::readWithoutFileKeepsTheSize()
{
    SigilPtr sigil = makeSigil(m_star, QSize(40, 40), QPointF(100, 100));
    RecordingWBObject element;
    element.set("width", 12);
    element.set("height", 12);
    tagIoParam io;
    io.pNode = &element;
    // The element has a width and height but no xlink:href. The read reports failure and must not
    // take over the 12 x 12 on the way.
    QVERIFY(!sigil->read(&io));
    tagSigil out;
    sigil->invoke(85, &out, 0);
    QCOMPARE(out.size, QSize(40, 40));
}

QTEST_MAIN(TestSigil)
#include "tst_sigil.moc"
