// The exact texts that page and record files hold for drawing values, and how texts read back.
// Every test runs twice: in the C locale and in a decimal-comma locale, since stored numbers
// must always use a point.

#include "attributelists.h"
#include "qpropertytransfer.h"
#include "qwbcmd.h"
#include "qwbobject.h"
#include "xmlstream/qxmlstream.h"
#include "xmlstream/xmlnumbers.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>

using ElementWriter = std::function<void(QXmlStream *, QDomNode)>;
// Compares what the wrappers QWBObject and QWBCmd, the QPropertyTransfer converters and the
// AttributeLists readers write or read with fixed expectations, for whole texts as well as damaged
// ones. Writing tests build a small XML tree in memory, change it through a wrapper and then look
// at the raw attribute or read it back through a getter. Reading tests start their outputs at odd
// values, so that "left alone", "reset" and "filled" can be told apart. Number lists are also
// checked against a slow reference reader kept here. The tests share nothing but the process
// locale, which init() sets anew before each test.
Q_DECLARE_METATYPE(ElementWriter)
Q_DECLARE_METATYPE(Qt::PenStyle)
Q_DECLARE_METATYPE(Qt::PenCapStyle)
Q_DECLARE_METATYPE(LineCapStyle)
Q_DECLARE_METATYPE(PageFormat)

namespace {

// Runs fn on a fresh wrapper of the element and releases it, as the callers do.
void onObject(QXmlStream *pXml, QDomNode node, const std::function<void(IWBObject *)> &fn)
{
    IWBObject *pObject = new QWBObject(pXml, node);
    fn(pObject);
    pObject->release();
}

// The command counterpart of onObject. The pointer is good only while fn runs, because it is
// released straight afterwards; fn must not keep it.
void onCmd(QXmlStream *pXml, QDomNode node, const std::function<void(IWBCmd *)> &fn)
{
    IWBCmd *pCmd = new QWBCmd(pXml, node);
    fn(pCmd);
    pCmd->release();
}

// The number lists as they were always read: split into parts, each part through QString's readers.
QList<float> referenceFloats(const QString &text, QChar separator)
{
    // Empty parts are kept, so the count of values is the count of separators plus one: "1.00,"
    // gives 1 and 0, and an empty text gives a single 0. QString::toFloat reads in the C locale
    // whatever the default is, which makes this a fixed yardstick in both locales.
    QList<float> out;
    const QStringList parts = text.split(separator, Qt::KeepEmptyParts);
    for (const QString &part : parts)
        out << part.toFloat();
    return out;
}

// Blanks separate the pairs, and a comma separates the two numbers within one. A missing second
// number reads as 0 and a third is ignored. "1.00 2.00,3.00  4.00,5.00" therefore gives (1,0),
// (2,3), (0,0) for the empty part between the two blanks, and (4,5). Numbers pass through float
// before they widen to the qreal of QPointF, so the results carry float precision.
QList<QPointF> referencePairs(const QString &text)
{
    QList<QPointF> out;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (const QString &part : parts)
        out << QPointF(part.section(QLatin1Char(','), 0, 0).toFloat(), part.section(QLatin1Char(','), 1, 1).toFloat());
    return out;
}

// Parts that QString::toInt refuses become 0 rather than being dropped, which keeps positions
// aligned: "1.50,3" gives 0 and 3, and 2147483648, one above the largest int, gives 0 as well.
QList<int> referenceInts(const QString &text)
{
    QList<int> out;
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (const QString &part : parts)
        out << part.toInt();
    return out;
}

// Bit patterns, so that -0 and 0 (and every NaN) are told apart.
template<typename T> QByteArray bitsOf(const T &value)
{
    // Copies the raw bytes of the value, so T must be a plain number type without padding or
    // pointers. Lists and points go to the overloads below.
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

// Needed because comparing two QPointF with == is fuzzy and would let tiny differences through.
// The two coordinates are joined into one array of bytes, so a point counts as one entry in the
// list overload.
QByteArray bitsOf(const QPointF &p)
{
    return bitsOf(p.x()) + bitsOf(p.y());
}

// Keeps one entry per value, so two lists match only if they have the same length and the same
// bits at each position.
template<typename T> QByteArrayList bitsOf(const QList<T> &values)
{
    QByteArrayList out;
    for (const T &value : values)
        out << bitsOf(value);
    return out;
}

} // namespace

// Qt Test finds the tests through the private slots and pairs a slot with its table by name:
// storedText_data() fills the rows that storedText() fetches. A new test needs a slot here, and a
// table slot must carry the test's exact name plus "_data". There are no data members, so a test
// can't lean on what an earlier one left behind.
class TestElementEncoding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanupTestCase();

    void storedText_data();
    void storedText();
    void dashRead_data();
    void dashRead();
    void transformRead_data();
    void transformRead();
    void transformScaleWritten_data();
    void transformScaleWritten();
    void namesRead_data();
    void namesRead();
    void colourAndOpacity();
    void polylines();
    void partialAttributes();
    void svgText();
    void commandLists();
    void commandChildren();
    void numberListsReadAsEver_data();
    void numberListsReadAsEver();
};

// This name makes the table global: Qt Test repeats each test function, with its own rows, for
// both rows here.
void TestElementEncoding::initTestCase_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << QStringLiteral("C");
    QTest::newRow("de_DE") << QStringLiteral("de_DE.UTF-8");
}

void TestElementEncoding::init()
{
    // Two separate settings are needed. setlocale governs C library functions such as printf and
    // strtod, while QLocale::setDefault governs Qt code that uses a default-constructed QLocale.
    // Changing just one would leave the other route to a decimal comma untested.
    QFETCH_GLOBAL(QString, locale);
    std::setlocale(LC_ALL, locale.toLatin1().constData());
    QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(QLocale::German, QLocale::Germany));
}

