// The text object and the reader of the SVG text fragment it holds: formats and paragraphs of
// the laid-out document, the box and frame, the requests of the editor and the commands, hit
// tests and the stored element.
#include "fakes/paintimage.h"
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"

#include "qgparam.h"
#include "qgraphictext.h"
#include "svgtextfragment.h"
#include "tagioparam.h"
#include "tagtextdata.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

#include <memory>

namespace {

using TextPtr = std::unique_ptr<QGraphicText, ReleaseGraphic>;
using DocumentPtr = std::unique_ptr<QTextDocument>;

// One run of text as the editor writes it: position and length first, then its format.
QString run(const QString &attributes, const QString &text)
{
    // The attributes arrive as finished name="value" pairs and the text goes in unescaped, so both
    // must already be valid XML. Passing the two to one arg() call fills them in a single pass, so
    // a percent sign in the first can't be taken for a place marker.
    return QStringLiteral("<tspan x=\"0\" textLength=\"40\" %1>%2</tspan>").arg(attributes, text);
}

// The outer tspan carries the paragraph's own attributes and a bare inner one wraps the runs, so a
// run sits three tspans deep. The runs are joined without a separator, which would otherwise
// become stray text between them.
QString paragraph(const QString &attributes, const QStringList &runs)
{
    return QStringLiteral("<tspan %1><tspan>%2</tspan></tspan>").arg(attributes, runs.join(QString()));
}

// Puts the paragraphs into the svg and text elements that the reader expects around them. An empty
// list gives an empty text element.
QString fragment(const QStringList &paragraphs)
{
    return QStringLiteral("<svg><text>%1</text></svg>").arg(paragraphs.join(QString()));
}

// The shortest complete fragment: a left-aligned paragraph without a bullet that holds a single
// run. Tests that vary just the format of a run build on it.
QString oneRun(const QString &attributes, const QString &text = QStringLiteral("Abc"))
{
    return fragment({paragraph(QStringLiteral("justification=\"left\" bullet=\"0\""), {run(attributes, text)})});
}

// Needs a document whose first paragraph has text; an empty block has no fragment to take a format
// from.
QTextCharFormat firstRunFormat(QTextDocument *document)
{
    return document->firstBlock().begin().fragment().charFormat();
}

// Sets the object up through init, with text, box and frame in one record. The rectangle is in
// page coordinates; the object splits it into a translation and a box of its own that starts at
// (0, 0).
TextPtr makeText(const QString &svg, const QRectF &rect, const tagTextFrame &frame = tagTextFrame())
{
    TextPtr text(new QGraphicText);
    tagTextData data {svg, rect, frame};
    QGParam param(&data);
    text->init(param);
    return text;
}

// Flag 1 is the border and 2 the fill, so 3 asks for both. Blue and yellow can be told apart from
// each other, from the white page and from black text in a painted pixel.
tagTextFrame frameOf(int flags, int width = 4)
{
    tagTextFrame frame;
    frame.nFlags = flags;
    frame.borderColor = Qt::blue;
    frame.fillColor = Qt::yellow;
    frame.nPenStyle = Qt::SolidLine;
    frame.nBorderWidth = width;
    return frame;
}

// Long enough to break into other lines at a width of 120 than at 400, which the two layout tests
// depend on.
const QString Words = QStringLiteral("Wide words wrap when the box narrows");

// Tells whether any text was drawn at all. Without this check two blank images would compare equal
// and a layout test would prove nothing.
bool hasDarkPixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

// Test columns hold their values by metatype, so the enum has to be declared as one. The macro
// specialises a Qt template and must therefore stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QTextCharFormat::VerticalAlignment)

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void runFormat_data();
    void runFormat();
    void weightFromStored_data();
    void weightFromStored();
    void paragraphs();
    void bulletsMakeListItems_data();
    void bulletsMakeListItems();
    void indentOnlyOnTheFirstRun();
    void damagedNumbersAreLeftOut();
    void fragmentThatIsNoXml();
    void fragmentWithoutText();
    void initSetsBoxAndPlace();
    void initWithoutTextHasNoBox();
    void requests();
    void resizedBoxKeepsTheOldWrapping();
    void newTextIsLaidOutAgain();
    void frame_data();
    void frame();
    void unreadableTextShowsTheFrameOnly();
    void hittest_data();
    void hittest();
    void cloneHasTextAndFrame();
    void saveWritesSizeFrameAndText();
    void saveWithoutFrameWritesNoRect();
    void readTakesFrameAndText();
    void readRepairsDamagedValues();
};

