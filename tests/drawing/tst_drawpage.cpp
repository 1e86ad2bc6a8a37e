// Pages with their content, background, grid, title area, record and thumbnail, loaded from
// and written into the real document package, with real objects.

#include "drawingfixture.h"
#include "privateappfolder.h"

#include "ifolvaneument.h"
#include "pathguard.h"
#include "qdrawdoc.h"
#include "qfrontpage.h"
#include "qfrontpagebg.h"
#include "qpagepreview.h"
#include "tagioparam.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestDrawPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void gridPixels_data();
    void gridPixels();
    void gridOnPaper_data();
    void gridOnPaper();
    void replayBackgroundAsPage_data();
    void replayBackgroundAsPage();
    void ids();
    void roundTrip();
    void roundTripWithGroup();
    void hiddenGridIsRemoved();
    void titleAreaKeepsIdsUnique();
    void titleEditing();
    void foreignTemplateRefused_data();
    void foreignTemplateRefused();
    void attachCounts();
    void damagedPage();
    void thumbnailFile();
    void thumbnailOfAPicturePage();
    void recordFile_data();
    void recordFile();
    void shrink_data();
    void shrink();

private:
    QDrawPage *firstPage() { return static_cast<QDrawPage *>(m_pDoc->getPageByIndex(0, false)); }
    QString pageFile(int id) const { return m_pDoc->getDocPath() + "/page" + QString::number(id) + ".svg"; }
    QString writeImage(const QString &path, QColor color, QSize size = QSize(40, 30)) const;

    DrawingFixture m_fixture;
    QDrawDoc *m_pDoc = nullptr;
    QTemporaryDir m_files;
};

void TestDrawPage::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
    QVERIFY(m_files.isValid());
}

void TestDrawPage::cleanupTestCase()
{
    m_fixture.unload();
}

void TestDrawPage::init()
{
    m_pDoc = DrawingFixture::newDocument(QSize(800, 600));
    QVERIFY(m_pDoc);
}

void TestDrawPage::cleanup()
{
    if (m_pDoc)
        m_pDoc->release();
    m_pDoc = nullptr;
    QCOMPARE(FakeCommand::s_nAlive, 0);
}

QString TestDrawPage::writeImage(const QString &path, QColor color, QSize size) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path) ? path : QString();
}

void TestDrawPage::gridPixels_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::newRow("zoom 1") << 1.0f << 50 << 50;
    QTest::newRow("zoom 0.5") << 0.5f << 100 << 100;
    QTest::newRow("vertical lines only") << 1.0f << 0 << 100;
}

// Lines from the page origin every spacing, drawn at the zoom; nothing else is grey.
void TestDrawPage::gridPixels()
{
    QFETCH(float, zoom);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    IDrawPage *page = firstPage();
    tagPageGrid grid;
    QVERIFY(page->getPageGrid(&grid));
    QCOMPARE(grid.color, QColor(0, 0, 0, 255));
    QVERIFY(!grid.bVisible);
    grid.nHorizontal = horizontal;
    grid.nVertical = vertical;
    grid.nPenStyle = Qt::SolidLine;
    grid.fWidth = 1.7f;
    grid.bVisible = true;
    page->setPageGrid(&grid);
    const QImage image = pageImage(page, zoom);
    QCOMPARE(image.size(), QSize(800, 600) * zoom);
    const int step = qRound(vertical * zoom);
    // Below zoom 1 a line one page unit wide covers part of a pixel: grey, not white.
    const QColor line = zoom < 1 ? QColor(128, 128, 128) : QColor(Qt::black);
    QCOMPARE(image.pixelColor(step, 7), line);
    QCOMPARE(image.pixelColor(step + step / 2, 7), QColor(Qt::white));
    // A width of 1.7 is drawn one pixel wide.
    QCOMPARE(image.pixelColor(step + 1, 7), QColor(Qt::white));
    const int row = qRound(horizontal * zoom);
    QCOMPARE(image.pixelColor(step / 2, row), horizontal ? line : QColor(Qt::white));
}