// Runs once after the last test and puts both settings back to C.
void TestElementEncoding::cleanupTestCase()
{
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

void TestElementEncoding::storedText_data()
{
    // The first column holds code rather than data: a function that makes one change to the
    // element. storedText() calls it and compares a single attribute, so a setter that writes two
    // attributes, such as setStroke with alpha, takes two rows.
    QTest::addColumn<ElementWriter>("write");
    QTest::addColumn<QString>("child"); // the attribute sits on this child, or on the element itself
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("expected");

    // Wraps a change to an IWBObject into the common ElementWriter signature, so that object and
    // command rows fit in one column. fn is captured by value because the row is run after this
    // table function has returned.
    auto object = [](std::function<void(IWBObject *)> fn) {
        return ElementWriter([fn](QXmlStream *pXml, QDomNode node) { onObject(pXml, node, fn); });
    };
    auto cmd = [](std::function<void(IWBCmd *)> fn) {
        return ElementWriter([fn](QXmlStream *pXml, QDomNode node) { onCmd(pXml, node, fn); });
    };

    // A flip has no field of its own in the text; it is the minus sign on the scale, here 1.5
    // written as -1.50. The centre (100,50) appears three times: moved to before scaling, moved
    // back from afterwards, and as the pivot of the rotation.
    QTest::newRow("transform with horizontal flip")
        << object([](IWBObject *o) {
               o->setTransform({10, 20}, {1.5, 2}, 30, true, false, {100, 50});
           })
        << QString() << "transform"
        << "translate(10.00,20.00)translate(100.00,50.00)scale(-1.50,2.00)translate(-100.00,-50.00)"
           "rotate(30.00,100.00,50.00)";
    QTest::newRow("transform negative, vertical flip")
        << object([](IWBObject *o) {
               o->setTransform({-5.5, -0.25}, {1, 1}, -45, false, true, {12, 8});
           })
        << QString() << "transform"
        << "translate(-5.50,-0.25)translate(12.00,8.00)scale(1.00,-1.00)translate(-12.00,-8.00)"
           "rotate(-45.00,12.00,8.00)";
    QTest::newRow("command transform")
        << cmd([](IWBCmd *c) {
               c->setTransform({1.234, 0}, {0.5, 0.5}, 90, false, false, {3, 4});
           })
        << QString() << "transform"
        << "translate(1.23,0.00)translate(3.00,4.00)scale(0.50,0.50)translate(-3.00,-4.00)rotate(90.00,3.00,4.00)";
    QTest::newRow("round cap") << object([](IWBObject *o) { o->setStrokeLineCap(Qt::RoundCap); }) << QString()
                               << "stroke-linecap"
                               << "found";
    QTest::newRow("flat cap") << object([](IWBObject *o) { o->setStrokeLineCap(Qt::FlatCap); }) << QString()
                              << "stroke-linecap"
                              << "flat";
    QTest::newRow("miter join") << object([](IWBObject *o) { o->setStrokeLineJoin(Qt::MiterJoin); }) << QString()
                                << "stroke-linejoin"
                                << "miter";
    QTest::newRow("svg join falls back to round")
        << object([](IWBObject *o) { o->setStrokeLineJoin(Qt::SvgMiterJoin); }) << QString() << "stroke-linejoin"
        << "round";
    // "Round" is the text for no marker at all; a round marker is "RoundAnchor", as the rows of
    // namesRead_data() show. Mixing the two up would put markers on plain lines.
    QTest::newRow("no marker") << object([](IWBObject *o) { o->setMarkerStart(CAP_NONE); }) << QString()
                               << "marker-start"
                               << "Round";
    QTest::newRow("arrow marker") << object([](IWBObject *o) { o->setMarkerEnd(CAP_ARROW); }) << QString()
                                  << "marker-end"
                                  << "ArrowAnchor";
    QTest::newRow("diamond marker") << object([](IWBObject *o) { o->setMarkerEnd(CAP_DIAMOND); }) << QString()
                                    << "marker-end"
                                    << "DiamondAnchor";
    QTest::newRow("points") << object([](IWBObject *o) {
        QList<QPointF> points {{10, 20.5}, {11.25, 21}};
        o->setPoints(points, false);
    }) << QString() << "points"
                            << "10.00,20.50 11.25,21.00";
    // The last argument of setPoints selects where the list goes: with true it lands on a new
    // "polyline" child, with false on the element itself, as in the row above. That is why this
    // row names a child.
    QTest::newRow("polyline points") << object([](IWBObject *o) {
        QList<QPointF> points {{10, 20.5}, {11.25, 21}};
        QList<float> widths {2, 2.5};
        o->setPoints(points, widths, true);
    }) << "polyline"
                                     << "points"
                                     << "10.00,20.50 11.25,21.00";
    QTest::newRow("polyline widths") << object([](IWBObject *o) {
        QList<QPointF> points {{1, 1}, {2, 2}, {3, 3}};
        QList<float> widths {2, 2.5, 3.004f};
        o->setPoints(points, widths, true);
    }) << "polyline"
                                     << "points-width"
                                     << "2.00,2.50,3.00";
    // The dash unit is the pen width cut to a whole number, not rounded: 2.9 becomes 2. A dash is
    // three units and a dot or gap one unit, hence 6,2,2,2.
    QTest::newRow("dash-dot, width truncated")
        << object([](IWBObject *o) { o->setStrokeDashArray(Qt::DashDotLine, 2.9f); }) << QString() << "stroke-dasharray"
        << "6,2,2,2";
    QTest::newRow("dash-dot-dot") << object([](IWBObject *o) { o->setStrokeDashArray(Qt::DashDotDotLine, 2); })
                                  << QString() << "stroke-dasharray"
                                  << "6,2,2,2,2,2";
    // 0.5 would cut to a unit of 0 and give "0,0", which reads back as a dotted line. The unit is
    // therefore held at 1 or more, and the dash becomes 3,1.
    QTest::newRow("thin dashed pen keeps a unit of 1")
        << object([](IWBObject *o) { o->setStrokeDashArray(Qt::DashLine, 0.5f); }) << QString() << "stroke-dasharray"
        << "3,1";
    // A solid pen still has to write the attribute, with an empty text. storedText() fails if it
    // is absent.
    QTest::newRow("solid pen") << object([](IWBObject *o) { o->setStrokeDashArray(Qt::SolidLine, 2); }) << QString()
                               << "stroke-dasharray" << QString();
    QTest::newRow("stroke colour") << object([](IWBObject *o) { o->setStroke(QColor(255, 0, 0, 100)); }) << QString()
                                   << "stroke"
                                   << "#ff0000";
    // Alpha leaves the colour text and becomes a fraction in "opacity": 100 / 255 = 0.392157 to
    // six digits. The row above checks that "stroke" itself holds no alpha.
    QTest::newRow("stroke alpha as opacity")
        << object([](IWBObject *o) { o->setStroke(QColor(255, 0, 0, 100)); }) << QString() << "opacity"
        << "0.392157";
    // setStroke and setOpacity share the one "opacity" attribute, so the order of calls matters:
    // 125 / 255 = 0.490196 is written first and then replaced by 0.5.
    QTest::newRow("later opacity wins") << object([](IWBObject *o) {
        o->setStroke(QColor(0, 0, 0, 125));
        o->setOpacity(0.5f);
    }) << QString() << "opacity"
                                        << "0.5";
    QTest::newRow("no fill") << object([](IWBObject *o) { o->setFill(false, Qt::red); }) << QString() << "fill"
                             << "none";
    // The blank after the second comma belongs to the stored text and must stay.
    QTest::newRow("bound") << object([](IWBObject *o) { o->setBound(QRectF(10, 20, 300, 150)); }) << QString()
                           << "bound"
                           << "10.00,20.00, 300.00,150.00";
    QTest::newRow("float attribute, six digits")
        << object([](IWBObject *o) { o->setWBObjectAttribute(QStringLiteral("v"), 3.14159265f); }) << QString() << "v"
        << "3.14159";
    QTest::newRow("whole float") << object([](IWBObject *o) { o->setStrokeWidth(2.0f); }) << QString() << "stroke-width"
                                 << "2";
    QTest::newRow("locked") << object([](IWBObject *o) { o->setLocked(true); }) << QString() << "locked"
                            << "1";
    // The frame's pen sits on a "rect" child and follows the same dash rule: 3.7 is cut to 3, and
    // a dotted line is one unit on, one unit off.
    QTest::newRow("frame dash from border width") << object([](IWBObject *o) {
        Qt::PenStyle style = Qt::DotLine;
        o->setTextFrame(Qt::blue, 3.7f, style, false, Qt::white);
    }) << "rect"
                                                  << "stroke-dasharray"
                                                  << "3,3";
    QTest::newRow("graphic ids") << cmd([](IWBCmd *c) {
        c->setListGraphicsId({3, 17, 5});
    }) << QString() << "gid"
                                 << "3,17,5";
    QTest::newRow("point list, rounded") << cmd([](IWBCmd *c) {
        c->setPointFList(QStringLiteral("pos"), {{1, 2.5}, {10.126, -3}});
    }) << QString() << "pos"
                                         << "1.00,2.50 10.13,-3.00";
    QTest::newRow("size list") << cmd([](IWBCmd *c) {
        c->setSizeFList(QStringLiteral("size"), {{100, 50.5}, {0.125, 7}});
    }) << QString() << "size"
                               << "100.00,50.50 0.12,7.00"; // an exact tie goes to the even digit, as printf does
    // 0.1f is not exactly 0.1 once widened to double; limiting the text to six significant digits
    // hides the excess.
    QTest::newRow("command float") << cmd([](IWBCmd *c) { c->setWBCmdAttribute(QStringLiteral("f"), 0.1f); })
                                   << QString() << "f"
                                   << "0.1";
}

void TestElementEncoding::storedText()
{
    QFETCH(ElementWriter, write);
    QFETCH(QString, child);
    QFETCH(QString, attribute);
    QFETCH(QString, expected);

    QXmlStream xml;
    xml.createXmlStream(QStringLiteral("svg"));
    const QDomNode element = xml.newChildNode(xml.getRootNode(), QStringLiteral("path"), QString());
    write(&xml, element);

    // The attribute is read straight from the stream and not through a getter, so an error made
    // alike in the setter and its getter can't cancel out.
    const QDomNode holder = child.isEmpty() ? element : xml.getChildNodeByNodename(element, child);
    QString actual;
    QVERIFY2(xml.getNodeAttribute(holder, attribute, actual, QString()), "attribute not written");
    QCOMPARE(actual, expected);
}

// The count of parts picks the family of styles, then the first number is compared with the last.
// In two parts, equal numbers mean dotted and a threefold first number means dashed. "0,0" meets
// both conditions, and dotted has to win; "a,b" reads as two zeros and ends the same way. Unknown
// ratios and counts fall back to a solid line.
void TestElementEncoding::dashRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::PenStyle>("expected");

    QTest::newRow("empty") << QString() << Qt::SolidLine;
    QTest::newRow("dash") << "6,2" << Qt::DashLine;
    QTest::newRow("dot") << "2,2" << Qt::DotLine;
    QTest::newRow("old zero unit reads dotted") << "0,0" << Qt::DotLine;
    QTest::newRow("dash-dot") << "6,2,2,2" << Qt::DashDotLine;
    // Here 9 is three times the final 3, which is enough for dash-dot although the middle numbers
    // don't fit the pattern.
    QTest::newRow("only first and last compared") << "9,1,1,3" << Qt::DashDotLine;
    QTest::newRow("dash-dot-dot") << "6,2,2,2,2,2" << Qt::DashDotDotLine;
    QTest::newRow("unknown ratio") << "6,3" << Qt::SolidLine;
    QTest::newRow("three parts") << "3,1,1" << Qt::SolidLine;
    QTest::newRow("not numbers") << "a,b" << Qt::DotLine;
}

