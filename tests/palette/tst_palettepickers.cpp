// The four pickers on their own: marks from engine values, presses and moves to what is chosen,
// accepted or closed, and the colour picker's swatches and cursors.
#include "qlinestyle.h"
#include "qlinewidth.h"
#include "qopacity.h"
#include "qselectcolor.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Sends the press straight to the widget, with no hit test, so a point such as (300, 50) reaches a
// 115-wide picker, as it would reach an open popup. Delivery is synchronous: the picker has
// finished reacting when this returns, and callers can compare its state at once.
void sendPress(QWidget *widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    // A press event lists its own button among the held ones as well, hence the same value is
    // passed twice.
    QMouseEvent event(
        QEvent::MouseButtonPress, QPointF(point), QPointF(widget->mapToGlobal(point)), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A move with no button held, so it tests hovering. QApplication withholds such moves from a
// widget that has mouse tracking off, so the hover tests also depend on the pickers having it on.
void sendMove(QWidget *widget, QPoint point)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(point), QPointF(widget->mapToGlobal(point)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Exact equality, with two NaNs counted as equal although NaN == NaN is false. It lets the mark
// tests demand that a value comes back unrounded, NaN and infinity included.
bool sameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

// Qt Test runs the private slots and calls each X_data before X, then X once per row. QFETCH and
// QTEST find columns by name, so a column and its reader must agree in name and type. Pickers are
// locals of the test functions, so no row inherits state from the one before.
class PalettePickersTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opacityMarks_data();
    void opacityMarks();
    void opacityRowsShowTheirPictures();
    void widthMarks_data();
    void widthMarks();
    void styleMarks_data();
    void styleMarks();
    void opacityPress_data();
    void opacityPress();
    void widthPress_data();
    void widthPress();
    void stylePress_data();
    void stylePress();
    void hoverBlocks_data();
    void hoverBlocks();
    void colourSwatches();
    void colourPress_data();
    void colourPress();
    void colourMove_data();
    void colourMove();
};

// Runs once before the other slots. Resources that come from a static library may not register
// themselves, and the macro forces it before a picker is built.
void PalettePickersTest::initTestCase()
{
    // The pickers' pictures are the palette's, compiled into the program's core.
    Q_INIT_RESOURCE(palette);
}

// Values between rows mostly fall to the row below: 0.95 marks 80 and 0.58 marks 50. A percent of
// 0 stands for no mark.
void PalettePickersTest::opacityMarks_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("percent");
    QTest::newRow("1.0") << 1.0f << 100;
    QTest::newRow("0.95") << 0.95f << 80;
    QTest::newRow("0.75") << 0.75f << 60;
    QTest::newRow("0.58") << 0.58f << 50;
    QTest::newRow("0.48") << 0.48f << 40;
    QTest::newRow("0.38") << 0.38f << 30;
    // The lowest row also takes a value beneath it: 0.28 marks 30, while 0 marks nothing.
    QTest::newRow("0.28") << 0.28f << 30;
    QTest::newRow("0") << 0.0f << 0;
    // Too large a value is not clamped to the 100 row; it leaves the picker unmarked, as NaN and
    // infinity do.
    QTest::newRow("1.5") << 1.5f << 0;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0;
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 0;
    QTest::newRow("negative") << -0.5f << 0;
}

void PalettePickersTest::opacityMarks()
{
    QFETCH(float, value);
    QFETCH(int, percent);
    QOpacity picker;
    picker.setChecked(value);
    QCOMPARE(picker.checkedPercent(), percent);
    // The mark is an approximation but the value is not: after 0.95 marks 80, getOpacity() must
    // still give 0.95, and an unmarkable value is kept too.
    QVERIFY(sameFloat(picker.getOpacity(), value));
    // Without a mark, the check rectangle is parked at negative coordinates, where nothing of it
    // shows.
    if (percent == 0)
        QCOMPARE(picker.checkRect(), QRect(-50, -142, 1, 1));
}

// Each row shows its picture beside its label: a see-through blue over a checker board.
void PalettePickersTest::opacityRowsShowTheirPictures()
{
    QOpacity picker;
    // Tall enough for the last scanned row, which ends at y 307.
    picker.resize(115, 320);
    QImage image(picker.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    picker.render(&image);
    // Rows are 50 apart except between the third and fourth, where the step is 55, so the tops are
    // listed and not computed.
    const QList<int> rowTops {5, 55, 105, 160, 210, 260};
    for (const int top : rowTops) {
        int blue = 0;
        // Scans a 48 by 48 square, 2304 pixels, starting at x 25.
        for (int y = top; y < top + 48; ++y)
            for (int x = 25; x < 25 + 48; ++x) {
                const QColor c = image.pixelColor(x, y);
                // White and grey have equal red and blue, so the background and a neutral checker
                // board are not counted; a pixel needs a clear blue tint.
                if (c.blue() > c.red() + 10)
                    ++blue;
            }
        // 500 of 2304 pixels is a little over a fifth, which leaves room for differences in
        // scaling and blending but not for an absent picture.
        QVERIFY2(blue > 500, qPrintable(QStringLiteral("row at %1 shows no picture").arg(top)));
    }
}

void PalettePickersTest::widthMarks_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("row");
    QTest::newRow("1") << 1.0f << 1;
    QTest::newRow("2.9") << 2.9f << 2;
    QTest::newRow("3") << 3.0f << 0;
    QTest::newRow("0.5") << 0.5f << 0;
    QTest::newRow("4") << 4.0f << 4;
    QTest::newRow("25") << 25.0f << 0;
    QTest::newRow("30.7") << 30.7f << 30;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0;
    // Converting a float this large to int is undefined in C++, so the range has to be checked
    // before the conversion. These rows fix the result as no mark.
    QTest::newRow("1e30") << 1e30f << 0;
    QTest::newRow("-1e30") << -1e30f << 0;
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 0;
}

void PalettePickersTest::widthMarks()
{
    QFETCH(float, value);
    QFETCH(int, row);
    QLineWidth picker(nullptr);
    picker.setChecked(value);
    QCOMPARE(picker.checkedWidth(), row);
    // The fraction must survive marking: 2.9 marks row 2 and is still returned as 2.9.
    QVERIFY(sameFloat(picker.getPenWidth(), value));
}

// Marks sit on a 30-pixel grid, with columns at x 0, 60 and 160. A cap's y is its value times 30,
// so cap 4 lies at 120. Pen styles start at SolidLine = 1, so DashLine, 2, lies at (2 - 1) * 30 =
// 30.
void PalettePickersTest::styleMarks_data()
{
    QTest::addColumn<bool>("triple");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("end");
    QTest::addColumn<QRect>("startMark");
    QTest::addColumn<QRect>("styleMark");
    QTest::addColumn<QRect>("endMark");
    QTest::addColumn<QRect>("singleMark");
    // The parked position of a mark that is not shown.
    const QRect none(-20, -20, 1, 1);
    QTest::newRow("arrow dash diamond") << true << 1 << int(Qt::DashLine) << 4 << QRect(0, 30, 1, 1)
                                        << QRect(60, 30, 1, 1) << QRect(160, 120, 1, 1) << none;
    // Each column is judged alone: cap 5 and NoPen go unmarked while end cap 0 still gets its mark
    // at y 0.
    QTest::newRow("out of range") << true << 5 << int(Qt::NoPen) << 0 << none << none << QRect(160, 0, 1, 1) << none;
    QTest::newRow("negative cap") << true << -1 << int(Qt::DashDotDotLine) << 9 << none << QRect(60, 120, 1, 1) << none
                                  << none;
    QTest::newRow("single dash-dot") << false << 0 << int(Qt::DashDotLine) << 0 << none << none << none
                                     << QRect(0, 90, 1, 1);
    QTest::newRow("single no pen") << false << 0 << int(Qt::NoPen) << 0 << none << none << none << none;
    // CustomDashLine follows DashDotDotLine in Qt's numbering, so this row tests just past the
    // last markable style, as NoPen tests just before the first.
    QTest::newRow("single custom") << false << 0 << int(Qt::CustomDashLine) << 0 << none << none << none << none;
}

void PalettePickersTest::styleMarks()
{
    QFETCH(bool, triple);
    QFETCH(int, start);
    QFETCH(int, style);
    QFETCH(int, end);
    QLineStyle picker;
    // The three-argument overload marks the cap and style columns, the one-argument overload the
    // single list. The marks of the form not used must stay parked.
    if (triple)
        picker.setChecked(LineCapStyle(start), Qt::PenStyle(style), LineCapStyle(end));
    else
        picker.setChecked(Qt::PenStyle(style));
    // Index 0 is the single list's mark; 1 to 3 are the start, style and end columns.
    QTEST(picker.checkRect(1), "startMark");
    QTEST(picker.checkRect(2), "styleMark");
    QTEST(picker.checkRect(3), "endMark");
    QTEST(picker.checkRect(0), "singleMark");
    // Marks store nothing: the chosen values keep their start.
    QCOMPARE(picker.getStartCapStyle(), CAP_NONE);
    QCOMPARE(picker.getPenStyle(), Qt::SolidLine);
    QCOMPARE(picker.getEndCapStyle(), CAP_NONE);
    // Reads as "triple implies caps": the three-argument call must leave the cap columns on, and
    // nothing is required after the single one.
    QVERIFY(picker.m_bCaps || !triple);
}

// Covers three outcomes: a choice accepts and hides the picker, a miss hides it without accepting,
// and a right or middle press inside leaves it open. In the last two the earlier 0.75 and its mark
// at 60 must survive.
void PalettePickersTest::opacityPress_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("percent");
    QTest::newRow("row 1") << QPoint(50, 20) << int(Qt::LeftButton) << false << 1 << 1.0f << 100;
    // At y 212 two rows overlap. A press takes the upper one, row 4, whereas hovering at the same
    // point ends on row 5, as hoverBlocks expects.
    QTest::newRow("overlap chooses row 4") << QPoint(50, 212) << int(Qt::LeftButton) << false << 1 << 0.5f << 50;
    // The window is 310 high, so y 315 lies beneath it, yet the last row's area still takes the
    // press.
    QTest::newRow("below the window") << QPoint(50, 315) << int(Qt::LeftButton) << false << 1 << 0.3f << 30;
    // The gap above the first row counts as a miss and closes the picker, unlike the gaps in the
    // width picker, which keep it open.
    QTest::newRow("top gap closes") << QPoint(50, 2) << int(Qt::LeftButton) << false << 0 << 0.75f << 60;
    QTest::newRow("outside closes") << QPoint(300, 50) << int(Qt::LeftButton) << false << 0 << 0.75f << 60;
    QTest::newRow("right outside closes") << QPoint(300, 50) << int(Qt::RightButton) << false << 0 << 0.75f << 60;
    QTest::newRow("right inside") << QPoint(50, 50) << int(Qt::RightButton) << true << 0 << 0.75f << 60;
    QTest::newRow("middle") << QPoint(50, 50) << int(Qt::MiddleButton) << true << 0 << 0.75f << 60;
}