namespace {
// Where the dark columns of one image row are: the centre of each run of dark pixels.
QList<double> darkColumns(const QImage &image, int y)
{
    QList<double> centres;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool dark = x < image.width() && qGray(image.pixel(x, y)) < 200;
        if (dark && start < 0)
            start = x;
        if (!dark && start >= 0) {
            centres << (start + x - 1) / 2.0;
            start = -1;
        }
    }
    return centres;
}
} // namespace

// Print preview and paper take the page as a recorded picture drawn again at their own scale: its
// grid comes out as the image export draws it at that scale, one line per grid line, evenly spaced.
void TestDrawPage::gridOnPaper_data()
{
    QTest::addColumn<float>("scale");
    QTest::newRow("a page on a sheet, smaller") << 0.37f;
    QTest::newRow("preview zoomed in") << 1.6f;
    QTest::newRow("printer resolution") << 2.5f;
}

void TestDrawPage::gridOnPaper()
{
    QFETCH(float, scale);
    IDrawPage *page = firstPage();
    tagPageGrid grid;
    QVERIFY(page->getPageGrid(&grid));
    grid.nHorizontal = 40;
    grid.nVertical = 30;
    grid.nPenStyle = Qt::SolidLine;
    grid.fWidth = 1.0f;
    grid.bVisible = true;
    page->setPageGrid(&grid);

    QPicture picture;
    page->drawPage(picture, 1.0f, nullptr, false);
    QImage printed(QSize(800, 600) * scale, QImage::Format_RGB32);
    printed.fill(Qt::white);
    {
        QPainter painter(&printed);
        painter.scale(scale, scale);
        painter.drawPicture(0, 0, picture);
    }
    const QImage exported = pageImage(page, scale);
    // A row half way between two horizontal lines.
    const int y = qRound(20 * scale);
    const QList<double> want = darkColumns(exported, y);
    const QList<double> got = darkColumns(printed, y);
    QCOMPARE(want.size(), 800 / 30 + 1);
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i)
        QVERIFY2(qAbs(got.at(i) - want.at(i)) <= 1.0,
            qPrintable(QString("line %1 at %2, not %3").arg(i).arg(got.at(i)).arg(want.at(i))));
}

// The replay draws the page's background on its own thread through a cache of its own: what it
// shows is the page's background, pixel for pixel, whatever the page holds and however often
// either is drawn.
void TestDrawPage::replayBackgroundAsPage_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("templ");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("format");
    QTest::newRow("grid") << QColor(255, 250, 205) << QString() << true << int(PAGEFORMAT_KVD);
    QTest::newRow("template and grid") << QColor(Qt::white) << "picture" << true << int(PAGEFORMAT_KVD);
    QTest::newRow("smaller template on a coloured page")
        << QColor(200, 230, 255) << "picture" << false << int(PAGEFORMAT_KVD + 1);
    QTest::newRow("template that cannot be read, and a grid")
        << QColor(220, 255, 220) << "missing" << true << int(PAGEFORMAT_KVD);
    QTest::newRow("plain colour") << QColor(90, 90, 160) << QString() << false << int(PAGEFORMAT_KVD);
}

