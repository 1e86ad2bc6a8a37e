// Replay of the four further pens on a real worker thread: what they leave in the frame, where
// they ask the view to repaint, and that they touch no widget or pixmap off the GUI thread.
#include "fakes/fakepelanor.h"
#include "fakes/paintimage.h"
#include "fakes/recordingview.h"
#include "fakes/releasegraphic.h"
#include "fakes/replaysetup.h"

#include "qgparam.h"
#include "qgraphicbrushpen.h"
#include "qgraphicflatpen.h"
#include "qgraphictexturepen.h"
#include "qgraphictranspen.h"
#include "qreplayparam.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

using GraphicPtr = std::unique_ptr<IGraphicBase, ReleaseGraphic>;

const QList<QPointF> Loop {{10, 40}, {90, 40}, {50, 10}, {50, 70}};

GraphicPtr makePen(const QString &type, const QString &texture)
{
    tagPen pen;
    pen.fWidth = 8;
    pen.color = QColor(200, 0, 0, type == "transpen" ? 128 : 255);
    tagTexturePen textured;
    textured.bBorder = true;
    textured.pen = pen;
    textured.strTexture = texture;
    GraphicPtr g;
    if (type == "transpen")
        g.reset(new QGraphicTransPen);
    else if (type == "flatpen")
        g.reset(new QGraphicFlatPen);
    else if (type == "brushpen")
        g.reset(new QGraphicBrushPen);
    else
        g.reset(new QGraphicTexturePen);
    QGParam param(type == "Texturepen" ? static_cast<void *>(&textured) : static_cast<void *>(&pen));
    g->init(param);
    g->mousePress(Loop.first());
    for (int i = 1; i < Loop.size(); ++i)
        g->mouseMove(Loop[i]);
    g->mouseRelease(Loop.last());
    QList<QPointF> dot {{20, 70}};
    if (type == "brushpen") {
        QList<QBrushPointF> brushDot {QBrushPointF(dot.first(), 6)};
        g->invoke(82, &brushDot, 0);
    } else {
        g->invoke(82, &dot, 0);
    }
    return g;
}

bool isTexture(const QColor &c)
{
    return c == QColor(0, 0, 255);
}

// Runs the object's replay on a worker thread into a white frame at the zoom, as the replay
// thread does; the painter is scaled by the zoom.
void replayOnThread(IGraphicBase *g, QReplayParam &replay, float zoom)
{
    bool restored = false;
    QThread *thread = QThread::create([&] {
        QPainter painter(replay.getMemImage());
        painter.scale(zoom, zoom);
        const QTransform before = painter.worldTransform();
        g->replay(&painter, &replay);
        restored = painter.worldTransform() == before && !painter.hasClipping();
    });
    thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 20000);
    delete thread;
    QVERIFY(restored);
}

} // namespace

class TestPensReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void replayOnWorkerThread_data();
    void replayOnWorkerThread();
    void highlighterReplayStaysEven();
    void stoppedReplayDrawsNothing_data();
    void stoppedReplayDrawsNothing();

private:
    QString m_strTexture;
    QTemporaryDir m_dir;
};

void TestPensReplay::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QImage texture(4, 4, QImage::Format_RGB32);
    texture.fill(QColor(0, 0, 255));
    m_strTexture = m_dir.path() + "/water.png";
    QVERIFY(texture.save(m_strTexture));
}

void TestPensReplay::replayOnWorkerThread_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("withEngine");
    QTest::addColumn<bool>("moved");
    for (const char *type : {"transpen", "flatpen", "brushpen", "Texturepen"}) {
        QTest::addRow("%s", type) << type << true << false;
        QTest::addRow("%s without engine", type) << type << false << false;
        QTest::addRow("%s moved and turned", type) << type << true << true;
    }
}

// The replay ends with the object drawn where it shows, as a full redraw draws it; every
// repaint request reaches the view on the GUI thread and covers the object's place in the view.
void TestPensReplay::replayOnWorkerThread()
{
    QFETCH(QString, type);
    QFETCH(bool, withEngine);
    QFETCH(bool, moved);
    QTest::failOnWarning(QRegularExpression(".")); // no pixmap or widget use off the GUI thread

    GraphicPtr pen = makePen(type, m_strTexture);
    if (moved) {
        pen->translate(QPointF(40, 30));
        pen->rotate(30);
    }
    RecordingView view;
    view.resize(400, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(!view.threads.isEmpty());
    view.painted = QRegion();
    view.threads.clear();

    const float zoom = 2.0f;
    FakePelanor engine(zoom);
    QReplayParam replay;
    prepareReplay(replay, &view, zoom, withEngine ? &engine : nullptr);
    prepareReplayFrame(replay, QSize(300, 300), Qt::white);
    replayOnThread(pen.get(), replay, zoom);

    QTRY_VERIFY(!view.threads.isEmpty());
    for (QThread *t : std::as_const(view.threads))
        QCOMPARE(t, QThread::currentThread());
    const QRectF shown = pen->getRotateBound();
    const QRect area(qRound(shown.x()), qRound(shown.y()), qRound(shown.width()), qRound(shown.height()));
    const QRect expected = withEngine ? engine.rectFromDrawPageToView(area) : area;
    QTRY_VERIFY(view.painted.contains(expected));

    // What a full antialiased redraw at the same zoom shows.
    QImage full = whiteImage(300, 300);
    {
        QPainter painter(&full);
        painter.scale(zoom, zoom);
        pen->draw(&painter, nullptr, true);
    }
    const QImage frame = *replay.getMemImage();
    if (type != "Texturepen") {
        QCOMPARE(frame, full.convertToFormat(frame.format()));
        return;
    }
    // The texture's border joins differ a little in a replay; the textured core is the same.
    int cores = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (isTexture(full.pixelColor(x, y))) {
                ++cores;
                QVERIFY2(isTexture(frame.pixelColor(x, y)), qPrintable(QString("at %1,%2").arg(x).arg(y)));
            }
    QVERIFY(cores > 500);
}

void TestPensReplay::highlighterReplayStaysEven()
{
    GraphicPtr pen = makePen("transpen", QString());
    QReplayParam replay;
    prepareReplay(replay, nullptr, 1.0f);
    prepareReplayFrame(replay, QSize(100, 100), Qt::white);
    replayOnThread(pen.get(), replay, 1.0f);
    const QImage frame = *replay.getMemImage();
    const QColor single = frame.pixelColor(30, 40);
    QVERIFY(single != QColor(Qt::white));
    QCOMPARE(frame.pixelColor(50, 40), single); // where the stroke crosses itself
}

void TestPensReplay::stoppedReplayDrawsNothing_data()
{
    QTest::addColumn<QString>("type");
    for (const char *type : {"transpen", "flatpen", "brushpen", "Texturepen"})
        QTest::addRow("%s", type) << type;
}

void TestPensReplay::stoppedReplayDrawsNothing()
{
    QFETCH(QString, type);
    GraphicPtr pen = makePen(type, m_strTexture);
    QReplayParam replay;
    prepareReplay(replay, nullptr, 1.0f);
    prepareReplayFrame(replay, QSize(100, 100), Qt::white);
    replay.stop();
    replayOnThread(pen.get(), replay, 1.0f);
    QCOMPARE(*replay.getMemImage(), whiteImage(100, 100));
}

QTEST_MAIN(TestPensReplay)
#include "tst_pens_replay.moc"
