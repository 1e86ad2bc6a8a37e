// The page image painted on several threads in bands: each band writes its own rows only, and
// the image comes out exactly as one thread paints it, at any zoom, for the whole page and for a
// repainted area.

#include "drawingfixture.h"
#include "qbandpainter.h"
#include "qfocusgraphicsmgr.h"
#include "qpagetopic.h"
#include "rowshard.h"
#include "sharedtypes.h"
#include "tagfilegraphicinfo.h"
#include "textobject.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

// The first pixel where got differs from want, as "pixel x,y is got, want" ("" when none).
QString firstDifference(const QImage &got, const QImage &want)
{
    if (got == want)
        return QString();
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return QStringLiteral("pixel %1,%2 is %3, %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 0, 16)
                    .arg(want.pixel(x, y), 0, 16);
    return QString();
}

} // namespace

class TestPageBands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void bandsKeepToTheirRows_data();
    void bandsKeepToTheirRows();
    void sameImageOnAnyThreadCount_data();
    void sameImageOnAnyThreadCount();
    void framesAsOnOnePainter_data();
    void framesAsOnOnePainter();
    void topObjectsOverThePageBelow_data();
    void topObjectsOverThePageBelow();

private:
    IGraphicBase *pen(const QString &kind, const QList<QPointF> &points, float width, QColor color) const;
    IGraphicBase *shape(const QString &kind, QPointF from, QPointF to, QColor fill) const;
    QDrawPage *handwritingPage(int strokes = 24) const;
    QDrawPage *groupedPage(int strokes) const;
    QDrawPage *coveredPage(const QString &change) const;
    QDrawPage *mixedPage(const QString &kind) const;
    QDrawPage *picturedPage(const QString &kind) const;
    IGraphicBase *text(const QString &words, QPointF at, float angle) const;
    QDrawPage *pageOf(const QString &kind) const;

    DrawingFixture m_fixture;
    QTemporaryDir m_files;
};

void TestPageBands::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

void TestPageBands::cleanupTestCase()
{
    m_fixture.unload();
}

void TestPageBands::cleanup()
{
    qunsetenv("KARVELO_PAINT_THREADS");
}

IGraphicBase *TestPageBands::pen(const QString &kind, const QList<QPointF> &points, float width, QColor color) const
{
    IGraphicBase *g = m_fixture.sombrix()->newGraphic(kind);
    tagPen record;
    record.fWidth = width;
    record.color = color;
    QGParam param(&record);
    g->init(param);
    g->mousePress(points.first());
    for (int i = 1; i < points.size(); ++i)
        g->mouseMove(points.at(i));
    g->mouseRelease(points.last());
    return g;
}

IGraphicBase *TestPageBands::shape(const QString &kind, QPointF from, QPointF to, QColor fill) const
{
    IGraphicBase *g = m_fixture.sombrix()->newGraphic(kind);
    tagShap record;
    record.pen.fWidth = 3;
    record.pen.color = QColor(20, 20, 120);
    record.brush.bFill = true;
    record.brush.fillColor = fill;
    QGParam param(&record);
    g->init(param);
    g->mousePress(from);
    g->mouseMove((from + to) / 2);
    g->mouseMove(to);
    g->mouseRelease(to);
    return g;
}

