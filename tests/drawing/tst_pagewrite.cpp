// The page's write on the worker thread while the worker is still busy with a write before it:
// the save does not wait for that write, it writes the page as it was when it was asked for,
// later strokes stay in the page, a newer save replaces one still waiting, wait() makes the
// waiting write, and a write that fails leaves the page's newer parts in memory.

#include "drawingfixture.h"
#include "privateappfolder.h"

#include "ifolvaneument.h"
#include "qdrawdoc.h"
#include "qpagewritejob.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// A write of its own that holds the worker until released, as a large page on a busy machine
// does. It gives up after a while, so that a save that waited for it fails the test instead of
// hanging it.
class HeldWrite
{
public:
    // A check that failed before the release leaves nothing waiting on this object.
    ~HeldWrite()
    {
        release();
        QPageWriteJob::wait();
    }
    void start()
    {
        QPageWriteJob::start(
            [this] {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_entered = true;
                m_changed.notify_all();
                m_gaveUp = !m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_released; });
                return true;
            },
            [](bool) {});
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    bool gaveUp()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_gaveUp;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_released = false;
    bool m_gaveUp = false;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The document as XML, each element's attributes in name order: the order a write puts them in is
// not part of what it writes. What is not XML stays as it is.
QByteArray asXml(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    QByteArray out;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            out += '<' + reader.qualifiedName().toUtf8();
            QList<QXmlStreamAttribute> attributes = reader.attributes();
            std::sort(attributes.begin(), attributes.end(),
                [](const auto &a, const auto &b) { return a.qualifiedName() < b.qualifiedName(); });
            for (const QXmlStreamAttribute &attribute : std::as_const(attributes))
                out += ' ' + attribute.qualifiedName().toUtf8() + "=\"" + attribute.value().toUtf8() + '"';
            out += '>';
            break;
        }
        case QXmlStreamReader::EndElement:
            out += "</" + reader.qualifiedName().toUtf8() + '>';
            break;
        case QXmlStreamReader::Characters:
            out += reader.text().toUtf8();
            break;
        default:
            break;
        }
    }
    return reader.hasError() ? bytes : out;
}

} // namespace

class TestPageWrite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void saveBehindARunningWrite_data();
    void saveBehindARunningWrite();
    void failedWriteKeepsNewerParts_data();
    void failedWriteKeepsNewerParts();
    void backgroundWriteReportsItsEnd_data();
    void backgroundWriteReportsItsEnd();

private:
    QDrawPage *page() { return static_cast<QDrawPage *>(m_pDoc->getPageByIndex(0, false)); }
    IFolvaneument *package() { return m_pDoc->getFolvane(); }
    QString partFile(const char *suffix)
    {
        return m_pDoc->getDocPath() + QString("/page%1.%2").arg(page()->getPageId()).arg(QLatin1String(suffix));
    }
    // A stroke and its record entry, as the pen leaves them.
    void draw(int n)
    {
        const qreal y = 10 + (n * 13) % 400;
        page()->addGraphic(m_fixture.stroke({QPointF(10, y), QPointF(200, y + 20), QPointF(400, y)}), true, true);
        QVERIFY(page()->pushCmd(new FakeCommand("pen"), true));
    }
    // The bytes a write on this thread gives for `page`, written under the page's own id.
    QPair<QByteArray, QByteArray> writtenOnThisThread(IDrawPage *copy)
    {
        copy->setPageId(page()->getPageId());
        if (!copy->save(package(), 0, 0))
            return {};
        return {fileBytes(partFile("svg")), fileBytes(partFile("osrec"))};
    }

    DrawingFixture m_fixture;
    QDrawDoc *m_pDoc = nullptr;
};

void TestPageWrite::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

void TestPageWrite::cleanupTestCase()
{
    m_fixture.unload();
}

void TestPageWrite::init()
{
    m_pDoc = DrawingFixture::newDocument(QSize(640, 480));
    QVERIFY(m_pDoc);
}

void TestPageWrite::cleanup()
{
    QPageWriteJob::wait();
    if (m_pDoc)
        m_pDoc->release();
    m_pDoc = nullptr;
    QCOMPARE(FakeCommand::s_nAlive, 0);
}

void TestPageWrite::saveBehindARunningWrite_data()
{
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("byWait");
    QTest::newRow("one save, taken back by the event loop") << 1 << false;
    QTest::newRow("one save, made by wait()") << 1 << true;
    QTest::newRow("a newer save replaces the waiting one") << 2 << false;
    QTest::newRow("a newer save replaces the waiting one, made by wait()") << 2 << true;
}