// Nearly every row sets a single attribute and expects all the other properties to stay unset, so
// a failing row points at one rule of the reader. The last row sets them all to show that they
// don't disturb each other.
void TestText::runFormat_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("weight"); // -1: not set
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("color"); // invalid: not set
    QTest::addColumn<QTextCharFormat::VerticalAlignment>("shift");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("size"); // 0: not set

    const auto plain = QTextCharFormat::AlignNormal;
    QTest::newRow("nothing") << "" << -1 << false << false << QColor() << plain << "" << 0.0;
    QTest::newRow("bold") << "font-weight=\"600\"" << int(QFont::Bold) << false << false << QColor() << plain << ""
                          << 0.0;
    // Stored weights don't follow the usual scale, where 600 is demi-bold and 700 is bold: here
    // 600 is read as Bold and 700 already as Black. weightFromStored_data has more of the mapping.
    QTest::newRow("700 is the heaviest") << "font-weight=\"700\"" << int(QFont::Black) << false << false << QColor()
                                         << plain << "" << 0.0;
    QTest::newRow("normal") << "font-weight=\"400\"" << int(QFont::Normal) << false << false << QColor() << plain << ""
                            << 0.0;
    QTest::newRow("italic") << "font-style=\"italic\"" << -1 << true << false << QColor() << plain << "" << 0.0;
    // Only the value "italic" slants the text; another font-style is accepted and has no effect.
    QTest::newRow("oblique is upright") << "font-style=\"oblique\"" << -1 << false << false << QColor() << plain << ""
                                        << 0.0;
    QTest::newRow("underline") << "text-decoration=\"underline\"" << -1 << false << true << QColor() << plain << ""
                               << 0.0;
    // This row and the overline one are told apart from underline by the checks in runFormat that
    // strike-out and overline are off for every row.
    QTest::newRow("line-through draws plain")
        << "text-decoration=\"line-through\"" << -1 << false << false << QColor() << plain << "" << 0.0;
    QTest::newRow("overline draws plain")
        << "text-decoration=\"overline\"" << -1 << false << false << QColor() << plain << "" << 0.0;
    QTest::newRow("colour") << "fill=\"#12ab34\"" << -1 << false << false << QColor(0x12, 0xab, 0x34) << plain << ""
                            << 0.0;
    QTest::newRow("named colour") << "fill=\"red\"" << -1 << false << false << QColor(Qt::red) << plain << "" << 0.0;
    QTest::newRow("sub") << "baseline-shift=\"sub\"" << -1 << false << false << QColor()
                         << QTextCharFormat::AlignSubScript << "" << 0.0;
    QTest::newRow("super") << "baseline-shift=\"super\"" << -1 << false << false << QColor()
                           << QTextCharFormat::AlignSuperScript << "" << 0.0;
    QTest::newRow("middle") << "baseline-shift=\"middle\"" << -1 << false << false << QColor()
                            << QTextCharFormat::AlignMiddle << "" << 0.0;
    QTest::newRow("top") << "baseline-shift=\"top\"" << -1 << false << false << QColor() << QTextCharFormat::AlignTop
                         << "" << 0.0;
    QTest::newRow("bottom") << "baseline-shift=\"bottom\"" << -1 << false << false << QColor()
                            << QTextCharFormat::AlignBottom << "" << 0.0;
    // A baseline-shift outside the known words falls back to the normal alignment and does not
    // spoil the run.
    QTest::newRow("other shift") << "baseline-shift=\"baseline\"" << -1 << false << false << QColor() << plain << ""
                                 << 0.0;
    QTest::newRow("family and size") << "font-family=\"DejaVu Serif\" font-size=\"18.5\"" << -1 << false << false
                                     << QColor() << plain << "DejaVu Serif" << 18.5;
    QTest::newRow("all") << "font-family=\"DejaVu Sans\" font-size=\"12\" font-weight=\"600\" font-style=\"italic\" "
                            "text-decoration=\"underline\" fill=\"#0000ff\" baseline-shift=\"super\""
                         << int(QFont::Bold) << true << true << QColor(Qt::blue) << QTextCharFormat::AlignSuperScript
                         << "DejaVu Sans" << 12.0;
}