// Short strokes of every kind that several bands may draw at once, some wide and see-through, a
// few long ones that cross every band, and shapes that one band at a time draws (among them
// fills too faint to show, which the first draw raises), on a 640 x 480 page.
QDrawPage *TestPageBands::handwritingPage(int strokes) const
{
    auto *page = new QDrawPage(true);
    page->setPageSize(QSize(640, 480));
    QRandomGenerator random(47);
    const QStringList kinds {"normalpen", "flatpen", "brushpen", "transpen"};
    for (int i = 0; i < strokes; ++i) {
        const QPointF start(random.bounded(600.0), random.bounded(440.0));
        QList<QPointF> points {start};
        for (int p = 0; p < 12; ++p)
            points << points.last() + QPointF(random.bounded(23.0) - 9.0, random.bounded(22.0) - 11.0);
        const QColor color(random.bounded(256), random.bounded(256), random.bounded(256), i % 5 ? 255 : 110);
        page->addGraphic(pen(kinds.at(i % kinds.size()), points, float(1 + i % 9), color), true, false);
    }
    for (int i = 0; i < 4; ++i) {
        QList<QPointF> points;
        for (int p = 0; p < 40; ++p)
            points << QPointF(20 + p * 15 + i * 3, 10 + (p % 2 ? 450 : 0) + i * 7.3);
        page->addGraphic(pen(kinds.at(i), points, 3.5f + i, QColor(0, 40 * i, 90, 200)), true, false);
        page->addGraphic(shape(i % 2 ? "ellipse" : "rectangle", QPointF(30 + i * 140, 40 + i * 20),
                             QPointF(150 + i * 140, 420 - i * 30), QColor(40 * i, 160, 60, i % 2 ? 8 : 150)),
            true, false);
    }
    return page;
}

// The objects of the handwriting page in groups of five (members keep their order), every third
// group inside another, some groups moved, turned, scaled and mirrored, a few objects left out.
// With 24 strokes a turned group holds filled rectangles, which the raster engine draws as wide
// lines cut to the clip; with 60 none does.
QDrawPage *TestPageBands::groupedPage(int strokes) const
{
    const std::unique_ptr<QDrawPage, void (*)(QDrawPage *)> loose(
        handwritingPage(strokes), [](QDrawPage *p) { p->release(); });
    QList<IGraphicBase *> objects;
    loose->removeAllGraphics(objects);
    auto *page = new QDrawPage(true);
    page->setPageSize(loose->getPageSize());
    IGraphicBase *outer = nullptr;
    for (qsizetype i = 0; i < objects.size(); i += 5) {
        if (i % 35 == 30) {
            page->addGraphic(objects.at(i), true, false);
            for (qsizetype k = i + 1; k < qMin(i + 5, objects.size()); ++k)
                objects.at(k)->release();
            continue;
        }
        QList<IGraphicBase *> members = objects.mid(i, 5);
        IGraphicBase *group = m_fixture.sombrix()->newGraphic(QStringLiteral("group"));
        group->invoke(102, &members, 0);
        const int n = int(i / 5);
        if (n % 4 == 1)
            group->rotate(17.5f);
        if (n % 4 == 2)
            group->scale(QSizeF(1.25, 0.8));
        if (n % 4 == 3) {
            group->translate(QPointF(13.5, -7.25));
            group->setHFlip(true);
        }
        if (n % 3 == 2 && outer) {
            QList<IGraphicBase *> inner {group};
            outer->invoke(102, &inner, 0);
            continue;
        }
        if (outer)
            page->addGraphic(outer, true, false);
        outer = group;
    }
    if (outer)
        page->addGraphic(outer, true, false);
    return page;
}

