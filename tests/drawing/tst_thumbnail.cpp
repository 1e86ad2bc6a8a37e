// The current page's thumbnail kept up to date: objects added on top are painted onto it alone,
// every other change paints it whole; either way it shows what a whole paint shows. Through the
// built plug-in with the program's own Verrick.so.
#include "enginefixture.h"
#include "shardrows.h"

#include "ifolvaneument.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "iwbfrontpage.h"
#include "qdrawpage.h"
#include "qgparam.h"
#include "sharedtypes.h"
#include "textobject.h"

#include <QCursor>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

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
    void openedPageShowsItAll_data();
    void openedPageShowsItAll();
    void wholeRepaintOffTheGuiThread_data();
    void wholeRepaintOffTheGuiThread();
    void editsWhileTheWorkerPaints_data();
    void editsWhileTheWorkerPaints();
    void readPageWithMarginsOffTheGuiThread();

private:
    IDrawFacade *f() const { return m_fixture->facade; }
    // The thumbnail as the strip gets it, brought up to date first.
    QImage thumbnail() const;
    // The page's thumbnail painted whole into a new image.
    QImage wholeThumbnail() const;
    // The thumbnail the page holds now, as the strip shows it.
    QImage keptThumbnail() const;
    // Short strokes over the page, added straight to it: a page that takes a while to paint.
    void fillPage(int strokes);
    // Takes the bottom object out: the thumbnail is to be painted whole.
    void removeBottom();
    void apply(const QString &edit);
    // The last command counts as made now, so that the next stroke close to it joins it.
    void markLastCommandNow();
    void drag(QPointF from, QPointF to);
    // A text object of one line of words in 40-point Monospace at `at`, not yet on a page.
    IGraphicBase *newText(const QString &words, QPointF at) const
    {
        return textObject(m_fixture->engine()->getSombrix(), words, 40, QSizeF(300, 50), at);
    }
    // Page 1 with every kind of object: background colour and grid, a title area, a picture,
    // shapes, a fill, text, a cover, a stamp and strokes.
    void drawEveryKind(const QString &folder);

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