void TestDrawPage::replayBackgroundAsPage()
{
    QFETCH(QColor, colour);
    QFETCH(QString, templ);
    QFETCH(bool, grid);
    QFETCH(int, format);
    QTemporaryDir dir;
    QString path;
    if (templ == QLatin1String("picture")) {
        QImage picture(60, 40, QImage::Format_ARGB32);
        picture.fill(QColor(200, 40, 40, 160));
        path = dir.filePath("templ.png");
        QVERIFY(picture.save(path));
    } else if (templ == QLatin1String("missing")) {
        path = dir.filePath("gone.png");
    }
    auto background = [&](bool replay) {
        auto bg = std::make_unique<QFrontPageBg>();
        bg->setPageSize(QSize(160, 120));
        bg->setPageFormatId(PageFormat(format));
        bg->setBgColor(colour);
        if (!path.isEmpty())
            bg->setBgTemplate(path, QSize(60, 40));
        tagPageGrid lines;
        lines.nHorizontal = 30;
        lines.nVertical = 25;
        lines.nPenStyle = Qt::SolidLine;
        lines.fWidth = 1.0f;
        lines.color = QColor(0, 0, 200);
        lines.bVisible = grid;
        bg->setPageGrid(&lines);
        bg->setReplayFlag(replay);
        return bg;
    };
    const auto page = background(false);
    const auto replay = background(true);
    // Drawn twice each: the first builds the caches, the second draws from them.
    for (bool refresh : {true, false}) {
        for (float zoom : {1.0f, 1.5f}) {
            QImage shown(QSize(160, 120) * zoom, QImage::Format_ARGB32_Premultiplied);
            QImage replayed(shown.size(), shown.format());
            shown.fill(Qt::black);
            replayed.fill(Qt::black);
            {
                QPainter painter(&shown);
                page->drawPageBg(&painter, nullptr, zoom, refresh);
            }
            {
                QPainter painter(&replayed);
                replay->drawPageBg(&painter, nullptr, zoom, refresh);
            }
            QVERIFY2(shown == replayed, qPrintable(QString("zoom %1, refresh %2").arg(zoom).arg(refresh)));
        }
    }
}

// Ids count up from 0 per page; inserts by position; lookups of unknown ids answer 0 or null.
void TestDrawPage::ids()
{
    IDrawPage *page = firstPage();
    IGraphicBase *a = m_fixture.rectangle(QPointF(10, 10), QPointF(60, 60));
    IGraphicBase *b = m_fixture.rectangle(QPointF(20, 20), QPointF(70, 70));
    IGraphicBase *c = m_fixture.stroke({QPointF(5, 5), QPointF(50, 80), QPointF(90, 20)});
    page->addGraphic(a, true, true);
    page->addGraphic(b, true, true);
    QCOMPARE(a->getGraphicID(), 0);
    QCOMPARE(b->getGraphicID(), 1);
    QVERIFY(page->insertGraphicAfter(0, c, true));
    QCOMPARE(idsOf(page), QList<int>({0, 2, 1}));
    QCOMPARE(page->getGraphicIndex(99), 0);
    QCOMPARE(page->getGraphic(99), nullptr);
    QList<IGraphicBase *> erasable;
    QCOMPARE(page->getAllErasableGraphics(erasable, false), 1);
    QCOMPARE(erasable.first(), c);
    IGraphicBase *hit = nullptr;
    QCOMPARE(page->hittest(QPointF(40, 40), &hit), 1);
    QCOMPARE(hit, b);
    QList<IGraphicBase *> clones;
    QList<int> wanted {1, 99};
    QCOMPARE(page->cloneGraphics(clones, wanted, 2), 1);
    QCOMPARE(wanted, QList<int>({99}));
    clones.first()->release();
}