// The handwriting page with two scratch-off covers scraped in places, the second moved by whole
// units or changed as named, and strokes above them; the covers widen the clip of the objects
// drawn after them.
QDrawPage *TestPageBands::coveredPage(const QString &change) const
{
    QDrawPage *page = handwritingPage();
    const QList<QRectF> covers {QRectF(60, 90, 400, 250), QRectF(300, 20, 120, 420)};
    for (qsizetype c = 0; c < covers.size(); ++c) {
        IGraphicBase *cover = m_fixture.sombrix()->newGraphic(QStringLiteral("scrape-area"));
        tagBrush record {true, 0, QColor(Qt::gray), QColor(Qt::lightGray)};
        QGParam param(&record);
        cover->init(param);
        cover->mousePress(covers.at(c).topLeft());
        cover->mouseMove(covers.at(c).center());
        cover->mouseRelease(covers.at(c).bottomRight());
        for (int i = 0; i < 12; ++i) {
            const QPointF centre = covers.at(c).topLeft() + QPointF(20 + 29 * i, 15 + 19 * i);
            QPointF band[4] {
                centre + QPointF(-7, -7), centre + QPointF(9, -7), centre + QPointF(9, 7), centre + QPointF(-7, 7)};
            cover->invoke(112, band, 4);
        }
        if (c == 1) {
            cover->translate(QPointF(7, 3));
            if (change == QLatin1String("turned"))
                cover->rotate(12.0f);
            else if (change == QLatin1String("scaled"))
                cover->scale(QSizeF(1.1, 0.9));
            else if (change == QLatin1String("half units"))
                cover->translate(QPointF(0.5, 0.25));
        }
        page->addGraphic(cover, true, false);
        QList<QPointF> points;
        for (int p = 0; p < 30; ++p)
            points << QPointF(40 + p * 19, 60 + c * 200 + (p % 2 ? 25 : 0));
        page->addGraphic(pen(QStringLiteral("normalpen"), points, 4.5f, QColor(200, 30, 30, 180)), true, false);
    }
    if (change == QLatin1String("under a turned rectangle")) {
        // Over the right edge of the repainted area, where the first cover widened the clip.
        IGraphicBase *g = shape(QStringLiteral("rectangle"), QPointF(400, 120), QPointF(470, 300), QColor(90, 20, 160));
        g->rotate(31.0f);
        page->addGraphic(g, true, false);
    }
    return page;
}

IGraphicBase *TestPageBands::text(const QString &words, QPointF at, float angle) const
{
    IGraphicBase *g = textObject(m_fixture.sombrix(), words, 16, QSizeF(180, 60), at);
    if (angle != 0)
        g->rotate(angle);
    return g;
}

// The handwriting page with objects that draw on the calling thread between the others: text
// (one turned, one in a group of strokes), texture strokes, or a title area of text above it all.
QDrawPage *TestPageBands::mixedPage(const QString &kind) const
{
    const std::unique_ptr<QDrawPage, void (*)(QDrawPage *)> loose(
        handwritingPage(), [](QDrawPage *p) { p->release(); });
    QList<IGraphicBase *> objects;
    loose->removeAllGraphics(objects);
    auto *page = new QDrawPage(true);
    page->setPageSize(loose->getPageSize());
    QString texture;
    if (kind == QLatin1String("texture")) {
        QImage tile(9, 7, QImage::Format_ARGB32);
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                tile.setPixelColor(x, y, QColor(20 * x, 30 * y, 200, 120 + 15 * x));
        texture = m_files.filePath(QStringLiteral("tile.png"));
        tile.save(texture);
    }
    for (qsizetype i = 0; i < objects.size(); ++i) {
        page->addGraphic(objects.at(i), true, false);
        if (i % 11 != 5)
            continue;
        const QPointF at(15 + 37 * (i % 13), 10 + 6.5 * i);
        if (kind == QLatin1String("text")) {
            page->addGraphic(text(QStringLiteral("Bands %1 gq").arg(i), at, i % 3 == 2 ? 21.0f : 0.0f), true, false);
        } else if (kind == QLatin1String("texture")) {
            QList<QPointF> points;
            for (int p = 0; p < 14; ++p)
                points << at + QPointF(p * 17, (p % 3) * 23);
            IGraphicBase *g = m_fixture.sombrix()->newGraphic(QStringLiteral("Texturepen"));
            tagTexturePen record;
            record.bBorder = i % 2 == 1;
            record.pen.fWidth = float(6 + i % 7);
            record.pen.color = QColor(90, 20, 20);
            record.strTexture = texture;
            QGParam param(&record);
            g->init(param);
            g->mousePress(points.first());
            for (int p = 1; p < points.size(); ++p)
                g->mouseMove(points.at(p));
            g->mouseRelease(points.last());
            page->addGraphic(g, true, false);
        }
    }
    if (kind == QLatin1String("text")) {
        QList<IGraphicBase *> members {text(QStringLiteral("grouped"), QPointF(200, 300), 0),
            pen(QStringLiteral("normalpen"), {QPointF(190, 290), QPointF(260, 350), QPointF(330, 300)}, 5,
                Qt::darkGreen)};
        IGraphicBase *group = m_fixture.sombrix()->newGraphic(QStringLiteral("group"));
        group->invoke(102, &members, 0);
        group->rotate(-8.0f);
        page->addGraphic(group, true, false);
    }
    if (kind.endsWith(QLatin1String("title"))) {
        auto *topic = new QPageTopic;
        QList<IGraphicBase *> title {
            shape(QStringLiteral("rectangle"), QPointF(5, 3), QPointF(630, 58), QColor(250, 240, 200)),
            text(QStringLiteral("A title over the page"), QPointF(20, 8), 0)};
        if (kind == QLatin1String("turned title"))
            title.first()->rotate(6.0f);
        topic->addGraphics(title);
        page->setTopic(topic);
    }
    return page;
}

