// Where the picker popups open: one table of the placement rule.
#include "pickerplacement.h"

#include <QtTest>

using PickerPlacement::Picker;

// Runs the placement rule on plain numbers: each table row is turned into one request, and the
// rectangle that comes back must match exactly. No window is opened.
class PickerPlacementTest : public QObject
{
    Q_OBJECT
private slots:
    void place_data();
    void place();
};

void PickerPlacementTest::place_data()
{
    // The enum travels through the table as an int and is cast back in place().
    QTest::addColumn<int>("picker");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QRect>("expected");
    const QSize small(1024, 768);
    const QSize large(1280, 1024);
    const int opacity = int(Picker::Opacity), width = int(Picker::LineWidth);
    const int style = int(Picker::LineStyle), color = int(Picker::Color);

    // The popup opens 15 below the cursor, so 100 becomes 115.
    QTest::newRow("opacity, bars at the top")
        << opacity << QPoint(300, 100) << small << false << 1 << false << false << QRect(300, 115, 115, 310);
    // With the bars at the bottom it opens above instead, with the same gap: 700 - 15 - 310 = 375.
    QTest::newRow("opacity, bars at the bottom")
        << opacity << QPoint(300, 700) << small << true << 1 << false << false << QRect(300, 375, 115, 310);
    // Pushed left until it fits: 1024 - 115 = 909.
    QTest::newRow("opacity at the right edge")
        << opacity << QPoint(1000, 100) << small << false << 1 << false << false << QRect(909, 115, 115, 310);
    // Both corrections at once: 1280 - 150 = 1130 across, 1000 - 15 - 180 = 805 down.
    QTest::newRow("width, bottom, right edge")
        << width << QPoint(1250, 1000) << large << true << 1 << false << false << QRect(1130, 805, 150, 180);
    QTest::newRow("dash styles only") << style << QPoint(950, 100) << small << false << 1 << false << false
                                      << QRect(924, 115, 100, 155);
    // The three-column picker is 225 wide but kept 255 from the right edge.
    QTest::newRow("styles with caps, right edge")
        << style << QPoint(900, 100) << small << false << 1 << false << true << QRect(769, 115, 225, 155);
    QTest::newRow("styles with caps, bottom")
        << style << QPoint(100, 1000) << large << true << 1 << false << true << QRect(100, 825, 225, 155);
    // A colour picker normally starts 30 left of the cursor, at 970 here, but is held 170 from the
    // right edge: 1024 - 170 = 854.
    QTest::newRow("pen colour near the right edge")
        << color << QPoint(1000, 100) << small << false << 1 << false << false << QRect(854, 115, 140, 140);
    // The wide form starts 50 left of the cursor; 1150 would overrun, so 1280 - 300 = 980 is used.
    QTest::newRow("pen and fill near the right edge")
        << color << QPoint(1200, 100) << large << false << 1 << false << true << QRect(980, 115, 300, 155);
    // Near the bottom the colour picker is lifted first, and the bottom shift starts from there.
    QTest::newRow("pen colour near the bottom, bars below")
        << color << QPoint(500, 700) << small << true << 1 << false << false << QRect(470, 413, 140, 140);
    // The same two steps with a height of 155: 1024 - 185 = 839, then 839 - 185 = 654.
    QTest::newRow("pen and fill near the bottom, bars below")
        << color << QPoint(500, 1000) << large << true << 1 << false << true << QRect(450, 654, 300, 155);
    // Only the first step applies, which leaves 583.
    QTest::newRow("pen colour near the bottom, bars on top")
        << color << QPoint(500, 700) << small << false << 1 << false << false << QRect(470, 583, 140, 140);
    QTest::newRow("background is not lifted")
        << color << QPoint(500, 300) << small << true << 1 << true << false << QRect(470, 315, 140, 140);
    QTest::newRow("full screen is not lifted")
        << color << QPoint(500, 300) << large << true << 2 << false << false << QRect(470, 315, 140, 140);
    // From 300 + 15 = 315 up by 170 gives 145; the row above differs from this one in the mode
    // alone.
    QTest::newRow("window mode is lifted")
        << color << QPoint(500, 300) << large << true << 1 << false << false << QRect(470, 145, 140, 140);
}

void PickerPlacementTest::place()
{
    QFETCH(int, picker);
    QFETCH(QPoint, cursor);
    QFETCH(QSize, desktop);
    QFETCH(bool, bottom);
    QFETCH(int, mode);
    QFETCH(bool, background);
    QFETCH(bool, wide);
    QFETCH(QRect, expected);
    // Each column but the expected one goes into the request, so a new input needs a field here
    // and a column in the table.
    PickerPlacement::Request request;
    request.picker = Picker(picker);
    request.cursor = cursor;
    request.desktop = desktop;
    request.toolBarsAtBottom = bottom;
    request.workMode = mode;
    request.pickBackground = background;
    request.wide = wide;
    QCOMPARE(PickerPlacement::place(request), expected);
}

QTEST_GUILESS_MAIN(PickerPlacementTest)
#include "tst_pickerplacement.moc"
