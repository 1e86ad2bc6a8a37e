// The drawing plug-in as the program uses it: loaded from the application folder with the real
// object factory, document package and options manager, and a small command plug-in of the
// tests (fakeverrick.cpp) in place of Verrick.so.
#include "enginefixture.h"
#include "icommandbase.h"
#include "ioptionsmgr.h"
#include "ipenoptions.h"
#include "iverrick.h"
#include "privateappfolder.h"
#include "qpelanor.h"
#include "shardrows.h"
#include "tagpennode.h"
#include "tagtoolrecords.h"
#include "temproot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <dlfcn.h>

namespace {

// Environment variable that turns a run of this program into a probe. startupFailures() puts a
// plug-in name in it for a child process; main() then leaves that plug-in out of the application
// folder and calls runProbe() instead of the test class. Unset or empty means an ordinary test
// run.
const char *const kProbeVariable = "ENGINE_PROBE_MISSING";

// Built twice: with the tests' command plug-in, and with the program's own Verrick.so, which
// runs the cases that do not need the stand-in's probes once it is built.
#ifdef ENGINE_REAL_VERRICK
constexpr bool kRealCommands = true;
#else
// Read in three places: init() chooses the cases to run by it, strokeEndShownBeforeItIsStored()
// skips on it, and main() picks the file that becomes Verrick.so.
constexpr bool kRealCommands = false;
#endif

// Evenly spaced points with both ends included, so count must be at least 2: the step divides by
// count - 1. For example (100,100) to (200,100) with count 4 gives x = 100, 133.3, 166.7 and 200.
QList<QPointF> line(QPointF from, QPointF to, int count)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(from + (to - from) * (qreal(i) / qreal(count - 1)));
    return points;
}

// Finds an exported function of the command plug-in that the program has already loaded. Fn must
// be the exact function pointer type, because the cast from dlsym() is unchecked. The result is
// null while the plug-in is not loaded, and also when it has no such symbol, as a caller must
// expect with a different Verrick.so.
template<typename Fn> Fn fakeProbe(const char *name)
{
    // This has to be the very file the program loaded. RTLD_NOLOAD only returns a handle for a
    // library already in the process, so the probe reads the live plug-in's state and never loads
    // a copy itself.
    const QByteArray path = (PrivateAppFolder::folder() + "/Verrick.so").toUtf8();
    void *handle = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
    Fn fn = handle ? reinterpret_cast<Fn>(dlsym(handle, name)) : nullptr;
    if (handle)
        dlclose(handle);
    // The dlclose() above gives back only the reference taken here. The pointer stays usable as
    // long as the program itself keeps the plug-in loaded.
    return fn;
}

QStringList takeAsked()
{
    auto probe = fakeProbe<QStringList *(*)()>("fake_verrick_asked");
    if (!probe)
        return {};
    // The probe hands out a pointer to the plug-in's own list; the copy has to be taken before
    // clear() empties it.
    QStringList asked = *probe();
    probe()->clear();
    return asked;
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startupFailures_data();
    void startupFailures();
    void newEngineState();
    void secondInitializeKeepsUpdateFacade();
    void newFileEvents();
    void viewMapping_data();
    void viewMapping();
    void zoomResizesImages();
    void penStrokeUndoRedo();
    void strokeJoining_data();
    void strokeJoining();
    void finishedStrokeDrawsAsThePage_data();
    void finishedStrokeDrawsAsThePage();
    void strokeEndShownBeforeItIsStored();
    void failedInitKeepsNoCommand();
    void drawCommandNames_data();
    void drawCommandNames();
    void toolSwitchSendsCursor();
    void toolSelection_data();
    void toolSelection();
    void penPresetsByIndexAndKind();
    void eraserAndShapeIndexes();
    void toggles();
    void eraserSizeClasses_data();
    void eraserSizeClasses();
    void adjustBgColor_data();
    void adjustBgColor();
    void removeDocStaysInsideTempRoot();

private:
    // The checks in here return from this helper only, so a failing comparison marks the test as
    // failed while the calling test function carries on. The step text tells which of several
    // calls failed.
    void checkImages(const char *step);
    // Made by init() and deleted by cleanup() for every test function and every data row, so no
    // case sees another one's document, tools or options. It is null again when init() skips
    // because the pen command is absent.
    EngineFixture *m_fixture = nullptr;
};

void TestEngine::init()
{
    // With the program's command plug-in only the pen road runs; the rest is covered by the
    // build with the tests' stand-in.
    const QString name = QTest::currentTestFunction();
    // currentTestFunction() gives the name without the data row, so all rows of a listed function
    // run. A new case that should also run against the program's own plug-in has to be added to
    // this list.
    if (kRealCommands && name != "penStrokeUndoRedo" && name != "strokeJoining" && name != "zoomResizesImages"
        && name != "finishedStrokeDrawsAsThePage" && name != "strokeEndShownBeforeItIsStored")
        QSKIP("covered with the tests' command plug-in");
    m_fixture = new EngineFixture;
    QString error;
    // The fixture must be open before newFile(): a failure here stops the case with the fixture's
    // own error text.
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
    // Drops the names recorded while the fixture was opened and the document made, so that a
    // case's first takeAsked() holds only its own calls.
    takeAsked();
    if (!kRealCommands)
        return;
    // Asking for a pen command is the test of whether the real plug-in is usable. The command is
    // released at once, as it is wanted only for its being there.
    IVerrick *commands = m_fixture->engine()->getVerrick();
    ICommandBase *pen = commands ? commands->newCommand("pen") : nullptr;
    if (pen) {
        pen->release();
        return;
    }
    // cleanup() does not run after a skip in init().
    delete m_fixture;
    m_fixture = nullptr;
    QSKIP("Verrick.so is not built yet");
}

void TestEngine::cleanup()
{
    // Deleting a null pointer is harmless, so this also holds when no fixture was made.
    delete m_fixture;
    m_fixture = nullptr;
}

