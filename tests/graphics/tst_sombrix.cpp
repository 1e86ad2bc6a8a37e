/*
 * Checks the drawing-object factory of a plug-in: which names it knows, what a new object reports
 * about itself, whether a drawn object survives saving and reading, and which selection frame it
 * gets. One plug-in member serves all the slots; it is loaded before the first test, and its
 * factory is released after the last. Every object is held by a GraphicPtr local to its test, so
 * it is gone before the factory is. The tests that draw first call initByName, then press, move
 * and release the pointer, and only then save the object or ask for a frame.
 */
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"
#include "fakes/sombrixplugin.h"

#include "igraphicbase.h"
#include "igraphicfocuscap.h"
#include "qgparam.h"
#include "tagioparam.h"

#include <QTest>
#include <QtMath>

#include <memory>
#include <tuple>

// The factory as the drawing core gets it: through the loaded plug-in.
class TestSombrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newGraphicByName_data();
    void newGraphicByName();
    void unknownNames_data();
    void unknownNames();
    void roundTripByName_data();
    void roundTripByName();
    void focusCapByName_data();
    void focusCapByName();

private:
    // Objects from the factory must not outlive this member, so none of them is kept in the class.
    SombrixPlugin m_plugin;
};

namespace {

using GraphicPtr = std::unique_ptr<IGraphicBase, ReleaseGraphic>;

// The creation record a tool hands to an object of that name.
bool initByName(IGraphicBase *graphic, const QString &name)
{
    // Both records are static so that the addresses put into param stay valid after the return.
    // Their widths, colours, caps and line styles differ, which makes a mix-up between the two
    // visible.
    static tagPen pen {3.5f, QColor(200, 30, 30, 180), CAP_NONE, CAP_NONE, Qt::SolidLine};
    static tagShap shap {{2.5f, QColor(20, 30, 200), CAP_ARROW, CAP_DIAMOND, Qt::DashLine},
        {true, 0, QColor(Qt::black), QColor(40, 200, 40, 255)}};
    // The record travels as a void pointer, so the compiler can't check that it suits the object.
    // Pens get the tagPen and everything else the tagShap, so use this helper for pens and shapes
    // only; a text object, for one, is set up from a tagTextData.
    QGParam param(graphic->isGraphicType("pen") ? static_cast<void *>(&pen) : static_cast<void *>(&shap));
    Q_UNUSED(name);
    return graphic->init(param);
}

} // namespace

void TestSombrix::initTestCase()
{
    // A failed load stops the run here with the loader's own message, so the slots can use
    // factory() without a check.
    QVERIFY2(m_plugin.load(), qPrintable(m_plugin.errorString()));
}

void TestSombrix::cleanupTestCase()
{
    m_plugin.releaseFactory();
}

void TestSombrix::newGraphicByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("mask");
    // Every name the page files store, capitals included, with the family and edit mask it starts with.
    const QList<std::tuple<const char *, const char *, int>> kinds {{"normalpen", "pen", 67}, {"transpen", "pen", 75},
        {"flatpen", "pen", 67}, {"brushpen", "pen", 66}, {"Texturepen", "pen", 67}, {"beeline", "shape", 59},
        {"rectangle", "shape", 31}, {"ellipse", "shape", 31}, {"circle", "shape", 31}, {"triangle", "shape", 31},
        {"trapezia", "shape", 31}, {"diamond", "shape", 31}, {"parallelogram", "shape", 31}, {"hexagon", "shape", 31},
        {"arc", "shape", 27}, {"pie", "shape", 31}, {"image", "image", 0}, {"Flood", "Flood", 10}, {"text", "text", 0},
        {"group", "group", 0}, {"polygon", "shape", 27}, {"scrape-area", "scrape-area", 128}, {"sigil", "sigil", 0}};
    // The name serves twice, as the row's label and as its data; Qt Test turns the const char
    // pointers into the QString the columns hold.
    for (const auto &[name, type, mask] : kinds)
        QTest::newRow(name) << name << type << mask;
}

void TestSombrix::newGraphicByName()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, mask);
    GraphicPtr a(m_plugin.factory()->newGraphic(name));
    GraphicPtr b(m_plugin.factory()->newGraphic(name));
    QVERIFY(a && b);
    // Two requests for one name must give two objects, since each caller releases its own.
    QVERIFY(a.get() != b.get());
    QCOMPARE(a->getGraphicSubType(), name);
    QVERIFY(a->isGraphicSubType(name));
    QCOMPARE(a->getGraphicType(), type);
    QVERIFY(a->isGraphicType(type));
    QCOMPARE(a->getCanModifyItems(), mask);
    // A new object has the id -1 until setGraphicID gives it another.
    QCOMPARE(a->getGraphicID(), -1);
}

// Names match exactly, with no trimming and no change of case. Case counts both ways: normalpen is
// known only in lower case, Texturepen and Flood only with their capital. The family name pen is
// what getGraphicType answers, not a name to create by.
void TestSombrix::unknownNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("capitals") << "NormalPen";
    QTest::newRow("trailing blank") << "normalpen ";
    QTest::newRow("capital shape name") << "Rectangle";
    QTest::newRow("lower-case texture pen") << "texturepen";
    QTest::newRow("lower-case flood fill") << "flood";
    QTest::newRow("capital group") << "Group";
    QTest::newRow("capital stamp") << "Sigil";
    QTest::newRow("family name") << "pen";
    QTest::newRow("no such type") << "teapot";
}

