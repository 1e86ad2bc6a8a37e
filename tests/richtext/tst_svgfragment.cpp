// The SVG text fragment: what the writer makes of small documents, what the reader makes of
// fragments, and that the text object of the graphic objects reads every fragment the same way.
#include "fragmentdescription.h"
#include "qgparam.h"
#include "qgraphictext.h"
#include "qtexteditctrl.h"
#include "qtexteditembcontrol.h"
#include "svgtextfragment.h"
#include "tagtextdata.h"

#include <QApplication>
#include <QPainter>
#include <QTextCursor>
#include <QTextList>
#include <QtTest>

#include <functional>
#include <memory>

using Build = std::function<void(QTextCursor &)>;
// QTest::addColumn() and QFETCH() pass values through the meta-type system, so the function type
// has to be declared to it before a data row can hold one.
Q_DECLARE_METATYPE(Build)

namespace {

const QString Family = QStringLiteral("DejaVu Sans");

// Sets the family and size and nothing else. Properties left unset do not appear in the
// descriptions, so each row shows just what it changed on top of this.
QTextCharFormat base(qreal size = 12)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList {Family});
    format.setFontPointSize(size);
    return format;
}

// Applies the change after the base properties, so a row's lambda can add to them or override
// them.
QTextCharFormat with(std::function<void(QTextCharFormat &)> change, qreal size = 12)
{
    QTextCharFormat format = base(size);
    change(format);
    return format;
}

// createList() turns the cursor's current block into the first item. Blocks inserted from there
// afterwards inherit the list, so a row may call this before or after adding its text.
void list(QTextCursor &cursor, QTextListFormat::Style style)
{
    QTextListFormat format;
    format.setStyle(style);
    cursor.createList(format);
}

// A run as the writer makes it, with its family, size and indent: "R(...)'text'".
QString run(const QString &extra, const QString &text, int length, int size = 12, int indent = 0)
{
    // The list is sorted below, so the order here and in extra does not matter. x and y are given
    // by name without a value, which keeps font metrics out of the expected text. For extra
    // "font-weight=600" and text "B" the result is R(font-family=DejaVu
    // Sans,font-size=12,font-weight=600,indent=0,textLength=1,x,y)'B'.
    QStringList attrs {"font-family=" + Family, "font-size=" + QString::number(size),
        "indent=" + QString::number(indent), "textLength=" + QString::number(length), "x", "y"};
    // Splitting an empty string yields one empty entry, which would put a stray comma into the
    // joined attributes.
    if (!extra.isEmpty())
        attrs += extra.split(',');
    attrs.sort();
    return QStringLiteral("R(%1)'%2'").arg(attrs.join(','), text);
}

// Describes one paragraph. Rows with several join the results with " | " themselves.
QString para(const QString &justification, int bullet, const QStringList &runs)
{
    return QStringLiteral("P(bullet=%1,justification=%2) ").arg(bullet).arg(justification) + runs.join(' ');
}

// The inside of F(...) for a run read back into a document. Unlike run(), nothing is sorted here,
// so extra must already be in the order the describer prints.
QString font(const QString &extra = QString(), qreal size = 12)
{
    QString out = "family=" + Family + ",size=" + QString::number(size);
    if (!extra.isEmpty())
        out += ',' + extra;
    return out;
}

} // namespace

// Qt Test calls init() before each test function and each data row, so every row starts with an
// empty control and rows cannot affect one another.
class TestSvgFragment : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void write_data();
    void write();
    void read_data();
    void read();
    void malformedLeavesTheDocument();
    void emptyParagraphTakesTheWidgetFont();
    void editorTextDrawsInTheTextObject();

private:
    std::unique_ptr<QWidget> m_view;
    // Owned by m_view as a child widget. Replacing m_view in init() deletes the previous control,
    // so this pointer must be set again right after.
    QTextEditEmbControl *m_control = nullptr;
};

void TestSvgFragment::init()
{
    m_view = std::make_unique<QWidget>();
    m_view->resize(800, 600);
    m_control = new QTextEditEmbControl(m_view.get());
    m_control->setGeometry(10, 10, 400, 300);
    m_control->setCusTextCharFormat(base());
}

