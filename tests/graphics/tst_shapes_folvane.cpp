// The stored form of the line, rectangle, ellipse and circle as the page file holds it, written
// and read through the real document package.

#include "fakes/folvanepackage.h"
#include "tst_shapes_util.h"

#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "tagioparam.h"

#include <QDomDocument>
#include <QFile>
#include <QtTest>

using Attributes = QList<std::pair<QString, QString>>;

// Each row draws one shape, saves it into a page of a package document and checks it twice: first
// the attributes in the SVG file on disk, then a second object read back from the page. The fixed
// attribute values catch a change of the stored form that save and read, having changed together,
// would hide from the round trip.
class TestShapesFolvane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageFile_data();
    void pageFile();

private:
    FolvanePlugin m_plugin;
};

void TestShapesFolvane::initTestCase()
{
    // A failure here makes QtTest skip the test functions, so pageFile can count on a loaded
    // plug-in when it asks for the entry.
    QVERIFY2(m_plugin.load(), qPrintable(m_plugin.errorString()));
}

void TestShapesFolvane::pageFile_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Attributes>("golden");

    // Pen (200,10,30) of width 4, fill (0,128,255), dragged from (20,20) to (120,100).
    const Attributes common {{"gid", "4"}, {"stroke", "#c80a1e"}, {"stroke-width", "4"}, {"stroke-linecap", "butt"},
        {"stroke-linejoin", "round"}, {"fill", "#0080ff"}, {"zoom-rule", "1"}};
    // As x, y, width and height: the dragged box starts at 20,20 and measures 100 by 80, and a
    // margin of 9 goes on each side, so 20 - 9 = 11, 100 + 18 = 118 and 80 + 18 = 98.
    const QString box = "11.00,11.00, 118.00,98.00";
    QTest::newRow("rectangle") << "rectangle"
                               << common
            + Attributes {{"class", "rectangle"}, {"bound", box}, {"points", "20.00,20.00 120.00,100.00"}};
    QTest::newRow("ellipse") << "ellipse"
                             << common
            + Attributes {{"class", "ellipse"}, {"bound", box}, {"cx", "70"}, {"cy", "60"}, {"rx", "50"}, {"ry", "40"}};
    // The circle's drag is held to a square of side 90.
    QTest::newRow("circle") << "circle"
                            << common
            + Attributes {{"class", "circle"}, {"bound", "11.00,11.00, 108.00,108.00"}, {"cx", "65"}, {"cy", "65"},
                {"rx", "45"}, {"ry", "45"}};
    // The markers widen the bound by the pen width once more.
    QTest::newRow("beeline") << "beeline"
                             << common
            + Attributes {{"class", "beeline"}, {"bound", "7.00,7.00, 126.00,106.00"}, {"x1", "20"}, {"y1", "20"},
                {"x2", "120"}, {"y2", "100"}, {"marker-start", "ArrowAnchor"}, {"marker-end", "DiamondAnchor"}};
}

void TestShapesFolvane::pageFile()
{
    QFETCH(QString, type);
    QFETCH(Attributes, golden);

    FolvanePackage doc(m_plugin.entry());
    QVERIFY(doc.isReady());
    const QString folder = doc->getDocPath();

    IGraphicBase *shape = makeShape(type);
    Releaser guard {shape};
    tagShap shap = shapeProps(4, QColor(200, 10, 30), true, QColor(0, 128, 255));
    shap.pen.nStartCap = type == QLatin1String("beeline") ? CAP_ARROW : CAP_NONE;
    shap.pen.nEndCap = type == QLatin1String("beeline") ? CAP_DIAMOND : CAP_NONE;
    initShape(shape, shap);
    shape->invoke(1, nullptr, 0); // the line: no snapping
    dragShape(shape, QPointF(20, 20), {QPointF(120, 100)});
    shape->setGraphicID(4);

    IWBFrontPage *page = doc->insertFrontPage(0, 1);
    QVERIFY(page);
    IWBObject *element = page->newWBObject(QStringLiteral("g"));
    QVERIFY(element);
    tagIoParam io;
    io.pNode = element;
    QVERIFY(shape->save(&io));
    element->release();
    // The page has to be written out before the file is opened below, as the attributes are
    // checked from the disk.
    QVERIFY(page->saveFile());
    page->release();

    QFile file(folder + "/page1.svg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument dom;
    QVERIFY(bool(dom.setContent(&file)));
    const QDomElement stored = dom.elementsByTagName(QStringLiteral("g")).at(0).toElement();
    // A missing attribute, or a missing g element, reads as an empty string and so fails against
    // these non-empty values. Extra attributes go unnoticed here, hence the two separate checks
    // for absence.
    for (const auto &[name, value] : golden)
        QVERIFY2(stored.attribute(name) == value, qPrintable(name + " = " + stored.attribute(name)));
    QVERIFY(!stored.hasAttribute("opacity"));
    QVERIFY(!stored.hasAttribute("stroke-dasharray"));

    // Read back from the page as the package hands it out again: it draws the same.
    IWBFrontPage *again = doc->getPageById(1);
    QVERIFY(again);
    IWBObject *object = firstObjectOfClass(again, type);
    QVERIFY(object);
    // Until this line the node still points to the element released above, so it must be set again
    // before read.
    io.pNode = object;
    IGraphicBase *back = makeShape(type);
    Releaser backGuard {back};
    // The result is kept so that both references are given back before a failing QVERIFY leaves
    // the function.
    const bool read = back->read(&io);
    object->release();
    again->release();
    QVERIFY(read);
    QCOMPARE(propState(back), propState(shape));
    QCOMPARE(paintObject(back, 160, 140), paintObject(shape, 160, 140));
}

QTEST_MAIN(TestShapesFolvane)
#include "tst_shapes_folvane.moc"
