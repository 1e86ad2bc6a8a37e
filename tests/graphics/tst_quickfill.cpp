// The scan-line flood fill on small synthetic pictures: which runs it finds, in which form, and
// that every run of the region comes out exactly once.
#include "qquickfill.h"

#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QRect>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>
#include <queue>

namespace {

using Lines = QVector<QLine>;
using LinesPtr = std::unique_ptr<Lines>;

const QColor Ink(Qt::black);
const QColor Paper(Qt::white);
const QColor FillColour(200, 40, 40);

QImage canvas(int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

void fillRect(QImage &image, const QRect &r, const QColor &colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            image.setPixelColor(x, y, colour);
}

// A bar along the top with teeth hanging down from it every `pitch` columns, in `colour` on ink.
QImage comb(int w, int h, int pitch, const QColor &colour)
{
    QImage image = canvas(w, h, Ink);
    fillRect(image, QRect(1, 1, w - 2, 2), colour);
    for (int x = 1; x < w - 1; x += pitch)
        fillRect(image, QRect(x, 3, 1, h - 4), colour);
    return image;
}

// Two interleaved combs joined at one end: a path that runs down and up again many times.
QImage serpentine(int w, int h, const QColor &colour)
{
    QImage image = canvas(w, h, Ink);
    for (int x = 1; x < w - 1; x += 2)
        fillRect(image, QRect(x, 1, 1, h - 2), colour);
    for (int x = 1, i = 0; x + 2 < w - 1; x += 2, ++i)
        fillRect(image, QRect(x, (i % 2) ? 1 : h - 2, 3, 1), colour);
    return image;
}

// A square spiral path of paper from the outside in, one pixel wide between walls of ink.
QImage spiral(int side)
{
    QImage image = canvas(side, side, Ink);
    QRect ring(1, 1, side - 2, side - 2);
    while (ring.width() > 2 && ring.height() > 2) {
        fillRect(image, QRect(ring.left(), ring.top(), ring.width(), 1), Paper);
        fillRect(image, QRect(ring.right(), ring.top(), 1, ring.height()), Paper);
        fillRect(image, QRect(ring.left(), ring.bottom(), ring.width(), 1), Paper);
        fillRect(image, QRect(ring.left(), ring.top() + 2, 1, ring.height() - 2), Paper);
        ring.adjust(2, 2, -2, -2);
        if (ring.width() > 2)
            image.setPixelColor(ring.left() - 1, ring.top(), Paper);
    }
    return image;
}

QImage noise(int w, int h, quint32 seed, int percentInk, const QColor &paper = Paper)
{
    QImage image = canvas(w, h, paper);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (int(random.bounded(100)) < percentInk)
                image.setPixelColor(x, y, Ink);
    return image;
}

LinesPtr fill(const QImage &image, int x, int y, const QColor &colour = FillColour, QRect *bound = nullptr)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    QQuickFill quick;
    return LinesPtr(quick.getFillRegion(&pixmap, bound, x, y, colour, Qt::black));
}

// What the fill must give: every maximal horizontal run of the seed's colour inside the
// 4-connected region of the seed, once, in the stored form.
Lines expectedRuns(const QImage &image, int sx, int sy)
{
    const QRgb seed = image.pixel(sx, sy) & 0xffffff;
    const auto same = [&](int x, int y) { return image.valid(x, y) && (image.pixel(x, y) & 0xffffff) == seed; };
    QSet<quint64> region;
    const auto key = [](int x, int y) { return (quint64(quint32(y)) << 32) | quint32(x); };
    std::queue<QPoint> todo;
    todo.push(QPoint(sx, sy));
    region.insert(key(sx, sy));
    while (!todo.empty()) {
        const QPoint p = todo.front();
        todo.pop();
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + d;
            if (same(q.x(), q.y()) && !region.contains(key(q.x(), q.y()))) {
                region.insert(key(q.x(), q.y()));
                todo.push(q);
            }
        }
    }
    Lines runs;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!region.contains(key(x, y)))
                continue;
            int b = x;
            while (region.contains(key(b + 1, y)))
                ++b;
            runs.append(x == b ? QLine(x, y, x, y) : QLine(x + 1, y, b, y));
            x = b;
        }
    }
    return runs;
}