// Each row holds a function that builds the document, the expected description of the written
// fragment, and the expected description after reading that fragment back. The last two differ
// where writing loses something.
void TestSvgFragment::write_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("readBack");

    // Bold is written as 600 and comes back as 700. An unset weight writes no attribute and stays
    // unset, so it remains distinct from an explicit 400.
    QTest::newRow("weight set bold, set normal, unset") << Build([](QTextCursor &c) {
        c.insertText("B", with([](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); }));
        c.insertText("N", with([](QTextCharFormat &f) { f.setFontWeight(QFont::Normal); }));
        c.insertText("U", base());
    }) << para("left", 0, {run("font-weight=600", "B", 1), run("font-weight=400", "N", 1), run("", "U", 1)})
                                                        << "B(align=1,indent=0,list=none) F(" + font("weight=700")
            + ")'B' F(" + font("weight=400") + ")'N' F(" + font() + ")'U'";
    // Sizes are written as whole points and cut, not rounded: 11.7 becomes 11, and 11 is what
    // comes back.
    QTest::newRow("11.7 points") << Build([](QTextCursor &c) { c.insertText("s", base(11.7)); })
                                 << para("left", 0, {run("", "s", 1, 11)})
                                 << "B(align=1,indent=0,list=none) F(" + font(QString(), 11) + ")'s'";
    // A run carries a single text-decoration value, and strike-out wins over underline. Reading
    // line-through back sets the underline explicitly to false, hence underline=0 instead of no
    // entry.
    QTest::newRow("underline with strike-out") << Build([](QTextCursor &c) {
        c.insertText("u", with([](QTextCharFormat &f) {
            f.setFontUnderline(true);
            f.setFontStrikeOut(true);
        }));
    }) << para("left", 0, {run("text-decoration=line-through", "u", 1)})
                                               << "B(align=1,indent=0,list=none) F(" + font("underline=0") + ")'u'";
    // Overline also takes the single decoration value ahead of underline, with the same explicit
    // underline=0 on the way back.
    QTest::newRow("overline over underline") << Build([](QTextCursor &c) {
        c.insertText("o", with([](QTextCharFormat &f) {
            f.setFontUnderline(true);
            f.setFontOverline(true);
        }));
    }) << para("left", 0, {run("text-decoration=overline", "o", 1)})
                                             << "B(align=1,indent=0,list=none) F(" + font("underline=0") + ")'o'";
    // The remove() call cuts the weight out of the expected string, leaving italic=1,underline=1:
    // italic alone must not bring a weight with it.
    QTest::newRow("underline and italic")
        << Build([](QTextCursor &c) {
               c.insertText("i", with([](QTextCharFormat &f) {
                   f.setFontUnderline(true);
                   f.setFontItalic(true);
               }));
           })
        << para("left", 0, {run("font-style=italic,text-decoration=underline", "i", 1)})
        << "B(align=1,indent=0,list=none) F(" + font("weight=400,italic=1,underline=1").remove("weight=400,") + ")'i'";
    // The fill has no alpha, so the 100 is lost and the colour comes back opaque as #ffff0000.
    QTest::newRow("translucent colour") << Build([](QTextCursor &c) {
        c.insertText("c", with([](QTextCharFormat &f) { f.setForeground(QColor(255, 0, 0, 100)); }));
    }) << para("left", 0, {run("fill=#ff0000", "c", 1)})
                                        << "B(align=1,indent=0,list=none) F(" + font("fg=#ffff0000") + ")'c'";
    // The fragment records only that a paragraph is a list item, not the list's style. A decimal
    // list therefore comes back with style -2, QTextListFormat::ListCircle, and both items land in
    // the same list.
    QTest::newRow("numbered list") << Build([](QTextCursor &c) {
        c.insertText("one", base());
        list(c, QTextListFormat::ListDecimal);
        c.insertBlock();
        c.insertText("two", base());
    }) << para("left", 1, {run("", "one", 3)}) + " | " + para("left", 1, {run("", "two", 3)})
                                   << "B(align=1,indent=0,list=-2#1) F(" + font()
            + ")'one' | B(align=1,indent=0,list=-2#1) F(" + font() + ")'two'";
    // Inside a list a run of 36 points gets indent 1 and one of 12 points gets 0. The block takes
    // its indent from the first run, so it comes back as 1.
    QTest::newRow("list at 36 points") << Build([](QTextCursor &c) {
        c.insertText("big", base(36));
        c.insertText("more", base(12));
        list(c, QTextListFormat::ListDisc);
    }) << para("left", 1, {run("", "big", 3, 36, 1), run("", "more", 4, 12, 0)})
                                       << "B(align=1,indent=1,list=-2#1) F(" + font(QString(), 36) + ")'big' F("
            + font() + ")'more'";
    // Just below the limit: 35.9 is written as 35 and gets no indent.
    QTest::newRow("list at 35.9 points") << Build([](QTextCursor &c) {
        c.insertText("big", base(35.9));
        list(c, QTextListFormat::ListDisc);
    }) << para("left", 1, {run("", "big", 3, 35, 0)})
                                         << "B(align=1,indent=0,list=-2#1) F(" + font(QString(), 35) + ")'big'";
    // The space keeps a run of its own when written. Once its text is dropped on reading, "a" and
    // "b" are neighbours with equal formats, and the document joins them into one fragment 'ab'.
    QTest::newRow("white-space-only run")
        << Build([](QTextCursor &c) {
               c.insertText("a", with([](QTextCharFormat &f) { f.setFontItalic(true); }));
               c.insertText(" ", base());
               c.insertText("b", with([](QTextCharFormat &f) { f.setFontItalic(true); }));
           })
        // The describer drops white-space-only text as every reader does; the length shows the space.
        << para("left", 0, {run("font-style=italic", "a", 1), run("", "", 1), run("font-style=italic", "b", 1)})
        << "B(align=1,indent=0,list=none) F(" + font("italic=1") + ")'ab'";
    // The 4 in align=4 is Qt::AlignHCenter; the 1 in the other rows is Qt::AlignLeft, which is
    // also written when no alignment was set.
    QTest::newRow("Center") << Build([](QTextCursor &c) {
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(block);
        c.insertText("mid", base());
    }) << para("center", 0, {run("", "mid", 3)})
                            << "B(align=4,indent=0,list=none) F(" + font() + ")'mid'";
    // Each run gets a different shift, which keeps neighbouring runs from merging. The digits 0 to
    // 4 are the texts, while valign 1 to 5 are the QTextCharFormat enum values in the same order.
    QTest::newRow("every baseline shift")
        << Build([](QTextCursor &c) {
               const QTextCharFormat::VerticalAlignment shifts[]
                   = {QTextCharFormat::AlignSuperScript, QTextCharFormat::AlignSubScript, QTextCharFormat::AlignMiddle,
                       QTextCharFormat::AlignTop, QTextCharFormat::AlignBottom};
               int i = 0;
               for (const auto shift : shifts)
                   c.insertText(
                       QString::number(i++), with([shift](QTextCharFormat &f) { f.setVerticalAlignment(shift); }));
           })
        << para("left", 0,
               {run("baseline-shift=super", "0", 1), run("baseline-shift=sub", "1", 1),
                   run("baseline-shift=middle", "2", 1), run("baseline-shift=top", "3", 1),
                   run("baseline-shift=bottom", "4", 1)})
        << "B(align=1,indent=0,list=none) F(" + font("valign=1") + ")'0' F(" + font("valign=2") + ")'1' F("
            + font("valign=3") + ")'2' F(" + font("valign=4") + ")'3' F(" + font("valign=5") + ")'4'";
    // textLength counts UTF-16 units, so one character stored as a surrogate pair has length 2.
    QTest::newRow("outside the BMP") << Build([](QTextCursor &c) {
        c.insertText(QString::fromUtf8("\xF0\x9F\x98\x80"), base());
    }) << para("left", 0, {run("", QString::fromUtf8("\xF0\x9F\x98\x80"), 2)})
                                     << "B(align=1,indent=0,list=none) F(" + font() + ")'"
            + QString::fromUtf8("\xF0\x9F\x98\x80") + "'";
    // The forbidden characters are left out of the text but still counted in textLength: a, 0x01,
    // b, 0x0b, c, 0xFFFE and 0 make 7, although only "abc" is written.
    QTest::newRow("characters XML cannot carry") << Build([](QTextCursor &c) {
        // The literal is split because b and c are hex digits: written in one piece, "\x01b" would
        // be read as the single escape 0x1b.
        c.insertText(QString::fromUtf8("a\x01"
                                       "b\x0b"
                                       "c")
                + QChar(0xFFFE) + QChar(0),
            base());
    }) << para("left", 0, {run("", "abc", 7)}) << "B(align=1,indent=0,list=none) F(" + font() + ")'abc'";
    // A document with nothing but white space gives an empty string, not an empty svg element.
    // write() stops there, so the last column is not used.
    QTest::newRow("only spaces and empty paragraphs") << Build([](QTextCursor &c) {
        c.insertText("   ", base());
        c.insertBlock();
        c.insertBlock();
        c.insertText("\t", base());
    }) << QString() << QString();
}

