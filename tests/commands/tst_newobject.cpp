// The new-object command against real pages and objects: pen strokes joined by place, time and
// pen kind (with a clock the test drives), undo and redo of joined and added objects, and the
// flood fill's line file.

#include "commandfixture.h"
#include "fillblockfile.h"
#include "pagedeleter.h"
#include "pathguard.h"
#include "privateappfolder.h"
#include "qcmdparam.h"
#include "qdrawcommandnew.h"
#include "temproot.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// A plain global, because the clock handed to the command class is a bare function that can carry
// no state of its own. Tests set it before a stroke, and the stroke then gets that time.
unsigned int g_now = 0;
unsigned int testClock()
{
    return g_now;
}

using Strokes = QList<QList<QPointF>>;

// The count is what request 86 returns. The list it fills is dropped here, and tests that compare
// points make the request themselves. A null object gives -1, so a comparison with an expected
// count fails instead of crashing.
int strokesOf(IGraphicBase *g)
{
    Strokes strokes;
    return g ? g->invoke(86, &strokes, 0) : -1;
}

using PagePtr = std::unique_ptr<QDrawPage, PageDeleter>;
} // namespace

// Tests share the loaded fixture but get a fresh page and engine from init(). A command that a
// test keeps goes into m_commands and is released by cleanup(). One that failed to execute is
// released on the spot and must stay out of that list, or it would be released twice.
class TestNewObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void joining_data();
    void joining();
    void undoRemovesOnlyTheLastStroke();
    void undoAndRedoOfAnAddedShape();
    void redoOfAJoinedStrokeWhoseObjectIsGone();
    void beelineTakesTheLinePen();
    void unknownTypeFailsExecute();
    void recordRoundTrip();
    void editPointRequestTakesAnIntegerPoint();
    void floodWritesRegistersAndRemovesItsLineFile();
    void floodLineFileOutlivesAnotherClose();
    void floodFailsWhenNotRegistered_data();
    void floodFailsWhenNotRegistered();

private:
    // Draws a stroke of `kind` through the points and executes it; the command, or null when
    // execute failed (then it is released).
    QDrawCommandNew *stroke(const QString &kind, const QList<QPointF> &points);
    // Prepares a fill at the point but, unlike stroke(), neither executes nor lists it: the caller
    // appends the command to m_commands or releases it.
    QDrawCommandNew *flood(QPoint at);
    void releaseCommands();

    // Declared first and so destroyed last, after the page and the engine made with it.
    CommandFixture m_fixture;
    PagePtr m_page;
    std::unique_ptr<TestEngine> m_engine;
    QList<QDrawCommandNew *> m_commands;
};

void TestNewObject::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
    // The clock is set on the class, not on one command, so this single call covers the commands
    // of all the tests below.
    QDrawCommandNew::setClock(&testClock);
}

void TestNewObject::init()
{
    m_page.reset(newPage());
    m_engine.reset(m_fixture.newEngine(m_page.get(), nullptr));
    m_engine->m_pen.fWidth = 3;
    m_engine->m_pen.color = Qt::red;
    // Tests move the clock on, so it starts again from the same second for the next one.
    g_now = 1000;
}

void TestNewObject::cleanup()
{
    // Commands are released while their page and engine still exist. The engine was given a bare
    // pointer to the page, which m_page owns.
    releaseCommands();
    m_page.reset();
    m_engine.reset();
}

void TestNewObject::releaseCommands()
{
    for (QDrawCommandNew *c : std::as_const(m_commands))
        c->release();
    // The pointers are dropped once released, so a second call finds nothing to release.
    m_commands.clear();
}