void PalettePickersTest::opacityPress()
{
    QFETCH(QPoint, point);
    QFETCH(int, button);
    QFETCH(bool, visible);
    QFETCH(int, accepted);
    QFETCH(float, value);
    QFETCH(int, percent);
    QOpacity picker;
    picker.setGeometry(100, 100, 115, 310);
    picker.setChecked(0.75f);
    picker.show();
    QSignalSpy spy(&picker, &QDialog::accepted);
    // Hovers over row 2 first, so there is a hover block for the closing press to clear; otherwise
    // the last check would pass without testing anything.
    sendMove(&picker, QPoint(50, 60));
    sendPress(&picker, point, Qt::MouseButton(button));
    QCOMPARE(picker.isVisible(), visible);
    QCOMPARE(spy.count(), accepted);
    QCOMPARE(picker.getOpacity(), value);
    QCOMPARE(picker.checkedPercent(), percent);
    // Clearing the hover block is required of a left press that closes; for the other buttons it
    // is left open.
    if (!visible && button == Qt::LeftButton)
        QVERIFY(picker.hoverBlock().isEmpty());
}

void PalettePickersTest::widthPress_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("row");
    QTest::newRow("y 2 chooses 1") << QPoint(60, 2) << int(Qt::LeftButton) << false << 1 << 1.0f << 1;
    // Two rows claim y 70. The spy count of 1 shows that the press is accepted once and not once
    // per matching row.
    QTest::newRow("overlap chooses 10 once") << QPoint(60, 70) << int(Qt::LeftButton) << false << 1 << 10.0f << 10;
    QTest::newRow("row 6") << QPoint(60, 150) << int(Qt::LeftButton) << false << 1 << 30.0f << 30;
    // A left press in a gap between rows does nothing: the picker stays open with value and mark
    // as they were.
    QTest::newRow("gap 47 stays") << QPoint(60, 47) << int(Qt::LeftButton) << true << 0 << 2.9f << 2;
    QTest::newRow("gap 177 stays") << QPoint(60, 177) << int(Qt::LeftButton) << true << 0 << 2.9f << 2;
    // A left press outside removes the mark but keeps the value at 2.9. A right press outside, in
    // the next row, closes the picker and keeps both.
    QTest::newRow("outside closes unmarked") << QPoint(60, 300) << int(Qt::LeftButton) << false << 0 << 2.9f << 0;
    QTest::newRow("right outside closes") << QPoint(200, 60) << int(Qt::RightButton) << false << 0 << 2.9f << 2;
    QTest::newRow("right inside") << QPoint(60, 60) << int(Qt::RightButton) << true << 0 << 2.9f << 2;
}