QImage TestThumbnail::keptThumbnail() const
{
    QImage image(kThumbnail, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    m_fixture->page()->drawPreview(&painter, QRectF(QPointF(0, 0), kThumbnail), true);
    return image;
}

void TestThumbnail::fillPage(int strokes)
{
    ISombrix *sombrix = m_fixture->engine()->getSombrix();
    QList<IGraphicBase *> objects;
    for (int i = 0; i < strokes; ++i) {
        IGraphicBase *g = sombrix->newGraphic(QStringLiteral("normalpen"));
        tagPen pen;
        pen.fWidth = 3;
        pen.color = QColor(20, 20 + i % 200, 120);
        QGParam param(&pen);
        g->init(param);
        QPointF at(20 + (i * 37) % 740, 20 + (i * 53) % 540);
        g->mousePress(at);
        for (int k = 0; k < 8; ++k)
            g->mouseMove(at += QPointF(4, k % 2 ? 3 : -2));
        g->mouseRelease(at);
        objects.append(g);
    }
    m_fixture->page()->addGraphics(objects, true, false);
}

void TestThumbnail::removeBottom()
{
    QList<IGraphicBase *> objects;
    m_fixture->page()->getAllGraphics(objects, false);
    QVERIFY(!objects.isEmpty());
    IGraphicBase *bottom = m_fixture->page()->removeGraphic(objects.first()->getGraphicID());
    QVERIFY(bottom);
    bottom->release();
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

void TestThumbnail::markLastCommandNow()
{
    const QTime now = QTime::currentTime();
    m_fixture->engine()->setLastCmdExeTime(unsigned(now.hour() * 3600 + now.minute() * 60 + now.second()));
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
        // already painted. "At once" is told by the engine's clock of the last command, set to
        // now: a busy machine may take longer than the joining time since that stroke.
        markLastCommandNow();
        m_lastStroke += QPointF(0, 15);
        m_fixture->stroke(line(m_lastStroke, m_lastStroke + QPointF(250, 30)));
    } else if (edit == "joined below the top") {
        // Into the stroke under the top one, made current again: the join changes an object
        // that is not on top.
        QList<IGraphicBase *> objects;
        m_fixture->page()->getAllGraphics(objects, false);
        QVERIFY(objects.size() >= 2);
        IGraphicBase *target = objects.at(objects.size() - 2);
        engine->setCurGraphic(target);
        markLastCommandNow();
        const QPointF at = target->getGraphicBound().topLeft() + QPointF(0, 20);
        m_fixture->stroke(line(at, at + QPointF(240, 25)));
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
    } else if (edit == "title") {
        // A stroke written into the band of the title area, which takes it in.
        f()->selectPen("normalpen");
        engine->setLastCmdExeTime(engine->getLastCmdExeTime() - 60);
        f()->startPageTopicEdit();
        m_fixture->stroke(line(QPointF(100, 40), QPointF(350, 60)));
        f()->endPageTopicEdit(0, QRect(0, 0, 800, 100));
    } else {
        QFAIL(qPrintable("unknown edit " + edit));
    }
}

void TestThumbnail::followsEveryEdit_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QList<int>>("objects");
    // The page starts blank instead of with one stroke: its first thumbnail holds no object.
    QTest::addColumn<bool>("blank");
    const auto row = [](const char *name, const QStringList &edits, const QList<int> &objects, bool blank = false) {
        newRow(name) << edits << objects << blank;
    };
    row("strokes on top", {"stroke", "stroke"}, {2, 3});
    row("shape and highlighter on top", {"rectangle", "highlighter", "stroke"}, {2, 3, 4});
    row("stroke joined into one painted", {"stroke", "joined stroke"}, {2, 2});
    row("strokes over a cover", {"cover", "stroke", "stroke"}, {2, 3, 4});
    row("move", {"rectangle", "move", "stroke"}, {2, 2, 3});
    row("colour of objects", {"stroke", "colour", "stroke"}, {2, 2, 3});
    row("erase", {"stroke", "erase", "stroke"}, {2, -1, -1});
    row("delete", {"rectangle", "delete", "stroke"}, {2, 0, 1});
    row("undo and redo", {"stroke", "rectangle", "undo", "undo", "redo", "stroke"}, {2, 3, 2, 1, 2, 3});
    row("undo of a joined stroke", {"stroke", "joined stroke", "undo", "stroke"}, {2, 2, 2, 3});
    row("strokes joined one after the other", {"stroke", "joined stroke", "joined stroke", "undo", "undo"},
        {2, 2, 2, 2, 2});
    row("stroke joined into one below the top", {"stroke", "stroke", "joined below the top", "undo"}, {2, 3, 3, 3});
    row("undo of a move", {"rectangle", "move", "undo", "stroke"}, {2, 2, 2, 3});
    row("page clear", {"stroke", "clear", "stroke"}, {2, 0, 1});
    row("background", {"stroke", "background", "stroke"}, {2, 2, 3});
    row("title area", {"stroke", "title", "stroke"}, {2, 2, 3});
    row("background of a blank page", {"background", "stroke"}, {0, 1}, true);
    row("background under the first stroke", {"stroke", "background"}, {1, 1}, true);
    row("title area over the first stroke", {"stroke", "title", "stroke"}, {1, 1, 2}, true);
    row("title area of a page cleared", {"stroke", "clear", "title", "background"}, {1, 0, 0, 0}, true);
}