void TestElementEncoding::dashRead()
{
    QFETCH(QString, text);
    QFETCH(Qt::PenStyle, expected);
    Qt::PenStyle style = Qt::NoPen;
    QVERIFY(QPropertyTransfer::dashSvg2Qt(text, style));
    QCOMPARE(style, expected);

    // Every style the program writes comes back as itself, whatever the pen width.
    for (Qt::PenStyle written : {Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine}) {
        // Unit 0 is the hard case: stored unchanged, three times 0 is still 0, and a dashed pen
        // would come back dotted. The round trip holds only because the writer raises the unit
        // first.
        for (int unit : {0, 1, 2, 7}) {
            QString stored;
            QPropertyTransfer::dashQt2Svg(written, unit, stored);
            Qt::PenStyle read = Qt::NoPen;
            QPropertyTransfer::dashSvg2Qt(stored, read);
            QCOMPARE(read, written);
        }
    }
}

void TestElementEncoding::transformRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("translate");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<float>("angle");
    QTest::addColumn<bool>("hFlip");
    QTest::addColumn<bool>("vFlip");

    // The outputs start at translate (7,7), scale (3,3), angle 5, no flips: what a text lacks stays so.
    QTest::newRow("full, both flips")
        << "translate(10.00,-20.00)translate(100.00,50.00)scale(-1.50,-2.00)translate(-100.00,-50.00)"
           "rotate(-30.00,100.00,50.00)"
        << QPointF(10, -20) << QSizeF(1.5, 2) << -30.0f << true << true;
    // Without a leading translate nothing is taken from the text, not even the scale and rotation
    // it does hold.
    QTest::newRow("no translate") << "scale(2,2)rotate(9,0,0)" << QPointF(7, 7) << QSizeF(3, 3) << 5.0f << false
                                  << false;
    QTest::newRow("translate only") << "translate(1.5,2.5)" << QPointF(1.5, 2.5) << QSizeF(3, 3) << 5.0f << false
                                    << false;
    QTest::newRow("no rotate") << "translate(1,2)translate(0,0)scale(0.5,-4)" << QPointF(1, 2) << QSizeF(0.5, 4) << 5.0f
                               << false << true;
    // A part that is present but unreadable counts as 0 and overwrites the starting value, unlike
    // a part that is missing. The same holds for a number cut off at the end, as in the next two
    // rows.
    QTest::newRow("numbers that do not parse") << "translate(x,y)translate(0,0)scale(q,1)rotate(z,0,0)" << QPointF(0, 0)
                                               << QSizeF(0, 1) << 0.0f << false << false;
    QTest::newRow("cut short") << "translate(5" << QPointF(5, 0) << QSizeF(3, 3) << 5.0f << false << false;
    QTest::newRow("cut after scale") << "translate(1,1)scale(2," << QPointF(1, 1) << QSizeF(2, 0) << 5.0f << false
                                     << false;
    QTest::newRow("capital keyword") << "Translate(1,1)" << QPointF(7, 7) << QSizeF(3, 3) << 5.0f << false << false;
}