// The back image is the page and nothing else; without a selection the page image equals it.
void TestEngine::checkImages(const char *step)
{
    // One copy of the back image serves both comparisons. Comparing whole images covers size as
    // well as pixels, so an image left at an old zoom fails here too.
    const QImage back = m_fixture->backImage();
    QVERIFY2(back == m_fixture->freshPage(), step);
    QVERIFY2(m_fixture->pageImage() == back, step);
}

// Only a missing Options plug-in makes initialize() fail. Without Sombrix or Verrick a document
// can still be made, and without Folvane start-up succeeds but newFile() gives -1. The -1 of the
// Options row is never compared, since its child stops before newFile().
void TestEngine::startupFailures_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("initialized");
    QTest::addColumn<int>("newFileResult");
    newRow("Options") << "Options"
                      << "create Options manager: dlopen(): " << false << -1;
    newRow("Sombrix") << "Sombrix"
                      << "createSombrix: dlopen(): " << true << 0;
    newRow("Verrick") << "Verrick"
                      << "createVerrick: dlopen(): " << true << 0;
    newRow("Folvane") << "Folvane"
                      << "Folvane: dlopen(): " << true << -1;
}

// Each row runs this program once more in its own application folder without one plug-in.
void TestEngine::startupFailures()
{
    QFETCH(QString, missing);
    QFETCH(QString, message);
    QFETCH(bool, initialized);
    QFETCH(int, newFileResult);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child inherits this process's environment; the setting is taken out so that it does not
    // start with the folder of the running tests, which has all its plug-ins.
    env.remove("KARVELO_PRIVATE_APP_FOLDER");
    env.insert(kProbeVariable, missing);
    child.setProcessEnvironment(env);
    // The loader messages and the printed results are searched in one text, so both output
    // channels are merged.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    // runProbe() returns 0 whether or not the fixture opened, so the exit code alone does not tell
    // the outcome; the printed lines checked below do.
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(output.contains(message), qPrintable(output));
    // The loader's error text names the file it could not open, which ties the message to the
    // plug-in of this row.
    QVERIFY2(output.contains("/" + missing + ".so: "), qPrintable(output));
    QVERIFY2(output.contains(QString("initialize=%1").arg(int(initialized))), qPrintable(output));
    // The child prints this line only after the stroke, the undo and the redo, so finding it shows
    // that all of them returned.
    if (initialized)
        QVERIFY2(output.contains(QString("newFile=%1 stroke done").arg(newFileResult)), qPrintable(output));
}

// Uses a bare engine with no facade, document or options behind it, so the values are the engine's
// own defaults and not presets. The text size shows the difference: 24 here, but 12 once the
// facade applies text preset 0 in eraserAndShapeIndexes().
void TestEngine::newEngineState()
{
    // Each case without a data table asks here whether this shard is to run it, and does so before
    // any other work. A new case of that sort needs the same guard.
    if (!shard().take())
        QSKIP("another shard's");
    QPelanor engine;
    QCOMPARE(engine.getCurCmdType(), QString("arrow"));
    QCOMPARE(engine.getCurCmdSubType(), QString("arrow"));
    QCOMPARE(engine.getViewZoom(), 1.0f);
    QVERIFY(!engine.getCurPage());
    QCOMPARE(engine.getCurPageIndex(), -1);
    QCOMPARE(engine.getPagePreviewSize(), QSize(100, 75));
    QCOMPARE(engine.getDrawMetric(0), 0.0f);
    QCOMPARE(engine.getDrawMetric(1), 0.0f);
    QCOMPARE(engine.getDrawMetric(2), 50.0f);
    QCOMPARE(engine.getDrawMetric(3), 3.0f);
    // An index beyond the four read above is accepted without harm but stores nothing: it still
    // reads back as 0.
    engine.setDrawMetric(7, 1.0f);
    QCOMPARE(engine.getDrawMetric(7), 0.0f);
    QCOMPARE(engine.getLastCmdExeTime(), 0u);
    QVERIFY(!engine.isTextEditting());
    QVERIFY(!engine.getReplayImage());
    tagText text;
    engine.getCurTextProp(text);
    QCOMPARE(text.strFamily, QString("Monospace"));
    QCOMPARE(text.nPointSize, 24);
    QCOMPARE(text.color, QColor(Qt::black));
    tagPen pen;
    // getCurPenProp() answers for the selected pen kind, so the tool has to be switched first to
    // read the highlighter's wide, half transparent yellow.
    engine.setCurCmdType("pen", "transpen");
    engine.getCurPenProp(pen);
    QCOMPARE(pen.fWidth, 20.0f);
    QCOMPARE(pen.color, QColor(255, 255, 0, 125));
    // The engine lives on the stack, so release() must not delete it, and a second call must be
    // harmless too; the destructor still runs afterwards.
    engine.release();
    engine.release();
}

// Initializing again must succeed and hand back the same object. Code that kept the pointer from
// the first call, as many cases here do, would otherwise be left with a stale one.
void TestEngine::secondInitializeKeepsUpdateFacade()
{
    if (!shard().take())
        QSKIP("another shard's");
    IUpdateFacade *first = m_fixture->facade->getUpdateFacade();
    QVERIFY(first);
    QVERIFY(m_fixture->facade->initialize());
    QCOMPARE(m_fixture->facade->getUpdateFacade(), first);
}

void TestEngine::newFileEvents()
{
    if (!shard().take())
        QSKIP("another shard's");
    // init() made the first document: no background event to the view, then 0 and 5.
    EngineFixture fresh;
    // A second fixture is needed because the first newFile() behaves differently from later ones,
    // and init() has already spent that first call on m_fixture.
    QString error;
    QVERIFY2(fresh.open(&error), qPrintable(error));
    QCOMPARE(fresh.facade->newFile(QSize(640, 480)), 0);
    QVERIFY(!fresh.view->subTypes().contains(6));
    QCOMPARE(fresh.observer->subTypes(), (QList<int> {0, 5}));
    // Only the observer's records are cleared. The view keeps those of both calls, so the count of
    // 1 for event 6 below also says that the first call sent none.
    fresh.observer->records.clear();
    QCOMPARE(fresh.facade->newFile(QSize(800, 600)), 0);
    QCOMPARE(fresh.view->subTypes().count(6), 1);
    const QColor background = fresh.page()->getBgColor();
    QCOMPARE(fresh.view->records.last().color, background);
    QCOMPARE(fresh.observer->subTypes(), (QList<int> {0, 5}));
    for (const EventRecorder::Record &r : std::as_const(fresh.observer->records)) {
        QCOMPARE(r.value, 0);
        QCOMPARE(r.color, background);
    }
    // The second newFile() replaces the document instead of adding a page, so there is still one
    // page, at index 0.
    QCOMPARE(fresh.facade->getPagesCount(), 1);
    QCOMPARE(fresh.facade->getCurPageIndex(), 0);
    QCOMPARE(fresh.view->size(), QSize(800, 600));
    QCOMPARE(fresh.facade->getImage()->size(), QSize(800, 600));
    QCOMPARE(fresh.engine()->getCurGraphic(), nullptr);
}

