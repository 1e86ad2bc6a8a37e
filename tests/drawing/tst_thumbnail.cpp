// The current page's thumbnail kept up to date: objects added on top are painted onto it alone,
// every other change paints it whole; either way it shows what a whole paint shows. Through the
// built plug-in with the program's own Verrick.so.
#include "enginefixture.h"

#include "igraphicbase.h"

#include <QCursor>
#include <QPainter>
#include <QTest>

namespace {

const QSize kThumbnail(100, 75);

QList<QPointF> line(QPointF from, QPointF to, int count = 6)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(from + (to - from) * (qreal(i) / qreal(count - 1)));
    return points;
}

} // namespace

class TestThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void followsEveryEdit_data();
    void followsEveryEdit();

private:
    IDrawFacade *f() const { return m_fixture->facade; }
    // The thumbnail as the strip gets it, brought up to date first.
    QImage thumbnail() const;
    // The page's thumbnail painted whole into a new image.
    QImage wholeThumbnail() const;
    void apply(const QString &edit);
    void drag(QPointF from, QPointF to);

    EngineFixture *m_fixture = nullptr;
    int m_nStrokes = 0;
    QPointF m_lastStroke;
};

void TestThumbnail::init()
{
    m_fixture = new EngineFixture;
    m_nStrokes = 0;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    // The arrow tool's drags need a view on the screen.
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
}

void TestThumbnail::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

