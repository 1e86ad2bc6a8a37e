// Undo and redo as the teacher meets them, through the built plug-in with the program's own
// commands: a new step ends redo, and an undo or a redo changes its page like any other step,
// so the page strip's thumbnail and the auto-save see it.

#include "enginefixture.h"

#include <QFile>
#include <QPainter>
#include <QtTest>

namespace {

const QList<QPointF> kStrokeA {QPointF(100, 100), QPointF(150, 130), QPointF(200, 160), QPointF(300, 200)};
const QList<QPointF> kStrokeB {QPointF(400, 300), QPointF(450, 330), QPointF(500, 380), QPointF(600, 400)};

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newStepEndsRedo_data();
    void newStepEndsRedo();
    void undoAndRedoChangeTheirPage_data();
    void undoAndRedoChangeTheirPage();

private:
    IDrawFacade *f() const { return m_fixture->facade; }
    IDrawPage *pageAt(int index) const { return m_fixture->doc()->getPageByIndex(index, false); }
    int thumbnailInk(int index) const;
    int storedStrokes(int index) const;

    EngineFixture *m_fixture = nullptr;
};

void TestHistory::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    QVERIFY(f()->insertPage(1));
    QCOMPARE(f()->selectPageByIndex(0), 0);
    f()->selectPen("normalpen");
}

void TestHistory::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

// Pixels of the page's thumbnail, as the page strip draws it, that are not the page's white.
int TestHistory::thumbnailInk(int index) const
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        pageAt(index)->drawPreview(&painter, QRectF(image.rect()), false);
    }
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != image.pixel(0, 0);
    return ink;
}

// Pen objects in the page's file in the working folder.
int TestHistory::storedStrokes(int index) const
{
    QFile file(m_fixture->doc()->getDocPath() + "/page" + QString::number(pageAt(index)->getPageId()) + ".svg");
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(file.readAll().count("normalpen"));
}

void TestHistory::newStepEndsRedo_data()
{
    QTest::addColumn<bool>("otherPage");
    QTest::newRow("on the same page") << false;
    QTest::newRow("on another page") << true;
}

// After an undo, a new drawing step ends redo: the undone stroke is not offered again.
void TestHistory::newStepEndsRedo()
{
    QFETCH(bool, otherPage);
    m_fixture->stroke(kStrokeA);
    f()->doUndo();
    QCOMPARE(m_fixture->graphics(), 0);
    QVERIFY(f()->getUpdateFacade()->isCanRedo());

    if (otherPage)
        QCOMPARE(f()->selectPageByIndex(1), 1);
    m_fixture->stroke(kStrokeB);
    QVERIFY(!f()->getUpdateFacade()->isCanRedo());
    const int steps = m_fixture->doc()->getHistoryCount();
    f()->doRedo();
    QCOMPARE(m_fixture->doc()->getHistoryCount(), steps);
    QCOMPARE(m_fixture->graphics(), 1);
    QCOMPARE(f()->selectPageByIndex(0), 0);
    QCOMPARE(m_fixture->graphics(), otherPage ? 0 : 1);

    // Undo takes back the new stroke, and only it comes back by redo.
    const int pageB = otherPage ? 1 : 0;
    QCOMPARE(f()->selectPageByIndex(pageB), pageB);
    f()->doUndo();
    QCOMPARE(m_fixture->graphics(), 0);
    QVERIFY(f()->getUpdateFacade()->isCanRedo());
    f()->doRedo();
    QCOMPARE(m_fixture->graphics(), 1);
    QVERIFY(!f()->getUpdateFacade()->isCanRedo());
    QCOMPARE(f()->selectPageByIndex(0), 0);
    QCOMPARE(m_fixture->graphics(), otherPage ? 0 : 1);
}

void TestHistory::undoAndRedoChangeTheirPage_data()
{
    QTest::addColumn<bool>("redo");
    QTest::newRow("undo") << false;
    QTest::newRow("redo") << true;
}

// The page is left and shown again between the stroke and its undo (or redo), so its file and
// thumbnail are up to date and it counts as unchanged; the undo (redo) then changes it.
void TestHistory::undoAndRedoChangeTheirPage()
{
    QFETCH(bool, redo);
    m_fixture->stroke(kStrokeA);
    if (redo)
        f()->doUndo();
    QCOMPARE(f()->selectPageByIndex(1), 1);
    const int before = redo ? 0 : 1;
    QCOMPARE(storedStrokes(0), before);
    QCOMPARE(thumbnailInk(0) > 0, bool(before));
    QCOMPARE(f()->selectPageByIndex(0), 0);

    if (redo)
        f()->doRedo();
    else
        f()->doUndo();
    QCOMPARE(m_fixture->graphics(), 1 - before);
    QVERIFY(f()->saveDocFile());
    QCOMPARE(storedStrokes(0), 1 - before);
    QCOMPARE(f()->selectPageByIndex(1), 1);
    QCOMPARE(thumbnailInk(0) > 0, !before);
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
