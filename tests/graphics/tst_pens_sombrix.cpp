// The four further pens as the drawing core gets them: by name, through the loaded plug-in.
#include "fakes/paintimage.h"
#include "fakes/recordingwbobject.h"
#include "fakes/sombrixplugin.h"

#include "igraphicfocuscap.h"
#include "qgparam.h"
#include "tagioparam.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Releases the object when the scope ends, also when a failing QVERIFY or QCOMPARE leaves the test
// early. Null is allowed. A copy would release the same object a second time.
struct Releaser
{
    IGraphicBase *g;
    ~Releaser()
    {
        if (g)
            g->release();
    }
};

} // namespace

// No pen class is named here: each object comes from the plug-in's factory by its name and is used
// through the interface, so a wrong registration shows up as a null or a wrong kind.
class TestPensSombrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void byName_data();
    void byName();
    void wrongCapitals_data();
    void wrongCapitals();

private:
    SombrixPlugin m_plugin;
    QTemporaryDir m_dir;
};

void TestPensSombrix::initTestCase()
{
    QVERIFY2(m_plugin.load(), qPrintable(m_plugin.errorString()));
    QVERIFY(m_dir.isValid());
    QImage texture(4, 4, QImage::Format_RGB32);
    texture.fill(QColor(0, 160, 0));
    QVERIFY(texture.save(m_dir.path() + "/grass.png"));
}

void TestPensSombrix::cleanupTestCase()
{
    // The factory is shared by all tests, so it is given up only after the last one.
    m_plugin.releaseFactory();
}

void TestPensSombrix::byName_data()
{
    QTest::addColumn<QString>("name");
    // Expected from the pen and again from its selection frame, which has to report the same value
    // as the object it surrounds.
    QTest::addColumn<int>("mask");
    QTest::newRow("highlighter") << "transpen" << 75;
    QTest::newRow("flat pen") << "flatpen" << 67;
    QTest::newRow("brush pen") << "brushpen" << 66;
    QTest::newRow("texture pen") << "Texturepen" << 67;
}

// Made by name, drawn by pointer, saved, and read back into a new object made from the stored
// class: the same kind, the same picture, and a plain selection frame.
void TestPensSombrix::byName()
{
    QFETCH(QString, name);
    QFETCH(int, mask);
    ISombrix *factory = m_plugin.factory();
    IGraphicBase *pen = factory->newGraphic(name);
    QVERIFY(pen);
    Releaser guard {pen};
    QCOMPARE(pen->getGraphicSubType(), name);
    QCOMPARE(pen->getGraphicType(), QString("pen"));
    QVERIFY(pen->isGraphicType("pen"));
    QCOMPARE(pen->getCanModifyItems(), mask);
    // Asking twice must give two objects, not one shared instance.
    IGraphicBase *other = factory->newGraphic(name);
    QVERIFY(other && other != pen);
    other->release();

    tagPen record;
    record.fWidth = 9;
    record.color = QColor(200, 0, 100, 150);
    tagTexturePen texture;
    texture.bBorder = true;
    texture.pen = record;
    texture.strTexture = m_dir.path() + "/grass.png";
    // Both sides of the choice need one type, hence the casts. They also hide the record's type
    // from the compiler, so the name alone decides which record the pen gets.
    QGParam param(name == "Texturepen" ? static_cast<void *>(&texture) : static_cast<void *>(&record));
    QVERIFY(pen->init(param));
    pen->mousePress(QPointF(10, 20));
    pen->mouseMove(QPointF(50, 60));
    pen->mouseMove(QPointF(90, 20));
    pen->mouseRelease(QPointF(90, 20));
    // Turned before saving, so the picture can match only if the rotation is stored and read back
    // too.
    pen->rotate(10);

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    io.strTempPath = m_dir.path(); // the texture lies in the working folder
    QVERIFY(pen->save(&io));
    QString cls;
    QVERIFY(element.getClass(cls));
    // Uses the class as stored, not the test's own name: what save writes must be a name the
    // factory accepts.
    IGraphicBase *back = factory->newGraphic(cls);
    QVERIFY(back);
    Releaser backGuard {back};
    QVERIFY(back->read(&io));
    QCOMPARE(back->getGraphicSubType(), name);
    QCOMPARE(paintObjectAntialiased(back, 100, 100), paintObjectAntialiased(pen, 100, 100));

    IGraphicFocusCap *cap = factory->newGraphicFocusCap(pen);
    QVERIFY(cap);
    QCOMPARE(cap->getGraphic(), pen);
    QCOMPARE(cap->getCanModifyItems(), mask);
    QCOMPARE(cap->getEditPointIndex(), -1);
    // Released here while guard still holds the pen, so the frame goes before the object it points
    // to.
    cap->release();
}

// Five rows differ from a real name only in capitals and the last only by a space, so matching has
// to be exact; an unknown name gives null.
void TestPensSombrix::wrongCapitals_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("texturepen") << "texturepen";
    QTest::newRow("TexturePen") << "TexturePen";
    QTest::newRow("Transpen") << "Transpen";
    QTest::newRow("FlatPen") << "FlatPen";
    QTest::newRow("BRUSHPEN") << "BRUSHPEN";
    QTest::newRow("brush pen") << "brush pen";
}

void TestPensSombrix::wrongCapitals()
{
    QFETCH(QString, name);
    QVERIFY(!m_plugin.factory()->newGraphic(name));
}

QTEST_MAIN(TestPensSombrix)
#include "tst_pens_sombrix.moc"