QImage TestThumbnail::thumbnail() const
{
    m_fixture->page()->updatePreview(kThumbnail);
    QImage image(kThumbnail, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    m_fixture->page()->drawPreview(&painter, QRectF(QPointF(0, 0), kThumbnail), true);
    return image;
}

QImage TestThumbnail::wholeThumbnail() const
{
    QPixmap pixmap(kThumbnail);
    pixmap.fill(Qt::black);
    m_fixture->page()->drawPreview(pixmap, kThumbnail, nullptr);
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

void TestThumbnail::drag(QPointF from, QPointF to)
{
    QCursor::setPos(m_fixture->view->mapToGlobal(to.toPoint()));
    f()->mousePressEvent(0, from, 0);
    for (int i = 1; i <= 4; ++i)
        f()->mouseMoveEvent(0, from + (to - from) * (qreal(i) / 4), 0);
    f()->mouseReleaseEvent(0, to, 0);
}

void TestThumbnail::apply(const QString &edit)
{
    IPelanor *engine = m_fixture->engine();
    if (edit == "stroke") {
        // Far from the strokes before and long after them: a new object.
        f()->selectPen("normalpen");
        engine->setLastCmdExeTime(engine->getLastCmdExeTime() - 60);
        m_lastStroke = QPointF(450, 200 + 45 * m_nStrokes++);
        m_fixture->stroke(line(m_lastStroke, m_lastStroke + QPointF(250, 30)));
    } else if (edit == "joined stroke") {
        // Close to the last stroke and at once, with the same pen: joined into it, an object
        // already painted.
        m_fixture->stroke(line(m_lastStroke + QPointF(0, 15), m_lastStroke + QPointF(250, 45)));
    } else if (edit == "highlighter") {
        f()->selectPen("transpen");
        m_fixture->stroke(line(QPointF(80, 300), QPointF(700, 320)));
    } else if (edit == "rectangle") {
        f()->setCurCmdType("shape", "rectangle");
        m_fixture->stroke({QPointF(150, 150), QPointF(250, 200), QPointF(350, 260), QPointF(350, 260)});
    } else if (edit == "cover") {
        f()->setCurCmdType("scrape-area", "scrape-area");
        m_fixture->stroke(line(QPointF(120, 380), QPointF(420, 560)));
    } else if (edit == "erase") {
        f()->selectEraser("", 2);
        m_fixture->stroke(line(QPointF(575, 100), QPointF(575, 600), 20));
    } else if (edit == "move") {
        f()->setCurCmdType("arrow", "arrow");
        drag(QPointF(120, 120), QPointF(380, 300));
        drag(QPointF(250, 205), QPointF(290, 235));
    } else if (edit == "colour") {
        f()->setCurCmdType("arrow", "arrow");
        f()->doSelectAll();
        f()->setPenColor(QColor(0, 160, 0));
    } else if (edit == "delete") {
        f()->setCurCmdType("arrow", "arrow");
        f()->doSelectAll();
        f()->doDelete();
    } else if (edit == "undo") {
        f()->doUndo();
    } else if (edit == "redo") {
        f()->doRedo();
    } else if (edit == "clear") {
        f()->clearPage();
    } else if (edit == "background") {
        f()->modifyPageBgColor(QColor(250, 240, 200));
    } else {
        QFAIL(qPrintable("unknown edit " + edit));
    }
}

void TestThumbnail::followsEveryEdit_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QList<int>>("objects");
    QTest::newRow("strokes on top") << QStringList {"stroke", "stroke"} << QList<int> {2, 3};
    QTest::newRow("shape and highlighter on top")
        << QStringList {"rectangle", "highlighter", "stroke"} << QList<int> {2, 3, 4};
    QTest::newRow("stroke joined into one painted") << QStringList {"stroke", "joined stroke"} << QList<int> {2, 2};
    QTest::newRow("strokes over a cover") << QStringList {"cover", "stroke", "stroke"} << QList<int> {2, 3, 4};
    QTest::newRow("move") << QStringList {"rectangle", "move", "stroke"} << QList<int> {2, 2, 3};
    QTest::newRow("colour of objects") << QStringList {"stroke", "colour", "stroke"} << QList<int> {2, 2, 3};
    QTest::newRow("erase") << QStringList {"stroke", "erase", "stroke"} << QList<int> {2, -1, -1};
    QTest::newRow("delete") << QStringList {"rectangle", "delete", "stroke"} << QList<int> {2, 0, 1};
    QTest::newRow("undo and redo") << QStringList {"stroke", "rectangle", "undo", "undo", "redo", "stroke"}
                                   << QList<int> {2, 3, 2, 1, 2, 3};
    QTest::newRow("undo of a joined stroke")
        << QStringList {"stroke", "joined stroke", "undo", "stroke"} << QList<int> {2, 2, 2, 3};
    QTest::newRow("undo of a move") << QStringList {"rectangle", "move", "undo", "stroke"} << QList<int> {2, 2, 2, 3};
    QTest::newRow("page clear") << QStringList {"stroke", "clear", "stroke"} << QList<int> {2, 0, 1};
    QTest::newRow("background") << QStringList {"stroke", "background", "stroke"} << QList<int> {2, 2, 3};
}

// After each edit the thumbnail kept up to date holds exactly the pixels of a whole paint.
void TestThumbnail::followsEveryEdit()
{
    QFETCH(QStringList, edits);
    QFETCH(QList<int>, objects);
    f()->selectPen("normalpen");
    f()->setPenWidth(6);
    m_fixture->stroke(line(QPointF(100, 100), QPointF(400, 140)));
    QCOMPARE(m_fixture->graphics(), 1);
    QCOMPARE(thumbnail(), wholeThumbnail());
    for (int i = 0; i < edits.size(); ++i) {
        const QImage before = thumbnail();
        apply(edits.at(i));
        if (objects.at(i) >= 0)
            QCOMPARE(m_fixture->graphics(), objects.at(i));
        const QImage kept = thumbnail();
        QVERIFY2(kept != before, qPrintable(edits.at(i) + " changed nothing the thumbnail shows"));
        if (kept != wholeThumbnail()) {
            kept.save(QDir::temp().filePath(QStringLiteral("thumbnail-kept.png")));
            wholeThumbnail().save(QDir::temp().filePath(QStringLiteral("thumbnail-whole.png")));
            QFAIL(qPrintable("after " + edits.at(i) + " the thumbnail differs from a whole paint"));
        }
    }
}

QTEST_MAIN(TestThumbnail)
#include "tst_thumbnail.moc"