// Page to view multiplies by the zoom and view to page divides by it. Whole-number results are cut
// towards zero, not rounded: at zoom 2 the view point 7 becomes 3, and -3 becomes -1 rather than
// -2. At zoom 1.5 the page rectangle (1,1,3,3) is (1.5,1.5,4.5,4.5) in the view and (1,1,4,4) in
// whole numbers.
void TestEngine::viewMapping_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPointF>("viewPointF");
    QTest::addColumn<QPointF>("pagePointF");
    QTest::addColumn<QPoint>("viewPoint");
    QTest::addColumn<QPoint>("pagePoint");
    QTest::addColumn<QRect>("pageRect");
    QTest::addColumn<QRect>("viewRect");
    QTest::addColumn<QRectF>("viewRectF");
    newRow("zoom 1") << 1.0f << QPointF(7, 7) << QPointF(7, 7) << QPoint(-3, -3) << QPoint(-3, -3) << QRect(1, 1, 3, 3)
                     << QRect(1, 1, 3, 3) << QRectF(1, 1, 3, 3);
    newRow("zoom 2") << 2.0f << QPointF(7, 7) << QPointF(3.5, 3.5) << QPoint(7, 7) << QPoint(3, 3) << QRect(1, 1, 3, 3)
                     << QRect(2, 2, 6, 6) << QRectF(2, 2, 6, 6);
    newRow("zoom 2 outside") << 2.0f << QPointF(-3, -3) << QPointF(-1.5, -1.5) << QPoint(-3, -3) << QPoint(-1, -1)
                             << QRect(0, 0, 5, 5) << QRect(0, 0, 10, 10) << QRectF(0, 0, 10, 10);
    newRow("zoom 0.5") << 0.5f << QPointF(7, 7) << QPointF(14, 14) << QPoint(7, 7) << QPoint(14, 14)
                       << QRect(3, 3, 5, 5) << QRect(1, 1, 2, 2) << QRectF(1.5, 1.5, 2.5, 2.5);
    newRow("zoom 1.5") << 1.5f << QPointF(10, 10) << QPointF(10 / 1.5, 10 / 1.5) << QPoint(10, 10) << QPoint(6, 6)
                       << QRect(1, 1, 3, 3) << QRect(1, 1, 4, 4) << QRectF(1.5, 1.5, 4.5, 4.5);
}

void TestEngine::viewMapping()
{
    QFETCH(float, zoom);
    QFETCH(QPointF, viewPointF);
    QFETCH(QPointF, pagePointF);
    QFETCH(QPoint, viewPoint);
    QFETCH(QPoint, pagePoint);
    QFETCH(QRect, pageRect);
    QFETCH(QRect, viewRect);
    QFETCH(QRectF, viewRectF);
    // The mapping depends on nothing but the zoom, so a bare engine without a page is enough.
    QPelanor engine;
    engine.setViewZoom(zoom);
    // Fractional points are checked in both directions because they survive the round trip. The
    // whole-number point is checked one way only: at zoom 2, 7 maps to 3, which would come back as
    // 6.
    QCOMPARE(engine.pointFromViewToDrawPage(viewPointF), pagePointF);
    QCOMPARE(engine.pointFromDrawPageToView(pagePointF), viewPointF);
    QCOMPARE(engine.pointFromViewToDrawPage(viewPoint), pagePoint);
    QCOMPARE(engine.rectFromDrawPageToView(pageRect), viewRect);
    QCOMPARE(engine.rectFromDrawPageToView(QRectF(pageRect)), viewRectF);
    QCOMPARE(engine.rectFromViewToDrawPage(viewRectF), QRectF(pageRect));
}

void TestEngine::zoomResizesImages()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *f = m_fixture->facade;
    // The stroke comes first so that there is ink to redraw; on an empty page the image
    // comparisons would say little about scaling.
    m_fixture->stroke(line(QPointF(100, 100), QPointF(300, 200), 5));
    f->setViewZoom(2.0f);
    // The 800 by 600 page of init() doubles to 1600 by 1200, and at 0.75 it becomes 600 by 450.
    // The sizes follow from the page each time, not from the previous zoom.
    QCOMPARE(f->getImage()->size(), QSize(1600, 1200));
    QCOMPARE(m_fixture->engine()->getImageEx()->size(), QSize(1600, 1200));
    QCOMPARE(m_fixture->view->size(), QSize(1600, 1200));
    // The update facade reports the page size as shown, with the zoom applied, not the size the
    // page was made with.
    QCOMPARE(f->getUpdateFacade()->getCurPageSize(), QSize(1600, 1200));
    checkImages("zoom 2");
    f->setViewZoom(0.75f);
    QCOMPARE(f->getImage()->size(), QSize(600, 450));
    QCOMPARE(m_fixture->view->size(), QSize(600, 450));
    checkImages("zoom 0.75");
}