void TestSvgFragment::write()
{
    QFETCH(Build, build);
    QFETCH(QString, fragment);
    QFETCH(QString, readBack);

    // The document is built directly in the control's own editor, so the writer sees it as it
    // would see typed text.
    QTextEdit *edit = m_control->getTextEdit();
    QTextCursor cursor(edit->document());
    build(cursor);
    const QString svg = m_control->changeTextToSvg(edit);
    QCOMPARE(FragmentDescription::ofFragment(svg), fragment);
    if (svg.isEmpty())
        return;
    QVERIFY(!svg.startsWith(QLatin1String("<?xml")));

    // A fresh control reads the fragment, so nothing left over from the built document can make
    // the comparison pass.
    QTextEditEmbControl reader(m_view.get());
    reader.setSvg(svg);
    QCOMPARE(FragmentDescription::ofDocument(reader.getTextEdit()->document()), readBack);

    // The text object draws from the same fragment: it must see the same paragraphs and runs.
    const std::unique_ptr<QTextDocument> object(SvgTextFragment::toDocument(svg, 400));
    QVERIFY(object);
    QCOMPARE(FragmentDescription::ofDocument(object.get()), readBack);
}

void TestSvgFragment::read_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QString>("document");

    // The start tag is deliberately left open, without its closing bracket, so that a row can
    // append further attributes before ending it.
    const QString r
        = QStringLiteral("<tspan x=\"1\" y=\"2\" textLength=\"1\" font-family=\"DejaVu Sans\" font-size=\"12\"");
    QTest::newRow("weights 600 and 400") << "<svg><text><tspan justification=\"left\" bullet=\"0\"><tspan>" + r
            + " font-weight=\"600\">B</tspan>" + r + " font-weight=\"400\">N</tspan></tspan></tspan></text></svg>"
                                         << "B(align=1,indent=0,list=none) F(" + font("weight=700") + ")'B' F("
            + font("weight=400") + ")'N'";
    // A comment between two paragraphs counts as a paragraph itself, so three blocks are expected.
    // The middle one is empty and has no alignment, shown as "-".
    QTest::newRow("comment between paragraphs") << "<svg><text><tspan justification=\"left\"><tspan>" + r
            + ">a</tspan></tspan></tspan><!-- note --><tspan justification=\"right\"><tspan>" + r
            + ">b</tspan></tspan></tspan></text></svg>"
                                                << "B(align=1,indent=0,list=none) F(" + font()
            + ")'a' | B(align=-,indent=0,list=none) | B(align=2,indent=0,list=none) F(" + font() + ")'b'";
    // A run whose content is an element contributes no text, and the paragraph remains as one
    // empty block.
    QTest::newRow("a run holding an element")
        << "<svg><text><tspan><tspan>" + r + "><b>x</b></tspan></tspan></tspan></text></svg>"
        << "B(align=-,indent=0,list=none)";
    // Justification names are matched by exact case, so "Center" leaves the alignment unset.
    QTest::newRow("Center in other letters, root name ignored")
        << "<doc><text><tspan justification=\"Center\"><tspan>" + r + ">a</tspan></tspan></tspan></text></doc>"
        << "B(align=-,indent=0,list=none) F(" + font() + ")'a'";
    // Only the first run decides the block's indent: its 0 stands and the later 3 is ignored. The
    // italic keeps the two runs from merging.
    QTest::newRow("indent on a later run only")
        << "<svg><text><tspan><tspan>" + r + " indent=\"0\">a</tspan>" + r
            + " indent=\"3\" font-style=\"italic\">b</tspan></tspan></tspan></text></svg>"
        << "B(align=-,indent=0,list=none) F(" + font() + ")'a' F(" + font("italic=1") + ")'b'";
    // Neighbouring items with bullet 1 share one list, and the plain paragraphs on either side
    // stay out of it.
    QTest::newRow("two list items after a plain one, then a plain one")
        << "<svg><text><tspan bullet=\"0\"><tspan>" + r + ">p</tspan></tspan></tspan><tspan bullet=\"1\"><tspan>" + r
            + ">a</tspan></tspan></tspan><tspan bullet=\"1\"><tspan>" + r
            + ">b</tspan></tspan></tspan><tspan bullet=\"0\"><tspan>" + r + ">q</tspan></tspan></tspan></text></svg>"
        << "B(align=-,indent=0,list=none) F(" + font() + ")'p' | B(align=-,indent=0,list=-2#1) F(" + font()
            + ")'a' | B(align=-,indent=0,list=-2#1) F(" + font() + ")'b' | B(align=-,indent=0,list=none) F(" + font()
            + ")'q'";
    // Values that cannot be parsed leave their property unset instead of falling back to a
    // default, and they do not disturb the next run, whose "sub" is still read.
    QTest::newRow("a weight, a shift and an indent that are no values")
        << "<svg><text><tspan><tspan>" + r
            + " font-weight=\"heavy\" baseline-shift=\"sideways\" indent=\"deep\">a</tspan>" + r
            + " baseline-shift=\"sub\">b</tspan></tspan></tspan></text></svg>"
        << "B(align=-,indent=0,list=none) F(" + font() + ")'a' F(" + font("valign=2") + ")'b'";
    // A missing bullet attribute has the same effect as bullet="0": the paragraph must not carry
    // on the list of the one before it.
    QTest::newRow("a plain paragraph after a list item leaves the list")
        << "<svg><text><tspan bullet=\"1\"><tspan>" + r + ">a</tspan></tspan></tspan><tspan><tspan>" + r
            + ">b</tspan></tspan></tspan></text></svg>"
        << "B(align=-,indent=0,list=-2#1) F(" + font() + ")'a' | B(align=-,indent=0,list=none) F(" + font() + ")'b'";
    // A QTextDocument has at least one block, so a fragment without text is described as a single
    // empty one.
    QTest::newRow("no text element") << "<svg><g/></svg>"
                                     << "B(align=-,indent=0,list=none)";
    // Short hex and named colours are both accepted. A size that is no number, or is far out of
    // range like 1e300, is dropped while the fill of the same run is kept.
    QTest::newRow("colour forms and a damaged size")
        << "<svg><text><tspan><tspan><tspan font-size=\"big\" fill=\"#f00\">a</tspan><tspan fill=\"navy\" "
           "font-size=\"1e300\">b</tspan><tspan fill=\"nonsense\">c</tspan></tspan></tspan></text></svg>"
        << "B(align=-,indent=0,list=none) F(fg=#ffff0000)'a' F(fg=#ff000080)'b' F()'c'";
}

