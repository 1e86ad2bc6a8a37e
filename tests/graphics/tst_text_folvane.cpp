// The text object's element as the page file holds it, written and read back through the real
// document package.
#include "fakes/pagepackage.h"
#include "fakes/paintimage.h"
#include "fakes/releasegraphic.h"

#include "qgparam.h"
#include "qgraphictext.h"
#include "qsombrix.h"
#include "tagtextdata.h"

#include <QDomDocument>
#include <QtTest>

#include <memory>

namespace {

using TextPtr = std::unique_ptr<QGraphicText, ReleaseGraphic>;

const QString Svg = QStringLiteral(
    "<svg><text>"
    "<tspan justification=\"center\" bullet=\"0\"><tspan>"
    "<tspan x=\"0\" textLength=\"50\" indent=\"1\" font-family=\"DejaVu Sans\" font-size=\"16\" font-weight=\"600\" "
    "fill=\"#c00000\">Bold</tspan>"
    "<tspan x=\"50\" textLength=\"50\" font-style=\"italic\" text-decoration=\"underline\">and more</tspan>"
    "</tspan></tspan>"
    "<tspan justification=\"left\" bullet=\"1\"><tspan>"
    "<tspan x=\"0\" textLength=\"30\" baseline-shift=\"super\">item</tspan>"
    "</tspan></tspan>"
    "</text></svg>");

// Builds a text object whose values can be told apart after a round trip. The 220.6 by 120.3 size
// is fractional on purpose of the checks below: "bound" keeps two decimals, while "editWidth" is
// expected as 220, which is truncation, since rounding would give 221. The frame's colours are set
// even when the flags are 0, so the flags alone decide what is written.
TextPtr makeText(int flags)
{
    TextPtr text(new QGraphicText);
    tagTextFrame frame;
    frame.nFlags = flags;
    frame.borderColor = QColor(0, 0, 200);
    frame.fillColor = QColor(250, 250, 160);
    frame.nPenStyle = Qt::DashLine;
    frame.nBorderWidth = 3;
    tagTextData data {Svg, QRectF(20, 30, 220.6, 120.3), frame};
    QGParam param(&data);
    text->init(param);
    text->setGraphicID(4);
    return text;
}

// Returns the first "g" element whose class is "text". A missing file, XML that does not parse and
// a page without such an element all give a null element, so the caller has to check isNull before
// it reads attributes.
QDomElement firstText(const QString &folder)
{
    QFile file(folder + "/page1.svg");
    QDomDocument dom;
    if (!file.open(QIODevice::ReadOnly) || !dom.setContent(&file))
        return QDomElement();
    const QDomNodeList elements = dom.elementsByTagName("g");
    for (int i = 0; i < elements.size(); ++i)
        if (elements.at(i).toElement().attribute("class") == "text")
            return elements.at(i).toElement();
    return QDomElement();
}

QImage painted(IGraphicBase *g)
{
    return paintObjectAntialiased(g, 280, 180);
}

} // namespace

class TestTextFolvane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageFile_data();
    void pageFile();

private:
    FolvanePlugin m_folvane;
    QSombrix m_factory;
};

void TestTextFolvane::initTestCase()
{
    QVERIFY2(m_folvane.load(), qPrintable(m_folvane.errorString()));
}

void TestTextFolvane::pageFile_data()
{
    // Bit 1 of the flags is the border and bit 2 the fill, so 3 asks for both.
    QTest::addColumn<int>("flags");
    QTest::newRow("no frame") << 0;
    QTest::newRow("border") << 1;
    QTest::newRow("border and fill") << 3;
}

void TestTextFolvane::pageFile()
{
    QFETCH(int, flags);
    TextPtr text = makeText(flags);
    PagePackage doc(m_folvane.entry());
    QVERIFY(doc.create("text-page"));
    QVERIFY(doc.writePage({text.get()}, IO_CONTENT));

    const QDomElement e = firstText(doc.folder());
    QVERIFY(!e.isNull());
    QCOMPARE(e.attribute("gid"), QStringLiteral("4"));
    // The bound starts at 0,0 because it is local to the object. The position (20, 30) is checked
    // through getTranslate after reading back.
    QCOMPARE(e.attribute("bound"), QStringLiteral("0.00,0.00, 220.60,120.30"));
    QCOMPARE(e.attribute("editWidth"), QStringLiteral("220"));
    QCOMPARE(e.attribute("editHeight"), QStringLiteral("120"));
    // The fragment's text element moves in whole.
    const QDomElement stored = e.firstChildElement("text");
    // The first paragraph holds four tspans (itself, its line and two runs) and the second holds
    // three, which makes 7.
    QCOMPARE(stored.elementsByTagName("tspan").size(), 7);
    QCOMPARE(stored.firstChildElement("tspan").attribute("justification"), QStringLiteral("center"));
    const QDomElement rect = e.firstChildElement("rect");
    QCOMPARE(rect.isNull(), flags == 0);
    if (flags) {
        QCOMPARE(rect.attribute("width"), QStringLiteral("100%"));
        QCOMPARE(rect.attribute("height"), QStringLiteral("100%"));
        QCOMPARE(rect.attribute("stroke"), QStringLiteral("#0000c8"));
        QCOMPARE(rect.attribute("stroke-width"), QStringLiteral("3"));
        QVERIFY(rect.hasAttribute("stroke-dasharray"));
        // With flags 1 the record still carries a fill colour, but it must not reach the file: the
        // absent attribute compares equal to an empty QString.
        QCOMPARE(rect.attribute("fill"), flags & 2 ? QStringLiteral("#fafaa0") : QString());
    }

    QList<IGraphicBase *> objects = doc.readPage(&m_factory);
    QCOMPARE(objects.size(), 1);
    // The object read back is released by this pointer, so the size is checked first; first()
    // needs a list that is not empty.
    std::unique_ptr<IGraphicBase, ReleaseGraphic> back(objects.first());
    tagTextFrame frame;
    back->invoke(101, &frame, 0);
    QCOMPARE(frame.nFlags, flags);
    if (flags) {
        QCOMPARE(frame.borderColor, QColor(0, 0, 200));
        QCOMPARE(frame.nBorderWidth, 3);
        QCOMPARE(frame.nPenStyle, int(Qt::DashLine));
    }
    QCOMPARE(back->getTranslate(), QPointF(20, 30));
    // Comparing pixels also covers what the attribute checks leave out, such as the runs' fonts
    // and colours.
    QCOMPARE(painted(back.get()), painted(text.get()));
}

QTEST_MAIN(TestTextFolvane)
#include "tst_text_folvane.moc"
