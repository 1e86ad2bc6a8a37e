// The selection manager and the graphics clipboard with real objects and their real frames.

#include "drawingfixture.h"
#include "privateappfolder.h"

#include "qclipboardmgr.h"
#include "qfocusgraphicsmgr.h"
#include "qfrontpage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

namespace {

// The mime data can be null when the clipboard offers nothing, so that counts as no marker. Only
// the presence of the format is tested, because its data is empty even when it is set (see
// clipboardPicture).
bool hasPrivateFormat()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat("Orvekt-Formate");
}

} // namespace

// One loaded fixture serves the whole run, while init() and cleanup() give each test a page and a
// selection manager of its own. A test makes objects through the fixture, puts them on the page
// with add(), and selects them in the manager.
class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pageOrder();
    void pageOrderOfSharedAndUnlistedIds();
    void hitOrder();
    void minimumSize_data();
    void minimumSize();
    void lockedObjects();
    void twice();
    void groupIds();
    void clipboardPicture();
    void clipboardOffPage();
    void clipboardCopies();

private:
    // Returns the graphic it was given, so a test can make, add and keep it in one expression.
    // Tests do not release what they add here; they release only objects the page never held or
    // has handed back through removeGraphic().
    IGraphicBase *add(IGraphicBase *g)
    {
        m_pPage->addGraphic(g, true, true);
        return g;
    }

    DrawingFixture m_fixture;
    QDrawPage *m_pPage = nullptr;
    QFocusGraphicsMgr *m_pMgr = nullptr;
};

void TestSelection::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

void TestSelection::cleanupTestCase()
{
    m_fixture.unload();
}

void TestSelection::init()
{
    // A fresh page numbers its graphics from 0 again, which the literal ids in pageOrder and
    // groupIds rest on.
    m_pPage = new QDrawPage(true);
    m_pPage->setPageSize(QSize(800, 600));
    m_pMgr = new QFocusGraphicsMgr(m_fixture.sombrix());
}

void TestSelection::cleanup()
{
    // The manager goes before the page, since a test may end with graphics of that page still
    // selected.
    m_pMgr->release();
    m_pPage->release();
}

// The page-aware add keeps the selection in drawing order; the first graphic is the topmost.
void TestSelection::pageOrder()
{
    IGraphicBase *a = add(m_fixture.rectangle(QPointF(10, 10), QPointF(60, 60)));
    IGraphicBase *b = add(m_fixture.rectangle(QPointF(20, 20), QPointF(70, 70)));
    IGraphicBase *c = add(m_fixture.rectangle(QPointF(30, 30), QPointF(80, 80)));
    // The topmost graphic is selected first, so the ids 0, 1, 2 below can only come from sorting
    // by page place, not from the order of the calls.
    QCOMPARE(m_pMgr->addFocusGraphic(c, m_pPage), 1);
    m_pMgr->addFocusGraphic(a, m_pPage);
    m_pMgr->addFocusGraphic(b, m_pPage);
    QList<int> ids;
    QCOMPARE(m_pMgr->getFocusGraphicsID(ids, true), 3);
    QCOMPARE(ids, QList<int>({0, 1, 2}));
    QCOMPARE(m_pMgr->getFirstFocusGraphic(), c);
    // The count stays 3: this form of add does not list a selected graphic again, unlike the
    // one-argument form used in twice().
    QCOMPARE(m_pMgr->addFocusGraphic(a, nullptr), 3);
    // The middle graphic adds nothing to the bound: its corners, 20 to 70, lie within the 10 to 80
    // that a and c span together.
    QCOMPARE(m_pMgr->getGraphicsBound(false), QRectF(a->getGraphicBound()).united(c->getGraphicBound()));
}