Lines sorted(Lines lines)
{
    std::sort(lines.begin(), lines.end(), [](const QLine &a, const QLine &b) {
        return std::make_tuple(a.y1(), a.x1(), a.x2()) < std::make_tuple(b.y1(), b.x1(), b.x2());
    });
    return lines;
}

} // namespace

class TestQuickFill : public QObject
{
    Q_OBJECT

private slots:
    void onePixelHole();
    void blockOfThreeByTwo();
    void diagonalAreasStayApart();
    void regionsGiveEveryRunOnce_data();
    void regionsGiveEveryRunOnce();
    void noRegion_data();
    void noRegion();
    void boundLimitsTheFill_data();
    void boundLimitsTheFill();
    void pictureIsNotChanged();
    void fillsInARow();
};

void TestQuickFill::onePixelHole()
{
    QImage image = canvas(9, 9, Ink);
    image.setPixelColor(4, 6, Paper);
    const LinesPtr lines = fill(image, 4, 6);
    QVERIFY(lines);
    QCOMPARE(*lines, Lines {QLine(4, 6, 4, 6)});
}

void TestQuickFill::blockOfThreeByTwo()
{
    QImage image = canvas(20, 12, Ink);
    fillRect(image, QRect(10, 5, 3, 2), Paper);
    const LinesPtr lines = fill(image, 11, 5);
    QVERIFY(lines);
    // In the order the rows were reached; a run of several pixels starts one column in.
    QCOMPARE(*lines, (Lines {QLine(11, 5, 12, 5), QLine(11, 6, 12, 6)}));
}

void TestQuickFill::diagonalAreasStayApart()
{
    QImage image = canvas(12, 12, Ink);
    fillRect(image, QRect(2, 2, 3, 3), Paper);
    fillRect(image, QRect(5, 5, 3, 3), Paper); // touches the first only at a corner
    const LinesPtr lines = fill(image, 3, 3);
    QVERIFY(lines);
    QCOMPARE(sorted(*lines), (Lines {QLine(3, 2, 4, 2), QLine(3, 3, 4, 3), QLine(3, 4, 4, 4)}));
}

void TestQuickFill::regionsGiveEveryRunOnce_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QPoint>("seed");
    const QColor marker(0, 0, 245); // the colour the fill marks taken runs with
    QTest::newRow("comb") << comb(61, 40, 4, Paper) << QPoint(1, 1);
    QTest::newRow("comb seeded in a tooth") << comb(61, 40, 4, Paper) << QPoint(29, 30);
    QTest::newRow("comb of the marker colour") << comb(61, 40, 4, marker) << QPoint(29, 30);
    QTest::newRow("comb of teeth two columns apart") << comb(121, 60, 2, Paper) << QPoint(1, 1);
    QTest::newRow("spiral") << spiral(41) << QPoint(1, 1);
    QTest::newRow("serpentine") << serpentine(41, 30, Paper) << QPoint(1, 1);
    QTest::newRow("serpentine of the marker colour") << serpentine(41, 30, marker) << QPoint(1, 1);
    QTest::newRow("whole picture") << canvas(37, 23, Paper) << QPoint(36, 22);
    QImage ring = canvas(30, 30, Paper);
    fillRect(ring, QRect(8, 8, 14, 14), Ink);
    fillRect(ring, QRect(12, 12, 6, 6), Paper); // an island of the seed colour, not joined
    QTest::newRow("ring around an island") << ring << QPoint(0, 0);
    for (quint32 seed = 1; seed <= 6; ++seed) {
        QTest::addRow("noise %u", seed) << noise(48, 36, seed, 35) << QPoint(24, 18);
        QTest::addRow("noise %u of the marker colour", seed) << noise(48, 36, seed, 35, marker) << QPoint(24, 18);
    }
}

void TestQuickFill::regionsGiveEveryRunOnce()
{
    QFETCH(QImage, image);
    QFETCH(QPoint, seed);
    const LinesPtr lines = fill(image, seed.x(), seed.y());
    const Lines expected = expectedRuns(image, seed.x(), seed.y());
    QVERIFY(lines);
    QCOMPARE(sorted(*lines), expected);
}