// A page with objects, a title area, a template and a visible grid, and a record
// [pen, clear, pen], through a working save, a packaged save and a new open.
void TestDrawPage::roundTrip()
{
    QDrawPage *page = firstPage();
    const QString source = writeImage(m_files.filePath("green.png"), Qt::green);
    QString stored;
    QCOMPARE(m_pDoc->queryResource(source, stored, RES_TEMPLATE), RES_TEMPLATE);
    QVERIFY(PathGuard::isInside(m_pDoc->getDocPath(), stored));
    QVERIFY(page->setBgTemplate(stored, QSize()));

    IGraphicBase *heading = m_fixture.rectangle(QPointF(20, 10), QPointF(300, 50), Qt::yellow);
    page->addGraphic(heading, true, true);
    page->startTopicEdit();
    page->endTopicEdit(0, QRect(0, 0, 800, 70));
    QVERIFY(page->isHadTopic());
    QVERIFY(page->isTopicGraphic(0));
    page->addGraphic(m_fixture.rectangle(QPointF(300, 200), QPointF(380, 260)), true, true);
    page->addGraphic(m_fixture.stroke({QPointF(400, 300), QPointF(450, 380)}), true, true);
    page->addGraphic(m_fixture.rectangle(QPointF(320, 220), QPointF(420, 320), Qt::magenta), true, true);
    page->insertGraphicAfter(-1, m_fixture.stroke({QPointF(600, 400), QPointF(650, 450)}), true);
    const QList<int> order = idsOf(page);
    QCOMPARE(order, QList<int>({4, 1, 2, 3}));

    tagPageGrid grid;
    grid.nHorizontal = 100;
    grid.nVertical = 100;
    grid.nPenStyle = Qt::SolidLine;
    grid.color = QColor(0, 0, 0);
    grid.bVisible = true;
    page->setPageGrid(&grid);
    for (const char *type : {"pen", "clear", "pen"})
        QVERIFY(m_pDoc->pushCmd(new FakeCommand(QString::fromLatin1(type)), page, true));
    const QString title = page->getPageTitle();

    QVERIFY(m_pDoc->saveFile(QString(), false));
    // The working package keeps the whole record.
    QVERIFY(m_pDoc->detachPage(page, 7));
    QVERIFY(!page->isContentLoaded());
    QVERIFY(m_pDoc->attachPage(page, 7));
    QCOMPARE(page->getRecordCount(), 3);
    QCOMPARE(idsOf(page), order);

    const QString kvd = m_files.filePath("round.kvd");
    QVERIFY(m_pDoc->saveFile(kvd, true));
    QVERIFY(!m_pDoc->isFileModified());
    m_pDoc->release();

    m_pDoc = new QDrawDoc;
    QVERIFY(m_pDoc->init());
    QCOMPARE(m_pDoc->openFile(kvd), 1);
    QDrawPage::m_strCurDocPath = m_pDoc->getDocPath();
    auto *read = static_cast<QDrawPage *>(m_pDoc->openPage(0));
    QVERIFY(read);
    QVERIFY(m_pDoc->attachPage(read, 7));
    QCOMPARE(read->getPageTitle(), title);
    QCOMPARE(idsOf(read), order);
    QVERIFY(read->isHadTopic());
    QVERIFY(read->isTopicGraphic(0));
    QCOMPARE(read->getRecordCount(), 1);
    tagPageGrid back;
    read->getPageGrid(&back);
    QVERIFY(back.bVisible);
    QCOMPARE(back.nHorizontal, 100);
    QVERIFY(read->isHadTemplate());
    QVERIFY(QFileInfo(QDir(m_pDoc->getDocPath()).filePath(read->getBgTemplate())).isFile());

    const QImage image = pageImage(read, 0.5f);
    // A vertical grid line at x = 100, half a pixel wide at this zoom, darkens the template.
    QCOMPARE(image.pixelColor(50, 120), QColor(0, 128, 0));
    QCOMPARE(image.pixelColor(75, 120), QColor(Qt::green)); // the template between the lines
    QCOMPARE(image.pixelColor(100, 15), QColor(Qt::yellow)); // the title area
}