void TestElementEncoding::transformRead()
{
    QFETCH(QString, text);
    QPointF translate(7, 7);
    QSizeF scale(3, 3);
    float angle = 5;
    bool hFlip = false, vFlip = false;
    // The reader reports success even for texts that it takes nothing from, so callers can't use
    // the result to tell whether a transform was found.
    QVERIFY(QPropertyTransfer::transformSvg2Qt(text, translate, scale, angle, hFlip, vFlip));
    QTEST(translate, "translate");
    QTEST(scale, "scale");
    QTEST(angle, "angle");
    QTEST(hFlip, "hFlip");
    QTEST(vFlip, "vFlip");
}

void TestElementEncoding::transformScaleWritten_data()
{
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<bool>("hFlip");
    QTest::addColumn<QString>("written");

    QTest::newRow("ordinary") << QSizeF(1.5, 0.25) << false << "scale(1.50,0.25)";
    // Both 0.003 and 0.0049 would print as 0.00 with two decimals, so they are raised to 0.01. A
    // true zero is kept, as the last row shows.
    QTest::newRow("below half a hundredth") << QSizeF(0.003, 0.0049) << false << "scale(0.01,0.01)";
    QTest::newRow("below half a hundredth, flipped") << QSizeF(0.001, 2) << true << "scale(-0.01,2.00)";
    QTest::newRow("rounds up anyway") << QSizeF(0.005, 0.0149) << false << "scale(0.01,0.01)";
    QTest::newRow("zero stays zero") << QSizeF(0, 1) << false << "scale(0.00,1.00)";
}

