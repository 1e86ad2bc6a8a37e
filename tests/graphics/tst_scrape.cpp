// The scratch-off cover: dragging it open, scraping it, what a click on it reaches, drawing,
// replay and its stored form.
#include "fakes/fakepelanor.h"
#include "fakes/paintimage.h"
#include "fakes/recordingview.h"
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"
#include "fakes/replaysetup.h"

#include "qgparam.h"
#include "qgraphicscrape.h"
#include "qreplayparam.h"
#include "tagioparam.h"

#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

using CoverPtr = std::unique_ptr<QGraphicScrape, ReleaseGraphic>;
using Outlines = QList<QList<QPointF>>;

// A cover dragged from `from` to `to`.
CoverPtr dragCover(QPointF from, QPointF to)
{
    // The drag runs the pointer sequence press, move, release. The move goes to the midpoint, so
    // the cover has already shown a smaller rectangle before the release sets the final corner:
    // from (50, 40) to (10, 20) it passes through (30, 30). The drag may run in any direction.
    CoverPtr cover(new QGraphicScrape);
    tagBrush brush {true, 0, QColor(Qt::gray), QColor(Qt::lightGray)};
    QGParam param(&brush);
    cover->init(param);
    cover->mousePress(from);
    cover->mouseMove((from + to) / 2);
    cover->mouseRelease(to);
    return cover;
}

// The four corners of a band, as the scrape brush hands them over.
int scrape(QGraphicScrape *cover, const QList<QPointF> &corners)
{
    // Command 112 adds one outline in page coordinates, with the corner count as the last
    // argument. It answers the number of outlines the cover then holds, or -1 when nothing was
    // scraped. The const_cast is there because invoke takes a non-const pointer.
    return cover->invoke(112, const_cast<QPointF *>(corners.constData()), unsigned(corners.size()));
}

// Corners run round the square from the top left, and `half` is half the side: centre (30, 30)
// with half 3 spans 27 to 33 both ways.
QList<QPointF> square(QPointF centre, qreal half)
{
    return {centre + QPointF(-half, -half), centre + QPointF(half, -half), centre + QPointF(half, half),
        centre + QPointF(-half, half)};
}

// Any opaque pixel with equal red, green and blue passes, whatever its shade. A red page pixel
// fails, which is why the drawing tests put red under the cover to tell texture from page.
bool isTexture(const QColor &c)
{
    return c.alpha() == 255 && c.red() == c.green() && c.green() == c.blue();
}

} // namespace

class TestScrape : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and pairs each slot ending in _data with the test of
    // the same name, so the two must be renamed together.
    void creation();
    void dragSize_data();
    void dragSize();
    void textureTile();
    void scrapeBands_data();
    void scrapeBands();
    void outlineRequests();
    void hitTest();
    void modifyProperties();
    void drawCutsOutScrapedAreas();
    void redrawFollowsChanges_data();
    void redrawFollowsChanges();
    void dragShowsHalfTransparentTexture();
    void saveAndRead();
    void readRepairsAndRefuses();
    void hugeCoverDraws();
    void cloneIsIndependent();
    void replayOnWorkerThread_data();
    void replayOnWorkerThread();
};

void TestScrape::creation()
{
    // Dragged from bottom right to top left on purpose: the bound must still come out with its
    // top-left corner at (10, 20) and a positive size.
    CoverPtr cover = dragCover(QPointF(50, 40), QPointF(10, 20));
    QCOMPARE(cover->getGraphicType(), QStringLiteral("scrape-area"));
    QCOMPARE(cover->getGraphicSubType(), QStringLiteral("scrape-area"));
    QCOMPARE(cover->getCanModifyItems(), 128);
    // The engine's brush does not change the cover: width 2, black to the selection tools.
    QCOMPARE(cover->getPenWidth(), 2.0f);
    QCOMPARE(cover->getPenColor(), QColor(Qt::black));
    QCOMPARE(cover->getGraphicBound(), QRectF(10, 20, 40, 20));
    // The rotate bound is the graphic bound grown by 2 on each side: 10 - 2 = 8 and 40 + 2 * 2 =
    // 44.
    QCOMPARE(cover->getRotateBound(), QRectF(8, 18, 44, 24));
    // The repaint area holds every rectangle the drag has shown.
    QCOMPARE(cover->getUpdateRect(), QRectF(10, 20, 40, 20));
}