void PalettePickersTest::widthPress()
{
    QFETCH(QPoint, point);
    QFETCH(int, button);
    QFETCH(bool, visible);
    QFETCH(int, accepted);
    QFETCH(float, value);
    QFETCH(int, row);
    QLineWidth picker(nullptr);
    picker.setGeometry(100, 100, 150, 180);
    // A fractional start keeps value and mark distinguishable: 2.9 against row 2.
    picker.setChecked(2.9f);
    picker.show();
    QSignalSpy spy(&picker, &QDialog::accepted);
    sendPress(&picker, point, Qt::MouseButton(button));
    QCOMPARE(picker.isVisible(), visible);
    QCOMPARE(spy.count(), accepted);
    QCOMPARE(picker.getPenWidth(), value);
    QCOMPARE(picker.checkedWidth(), row);
}

// The start, style and end columns hold what the getters must return after the press. A press
// changes at most one of them; the others stay at their initial 0, 1 and 0.
void PalettePickersTest::stylePress_data()
{
    QTest::addColumn<bool>("caps");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<QString>("chosen"); // "start", "style", "end" or ""
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("end");
    const int left = Qt::LeftButton;
    QTest::newRow("end arrow") << true << QPoint(200, 40) << left << false << 1 << "end" << 0 << 1 << 1;
    QTest::newRow("start diamond") << true << QPoint(30, 130) << left << false << 1 << "start" << 4 << 1 << 0;
    // y 70 falls in the third 30-pixel row, and with SolidLine = 1 that row is 3, Qt::DotLine.
    QTest::newRow("dash dot") << true << QPoint(100, 70) << left << false << 1 << "style" << 0 << 3 << 0;
    // x 62 lies just past the 60-wide start column and before the style column, so the press
    // closes the picker with nothing chosen.
    QTest::newRow("between columns") << true << QPoint(62, 40) << left << false << 0 << "" << 0 << 1 << 0;
    QTest::newRow("right outside") << true << QPoint(300, 40) << int(Qt::RightButton) << false << 0 << "" << 0 << 1
                                   << 0;
    QTest::newRow("right inside") << true << QPoint(30, 40) << int(Qt::RightButton) << true << 0 << "" << 0 << 1 << 0;
    // Without caps the style does change, to 4, but no chosen flag is set: the flags tell columns
    // apart, and here there is one list.
    QTest::newRow("single dash-dot") << false << QPoint(50, 100) << left << false << 1 << "" << 0 << 4 << 0;
    QTest::newRow("single beside") << false << QPoint(150, 100) << left << false << 0 << "" << 0 << 1 << 0;
}