void TestSvgFragment::read()
{
    QFETCH(QString, svg);
    QFETCH(QString, document);
    m_control->setSvg(svg);
    QCOMPARE(FragmentDescription::ofDocument(m_control->getTextEdit()->document()), document);

    // Both readers are held to one expected string, so a change to either has to be matched in the
    // other.
    const std::unique_ptr<QTextDocument> object(SvgTextFragment::toDocument(svg, 400));
    QVERIFY(object);
    QCOMPARE(FragmentDescription::ofDocument(object.get()), document);
}

void TestSvgFragment::malformedLeavesTheDocument()
{
    QTextCursor(m_control->getTextEdit()->document()).insertText("kept", base());
    const QString before = FragmentDescription::ofDocument(m_control->getTextEdit()->document());
    // ignoreMessage() also fails the test if the message never arrives, so both warnings are
    // required and their wording must match the code that prints them exactly, spelling included.
    QTest::ignoreMessage(QtWarningMsg, "cann't load the xml Stream!");
    QTest::ignoreMessage(QtWarningMsg, "error to load xml stream!");
    // The inner tspan and the root are not closed properly, so parsing fails; the text inserted
    // before must survive that.
    m_control->setSvg(QStringLiteral("<svg><text><tspan></text>"));
    QCOMPARE(FragmentDescription::ofDocument(m_control->getTextEdit()->document()), before);
}

