// The sheet geometry as pure functions: the range rule, the page boxes of each layout, the fit
// of a page into its box and the header boxes.
#include "sheetlayout.h"

#include <QTest>

// Qt Test pairs a table with its test by name: range_data() fills the rows, then range() runs once
// for each. Renaming one half of a pair leaves the test without its rows. headerBoxes() has no
// table and runs once.
class TestSheetLayout : public QObject
{
    Q_OBJECT
private slots:
    void range_data();
    void range();
    void boxes_data();
    void boxes();
    void fit_data();
    void fit();
    void headerBoxes();
};

// The columns first and last hold what from and to must be after the call, also in rows that
// cannot be printed. Only 0 and 0 together ask for the whole document: with five pages they become
// 1 and 5, while 0 and 5 stay as they are.
void TestSheetLayout::range_data()
{
    QTest::addColumn<quint64>("from");
    QTest::addColumn<quint64>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("printable");
    QTest::addColumn<quint64>("first");
    QTest::addColumn<quint64>("last");
    QTest::newRow("all pages") << quint64(0) << quint64(0) << 5 << true << quint64(1) << quint64(5);
    QTest::newRow("one page") << quint64(4) << quint64(4) << 5 << true << quint64(4) << quint64(4);
    QTest::newRow("last before first") << quint64(6) << quint64(3) << 7 << true << quint64(6) << quint64(6);
    QTest::newRow("to without from") << quint64(0) << quint64(5) << 5 << true << quint64(0) << quint64(5);
    QTest::newRow("no pages") << quint64(0) << quint64(0) << 0 << false << quint64(1) << quint64(0);
    // A last page below the first is raised to it even when the answer is false: 1 and 0 come back
    // as 1 and 1.
    QTest::newRow("a page of a document without pages")
        << quint64(1) << quint64(0) << 0 << false << quint64(1) << quint64(1);
}

void TestSheetLayout::range()
{
    QFETCH(quint64, from);
    QFETCH(quint64, to);
    QFETCH(int, count);
    QFETCH(bool, printable);
    // resolveRange() changes from and to in place, so the two comparisons below must come after
    // it.
    QCOMPARE(SheetLayout::resolveRange(from, to, count), printable);
    QTEST(from, "first");
    QTEST(to, "last");
}

void TestSheetLayout::boxes_data()
{
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<QSize>("pageSize");
    QTest::addColumn<QList<QRect>>("expected");
    // Drawing area 780 x 1100 (g = 80), top margin 30.
    QTest::newRow("1, the box's proportions") << 1 << QSize(600, 800) << QList<QRect> {QRect(90, 120, 600, 800)};
    QTest::newRow("2, the box's proportions")
        << 2 << QSize(700, 425) << QList<QRect> {QRect(40, 90, 700, 425), QRect(40, 565, 700, 425)};
    // Height decides here: 425 * 800 / 600 gives a width of 566, and (700 - 566) / 2 = 67 added to
    // the left edge 40 gives 107.
    QTest::newRow("2, a 4:3 page centred across")
        << 2 << QSize(800, 600) << QList<QRect> {QRect(107, 90, 566, 425), QRect(107, 565, 566, 425)};
    QTest::newRow("4, the box's proportions") << 4 << QSize(350, 425)
                                              << QList<QRect> {QRect(26, 90, 350, 425), QRect(403, 90, 350, 425),
                                                     QRect(26, 565, 350, 425), QRect(403, 565, 350, 425)};
    QTest::newRow("6, the box's proportions")
        << 6 << QSize(350, 280)
        << QList<QRect> {QRect(26, 90, 350, 280), QRect(403, 90, 350, 280), QRect(26, 400, 350, 280),
               QRect(403, 400, 350, 280), QRect(26, 710, 350, 280), QRect(403, 710, 350, 280)};
    // 1000 / 780 is about 1.28 and the box's 350 / 280 is 1.25, so the page fills the box exactly.
    QTest::newRow("6, within 0.05 of the box: stretched")
        << 6 << QSize(1000, 780)
        << QList<QRect> {QRect(26, 90, 350, 280), QRect(403, 90, 350, 280), QRect(26, 400, 350, 280),
               QRect(403, 400, 350, 280), QRect(26, 710, 350, 280), QRect(403, 710, 350, 280)};
    // 4:3 is 0.08 away from 1.25, so the page keeps its shape: 350 by 262, moved down by (280 -
    // 262) / 2 = 9. The next row counts from the page as placed: 99 + 262 + 30 + 9 = 400, then
    // 701.
    QTest::newRow("6, a 4:3 page centred down")
        << 6 << QSize(800, 600)
        << QList<QRect> {QRect(26, 99, 350, 262), QRect(403, 99, 350, 262), QRect(26, 400, 350, 262),
               QRect(403, 400, 350, 262), QRect(26, 701, 350, 262), QRect(403, 701, 350, 262)};
}