// A scale too small for two decimals is written as the smallest value of its sign, never as zero
// (which readers take for no scale, that is 1); written again after reading it stays the same.
void TestElementEncoding::transformScaleWritten()
{
    QFETCH(QSizeF, scale);
    QFETCH(bool, hFlip);
    QFETCH(QString, written);
    QString text;
    QVERIFY(QPropertyTransfer::transformQt2Svg(QPointF(3, 4), scale, 10, hFlip, false, QPointF(50, 60), text));
    QVERIFY2(text.contains(written), qPrintable(text));

    // The centre is not among the reader's outputs, so the same (50,60) has to be passed in again
    // below for the texts to match. In the flipped row -0.01 reads as 0.01 with the flip set, and
    // writing that gives -0.01 again.
    QPointF translate;
    QSizeF read;
    float angle = 0;
    bool readHFlip = false, readVFlip = false;
    QVERIFY(QPropertyTransfer::transformSvg2Qt(text, translate, read, angle, readHFlip, readVFlip));
    QCOMPARE(readHFlip, hFlip);
    QString again;
    QVERIFY(QPropertyTransfer::transformQt2Svg(translate, read, angle, readHFlip, readVFlip, QPointF(50, 60), again));
    QCOMPARE(again, text);
}

// One text goes through three unrelated readers, so most cells hold a fallback: round cap, no
// marker, no format. Matching is exact in case and length: "flat " with a blank is not flat, and
// "PDF" is not pdf. Only the page format reader reports an unknown word through its result.
void TestElementEncoding::namesRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::PenCapStyle>("cap");
    QTest::addColumn<LineCapStyle>("marker");
    QTest::addColumn<PageFormat>("format");
    QTest::addColumn<bool>("formatKnown");

    QTest::newRow("found") << "found" << Qt::RoundCap << CAP_NONE << PAGEFORMAT_NONE << false;
    QTest::newRow("Round") << "Round" << Qt::RoundCap << CAP_NONE << PAGEFORMAT_NONE << false;
    QTest::newRow("flat") << "flat" << Qt::FlatCap << CAP_NONE << PAGEFORMAT_NONE << false;
    QTest::newRow("square") << "square" << Qt::SquareCap << CAP_NONE << PAGEFORMAT_NONE << false;
    QTest::newRow("blank after flat") << "flat " << Qt::RoundCap << CAP_NONE << PAGEFORMAT_NONE << false;
    QTest::newRow("RoundAnchor") << "RoundAnchor" << Qt::RoundCap << CAP_ROUND << PAGEFORMAT_NONE << false;
    QTest::newRow("SquareAnchor") << "SquareAnchor" << Qt::RoundCap << CAP_SQUARE << PAGEFORMAT_NONE << false;
    QTest::newRow("kvd") << "kvd" << Qt::RoundCap << CAP_NONE << PAGEFORMAT_KVD << true;
    QTest::newRow("excel") << "excel" << Qt::RoundCap << CAP_NONE << PAGEFORMAT_EXCEL << true;
    QTest::newRow("pdf") << "pdf" << Qt::RoundCap << CAP_NONE << PAGEFORMAT_PDF << true;
    QTest::newRow("PDF") << "PDF" << Qt::RoundCap << CAP_NONE << PAGEFORMAT_NONE << false;
}

void TestElementEncoding::namesRead()
{
    QFETCH(QString, text);
    // The starting values here and below differ from the fallbacks, so a reader that leaves its
    // output alone for an unknown word fails the test.
    Qt::PenCapStyle cap = Qt::FlatCap;
    QVERIFY(QPropertyTransfer::penCapSvg2Qt(text, cap));
    QTEST(cap, "cap");
    LineCapStyle marker = CAP_ARROW;
    QVERIFY(QPropertyTransfer::lineCapSvg2Qt(text, marker));
    QTEST(marker, "marker");
    PageFormat format = PAGEFORMAT_DOC;
    QTEST(QPropertyTransfer::pageFormat2FormatID(text, format), "formatKnown");
    QTEST(format, "format");
}

// The pen colour reads back opaque; the stored opacity belongs to the fill.
void TestElementEncoding::colourAndOpacity()
{
    QXmlStream xml;
    xml.createXmlStream(QStringLiteral("svg"));
    QWBObject object(&xml, xml.getRootNode());

    // An opaque pen must not create an "opacity" attribute.
    QVERIFY(object.setStroke(QColor(10, 20, 30)));
    QVERIFY(!xml.isNodeAttributeExist(xml.getRootNode(), QStringLiteral("opacity")));

    QVERIFY(object.setStroke(QColor(10, 20, 30, 125)));
    // The fill's own alpha of 7 is not stored. What getFill returns below is the 125 / 255 =
    // 0.490196 left by setStroke, since both colours share one opacity.
    QVERIFY(object.setFill(true, QColor(200, 100, 0, 7)));
    QColor stroke;
    QVERIFY(object.getStroke(stroke));
    QCOMPARE(stroke, QColor(10, 20, 30));
    bool filled = false;
    QColor fill;
    QVERIFY(object.getFill(filled, fill));
    QVERIFY(filled);
    QColor expectedFill(200, 100, 0);
    expectedFill.setAlphaF(0.490196f);
    QCOMPARE(fill, expectedFill);

    QVERIFY(object.setFill(false, Qt::red));
    // With no fill stored, getFill clears the flag but leaves the colour argument as it was, so
    // cyan must survive. Callers have to look at the flag before using the colour.
    fill = Qt::cyan;
    filled = true;
    QVERIFY(object.getFill(filled, fill));
    QVERIFY(!filled);
    QCOMPARE(fill, QColor(Qt::cyan));
}