// Plays the life of a pen command: init, press at the first point, a move for each later one,
// release at the last, execute. The last point is thus handed over twice, as a move and as the
// release. The list must not be empty; with a single point there are no moves, and press and
// release coincide.
QDrawCommandNew *TestNewObject::stroke(const QString &kind, const QList<QPointF> &points)
{
    auto *cmd = new QDrawCommandNew;
    QCmdParam param(m_engine.get());
    param.m_strType = QStringLiteral("pen");
    param.m_strSubType = kind;
    cmd->init(param);
    cmd->mousePress(points.first());
    for (int i = 1; i < points.size(); ++i)
        cmd->mouseMove(points.at(i));
    cmd->mouseRelease(points.last());
    // Mode 0 is the first execution; the tests pass 2 for a redo.
    if (!cmd->execute(m_engine.get(), nullptr, 0)) {
        cmd->release();
        return nullptr;
    }
    m_commands.append(cmd);
    return cmd;
}

// The first stroke ends at (100, 40) and the second starts at (100 + offset, 40), so offset is the
// gap between them. One object means that the strokes were joined, two that the second became an
// object of its own.
void TestNewObject::joining_data()
{
    QTest::addColumn<float>("distance"); // drawing metric 2
    QTest::addColumn<float>("seconds"); // drawing metric 3
    QTest::addColumn<QString>("secondKind");
    QTest::addColumn<qreal>("offset"); // of the second stroke, to the right
    QTest::addColumn<uint>("firstTime");
    QTest::addColumn<uint>("secondTime");
    QTest::addColumn<int>("objects");

    QTest::newRow("close in place and time") << 50.f << 3.f << "normalpen" << 40.0 << 1000u << 1001u << 1;
    QTest::newRow("another pen kind") << 50.f << 3.f << "transpen" << 40.0 << 1000u << 1001u << 2;
    // The limit itself is already too late: 1003 - 1000 = 3 with a metric of 3 does not join.
    QTest::newRow("three seconds later") << 50.f << 3.f << "normalpen" << 40.0 << 1000u << 1003u << 2;
    // A metric of 0 switches its check off: here 4000 seconds pass and the strokes still join.
    QTest::newRow("time metric off") << 50.f << 0.f << "normalpen" << 40.0 << 1000u << 5000u << 1;
    QTest::newRow("too far") << 50.f << 3.f << "normalpen" << 300.0 << 1000u << 1001u << 2;
    // The same gap of 300 as in the row above, but with distance 0 it no longer keeps the strokes
    // apart.
    QTest::newRow("distance metric off") << 0.f << 3.f << "normalpen" << 300.0 << 1000u << 1001u << 1;
    QTest::newRow("both metrics off") << 0.f << 0.f << "normalpen" << 600.0 << 1000u << 80000u << 1;
    // The clock falls from 86399, the last second of a day, to 0. With the time check on, the
    // strokes stay apart although one second has passed; the next row shows that the same fall
    // does not matter with the check off.
    QTest::newRow("across midnight") << 50.f << 3.f << "normalpen" << 40.0 << 86399u << 0u << 2;
    QTest::newRow("across midnight, time off") << 50.f << 0.f << "normalpen" << 40.0 << 86399u << 0u << 1;
    QTest::newRow("brush pen after a normal pen") << 50.f << 3.f << "brushpen" << 40.0 << 1000u << 1001u << 2;
}

void TestNewObject::joining()
{
    QFETCH(float, distance);
    QFETCH(float, seconds);
    QFETCH(QString, secondKind);
    QFETCH(qreal, offset);
    QFETCH(uint, firstTime);
    QFETCH(uint, secondTime);
    QFETCH(int, objects);

    m_engine->m_metrics[2] = distance;
    m_engine->m_metrics[3] = seconds;
    g_now = firstTime;
    QVERIFY(stroke("normalpen", {{10, 10}, {60, 30}, {100, 40}}));
    g_now = secondTime;
    // Both strokes meet the gap at height 40, so it is purely horizontal: an offset of 40 starts
    // the second stroke at (140, 40), inside the distance of 50.
    const QList<QPointF> second {{100 + offset, 40}, {140 + offset, 60}, {180 + offset, 70}};
    QVERIFY(stroke(secondKind, second));
    QCOMPARE(m_page->getGraphicsCount(), objects);
    // The time is noted for a joined stroke as well as for a separate one, so the next stroke is
    // measured from the latest.
    QCOMPARE(m_engine->getLastCmdExeTime(), secondTime);
    if (objects == 1)
        QCOMPARE(strokesOf(m_page->getGraphic(idsOf(m_page.get()).first())), 2);
}

