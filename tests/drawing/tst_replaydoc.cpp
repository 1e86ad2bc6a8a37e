// A replay, playing or paused, while the document is replaced or closed, through the built
// plug-in with the program's own object, command, package and options plug-ins. The sanitizer
// build catches a page that the replay thread reads after the document let it go.
#include "enginefixture.h"
#include "filesfixture.h"
#include "iupdatefacade.h"
#include "privateappfolder.h"
#include "qpelanor.h"
#include "temproot.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int ReplayEnded = 1002;

// Counts the end events and the repaint requests the view receives.
class ViewWatch : public QObject
{
public:
    int ends = 0;
    int requests = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Type(ReplayEnded))
            ++ends;
        if (event->type() == QEvent::MetaCall)
            ++requests;
        return false;
    }
};

// What replaces or closes the document under a replay.
enum class DocumentChange { Open, OpenShown, Restore, New, Close };

} // namespace

class TestReplayDoc : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void documentChangeEndsReplay_data();
    void documentChangeEndsReplay();

private:
    IDrawFacade *f() const { return m_fixture->facade; }
    void penStroke(QPointF from, int points);

    EngineFixture *m_fixture = nullptr;
    ViewWatch *m_watch = nullptr;
};

void TestReplayDoc::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    m_watch = new ViewWatch;
    m_fixture->view->installEventFilter(m_watch);
}

void TestReplayDoc::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
    delete m_watch;
    m_watch = nullptr;
}

void TestReplayDoc::penStroke(QPointF from, int points)
{
    f()->setCurCmdType("pen", "normalpen");
    QList<QPointF> stroke;
    for (int i = 0; i < points; ++i)
        stroke.append(from + QPointF(i * 4, (i % 2) * 12));
    m_fixture->stroke(stroke);
}

void TestReplayDoc::documentChangeEndsReplay_data()
{
    QTest::addColumn<DocumentChange>("change");
    QTest::addColumn<bool>("paused");
    const std::pair<const char *, DocumentChange> changes[]
        = {{"open", DocumentChange::Open}, {"open shown", DocumentChange::OpenShown},
            {"restore", DocumentChange::Restore}, {"new", DocumentChange::New}, {"close", DocumentChange::Close}};
    for (const auto &[name, change] : changes) {
        QTest::addRow("%s, playing", name) << change << false;
        QTest::addRow("%s, paused", name) << change << true;
    }
}

// A replay in the middle of a page's stroke when another document comes (opened, restored,
// new) or the document closes: the replay ends, its thread is gone before the pages go, no end
// is announced (the host asked for it), and the new document is whole.
void TestReplayDoc::documentChangeEndsReplay()
{
    QFETCH(DocumentChange, change);
    QFETCH(bool, paused);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    penStroke(QPointF(20, 100), 20);
    QVERIFY(f()->insertPage(1));
    penStroke(QPointF(20, 300), 20);
    const QString other = dir.filePath("other.kvd");
    // A working folder as an earlier run left it; the restore adopts it.
    const QString restore = karveloTempRoot() + "replayed-" + QFileInfo(dir.path()).fileName();
    if (change == DocumentChange::Open || change == DocumentChange::OpenShown)
        QCOMPARE(f()->saveFile(other, true, nullptr), 0);
    if (change == DocumentChange::Restore)
        QVERIFY(f()->saveDocFile() && FilesFixture::copyTree(f()->getDocPath(), restore));
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    penStroke(QPointF(20, 100), 40);
    QVERIFY(f()->insertPage(1));
    penStroke(QPointF(20, 200), 40);

    f()->replaySelPages({1, 0}, 100);
    QTRY_VERIFY_WITH_TIMEOUT(m_watch->requests >= 2, 20000);
    if (paused) {
        f()->replayPause();
        QTRY_VERIFY(f()->getUpdateFacade()->isReplayPause());
    }
    QVERIFY(f()->getUpdateFacade()->isReplayState());
    switch (change) {
    case DocumentChange::Open:
        QVERIFY(f()->openFile(other, false, nullptr));
        break;
    case DocumentChange::OpenShown:
        QVERIFY(f()->openFile(other, true, nullptr));
        break;
    case DocumentChange::Restore:
        QCOMPARE(f()->openDoc(restore, true, nullptr), 0);
        break;
    case DocumentChange::New:
        QCOMPARE(f()->newFile(QSize(800, 600)), 0);
        break;
    case DocumentChange::Close:
        f()->release();
        QCOMPARE(m_watch->ends, 0);
        return;
    }
    QCOMPARE(f()->getReplayState(), 0);
    QVERIFY(!f()->getReplayImage());
    QCOMPARE(m_fixture->view->cursor().shape(), static_cast<QDrawFacade *>(f())->engine()->getCursor().shape());
    const int pages = change == DocumentChange::New ? 1 : 2;
    QCOMPARE(f()->getPagesCount(), pages);
    for (int i = pages - 1; i >= 0; --i)
        QCOMPARE(f()->selectPageByIndex(i), i);
    QCOMPARE(m_fixture->page()->getGraphicsCount(), change == DocumentChange::New ? 0 : 1);
    QTest::qWait(50);
    QCOMPARE(m_watch->ends, 0);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    TestReplayDoc test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_replaydoc.moc"
