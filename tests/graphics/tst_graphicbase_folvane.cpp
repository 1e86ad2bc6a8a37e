// The stored form of an object, written and read through the real document package.
#include "fakes/fakeresmgr.h"
#include "fakes/folvanepackage.h"
#include "fakes/releasegraphic.h"

#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "qgparam.h"
#include "qgraphicnormalpen.h"
#include "qshapefocuscap.h"
#include "storedlinktexts.h"
#include "tagioparam.h"
#include "tst_shapes_util.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

using PenPtr = std::unique_ptr<QGraphicNormalPen, ReleaseGraphic>;
using GraphicPtr = std::unique_ptr<IGraphicBase, ReleaseGraphic>;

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

// A rectangle dragged from (20, 20) to (120, 100), pen 2, not filled, with the id 3.
IGraphicBase *plainRectangle()
{
    IGraphicBase *g = new QGraphicShapeRectangle;
    initShape(g, shapeProps(2));
    dragShape(g, QPointF(20, 20), {QPointF(120, 100)});
    g->setGraphicID(3);
    return g;
}

// Reads the first rectangle of the package's first page into a new rectangle.
IGraphicBase *readFirstRectangle(FolvanePackage &doc, FakeResMgr &registry)
{
    IWBFrontPage *page = doc->getPageById(1);
    IWBObject *element = page ? firstObjectOfClass(page, "rectangle") : nullptr;
    IGraphicBase *g = new QGraphicShapeRectangle;
    tagIoParam io;
    io.pNode = element;
    io.pResMgr = &registry;
    io.strTempPath = doc->getDocPath();
    const bool read = element && g->read(&io);
    if (element)
        element->release();
    if (page)
        page->release();
    if (!read) {
        g->release();
        return nullptr;
    }
    return g;
}

// The link attributes of the first rectangle in the package's page file: "text|area", or
// "none" when the rectangle carries no link.
QString storedLink(const FolvanePackage &doc)
{
    QDomDocument dom;
    if (!doc.loadFirstPage(dom))
        return QStringLiteral("no page");
    const QDomElement e = firstWithClass(dom.documentElement(), "rectangle");
    if (e.isNull())
        return QStringLiteral("no rectangle");
    if (!e.hasAttribute("shortcut") && !e.hasAttribute("shortcutarea"))
        return QStringLiteral("none");
    return e.attribute("shortcut") + '|' + e.attribute("shortcutarea");
}

QString linkOf(IGraphicBase *g)
{
    tagHyperlink link;
    if (!g->getHyperlink(&link))
        return QStringLiteral("none");
    return QStringLiteral("%1 %2 %3").arg(link.nKind).arg(link.strTarget).arg(link.nArea);
}

} // namespace

class TestGraphicBaseFolvane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void normalPenThroughPage();
    void linkTextKeptWordForWord_data();
    void linkTextKeptWordForWord();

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

void TestGraphicBaseFolvane::linkTextKeptWordForWord_data()
{
    StoredLinkTexts::addRows();
}

// A lesson made elsewhere may carry links this program does not follow. Such a link shows no
// flag, answers no hit as a link (so a click selects the rectangle and follows nothing), and
// every save writes its text back as it was read; links the program follows keep their flag.
void TestGraphicBaseFolvane::linkTextKeptWordForWord()
{
    QFETCH(QString, text);
    QFETCH(bool, followed);
    QFETCH(bool, warns);

    for (const int area : {0, 1}) {
        const QString stored = text + '|' + QString::number(area);
        GraphicPtr plain(plainRectangle());

        // The page file as another program wrote it.
        FolvanePackage lesson(m_plugin.entry());
        QVERIFY(lesson.isReady());
        IWBFrontPage *page = lesson->insertFrontPage(0, 1);
        QVERIFY(page);
        IWBObject *element = page->newWBObject("g");
        QVERIFY(element);
        tagIoParam io;
        io.pNode = element;
        QVERIFY(plain->save(&io));
        element->setWBObjectAttribute("shortcut", text);
        element->setWBObjectAttribute("shortcutarea", area);
        element->release();
        QVERIFY(page->saveFile());
        page->release();
        QCOMPARE(storedLink(lesson), stored);

        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no plain file"));
        FakeResMgr registry;
        GraphicPtr read(readFirstRectangle(lesson, registry));
        QVERIFY(read);
        tagHyperlink link;
        QVERIFY(read->getHyperlink(&link));
        QCOMPARE(link.nKind != 0, followed);
        QCOMPARE(link.nArea, area);

        // The flag is drawn only for a link that is followed: anything else draws as the
        // rectangle without a link.
        const QImage withLink = paintObject(read.get(), 160, 140);
        const QImage without = paintObject(plain.get(), 160, 140);
        const QRectF b = read->getGraphicBound();
        const QRect flag(int(b.left() + 2), int(b.bottom() - 16), 16, 16);
        if (followed && area == 0)
            QVERIFY(flag.contains(changedPixels(without, withLink)));
        else
            QCOMPARE(withLink, without);

        // Hits: the flag only for a followed link of the flag, the outline only for a followed
        // link of the whole rectangle; the selection frame agrees (the flag lies inside it).
        const QPointF onFlag(b.left() + 5, b.bottom() - 5);
        const QPointF onOutline(20, 60);
        QShapeFocusCap frame(read.get());
        QCOMPARE(read->hitTestHyperlink(onFlag) == 6, followed && area == 0);
        QCOMPARE(read->hittest(onFlag) == 6, followed && area == 0);
        QCOMPARE(frame.hittest(onFlag), followed ? 6 : 1);
        QCOMPARE(read->hittest(onOutline), followed && area == 1 ? 6 : 1);
        QCOMPARE(frame.hittest(QPointF(70, 60)), followed && area == 1 ? 6 : 1);

        // Saved again, read again, and its clone saved: the same text each time.
        FolvanePackage saved(m_plugin.entry());
        QVERIFY(saved.isReady());
        QVERIFY(saved.writeFirstPage(read.get(), "g"));
        QCOMPARE(storedLink(saved), stored);
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no plain file"));
        FakeResMgr again;
        GraphicPtr reread(readFirstRectangle(saved, again));
        QVERIFY(reread);
        QCOMPARE(linkOf(reread.get()), linkOf(read.get()));
        GraphicPtr twin(reread->clone());
        QCOMPARE(linkOf(twin.get()), linkOf(read.get()));
        FolvanePackage copied(m_plugin.entry());
        QVERIFY(copied.isReady());
        QVERIFY(copied.writeFirstPage(twin.get(), "g"));
        QCOMPARE(storedLink(copied), stored);
    }
}

QTEST_MAIN(TestGraphicBaseFolvane)
#include "tst_graphicbase_folvane.moc"