void TestText::runFormat()
{
    QFETCH(QString, attributes);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QColor, color);
    QFETCH(QTextCharFormat::VerticalAlignment, shift);
    QFETCH(QString, family);
    QFETCH(qreal, size);

    DocumentPtr document(SvgTextFragment::toDocument(oneRun(attributes), 200));
    QVERIFY(document);
    QCOMPARE(document->toPlainText(), QStringLiteral("Abc"));
    const QTextCharFormat format = firstRunFormat(document.get());
    // An unset weight has to be asked for with hasProperty, because fontWeight() answers with a
    // default that looks like a stored normal weight. Colour, family and size are handled in the
    // same way below.
    if (weight < 0)
        QVERIFY(!format.hasProperty(QTextFormat::FontWeight));
    else
        QCOMPARE(format.fontWeight(), weight);
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(format.fontUnderline(), underline);
    QVERIFY(!format.fontStrikeOut());
    QVERIFY(!format.fontOverline());
    if (color.isValid())
        QCOMPARE(format.foreground().color(), color);
    else
        QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(format.verticalAlignment(), shift);
    if (family.isEmpty())
        QVERIFY(!format.hasProperty(QTextFormat::FontFamilies));
    else
        QCOMPARE(format.fontFamilies().toStringList(), QStringList {family});
    if (size > 0)
        QCOMPARE(format.fontPointSize(), size);
    else
        QVERIFY(!format.hasProperty(QTextFormat::FontPointSize));
}

void TestText::weightFromStored_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("weight");
    // The low end does not simply rise: 0 and negative numbers mean Normal, while 8 already means
    // Thin. A plain clamp of negative values to the thinnest weight would break the last row.
    QTest::newRow("0, the old normal") << 0 << int(QFont::Normal);
    QTest::newRow("8") << 8 << int(QFont::Thin);
    QTest::newRow("200") << 200 << int(QFont::Light);
    QTest::newRow("400") << 400 << int(QFont::Normal);
    QTest::newRow("460") << 460 << int(QFont::Medium);
    QTest::newRow("600") << 600 << int(QFont::Bold);
    QTest::newRow("700") << 700 << int(QFont::Black);
    // Numbers past the top of the scale are held at Black, so a wild stored value can't reach
    // QFont.
    QTest::newRow("far above") << 100000 << int(QFont::Black);
    QTest::newRow("below 0") << -50 << int(QFont::Normal);
}

void TestText::weightFromStored()
{
    QFETCH(int, stored);
    QFETCH(int, weight);
    QCOMPARE(SvgTextFragment::weightFromStored(stored), weight);
}

// Five paragraphs cover the four known justifications and one unknown word. The first has two
// runs, and the second of them is bold on purpose: Qt joins neighbouring runs of equal format into
// one fragment, and the check at the end needs two.
void TestText::paragraphs()
{
    const QString svg = fragment({
        paragraph("justification=\"left\" bullet=\"0\"", {run("", "One "), run("font-weight=\"600\"", "bold")}),
        paragraph("justification=\"right\" bullet=\"0\"", {run("", "Two")}),
        paragraph("justification=\"center\" bullet=\"0\"", {run("", "Three")}),
        paragraph("justification=\"justify\" bullet=\"0\"", {run("", "Four")}),
        paragraph("justification=\"middle\"", {run("", "Five")}),
    });
    DocumentPtr document(SvgTextFragment::toDocument(svg, 300));
    QVERIFY(document);
    QCOMPARE(document->textWidth(), 300.0);
    QCOMPARE(document->blockCount(), 5);
    // Paragraphs become blocks, which plain text separates by line breaks. Runs are joined as they
    // stand, so the blank at the end of "One " has to survive the reading.
    QCOMPARE(document->toPlainText(), QStringLiteral("One bold\nTwo\nThree\nFour\nFive"));
    const QList<Qt::Alignment> alignments {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    QTextBlock block = document->firstBlock();
    for (const Qt::Alignment alignment : alignments) {
        QCOMPARE(block.blockFormat().alignment(), alignment);
        // Four alignments are checked, so after the loop block stands on the fifth paragraph, the
        // one with the unknown word.
        block = block.next();
    }
    // An unknown justification sets none.
    QVERIFY(!block.blockFormat().hasProperty(QTextFormat::BlockAlignment));

    // The two runs of the first paragraph keep their own formats.
    QTextBlock::iterator it = document->firstBlock().begin();
    QCOMPARE(it.fragment().text(), QStringLiteral("One "));
    QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::FontWeight));
    ++it;
    QCOMPARE(it.fragment().text(), QStringLiteral("bold"));
    QCOMPARE(it.fragment().charFormat().fontWeight(), int(QFont::Bold));
}