void TestElementEncoding::polylines()
{
    QXmlStream xml;
    xml.createXmlStream(QStringLiteral("svg"));
    QWBObject object(&xml, xml.getRootNode());

    QList<QPointF> none;
    // An empty list is refused and must not leave an empty polyline behind, which the count
    // confirms.
    QVERIFY(!object.setPoints(none, true));
    QCOMPARE(object.getPolygonCount(), 0);

    QList<QPointF> own {{5, 5}};
    QVERIFY(object.setPoints(own, false));
    // The x coordinate and the first width carry the index i, so a later read shows which polyline
    // it came from.
    for (int i = 0; i < 3; ++i) {
        QList<QPointF> points {{double(i), 1}, {double(i), 2}};
        QList<float> widths {1.5f + i, 2.5f};
        QVERIFY(object.setPoints(points, widths, true));
    }
    QCOMPARE(object.getPolygonCount(), 3);

    // With polylines present getPoints reads the first of them, not the element's own list.
    QList<QPointF> read {{-1, -1}};
    // Called twice on purpose: getPoints appends and does not clear, so the starting point stays
    // and the first polyline appears twice. Callers that reuse a list must empty it themselves.
    QVERIFY(object.getPoints(read));
    QVERIFY(object.getPoints(read));
    QCOMPARE(read, (QList<QPointF> {{-1, -1}, {0, 1}, {0, 2}, {0, 1}, {0, 2}}));

    QList<QPointF> second;
    QList<float> widths {9};
    // Indexes start at 0, so 2 is the third polyline. Its first width is 1.5 + 2 = 3.5, and the
    // widths are appended after the 9 already there. An index equal to the count, or below 0, is
    // refused.
    QVERIFY(object.getPolygonPoints(2, second, widths));
    QCOMPARE(second, (QList<QPointF> {{2, 1}, {2, 2}}));
    QCOMPARE(widths, (QList<float> {9, 3.5f, 2.5f}));
    QVERIFY(!object.getPolygonPoints(3, second));
    QVERIFY(!object.getPolygonPoints(-1, second));

    // A trailing blank is one more (empty) point.
    const QDomNode line = xml.newChildNode(xml.getRootNode(), QStringLiteral("line"), QString());
    xml.setNodeAttribute(line, QStringLiteral("points"), QStringLiteral("1.00,2.00 "));
    QWBObject plain(&xml, line);
    QList<QPointF> trailing;
    QVERIFY(plain.getPoints(trailing));
    QCOMPARE(trailing, (QList<QPointF> {{1, 2}, {0, 0}}));
}

// Getters whose attribute is only partly there, or absent.
void TestElementEncoding::partialAttributes()
{
    QXmlStream xml;
    xml.createXmlStream(QStringLiteral("svg"));
    const QDomNode root = xml.getRootNode();
    // The attributes are set on the stream directly, because these values would not come from the
    // setters: a locked value of 2, an id that is no number.
    xml.setNodeAttribute(root, QStringLiteral("shortcut"), QStringLiteral("http://example.org"));
    xml.setNodeAttribute(root, QStringLiteral("locked"), 2);
    xml.setNodeAttribute(root, QStringLiteral("gid"), QStringLiteral("seven"));
    QWBObject object(&xml, root);

    QString target;
    int area = 5;
    // A false result does not mean untouched outputs. getShortcut hands over the text it found and
    // resets the number to 0, while getSoundToken below clears its text and leaves the number at
    // 5.
    QVERIFY(!object.getShortcut(target, area));
    QCOMPARE(target, QStringLiteral("http://example.org"));
    QCOMPARE(area, 0);

    QString sound = QStringLiteral("old");
    int launch = 5;
    QVERIFY(!object.getSoundToken(sound, launch));
    QCOMPARE(sound, QString());
    QCOMPARE(launch, 5);

    bool locked = true;
    // The result tells that the attribute exists, not that its value made sense: 2 reads as
    // unlocked, and the "seven" below reads as id 0, both with true.
    QVERIFY(object.getLocked(locked));
    QVERIFY(!locked);

    int gid = 9;
    QVERIFY(object.getgid(gid));
    QCOMPARE(gid, 0);

    float width = 9;
    // A missing width is reset to 0, whereas missing dash, marker and transform attributes leave
    // the caller's values in place. Code that passes defaults in can rely on them only for the
    // latter.
    QVERIFY(!object.getStrokeWidth(width));
    QCOMPARE(width, 0.0f);

    Qt::PenStyle style = Qt::DotLine;
    QVERIFY(!object.getStrokeDashArray(style));
    QCOMPARE(style, Qt::DotLine);
    LineCapStyle marker = CAP_DIAMOND;
    QVERIFY(!object.getMarkerEnd(marker));
    QCOMPARE(marker, CAP_DIAMOND);
    QPointF translate(1, 1);
    QSizeF scale(2, 2);
    float angle = 3;
    bool hFlip = true, vFlip = false;
    QVERIFY(!object.getTransform(translate, scale, angle, hFlip, vFlip));
    QCOMPARE(translate, QPointF(1, 1));

    QRectF bound(1, 2, 3, 4);
    // The exception among absent attributes: getBound succeeds and gives an empty rectangle
    // instead of keeping the old one.
    QVERIFY(object.getBound(bound));
    QCOMPARE(bound, QRectF());
}