void TestSheetLayout::boxes()
{
    QFETCH(int, perSheet);
    QFETCH(QSize, pageSize);
    QFETCH(QList<QRect>, expected);
    const QRect D(0, 0, 780, 1100);
    // One page more than fits: a sheet never holds more than its layout.
    const QList<QSize> pages(perSheet + 1, pageSize);
    const QList<QRect> got = SheetLayout::sheetPages(perSheet, D, 30, pages);
    QCOMPARE(got, expected);
    // QRect::bottom() is the last row inside the box. For the single page that is 919: its number
    // takes rows 920 to 939 and belowNumber() gives 940.
    for (const QRect &d : got)
        QCOMPARE(SheetLayout::belowNumber(d), d.bottom() + 21);
    QCOMPARE(SheetLayout::numberBox(got.first()),
        QRect(got.first().left(), got.first().bottom() + 1, got.first().width(), 20));
}

void TestSheetLayout::fit_data()
{
    QTest::addColumn<QSize>("pageSize");
    QTest::addColumn<QRect>("expected");
    const QRect box(10, 20, 350, 280);
    QTest::newRow("same proportions") << QSize(700, 560) << box;
    // 1.31 differs from 1.25 by 0.06, so the height becomes 350 / 1.31 = 267 and the page moves
    // down by 6.
    QTest::newRow("just outside 0.05: narrower") << QSize(1310, 1000) << QRect(10, 20 + (280 - 267) / 2, 350, 267);
    QTest::newRow("taller page") << QSize(600, 800) << QRect(10 + (350 - 210) / 2, 20, 210, 280);
    // Without a usable width and height there are no proportions to keep, and the whole box is
    // used. QSize() is -1 by -1, whose quotient of 1 would otherwise give a 280 square.
    QTest::newRow("zero height") << QSize(800, 0) << box;
    QTest::newRow("zero width") << QSize(0, 600) << box;
    QTest::newRow("no size") << QSize() << box;
}

void TestSheetLayout::fit()
{
    QFETCH(QSize, pageSize);
    // This rectangle must stay equal to box in fit_data(), from which the expected values are
    // worked out.
    QTEST(SheetLayout::fit(pageSize, QRect(10, 20, 350, 280)), "expected");
}

void TestSheetLayout::headerBoxes()
{
    // The area starts at 5, 8 and not at the origin, so a title or label box that ignored the
    // offset would fail.
    const QRect D(5, 8, 780, 1100);
    const int T = 30;
    const int R = 779;
    QCOMPARE(SheetLayout::titleBox(D), QRect(5, 8, 780, 32));
    QCOMPARE(SheetLayout::speakerBox(D, T, 5), QRect(5, 50, 305, 25));
    // Both corners lie inside the box, so it is 308 by 25 and shares rows 50 to 74 with the
    // speaker box.
    QCOMPARE(SheetLayout::dateBox(T, R, 10), QRect(QPoint(440, 50), QPoint(747, 74)));
    // 1107 is D.bottom(), 8 + 1100 - 1.
    QCOMPARE(SheetLayout::sheetLabelBox(D), QRect(5, 1107 - 29, 780, 25));
    QCOMPARE(SheetLayout::headerLineEnd(), 728);
}

// No application object is created; a test needing an event loop or fonts would need another main
// macro.
QTEST_APPLESS_MAIN(TestSheetLayout)
#include "tst_sheetlayout.moc"