// Only the exact value 1 makes a list item. Other words and a missing attribute both mean an
// ordinary paragraph.
void TestText::bulletsMakeListItems_data()
{
    QTest::addColumn<QString>("bullet");
    QTest::addColumn<bool>("listItem");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("missing") << QString() << false;
}

void TestText::bulletsMakeListItems()
{
    QFETCH(QString, bullet);
    QFETCH(bool, listItem);
    // A null string stands for the missing attribute, which is then left out of the fragment
    // altogether.
    const QString attribute = bullet.isNull() ? QString() : QStringLiteral("bullet=\"%1\"").arg(bullet);
    // The paragraph in question sits between two bullets, so it cannot inherit a list either.
    const QString svg = fragment({paragraph("bullet=\"1\"", {run("", "Before")}),
        paragraph(attribute, {run("", "This")}), paragraph("bullet=\"1\"", {run("", "After")})});
    DocumentPtr document(SvgTextFragment::toDocument(svg, 300));
    QVERIFY(document);
    QTextBlock first = document->firstBlock();
    QTextBlock middle = first.next();
    QVERIFY(first.textList());
    QCOMPARE(first.textList()->format().style(), QTextListFormat::ListCircle);
    QCOMPARE(middle.text(), QStringLiteral("This"));
    QCOMPARE(middle.textList() != nullptr, listItem);
    if (listItem)
        QCOMPARE(middle.textList()->format().style(), QTextListFormat::ListCircle);
    // The bullet after the middle paragraph must be a list item again, whether or not the one
    // before it was.
    QVERIFY(middle.next().textList());
}

// A paragraph takes its indent from its first run alone. In the first one 2 wins and the later 5
// is ignored; in the second the first run has none, so the 3 on the next run does not count and
// the result is 0.
void TestText::indentOnlyOnTheFirstRun()
{
    const QString svg = fragment({
        paragraph("", {run("indent=\"2\"", "Indented"), run("indent=\"5\"", " more")}),
        paragraph("", {run("", "Plain "), run("indent=\"3\"", "late")}),
    });
    DocumentPtr document(SvgTextFragment::toDocument(svg, 300));
    QVERIFY(document);
    QCOMPARE(document->firstBlock().blockFormat().indent(), 2);
    QCOMPARE(document->firstBlock().next().blockFormat().indent(), 0);
}

void TestText::damagedNumbersAreLeftOut()
{
    // Most of these values do parse as numbers: Qt reads "nan" as a double, and -3, 1e300 and
    // 2000000000 are valid too. A successful conversion is therefore not enough, and the reader
    // also has to check the range.
    const QString svg = fragment({
        paragraph("", {run("font-size=\"nan\" font-weight=\"heavy\"", "a")}),
        paragraph("", {run("font-size=\"-3\" indent=\"2000000000\"", "b")}),
        paragraph("", {run("font-size=\"1e300\" indent=\"-4\"", "c")}),
    });
    DocumentPtr document(SvgTextFragment::toDocument(svg, 300));
    QVERIFY(document);
    // Each paragraph holds one run, so the first fragment of every block is the damaged one. The
    // text itself is kept; only the bad property is left out.
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        const QTextCharFormat format = block.begin().fragment().charFormat();
        QVERIFY(!format.hasProperty(QTextFormat::FontPointSize));
        QVERIFY(!format.hasProperty(QTextFormat::FontWeight));
        QCOMPARE(block.blockFormat().indent(), 0);
    }
}

void TestText::fragmentThatIsNoXml()
{
    // Expected messages must be registered before the call, and the test fails if one of them
    // never comes. The texts are compared literally, so their spelling here has to match what the
    // reader prints.
    QTest::ignoreMessage(QtWarningMsg, "cann't load the xml Stream!");
    QTest::ignoreMessage(QtWarningMsg, "error to load Text string!");
    QVERIFY(!SvgTextFragment::toDocument(QStringLiteral("<svg><text>"), 100));
}

// Well-formed XML without any text gives an empty document and not null. Null is kept for input
// that can't be parsed, so callers can tell the two apart.
void TestText::fragmentWithoutText()
{
    DocumentPtr document(SvgTextFragment::toDocument(QStringLiteral("<svg><g/></svg>"), 100));
    QVERIFY(document);
    QVERIFY(document->isEmpty());
    DocumentPtr noParagraphs(SvgTextFragment::toDocument(QStringLiteral("<svg><text/></svg>"), 100));
    QVERIFY(noParagraphs);
    QVERIFY(noParagraphs->isEmpty());
}

