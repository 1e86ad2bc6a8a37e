// The stored form of the polygonal shapes, the polygon, the arc and the sector, written and
// read through the real document package.
#include "fakes/folvanepackage.h"
#include "tst_polyshapes_util.h"

#include <QDomDocument>
#include <QTest>

namespace {

using Attributes = QList<std::pair<QString, QString>>;

// The object element of a page file whose class is `cls`.
QDomElement objectOfClass(const QDomDocument &dom, const QString &cls)
{
    // Triangle, trapezia, polygon, arc and the rest share one element name, so only the class
    // attribute tells them apart. The first match wins; without one the caller gets a null element
    // and must test for it.
    const QDomNodeList elements = dom.elementsByTagName(QStringLiteral("polyline"));
    for (int i = 0; i < elements.size(); ++i)
        if (elements.at(i).toElement().attribute("class") == cls)
            return elements.at(i).toElement();
    return QDomElement();
}

// An arc or sector from exact numbers, as a page holds it, with its bound computed.
ShapePtr exactArc(const QString &type)
{
    ShapePtr g = newShape(type);
    // Pen, fill and zoom rule repeat the values in the common golden attributes, since arcs made
    // here never receive the tagShap that the other kinds are built from.
    RecordingWBObject element;
    element.set("stroke", QColor(200, 10, 30));
    element.set("stroke-width", 4.0f);
    element.set("fill", QColor(0, 128, 255));
    element.set("x1", 70.0f);
    element.set("y1", 70.0f);
    element.set("radius", 50.0f);
    element.set("zoom-rule", 1);
    element.set("start-angle", 30.0f);
    element.set("sweep-angle", 90.0f);
    readFromElement(g.get(), &element);
    g->calcBound();
    return g;
}

} // namespace

class TestPolyShapesFolvane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void throughPage_data();
    void throughPage();

private:
    // Loaded once in initTestCase and shared by all rows, while each row opens a package of its
    // own from its entry.
    FolvanePlugin m_plugin;
};

void TestPolyShapesFolvane::initTestCase()
{
    // A failure here makes Qt Test skip the data rows, so throughPage can rely on a loaded plugin.
    QVERIFY2(m_plugin.load(), qPrintable(m_plugin.errorString()));
}

void TestPolyShapesFolvane::throughPage_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Attributes>("golden");

    const Attributes common {{"gid", "4"}, {"stroke", "#c80a1e"}, {"stroke-width", "4"}, {"stroke-linecap", "butt"},
        {"stroke-linejoin", "round"}, {"fill", "#0080ff"}, {"zoom-rule", "1"}};
    // Left, top, width and height: the drag covers (20,20) to (120,100), and 9 on each side gives
    // 11, 11, 100 + 18 and 80 + 18.
    const QString box = "11.00,11.00, 118.00,98.00";
    QTest::newRow("triangle") << "triangle"
                              << common
            + Attributes {{"class", "triangle"}, {"bound", box}, {"points", "20.00,20.00 20.00,100.00 120.00,100.00"}};
    QTest::newRow("trapezium") << "trapezia"
                               << common
            + Attributes {{"class", "trapezia"}, {"bound", box},
                {"points", "20.00,20.00 70.00,20.00 120.00,100.00 20.00,100.00"}};
    QTest::newRow("diamond") << "diamond"
                             << common
            + Attributes {
                {"class", "diamond"}, {"bound", box}, {"points", "70.00,20.00 120.00,60.00 70.00,100.00 20.00,60.00"}};
    QTest::newRow("parallelogram") << "parallelogram"
                                   << common
            + Attributes {{"class", "parallelogram"}, {"bound", box},
                {"points", "20.00,20.00 70.00,20.00 120.00,100.00 70.00,100.00"}};
    // The slanted corners sit a quarter of the width in: 20 + 100 / 4 = 45 and 120 - 25 = 95.
    QTest::newRow("hexagon") << "hexagon"
                             << common
            + Attributes {{"class", "hexagon"}, {"bound", box},
                {"points",
                    "45.00,20.00 95.00,20.00 120.00,60.00 95.00,100.00 45.00,100.00 "
                    "20.00,60.00"}};
    // The ring is stored closed, its first point repeated at the end. It reaches down to 110,
    // hence the height of 90 + 18 = 108.
    QTest::newRow("polygon") << "polygon"
                             << common
            + Attributes {{"class", "polygon"}, {"bound", "11.00,11.00, 118.00,108.00"},
                {"points", "20.00,20.00 120.00,30.00 70.00,110.00 20.00,20.00"}};
    // The arc's start at 30 degrees and its end at 120, on a circle of 50 about (70, 70).
    const Attributes arc {{"x1", "70"}, {"y1", "70"}, {"radius", "50"}, {"start-angle", "30"}, {"sweep-angle", "90"},
        {"points", "113.30,45.00 45.00,26.70"}};
    // With y growing downwards, the start is 70 + 50 cos 30 = 113.30 and 70 - 50 sin 30 = 45.
    // Neither this row nor the pie row checks a bound.
    QTest::newRow("arc") << "arc" << common + arc + Attributes {{"class", "arc"}};
    QTest::newRow("pie") << "pie" << common + arc + Attributes {{"class", "pie"}};
}

void TestPolyShapesFolvane::throughPage()
{
    QFETCH(QString, type);
    QFETCH(Attributes, golden);

    FolvanePackage doc(m_plugin.entry());
    QVERIFY(doc.isReady());

    const tagShap shap = shapeProps(4, QColor(200, 10, 30), true, QColor(0, 128, 255));
    // A traced arc would run from 10 to 130 degrees, not the 30 and 90 that the golden values
    // need.
    ShapePtr g = (type == "arc" || type == "pie") ? exactArc(type) : buildShape(type, shap);
    // Must precede the write, as both the gid attribute and the shape read back are compared with
    // it.
    g->setGraphicID(4);

    QVERIFY(doc.writeFirstPage(g.get(), "polyline"));
    QDomDocument dom;
    QVERIFY(doc.loadFirstPage(dom));
    const QDomElement e = objectOfClass(dom, type);
    QVERIFY(!e.isNull());
    // A missing attribute reads as an empty string and so fails, but an extra one goes unnoticed,
    // which is why the two below are tested by name.
    for (const auto &[name, value] : golden)
        QVERIFY2(e.attribute(name) == value, qPrintable(name + " = " + e.attribute(name)));
    QVERIFY(!e.hasAttribute("opacity"));
    QVERIFY(!e.hasAttribute("stroke-dasharray"));

    // Read back from the page the package hands out again, and written again the same.
    IWBFrontPage *again = doc->getPageById(1);
    QVERIFY(again);
    IWBObject *stored = firstObjectOfClass(again, type);
    QVERIFY(stored);
    tagIoParam io;
    io.pNode = stored;
    ShapePtr back = newShape(type);
    // The result is held until both references are released, because a failing QVERIFY returns at
    // once and would skip the releases.
    const bool read = back->read(&io);
    stored->release();
    again->release();
    QVERIFY(read);
    QCOMPARE(back->getGraphicID(), 4);
    QCOMPARE(back->getPenColor(), QColor(200, 10, 30));
    QCOMPARE(back->getFillColor(), QColor(0, 128, 255));
    // Both shapes are saved afresh, so the points are compared at the stored two decimals.
    QCOMPARE(storedPoints(back.get()), storedPoints(g.get()));
}

QTEST_MAIN(TestPolyShapesFolvane)
#include "tst_polyshapes_folvane.moc"