// A group is numbered with its members, written and read back as one object with its members.
void TestDrawPage::roundTripWithGroup()
{
    IGraphicBase *group = m_fixture.sombrix()->newGraphic(QStringLiteral("group"));
    QVERIFY(group);
    QDrawPage *page = firstPage();
    page->addGraphic(m_fixture.rectangle(QPointF(10, 100), QPointF(60, 160)), true, true);
    page->addGraphic(m_fixture.stroke({QPointF(70, 100), QPointF(120, 160)}), true, true);
    QList<IGraphicBase *> members {m_fixture.rectangle(QPointF(200, 200), QPointF(260, 260), Qt::red),
        m_fixture.stroke({QPointF(210, 300), QPointF(300, 330)}),
        m_fixture.rectangle(QPointF(320, 200), QPointF(380, 260), Qt::green)};
    group->invoke(102, &members, 0);
    page->addGraphic(group, true, true);
    IGraphicBase *after = m_fixture.rectangle(QPointF(500, 100), QPointF(560, 160));
    page->addGraphic(after, true, true);
    QCOMPARE(group->getGraphicID(), 2);
    QCOMPARE(members.at(0)->getGraphicID(), 3);
    QCOMPARE(members.at(2)->getGraphicID(), 5);
    QCOMPARE(after->getGraphicID(), 6);

    const QString kvd = m_files.filePath("group.kvd");
    QVERIFY(m_pDoc->saveFile(kvd, true));
    m_pDoc->release();
    m_pDoc = new QDrawDoc;
    QVERIFY(m_pDoc->init());
    QCOMPARE(m_pDoc->openFile(kvd), 1);
    IDrawPage *read = m_pDoc->openPage(0);
    QVERIFY(read);
    QCOMPARE(idsOf(read), QList<int>({0, 1, 2, 6}));
    IGraphicBase *readGroup = read->getGraphic(2);
    QVERIFY(readGroup);
    QCOMPARE(readGroup->getGraphicSubType(), QStringLiteral("group"));
    QList<int> memberIds;
    readGroup->invoke(112, &memberIds, 0);
    QCOMPARE(memberIds, QList<int>({3, 4, 5}));
    IGraphicBase *next = m_fixture.stroke({QPointF(1, 1), QPointF(40, 40)});
    read->addGraphic(next, true, true);
    QCOMPARE(next->getGraphicID(), 7);
    QCOMPARE(pageImage(read, 1.0f).pixelColor(230, 230), QColor(Qt::red));
}

// Hiding the grid removes the one stored earlier, so it does not come back on the next load.
void TestDrawPage::hiddenGridIsRemoved()
{
    QDrawPage *page = firstPage();
    tagPageGrid grid;
    grid.bVisible = true;
    page->setPageGrid(&grid);
    QVERIFY(page->save(m_pDoc->getFolvane(), 0, 0));
    grid.bVisible = false;
    page->setPageGrid(&grid);
    QVERIFY(page->save(m_pDoc->getFolvane(), 0, 0));
    QVERIFY(m_pDoc->detachPage(page, 7));
    QVERIFY(m_pDoc->attachPage(page, 7));
    QVERIFY(!page->isShowGrid());
}

// A title area carried over from another page never lends its ids to new objects.
void TestDrawPage::titleAreaKeepsIdsUnique()
{
    IDrawPage *from = firstPage();
    IGraphicBase *a = m_fixture.rectangle(QPointF(10, 10), QPointF(100, 40));
    IGraphicBase *b = m_fixture.rectangle(QPointF(120, 10), QPointF(200, 40));
    a->setGraphicID(7);
    b->setGraphicID(8);
    from->addGraphic(a, false, false);
    from->addGraphic(b, false, false);
    from->endTopicEdit(0, QRect(0, 0, 800, 60));
    QVERIFY(from->isTopicGraphic(8));

    IDrawPage *to = m_pDoc->insertPage(1, QSize());
    to->setTopic(from->cloneTopic());
    QVERIFY(to->isTopicGraphic(7));
    for (int i = 0; i < 10; ++i) {
        IGraphicBase *g = m_fixture.stroke({QPointF(300, 300 + i), QPointF(350, 350)});
        to->addGraphic(g, true, true);
        QVERIFY2(!to->isTopicGraphic(g->getGraphicID()), qPrintable(QString::number(g->getGraphicID())));
    }
    to->setTopic(nullptr);
    QVERIFY(!to->isHadTopic());
}

