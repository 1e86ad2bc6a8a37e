// Replays of the image, the stamp and the text on a worker thread, as the engine's replay
// thread runs them: what they paint into the frame, which part of the view they ask to
// repaint, and on which thread the view paints.
#include "fakes/fakepelanor.h"
#include "fakes/paintimage.h"
#include "fakes/recordingview.h"
#include "fakes/replaysetup.h"
#include "tst_image_util.h"

#include "qgraphictext.h"
#include "qreplayparam.h"
#include "tagtextdata.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

constexpr float Zoom = 2.0f;

// Replays the object into the frame, scaled by the zoom, on a thread of its own; waits for it.
void replayOnThread(IGraphicBase *g, QReplayParam &param)
{
    QThread *thread = QThread::create([g, &param]() {
        QPainter painter(param.getMemImage());
        painter.scale(Zoom, Zoom);
        g->replay(&painter, &param);
    });
    thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 10000);
    delete thread;
}

GraphicPtr makeText()
{
    auto *text = new QGraphicText;
    tagTextFrame frame;
    frame.nFlags = 3;
    frame.borderColor = Qt::blue;
    frame.fillColor = Qt::yellow;
    frame.nBorderWidth = 2;
    tagTextData data {QStringLiteral("<svg><text><tspan><tspan><tspan font-size=\"20\" fill=\"#000000\">Wide</tspan>"
                                     "</tspan></tspan></text></svg>"),
        QRectF(10, 10, 100, 50), frame};
    QGParam param(&data);
    text->init(param);
    return GraphicPtr(text);
}

bool hasColor(const QImage &image, const QRect &area, bool (*test)(QRgb))
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y)))
                return true;
    return false;
}

} // namespace

class TestImageReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pictureReplay_data();
    void pictureReplay();
    void textReplay();
    void textDrawnOnTheReplayThread();

private:
    QTemporaryDir m_dir;
    QString m_red;
    std::unique_ptr<RecordingView> m_view;
};

void TestImageReplay::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_red = m_dir.filePath("red.png");
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(savePicture(red, m_red));
}

void TestImageReplay::init()
{
    m_view = std::make_unique<RecordingView>();
    m_view->resize(400, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QTRY_VERIFY(!m_view->threads.isEmpty());
    m_view->painted = QRegion();
    m_view->threads.clear();
}

void TestImageReplay::pictureReplay_data()
{
    QTest::addColumn<bool>("sigil");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("image") << false << false;
    QTest::newRow("stamp") << true << false;
    // A picture shows whole even in a replay already told to stop.
    QTest::newRow("image, stopped") << false << true;
}

void TestImageReplay::pictureReplay()
{
    QFETCH(bool, sigil);
    QFETCH(bool, stopped);
    // Rectangle (10, 10, 40, 30) moved by (30, 20): it shows at (40, 30, 40, 30) on the page.
    GraphicPtr g = sigil ? GraphicPtr(makeSigil(m_red, QSize(40, 30), QPointF(30, 25)).release())
                         : GraphicPtr(makeImage(m_red, QRect(10, 10, 40, 30)).release());
    g->translate(QPointF(30, 20));

    FakePelanor engine(Zoom);
    QReplayParam param;
    prepareReplay(param, m_view.get(), Zoom, &engine);
    prepareReplayFrame(param, QSize(400, 300), Qt::white);
    if (stopped)
        param.stop();
    QElapsedTimer timer;
    timer.start();
    replayOnThread(g.get(), param);
    // Half a second, whatever the pace of the replay.
    QVERIFY(timer.elapsed() >= 500);

    const QImage frame = *param.getMemImage();
    QCOMPARE(frame.pixelColor(2 * 42 + 1, 2 * 32 + 1), QColor(Qt::red));
    QCOMPARE(frame.pixelColor(2 * 78 - 1, 2 * 58 - 1), QColor(Qt::red));
    QCOMPARE(frame.pixelColor(2 * 41, 2 * 45), QColor(Qt::white));
    QCOMPARE(frame.pixelColor(2 * 25, 2 * 20), QColor(Qt::white));

    // The bound at the zoom, grown by 5, repainted by the view's own thread.
    QTRY_COMPARE(m_view->painted, QRegion(75, 55, 90, 70));
    for (QThread *t : std::as_const(m_view->threads))
        QCOMPARE(t, QThread::currentThread());
}

void TestImageReplay::textReplay()
{
    GraphicPtr text = makeText();
    text->translate(QPointF(20, 0));
    QReplayParam param;
    prepareReplay(param, m_view.get(), Zoom, nullptr);
    prepareReplayFrame(param, QSize(400, 300), Qt::white);
    replayOnThread(text.get(), param);

    const QImage frame = *param.getMemImage();
    // The box stands at (30, 10, 100, 50): border 5 inside it, fill within, text from (40, 20).
    QCOMPARE(frame.pixelColor(2 * 35, 2 * 30), QColor(Qt::blue));
    QCOMPARE(frame.pixelColor(2 * 120, 2 * 50), QColor(Qt::yellow));
    QVERIFY(hasColor(frame, QRect(2 * 40, 2 * 20, 2 * 60, 2 * 25), [](QRgb c) { return qGray(c) < 60; }));
    QCOMPARE(frame.pixelColor(2 * 25, 2 * 30), QColor(Qt::white));

    QTRY_COMPARE(m_view->painted, QRegion(m_view->rect()));
    for (QThread *t : std::as_const(m_view->threads))
        QCOMPARE(t, QThread::currentThread());
}

// The temporary page of a replay draws its objects on the replay thread; the text laid out
// there is ended on the GUI thread without complaint.
void TestImageReplay::textDrawnOnTheReplayThread()
{
    QTest::failOnWarning(QRegularExpression(".*"));
    GraphicPtr text = makeText();
    QImage frame = whiteImage(300, 200);
    QThread *thread = QThread::create([&text, &frame]() {
        QPainter painter(&frame);
        text->draw(&painter, nullptr, true);
    });
    thread->start();
    QTRY_VERIFY(thread->isFinished());
    delete thread;
    QVERIFY(hasColor(frame, QRect(20, 20, 60, 25), [](QRgb c) { return qGray(c) < 60; }));
    QCOMPARE(paintObjectAntialiased(text.get(), 300, 200), frame);
    text.reset();
}

QTEST_MAIN(TestImageReplay)
#include "tst_image_replay.moc"