// The handwriting page with pictures drawn smoothed off their pixel grid, each crossing the edges
// of the repainted areas, strokes above them: images ("image ...") or stamps ("sigil ..."),
// scaled, turned or mirrored as the rest of the name says. A picture widens the clip for its
// edges, so that the strokes drawn after it do too.
QDrawPage *TestPageBands::picturedPage(const QString &kind) const
{
    const std::unique_ptr<QDrawPage, void (*)(QDrawPage *)> loose(
        handwritingPage(), [](QDrawPage *p) { p->release(); });
    QList<IGraphicBase *> objects;
    loose->removeAllGraphics(objects);
    auto *page = new QDrawPage(true);
    page->setPageSize(loose->getPageSize());
    // Pixels that differ from their neighbours, some see-through: any other sampling shows.
    QImage picture(23, 17, QImage::Format_ARGB32);
    QRandomGenerator random(kind.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(
                x, y, qRgba(random.bounded(256), random.bounded(256), random.bounded(256), (x + y) % 4 ? 255 : 90));
    const QString file = m_files.filePath(QStringLiteral("picture.png"));
    if (!picture.save(file))
        return page;
    const bool sigil = kind.startsWith(QLatin1String("sigil"));
    const QString change = kind.section(QLatin1Char(' '), 1);
    const QList<QRectF> places {QRectF(21, 33, 190, 134), QRectF(401, 297, 151, 119), QRectF(230, 190, 57, 213)};
    for (qsizetype i = 0; i < objects.size(); ++i) {
        page->addGraphic(objects.at(i), true, false);
        if (i % 11 != 3)
            continue;
        const QRectF place = places.at(i / 11 % places.size());
        IGraphicBase *g = m_fixture.sombrix()->newGraphic(sigil ? QStringLiteral("sigil") : QStringLiteral("image"));
        if (sigil) {
            tagSigil record;
            record.size = place.size().toSize();
            record.strPath = file;
            QGParam param(&record);
            g->init(param);
            g->mousePress(place.center());
        } else {
            tagFileGraphicInfo record;
            record.strPath = file;
            record.rect = place.toRect();
            QGParam param(&record);
            g->init(param);
        }
        if (change == QLatin1String("scaled"))
            g->scaleByRate(QSizeF(1.3 + 0.2 * (i % 2), 0.7));
        else if (change == QLatin1String("turned"))
            g->rotate(23.0f + 11.0f * float(i % 3));
        else if (change == QLatin1String("mirrored"))
            i % 2 ? g->setHFlip(true) : g->setVFlip(true);
        if (change == QLatin1String("in turned group") && i + 1 < objects.size()) {
            // Turned by the group alone, with the stroke after it.
            QList<IGraphicBase *> members {g, objects.at(++i)};
            g = m_fixture.sombrix()->newGraphic(QStringLiteral("group"));
            g->invoke(102, &members, 0);
            g->rotate(9.0f);
        }
        page->addGraphic(g, true, false);
    }
    return page;
}

QDrawPage *TestPageBands::pageOf(const QString &kind) const
{
    if (kind.startsWith(QLatin1String("image")) || kind.startsWith(QLatin1String("sigil")))
        return picturedPage(kind);
    if (kind == QLatin1String("text") || kind == QLatin1String("texture") || kind.endsWith(QLatin1String("title")))
        return mixedPage(kind);
    if (kind.startsWith(QLatin1String("cover")))
        return coveredPage(kind.mid(6));
    if (kind == QLatin1String("groups"))
        return groupedPage(60);
    if (kind == QLatin1String("groups, turned rectangles"))
        return groupedPage(24);
    if (kind == QLatin1String("seams")) {
        // Frames whose edges step by half a unit over the seams of six and of sixteen bands (80
        // and 30 rows): one of them ends a unit before each seam, another starts a unit after it.
        auto *page = new QDrawPage(true);
        page->setPageSize(QSize(640, 480));
        for (int i = 0; i < 25; ++i) {
            const QPointF from(10 + 25 * i, 26 + 0.5 * i);
            page->addGraphic(shape("rectangle", from, from + QPointF(16, 52), QColor(200, 120, 40)), true, false);
        }
        return page;
    }
    if (kind == QLatin1String("turned rectangles")) {
        // Filled, each turned on its own, across the seams, between the strokes.
        QDrawPage *page = handwritingPage();
        for (int i = 0; i < 6; ++i) {
            const QPointF from(25 + 100 * i, 40 + 55 * i);
            IGraphicBase *g = shape(QStringLiteral("rectangle"), from, from + QPointF(90, 130 - 9 * i),
                QColor(200 - 30 * i, 80, 40 * i, i % 2 ? 255 : 140));
            g->rotate(11.0f + 23.5f * float(i));
            page->addGraphic(g, true, false);
        }
        return page;
    }
    if (kind == QLatin1String("one group")) {
        // Everything in one group, as grouping a whole selection leaves it.
        QDrawPage *page = handwritingPage();
        QList<IGraphicBase *> objects;
        page->removeAllGraphics(objects);
        IGraphicBase *group = m_fixture.sombrix()->newGraphic(QStringLiteral("group"));
        group->invoke(102, &objects, 0);
        page->addGraphic(group, true, false);
        return page;
    }
    return handwritingPage();
}

// A draw that throws its clip away and fills the whole image still writes only its band's rows,
// and the bands together cover the area once.
void TestPageBands::bandsKeepToTheirRows_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("threads");
    QTest::newRow("whole image, two threads") << QRect(0, 0, 200, 150) << 2;
    QTest::newRow("whole image, five threads") << QRect(0, 0, 200, 150) << 5;
    QTest::newRow("odd area, three threads") << QRect(13, 21, 101, 97) << 3;
}