void TestScrape::dragSize_data()
{
    QTest::addColumn<QSizeF>("drag");
    QTest::addColumn<bool>("kept");
    // A cover survives when at least one side is long enough. The rows fix the limit between 9 and
    // 10: 9 x 9 is dropped, while 10 x 1 is kept although its other side is tiny.
    QTest::newRow("9 x 50") << QSizeF(9, 50) << true;
    QTest::newRow("50 x 9") << QSizeF(50, 9) << true;
    QTest::newRow("9 x 9") << QSizeF(9, 9) << false;
    QTest::newRow("10 x 1") << QSizeF(10, 1) << true;
}

void TestScrape::dragSize()
{
    QFETCH(QSizeF, drag);
    QFETCH(bool, kept);
    CoverPtr cover = dragCover(QPointF(100, 100), QPointF(100, 100) + QPointF(drag.width(), drag.height()));
    // A refused drag shows up as an empty bound; the object itself still exists and can be asked.
    QCOMPARE(cover->getGraphicBound().isEmpty(), !kept);
}

void TestScrape::textureTile()
{
    const QImage tile = QGraphicScrape::texture();
    QCOMPARE(tile.size(), QSize(80, 52));
    QVERIFY(!tile.hasAlphaChannel());
    QCOMPARE(tile.pixelColor(0, 0), QColor(Qt::white));
    // The tile must carry a visible pattern on its white ground: more than 200 of its 80 * 52 =
    // 4160 pixels have to differ from white.
    int grey = 0;
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            if (tile.pixelColor(x, y) != QColor(Qt::white))
                ++grey;
    QVERIFY(grey > 200);
}

void TestScrape::scrapeBands_data()
{
    QTest::addColumn<QList<QPointF>>("corners");
    QTest::addColumn<int>("result");
    // The cover lies at (10, 20), 40 x 20.
    QTest::newRow("inside") << square(QPointF(30, 30), 3) << 1;
    // Only (45, 25) lies within 10 to 50 by 20 to 40; one corner on the cover is enough for the
    // band to count.
    QTest::newRow("one corner inside") << QList<QPointF> {{45, 25}, {70, 25}, {70, 0}, {60, 0}} << 1;
    // A band across the cover without a corner on it scrapes nothing.
    QTest::newRow("crossing, no corner inside") << QList<QPointF> {{0, 28}, {60, 28}, {60, 32}, {0, 32}} << -1;
    QTest::newRow("outside") << square(QPointF(100, 100), 3) << -1;
    QTest::newRow("no points") << QList<QPointF>() << -1;
}

void TestScrape::scrapeBands()
{
    QFETCH(QList<QPointF>, corners);
    QFETCH(int, result);
    CoverPtr cover = dragCover(QPointF(10, 20), QPointF(50, 40));
    QCOMPARE(scrape(cover.get(), corners), result);
    Outlines outlines;
    // Command 86 copies the stored outlines into the list and returns how many there are, so a
    // refused band must leave the count at 0.
    QCOMPARE(cover->invoke(86, &outlines, 0), result < 0 ? 0 : 1);
    if (result < 0)
        return;
    // Stored whole, relative to the cover's top-left corner.
    QCOMPARE(outlines.first().size(), corners.size());
    // For the "inside" row the first corner (27, 27) is stored as (17, 7). Corners off the cover
    // are not clipped, which is why the sizes must match as well.
    QCOMPARE(outlines.first().first(), corners.first() - QPointF(10, 20));
    // A null corner pointer is refused even though the count claims four points.
    QCOMPARE(cover->invoke(112, nullptr, 4), -1);
}

void TestScrape::outlineRequests()
{
    CoverPtr cover = dragCover(QPointF(10, 20), QPointF(50, 40));
    // The list starts with a stale entry, so the later comparison with `three` also proves that
    // command 86 replaces the caller's content and does not append to it.
    Outlines outlines {{QPointF(1, 1)}};
    QCOMPARE(cover->invoke(86, &outlines, 0), 0);
    QCOMPARE(cover->invoke(86, nullptr, 0), 0);
    const Outlines three {{QPointF(1, 1)}, {QPointF(2, 2), QPointF(5, 2), QPointF(5, 5)}, {QPointF(8, 8)}};
    // Command 87 replaces the whole set of outlines and returns the new count. Unlike a scrape it
    // takes coordinates relative to the cover, and it keeps outlines of a single point.
    QCOMPARE(cover->invoke(87, const_cast<Outlines *>(&three), 0), 3);
    QCOMPARE(cover->invoke(86, &outlines, 0), 3);
    QCOMPARE(outlines, three);
    // A scrape adds to the outlines set by command 87, so three become four.
    QCOMPARE(scrape(cover.get(), square(QPointF(30, 30), 2)), 4);
    // A null list clears the cover of its outlines.
    QCOMPARE(cover->invoke(87, nullptr, 0), 0);
    QCOMPARE(cover->invoke(86, &outlines, 0), 0);
}