void PalettePickersTest::stylePress()
{
    QFETCH(bool, caps);
    QFETCH(QPoint, point);
    QFETCH(int, button);
    QFETCH(bool, visible);
    QFETCH(int, accepted);
    QFETCH(QString, chosen);
    QLineStyle picker;
    QVERIFY(picker.m_bCaps);
    // Set before sizing and showing, because the flag decides the layout: 225 wide with caps, 100
    // without.
    picker.m_bCaps = caps;
    picker.setGeometry(100, 100, caps ? 225 : 100, 155);
    picker.show();
    QSignalSpy spy(&picker, &QDialog::accepted);
    // Plants a stale flag. Rows that choose something else, or nothing, expect it false, so a
    // press must reset the flags even when it is a right press inside that leaves the picker open.
    picker.m_bStyleChosen = true;
    sendPress(&picker, point, Qt::MouseButton(button));
    QCOMPARE(picker.isVisible(), visible);
    QCOMPARE(spy.count(), accepted);
    QCOMPARE(picker.m_bStartCapChosen, chosen == QLatin1String("start"));
    QCOMPARE(picker.m_bStyleChosen, chosen == QLatin1String("style"));
    QCOMPARE(picker.m_bEndCapChosen, chosen == QLatin1String("end"));
    QTEST(int(picker.getStartCapStyle()), "start");
    QTEST(int(picker.getPenStyle()), "style");
    QTEST(int(picker.getEndCapStyle()), "end");
}

