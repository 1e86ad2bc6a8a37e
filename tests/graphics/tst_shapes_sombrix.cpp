// The shapes and their selection frames as the drawing core gets them: by name, through the
// loaded plug-in.

#include "fakes/recordingwbobject.h"
#include "fakes/sombrixplugin.h"
#include "tst_shapes_util.h"

#include "igraphicfocuscap.h"
#include "tagioparam.h"

#include <QtTest>

class TestShapesSombrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTripByName_data();
    void roundTripByName();

private:
    SombrixPlugin m_plugin;
};

void TestShapesSombrix::initTestCase()
{
    QVERIFY2(m_plugin.load(), qPrintable(m_plugin.errorString()));
}

void TestShapesSombrix::cleanupTestCase()
{
    m_plugin.releaseFactory();
}

void TestShapesSombrix::roundTripByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("editPoints");
    QTest::newRow("beeline") << "beeline" << 59 << 2;
    QTest::newRow("rectangle") << "rectangle" << 31 << 0;
    QTest::newRow("ellipse") << "ellipse" << 31 << 0;
    QTest::newRow("circle") << "circle" << 31 << 0;
}

// Made by name, drawn by pointer, transformed, saved, and read back into a new object of the
// same name: it reports the same kind, draws the same and has the same frame.
void TestShapesSombrix::roundTripByName()
{
    QFETCH(QString, name);
    QFETCH(int, mask);
    QFETCH(int, editPoints);

    IGraphicBase *shape = m_plugin.factory()->newGraphic(name);
    QVERIFY(shape);
    Releaser guard {shape};
    QCOMPARE(shape->getGraphicSubType(), name);
    QCOMPARE(shape->getGraphicType(), QStringLiteral("shape"));
    QCOMPARE(shape->getCanModifyItems(), mask);

    tagShap shap = shapeProps(3, QColor(30, 60, 200, 204), true, QColor(250, 220, 40));
    shap.pen.nStartCap = CAP_ROUND;
    shap.pen.nEndCap = CAP_ARROW;
    initShape(shape, shap);
    shape->invoke(1, nullptr, 0); // only the line knows it: no snapping
    dragShape(shape, QPointF(30, 20), {QPointF(60, 50), QPointF(110, 80)});
    shape->setOpacity(0.8f); // the stored form keeps one opacity for pen and fill
    shape->translate(QPointF(8.5, 4));
    shape->rotate(-25);
    shape->scaleByRate(QSizeF(1.25, 0.75));
    shape->setHFlip(true);
    shape->setGraphicID(12);
    setWebLink(shape, 1);

    RecordingWBObject element;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&element);
    QVERIFY(shape->save(&io));
    QCOMPARE(element.value("class").toString(), name);

    IGraphicBase *back = m_plugin.factory()->newGraphic(element.value("class").toString());
    QVERIFY(back);
    Releaser backGuard {back};
    QVERIFY(back->read(&io));
    QCOMPARE(back->getGraphicSubType(), name);
    QCOMPARE(back->getGraphicID(), 12);
    QCOMPARE(propState(back), propState(shape));
    QVERIFY(nearRect(back->getGraphicBound(), shape->getGraphicBound()));
    QCOMPARE(paintObject(back, 200, 150), paintObject(shape, 200, 150));

    IGraphicFocusCap *frame = m_plugin.factory()->newGraphicFocusCap(back);
    QVERIFY(frame);
    QCOMPARE(frame->getGraphic(), back);
    int found = 0;
    for (const QPointF &end : {QPointF(30, 20), QPointF(110, 80)}) {
        if (frame->hittest(pageOf(back, end)) == 4)
            ++found;
    }
    QCOMPARE(found, editPoints);
    frame->release();
}

QTEST_MAIN(TestShapesSombrix)
#include "tst_shapes_sombrix.moc"
