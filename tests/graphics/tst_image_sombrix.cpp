// The image, stamp and text objects as the drawing core gets them: by name from the loaded
// object plug-in, stored and read back by objects of the same plug-in.
#include "fakes/paintimage.h"
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"
#include "fakes/sombrixplugin.h"

#include "igraphicbase.h"
#include "igraphicfocuscap.h"
#include "qgparam.h"
#include "sharedtypes.h"
#include "tagfilegraphicinfo.h"
#include "tagioparam.h"
#include "tagtextdata.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using GraphicPtr = std::unique_ptr<IGraphicBase, ReleaseGraphic>;

} // namespace

// initTestCase must succeed before the rest can run: it loads the plug-in whose factory makes the
// objects and writes the one picture that the image and sigil records point to. The tests share
// nothing else, and each makes its own objects.
class TestImageSombrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newGraphicByName_data();
    void newGraphicByName();
    void wrongCapitals_data();
    void wrongCapitals();
    void roundTripByName_data();
    void roundTripByName();

private:
    // Made by the plug-in and given the creation record its tool would hand it.
    GraphicPtr made(const QString &name);

    SombrixPlugin m_plugin;
    QTemporaryDir m_dir;
    QString m_picture;
};

void TestImageSombrix::initTestCase()
{
    QVERIFY2(m_plugin.load(), qPrintable(m_plugin.errorString()));
    QVERIFY(m_dir.isValid());
    m_picture = m_dir.filePath("images/green.png");
    // QImage::save creates no folders, so the images folder has to exist before the picture is
    // written.
    QDir().mkpath(m_dir.filePath("images"));
    QImage picture(6, 6, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    // The file must be on disk before its canonical path is taken below, since canonicalFilePath
    // gives an empty string for a missing file.
    QVERIFY(picture.save(m_picture));
    // Stored references are read back as the file's canonical path.
    m_picture = QFileInfo(m_picture).canonicalFilePath();
}

void TestImageSombrix::cleanupTestCase()
{
    m_plugin.releaseFactory();
}

GraphicPtr TestImageSombrix::made(const QString &name)
{
    GraphicPtr graphic(m_plugin.factory()->newGraphic(name));
    // A name the factory does not know yields null, which goes back to the caller before init
    // could be called on it.
    if (!graphic)
        return graphic;
    if (name == "image") {
        tagFileGraphicInfo info {m_picture, QRect(10, 10, 60, 40)};
        QGParam param(&info);
        graphic->init(param);
    } else if (name == "sigil") {
        tagSigil sigil {QSize(40, 40), m_picture};
        QGParam param(&sigil);
        graphic->init(param);
        // The sigil's record holds a size and a picture but no position, so the press supplies the
        // point.
        graphic->mousePress(QPointF(50, 50));
    } else {
        tagTextFrame frame;
        frame.nFlags = 3;
        frame.borderColor = Qt::red;
        frame.fillColor = Qt::green;
        tagTextData data {QStringLiteral("<svg><text><tspan><tspan><tspan>Hi</tspan></tspan></tspan></text></svg>"),
            QRectF(10, 10, 80, 50), frame};
        QGParam param(&data);
        graphic->init(param);
    }
    return graphic;
}

void TestImageSombrix::newGraphicByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("image") << "image";
    QTest::newRow("text") << "text";
    QTest::newRow("sigil") << "sigil";
}

void TestImageSombrix::newGraphicByName()
{
    QFETCH(QString, name);
    GraphicPtr a(m_plugin.factory()->newGraphic(name));
    GraphicPtr b(m_plugin.factory()->newGraphic(name));
    QVERIFY(a && b);
    // The factory has to make a new object on each call, because each pointer releases its own
    // object.
    QVERIFY(a.get() != b.get());
    QCOMPARE(a->getGraphicSubType(), name);
    QCOMPARE(a->getGraphicType(), name);
    QVERIFY(a->isGraphicType(name));
    QCOMPARE(a->getCanModifyItems(), 0);
    QCOMPARE(a->getGraphicID(), -1);

    // A plain selection frame: no edit points.
    GraphicPtr graphic = made(name);
    // The frame belongs to this test and is freed by its own release call below, while `graphic`
    // keeps its object alive for as long as the frame refers to it.
    IGraphicFocusCap *frame = m_plugin.factory()->newGraphicFocusCap(graphic.get());
    QVERIFY(frame);
    QVERIFY(!frame->isGraphicType("shape"));
    QVERIFY(frame->hittest(QPointF(50, 30)) != 4);
    QVERIFY(frame->getEditPointIndex() < 0);
    frame->release();
}

void TestImageSombrix::wrongCapitals_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Image") << "Image";
    QTest::newRow("TEXT") << "TEXT";
    QTest::newRow("Sigil") << "Sigil";
    QTest::newRow("trailing blank") << "image ";
    // Not a matter of capitals: the stamp object goes by the name "sigil" and has no second name.
    QTest::newRow("stamp") << "stamp";
}

void TestImageSombrix::wrongCapitals()
{
    QFETCH(QString, name);
    QCOMPARE(m_plugin.factory()->newGraphic(name), nullptr);
}

void TestImageSombrix::roundTripByName_data()
{
    newGraphicByName_data();
}

// Saved and read back by objects of the plug-in, moved and turned: the same element and the
// same picture.
void TestImageSombrix::roundTripByName()
{
    QFETCH(QString, name);
    GraphicPtr graphic = made(name);
    // An ID, a move and a turn take the object away from its initial state, so a value lost in
    // saving or reading shows up in the comparisons.
    graphic->setGraphicID(5);
    graphic->translate(QPointF(7, 3));
    graphic->rotate(15);

    RecordingWBObject first;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&first);
    io.strTempPath = m_dir.path();
    QVERIFY(graphic->save(&io));

    // Made without init, so whatever this object saves and paints has to come from read.
    GraphicPtr back(m_plugin.factory()->newGraphic(name));
    QVERIFY(back->read(&io));
    RecordingWBObject second;
    // Only the target element changes; `first` stays as it was written, to be compared with the
    // second save.
    io.pNode = static_cast<IWBObject *>(&second);
    QVERIFY(back->save(&io));

    QCOMPARE(second.attributes(), first.attributes());
    QCOMPARE(second.childCount(), first.childCount());
    QCOMPARE(back->getGraphicBound(), graphic->getGraphicBound());
    QCOMPARE(paintObjectAntialiased(back.get(), 120, 100), paintObjectAntialiased(graphic.get(), 120, 100));
}

QTEST_MAIN(TestImageSombrix)
#include "tst_image_sombrix.moc"