void TestScrape::hitTest()
{
    CoverPtr cover = dragCover(QPointF(10, 20), QPointF(50, 40));
    QCOMPARE(scrape(cover.get(), square(QPointF(20, 30), 3)), 1);
    // Command 112 is not used for the dot; the test reads the outlines, appends the dot and writes
    // the whole set back, because command 87 would otherwise drop the square scraped before.
    const Outlines dot {{QPointF(30, 10)}}; // the page point (40, 30)
    Outlines both;
    cover->invoke(86, &both, 0);
    both += dot;
    cover->invoke(87, &both, 0);

    // Still unlocked: never hit, not even far from the scraped spots.
    QCOMPARE(cover->hittest(QPointF(45, 35)), 0);
    // From here on the hit test answers 1 on solid cover and 0 in a hole or off the cover.
    cover->setLock(true);
    QCOMPARE(cover->hittest(QPointF(45, 35)), 1);
    QCOMPARE(cover->hittest(QPointF(20, 30)), 0); // in the scraped square
    // The square ends at x = 23 and the 2-wide band lies half on each side of that edge, so the
    // hole reaches 24: 23.8 misses and 24.5 hits.
    QCOMPARE(cover->hittest(QPointF(23.8, 30)), 0); // in the 2-pixel band along its edge
    QCOMPARE(cover->hittest(QPointF(24.5, 30)), 1);
    // A scraped point stands for a square of the width's side.
    QCOMPARE(cover->hittest(QPointF(40.9, 30)), 0);
    QCOMPARE(cover->hittest(QPointF(41.1, 30)), 1);
    cover->setPenWidth(6);
    QCOMPARE(cover->hittest(QPointF(42.9, 30)), 0);
    QCOMPARE(cover->hittest(QPointF(60, 30)), 0); // off the cover
    // Moved, the holes move with it.
    cover->translate(QPointF(100, 0));
    QCOMPARE(cover->hittest(QPointF(120, 30)), 0);
    QCOMPARE(cover->hittest(QPointF(145, 35)), 1);
    // Moved back so that the link check below asks about the same solid point as before.
    cover->translate(QPointF(-100, 0));

    tagHyperlink link;
    link.nKind = 2;
    link.strTarget = "page://3";
    link.nArea = 1;
    cover->setHyperlink(&link);
    // With a link set, the same point answers 6 in place of the plain hit's 1.
    QCOMPARE(cover->hittest(QPointF(45, 35)), 6);
}

void TestScrape::modifyProperties()
{
    CoverPtr cover = dragCover(QPointF(10, 20), QPointF(50, 40));
    // A supported change returns the old value, here the width 2, which a caller can use to undo.
    // Unsupported names return -1 and must leave the cover as it was.
    QCOMPARE(cover->modifyGraphicProp("stroke-width", 5), 2);
    QCOMPARE(cover->getPenWidth(), 5.0f);
    QCOMPARE(cover->modifyGraphicProp("opacity", 50), -1);
    QCOMPARE(cover->modifyGraphicProp("stroke", 50), -1);
    QCOMPARE(cover->getPenWidth(), 5.0f);
}