void TestEngine::penStrokeUndoRedo()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *f = m_fixture->facade;
    f->selectPen("normalpen");
    checkImages("tool switch");
    // Reaches from (90,90) to (320,220) and so encloses the stroke below, which stays within
    // (100,100) to (300,200), with room for the pen's width.
    const QRectF area(90, 90, 230, 130);
    // The area has to be empty beforehand, or the ink found after the stroke would prove nothing.
    QCOMPARE(m_fixture->inkIn(area), 0);
    m_fixture->stroke({QPointF(100, 100), QPointF(150, 130), QPointF(200, 160), QPointF(250, 190), QPointF(300, 200)});
    QCOMPARE(m_fixture->doc()->getHistoryCount(), 1);
    QCOMPARE(m_fixture->graphics(), 1);
    // The limit only tells a real line from a few stray pixels: the stroke is more than 220 units
    // long, so it leaves well over 100.
    QVERIFY(m_fixture->inkIn(area) > 100);
    QVERIFY(f->isFileModified() || m_fixture->doc()->isCanUndo());
    QVERIFY(f->getUpdateFacade()->isCanUndo());
    checkImages("stroke");

    f->doUndo();
    QCOMPARE(m_fixture->graphics(), 0);
    QCOMPARE(m_fixture->inkIn(area), 0);
    QVERIFY(f->getUpdateFacade()->isCanRedo());
    checkImages("undo");

    f->doRedo();
    QCOMPARE(m_fixture->graphics(), 1);
    QVERIFY(m_fixture->inkIn(area) > 100);
    // Redo brings the undone step back; it must not record a second one.
    QCOMPARE(m_fixture->doc()->getHistoryCount(), 1);
    checkImages("redo");

    // The points below run to y = 900, which fits only the 1600 by 1200 image of zoom 2. This
    // checks that live drawing and the redrawn page agree when the scale is not 1.
    f->setViewZoom(2.0f);
    m_fixture->stroke(line(QPointF(200, 700), QPointF(900, 900), 4));
    checkImages("stroke at zoom 2");
}

// The rows fix joining between known values, not at its exact limits: 20 apart joins and 200 does
// not, 1 second later joins and 5 does not. A different pen kind never joins here, however near
// and soon it is.
void TestEngine::strokeJoining_data()
{
    QTest::addColumn<QString>("pen");
    QTest::addColumn<qreal>("gap");
    QTest::addColumn<int>("secondsLater");
    QTest::addColumn<int>("graphics");
    newRow("near and soon") << "normalpen" << qreal(20) << 0 << 1;
    newRow("far") << "normalpen" << qreal(200) << 0 << 2;
    newRow("late") << "normalpen" << qreal(20) << 5 << 2;
    newRow("just in time") << "normalpen" << qreal(20) << 1 << 1;
    newRow("other pen kind") << "transpen" << qreal(20) << 0 << 2;
}

void TestEngine::strokeJoining()
{
    QFETCH(QString, pen);
    QFETCH(qreal, gap);
    QFETCH(int, secondsLater);
    QFETCH(int, graphics);
    IDrawFacade *f = m_fixture->facade;
    f->selectPen("normalpen");
    m_fixture->stroke(line(QPointF(100, 100), QPointF(200, 100), 4));
    QCOMPARE(m_fixture->graphics(), 1);
    // The second stroke happens "later": the first one's time is moved back instead of waiting.
    IPelanor *engine = m_fixture->engine();
    // The time is moved by whole seconds. With 0 the same value is written back, so those rows run
    // as if one stroke directly followed the other.
    engine->setLastCmdExeTime(engine->getLastCmdExeTime() - unsigned(secondsLater));
    // Any tool switch ends joining, so only another pen kind is selected.
    if (pen != "normalpen")
        f->selectPen(pen);
    m_fixture->stroke(line(QPointF(100, 100 + gap), QPointF(200, 100 + gap), 4));
    QCOMPARE(m_fixture->graphics(), graphics);
    // Joining merges what is on the page, not the history: even when one graphic results, each
    // stroke stays an undo step of its own.
    QCOMPARE(m_fixture->doc()->getHistoryCount(), 2);
    checkImages("joined stroke");
    f->doUndo();
    // One graphic is left in every row. If the strokes were joined, the undo shrinks the shared
    // graphic back to the first stroke; if not, it removes the second graphic.
    QCOMPARE(m_fixture->graphics(), 1);
    // Looks at a strip 6 high around the second stroke, y = 117 to 123 for a gap of 20. With a gap
    // under 10 the strip could touch the first stroke's ink at y = 100, hence the exemption, which
    // no present row needs.
    QVERIFY(m_fixture->inkIn(QRectF(100, 100 + gap - 3, 100, 6)) == 0 || gap < 10);
    checkImages("undo of the second stroke");
}

// Four pen kinds at three zooms give twelve rows, named for instance "flatpen at 1.5". The
// fractional zoom matters because positions then fall between pixels, where two ways of drawing
// are likeliest to differ.
void TestEngine::finishedStrokeDrawsAsThePage_data()
{
    QTest::addColumn<QString>("pen");
    QTest::addColumn<float>("zoom");
    for (const char *pen : {"normalpen", "transpen", "brushpen", "flatpen"}) {
        for (float zoom : {1.0f, 2.0f, 1.5f})
            addRow("%s at %.1f", pen, double(zoom)) << QString::fromLatin1(pen) << zoom;
    }
}

// The live ink of a stroke is replaced by one drawing of the finished stroke, crossing ink
// already on the page and joined to it, so that what the view shows is what the page holds.
void TestEngine::finishedStrokeDrawsAsThePage()
{
    QFETCH(QString, pen);
    QFETCH(float, zoom);
    IDrawFacade *f = m_fixture->facade;
    // Set before any ink exists, so both strokes are drawn live at this zoom and not merely
    // rescaled to it.
    f->setViewZoom(zoom);
    f->selectPen(pen);
    m_fixture->stroke({QPointF(100, 100), QPointF(140, 180), QPointF(190, 120), QPointF(260, 210)});
    checkImages("first stroke");
    // Crosses the first stroke several times. A half transparent pen such as transpen shows any
    // ink laid down twice as a denser patch, which the image comparison then catches.
    m_fixture->stroke({QPointF(90, 150), QPointF(170, 140), QPointF(230, 170), QPointF(280, 120)});
    checkImages("crossing stroke");
    // The undo has to bring back the ink that lay under the crossing stroke, not just clear the
    // area it covered.
    f->doUndo();
    checkImages("undo");
    f->doRedo();
    checkImages("redo");
}