// Start and end of a title edit move objects between the area and the page.
void TestDrawPage::titleEditing()
{
    IDrawPage *page = firstPage();
    IGraphicBase *a = m_fixture.rectangle(QPointF(10, 10), QPointF(100, 40));
    IGraphicBase *b = m_fixture.rectangle(QPointF(120, 10), QPointF(200, 40));
    page->addGraphic(a, true, true);
    page->addGraphic(b, true, true);
    page->endTopicEdit(0, QRect(0, 0, 800, 60));
    page->addGraphic(m_fixture.rectangle(QPointF(10, 300), QPointF(50, 340)), true, true);
    page->addGraphic(m_fixture.rectangle(QPointF(60, 300), QPointF(90, 340)), true, true);
    QCOMPARE(idsOf(page), QList<int>({2, 3}));
    page->startTopicEdit();
    QVERIFY(page->isTopicEditting());
    QCOMPARE(idsOf(page), QList<int>({0, 1, 2, 3}));
    page->endTopicEdit(1, QRect());
    QVERIFY(!page->isTopicEditting());
    QVERIFY(page->isHadTopic());
    page->endTopicEdit(0, QRect(0, 0, 800, 60));
    QCOMPARE(idsOf(page), QList<int>({2, 3}));
    QVERIFY(page->deleteTopic());
    QCOMPARE(idsOf(page), QList<int>({1, 0, 2, 3}));
    QVERIFY(!page->isHadTopic());
}

void TestDrawPage::foreignTemplateRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("outside the document") << "outside";
    QTest::newRow("climbing out by ..") << "dotdot";
    QTest::newRow("link to outside") << "link";
}

// A template path stored in a page may name any file; only files of the document are opened
// or copied into a re-saved package. The refused path keeps its text. A link standing under a
// name of the document is a file the document needs and no save can carry: the save names it,
// and goes without it when the teacher so chooses.
void TestDrawPage::foreignTemplateRefused()
{
    QFETCH(QString, kind);
    const QString outside = writeImage(m_files.filePath("secret.png"), Qt::red);
    QString path = outside;
    if (kind == "dotdot")
        path = QDir(m_pDoc->getDocPath()).relativeFilePath(outside);
    else if (kind == "link") {
        path = m_pDoc->getDocPath() + "/images/link.png";
        QVERIFY(QFile::link(outside, path));
    }
    QDrawPage *page = firstPage();
    page->setBgTemplate(path, QSize());
    QVERIFY(page->save(m_pDoc->getFolvane(), 0, 0));
    QVERIFY(m_pDoc->detachPage(page, 7));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Page template refused.*"));
    QVERIFY(m_pDoc->attachPage(page, 7));
    QCOMPARE(page->getBgTemplate(), path);
    QCOMPARE(pageImage(page, 1.0f).pixelColor(400, 300), QColor(Qt::white));

    const QString kvd = m_files.filePath("refused-" + kind + ".kvd");
    if (kind == "link") {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not copied"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot copy the page template"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write page"));
        QVERIFY(!m_pDoc->saveFile(kvd, true));
        QCOMPARE(m_pDoc->saveNotCarried(), QStringList({"images/link.png"}));
        QVERIFY(!QFileInfo::exists(kvd));
        m_pDoc->leaveOutOfNextSave(m_pDoc->saveNotCarried());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not copied"));
    }
    QVERIFY(m_pDoc->saveFile(kvd, true));
    m_pDoc->release();
    m_pDoc = new QDrawDoc;
    QVERIFY(m_pDoc->init());
    QCOMPARE(m_pDoc->openFile(kvd), 1);
    QVERIFY(QDir(m_pDoc->getDocPath() + "/images").entryList(QDir::Files).isEmpty());
}