void TestPageWrite::saveBehindARunningWrite()
{
    QFETCH(int, saves);
    QFETCH(bool, byWait);
    const QByteArray before = fileBytes(partFile("svg"));
    int drawn = 0;
    for (; drawn < 20; ++drawn)
        draw(drawn);

    // The page as it is when each save is asked for; the last one is what the files must hold.
    // Released at the end, after the held write: a page's release waits for the writes.
    QList<IDrawPage *> asked;
    const auto releaseAsked = qScopeGuard([&asked] {
        for (IDrawPage *copy : std::as_const(asked))
            copy->release();
    });
    HeldWrite held;
    held.start();
    for (int save = 0; save < saves; ++save) {
        asked.append(page()->clone());
        QVERIFY(page()->saveInBackground(package()));
        // The pen goes on while the worker is busy.
        draw(drawn++);
    }
    QVERIFY(QPageWriteJob::isRunning());
    QCOMPARE(fileBytes(partFile("svg")), before);
    held.release();
    if (byWait)
        QPageWriteJob::wait();
    else
        QTRY_VERIFY(!QPageWriteJob::isRunning());
    QVERIFY2(!held.gaveUp(), "the save waited for the write before it");

    const QByteArray svg = fileBytes(partFile("svg"));
    const QByteArray osrec = fileBytes(partFile("osrec"));
    // Nothing drawn meanwhile is lost from the page, which has changes the files lack.
    QCOMPARE(page()->getGraphicsCount(), drawn);
    QCOMPARE(page()->getRecordCount(), drawn);
    QVERIFY(page()->hasUnwrittenChanges());
    const auto expected = writtenOnThisThread(asked.last());
    QVERIFY(!expected.first.isEmpty());
    QCOMPARE(asXml(svg), asXml(expected.first));
    QCOMPARE(asXml(osrec), asXml(expected.second));
    // The next write has every stroke.
    QVERIFY(page()->save(package(), 0, 0));
    QVERIFY(fileBytes(partFile("svg")).size() > svg.size());
}

void TestPageWrite::failedWriteKeepsNewerParts_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("the write fails") << true;
    QTest::newRow("the write succeeds") << false;
}

// A page whose write-back failed keeps its parts, newer than its files; only a successful write
// lets a later unload go of them.
void TestPageWrite::failedWriteKeepsNewerParts()
{
    QFETCH(bool, fails);
    QDrawPage *p = page();
    IFolvaneument *doc = package();
    draw(0);
    // A folder where the page file goes: no write of it can succeed.
    const QString svg = partFile("svg");
    QVERIFY(QFile::remove(svg));
    QVERIFY(QDir().mkdir(svg));
    QVERIFY(!p->detach(doc, 7));
    QVERIFY(p->isContentLoaded());
    if (!fails)
        QVERIFY(QDir().rmdir(svg));

    HeldWrite held;
    held.start();
    QVERIFY(p->saveInBackground(doc));
    held.release();
    if (fails)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("page \\d+ could not be written to the working folder"));
    QTRY_VERIFY(!QPageWriteJob::isRunning());
    QVERIFY(!held.gaveUp());
    QVERIFY(p->isModify());
    QCOMPARE(QFileInfo(svg).isFile(), !fails);

    // As the end of a print does: one attachment taken and given back, nothing written.
    QCOMPARE(p->attach(doc, 1), fails);
    QVERIFY(p->detach(doc, 1));
    QCOMPARE(p->isContentLoaded(), fails);
    QVERIFY(p->attach(doc, 7));
    QCOMPARE(p->getGraphicsCount(), 1);
    if (fails)
        QVERIFY(QDir().rmdir(svg));
}

void TestPageWrite::backgroundWriteReportsItsEnd_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("the write fails") << true;
    QTest::newRow("the write succeeds") << false;
}

// The end of a background write is told to whoever asked for it. A failed one leaves the page
// marked unsaved even when its mark was taken meanwhile (as leaving the page does before it
// writes it), and its parts stay in memory, newer than its files, until a write succeeds.
void TestPageWrite::backgroundWriteReportsItsEnd()
{
    QFETCH(bool, fails);
    QDrawPage *p = page();
    IFolvaneument *doc = package();
    draw(0);
    const QString svg = partFile("svg");
    if (fails) {
        QVERIFY(QFile::remove(svg));
        QVERIFY(QDir().mkdir(svg));
    }
    QList<bool> ended;
    QVERIFY(p->saveInBackground(doc, [&ended](bool written) { ended.append(written); }));
    p->setModify(false);
    if (fails)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("page \\d+ could not be written to the working folder"));
    QTRY_VERIFY(!QPageWriteJob::isRunning());
    QCOMPARE(ended, QList<bool>({!fails}));
    QCOMPARE(p->isModify(), fails);
    QCOMPARE(QFileInfo(svg).isFile(), !fails);

    // Every attachment given back: only parts the files hold are let go.
    while (p->getAttachCount() > 0)
        QVERIFY(p->detach(doc, 1));
    QCOMPARE(p->isContentLoaded(), fails);
    if (fails)
        QVERIFY(QDir().rmdir(svg));
    QVERIFY(p->attach(doc, 7));
    QCOMPARE(p->getGraphicsCount(), 1);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Folvane", "Packrell"}))
        return exitCode;
    QGuiApplication app(argc, argv);
    TestPageWrite test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagewrite.moc"