void TestQuickFill::noRegion_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QColor>("fillColour");
    QTest::addColumn<bool>("filled");
    QImage white = canvas(10, 8, Paper);
    QTest::newRow("seed on the fill colour") << white << QPoint(3, 3) << QColor(Qt::white) << false;
    QTest::newRow("seed on the fill colour, other alpha")
        << white << QPoint(3, 3) << QColor(255, 255, 255, 40) << false;
    QTest::newRow("last column") << white << QPoint(9, 3) << FillColour << true;
    QTest::newRow("one column further") << white << QPoint(10, 3) << FillColour << false;
    QTest::newRow("left of the picture") << white << QPoint(-1, 3) << FillColour << false;
    QTest::newRow("below the picture") << white << QPoint(3, 8) << FillColour << false;
    QTest::newRow("no picture") << QImage() << QPoint(0, 0) << FillColour << false;
}

void TestQuickFill::noRegion()
{
    QFETCH(QImage, image);
    QFETCH(QPoint, seed);
    QFETCH(QColor, fillColour);
    QFETCH(bool, filled);
    const LinesPtr lines = fill(image, seed.x(), seed.y(), fillColour);
    QCOMPARE(bool(lines), filled);
}

void TestQuickFill::boundLimitsTheFill_data()
{
    QTest::addColumn<QRect>("bound");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<QRect>("filled"); // the pixels the runs cover, in the stored form
    // The bound's left, top, right and bottom are the columns and rows that may be filled.
    QTest::newRow("inner bound") << QRect(QPoint(2, 3), QPoint(5, 4)) << QPoint(3, 3)
                                 << QRect(QPoint(3, 3), QPoint(5, 4));
    // A left and top of 0 or below and a right and bottom of 0 leave the picture's edges.
    QTest::newRow("zero bound") << QRect(QPoint(0, 0), QPoint(0, 0)) << QPoint(3, 3)
                                << QRect(QPoint(1, 0), QPoint(9, 7));
    QTest::newRow("negative left") << QRect(QPoint(-4, -4), QPoint(3, 2)) << QPoint(1, 1)
                                   << QRect(QPoint(1, 0), QPoint(3, 2));
    QTest::newRow("seed outside the bound") << QRect(QPoint(2, 3), QPoint(5, 4)) << QPoint(7, 3) << QRect();
}

void TestQuickFill::boundLimitsTheFill()
{
    QFETCH(QRect, bound);
    QFETCH(QPoint, seed);
    QFETCH(QRect, filled);
    const LinesPtr lines = fill(canvas(10, 8, Paper), seed.x(), seed.y(), FillColour, &bound);
    if (filled.isNull()) {
        QVERIFY(!lines);
        return;
    }
    QVERIFY(lines);
    QRect covered;
    for (const QLine &l : std::as_const(*lines))
        covered |= QRect(l.p1(), l.p2());
    QCOMPARE(covered, filled);
    QCOMPARE(lines->size(), filled.height());
}

void TestQuickFill::pictureIsNotChanged()
{
    const QImage image = comb(21, 12, 4, Paper);
    QPixmap pixmap = QPixmap::fromImage(image);
    QQuickFill quick;
    const LinesPtr lines(quick.getFillRegion(&pixmap, nullptr, 1, 1, FillColour, Qt::black));
    QVERIFY(lines);
    QCOMPARE(pixmap.toImage().convertToFormat(image.format()), image);
}

void TestQuickFill::fillsInARow()
{
    // Fills that leave the pending-line search in the middle of their list: the next fill must
    // start its search afresh, not from a node the previous one freed.
    const QImage first = serpentine(41, 30, Paper);
    const QImage second = noise(48, 36, 3, 35);
    for (int round = 0; round < 3; ++round) {
        const LinesPtr a = fill(first, 1, 1);
        const LinesPtr b = fill(second, 24, 18);
        QVERIFY(a && b);
        QCOMPARE(sorted(*a), expectedRuns(first, 1, 1));
        QCOMPARE(sorted(*b), expectedRuns(second, 24, 18));
    }
    // One fill object used twice.
    QPixmap pixmap = QPixmap::fromImage(second);
    QQuickFill quick;
    const LinesPtr once(quick.getFillRegion(&pixmap, nullptr, 24, 18, FillColour, Qt::black));
    const LinesPtr twice(quick.getFillRegion(&pixmap, nullptr, 24, 18, FillColour, Qt::black));
    QVERIFY(once && twice);
    QCOMPARE(*once, *twice);
}

QTEST_MAIN(TestQuickFill)
#include "tst_quickfill.moc"