// Notes, at the first paint of the view that shows ink at a point, what the page and the history
// held then.
class FirstInkPaint : public QObject
{
public:
    // Watches the view from construction on. The fixture is not owned and must outlive this
    // object; Qt drops the filter by itself when the object is destroyed.
    FirstInkPaint(EngineFixture *fixture, QPoint at) : m_fixture(fixture), m_at(at)
    {
        m_fixture->view->installEventFilter(this);
    }
    // Set once and never reset, so graphics and history keep the state of the first matching paint
    // even if more paints follow.
    bool seen = false;
    // Starts at -1, as history does, so that a paint that never came cannot pass for the expected
    // 0.
    int graphics = -1;
    int history = -1;

protected:
    // Runs before the view handles its own paint, so the state read here is the one about to be
    // shown. Every path returns false, which lets the view go on and paint as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (seen || watched != m_fixture->view || event->type() != QEvent::Paint
            || !static_cast<QPaintEvent *>(event)->region().contains(m_at))
            return false;
        // The point still has the background colour, so this paint does not show the ink yet and
        // the watch goes on. rgb() leaves transparency out of the comparison.
        if (m_fixture->pageImage().pixelColor(m_at).rgb() == m_fixture->page()->getBgColor().rgb())
            return false;
        seen = true;
        graphics = m_fixture->graphics();
        history = m_fixture->doc()->getHistoryCount();
        return false;
    }

private:
    EngineFixture *m_fixture;
    QPoint m_at;
};

// Only the release draws the stroke's last stretch and end point; they reach the view before the
// stroke is stored, whose cost grows with the page, and the undo step is there once the release
// is handled.
void TestEngine::strokeEndShownBeforeItIsStored()
{
    if (!shard().take())
        QSKIP("another shard's");
    if (!kRealCommands)
        QSKIP("the tests' command plug-in draws nothing on the release");
    IDrawFacade *f = m_fixture->facade;
    f->selectPen("normalpen");
    QWidget *view = m_fixture->view;
    // A hidden widget gets no paint events, so the view has to be on the screen before the watch
    // can see anything.
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    const QPoint end(300, 260);
    FirstInkPaint watch(m_fixture, end);
    f->mousePressEvent(0, QPointF(100, 100), 0);
    // Each move inks up to the middle of its last two positions: the end point waits for the release.
    for (int x = 150; x <= 300; x += 50)
        f->mouseMoveEvent(0, QPointF(x, 100), 0);
    // The last two positions are now (300,100) and (300,260), so live ink ends at their middle,
    // (300,180), well short of the end point.
    f->mouseMoveEvent(0, QPointF(end), 0);
    // Forces a full paint now. Without it the next check could pass merely because nothing had
    // been painted since the move.
    view->repaint();
    QVERIFY(!watch.seen);
    f->mouseReleaseEvent(0, QPointF(end), 0);
    // No event loop runs between the release and this check, so the paint must have happened
    // inside mouseReleaseEvent() itself.
    QVERIFY2(watch.seen, "the end point was not painted while the release was handled");
    // Both values were noted during the paint: the ink was on the screen while the document held
    // neither the graphic nor an undo step.
    QCOMPARE(watch.graphics, 0);
    QCOMPARE(watch.history, 0);
    QCOMPARE(m_fixture->graphics(), 1);
    QCOMPARE(m_fixture->doc()->getHistoryCount(), 1);
    checkImages("stroke");
    f->doUndo();
    QCOMPARE(m_fixture->graphics(), 0);
    checkImages("undo");
}

void TestEngine::failedInitKeepsNoCommand()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *f = m_fixture->facade;
    f->selectPen("normalpen");
    auto failNext = fakeProbe<void (*)()>("fake_verrick_fail_next_init");
    QVERIFY(failNext);
    // Makes the next command's start fail once. The stroke that follows still sends its press,
    // moves and release, which the engine must not pass on to the command that failed.
    failNext();
    m_fixture->stroke(line(QPointF(100, 100), QPointF(300, 100), 4));
    auto driven = fakeProbe<int (*)()>("fake_verrick_driven_after_failed_init");
    QVERIFY(driven);
    // Counts calls that reached the command after its failed start. Any value above 0 would mean
    // the engine had kept it.
    QCOMPARE(driven(), 0);
    QCOMPARE(m_fixture->graphics(), 0);
    QCOMPARE(m_fixture->doc()->getHistoryCount(), 0);
    // The next stroke starts afresh and draws.
    m_fixture->stroke(line(QPointF(100, 200), QPointF(300, 200), 4));
    QCOMPARE(m_fixture->graphics(), 1);
    QCOMPARE(m_fixture->doc()->getHistoryCount(), 1);
}

// Shows which name the engine asks the command plug-in for. Mostly it is the tool type itself, but
// "scrape-area" is asked for as "new", while the arrow and text tools ask for nothing there.
void TestEngine::drawCommandNames_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("subType");
    QTest::addColumn<QStringList>("asked");
    newRow("pen") << "pen"
                  << "brushpen" << QStringList {"pen"};
    newRow("scrape area") << "scrape-area"
                          << "scrape-area" << QStringList {"new"};
    newRow("eraser") << "erase"
                     << "erase-point" << QStringList {"erase"};
    newRow("scrape brush") << "scrape-brush"
                           << "scrape-brush" << QStringList {"scrape-brush"};
    newRow("shape") << "shape"
                    << "ellipse" << QStringList {"shape"};
    newRow("hand") << "hand"
                   << "hand" << QStringList {"hand"};
    newRow("arrow") << "arrow"
                    << "arrow" << QStringList {};
    newRow("text") << "text-input"
                   << "text" << QStringList {};
}