void TestPageBands::bandsKeepToTheirRows()
{
    QFETCH(QRect, area);
    QFETCH(int, threads);
    QImage image(200, 150, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QList<QRect> bands = QBandPainter::bands(area, threads);
    QVERIFY(bands.size() > 1);
    std::atomic<int> painted {0};
    QBandPainter::paint(image, bands, threads, [&](QPainter *painter, const QRect &band) {
        painter->setClipping(false);
        painter->fillRect(QRect(0, 0, 200, 150), QColor::fromRgb(0xff000000u | quint32(bands.indexOf(band) + 1)));
        ++painted;
    });
    QCOMPARE(painted.load(), int(bands.size()));
    for (int y = 0; y < image.height(); ++y) {
        int expected = 0;
        for (int i = 0; i < bands.size(); ++i)
            if (y >= bands.at(i).top() && y <= bands.at(i).bottom())
                expected = i + 1;
        QCOMPARE(expected != 0, y >= area.top() && y <= area.bottom());
        for (int x = 0; x < image.width(); ++x) {
            const QRgb want = expected && x >= area.left() && x <= area.right() ? 0xff000000u | quint32(expected)
                                                                                : QColor(Qt::white).rgba();
            if (image.pixel(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(image.pixel(x, y), 0, 16)));
        }
    }
}

// The page painted with one thread and with several, at zooms that put the band edges between
// page units, over a whole image and over an area repainted on an image that already holds
// something else.
void TestPageBands::sameImageOnAnyThreadCount_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QRectF>("area");
    // Covers paint in bands only where their image lands on whole pixels.
    QTest::addColumn<bool>("banded");
    CostShard shard;
    for (const char *kind : {"handwriting", "groups", "groups, turned rectangles", "turned rectangles", "one group",
             "text", "texture", "title", "turned title", "cover", "cover turned", "cover scaled", "cover half units",
             "cover under a turned rectangle", "image scaled", "image turned", "image mirrored", "sigil scaled",
             "sigil turned", "image in turned group"}) {
        const bool covered = qstrncmp(kind, "cover", 5) == 0;
        const bool wholeCover = qstrcmp(kind, "cover") == 0;
        // Turned pictures, and a title area that holds a turned rectangle, keep the page on one
        // thread.
        const bool turned = qstrcmp(kind, "image turned") == 0 || qstrcmp(kind, "sigil turned") == 0
            || qstrcmp(kind, "image in turned group") == 0 || qstrcmp(kind, "turned title") == 0;
        // Text is slow to draw: its pages take fewer zooms.
        const bool few = qstrcmp(kind, "text") == 0 || qstrcmp(kind, "title") == 0;
        const auto row = [&](const char *name, float zoom, const QRectF &area) {
            if (few && (zoom == 2.0f || zoom == 0.75f) && area.isNull())
                return;
            // Covers that keep the page on one thread: one whole page and one area suffice.
            if (((covered && !wholeCover) || turned) && zoom != 1.0f)
                return;
            const bool banded = !turned && (!covered || (wholeCover && zoom == std::floor(zoom)));
            // A row costs as the pixels it paints four times, text more.
            const double cost = 2.5 * std::max(zoom * zoom, 1.0f) * (area.isNull() ? 1.0 : 0.7) * (few ? 1.3 : 1.0);
            if (shard.take(cost))
                QTest::addRow("%s, %s", kind, name) << QString(kind) << zoom << area << banded;
        };
        row("whole page, zoom 1", 1.0f, QRectF());
        row("whole page, zoom 2", 2.0f, QRectF());
        row("whole page, zoom 1.5", 1.5f, QRectF());
        row("whole page, zoom 0.75", 0.75f, QRectF());
        row("area, zoom 1", 1.0f, QRectF(37.4, 51.6, 410.2, 300.3));
        row("area, zoom 2", 2.0f, QRectF(37.4, 51.6, 410.2, 300.3));
        row("area, zoom 1.5", 1.5f, QRectF(37.4, 51.6, 410.2, 300.3));
        row("area, zoom 0.75", 0.75f, QRectF(101, 7, 333, 401));
    }
}