// The place of an id is the page's answer for it: the lowest object holding the id, and place 0
// for an object the page does not hold; equal places keep the order in which they were added.
void TestSelection::pageOrderOfSharedAndUnlistedIds()
{
    IGraphicBase *a = add(m_fixture.rectangle(QPointF(10, 10), QPointF(60, 60)));
    IGraphicBase *b = add(m_fixture.rectangle(QPointF(20, 20), QPointF(70, 70)));
    IGraphicBase *c = m_fixture.rectangle(QPointF(30, 30), QPointF(80, 80));
    // Now c shares the id of a, and the add below must leave it so. Its place is then 0, that of
    // a, although it was added to the page last.
    c->setGraphicID(a->getGraphicID());
    m_pPage->addGraphic(c, false, false);
    IGraphicBase *away = m_fixture.rectangle(QPointF(40, 40), QPointF(90, 90));
    away->setGraphicID(99);
    // The places are away 0, c 0, b 1, a 0. The last add therefore puts a behind away and c but
    // before b.
    for (IGraphicBase *g : {away, c, b, a})
        m_pMgr->addFocusGraphic(g, m_pPage);
    QList<IGraphicBase *> selected;
    m_pMgr->getFocusGraphics(selected, true);
    QCOMPARE(selected, QList<IGraphicBase *>({away, c, a, b}));
    // The selection must let go of the unlisted graphic before the test, its only other holder,
    // releases it.
    m_pMgr->clear();
    away->release();
}

// Bodies: the lowest selected graphic under the point wins; a handle wins at once.
void TestSelection::hitOrder()
{
    // Both strokes run along the same diagonal, so (200, 200) lies on each of them and the order
    // alone decides.
    IGraphicBase *lower = add(m_fixture.stroke({QPointF(100, 100), QPointF(300, 300)}));
    IGraphicBase *upper = add(m_fixture.stroke({QPointF(150, 150), QPointF(250, 250)}));
    m_pMgr->addFocusGraphic(lower, m_pPage);
    m_pMgr->addFocusGraphic(upper, m_pPage);
    IGraphicBase *hit = nullptr;
    QCOMPARE(m_pMgr->hittest(QPointF(200, 200), &hit), 1);
    QCOMPARE(hit, lower);
    const QRectF bound = upper->getGraphicBound();
    hit = nullptr;
    // Just outside the corner of the upper stroke, yet still along the line of the lower one:
    // result 3 shows that the handle beats a body that would otherwise win.
    QCOMPARE(m_pMgr->hittest(bound.bottomRight() + QPointF(1, 1), &hit), 3);
    QCOMPARE(hit, upper);
    hit = nullptr;
    QCOMPARE(m_pMgr->hittest(QPointF(700, 500), &hit), 0);
    QCOMPARE(hit, nullptr);
}

void TestSelection::minimumSize_data()
{
    QTest::addColumn<QSizeF>("delta");
    QTest::addColumn<bool>("scaled");
    QTest::newRow("narrower than 5, shrinking in width") << QSizeF(-3, 10) << false;
    QTest::newRow("lower than 5, shrinking in height") << QSizeF(3, -10) << false;
    QTest::newRow("both shrink: only widths count") << QSizeF(-3, -10) << true;
    QTest::newRow("growing") << QSizeF(3, 10) << true;
}

// A selection is not shrunk below 5 page units in the direction that shrinks.
void TestSelection::minimumSize()
{
    QFETCH(QSizeF, delta);
    QFETCH(bool, scaled);
    // Scaling by 0.05 takes the width of 40 down to about 2 here, and the height of 40 down to
    // about 2 for the flat one. The checks on the bounds confirm that both really are below 5.
    IGraphicBase *thin = add(m_fixture.rectangle(QPointF(10, 10), QPointF(50, 100)));
    IGraphicBase *flat = add(m_fixture.rectangle(QPointF(100, 10), QPointF(200, 50)));
    thin->scaleByRate(QSizeF(0.05, 1.0));
    flat->scaleByRate(QSizeF(1.0, 0.05));
    QVERIFY2(thin->getGraphicBound().width() < 5, qPrintable(QString::number(thin->getGraphicBound().width())));
    QVERIFY(flat->getGraphicBound().height() < 5);
    // With both shrinking, a flat graphic alone does not stop it.
    if (delta.width() < 0 && delta.height() < 0)
        m_pPage->removeGraphic(thin->getGraphicID())->release();
    QList<IGraphicBase *> selected;
    m_pPage->getAllGraphics(selected, false);
    m_pMgr->addFocusGraphics(selected);
    // The flat graphic is measured because it is there in every row. With (-3, 10) it stays
    // unchanged although it is wide enough itself: the thin one stops the scaling of the whole
    // selection.
    const QRectF before = flat->getGraphicBound();
    m_pMgr->scale(delta);
    QCOMPARE(flat->getGraphicBound() != before, scaled);
}