void TestEngine::drawCommandNames()
{
    QFETCH(QString, type);
    QFETCH(QString, subType);
    QFETCH(QStringList, asked);
    // Sets the type directly and not through the select calls, so no preset or toggle comes into
    // play.
    m_fixture->facade->setCurCmdType(type, subType);
    m_fixture->facade->mousePressEvent(0, QPointF(50, 50), 0);
    m_fixture->facade->mouseReleaseEvent(0, QPointF(60, 60), 0);
    // Also empties the list, so the check after the right click cannot see this press again.
    QCOMPARE(takeAsked(), asked);
    // A right click goes to the arrow tool whatever the tool is.
    m_fixture->facade->mousePressEvent(0, QPointF(50, 50), 1);
    m_fixture->facade->mouseReleaseEvent(0, QPointF(50, 50), 1);
    QCOMPARE(takeAsked(), QStringList());
}

void TestEngine::toolSwitchSendsCursor()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *f = m_fixture->facade;
    m_fixture->view->records.clear();
    f->selectPen("normalpen");
    f->selectPen("normalpen");
    f->selectArrow("arrow");
    // Three calls give three events of kind 8: choosing the pen that is already selected still
    // sends its cursor.
    QCOMPARE(m_fixture->view->subTypes(), (QList<int> {8, 8, 8}));
    QCOMPARE(m_fixture->view->records.last().cursor.shape(), Qt::ArrowCursor);
    QCOMPARE(m_fixture->view->cursor().shape(), Qt::ArrowCursor);
    f->selectPen("normalpen");
    // The recorded event and the widget's own cursor are both checked, which shows that the view
    // really applied what it was sent.
    QCOMPARE(m_fixture->view->records.last().cursor.hotSpot(), QPoint(4, 4));
    QCOMPARE(m_fixture->view->cursor().hotSpot(), QPoint(4, 4));
    QVERIFY(m_fixture->view->hasMouseTracking());
}

void TestEngine::toolSelection_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("subType");
    QTest::addColumn<QSize>("cursorSize");
    QTest::addColumn<QPoint>("hotSpot");
    // A default QSize is invalid, which marks the row whose cursor is a standard shape;
    // toolSelection() then checks the shape instead of pixmap size and hot spot.
    const QSize none;
    newRow("pen 1") << "pen" << 1 << "pen"
                    << "normalpen" << QSize(32, 32) << QPoint(4, 4);
    newRow("pen 5") << "pen" << 5 << "pen"
                    << "transpen" << QSize(32, 32) << QPoint(4, 4);
    newRow("pen 6") << "pen" << 6 << "pen"
                    << "brushpen" << QSize(32, 32) << QPoint(4, 4);
    newRow("pen 7") << "pen" << 7 << "pen"
                    << "flatpen" << QSize(32, 32) << QPoint(4, 4);
    newRow("texture pen") << "pen" << 9 << "pen"
                          << "Texturepen" << QSize(32, 32) << QPoint(4, 4);
    newRow("line") << "beeline" << 2 << "shape"
                   << "beeline" << QSize(32, 32) << QPoint(4, 4);
    newRow("shape") << "shape" << 7 << "shape"
                    << "hexagon" << QSize(32, 32) << QPoint(4, 4);
    newRow("eraser") << "eraser" << 2 << "erase"
                     << "erase-point" << QSize(32, 32) << QPoint(17, 14);
    newRow("area eraser") << "eraser" << 3 << "erase"
                          << "erase-rect" << QSize(32, 32) << QPoint(17, 14);
    newRow("text") << "text" << 1 << "text-input"
                   << "text" << QSize(32, 32) << QPoint(4, 4);
    newRow("stamp") << "stamp" << 2 << "sigil"
                    << "sigil" << QSize(30, 30) << QPoint(16, 18);
    newRow("fill") << "spray" << 0 << "flood"
                   << "Flood" << QSize(32, 32) << QPoint(6, 25);
    newRow("recognition") << "reco" << 0 << "shape-reco"
                          << "shape-reco" << QSize(32, 32) << QPoint(4, 4);
    // "mulitarrow" is the exact string selectArrow() takes, odd spelling included. It ends in the
    // same type and subtype as the plain arrow.
    newRow("multi select") << "mulitarrow" << 0 << "arrow"
                           << "arrow" << QSize(32, 32) << QPoint(0, 0);
    newRow("cover") << "scrape-area" << 0 << "scrape-area"
                    << "scrape-area" << QSize(32, 32) << QPoint(5, 14);
    newRow("brush") << "scrape-brush" << 0 << "scrape-brush"
                    << "scrape-brush" << QSize(30, 30) << QPoint(10, 21);
    newRow("hand") << "hand" << 0 << "hand"
                   << "hand" << none << QPoint();
}

// The call column picks the facade method, and index counts only for those that take one. A call
// name not listed in the chain goes to setCurCmdType() as both type and subtype, as the two scrape
// rows do.
void TestEngine::toolSelection()
{
    QFETCH(QString, call);
    QFETCH(int, index);
    QFETCH(QString, type);
    QFETCH(QString, subType);
    QFETCH(QSize, cursorSize);
    QFETCH(QPoint, hotSpot);
    IDrawFacade *f = m_fixture->facade;
    IUpdateFacade *u = f->getUpdateFacade();
    if (call == "pen")
        f->selectPen(index);
    else if (call == "beeline")
        f->selectBeeline(index);
    else if (call == "shape")
        f->selectShape(index);
    else if (call == "eraser")
        f->selectEraser("", index);
    else if (call == "text")
        f->selectText(index);
    else if (call == "stamp")
        f->selectStamp(index);
    else if (call == "spray")
        f->selectSpray();
    else if (call == "reco")
        f->selectRecoPen();
    else if (call == "mulitarrow")
        f->selectArrow("mulitarrow");
    else if (call == "hand")
        f->selectMovePage();
    else
        f->setCurCmdType(call, call);
    QCOMPARE(u->getCurCmdType(), type);
    QCOMPARE(u->getCurCmdSubType(), subType);
    const QCursor cursor = f->getCursor();
    if (cursorSize.isValid()) {
        QCOMPARE(cursor.pixmap().size(), cursorSize);
        QCOMPARE(cursor.hotSpot(), hotSpot);
    } else {
        QCOMPARE(cursor.shape(), Qt::OpenHandCursor);
    }
    // Type and subtype are "arrow" for both arrows, so only these two flags tell them apart.
    if (call == "mulitarrow") {
        QVERIFY(u->isSelectMultiArrow());
        QVERIFY(!u->isSelectArrow());
    }
}

