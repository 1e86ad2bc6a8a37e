// The timed auto-save of the current page, written by a worker thread: the files equal those a
// write on the GUI thread makes, edits made meanwhile stay, the document can be closed or
// replaced while a write runs, and a write held back by the pen is made once it is lifted.
#include "filesfixture.h"
#include "shardrows.h"

#include <QRegularExpression>
#include <QTest>

using namespace FilesFixture;

class TestAutoSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sameFilesAsWriteOnGuiThread_data();
    void sameFilesAsWriteOnGuiThread();
    void editDuringWriteStays();
    void documentReplacedDuringWrite_data();
    void documentReplacedDuringWrite();
    void penDownWriteMadeOnLift();
    void workingFoldersClearedAfterWrite();
    void failedWriteIsToldAndMadeAgain();

private:
    QString pageFile() const;
    QString recordFile() const;
    // Strokes of the current tool across the page, each through the engine (and so recorded),
    // of `points` positions each.
    void drawStrokes(int count, qreal shift = 0, int points = 12);

    EngineFixture *m_fixture = nullptr;
};

void TestAutoSave::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestAutoSave::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

QString TestAutoSave::pageFile() const
{
    return m_fixture->facade->getDocPath() + QString("/page%1.svg").arg(m_fixture->page()->getPageId());
}

QString TestAutoSave::recordFile() const
{
    return m_fixture->facade->getDocPath() + QString("/page%1.osrec").arg(m_fixture->page()->getPageId());
}

void TestAutoSave::drawStrokes(int count, qreal shift, int points)
{
    for (int i = 0; i < count; ++i) {
        const qreal y = 20 + shift + (i * 7) % 540;
        m_fixture->stroke(line(QPointF(20 + i % 50, y), QPointF(700 - i % 40, y + 30), points));
    }
}

void TestAutoSave::sameFilesAsWriteOnGuiThread_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("tool");
    newRow("pen") << "pen"
                  << "normalpen";
    newRow("texture pen") << "pen"
                          << "Texturepen";
    newRow("rectangle") << "shape"
                        << "rectangle";
}

// The same page written by the GUI thread and by the worker gives the same bytes, content and
// record both.
void TestAutoSave::sameFilesAsWriteOnGuiThread()
{
    QFETCH(QString, type);
    QFETCH(QString, tool);
    IDrawFacade *facade = m_fixture->facade;
    facade->setCurCmdType(type, tool);
    // A shape is made by its press and release; the moves between only repaint it.
    const int points = type == QLatin1String("shape") ? 2 : 12;
    drawStrokes(3, 0, points);
    QVERIFY(facade->saveDocFile());
    const QByteArray olderPage = fileBytes(pageFile());
    const QByteArray olderRecord = fileBytes(recordFile());
    drawStrokes(20, 5, points);
    QVERIFY(facade->saveDocFile());
    const QByteArray page = fileBytes(pageFile());
    const QByteArray record = fileBytes(recordFile());
    QVERIFY(page != olderPage);
    QVERIFY(record != olderRecord);

    // Back to the older files; the worker writes the page as it is now.
    QVERIFY(writeBytes(pageFile(), olderPage));
    QVERIFY(writeBytes(recordFile(), olderRecord));
    QVERIFY(m_fixture->page()->isModify());
    QVERIFY(facade->autoSaveDocFile());
    QTRY_COMPARE(fileBytes(recordFile()), record);
    QCOMPARE(fileBytes(pageFile()), page);
}

// A stroke drawn while the worker writes is kept in the page, which stays modified; the write
// has the page as it was when it began, and the next write has the stroke.
void TestAutoSave::editDuringWriteStays()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *facade = m_fixture->facade;
    facade->selectPen(QStringLiteral("normalpen"));
    const QByteArray empty = fileBytes(pageFile());
    drawStrokes(300);
    QVERIFY(facade->saveDocFile());
    const QByteArray drawn = fileBytes(pageFile());
    QVERIFY(writeBytes(pageFile(), empty));
    QVERIFY(facade->autoSaveDocFile());
    facade->setCurCmdType("shape", "rectangle");
    drawStrokes(1, 3);
    QTRY_COMPARE(fileBytes(pageFile()), drawn);
    // This write waits for the worker's to end, and has the rectangle.
    QVERIFY(facade->saveDocFile());
    QVERIFY(fileBytes(pageFile()).size() > drawn.size());
    QVERIFY(m_fixture->page()->isModify());
}