void TestScrape::drawCutsOutScrapedAreas()
{
    CoverPtr cover = dragCover(QPointF(10, 20), QPointF(90, 72));
    QCOMPARE(scrape(cover.get(), square(QPointF(30, 40), 6)), 1);
    QImage page = whiteImage(120, 100);
    {
        QPainter painter(&page);
        painter.fillRect(QRect(0, 0, 120, 100), QColor(Qt::red)); // what the cover hides
        cover->draw(&painter, nullptr, true);
    }
    QVERIFY(isTexture(page.pixelColor(70, 60)));
    QCOMPARE(page.pixelColor(30, 40), QColor(Qt::red)); // scraped away: the page shows
    QCOMPARE(page.pixelColor(5, 5), QColor(Qt::red)); // outside the cover
    // Drawn again after another scrape, the picture follows.
    QCOMPARE(scrape(cover.get(), square(QPointF(70, 60), 4)), 2);
    {
        QPainter painter(&page);
        painter.fillRect(QRect(0, 0, 120, 100), QColor(Qt::red));
        cover->draw(&painter, nullptr, true);
    }
    QCOMPARE(page.pixelColor(70, 60), QColor(Qt::red));

    // A redraw limited to a clip rectangle leaves the rest of the page alone.
    QImage part = whiteImage(120, 100);
    {
        QPainter painter(&part);
        QRectF clip(10, 20, 10, 10);
        cover->draw(&painter, &clip, true);
    }
    QVERIFY(isTexture(part.pixelColor(12, 22)));
    // The point (80, 65) lies on the cover, which reaches (90, 72), but outside the clip, so it
    // has to stay white.
    QCOMPARE(part.pixelColor(80, 65), QColor(Qt::white));
}

// A cover drawn, changed and drawn again shows what a cover that never drew before shows.
void TestScrape::redrawFollowsChanges_data()
{
    // addedBands are scraped after the first draw. keptBands cuts the stored outlines down to that
    // many before the scrapes; -1 leaves them alone, while 0 removes them.
    QTest::addColumn<int>("addedBands");
    QTest::addColumn<int>("keptBands");
    QTest::addColumn<bool>("firstAntialiased");
    QTest::newRow("unchanged") << 0 << -1 << true;
    QTest::newRow("one band more") << 1 << -1 << true;
    QTest::newRow("five bands more") << 5 << -1 << true;
    QTest::newRow("replaced by fewer") << 0 << 1 << true;
    // Three bands are drawn, two are kept and one is added, so the count is three again. A redraw
    // that compared only the number of outlines would miss the change.
    QTest::newRow("replaced by fewer, then one more") << 1 << 2 << true;
    QTest::newRow("replaced by none") << 0 << 0 << true;
    // The second draw is antialiased in each row, so here the edges of the first picture must not
    // carry over.
    QTest::newRow("first drawn without antialiasing") << 2 << -1 << false;
}

void TestScrape::redrawFollowsChanges()
{
    QFETCH(int, addedBands);
    QFETCH(int, keptBands);
    QFETCH(bool, firstAntialiased);
    CoverPtr cover = dragCover(QPointF(10, 20), QPointF(190, 132));
    // The half of 6.5 puts the edges between pixels, for instance at 23.5, so differences in edge
    // smoothing show up in the comparison.
    for (int i = 0; i < 3; ++i)
        QVERIFY(scrape(cover.get(), square(QPointF(30 + 25 * i, 40 + 9 * i), 6.5)) > 0);
    paintObjectOnWhite(cover.get(), 200, 150, firstAntialiased);
    if (keptBands >= 0) {
        Outlines outlines;
        cover->invoke(86, &outlines, 0);
        outlines = outlines.mid(0, keptBands);
        cover->invoke(87, &outlines, 0);
    }
    // The fifth added band is centred at (82, 56) and falls wholly within the third original band,
    // centred at (80, 58), so the row also covers overlapping outlines.
    for (int i = 0; i < addedBands; ++i)
        QVERIFY(scrape(cover.get(), square(QPointF(150 - 17 * i, 110 - 13.5 * i), 4.5)) > 0);
    const QImage redrawn = paintObjectAntialiased(cover.get(), 200, 150);
    // The clone is taken after the changes, so it holds the same outlines and gives the reference
    // picture. The comparison is exact, pixel by pixel.
    CoverPtr fresh(static_cast<QGraphicScrape *>(cover->clone()));
    QCOMPARE(redrawn, paintObjectAntialiased(fresh.get(), 200, 150));
}