void TestEngine::penPresetsByIndexAndKind()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *f = m_fixture->facade;
    IUpdateFacade *u = f->getUpdateFacade();
    IPelanor *engine = m_fixture->engine();
    tagPen pen;

    // The first choice by kind applies the kind's preset; later ones keep the engine's pen.
    f->selectPen("transpen");
    QCOMPARE(f->getSelectPenIndex(), 4);
    engine->getCurPenProp(pen);
    QCOMPARE(pen.color, QColor(255, 255, 0, 125));
    // Blue is not the preset's colour, so finding it after the second choice by kind shows that
    // the preset was not applied again.
    pen.color = Qt::blue;
    engine->setCurPenProp(pen);
    f->selectPen("transpen");
    QCOMPARE(u->getTransPenColor(), QColor(Qt::blue));

    // By index the preset replaces the engine's pen every time.
    f->selectPen(5);
    // The blue set above is gone: choosing by index has overwritten the engine's pen with the
    // preset.
    QCOMPARE(u->getTransPenColor(), QColor(0, 255, 0, 125));
    QVERIFY(u->isSelectTransPen());
    f->selectPen(1);
    QCOMPARE(u->getNormalPenColor(), QColor(255, 0, 0, 255));
    // -1 re-selects the last pen kind without touching its properties.
    f->setCurCmdType("shape", "rectangle");
    f->selectPen(-1);
    QCOMPARE(u->getCurCmdSubType(), QString("normalpen"));
    QCOMPARE(f->getSelectPenIndex(), 1);

    // Texture pens: the image path lies in the user's folder.
    f->selectPen(9);
    QCOMPARE(f->getSelectPenIndex(), 9);
    tagTexturePen texture;
    engine->getCurTexturePenProp(texture);
    QVERIFY2(texture.strTexture.startsWith(QCoreApplication::applicationDirPath() + "/Users/Guest/"),
        qPrintable(texture.strTexture));
    // An index past the texture presets changes nothing: preset 9 and the texture pen both stay
    // selected.
    f->selectPen(11);
    QCOMPARE(f->getSelectPenIndex(), 9);
    QVERIFY(u->isSelectTexturePen());
    f->selectPen("Texturepen");
    // The kind's own preset is 8, and the first choice by kind applies it although preset 9 was in
    // use just before.
    QCOMPARE(f->getSelectPenIndex(), 8);
}

void TestEngine::eraserAndShapeIndexes()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *f = m_fixture->facade;
    IUpdateFacade *u = f->getUpdateFacade();
    f->selectEraser("", -1);
    QVERIFY(u->isSelectEraser());
    QVERIFY(u->isSelectEraserNormal()); // preset 1 is the normal point eraser
    f->selectEraser("", 0);
    QVERIFY(u->isSelectEraserSmall());
    f->selectEraser("", 2);
    QVERIFY(u->isSelectEraserBig());
    f->selectShape(8);
    QVERIFY(u->isSelectRectangle());
    QVERIFY(u->isSelectShape());
    // For shapes, lines, texts and stamps too, -1 means the last or default choice; here the
    // rectangle picked by index 8 stays.
    f->selectShape(-1);
    QVERIFY(u->isSelectRectangle());
    f->selectBeeline(-1);
    QVERIFY(u->isSelectBeeline());
    // A line has the type "shape" in the engine, yet the interface counts it apart from the
    // shapes, so the two flags exclude each other.
    QVERIFY(!u->isSelectShape());
    QCOMPARE(u->getSelectBeelineIndex(), 0);
    f->selectText(-1);
    QCOMPARE(u->getSelectTextIndex(), 0);
    tagText text;
    m_fixture->engine()->getCurTextProp(text);
    QCOMPARE(text.nPointSize, 12);
    f->selectStamp(1);
    QCOMPARE(u->getSelectSigilIndex(), 1);
    // Index 3 is not remembered: the -1 that follows goes back to stamp 1.
    f->selectStamp(3);
    f->selectStamp(-1);
    QCOMPARE(u->getSelectSigilIndex(), 1);
    QVERIFY(u->isSelectSigil());
}

void TestEngine::toggles()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *f = m_fixture->facade;
    IUpdateFacade *u = f->getUpdateFacade();
    // Selecting the hand or the magnifier a second time switches it off and ends in the arrow
    // tool.
    f->selectMovePage();
    QVERIFY(u->isRunMovePage());
    f->selectMovePage();
    QVERIFY(u->isSelectArrow());
    f->selectMagnifier();
    QVERIFY(u->isRunMagnifier());
    f->selectMagnifier();
    QVERIFY(u->isSelectArrow());
}

// Both sides of each limit are covered: 1 to 50 is small, 51 to 100 normal and 101 to 200 big. The
// sizes 0 and 201 have no class, and their empty text makes all three comparisons expect false.
void TestEngine::eraserSizeClasses_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("sizeClass");
    newRow("0") << 0 << "";
    newRow("1") << 1 << "small";
    newRow("50") << 50 << "small";
    newRow("51") << 51 << "normal";
    newRow("100") << 100 << "normal";
    newRow("101") << 101 << "big";
    newRow("200") << 200 << "big";
    newRow("201") << 201 << "";
}

void TestEngine::eraserSizeClasses()
{
    QFETCH(int, size);
    QFETCH(QString, sizeClass);
    IUpdateFacade *u = m_fixture->facade->getUpdateFacade();
    tagEraser eraser;
    eraser.nSize = size;
    // The size goes straight to the engine, because choosing an eraser preset would bring its own
    // size along.
    m_fixture->engine()->setCurEraserProp(eraser);
    m_fixture->facade->setCurCmdType("erase", "erase-point");
    QCOMPARE(u->isSelectEraserSmall(), sizeClass == "small");
    QCOMPARE(u->isSelectEraserNormal(), sizeClass == "normal");
    QCOMPARE(u->isSelectEraserBig(), sizeClass == "big");
    // The classes belong to the point eraser only.
    m_fixture->facade->setCurCmdType("erase", "erase-rect");
    QVERIFY(!u->isSelectEraserSmall() && !u->isSelectEraserNormal() && !u->isSelectEraserBig());
    QVERIFY(u->isSelectEraserRect());
}