void TestElementEncoding::svgText()
{
    QXmlStream xml;
    xml.createXmlStream(QStringLiteral("svg"));
    QWBObject object(&xml, xml.newChildNode(xml.getRootNode(), QStringLiteral("text-object"), QString()));

    QVERIFY(!object.setSvgText(QString()));
    // An announced message must come before the call that emits it, and the test fails if it never
    // appears. The wording is therefore fixed too, and for the malformed text both warnings must
    // come in this order.
    QTest::ignoreMessage(QtWarningMsg, "setSvgText: get text node failed!");
    QVERIFY(!object.setSvgText(QStringLiteral("<svg><g/></svg>")));
    QTest::ignoreMessage(QtWarningMsg, "cann't load the xml Stream!");
    QTest::ignoreMessage(QtWarningMsg, "setSvgText: loadFromXmlStream failed!");
    QVERIFY(!object.setSvgText(QStringLiteral("<svg><text>")));

    QVERIFY(object.setSvgText(
        QStringLiteral("<svg><text><tspan justification=\"left\" bullet=\"0\"><tspan><tspan fill=\"#ff0000\">Hallo"
                       "</tspan></tspan></tspan></text></svg>")));

    QString out;
    QVERIFY(object.getSvgText(out));
    QDomDocument doc;
    // The result is parsed instead of compared as a string, so the order of attributes and the
    // layout of the markup don't matter.
    QVERIFY(doc.setContent(out));
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("svg"));
    const QDomElement text = doc.documentElement().firstChildElement(QStringLiteral("text"));
    QCOMPARE(text.text(), QStringLiteral("Hallo"));
    QCOMPARE(text.firstChildElement().attribute(QStringLiteral("justification")), QStringLiteral("left"));

    // The text has moved out of the element.
    QTest::ignoreMessage(QtWarningMsg, "getSvgText: get text node failed!");
    QVERIFY(!object.getSvgText(out));
}

void TestElementEncoding::commandLists()
{
    QXmlStream xml;
    xml.createXmlStream(QStringLiteral("record"));
    QWBCmd cmd(&xml, xml.getRootNode());

    QVERIFY(cmd.setListGraphicsId({3, 17, 5}));
    // A refused empty list must leave the stored one intact: the read below still finds 3, 17 and
    // 5, appended after the 9. The size list behaves alike.
    QVERIFY(!cmd.setListGraphicsId({}));
    QList<int> ids {9};
    QVERIFY(cmd.getListGraphicsId(ids));
    QCOMPARE(ids, (QList<int> {9, 3, 17, 5}));

    QVERIFY(cmd.setSizeFList(QStringLiteral("size"), {{1, 2}}));
    QVERIFY(!cmd.setSizeFList(QStringLiteral("size"), {}));
    QList<QSizeF> sizes {{0, 0}};
    QVERIFY(cmd.getSizeFList(QStringLiteral("size"), sizes));
    QCOMPARE(sizes, (QList<QSizeF> {{0, 0}, {1, 2}}));

    QList<QPointF> points {{4, 4}};
    QVERIFY(cmd.setPointFList(QStringLiteral("pos"), {{1, 2.5}, {10.126, -3}}));
    QVERIFY(cmd.getPointFList(QStringLiteral("pos"), points));
    // 10.126 is stored as 10.13 and read through float, so the expected value has to be 10.13f;
    // the double 10.13 is a slightly different number.
    QCOMPARE(points, (QList<QPointF> {{4, 4}, {1, 2.5}, {10.13f, -3}}));
    QVERIFY(!cmd.getPointFList(QStringLiteral("missing"), points));

    QList<int> order {4, 1, 2};
    QVERIFY(cmd.setIntList(QStringLiteral("order"), order));
    QList<int> values {99};
    // getIntList replaces where the other list getters append. An empty name is turned down before
    // the list is touched, but a missing attribute has already cleared it when false is returned.
    QVERIFY(!cmd.getIntList(QString(), values));
    QCOMPARE(values, QList<int> {99});
    QVERIFY(!cmd.getIntList(QStringLiteral("missing"), values));
    QCOMPARE(values, QList<int>());
    values = {99};
    QVERIFY(cmd.getIntList(QStringLiteral("order"), values));
    QCOMPARE(values, order);
    QList<int> empty;
    QVERIFY(!cmd.setIntList(QStringLiteral("order"), empty));
}

void TestElementEncoding::commandChildren()
{
    QXmlStream xml;
    xml.createXmlStream(QStringLiteral("record"));
    QWBCmd cmd(&xml, xml.getRootNode());
    QVERIFY(!cmd.clearAllWBCmd());

    for (const char *name : {"first", "second", "third"}) {
        IWBCmd *pChild = cmd.newWBCmd(QString::fromLatin1(name));
        // QVERIFY leaves the function on failure, so a null pointer is not used in the lines after
        // it. Pointers handed out by the command are released by the caller once done.
        QVERIFY(pChild);
        pChild->setClass(QString::fromLatin1(name));
        pChild->release();
    }
    IWBObject *pObject = cmd.newWBObject(QStringLiteral("path"));
    QVERIFY(pObject);
    pObject->release();

    IWBCmd *pWalk = cmd.getFirstWBCmd();
    QVERIFY(pWalk);
    QString cls;
    QVERIFY(pWalk->getClass(cls));
    QCOMPARE(cls, QStringLiteral("first"));
    pWalk->release();

    // Looking a child up by name leaves the walk where it was.
    IWBCmd *pByName = cmd.getWBCmd(QStringLiteral("second"));
    QVERIFY(pByName);
    pByName->release();
    // Commands and objects share one walk over the children: it began with getFirstWBCmd and goes
    // on here through the object interface, reaching "second" although that child was made as a
    // command. Had the lookup by name moved the walk, this would give "third".
    IWBObject *pNext = cmd.getNextWBObject();
    QVERIFY(pNext);
    QVERIFY(pNext->getClass(cls));
    QCOMPARE(cls, QStringLiteral("second"));
    pNext->release();

    // Despite being asked for objects, this removes the command children as well. The walk must
    // end too, so getNextWBCmd gives null and not a removed child.
    QVERIFY(cmd.clearAllWBObjects());
    QVERIFY(!cmd.getWBCmd(QStringLiteral("third")));
    QVERIFY(!cmd.getFirstWBCmd());
    QVERIFY(!cmd.getNextWBCmd());
}