void TestScrape::dragShowsHalfTransparentTexture()
{
    QPixmap back(100, 80);
    back.fill(Qt::black);
    // The pixmaps share their data until one is painted on; painting the blue frame detaches
    // `page` and leaves `back` black.
    QPixmap page = back;
    CoverPtr cover(new QGraphicScrape);
    // No release follows, because drawLastModify is tested while the drag is still going on.
    cover->mousePress(QPointF(10, 10));
    cover->mouseMove(QPointF(30, 30));
    {
        QPainter painter(&page);
        painter.fillRect(0, 0, 100, 80, Qt::blue); // a previous frame of the drag
    }
    QRectF view = cover->getUpdateRect();
    cover->drawLastModify(page, back, &view, 2.0f);
    const QImage shown = page.toImage();
    QCOMPARE(shown.pixelColor(90, 70), QColor(Qt::black)); // restored from the back copy
    const QColor over = shown.pixelColor(20, 20); // page point (10, 10) at zoom 2
    // Texture mixed with the black back copy gives a middle grey. Equal red and blue prove that
    // nothing of the blue frame is left under it.
    QVERIFY(over.red() > 60 && over.red() < 200 && over.red() == over.blue());
}

void TestScrape::saveAndRead()
{
    CoverPtr cover = dragCover(QPointF(10, 20), QPointF(50, 40));
    // The outlines have one, three and two points and a fractional coordinate, so a format that
    // drops short outlines or rounds would fail the comparison.
    const Outlines three {
        {QPointF(1, 1)}, {QPointF(2, 2), QPointF(5, 2.25), QPointF(5, 5)}, {QPointF(8, 8), QPointF(9, 9)}};
    cover->invoke(87, const_cast<Outlines *>(&three), 0);
    cover->setPenWidth(3.5f);
    cover->setLock(true);
    cover->setGraphicID(7);

    RecordingWBObject element;
    tagIoParam io;
    // Saving without a target element must report failure instead of writing; reading without one
    // is checked at the end.
    QVERIFY(!cover->save(&io));
    io.pNode = &element;
    QVERIFY(cover->save(&io));
    QCOMPARE(element.value("class").toString(), QStringLiteral("scrape-area"));
    QCOMPARE(element.value("stroke-width").toFloat(), 3.5f);
    QCOMPARE(element.childrenNamed("polyline").size(), 3);

    CoverPtr back(new QGraphicScrape);
    QVERIFY(back->read(&io));
    Outlines outlines;
    QCOMPARE(back->invoke(86, &outlines, 0), 3);
    QCOMPARE(outlines, three);
    QCOMPARE(back->getPenWidth(), 3.5f);
    QCOMPARE(back->getGraphicID(), 7);
    QVERIFY(back->isLock());
    QCOMPARE(back->getGraphicBound(), QRectF(10, 20, 40, 20));
    io.pNode = nullptr;
    QVERIFY(!back->read(&io));
}

void TestScrape::readRepairsAndRefuses()
{
    RecordingWBObject element;
    element.setClass("scrape-area");
    element.setBound(QRectF(10, 20, 40, 20));
    element.set("stroke-width", qQNaN());
    element.addChild("polyline"); // no points: skipped
    element.addChild("polyline")->setPointsRaw({QPointF(1, 2), QPointF(3, 4)});
    tagIoParam io;
    io.pNode = &element;
    CoverPtr cover(new QGraphicScrape);
    // The expected warning has to be announced before the read. Qt Test fails the test if it never
    // arrives, so this also checks that the repair is reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged width"));
    QVERIFY(cover->read(&io));
    QCOMPARE(cover->getPenWidth(), 2.0f);
    Outlines outlines;
    QCOMPARE(cover->invoke(86, &outlines, 0), 1);

    // An outline with a number no page can hold makes the cover damaged.
    element.set("stroke-width", 4.0f);
    element.addChild("polyline")->setPointsRaw({QPointF(1, 2), QPointF(qInf(), 4)});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged outline"));
    QVERIFY(!cover->read(&io));
}

void TestScrape::hugeCoverDraws()
{
    // A damaged page may give a cover any size a page number can have; its picture stays small.
    RecordingWBObject element;
    element.setClass("scrape-area");
    element.setBound(QRectF(0, 0, 9e6, 9e6));
    element.addChild("polyline")->setPointsRaw({QPointF(0, 0), QPointF(50, 0), QPointF(50, 50), QPointF(0, 50)});
    tagIoParam io;
    io.pNode = &element;
    CoverPtr cover(new QGraphicScrape);
    QVERIFY(cover->read(&io));
    QImage page = whiteImage(100, 100);
    {
        QPainter painter(&page);
        painter.fillRect(page.rect(), Qt::red);
        cover->draw(&painter, nullptr, true);
    }
    QCOMPARE(page.pixelColor(99, 99).alpha(), 255); // drawn, stretched over the page
}