void TestText::initSetsBoxAndPlace()
{
    TextPtr text = makeText(oneRun(""), QRectF(30, 40, 200, 80), frameOf(3));
    QCOMPARE(text->getGraphicType(), QStringLiteral("text"));
    QCOMPARE(text->getCanModifyItems(), 0);
    // The corner of the given rectangle becomes the translation, and the box that request 99
    // returns starts at (0, 0). The page bound puts the two together again.
    QCOMPARE(text->getTranslate(), QPointF(30, 40));
    QRectF box;
    text->invoke(99, &box, 0);
    QCOMPARE(box, QRectF(0, 0, 200, 80));
    QCOMPARE(text->getGraphicBound(), QRectF(30, 40, 200, 80));
    // getTextDocument gives the caller a document to delete, hence the owning pointer.
    std::unique_ptr<QTextDocument> document(text->getTextDocument());
    QVERIFY(document);
    // With a border of 4 the text is laid out 24 narrower than the box: 200 - 24 = 176.
    QCOMPARE(document->textWidth(), 176.0);
    QCOMPARE(text->getPenWidth(), 4.0f);
    text->setPenWidth(9);
    // The pen width of a text object is the border width of its frame, and setPenWidth leaves it
    // alone; request 100 is the way to change it.
    QCOMPARE(text->getPenWidth(), 4.0f);
    QCOMPARE(text->getPenColor(), QColor(Qt::black));
    QCOMPARE(text->modifyGraphicProp("stroke", 0xff), -999999999);
    // Without the border flag the answer is 0, although the frame record still holds a width of 4.
    QCOMPARE(makeText(oneRun(""), QRectF(0, 0, 10, 10), frameOf(2))->getPenWidth(), 0.0f);
}

// Without text the box stays empty, but the place is taken over all the same.
void TestText::initWithoutTextHasNoBox()
{
    TextPtr text = makeText(QString(), QRectF(30, 40, 200, 80));
    QRectF box;
    text->invoke(99, &box, 0);
    QCOMPARE(box, QRectF(0, 0, 0, 0));
    QCOMPARE(text->getTranslate(), QPointF(30, 40));
}

// The requests come in pairs, an even number to set and the next one to get: 96 and 97 for the SVG
// text, 98 and 99 for the box, 100 and 101 for the frame.
void TestText::requests()
{
    TextPtr text = makeText(oneRun(""), QRectF(0, 0, 100, 50), frameOf(1));
    const QString other = oneRun("", "Other");
    QString svg = other;
    QCOMPARE(text->invoke(96, &svg, 0), 0);
    QString out;
    QCOMPARE(text->invoke(97, &out, 0), 0);
    QCOMPARE(out, other);

    QRectF box(300, 400, 120, 70);
    text->translate(QPointF(5, 5));
    QCOMPARE(text->invoke(98, &box, 0), 0);
    QRectF got;
    QCOMPARE(text->invoke(99, &got, 0), 0);
    // Only the size of the given box counts. Its corner (300, 400) is dropped, and the translation
    // of (5, 5) made just before stays.
    QCOMPARE(got, QRectF(0, 0, 120, 70));
    QCOMPARE(text->getTranslate(), QPointF(5, 5));
    // A damaged side from another plug-in becomes 0.
    QRectF damaged(0, 0, qQNaN(), 70);
    // Only the damaged side is replaced; the height of 70 is kept.
    text->invoke(98, &damaged, 0);
    text->invoke(99, &got, 0);
    QCOMPARE(got, QRectF(0, 0, 0, 70));

    tagTextFrame frame = frameOf(2, 7);
    frame.nPenStyle = Qt::DashLine;
    QCOMPARE(text->invoke(100, &frame, 0), 0);
    tagTextFrame back;
    QCOMPARE(text->invoke(101, &back, 0), 0);
    QCOMPARE(back.nFlags, 2);
    QCOMPARE(back.borderColor, QColor(Qt::blue));
    QCOMPARE(back.fillColor, QColor(Qt::yellow));
    QCOMPARE(back.nPenStyle, int(Qt::DashLine));
    QCOMPARE(back.nBorderWidth, 7);

    // Each of the six requests takes a null pointer without harm. Getters have nowhere to write
    // and setters change nothing, as the text read back at the end confirms.
    for (unsigned int id = 96; id <= 101; ++id)
        QCOMPARE(text->invoke(id, nullptr, 0), 0);
    // Number 85 asks a stamp for its record and means nothing to a text object. It also returns 0,
    // so a return of 0 does not tell a caller that the request was handled.
    QCOMPARE(text->invoke(85, &out, 0), 0);
    text->invoke(97, &out, 0);
    QCOMPARE(out, other);
}