void PalettePickersTest::hoverBlocks_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QRect>("block");
    QTest::newRow("opacity row 2") << "opacity" << QList<QPoint> {{50, 60}} << QRect(0, 55, 115, 50);
    QTest::newRow("opacity overlap keeps row 5") << "opacity" << QList<QPoint> {{50, 212}} << QRect(0, 210, 115, 50);
    // Row 2's block covers y 55 to 104. The second move, to y 107, is past it but on no other
    // row's block, so the old one stays.
    QTest::newRow("opacity gap keeps") << "opacity" << QList<QPoint> {{50, 60}, {50, 107}} << QRect(0, 55, 115, 50);
    QTest::newRow("opacity outside clears") << "opacity" << QList<QPoint> {{50, 60}, {50, 330}} << QRect();
    QTest::newRow("width overlap keeps row 4") << "width" << QList<QPoint> {{50, 70}} << QRect(0, 68, 150, 30);
    // A cleared hover is not the same rectangle in each picker: the opacity picker returns a null
    // QRect, this one an empty rectangle at (-10, -18). The comparison is exact, so both forms are
    // fixed here.
    QTest::newRow("width outside") << "width" << QList<QPoint> {{50, 70}, {200, 70}} << QRect(-10, -18, 0, 0);
    // The first style row's block is 32 high, the last one's 30.
    QTest::newRow("style start row 1") << "style" << QList<QPoint> {{30, 10}} << QRect(0, 0, 60, 32);
    QTest::newRow("style end row 5") << "style" << QList<QPoint> {{200, 140}} << QRect(165, 122, 60, 30);
}

void PalettePickersTest::hoverBlocks()
{
    QFETCH(QString, picker);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QRect, block);
    QOpacity opacity;
    QLineWidth width(nullptr);
    QLineStyle style;
    // The casts give the conditional operator a common type; pointers to two sibling classes have
    // none of their own.
    QPickerDialog *dialog = picker == QLatin1String("opacity") ? static_cast<QPickerDialog *>(&opacity)
        : picker == QLatin1String("width")                     ? static_cast<QPickerDialog *>(&width)
                                                               : &style;
    dialog->resize(300, 320);
    dialog->show();
    // Moves are sent in order and the block is compared after the last, so a row with two points
    // tests what the second does to the first's hover.
    for (const QPoint &point : moves)
        sendMove(dialog, point);
    QCOMPARE(dialog->hoverBlock(), block);
}