void TestSvgFragment::emptyParagraphTakesTheWidgetFont()
{
    QTextEdit *edit = m_control->getTextEdit();
    QTextCursor cursor(edit->document());
    cursor.insertText("a", base());
    cursor.insertBlock();
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignRight);
    block.setIndent(2);
    cursor.setBlockFormat(block);
    // An empty paragraph has no run to take a font from. The writer uses the application font for
    // this widget, not the 12-point format that insertBlock() carried over from "a".
    const QFont widgetFont = QApplication::font(edit);
    const QString svg = m_control->changeTextToSvg(edit);
    // The second paragraph is spelled out because run() would add textLength, x and y, which the
    // run of an empty paragraph lacks. Its indent of 2 comes from the block format.
    const QString expected = para("left", 0, {run("", "a", 1)}) + " | P(bullet=0,justification=right) R(font-family="
        + widgetFont.family() + ",font-size=" + QString::number(widgetFont.pointSize()) + ",indent=2)''";
    QCOMPARE(FragmentDescription::ofFragment(svg), expected);

    QTextEditEmbControl reader(m_view.get());
    reader.setSvg(svg);
    // Although it holds no text, the empty run must still produce a second block that keeps its
    // alignment and indent.
    const QTextBlock second = reader.getTextEdit()->document()->lastBlock();
    QCOMPARE(reader.getTextEdit()->document()->blockCount(), 2);
    QCOMPARE(second.text(), QString());
    QCOMPARE(second.blockFormat().alignment(), Qt::AlignRight);
    QCOMPARE(second.blockFormat().indent(), 2);
}