void TestNewObject::undoRemovesOnlyTheLastStroke()
{
    // Three strokes a second apart, with gaps of 10 and 5 between the end of one and the start of
    // the next, so they all land in one object.
    QDrawCommandNew *a = stroke("normalpen", {{10, 10}, {50, 20}});
    g_now += 1;
    QDrawCommandNew *b = stroke("normalpen", {{60, 20}, {90, 30}});
    g_now += 1;
    QDrawCommandNew *c = stroke("normalpen", {{95, 30}, {120, 50}});
    QVERIFY(a && b && c);
    QCOMPARE(m_page->getGraphicsCount(), 1);
    IGraphicBase *object = m_page->getGraphic(idsOf(m_page.get()).first());
    QCOMPARE(strokesOf(object), 3);
    Strokes before;
    object->invoke(86, &before, 0);

    QVERIFY(c->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_page->getGraphicsCount(), 1);
    QCOMPARE(strokesOf(object), 2);
    Strokes afterUndo;
    object->invoke(86, &afterUndo, 0);
    // Compares the points and not just the count: undo must take off the third stroke and leave
    // the first two as they were.
    QCOMPARE(afterUndo, before.mid(0, 2));

    QVERIFY(c->execute(m_engine.get(), nullptr, 2));
    Strokes afterRedo;
    object->invoke(86, &afterRedo, 0);
    QCOMPARE(afterRedo, before);
    // After the redo the command must refer to the object on the page, not to a separate one made
    // for its own stroke.
    QCOMPARE(c->graphic()->getGraphicID(), object->getGraphicID());

    // Undo of the first command takes the object it added off the page.
    QVERIFY(c->unexecute(m_engine.get(), nullptr, 0));
    // Undo runs in the reverse order of execution. The first two calls take strokes off the shared
    // object; the last takes the object itself.
    QVERIFY(b->unexecute(m_engine.get(), nullptr, 0));
    QVERIFY(a->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_page->getGraphicsCount(), 0);
}

void TestNewObject::undoAndRedoOfAnAddedShape()
{
    // An object that was there before, so that undo can be seen to remove the command's own object
    // and no other.
    IGraphicBase *other = m_fixture.rectangle(QPointF(300, 300), QPointF(350, 350));
    m_page->addGraphic(other, true, false);

    auto *cmd = new QDrawCommandNew;
    m_commands.append(cmd);
    QCmdParam param(m_engine.get());
    param.m_strType = QStringLiteral("shape");
    param.m_strSubType = QStringLiteral("rectangle");
    QVERIFY(cmd->init(param));
    cmd->mousePress(QPointF(10, 10));
    cmd->mouseMove(QPointF(60, 50));
    cmd->mouseRelease(QPointF(80, 70));
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    const QList<int> ids = idsOf(m_page.get());
    QCOMPARE(ids.size(), 2);
    QCOMPARE(m_engine->getCurGraphic(), m_page->getGraphic(ids.last()));
    // The bound is rounded to whole pixels by toRect() before the comparison, so the update
    // rectangle has integer edges.
    QCOMPARE(cmd->getUpdateRect(), QRectF(cmd->graphic()->getGraphicBound().toRect()));

    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(idsOf(m_page.get()), ids.mid(0, 1));
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    // Redo brings the shape back under its old id and in its old place after the other object.
    QCOMPARE(idsOf(m_page.get()), ids);
}