// A page made with parts counts as attached once; only the last detach unloads it.
void TestDrawPage::attachCounts()
{
    QDrawPage *page = firstPage();
    QCOMPARE(page->getAttachCount(), 1);
    QVERIFY(m_pDoc->attachPage(page, 7));
    QCOMPARE(page->getAttachCount(), 2);
    QVERIFY(m_pDoc->detachPage(page, 7));
    QVERIFY(page->isContentLoaded());
    QVERIFY(m_pDoc->detachPage(page, 7));
    QVERIFY(!page->isContentLoaded());
    QVERIFY(!page->isRecordLoaded());
    QVERIFY(m_pDoc->attachPage(page, 1));
    QVERIFY(page->isContentLoaded());
    QVERIFY(!page->isRecordLoaded());
    QVERIFY(m_pDoc->detachPage(page, 1));
    QVERIFY(!page->isContentLoaded());
    QVERIFY(!page->isEmpty(false));
}

// A stored page that cannot be read costs that page: nothing half read is kept or written
// back, and every operation on its content answers empty instead of crashing.
void TestDrawPage::damagedPage()
{
    QDrawPage *page = firstPage();
    QVERIFY(m_pDoc->detachPage(page, 7));
    QFile file(pageFile(page->getPageId()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // Without its title a page with a foreground group is damaged.
    const int from = text.indexOf("<title");
    const int to = text.indexOf("</title>");
    QVERIFY(from > 0 && to > from);
    text.remove(from, to + 8 - from);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    QVERIFY(!m_pDoc->attachPage(page, 7));
    QVERIFY(!page->isContentLoaded());
    QCOMPARE(page->getGraphicsCount(), 0);
    QCOMPARE(page->getGraphic(0), nullptr);
    page->addGraphic(nullptr, true, true);
    QCOMPARE(page->hittest(QPointF(1, 1), nullptr), 0);
    QPixmap pixmap(10, 10);
    page->drawPage(pixmap, 1.0f, nullptr, true);
    page->updatePreview(QSize(100, 75));
    QVERIFY(!page->setBgColor(Qt::red));
    QVERIFY(!m_pDoc->detachPage(page, 7));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), text);
}

// The thumbnail goes to previews/preview<id>.bmp on unload and comes back on load.
void TestDrawPage::thumbnailFile()
{
    QDrawPage *page = firstPage();
    page->setBgColor(Qt::cyan);
    page->updatePreview(QSize(100, 75));
    QVERIFY(m_pDoc->detachPage(page, 7));
    const QString file = QPagePreview::fileName(m_pDoc->getDocPath(), page->getPageId());
    QVERIFY(QFileInfo(file).isFile());
    QImage strip(100, 75, QImage::Format_RGB32);
    strip.fill(Qt::black);
    QPainter painter(&strip);
    page->drawPreview(&painter, QRectF(0, 0, 100, 75), true);
    painter.end();
    QCOMPARE(strip.pixelColor(50, 40), QColor(Qt::cyan));
}

// A page that is a picture of a page (an opened PDF, a page drawn with a grid and exported):
// its thin lines come out in the thumbnail as the picture made small shows them, not as
// stripes, and a thin rectangle is not lost.
void TestDrawPage::thumbnailOfAPicturePage()
{
    QDrawPage *page = firstPage();
    const QSize size = page->getPageSize();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, 1));
        for (int x = 0; x < size.width(); x += 10)
            painter.drawLine(x, 0, x, size.height());
        for (int y = 0; y < size.height(); y += 10)
            painter.drawLine(0, y, size.width(), y);
        painter.setPen(QPen(Qt::red, 1));
        painter.drawRect(QRect(QPoint(123, 77), QPoint(333, 255)));
    }
    const QString source = m_files.filePath("flat.png");
    QVERIFY(picture.save(source));
    QString stored;
    QCOMPARE(m_pDoc->queryResource(source, stored, RES_TEMPLATE), RES_TEMPLATE);
    QVERIFY(page->setBgTemplate(stored, QSize()));
    page->updatePreview(QSize(100, 75));

    QImage thumbnail(100, 75, QImage::Format_RGB32);
    thumbnail.fill(Qt::black);
    QPainter painter(&thumbnail);
    page->drawPreview(&painter, QRectF(0, 0, 100, 75), true);
    painter.end();
    const QImage wanted = picture.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int worst = 0;
    QPoint at;
    for (int y = 1; y < 74; ++y) {
        for (int x = 1; x < 99; ++x) {
            const QRgb a = thumbnail.pixel(x, y);
            const QRgb b = wanted.pixel(x, y);
            const int diff
                = qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
            if (diff > worst) {
                worst = diff;
                at = QPoint(x, y);
            }
        }
    }
    QVERIFY2(worst <= 48, qPrintable(QStringLiteral("off by %1 at %2,%3").arg(worst).arg(at.x()).arg(at.y())));
}