void TestText::resizedBoxKeepsTheOldWrapping()
{
    const QString svg = oneRun("font-size=\"14\"", Words);
    TextPtr wide = makeText(svg, QRectF(0, 0, 400, 120));
    // The first paint fixes the layout at the box width of 400. The canvas size is the same for
    // every paint in this test, because images of different sizes would never compare equal.
    const QImage before = paintObjectAntialiased(wide.get(), 420, 140);
    QVERIFY(hasDarkPixel(before));

    // A narrower box alone keeps the layout the text was drawn with first.
    QRectF narrow(0, 0, 120, 120);
    wide->invoke(98, &narrow, 0);
    QCOMPARE(paintObjectAntialiased(wide.get(), 420, 140), before);

    TextPtr fresh = makeText(svg, QRectF(0, 0, 120, 120));
    // A new object with the narrow box does wrap differently. This gives the equality above its
    // meaning: a new layout would have been visible.
    QVERIFY(paintObjectAntialiased(fresh.get(), 420, 140) != before);
}

void TestText::newTextIsLaidOutAgain()
{
    TextPtr text = makeText(oneRun("font-size=\"14\"", Words), QRectF(0, 0, 400, 120));
    const QImage before = paintObjectAntialiased(text.get(), 420, 140);
    QRectF narrow(0, 0, 120, 120);
    text->invoke(98, &narrow, 0);
    QString same = oneRun("font-size=\"14\"", Words);
    // Setting the text drops the old layout even when the string is the same. The box has to be
    // narrowed before this step, so that the new layout finds the new width.
    text->invoke(96, &same, 0);
    // The reference starts out with the narrow box and has never been laid out at any other width.
    TextPtr fresh = makeText(same, narrow);
    QCOMPARE(paintObjectAntialiased(text.get(), 420, 140), paintObjectAntialiased(fresh.get(), 420, 140));
    QVERIFY(paintObjectAntialiased(text.get(), 420, 140) != before);
}

void TestText::frame_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QColor>("onBorder");
    QTest::addColumn<QColor>("insideBorder");
    QTest::addColumn<QColor>("middle");
    const QColor white(Qt::white);
    const QColor blue(Qt::blue);
    const QColor yellow(Qt::yellow);
    QTest::newRow("none") << 0 << white << white << white;
    QTest::newRow("border") << 1 << blue << white << white;
    QTest::newRow("fill") << 2 << white << white << yellow;
    // With both, the fill reaches the middle of the border line, past the fill's own box.
    QTest::newRow("both") << 3 << blue << yellow << yellow;
}

void TestText::frame()
{
    QFETCH(int, flags);
    QFETCH(QColor, onBorder);
    QFETCH(QColor, insideBorder);
    QFETCH(QColor, middle);
    // Box (0, 0, 100, 60) at (10, 10), border 4: the border line runs 3 to 7 inside the box,
    // the fill's own box starts 9 inside.
    TextPtr text = makeText(QStringLiteral("<svg><text/></svg>"), QRectF(10, 10, 100, 60), frameOf(flags));
    const QImage painted = paintObject(text.get(), 130, 90);
    // The box begins at x = 10, so the border line covers 13 to 17 and 15 is in its middle. Pixel
    // 18 is past the line but still before 19, where the fill's own box starts; that gap is white
    // with the fill alone and yellow with both.
    QCOMPARE(painted.pixelColor(15, 40), onBorder);
    QCOMPARE(painted.pixelColor(18, 40), insideBorder);
    QCOMPARE(painted.pixelColor(60, 40), middle);
    // Only 2 pixels inside the box, this point lies before the border line and stays white
    // whatever the flags are.
    QCOMPARE(painted.pixelColor(12, 40), QColor(Qt::white));
    // The same border checked along the top edge, where it runs from y = 13 to 17.
    QCOMPARE(painted.pixelColor(60, 14), onBorder);
}

void TestText::unreadableTextShowsTheFrameOnly()
{
    // The text can't be parsed, yet init takes it and the object keeps its box and frame. The
    // fault comes up when the object is drawn.
    TextPtr text = makeText(QStringLiteral("<svg><text>"), QRectF(10, 10, 100, 60), frameOf(1));
    for (int i = 0; i < 2; ++i) {
        // Each draw tries again.
        QTest::ignoreMessage(QtWarningMsg, "cann't load the xml Stream!");
        // Both messages are registered inside the loop because each registration covers one
        // message; the second pass prints the pair again.
        QTest::ignoreMessage(QtWarningMsg, "error to load Text string!");
        const QImage painted = paintObject(text.get(), 130, 90);
        QCOMPARE(painted.pixelColor(15, 40), QColor(Qt::blue));
    }
}