// After each edit the thumbnail kept up to date holds exactly the pixels of a whole paint.
void TestThumbnail::followsEveryEdit()
{
    QFETCH(QStringList, edits);
    QFETCH(QList<int>, objects);
    QFETCH(bool, blank);
    f()->selectPen("normalpen");
    f()->setPenWidth(6);
    if (!blank) {
        m_fixture->stroke(line(QPointF(100, 100), QPointF(400, 140)));
        QCOMPARE(m_fixture->graphics(), 1);
    }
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

void TestThumbnail::drawEveryKind(const QString &folder)
{
    QImage picture(60, 40, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(4 * x, 200 - 5 * y, 120));
    const QString file = folder + QStringLiteral("/picture.png");
    QVERIFY(picture.save(file));
    QVERIFY(f()->modifyPageBgColor(QColor(215, 235, 250)));
    tagPageGrid grid;
    grid.bVisible = true;
    grid.color = QColor(0, 0, 160);
    grid.nPenStyle = Qt::SolidLine;
    QVERIFY(f()->setPageGrid(&grid));
    // The title area: a filled rectangle and a text across the top.
    f()->setFillColor(QColor(60, 180, 230), true);
    apply(QStringLiteral("rectangle"));
    f()->setCurCmdType("shape", "rectangle");
    m_fixture->stroke({QPointF(20, 10), QPointF(300, 40), QPointF(780, 60), QPointF(780, 60)});
    m_fixture->page()->addGraphic(newText(QStringLiteral("TITLE"), QPointF(40, 12)), true, false);
    f()->startPageTopicEdit();
    f()->endPageTopicEdit(0, QRect(0, 0, 800, 70));
    QVERIFY(m_fixture->page()->isHadTopic());
    QVERIFY(f()->insertImage(file, QPoint(560, 200), QSize(180, 120)));
    // A fill inside the rectangle drawn before.
    f()->selectSpray();
    f()->mousePressEvent(0, QPointF(200, 175), 0);
    f()->mouseReleaseEvent(0, QPointF(200, 175), 0);
    m_fixture->page()->addGraphic(newText(QStringLiteral("words"), QPointF(80, 450)), true, false);
    apply(QStringLiteral("cover"));
    tagSigil stamp;
    stamp.size = QSize(50, 50);
    stamp.strPath = file;
    f()->setCurCmdType("sigil", "sigil");
    f()->setCurSigilProp(stamp);
    f()->mousePressEvent(0, QPointF(700, 500), 0);
    f()->mouseReleaseEvent(0, QPointF(700, 500), 0);
    apply(QStringLiteral("stroke"));
    apply(QStringLiteral("highlighter"));
}

void TestThumbnail::openedPageShowsItAll_data()
{
    QTest::addColumn<bool>("allInTitleArea");
    QTest::addColumn<QStringList>("edits");
    const QStringList edits {"stroke", "joined stroke", "background", "title", "stroke"};
    newRow("objects on the page") << false << edits;
    newRow("all in the title area") << true << edits;
}

// A package opened with everything on its first page: its thumbnail, as opened and after edits,
// holds what a whole paint of the page holds.
void TestThumbnail::openedPageShowsItAll()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(bool, allInTitleArea);
    QFETCH(QStringList, edits);
    QTemporaryDir tmp;
    drawEveryKind(tmp.path());
    if (allInTitleArea) {
        f()->startPageTopicEdit();
        f()->endPageTopicEdit(0, QRect(0, 0, 800, 600));
        QCOMPARE(m_fixture->graphics(), 0);
    }
    const QString path = tmp.filePath(QStringLiteral("every kind.kvd"));
    QCOMPARE(f()->saveFile(path, true, nullptr), 0);
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    QVERIFY(m_fixture->openAllRead(path));
    QCOMPARE(m_fixture->page()->isHadTopic(), true);
    const QImage whole = wholeThumbnail();
    QImage blank(kThumbnail, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(whole != blank);
    // As the page strip shows it, then brought up to date.
    QImage shown(kThumbnail, QImage::Format_RGB32);
    {
        QPainter painter(&shown);
        m_fixture->page()->drawPreview(&painter, QRectF(QPointF(0, 0), kThumbnail), true);
    }
    QCOMPARE(shown, whole);
    QCOMPARE(thumbnail(), whole);
    for (const QString &edit : std::as_const(edits)) {
        apply(edit);
        const QImage kept = thumbnail();
        if (kept != wholeThumbnail()) {
            kept.save(QDir::temp().filePath(QStringLiteral("thumbnail-kept.png")));
            wholeThumbnail().save(QDir::temp().filePath(QStringLiteral("thumbnail-whole.png")));
            QFAIL(qPrintable("after " + edit + " the thumbnail differs from a whole paint"));
        }
    }
}

void TestThumbnail::wholeRepaintOffTheGuiThread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("offThread");
    newRow("strokes") << "strokes" << true;
    newRow("shapes, a picture and a cover") << "mixed" << true;
    newRow("a background picture") << "template" << true;
    newRow("text") << "text" << false;
    newRow("text in the title area") << "title" << false;
}