void TestDrawPage::recordFile_data()
{
    QTest::addColumn<QByteArray>("commands");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("packaged");
    QTest::newRow("strokes after a clear")
        << QByteArray("<record class=\"pen\"/><record/><record class=\"unknown\"/>"
                      "<record class=\"clear\"/><record class=\"pen\"/><record class=\"pen\"/>")
        << 4 << 2;
    QTest::newRow("only a clear") << QByteArray("<record class=\"clear\"/>") << 1 << 0;
    QTest::newRow("no clear") << QByteArray("<record class=\"pen\"/><record class=\"pen\"/>") << 2 << 2;
}

// The record file: children without a class or of no known command are skipped; a packaged
// save keeps only what follows the last "clear", the working folder keeps everything.
void TestDrawPage::recordFile()
{
    QFETCH(QByteArray, commands);
    QFETCH(int, loaded);
    QFETCH(int, packaged);
    QDrawPage *page = firstPage();
    QVERIFY(m_pDoc->detachPage(page, 7));
    QFile file(m_pDoc->getDocPath() + "/page" + QString::number(page->getPageId()) + ".osrec");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<record class=\"page\">" + commands + "</record>\n");
    file.close();
    QVERIFY(m_pDoc->attachPage(page, 7));
    QCOMPARE(page->getRecordCount(), loaded);
    page->setModify(true);
    const QString kvd = m_files.filePath("record.kvd");
    QVERIFY(m_pDoc->saveFile(kvd, true));
    m_pDoc->release();
    m_pDoc = new QDrawDoc;
    QVERIFY(m_pDoc->init());
    QCOMPARE(m_pDoc->openFile(kvd), 1);
    auto *read = static_cast<QDrawPage *>(m_pDoc->openPage(0));
    QVERIFY(m_pDoc->attachPage(read, 7));
    QCOMPARE(read->getRecordCount(), packaged);
    QFile stored(m_pDoc->getDocPath() + "/page" + QString::number(read->getPageId()) + ".osrec");
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QVERIFY(stored.readAll().contains("class=\"page\""));
}

void TestDrawPage::shrink_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("height");
    QTest::newRow("objects down to 900") << 1024 << 900 << true << 910;
    QTest::newRow("objects down to 500") << 1024 << 500 << true << 768;
    QTest::newRow("objects down to the bottom") << 1024 << 2000 << false << 2000;
    QTest::newRow("wider than the base") << 1920 << 900 << true << 910;
}

// An extended page shrinks back to its lowest object plus 10, never below the default size; its
// width stays, so nothing beyond the base's width is cut off.
void TestDrawPage::shrink()
{
    QFETCH(int, width);
    QFETCH(int, lowest);
    QFETCH(bool, changed);
    QFETCH(int, height);
    IDrawPage *page = firstPage();
    page->setPageSize(QSize(width, 2000));
    IGraphicBase *g = m_fixture.rectangle(QPointF(100, 100), QPointF(200, lowest));
    page->addGraphic(g, true, true);
    const QRectF bound = g->getGraphicBound();
    QCOMPARE(page->calcPageSize(QSize(1024, 768)), changed);
    const int expected = changed && height > 768 ? int(bound.bottom() + 10) : height;
    QCOMPARE(page->getPageSize(), QSize(width, expected));
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Folvane", "Packrell"}))
        return exitCode;
    QGuiApplication app(argc, argv);
    TestDrawPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drawpage.moc"