void TestPageBands::sameImageOnAnyThreadCount()
{
    if (noRowHere())
        QSKIP("another shard's");
    QFETCH(QString, kind);
    QFETCH(float, zoom);
    QFETCH(QRectF, area);
    QFETCH(bool, banded);
    const std::unique_ptr<QDrawPage, void (*)(QDrawPage *)> page(pageOf(kind), [](QDrawPage *p) { p->release(); });
    QStringList oneThread;
    const auto paint = [&](const char *threads) {
        qputenv("KARVELO_PAINT_THREADS", threads);
        QPixmap pixmap(page->getPageSize() * zoom);
        pixmap.fill(QColor(30, 200, 90));
        QRectF rect = area;
        const int before = QBandPainter::paintsSoFar();
        page->drawPage(pixmap, zoom, area.isNull() ? nullptr : &rect, true);
        // Else the comparison would hold trivially.
        if (qstrcmp(threads, "1") != 0 && QBandPainter::paintsSoFar() == before)
            oneThread << QString::fromLatin1(threads);
        return pixmap.toImage();
    };
    // The first draw of the page on several threads: the faint fills are raised within the bands.
    // Then three threads, whose seams fall elsewhere, on the page as the first draw left it.
    const QImage first = paint("8");
    const QImage one = paint("1");
    for (const char *threads : {"first", "3"}) {
        const QImage many = qstrcmp(threads, "first") == 0 ? first : paint(threads);
        QCOMPARE(many.format(), one.format());
        const QString differs = firstDifference(many, one);
        QVERIFY2(differs.isEmpty(),
            qPrintable(QStringLiteral("%1 threads: %2 one thread made").arg(QString::fromLatin1(threads), differs)));
    }
    if (banded)
        QVERIFY2(oneThread.isEmpty(), qPrintable("painted on one thread though asked for " + oneThread.join(", ")));
    else
        QCOMPARE(oneThread.size(), 2);
}