// A whole repaint the strip asks for is painted on a worker: the call returns before the page
// is painted, and the thumbnail then holds exactly what a whole paint holds. Text draws on the GUI
// thread only: a page holding some is painted at once.
void TestThumbnail::wholeRepaintOffTheGuiThread()
{
    QFETCH(QString, kind);
    QFETCH(bool, offThread);
    QTemporaryDir tmp;
    fillPage(200);
    QImage picture(60, 40, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 90, 160));
    const QString file = tmp.filePath(QStringLiteral("picture.png"));
    QVERIFY(picture.save(file));
    IGraphicBase *text = newText(QStringLiteral("words"), QPointF(40, 12));
    if (kind == "text" || kind == "title")
        m_fixture->page()->addGraphic(text, true, false);
    else
        text->release();
    if (kind == "title") {
        f()->startPageTopicEdit();
        f()->endPageTopicEdit(0, QRect(0, 0, 800, 70));
        QVERIFY(m_fixture->page()->isHadTopic());
    } else if (kind == "mixed") {
        apply(QStringLiteral("rectangle"));
        apply(QStringLiteral("cover"));
        QVERIFY(f()->insertImage(file, QPoint(560, 200), QSize(180, 120)));
    } else if (kind == "template") {
        QVERIFY(f()->insertTemplate(file));
        QVERIFY(m_fixture->page()->isHadTemplate());
    }
    apply(QStringLiteral("stroke"));
    QCOMPARE(thumbnail(), wholeThumbnail());
    const QImage before = keptThumbnail();
    removeBottom();
    bool ended = false;
    bool shown = false;
    const bool now = m_fixture->page()->updatePreviewLater(kThumbnail, [&](bool painted) {
        ended = true;
        shown = painted;
    });
    QCOMPARE(now, !offThread);
    if (offThread) {
        // Nothing of the paint shows before it has ended whole.
        QCOMPARE(keptThumbnail(), before);
        QTRY_VERIFY_WITH_TIMEOUT(ended, 30000);
        QVERIFY(shown);
    }
    QVERIFY(keptThumbnail() != before);
    QCOMPARE(keptThumbnail(), wholeThumbnail());
    // Then the strokes added on top are painted onto it at once.
    apply(QStringLiteral("stroke"));
    QVERIFY(m_fixture->page()->updatePreviewLater(kThumbnail, [](bool) {}));
    QCOMPARE(keptThumbnail(), wholeThumbnail());
}

void TestThumbnail::editsWhileTheWorkerPaints_data()
{
    QTest::addColumn<QString>("edit");
    // Whether the paint running is still right after the edit: the edit only added on top.
    QTest::addColumn<bool>("stillRight");
    // Whether the strip asks for the thumbnail again after the edit, while the worker still
    // paints (its timer ran before the paint ended).
    QTest::addColumn<bool>("askedAgain");
    newRow("stroke on top") << "stroke" << true << false;
    newRow("stroke joined into the top") << "joined stroke" << false << false;
    newRow("undo of the top stroke") << "undo" << false << false;
    newRow("background") << "background" << false << false;
    newRow("page cleared") << "clear" << false << false;
    newRow("title area") << "title" << false << false;
    newRow("a paint asked for at once") << "update" << true << false;
    newRow("another document") << "new document" << false << false;
    newRow("stroke on top, asked again") << "stroke" << true << true;
    newRow("stroke joined into the top, asked again") << "joined stroke" << false << true;
    newRow("background, asked again") << "background" << false << true;
}