void TestElementEncoding::numberListsReadAsEver_data()
{
    QTest::addColumn<QString>("text");
    // Texts at the edges of the number formats. For example, 16777217 is 2^24 + 1, the first whole
    // number a float can't hold, 3.5e38 is beyond the largest float, and 2147483648 is one above
    // the largest int. Others have missing, doubled or foreign separators.
    const char *const texts[] = {"", "1.50,2.25 -3.00,4.75", "0.00,-0.00", "-0", "0", "-0.0,0.0", "1e5,2E-3",
        " 1.00,2.00 ", "  ", "1.00,", ",2.00", "1.00", "1.00,2.00,3.00", "1.00,,2.00", "a,b", "1.2.3,--1", "nan,inf",
        "-inf,NaN", "+1.5,+0", "1.,.5", "007.25,00", "1,5;2", "1.00\t,2.00\n", "3.4e38,3.5e38", "1e-45,1e-50",
        "123456789012345678901.5,0.1", "99999999999999999999999999", "0.1000000000000000055511151231",
        "16777217,16777217.0", "2147483647,2147483648,-2147483648,-2147483649", "4294967297", "12345678901",
        "0x10,1_000", "\u0661.5,\u00bd", "1.00 2.00,3.00  4.00,5.00", "123456789012345,1234567890123456",
        "0.123456789012345,0.1234567890123456", "-99999999999999.9,-0.000000000000001",
        // Next to the midpoint of two floats, where a reader that rounds once too often gives the other one.
        "3114.5123291015627,-3708.9376220703125,3708.9376220703126,90.3474998474121,93.9723777770996,-94."
        "4312400817871"};
    for (const char *text : texts)
        QTest::newRow(text) << QString::fromUtf8(text);
    // Many values as the program writes them, and with more digits than it writes.
    QRandomGenerator random(20261214);
    QStringList written;
    QStringList longer;
    for (int i = 0; i < 20000; ++i) {
        // bounded leaves out its upper end, so the power of ten runs from -3 to 8 and the size of
        // a value stays at or below 0.5 * 10^8. The fixed seed gives the same values on each run,
        // so a failure can be repeated.
        const double value = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-3, 9));
        written << xmlFixed(value, 2) + ',' + xmlFixed(value / 7, 2);
        longer << QString::number(value, 'f', random.bounded(0, 16));
    }
    QTest::newRow("random points") << written.join(' ');
    QTest::newRow("random longer numbers") << longer.join(',');
    // Plain numbers of 1 to 17 digits, any of them decimals, either sign: the quick reader's limit
    // of 15 digits lies inside.
    QStringList plain;
    for (int i = 0; i < 20000; ++i) {
        const int digits = random.bounded(1, 18);
        // decimals stays below digits, so at least one digit stands before the point. With digits
        // 5 and decimals 2 the point goes in before d = 3, as in 123.45. With a single digit
        // before the point a leading 0 is allowed, as in 0.45.
        const int decimals = random.bounded(0, digits);
        QString number = random.bounded(2) ? QStringLiteral("-") : QString();
        for (int d = 0; d < digits; ++d) {
            if (d == digits - decimals && decimals > 0)
                number += QLatin1Char('.');
            // No leading zero before other digits, as the program never writes one.
            const bool leading = d == 0 && digits - decimals > 1;
            number += QChar(u'0' + (leading ? random.bounded(1, 10) : random.bounded(10)));
        }
        plain << number;
    }
    QTest::newRow("random plain numbers") << plain.join(',');
}

void TestElementEncoding::numberListsReadAsEver()
{
    // The one-pass readers give what the old split-and-convert reader gave, bit for bit, in any locale.
    QFETCH(QString, text);
    // The same text goes to four readers, including ones it was not meant for, because they have
    // to agree with the reference on unsuitable input as well.
    QList<QPointF> points;
    AttributeLists::appendPoints(text, points);
    QCOMPARE(bitsOf(points), bitsOf(referencePairs(text)));
    QList<QSizeF> sizes;
    AttributeLists::appendSizes(text, sizes);
    // Sizes are copied into points so that the pair reference and the point overload of bitsOf
    // serve for both.
    QList<QPointF> sizesAsPoints;
    for (const QSizeF &size : std::as_const(sizes))
        sizesAsPoints << QPointF(size.width(), size.height());
    QCOMPARE(bitsOf(sizesAsPoints), bitsOf(referencePairs(text)));
    QList<float> widths;
    AttributeLists::appendWidths(text, widths);
    QCOMPARE(bitsOf(widths), bitsOf(referenceFloats(text, QLatin1Char(','))));
    QList<int> ints;
    AttributeLists::appendInts(text, ints);
    QCOMPARE(ints, referenceInts(text));
}

// Starts the tests with a QCoreApplication, so no display is needed; a test that uses windows,
// widgets or pixmaps can't be added here. The moc include has to follow the class, since Q_OBJECT
// is used in a source file.
QTEST_GUILESS_MAIN(TestElementEncoding)
#include "tst_elementencoding.moc"