void TestSvgFragment::editorTextDrawsInTheTextObject()
{
    QTextEdit *edit = m_control->getTextEdit();
    QTextCharFormat red = base(30);
    red.setForeground(QColor(255, 0, 0));
    red.setFontWeight(QFont::Bold);
    QTextCursor(edit->document()).insertText(QStringLiteral("Hello"), red);

    tagTextData data {m_control->getSvg(), QRectF(0, 0, 300, 100), tagTextFrame()};
    auto *text = new QGraphicText;
    // The parameter is built from the address of data, so data is kept in scope until the object
    // has been drawn and released.
    QGParam param(&data);
    text->init(param);
    QImage image(320, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter lives in its own scope so that painting has ended before the object is
        // released and the pixels are read.
        QPainter painter(&image);
        text->draw(&painter, nullptr, true);
    }
    text->release();

    int redPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Counts only nearly pure red. Smoothed glyph edges blend with the white background,
            // and a half-covered pixel has green and blue near 128, so it is left out.
            const QColor c(image.pixel(x, y));
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++redPixels;
        }
    // The limit only asks for clearly visible text, so the test does not depend on exact glyph
    // shapes. The count is printed on failure.
    QVERIFY2(redPixels > 100, qPrintable(QString::number(redPixels)));
}

// Creates the QApplication that the widgets and QApplication::font() need. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSvgFragment)
#include "tst_svgfragment.moc"