// The teacher goes on while a whole repaint runs on the worker: it paints a copy of the page, so
// nothing the edit changes or lets go is read meanwhile (the sanitizers watch), and a paint that
// the edit left behind is never shown; the strip is told and the next paint shows the page.
void TestThumbnail::editsWhileTheWorkerPaints()
{
    QFETCH(QString, edit);
    QFETCH(bool, stillRight);
    QFETCH(bool, askedAgain);
    fillPage(300);
    apply(QStringLiteral("stroke"));
    QCOMPARE(thumbnail(), wholeThumbnail());
    const QImage before = keptThumbnail();
    removeBottom();
    int ended = 0;
    bool shown = false;
    QVERIFY(!m_fixture->page()->updatePreviewLater(kThumbnail, [&](bool painted) {
        ++ended;
        shown = painted;
    }));
    if (edit == "update") {
        m_fixture->page()->updatePreview(kThumbnail);
    } else if (edit == "new document") {
        // The page with the paint running is let go.
        QCOMPARE(f()->newFile(QSize(800, 600)), 0);
        QTest::qWait(200);
        QCOMPARE(ended, 0);
        return;
    } else {
        apply(edit);
    }
    if (askedAgain) {
        // The event loop has not run since: the paint is still the page's. One the edit left
        // behind is dropped without a word; one still right carries on for the new request.
        // Either way the one answer tells that the thumbnail shows the page as it is now.
        int endedAgain = 0;
        bool shownAgain = false;
        const bool now = m_fixture->page()->updatePreviewLater(kThumbnail, [&](bool painted) {
            ++endedAgain;
            shownAgain = painted;
        });
        if (!now)
            QVERIFY(QTest::qWaitFor([&] { return endedAgain > 0; }, 30000));
        QCOMPARE(ended, 0);
        QCOMPARE(endedAgain, now ? 0 : 1);
        QVERIFY(now || shownAgain);
        QCOMPARE(keptThumbnail(), wholeThumbnail());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(ended > 0, 30000);
    QCOMPARE(ended, 1);
    QCOMPARE(shown, stillRight);
    if (!shown) {
        // The thumbnail held before the paint stays until the next one.
        QCOMPARE(keptThumbnail(), before);
        ended = 0;
        if (!m_fixture->page()->updatePreviewLater(kThumbnail, [&](bool painted) {
                ++ended;
                shown = painted;
            }))
            QTRY_VERIFY_WITH_TIMEOUT(ended > 0, 30000);
        else
            shown = true;
        QVERIFY(shown);
    }
    QCOMPARE(keptThumbnail(), wholeThumbnail());
}

// A page read from its files with a background picture smaller than the page, set off by
// margins (as a page of a converted document has it), is painted on the worker as on the GUI
// thread: the copy the worker paints keeps the background's format, margins and picture size.
void TestThumbnail::readPageWithMarginsOffTheGuiThread()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    QImage picture(60, 40, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 90));
    const QString file = tmp.filePath(QStringLiteral("picture.png"));
    QVERIFY(picture.save(file));
    QVERIFY(f()->insertTemplate(file));
    fillPage(100);
    IDrawPage *page = m_fixture->page();
    IFolvaneument *files = m_fixture->doc()->getFolvane();
    QVERIFY(page->save(files, 0, 0));
    IWBFrontPage *node = files->getPageById(page->getPageId());
    QVERIFY(node);
    QSize pictureSize(240, 160);
    node->setPageFormat(PAGEFORMAT_PDF);
    node->setPageMargin(90, 70, 0, 0);
    node->setPageBgTempl(page->getBgTemplate(), pictureSize);
    QVERIFY(node->saveFile());
    node->release();
    std::unique_ptr<QDrawPage, void (*)(QDrawPage *)> read(new QDrawPage(false), [](QDrawPage *p) { p->release(); });
    QVERIFY(read->read(files, 0, 0));
    QVERIFY(read->isHadTemplate());
    bool ended = false;
    QVERIFY(!read->updatePreviewLater(kThumbnail, [&](bool shown) { ended = shown; }));
    QTRY_VERIFY_WITH_TIMEOUT(ended, 30000);
    QImage kept(kThumbnail, QImage::Format_RGB32);
    {
        QPainter painter(&kept);
        read->drawPreview(&painter, QRectF(QPointF(0, 0), kThumbnail), true);
    }
    QPixmap whole(kThumbnail);
    whole.fill(Qt::white);
    read->drawPreview(whole, kThumbnail, nullptr);
    QCOMPARE(kept, whole.toImage().convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestThumbnail)
#include "tst_thumbnail.moc"