void TestSombrix::unknownNames()
{
    QFETCH(QString, name);
    // An unknown name gives null and no substitute object, so a caller has to check before using
    // the result.
    QCOMPARE(m_plugin.factory()->newGraphic(name), nullptr);
}

void TestSombrix::roundTripByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QPointF>>("drag");
    QTest::newRow("normalpen") << "normalpen" << QList<QPointF> {{10, 10}, {30, 45}, {60, 20}, {90, 70}};
}

// Made, drawn, moved, saved and read through the plug-in: the object read back saves exactly
// what the original saved.
void TestSombrix::roundTripByName()
{
    QFETCH(QString, name);
    QFETCH(QList<QPointF>, drag);
    GraphicPtr graphic(m_plugin.factory()->newGraphic(name));
    QVERIFY(graphic);
    // The pen or shape record has to be in place before the first press, as in focusCapByName.
    QVERIFY(initByName(graphic.get(), name));
    if (name == "arc" || name == "pie") {
        QPoint centre(70, 70);
        float radius = 50;
        graphic->invoke(102, &centre, 0);
        graphic->invoke(103, &radius, 0);
    }
    graphic->mousePress(drag.first());
    // The first point is the press, so the moves start at 1. The last point is used twice, for a
    // move and for the release.
    for (int i = 1; i < drag.size(); ++i)
        graphic->mouseMove(drag[i]);
    graphic->mouseRelease(drag.last());
    graphic->setGraphicID(3);
    // The move, turn and scale differ from their defaults, and the two scale rates differ from
    // each other, so a part that is lost or swapped in reading shows up below.
    graphic->translate(QPointF(12.5, -4));
    graphic->rotate(20);
    graphic->scaleByRate(QSizeF(1.5, 1.25));

    RecordingWBObject first;
    tagIoParam io;
    io.pNode = static_cast<IWBObject *>(&first);
    QVERIFY(graphic->save(&io));

    GraphicPtr back(m_plugin.factory()->newGraphic(name));
    // io still points at first here, so the new object reads what the original wrote. Only after
    // that is it turned to second for the second save.
    QVERIFY(back->read(&io));
    RecordingWBObject second;
    io.pNode = static_cast<IWBObject *>(&second);
    QVERIFY(back->save(&io));

    QCOMPARE(second.attributes(), first.attributes());
    QCOMPARE(second.transform().translate, first.transform().translate);
    QCOMPARE(second.transform().scale, first.transform().scale);
    QCOMPARE(second.transform().angle, first.transform().angle);
    // The counts are compared before the loop; a mismatch ends the test, so child(i) exists on
    // both sides.
    QCOMPARE(second.childCount(), first.childCount());
    for (int i = 0; i < first.childCount(); ++i) {
        QCOMPARE(second.child(i)->tag(), first.child(i)->tag());
        QCOMPARE(second.child(i)->points(), first.child(i)->points());
    }
    QCOMPARE(back->getGraphicBound(), graphic->getGraphicBound());
}

void TestSombrix::focusCapByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shape");
    QTest::newRow("normalpen") << "normalpen" << false;
    QTest::newRow("beeline") << "beeline" << true;
}

// Shapes get a frame with edit points; other objects a plain frame. The frame never owns the
// object: released first, it leaves the object usable.
void TestSombrix::focusCapByName()
{
    QFETCH(QString, name);
    QFETCH(bool, shape);
    GraphicPtr graphic(m_plugin.factory()->newGraphic(name));
    QVERIFY(initByName(graphic.get(), name));
    graphic->mousePress(QPointF(20, 20));
    graphic->mouseMove(QPointF(70, 60));
    graphic->mouseMove(QPointF(120, 100));
    graphic->mouseRelease(QPointF(120, 100));
    // The id is set before the frame is made, because the frame is asked for it below.
    graphic->setGraphicID(11);

    // Nothing owns the frame automatically: it is a plain pointer and ends with the release() call
    // below.
    IGraphicFocusCap *frame = m_plugin.factory()->newGraphicFocusCap(graphic.get());
    QVERIFY(frame);
    QCOMPARE(frame->getGraphic(), graphic.get());
    QCOMPARE(frame->getGraphicID(), 11);
    QCOMPARE(frame->isGraphicType("shape"), shape);
    // (20, 20) is an end of the line, one of its edit points; on the pen it is a point of the stroke.
    QCOMPARE(frame->hittest(QPointF(20, 20)) == 4, shape);
    // Read this after the hit test: the index is 0 or more when an edit point was hit and negative
    // for the pen, which has none there.
    QCOMPARE(frame->getEditPointIndex() >= 0, shape);
    frame->release();
    // Asking the object after the frame has gone shows that the release left it alone.
    QCOMPARE(graphic->getGraphicID(), 11);
}

QTEST_MAIN(TestSombrix)
#include "tst_sombrix.moc"