void TestScrape::cloneIsIndependent()
{
    CoverPtr cover = dragCover(QPointF(10, 20), QPointF(50, 40));
    QCOMPARE(scrape(cover.get(), square(QPointF(20, 30), 3)), 1);
    cover->setPenWidth(4);
    // Drawing before cloning matters: it shows that a picture already made for the original is not
    // disturbed when the copy is scraped.
    QImage first = paintObject(cover.get(), 60, 60); // the original has its picture
    CoverPtr copy(static_cast<QGraphicScrape *>(cover->clone()));
    QCOMPARE(copy->getPenWidth(), 4.0f);
    // The answer 2 shows that the clone brought the first outline along; the original must still
    // count 1 below.
    QCOMPARE(scrape(copy.get(), square(QPointF(40, 30), 3)), 2);
    Outlines outlines;
    QCOMPARE(cover->invoke(86, &outlines, 0), 1);
    QCOMPARE(paintObject(cover.get(), 60, 60), first);
    QVERIFY(paintObject(copy.get(), 60, 60) != first);
}

void TestScrape::replayOnWorkerThread_data()
{
    QTest::addColumn<bool>("withEngine");
    QTest::addColumn<QPointF>("moved");
    QTest::newRow("with engine") << true << QPointF();
    QTest::newRow("without engine") << false << QPointF();
    QTest::newRow("moved") << true << QPointF(30, 20);
}

void TestScrape::replayOnWorkerThread()
{
    QFETCH(bool, withEngine);
    QFETCH(QPointF, moved);
    CoverPtr cover = dragCover(QPointF(10, 10), QPointF(60, 50));
    QCOMPARE(scrape(cover.get(), square(QPointF(20, 20), 4)), 1);
    cover->translate(moved);

    RecordingView view;
    view.resize(240, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(!view.threads.isEmpty());
    // The window's first paint is waited for and then wiped from the records, so what they hold
    // later comes from the replay.
    view.painted = QRegion();
    view.threads.clear();

    FakePelanor engine(2.0f);
    QReplayParam replay;
    prepareReplay(replay, &view, 2.0f, withEngine ? &engine : nullptr);
    prepareReplayFrame(replay, QSize(240, 240), Qt::red);
    // The lambda captures local variables by reference, so the thread must finish before this
    // function goes on. Its painter is destroyed at the end of the lambda, before the frame is
    // read.
    QThread *thread = QThread::create([&] {
        QPainter painter(replay.getMemImage());
        painter.scale(2, 2);
        cover->replay(&painter, &replay);
    });
    thread->start();
    // This wait keeps the event loop running, so repaints requested from the worker can reach the
    // window meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 10000);
    delete thread;

    const QImage *frame = replay.getMemImage();
    // Page points become frame pixels at zoom 2, and the move is scaled too: (50, 40) moved by
    // (30, 20) is looked up at (160, 120).
    const QPointF at = moved * 2;
    QVERIFY(isTexture(frame->pixelColor((QPointF(50, 40) * 2 + at).toPoint())));
    // The opaque colour cuts the scraped outline out of the picture.
    QCOMPARE(frame->pixelColor((QPointF(20, 20) * 2 + at).toPoint()).alpha(), 0);
    QCOMPARE(frame->pixelColor((QPointF(70, 70) * 2 + at).toPoint()), QColor(Qt::red));
    QTRY_VERIFY(!view.threads.isEmpty());
    // The replay runs on the worker, but painting a widget is allowed only on the GUI thread,
    // which is the current thread here.
    for (QThread *t : std::as_const(view.threads))
        QCOMPARE(t, QThread::currentThread());
    const QRect bound = cover->getRotateBound().toRect();
    // With an engine the repaint area is scaled by the zoom; without one it stays in page units.
    // The unmoved cover has the rotate bound (8, 8, 54, 44), giving (16, 16, 108, 88) with the
    // engine.
    const QRect expected = withEngine ? QRect(bound.topLeft() * 2, bound.size() * 2) : bound;
    QVERIFY(view.painted.contains(expected.intersected(view.rect())));
}

// The class is declared in this source file, so its moc output has to be included below for the
// build to link.
QTEST_MAIN(TestScrape)
#include "tst_scrape.moc"