void PalettePickersTest::colourSwatches()
{
    // Listed in swatch index order, six to a row. The literals carry no alpha, which is harmless
    // because QColor built from a QRgb ignores it and is opaque.
    const QList<QRgb> expected {0x000000, 0xa52a00, 0x004040, 0x005500, 0x00008b, 0x366b6b, 0x8b0000, 0xff6820,
        0x8b8b00, 0x009300, 0x0000ff, 0x7b7b13, 0xff0000, 0xffad5b, 0x32b915, 0x7fffd4, 0x7d9ec0, 0x808080, 0xffc0b7,
        0xffd700, 0xffff00, 0x00ff00, 0x40e0bc, 0xc0c0c0, 0x00aaff, 0xd2b48c, 0xff55ff, 0x68838b, 0xffaaff, 0xffffff};
    QSelectColor picker(nullptr);
    // An invalid colour means nothing has been picked yet, which differs from a picked transparent
    // fill.
    QVERIFY(!picker.getPenColor().isValid());
    QVERIFY(!picker.getFillColor().isValid());
    QCOMPARE(picker.windowTitle(), QStringLiteral("Select Color"));
    for (bool fill : {false, true}) {
        picker.m_bFillEnable = fill;
        // The two layouts have their own sizes; swatchCentre() must follow m_bFillEnable for the
        // samples to land on the swatches.
        picker.resize(fill ? QSize(300, 155) : QSize(140, 140));
        // grab() paints the widget without showing it. Swatch centres are widget coordinates and
        // pixelColor() takes image pixels, so the two agree at a device pixel ratio of 1.
        const QImage image = picker.grab().toImage();
        for (int grid = 0; grid < (fill ? 2 : 1); ++grid)
            for (int i = 0; i < 30; ++i)
                QCOMPARE(image.pixelColor(picker.swatchCentre(grid == 1, i)), QColor(expected.at(i)));
    }
}

void PalettePickersTest::colourPress_data()
{
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<bool>("penChosen");
    QTest::addColumn<bool>("fillChosen");
    QTest::addColumn<QColor>("pen");
    QTest::addColumn<QColor>("fillColour");
    const int left = Qt::LeftButton;
    // Left invalid on purpose: it is what a getter returns for a colour that was not picked.
    const QColor none;
    // Swatch (row 2, column 0) of the one-grid layout: (5, 49); of the pen grid of two: (5, 64).
    QTest::newRow("one grid red") << false << QPoint(14, 58) << left << false << 1 << false << false << QColor(0xff0000)
                                  << none;
    // Red is index 12 in the swatch order, row 2 times 6 columns plus column 0. The fill grid
    // repeats the layout 160 pixels to the right, so x 14 becomes 174.
    QTest::newRow("pen swatch") << true << QPoint(14, 73) << left << false << 1 << true << false << QColor(0xff0000)
                                << none;
    QTest::newRow("fill swatch") << true << QPoint(174, 73) << left << false << 1 << false << true << none
                                 << QColor(0xff0000);
    // Choosing no fill is a real choice: it accepts, sets the fill flag and returns transparent, a
    // valid colour that does not equal the invalid one.
    QTest::newRow("no fill") << true << QPoint(180, 140) << left << false << 1 << false << true << none
                             << QColor(Qt::transparent);
    // The swatch spans x 5 to 22, so x 24 is in the gap. A miss inside the window keeps the picker
    // open; one outside closes it.
    QTest::newRow("gap stays") << true << QPoint(24, 73) << left << true << 0 << false << false << none << none;
    QTest::newRow("heading stays") << true << QPoint(40, 10) << left << true << 0 << false << false << none << none;
    QTest::newRow("outside closes") << true << QPoint(400, 73) << left << false << 0 << false << false << none << none;
    QTest::newRow("right outside closes")
        << true << QPoint(400, 73) << int(Qt::RightButton) << false << 0 << false << false << none << none;
    QTest::newRow("right inside") << true << QPoint(14, 73) << int(Qt::RightButton) << true << 0 << false << false
                                  << none << none;
}