void TestSelection::lockedObjects()
{
    IGraphicBase *locked = add(m_fixture.rectangle(QPointF(10, 10), QPointF(60, 60)));
    locked->setLock(true);
    m_pMgr->addFocusGraphic(locked);
    QList<IGraphicBase *> graphics;
    // With false, locked graphics are left out of the list, yet the object is still selected, as
    // isLocked() shows next.
    QCOMPARE(m_pMgr->getFocusGraphics(graphics, false), 0);
    QVERIFY(graphics.isEmpty());
    QVERIFY(m_pMgr->isLocked());
    const QRectF before = locked->getGraphicBound();
    m_pMgr->translate(QPointF(30, 30));
    QCOMPARE(locked->getGraphicBound(), before);
    IGraphicBase *free = add(m_fixture.rectangle(QPointF(100, 10), QPointF(160, 60)));
    m_pMgr->addFocusGraphic(free);
    // One unlocked graphic is enough to make the selection count as not locked; a move then shifts
    // that one and leaves the locked one in place.
    QVERIFY(!m_pMgr->isLocked());
    const QRectF freeBefore = free->getGraphicBound();
    m_pMgr->translate(QPointF(30, 30));
    QCOMPARE(free->getGraphicBound(), freeBefore.translated(30, 30));
    QCOMPARE(locked->getGraphicBound(), before);
    QVERIFY(m_pMgr->isCanModifyFill());
    QVERIFY(!m_pMgr->isCanUngroup());
    QVERIFY(m_pMgr->isCanGroup());
}

void TestSelection::twice()
{
    IGraphicBase *g = add(m_fixture.rectangle(QPointF(10, 10), QPointF(60, 60)));
    // The one-argument add does not look for duplicates, so the same graphic fills two entries.
    m_pMgr->addFocusGraphic(g);
    m_pMgr->addFocusGraphic(g);
    QCOMPARE(m_pMgr->getFocusCount(), 2);
    // Removal takes out one entry for the id, not both, and returns how many remain; an id that is
    // not selected changes nothing.
    QCOMPARE(m_pMgr->removeFocusGraphic(g->getGraphicID()), 1);
    QCOMPARE(m_pMgr->removeFocusGraphic(99), 1);
    m_pMgr->clear();
    QVERIFY(m_pMgr->isEmpty());
    QCOMPARE(m_pMgr->getEditPointIndex(), -1);
    QCOMPARE(m_pMgr->getGraphicsBound(true), QRectF(0, 0, 0, 0));
}

// A selected group gives its members' ids before its own.
void TestSelection::groupIds()
{
    IGraphicBase *group = m_fixture.sombrix()->newGraphic(QStringLiteral("group"));
    if (!group)
        QSKIP("The object factory has no \"group\" yet; this part runs once it has.");
    QList<IGraphicBase *> members {
        m_fixture.rectangle(QPointF(10, 10), QPointF(60, 60)), m_fixture.stroke({QPointF(70, 10), QPointF(120, 60)})};
    // The members go in before the group is added to the page, so that they get ids there too: the
    // group 0, its members 1 and 2.
    group->invoke(102, &members, 0);
    m_pPage->addGraphic(group, true, true);
    m_pMgr->addFocusGraphic(group, m_pPage);
    QList<int> ids;
    QCOMPARE(m_pMgr->getFocusGraphicsIDSpecialInterFace(ids, false), 3);
    QCOMPARE(ids, QList<int>({1, 2, 0}));
    ids.clear();
    // The plain query counts the group as a single entry, without its members.
    QCOMPARE(m_pMgr->getFocusGraphicsID(ids, false), 1);
    QVERIFY(m_pMgr->isCanUngroup());
}