// The selection frames of every object over the painted page, some of them locked: drawn in bands
// they come out as one painter over the whole image draws them, over the whole image and within a
// clip; turned frames keep to one thread.
void TestPageBands::framesAsOnOnePainter_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QRectF>("clip");
    QTest::addColumn<bool>("banded");
    CostShard shard;
    for (const char *kind : {"handwriting", "text", "groups"}) {
        // Both have turned objects.
        const bool turned = qstrcmp(kind, "handwriting") != 0;
        // The frames of a few groups are quick to draw.
        const double cost = qstrcmp(kind, "groups") == 0 ? 0.3 : 0.8;
        for (float zoom : {1.0f, 1.5f, 0.75f, 2.0f, 0.5f, 3.0f}) {
            if (shard.take(cost * std::max(zoom * zoom, 1.0f)))
                QTest::addRow("%s, zoom %g", kind, double(zoom)) << QString(kind) << zoom << QRectF() << !turned;
            if (shard.take(cost * std::max(zoom * zoom, 1.0f)))
                QTest::addRow("%s, clip, zoom %g", kind, double(zoom))
                    << QString(kind) << zoom << QRectF(37.4, 51.6, 410.2, 300.3) << !turned;
        }
    }
    if (shard.take(0.1))
        QTest::newRow("edges beside the seams, zoom 1") << "seams" << 1.0f << QRectF() << true;
}

void TestPageBands::framesAsOnOnePainter()
{
    if (noRowHere())
        QSKIP("another shard's");
    QFETCH(QString, kind);
    QFETCH(float, zoom);
    QFETCH(QRectF, clip);
    QFETCH(bool, banded);
    const std::unique_ptr<QDrawPage, void (*)(QDrawPage *)> page(pageOf(kind), [](QDrawPage *p) { p->release(); });
    QList<IGraphicBase *> all;
    page->getAllGraphics(all, false);
    for (int i = 0; i < all.size(); i += 7)
        all.at(i)->setLock(true);
    const std::unique_ptr<QFocusGraphicsMgr, void (*)(QFocusGraphicsMgr *)> frames(
        new QFocusGraphicsMgr(m_fixture.sombrix()), [](QFocusGraphicsMgr *f) { f->release(); });
    frames->addFocusGraphics(all);

    QPixmap painted(page->getPageSize() * zoom);
    painted.fill(QColor(30, 200, 90));
    page->drawPage(painted, zoom, nullptr, true);
    QRectF area = clip;
    QRectF *const clipArg = clip.isNull() ? nullptr : &area;
    QImage one = painted.toImage();
    {
        QPainter painter(&one);
        frames->drawFocus(&painter, zoom, clipArg, nullptr);
    }
    QVERIFY(one != painted.toImage());
    for (const char *threads : {"1", "3", "8"}) {
        qputenv("KARVELO_PAINT_THREADS", threads);
        QPixmap pixmap = painted.copy();
        const int before = QBandPainter::paintsSoFar();
        frames->drawFocusOn(&pixmap, zoom, clipArg);
        if (qstrcmp(threads, "1") != 0)
            QCOMPARE(QBandPainter::paintsSoFar() > before, banded);
        const QImage many = pixmap.toImage().convertToFormat(one.format());
        const QString differs = firstDifference(many, one);
        QVERIFY2(differs.isEmpty(),
            qPrintable(QStringLiteral("%1 threads: %2 one painter made").arg(QString::fromLatin1(threads), differs)));
    }
}