void PalettePickersTest::colourPress()
{
    QFETCH(bool, fill);
    QFETCH(QPoint, point);
    QFETCH(int, button);
    QFETCH(bool, visible);
    QFETCH(int, accepted);
    QSelectColor picker(nullptr);
    picker.m_bFillEnable = fill;
    picker.setGeometry(100, 100, fill ? 300 : 140, fill ? 155 : 140);
    picker.show();
    // A stale flag again: of these rows, the pen swatch alone expects it true afterwards. With one
    // grid a choice leaves both flags false.
    picker.m_bPenChosen = true;
    QSignalSpy spy(&picker, &QDialog::accepted);
    sendPress(&picker, point, Qt::MouseButton(button));
    QCOMPARE(picker.isVisible(), visible);
    QCOMPARE(spy.count(), accepted);
    QTEST(picker.m_bPenChosen, "penChosen");
    QTEST(picker.m_bFillChosen, "fillChosen");
    QTEST(picker.getPenColor(), "pen");
    QTEST(picker.getFillColor(), "fillColour");
}

// Swatches are 18 wide and 22 apart, starting at 5, so the gaps are 4 pixels. The rectangle at
// (-4, -4) with no size is the state without a ring.
void PalettePickersTest::colourMove_data()
{
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QRect>("ring");
    QTest::addColumn<int>("cursor");
    const int arrow = Qt::ArrowCursor;
    const int hand = Qt::PointingHandCursor;
    QTest::newRow("on a swatch") << false << QList<QPoint> {{14, 14}} << QRect(5, 5, 18, 18) << arrow;
    // x 25 lies between the first swatch, ending at 22, and the second, starting at 27. The ring
    // stays on the first.
    QTest::newRow("gap in column 1 keeps")
        << false << QList<QPoint> {{14, 14}, {25, 14}} << QRect(5, 5, 18, 18) << arrow;
    // The fifth swatch spans x 93 to 110, so x 113 is in the gap after it. Here the ring is
    // cleared, unlike in the first gap.
    QTest::newRow("gap after column 5 clears")
        << false << QList<QPoint> {{102, 14}, {113, 14}} << QRect(-4, -4, 0, 0) << arrow;
    QTest::newRow("off the window clears")
        << false << QList<QPoint> {{14, 14}, {200, 14}} << QRect(-4, -4, 0, 0) << arrow;
    QTest::newRow("fill grid gap clears")
        << true << QList<QPoint> {{174, 30}, {185, 30}} << QRect(-4, -4, 0, 0) << arrow;
    QTest::newRow("more hand") << false << QList<QPoint> {{100, 125}} << QRect(-4, -4, 0, 0) << hand;
    // With the fill grid on, the hand's area begins somewhere after x 255 and by x 265, so the
    // text's left part keeps the arrow.
    QTest::newRow("fill more text without hand") << true << QList<QPoint> {{255, 135}} << QRect(-4, -4, 0, 0) << arrow;
    QTest::newRow("fill more hand") << true << QList<QPoint> {{265, 135}} << QRect(-4, -4, 0, 0) << hand;
    // This row and the next bracket the no-fill area for the cursor: the hand already shows at x
    // 161 and is gone at x 203.
    QTest::newRow("no fill hand before its box") << true << QList<QPoint> {{161, 140}} << QRect(-4, -4, 0, 0) << hand;
    QTest::newRow("no fill box end without hand") << true << QList<QPoint> {{203, 140}} << QRect(-4, -4, 0, 0) << arrow;
}

void PalettePickersTest::colourMove()
{
    QFETCH(bool, fill);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QRect, ring);
    QFETCH(int, cursor);
    QSelectColor picker(nullptr);
    picker.m_bFillEnable = fill;
    picker.setGeometry(100, 100, fill ? 300 : 140, fill ? 155 : 140);
    picker.show();
    for (const QPoint &point : moves)
        sendMove(&picker, point);
    // Ring and cursor are both checked for each row, so a point that brings up the hand must also
    // leave no swatch ringed.
    QCOMPARE(picker.hoverRect(), ring);
    QCOMPARE(int(picker.cursor().shape()), cursor);
}

// Supplies main() with a QApplication, which widgets and sendEvent() need. The moc include after
// it is required because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(PalettePickersTest)
#include "tst_palettepickers.moc"
