// The stored form of an object, written and read through the real document package.
#include "fakes/fakeresmgr.h"
#include "fakes/folvanepackage.h"
#include "fakes/releasegraphic.h"

#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "qgparam.h"
#include "qgraphicnormalpen.h"
#include "tagioparam.h"

#include <QDomDocument>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

using PenPtr = std::unique_ptr<QGraphicNormalPen, ReleaseGraphic>;

QDomElement firstWithClass(const QDomElement &parent, const QString &cls)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.attribute("class") == cls)
            return e;
        const QDomElement inner = firstWithClass(e, cls);
        if (!inner.isNull())
            return inner;
    }
    return QDomElement();
}

} // namespace

class TestGraphicBaseFolvane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void normalPenThroughPage();

private:
    FolvanePlugin m_plugin;
};

void TestGraphicBaseFolvane::initTestCase()
{
    QVERIFY2(m_plugin.load(), qPrintable(m_plugin.errorString()));
}

void TestGraphicBaseFolvane::normalPenThroughPage()
{
    // Working folders live under the per-user temporary root of this test's own home.
    FolvanePackage doc(m_plugin.entry());
    QVERIFY(doc.isReady());

    PenPtr pen(new QGraphicNormalPen);
    tagPen record;
    record.fWidth = 2.5f;
    record.color = QColor(255, 0, 0, 128);
    QGParam param(&record);
    pen->init(param);
    pen->mousePress(QPointF(10, 10));
    pen->mouseMove(QPointF(20.125, 30));
    pen->mouseMove(QPointF(40, 10));
    pen->mouseRelease(QPointF(40, 10));
    pen->setGraphicID(9);
    pen->translate(QPointF(10, 20));
    pen->scaleByRate(QSizeF(1.5, 2));
    pen->rotate(30);
    pen->setHFlip(true);
    tagHyperlink link;
    link.nKind = 3;
    link.strTarget = "/home/teacher/sheet.pdf";
    link.nArea = 1;
    pen->setHyperlink(&link);

    IWBFrontPage *page = doc->insertFrontPage(0, 1);
    QVERIFY(page);
    page->setForeground(true);
    IWBObject *element = page->newWBObject("polyline");
    QVERIFY(element);
    tagIoParam io;
    io.pNode = element;
    QVERIFY(pen->save(&io));
    element->release();
    QVERIFY(page->saveFile());
    page->release();

    QFile file(doc->getDocPath() + "/page1.svg");
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QDomDocument dom;
    QVERIFY(dom.setContent(&file));
    const QDomElement e = firstWithClass(dom.documentElement(), "normalpen");
    QVERIFY(!e.isNull());
    const QList<std::pair<const char *, const char *>> golden {
        {"gid", "9"},
        {"bound", "5.50,5.50, 39.00,29.00"},
        // The centre written is that of the page-space bound: (25, 20) moved by (10, 20).
        {"transform",
            "translate(10.00,20.00)translate(35.00,40.00)scale(-1.50,2.00)translate(-35.00,-40.00)"
            "rotate(30.00,35.00,40.00)"},
        {"zoom-rule", "1"},
        {"shortcut", "file:///home/teacher/sheet.pdf"},
        {"shortcutarea", "1"},
        {"stroke", "#ff0000"},
        {"opacity", "0.501961"},
        {"stroke-width", "2.5"},
        {"stroke-linecap", "found"},
        {"stroke-linejoin", "round"},
        {"fill", "none"},
    };
    for (const auto &[name, value] : golden)
        QCOMPARE(e.attribute(name), QString(value));
    QVERIFY(!e.hasAttribute("locked"));
    const QDomElement line = e.firstChildElement("polyline");
    QCOMPARE(line.attribute("points"), QString("10.00,10.00 20.12,30.00 40.00,10.00"));

    // Read back from the page the package hands out again.
    IWBFrontPage *again = doc->getPageById(1);
    QVERIFY(again);
    IWBObject *stored = firstObjectOfClass(again, "normalpen");
    QVERIFY(stored);
    io.pNode = stored;
    PenPtr back(new QGraphicNormalPen);
    QVERIFY(back->read(&io));
    stored->release();
    again->release();
    QCOMPARE(back->getGraphicID(), 9);
    QCOMPARE(back->getPenColor(), QColor(255, 0, 0, 128));
    QCOMPARE(back->getPenWidth(), 2.5f);
    QCOMPARE(back->getTranslate(), QPointF(10, 20));
    QCOMPARE(back->getScaleRate(), QSizeF(1.5, 2));
    QCOMPARE(back->getRotateAngle(), 30.0f);
    QVERIFY(back->isHFlip() && !back->isVFlip());
    tagHyperlink out;
    QVERIFY(back->getHyperlink(&out));
    QCOMPARE(out.nKind, 3);
    QCOMPARE(out.strTarget, link.strTarget);
    QList<QList<QPointF>> lines;
    QCOMPARE(back->invoke(86, &lines, 0), 1);
    const QList<QPointF> expected {{10, 10}, {20.12, 30}, {40, 10}};
    QCOMPARE(lines.first().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) // stored as text, read back in single precision
        QVERIFY((lines.first()[i] - expected[i]).manhattanLength() < 1e-4);
}

QTEST_MAIN(TestGraphicBaseFolvane)
#include "tst_graphicbase_folvane.moc"