void TestText::hittest_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("linkArea"); // -1: no link
    QTest::addColumn<int>("expected");
    // The box (0, 0, 100, 50) stands at (20, 30).
    QTest::newRow("inside") << QPointF(60, 50) << -1 << 1;
    QTest::newRow("outside") << QPointF(10, 50) << -1 << 0;
    // The box ends at (120, 80). The point (120.4, 80.4) is outside it by a fraction, is rounded
    // to (120, 80) and so counts as a hit on the edge.
    QTest::newRow("rounded onto the edge") << QPointF(120.4, 80.4) << -1 << 1;
    QTest::newRow("whole object is the link") << QPointF(60, 50) << 1 << 6;
    QTest::newRow("link flag only, body") << QPointF(60, 50) << 0 << 1;
    // Measured from the box corner this point is (5, 40), near the lower left, where the link flag
    // sits. With area 0 only the flag answers 6, and the rest of the box answers 1 as if there
    // were no link.
    QTest::newRow("link flag only, flag") << QPointF(25, 70) << 0 << 6;
}

void TestText::hittest()
{
    QFETCH(QPointF, point);
    QFETCH(int, linkArea);
    QFETCH(int, expected);
    TextPtr text = makeText(oneRun(""), QRectF(20, 30, 100, 50));
    // Rows with -1 must not set a link at all, since area 0 already stands for a link that shows
    // its flag.
    if (linkArea >= 0) {
        tagHyperlink link;
        link.nKind = 2;
        link.strTarget = "page://3";
        link.nArea = linkArea;
        text->setHyperlink(&link);
    }
    QCOMPARE(text->hittest(point), expected);
}

void TestText::cloneHasTextAndFrame()
{
    TextPtr text = makeText(oneRun("font-size=\"14\"", Words), QRectF(5, 5, 300, 80), frameOf(3));
    // Turned before cloning, so the comparison of the two images also covers the rotation.
    text->rotate(10);
    std::unique_ptr<IGraphicBase, ReleaseGraphic> copy(text->clone());
    QCOMPARE(copy->getGraphicSubType(), QStringLiteral("text"));
    QString svg;
    copy->invoke(97, &svg, 0);
    tagTextFrame frame;
    copy->invoke(101, &frame, 0);
    QCOMPARE(frame.nFlags, 3);
    QCOMPARE(paintObjectAntialiased(copy.get(), 320, 100), paintObjectAntialiased(text.get(), 320, 100));
}

void TestText::saveWritesSizeFrameAndText()
{
    tagTextFrame frame = frameOf(3, 3);
    frame.nPenStyle = Qt::DotLine;
    const QString svg = oneRun("", "Stored");
    TextPtr text = makeText(svg, QRectF(12, 14, 150.7, 60.2), frame);
    text->setGraphicID(6);
    RecordingWBObject element;
    tagIoParam io;
    io.pNode = &element;
    QVERIFY(text->save(&io));
    QCOMPARE(element.value("class").toString(), QStringLiteral("text"));
    QCOMPARE(element.value("gid").toInt(), 6);
    // The stored bound is in the object's own frame and keeps its fractions; the place on the page
    // goes into the transform. editWidth and editHeight hold the same size cut to whole numbers,
    // 150.7 to 150, where rounding would give 151.
    QCOMPARE(element.value("bound").toRectF(), QRectF(0, 0, 150.7, 60.2));
    QCOMPARE(element.transform().translate, QPointF(12, 14));
    QCOMPARE(element.value("editWidth").toInt(), 150);
    QCOMPARE(element.value("editHeight").toInt(), 60);
    QCOMPARE(element.value("svgtext").toString(), svg);
    const auto rects = element.childrenNamed("rect");
    QCOMPARE(rects.size(), 1);
    RecordingWBObject *rect = rects.first();
    // The frame is stored as a child rect whose size is relative to the element, so it holds no
    // measurements of its own.
    QCOMPARE(rect->value("width").toString(), QStringLiteral("100%"));
    QCOMPARE(rect->value("height").toString(), QStringLiteral("100%"));
    QCOMPARE(rect->value("stroke").value<QColor>(), QColor(Qt::blue));
    QCOMPARE(rect->value("stroke-width").toFloat(), 3.0f);
    QCOMPARE(rect->value("stroke-dasharray").toInt(), int(Qt::DotLine));
    QCOMPARE(rect->value("fill").value<QColor>(), QColor(Qt::yellow));
    // The list fixes the order of the writes as well as the setter used for each: pen and fill
    // values go through their own setters, and only width and height through the general one.
    QCOMPARE(rect->calls(),
        QStringList({"setWBObjectAttribute:width", "setWBObjectAttribute:height", "setStroke:stroke",
            "setStrokeWidth:stroke-width", "setStrokeDashArray:stroke-dasharray", "setFill:fill"}));

    tagIoParam none;
    // Without an element to write to, save reports failure; read does the same in
    // readTakesFrameAndText.
    QVERIFY(!text->save(&none));
}