void TestNewObject::redoOfAJoinedStrokeWhoseObjectIsGone()
{
    QVERIFY(stroke("normalpen", {{10, 10}, {50, 20}}));
    g_now += 1;
    QDrawCommandNew *joined = stroke("normalpen", {{55, 20}, {90, 30}});
    QVERIFY(joined);
    const int id = idsOf(m_page.get()).first();
    QVERIFY(joined->unexecute(m_engine.get(), nullptr, 0));
    // The page hands the removed object back to the caller, who has to release it. The joined
    // command is undone at this point, so the object held only the first stroke.
    m_page->removeGraphic(id)->release();
    // The stroke comes back alone, as an object of its own under the same id.
    QVERIFY(joined->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(idsOf(m_page.get()), QList<int> {id});
    QCOMPARE(strokesOf(m_page->getGraphic(id)), 1);
    // This time undo has to take the whole object away, since the redo made it an object of its
    // own and there is no other stroke to leave behind.
    QVERIFY(joined->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_page->getGraphicsCount(), 0);
}

void TestNewObject::beelineTakesTheLinePen()
{
    // The two widths differ, so the 7 read below can only come from the line pen and not from the
    // shape pen.
    m_engine->m_beeline.fWidth = 7;
    m_engine->m_shap.pen.fWidth = 2;
    m_engine->m_shap.brush.bFill = true;
    auto *cmd = new QDrawCommandNew;
    m_commands.append(cmd);
    QCmdParam param(m_engine.get());
    param.m_strType = QStringLiteral("shape");
    param.m_strSubType = QStringLiteral("beeline");
    cmd->init(param);
    QCOMPARE(cmd->graphic()->getPenWidth(), 7.0f);
}

void TestNewObject::unknownTypeFailsExecute()
{
    auto *cmd = new QDrawCommandNew;
    QCmdParam param(m_engine.get());
    param.m_strType = QStringLiteral("pen");
    param.m_strSubType = QStringLiteral("nosuchpen");
    // An unknown pen kind passes init(); the refusal comes only from execute(), so callers have to
    // check that result.
    QVERIFY(cmd->init(param));
    cmd->mousePress(QPointF(1, 1));
    cmd->mouseRelease(QPointF(20, 20));
    QVERIFY(!cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(cmd->invoke(103, nullptr, 0), 0);
    cmd->release();
    QCOMPARE(m_page->getGraphicsCount(), 0);
}

void TestNewObject::recordRoundTrip()
{
    QVERIFY(stroke("normalpen", {{10, 10}, {50, 20}}));
    // The copy is taken after execution, so it already knows the id of the object that it added.
    QDrawCommandNew *copy = static_cast<QDrawCommandNew *>(m_commands.first()->clone());
    m_commands.append(copy);
    // The copy for a cloned page keeps the id and undoes there as the original does here.
    PagePtr other(static_cast<QDrawPage *>(m_page->clone()));
    TestEngine engine;
    engine.m_pPage = other.get();
    QCOMPARE(other->getGraphicsCount(), 1);
    // The page comes from the engine passed in, not from the one that the command was made with:
    // the object goes from the cloned page while the original page keeps its own.
    QVERIFY(copy->unexecute(&engine, nullptr, 0));
    QCOMPARE(other->getGraphicsCount(), 0);
    QCOMPARE(m_page->getGraphicsCount(), 1);
}

void TestNewObject::editPointRequestTakesAnIntegerPoint()
{
    auto *cmd = new QDrawCommandNew;
    m_commands.append(cmd);
    QCmdParam param(m_engine.get());
    param.m_strType = QStringLiteral("shape");
    param.m_strSubType = QStringLiteral("beeline");
    cmd->init(param);
    cmd->mousePress(QPointF(10, 10));
    cmd->mouseRelease(QPointF(100, 10));
    // Shape recognition hands integer points; the line's end lands exactly there.
    const QPoint end(150, 80);
    // The request takes an untyped pointer, so the compiler cannot check the point type: the data
    // must be a QPoint, not a QPointF. The const_cast only fits the parameter.
    QCOMPARE(cmd->invoke(0x53, const_cast<QPoint *>(&end), 1), 0);
    const QRectF bound = cmd->graphic()->getGraphicBound();
    // The line first ended at (100, 10), so its bound could not reach down to 79. The check is one
    // pixel short of the end because the bound need not include its outer edge.
    QVERIFY2(bound.contains(QPointF(149, 79)),
        qPrintable(QStringLiteral("%1 %2 %3 %4").arg(bound.x()).arg(bound.y()).arg(bound.width()).arg(bound.height())));
}

QDrawCommandNew *TestNewObject::flood(QPoint at)
{
    // A black frame whose inside is 5 rows of 19 pixels.
    QPixmap page(400, 300);
    // A new pixmap has undefined contents until it is filled.
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is copied into the engine's two
        // images.
        QPainter painter(&page);
        painter.setPen(Qt::black);
        // An outline drawn for a width of 20 and a height of 6 covers x 10 to 30 and y 10 to 16,
        // which leaves x 11 to 29 and y 11 to 15 inside: 19 by 5 pixels.
        painter.drawRect(QRect(10, 10, 20, 6));
    }
    *m_engine->getImage() = page;
    *m_engine->getImageEx() = page;
    m_engine->m_flood.bFill = true;
    m_engine->m_flood.fillColor = Qt::green;
    auto *cmd = new QDrawCommandNew;
    QCmdParam param(m_engine.get());
    param.m_strType = QStringLiteral("flood");
    param.m_strSubType = QStringLiteral("Flood");
    cmd->init(param);
    cmd->mousePress(at);
    cmd->mouseRelease(at);
    return cmd;
}

void TestNewObject::floodWritesRegistersAndRemovesItsLineFile()
{
    QTemporaryDir copies;
    m_engine->m_strCopyFolder = copies.path();
    QDrawCommandNew *cmd = flood(QPoint(15, 12));
    m_commands.append(cmd);
    QVector<QLine> lines;
    cmd->graphic()->invoke(89, &lines, 0);
    // One line for each of the five rows inside the frame, known before execute() is called.
    QCOMPARE(lines.size(), 5);

    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_page->getGraphicsCount(), 1);
    QCOMPARE(m_engine->m_nRegistered, 1);
    const QString source = m_engine->m_listRegisteredSources.first();
    // Noted by the engine at registration. The file must exist at that moment, although it is gone
    // by the time execute() returns.
    QVERIFY(m_engine->m_listSourceExisted.first());
    QCOMPARE(QFileInfo(source).fileName(), QStringLiteral("flood.fil"));
    // Its own folder under the private root, gone afterwards with the file.
    QVERIFY(PathGuard::isInside(karveloTempRoot(), source));
    QVERIFY(QFileInfo(source).absolutePath() != QDir(karveloTempRoot()).absolutePath());
    QVERIFY(!QFileInfo::exists(source));
    QVERIFY(!QFileInfo::exists(QFileInfo(source).absolutePath()));

    QFile copy(QDir(copies.path()).filePath("flood1.fil"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QByteArray bytes = copy.readAll();
    // 16 bytes of header, 4 of line count and 16 for each of the 5 lines: 16 + 4 + 80 = 100.
    QCOMPARE(bytes.size(), 100);
    // The literal is split after the zero byte because a digit right behind it would be read as
    // part of the octal escape. The length is given because the text contains zero bytes.
    QCOMPARE(bytes.left(16),
        QByteArray("RX\0X11\0"
                   "1\0\0\0\0\x0c\0\0\0",
            16));
    QCOMPARE(bytes.mid(16, 4), QByteArray("\0\0\0\x05", 4));
    QCOMPARE(bytes, FillBlockFile::encode(lines));

    // Redo writes and registers the file again: a second copy.
    QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(m_page->getGraphicsCount(), 0);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(m_engine->m_nRegistered, 2);
    QVERIFY(QFileInfo::exists(QDir(copies.path()).filePath("flood2.fil")));
    QVERIFY(!QFileInfo::exists(m_engine->m_listRegisteredSources.last()));
}

// Another window's close clears the working root of what nobody holds, while this one's fill
// hands its line file to the document: the file is there all the same.
void TestNewObject::floodLineFileOutlivesAnotherClose()
{
    QTemporaryDir copies;
    m_engine->m_strCopyFolder = copies.path();
    // Stays -1 if the hook is not called, so the check for 0 below also proves that the sweep ran.
    int swept = -1;
    // Runs this same program again as a second process, which main() turns into the sweep. It has
    // to be another process, as the sweep spares what a running program holds.
    m_engine->m_beforeRegistration
        = [&swept] { swept = QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--sweep")}); };
    QDrawCommandNew *cmd = flood(QPoint(15, 12));
    m_commands.append(cmd);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    // The hook refers to a local variable, so it is taken out before the test returns.
    m_engine->m_beforeRegistration = nullptr;
    QCOMPARE(swept, 0);
    QVERIFY(m_engine->m_listSourceExisted.first());
    QCOMPARE(QFileInfo(QDir(copies.path()).filePath("flood1.fil")).size(), 100);
}

void TestNewObject::floodFailsWhenNotRegistered_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("copyFolder");
    QTest::addColumn<int>("registration");
    QTest::newRow("document refuses the file") << true << true << int(TestEngine::Registration::Copy);
    QTest::newRow("no stored path") << false << false << int(TestEngine::Registration::Copy);
    QTest::newRow("stored path names no file") << false << true << int(TestEngine::Registration::NoFile);
    QTest::newRow("stored copy is empty") << false << true << int(TestEngine::Registration::EmptyFile);
}

// In all the rows the file is written and offered once, and only then does the registration go
// wrong. The command must fail, add nothing to the page and still remove its temporary file.
void TestNewObject::floodFailsWhenNotRegistered()
{
    QFETCH(bool, refuse);
    QFETCH(bool, copyFolder);
    QFETCH(int, registration);
    QTemporaryDir copies;
    m_engine->m_bRefuseRegistration = refuse;
    m_engine->m_registration = TestEngine::Registration(registration);
    if (copyFolder)
        m_engine->m_strCopyFolder = copies.path();
    QDrawCommandNew *cmd = flood(QPoint(15, 12));
    QVERIFY(!cmd->execute(m_engine.get(), nullptr, 0));
    cmd->release();
    QCOMPARE(m_page->getGraphicsCount(), 0);
    QCOMPARE(m_engine->m_nRegistered, 1);
    QVERIFY(!QFileInfo::exists(m_engine->m_listRegisteredSources.first()));

    // Fewer than 5 lines: no file at all.
    m_engine->m_bRefuseRegistration = false;
    // The engine is set back to accept files, so the refusal below can only come from the fill.
    // The point (500, 500) lies outside the 400 by 300 page, and the count stays at 1 because
    // nothing was offered.
    m_engine->m_registration = TestEngine::Registration::Copy;
    m_engine->m_strCopyFolder = copies.path();
    QDrawCommandNew *tiny = flood(QPoint(500, 500));
    QVERIFY(!tiny->execute(m_engine.get(), nullptr, 0));
    tiny->release();
    QCOMPARE(m_engine->m_nRegistered, 1);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // True means that the run is already settled and exitCode holds its result, so nothing more
    // may be started here.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix"}))
        return exitCode;
    QGuiApplication app(argc, argv);
    // Another window's clean-up of the working root: whatever no running program holds goes.
    if (argc > 1 && qstrcmp(argv[1], "--sweep") == 0) {
        const QString root = karveloTempRoot();
        const QStringList entries = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Root and entry are joined without a separator, so the root's path has to end in one.
        for (const QString &entry : entries)
            KarveloWorkingFolder::removeIfFree(root, root + entry);
        return 0;
    }
    TestNewObject test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_newobject.moc"