// The top objects of a page drawn over an image of the page below them give the image a repaint
// gives, on one thread and on several; pages where what is below leaves a widened clip to the
// objects above are refused.
void TestPageBands::topObjectsOverThePageBelow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<bool>("drawn");
    const struct
    {
        const char *kind;
        bool drawn;
    } kinds[] = {{"handwriting", true}, {"groups", true}, {"text", true}, {"image scaled", false},
        {"sigil scaled", false}, {"texture", false}, {"cover", true}, {"title", true}};
    CostShard shard;
    for (const auto &k : kinds) {
        if (shard.take(4.5))
            QTest::addRow("%s, whole page, zoom 1", k.kind) << QString(k.kind) << 1.0f << QRectF() << k.drawn;
        if (shard.take(4.5 * 1.5 * 1.5 * 0.7))
            QTest::addRow("%s, area, zoom 1.5", k.kind)
                << QString(k.kind) << 1.5f << QRectF(37.4, 51.6, 410.2, 300.3) << k.drawn;
    }
}

void TestPageBands::topObjectsOverThePageBelow()
{
    if (noRowHere())
        QSKIP("another shard's");
    QFETCH(QString, kind);
    QFETCH(float, zoom);
    QFETCH(QRectF, area);
    QFETCH(bool, drawn);
    const std::unique_ptr<QDrawPage, void (*)(QDrawPage *)> page(pageOf(kind), [](QDrawPage *p) { p->release(); });
    QList<IGraphicBase *> all;
    page->getAllGraphics(all, false);
    // The top third, which crosses every band.
    const int count = int(all.size() / 3);
    QVERIFY(count > 0);
    for (int threads : {1, 8}) {
        qputenv("KARVELO_PAINT_THREADS", QByteArray::number(threads));
        QPixmap before(page->getPageSize() * zoom);
        before.fill(QColor(30, 200, 90));
        page->drawPage(before, zoom, nullptr, true);
        QPixmap below = before.copy();
        QList<IGraphicBase *> top;
        for (int i = int(all.size()) - count; i < all.size(); ++i)
            top.append(page->removeGraphic(all.at(i)->getGraphicID()));
        QRectF rect = area;
        page->drawPage(below, zoom, nullptr, true);
        for (IGraphicBase *g : std::as_const(top))
            page->addGraphic(g, false, false);
        QPixmap repainted = below.copy();
        page->drawPage(repainted, zoom, area.isNull() ? nullptr : &rect, false);
        QPixmap over = below.copy();
        rect = area;
        QCOMPARE(page->drawTopGraphics(over, zoom, area.isNull() ? nullptr : &rect, count), drawn);
        if (!drawn) {
            QCOMPARE(over.toImage(), below.toImage());
            continue;
        }
        const QImage want = repainted.toImage();
        const QImage got = over.toImage();
        QVERIFY(want != below.toImage());
        const QString differs = firstDifference(got, want);
        QVERIFY2(
            differs.isEmpty(), qPrintable(QStringLiteral("%1 threads: %2 a repaint made").arg(threads).arg(differs)));
    }
}

QTEST_MAIN(TestPageBands)
#include "tst_pagebands.moc"