void TestAutoSave::documentReplacedDuringWrite_data()
{
    QTest::addColumn<int>("action");
    newRow("close") << 0;
    newRow("new document") << 1;
    newRow("save as package") << 2;
}

// Closing, replacing or saving the document while the worker writes waits for the write: nothing
// of the working folder is freed or zipped under it, and the package saved has the page whole.
void TestAutoSave::documentReplacedDuringWrite()
{
    QFETCH(int, action);
    IDrawFacade *facade = m_fixture->facade;
    // Shapes each stay an object of their own: a page whose write takes a while. A press and a
    // release make each one; every move between would repaint the whole page for nothing here.
    facade->setCurCmdType("shape", "rectangle");
    drawStrokes(120, 0, 2);
    const int drawn = m_fixture->graphics();
    QVERIFY(drawn > 0);
    QVERIFY(facade->autoSaveDocFile());
    if (action == 0) {
        m_fixture->close();
        return;
    }
    if (action == 1) {
        QCOMPARE(facade->newFile(QSize(800, 600)), 0);
        QCOMPARE(m_fixture->graphics(), 0);
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("lesson.kvd");
    QCOMPARE(facade->saveFile(path, true, nullptr), 0);
    QVERIFY(facade->openFile(path, true, nullptr));
    QCOMPARE(m_fixture->graphics(), drawn);
}

// A write that the timer asks for while the pen is down is made as soon as the pen is lifted,
// with the stroke just drawn.
void TestAutoSave::penDownWriteMadeOnLift()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *facade = m_fixture->facade;
    facade->selectPen(QStringLiteral("normalpen"));
    drawStrokes(2);
    const QByteArray before = fileBytes(pageFile());
    facade->mousePressEvent(0, QPointF(400, 400), 0);
    facade->mouseMoveEvent(0, QPointF(450, 420), 0);
    QVERIFY(facade->autoSaveDocFile());
    QCOMPARE(fileBytes(pageFile()), before);
    facade->mouseReleaseEvent(0, QPointF(460, 430), 0);
    QTRY_VERIFY(fileBytes(pageFile()) != before);
    const QByteArray written = fileBytes(pageFile());
    // Nothing changed since: a write on the GUI thread gives the same file.
    QVERIFY(facade->saveDocFile());
    QCOMPARE(fileBytes(pageFile()), written);
}

// Closing the program clears the working folders while a write may still run: the write ends
// first, whole, and nothing of it is left behind or reported as failed.
void TestAutoSave::workingFoldersClearedAfterWrite()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *facade = m_fixture->facade;
    facade->setCurCmdType("shape", "rectangle");
    drawStrokes(300, 0, 2);
    const QString folder = facade->getDocPath();
    QVERIFY(QFileInfo(folder).isDir());
    QTest::failOnWarning(QRegularExpression("could not be written"));
    QVERIFY(facade->autoSaveDocFile());
    facade->clearTempDir();
    QVERIFY(!QFileInfo::exists(folder));
    m_fixture->close();
    QVERIFY(!QFileInfo::exists(folder));
}

// A write that fails (no room in the working folder; here a folder where the page file goes) is
// told to the view with the page's number, not only logged; the page stays modified, and the
// next tick, once there is room, writes it with every stroke.
void TestAutoSave::failedWriteIsToldAndMadeAgain()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *facade = m_fixture->facade;
    EventRecorder *view = m_fixture->view;
    facade->selectPen(QStringLiteral("normalpen"));
    drawStrokes(3);
    const QString file = pageFile();
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkdir(file));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("page \\d+ could not be written to the working folder"));
    QVERIFY(facade->autoSaveDocFile());
    QTRY_COMPARE(view->autoSaves.size(), 1);
    QCOMPARE(view->autoSaves.constFirst(), qMakePair(false, 1));
    QVERIFY(m_fixture->page()->isModify());

    QVERIFY(QDir().rmdir(file));
    QVERIFY(facade->autoSaveDocFile());
    QTRY_COMPARE(view->autoSaves.size(), 2);
    QCOMPARE(view->autoSaves.constLast(), qMakePair(true, 1));
    QCOMPARE(fileBytes(file).count("<polyline"), 3);
}

QTEST_MAIN(TestAutoSave)
#include "tst_autosave.moc"