void TestText::saveWithoutFrameWritesNoRect()
{
    TextPtr text = makeText(oneRun(""), QRectF(0, 0, 50, 20));
    RecordingWBObject element;
    tagIoParam io;
    io.pNode = &element;
    QVERIFY(text->save(&io));
    QVERIFY(element.childrenNamed("rect").isEmpty());

    TextPtr back(new QGraphicText);
    // The object is read without a call to init first. It finds no rect child and ends up with no
    // frame flags, so the missing element alone stands for "no frame".
    QVERIFY(back->read(&io));
    tagTextFrame frame;
    back->invoke(101, &frame, 0);
    QCOMPARE(frame.nFlags, 0);
}

void TestText::readTakesFrameAndText()
{
    RecordingWBObject element;
    element.set("gid", 2);
    element.set("bound", QRectF(0, 0, 180, 90));
    element.set("svgtext", oneRun("", "Read"));
    RecordingWBObject *rect = element.addChild("rect");
    rect->set("stroke", QColor(Qt::red));
    rect->set("stroke-width", 5.7f);
    rect->set("stroke-dasharray", int(Qt::DashLine));
    rect->set("fill", "none");
    tagIoParam io;
    io.pNode = &element;
    TextPtr text(new QGraphicText);
    QVERIFY(text->read(&io));
    QString svg;
    text->invoke(97, &svg, 0);
    QCOMPARE(svg, oneRun("", "Read"));
    QRectF box;
    text->invoke(99, &box, 0);
    QCOMPARE(box, QRectF(0, 0, 180, 90));
    tagTextFrame frame;
    text->invoke(101, &frame, 0);
    // A stored fill of "none" still sets the fill flag.
    QCOMPARE(frame.nFlags, 3);
    QCOMPARE(frame.borderColor, QColor(Qt::red));
    // The stored width of 5.7 becomes a whole number by cutting, not by rounding to 6.
    QCOMPARE(frame.nBorderWidth, 5);
    QCOMPARE(frame.nPenStyle, int(Qt::DashLine));
    // It has no colour to paint with: the box stays clear.
    QCOMPARE(paintObject(text.get(), 200, 100).pixelColor(100, 50), QColor(Qt::white));

    tagIoParam none;
    QVERIFY(!text->read(&none));
}

void TestText::readRepairsDamagedValues()
{
    RecordingWBObject element;
    // One impossible side empties the whole box, including the good height of 40. Request 98 is
    // milder and sets just the damaged side to 0.
    element.set("bound", QRectF(0, 0, 1e12, 40));
    element.set("svgtext", oneRun("", "Read"));
    RecordingWBObject *rect = element.addChild("rect");
    rect->set("stroke", QColor(Qt::red));
    rect->set("stroke-width", std::numeric_limits<float>::infinity());
    tagIoParam io;
    io.pNode = &element;
    TextPtr text(new QGraphicText);
    // The pattern needs to match only part of the message, so the rest of its wording may change.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged border width"));
    QVERIFY(text->read(&io));
    QRectF box;
    text->invoke(99, &box, 0);
    QCOMPARE(box, QRectF(0, 0, 0, 0));
    tagTextFrame frame;
    text->invoke(101, &frame, 0);
    // An infinite width can't become a whole number, so the reader warns and uses 2 in its place;
    // the rest of the element is still read.
    QCOMPARE(frame.nBorderWidth, 2);
}

// QTEST_MAIN creates the application object before the tests run. The documents and painted text
// here need it, because Qt's fonts work only once a GUI application exists.
QTEST_MAIN(TestText)
#include "tst_text.moc"