// A copy puts the private marker and a picture of the objects on the system clipboard.
void TestSelection::clipboardPicture()
{
    auto *clipboard = new QClipboardMgr;
    QList<IGraphicBase *> copies {m_fixture.rectangle(QPointF(100, 50), QPointF(180, 110), Qt::blue)};
    QVERIFY(clipboard->setGraphics(copies, Qt::white));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(hasPrivateFormat());
    // The marker carries no bytes. It only signals that objects were copied; the objects
    // themselves come from the manager through cloneGraphics().
    QVERIFY(data->data("Orvekt-Formate").isEmpty());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    const QRectF bound = copies.first()->getRotateBound();
    QCOMPARE(image.size(), QSize(qRound(bound.width()), qRound(bound.height())));
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::blue));
    QVERIFY(clipboard->isCanPaste());
    QVERIFY(!clipboard->isTextGraphic());
    QCOMPARE(clipboard->getGraphicsBound(), bound);
    // Releasing the manager also takes its marker off the system clipboard.
    clipboard->release();
    QVERIFY(!hasPrivateFormat());
}

// Objects partly above or left of the page: the picture starts at the page origin.
void TestSelection::clipboardOffPage()
{
    auto *clipboard = new QClipboardMgr;
    QList<IGraphicBase *> copies {m_fixture.rectangle(QPointF(-40, -20), QPointF(60, 80), Qt::blue)};
    const QRectF bound = copies.first()->getRotateBound();
    clipboard->setGraphics(copies, Qt::white);
    const QImage image = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
    // The rectangle runs from (-40, -20) to (60, 80), so the picture is about 60 by 80, not 100 by
    // 100: what lies at negative coordinates is cut off.
    QCOMPARE(image.size(), QSize(qRound(bound.right()), qRound(bound.bottom())));
    QList<IGraphicBase *> none;
    // An empty list leaves the manager empty but still puts the marker on the clipboard, so the
    // marker alone does not prove that there is something to paste.
    clipboard->setGraphics(none, Qt::white);
    QVERIFY(clipboard->isEmpty());
    QVERIFY(hasPrivateFormat());
    clipboard->release();
}

void TestSelection::clipboardCopies()
{
    auto *clipboard = new QClipboardMgr;
    QList<IGraphicBase *> copies {
        m_fixture.rectangle(QPointF(10, 10), QPointF(60, 60)), m_fixture.stroke({QPointF(5, 5), QPointF(80, 90)})};
    clipboard->setGraphics(copies, Qt::white);
    QList<IGraphicBase *> first;
    QList<IGraphicBase *> second;
    QVERIFY(clipboard->cloneGraphics(first));
    QVERIFY(clipboard->cloneGraphics(second));
    QCOMPARE(first.size(), 2);
    QVERIFY(first.first() != second.first() && first.first() != copies.first());
    // Moving one clone must reach neither the second set nor the stored originals.
    first.first()->translate(QPointF(100, 0));
    QCOMPARE(second.first()->getGraphicBound(), copies.first()->getGraphicBound());
    // Clones belong to the caller, and releasing them leaves the two stored graphics in the
    // manager.
    for (IGraphicBase *g : first + second)
        g->release();
    QCOMPARE(clipboard->getGraphicsCount(), 2);
    clipboard->clear();
    QVERIFY(!hasPrivateFormat());
    QList<IGraphicBase *> holding;
    QVERIFY(!clipboard->cloneGraphics(holding));
    clipboard->release();
}

// Written out instead of QTEST_MAIN because the private folder has to be dealt with before the
// application object exists. When runFromPrivateFolder() returns true, the run is over and its
// exit code is passed on.
int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix"}))
        return exitCode;
    QGuiApplication app(argc, argv);
    TestSelection test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_selection.moc"