void TestEngine::adjustBgColor_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("contrast");
    newRow("dark") << QColor(20, 20, 60) << QColor(255, 255, 255, 255);
    // A grey with equal parts has that same value as its luminance, whatever the weights. 125
    // still counts as dark and gets white ink.
    newRow("luminance 125") << QColor(125, 125, 125) << QColor(255, 255, 255, 255);
    newRow("white") << QColor(255, 255, 255) << QColor(0, 0, 0, 255);
}

void TestEngine::adjustBgColor()
{
    // QFETCH needs a current row, so a shard that got none of this table has to leave before the
    // first one.
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QColor, background);
    QFETCH(QColor, contrast);
    IDrawFacade *f = m_fixture->facade;
    IUpdateFacade *u = f->getUpdateFacade();
    IOptionsMgr *options = f->getOptionsMgr();
    f->selectPen("normalpen");
    // The pens start in the colour opposite to the expected one; for the dark rows they start
    // black and must turn white. Otherwise an adjustment that did nothing would pass.
    const QColor opposite = contrast == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    tagPen pen;
    pen.color = opposite;
    pen.fWidth = 3;
    f->setSpecialPenProp("normalpen", pen);
    f->setSpecialPenProp("brushpen", pen);
    f->onAdjustBgColor(background);
    QCOMPARE(u->getNormalPenColor(), contrast);
    QCOMPARE(u->getBrushPenColor(), contrast);
    QCOMPARE(u->getCurPenColor(), contrast); // the normal pen tool answers its stored colour
    // Preset 0 takes the contrast colour for this run only; preset 3 is never touched.
    QCOMPARE(options->getPenOptions()->getPreset(0)->pen.color, contrast);
    QCOMPARE(options->getPenOptions()->getPreset(3)->pen.color, QColor(0, 0, 255, 255));
    // Nothing was stored: a fresh options manager still reads the black default.
    EngineFixture other;
    QString error;
    QVERIFY2(other.open(&error), qPrintable(error));
    QCOMPARE(other.facade->getOptionsMgr()->getPenOptions()->getPreset(0)->pen.color, QColor(0, 0, 0, 255));
}

void TestEngine::removeDocStaysInsideTempRoot()
{
    if (!shard().take())
        QSKIP("another shard's");
    // Stands for a folder of the user's that removeDoc() must refuse, since it does not lie in the
    // temporary root.
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    QFile keep(outside.filePath("keep.txt"));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();
    m_fixture->facade->removeDoc(outside.path());
    QVERIFY(QFile::exists(outside.filePath("keep.txt")));

    const QString root = karveloTempRoot();
    // The root already ends in a slash, so names are appended to it directly. mkpath() makes the
    // parent folders as well.
    QDir(root).mkpath("old-work/sub");
    QFile inside(root + "old-work/sub/page.xml");
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.close();
    // The link leads out of the root: the removal has to delete the link itself and must not
    // follow it to the file.
    QVERIFY(QFile::link(outside.filePath("keep.txt"), root + "old-work/link"));
    m_fixture->facade->removeDoc(root + "old-work");
    QVERIFY(!QDir(root + "old-work").exists());
    QVERIFY(QFile::exists(outside.filePath("keep.txt")));

    // Clearing the working folders empties the root and keeps it.
    QDir(root).mkpath("left-over/sub");
    QFile stray(root + "stray.tmp");
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    m_fixture->facade->clearTempDir();
    QVERIFY(QDir(root).exists());
    QVERIFY(!QDir(root + "left-over").exists());
    QVERIFY(!QFile::exists(root + "stray.tmp"));
}

// A child run without one plug-in: start-up, a new document and a stroke must not crash.
static int runProbe()
{
    EngineFixture fixture;
    QString error;
    const bool opened = fixture.open(&error);
    printf("initialize=%d\n", int(opened));
    if (opened) {
        fixture.facade->selectPen("normalpen");
        // The result may be -1, as without Folvane. The stroke, undo and redo run all the same,
        // because surviving them without a document is part of what is tested.
        const int result = fixture.facade->newFile(QSize(400, 300));
        fixture.stroke(line(QPointF(10, 10), QPointF(100, 100), 4));
        fixture.facade->doUndo();
        fixture.facade->doRedo();
        printf("newFile=%d stroke done\n", result);
    }
    // Output to a pipe is held in a buffer; flushing here gets the lines to the parent before the
    // fixture is torn down.
    fflush(stdout);
    return 0;
}

int main(int argc, char **argv)
{
    // Plug-ins to be put into the application folder. The command plug-in is handled apart,
    // because it has to appear there under the name Verrick.so.
    QStringList plugins {"Pelanor", "Sombrix", "Folvane", "Packrell", "Options"};
    if (!kRealCommands)
        plugins.append("karvelo_test_fakeverrick");
    const QString missing = qEnvironmentVariable(kProbeVariable);
    plugins.removeAll(missing == "Verrick" ? QStringLiteral("karvelo_test_fakeverrick") : missing);
    int exitCode = 0;
    // True means that the run is already complete and exitCode holds its result. Only on false
    // does this process go on to prepare Verrick.so and run the tests.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, plugins))
        return exitCode;
    const QString folder = PrivateAppFolder::folder();
    // If the program's plug-in has not been built, the copy fails without a message; init() then
    // gets no pen command and skips each case.
    if (kRealCommands)
        QFile::copy(QStringLiteral(KARVELO_BIN_DIR "/Verrick.so"), folder + "/Verrick.so");
    else if (QFile::exists(folder + "/karvelo_test_fakeverrick.so"))
        QFile::copy(folder + "/karvelo_test_fakeverrick.so", folder + "/Verrick.so");
    // Created after Verrick.so is in place and before either road below, since the probe needs an
    // application for its widgets just as the tests do.
    QApplication app(argc, argv);
    if (!missing.isEmpty())
        return runProbe();
    TestEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engine.moc"
