// The one-look page steps that the edit commands use on large selections give exactly what the
// page's own search per id gives: places, objects, removals and stacking moves, with objects that
// share an id, title objects and ids the page does not hold.

#include "commandfixture.h"
#include "pagedeleter.h"
#include "privateappfolder.h"
#include "qeditcmdorder.h"
#include "qpagelookup.h"

#include <QGuiApplication>
#include <QtTest>

#include <memory>

namespace {
using PagePtr = std::unique_ptr<IDrawPage, PageDeleter>;

// Ids of the page's own objects, bottom first: 7 is held twice, 9 three times; 50 and 51 are
// title objects, and 51 also names one object of the page's own list.
const QList<int> PageIds {1, 7, 2, 9, 7, 3, 9, 51, 9, 4};
const QList<int> TitleIds {50, 51};

// The stacking family's page moves, one at a time and all at once.
struct Moves : QEditCmdTopOrder
{
    using QEditCmdOrder::moveAll;
    using QEditCmdOrder::moveTo;
};
} // namespace

class TestPageLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void answersAsThePage();
    void takeAllAsOneRemovalPerId_data();
    void takeAllAsOneRemovalPerId();
    void moveAllAsOneMoveEach_data();
    void moveAllAsOneMoveEach();

private:
    // A page as above; each object's number in the order made is kept in `made`.
    PagePtr build(QHash<IGraphicBase *, int> &made) const;

    CommandFixture m_fixture;
};

void TestPageLookup::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

void TestPageLookup::cleanupTestCase()
{
    m_fixture.unload();
}

PagePtr TestPageLookup::build(QHash<IGraphicBase *, int> &made) const
{
    PagePtr page(newPage());
    page->startTopicEdit();
    for (int id : TitleIds) {
        IGraphicBase *g = m_fixture.rectangle(QPointF(10, 10), QPointF(40, 30));
        g->setGraphicID(id);
        made.insert(g, made.size());
        page->addGraphic(g, false, false);
    }
    page->endTopicEdit(0, QRect(0, 0, 100, 100));
    for (int k = 0; k < PageIds.size(); ++k) {
        const QPointF at(200 + 20 * k, 200);
        IGraphicBase *g = m_fixture.rectangle(at, at + QPointF(30, 30));
        g->setGraphicID(PageIds.at(k));
        made.insert(g, made.size());
        page->addGraphic(g, false, false);
    }
    return page;
}

void TestPageLookup::answersAsThePage()
{
    QHash<IGraphicBase *, int> made;
    PagePtr page = build(made);
    QVERIFY(page->isTopicGraphic(50));
    QCOMPARE(idsOf(page.get()), PageIds);
    const PageLookup lookup(page.get());
    for (int id = 0; id <= 52; ++id) {
        QCOMPARE(lookup.indexOf(id), page->getGraphicIndex(id));
        QCOMPARE(lookup.graphicOf(id), page->getGraphic(id));
    }
}

void TestPageLookup::takeAllAsOneRemovalPerId_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("each once, bottom first") << QList<int> {1, 2, 3, 4};
    QTest::newRow("top first") << QList<int> {4, 3, 2, 1};
    QTest::newRow("a shared id, each of its objects") << QList<int> {9, 9, 9};
    QTest::newRow("a shared id once more than it is held") << QList<int> {7, 7, 7};
    QTest::newRow("a title object") << QList<int> {50};
    QTest::newRow("an id on the list and among the titles") << QList<int> {51, 51, 51};
    QTest::newRow("ids the page does not hold") << QList<int> {0, 99};
    QTest::newRow("mixed") << QList<int> {9, 50, 1, 99, 7, 9, 51, 4, 7, 51, 9};
    QTest::newRow("none") << QList<int> {};
}

void TestPageLookup::takeAllAsOneRemovalPerId()
{
    QFETCH(QList<int>, ids);
    QHash<IGraphicBase *, int> madeOne;
    QHash<IGraphicBase *, int> madeTwo;
    PagePtr one = build(madeOne);
    PagePtr two = build(madeTwo);

    QList<int> expected;
    for (int id : ids) {
        IGraphicBase *g = one->removeGraphic(id);
        expected.append(g ? madeOne.value(g) : -1);
        if (g)
            g->release();
    }
    QList<int> taken;
    for (IGraphicBase *g : PageLookup(two.get()).takeAll(ids)) {
        taken.append(g ? madeTwo.value(g) : -1);
        if (g)
            g->release();
    }
    QCOMPARE(taken, expected);

    // What stays, on the page's own list and among the titles, is alike too.
    auto left = [](IDrawPage *page, const QHash<IGraphicBase *, int> &made) {
        QList<IGraphicBase *> all;
        page->getAllGraphics(all, false);
        QList<int> numbers;
        for (IGraphicBase *g : std::as_const(all))
            numbers.append(made.value(g));
        for (int id : TitleIds)
            numbers.append(page->isTopicGraphic(id) ? id : -id);
        return numbers;
    };
    QCOMPARE(left(two.get(), madeTwo), left(one.get(), madeOne));
}

void TestPageLookup::moveAllAsOneMoveEach_data()
{
    QTest::addColumn<QList<int>>("moves");
    // Pairs of id and index.
    QTest::newRow("to the top, top first") << QList<int> {4, 9, 3, 8, 2, 7};
    QTest::newRow("to the bottom and back") << QList<int> {3, 0, 3, 5};
    QTest::newRow("shared ids") << QList<int> {9, 0, 9, 9, 7, 2, 7, 0};
    QTest::newRow("places off either end") << QList<int> {1, -3, 2, 40, 3, 0};
    QTest::newRow("a title object") << QList<int> {1, 5, 50, 2};
    QTest::newRow("an id the page does not hold") << QList<int> {1, 5, 99, 2, 4, 0};
}

void TestPageLookup::moveAllAsOneMoveEach()
{
    QFETCH(QList<int>, moves);
    QList<std::pair<int, int>> pairs;
    for (int k = 0; k + 1 < moves.size(); k += 2)
        pairs.append({moves.at(k), moves.at(k + 1)});
    QHash<IGraphicBase *, int> madeOne;
    QHash<IGraphicBase *, int> madeTwo;
    PagePtr one = build(madeOne);
    PagePtr two = build(madeTwo);

    QRectF areaOne(1, 1, 1, 1);
    for (const auto &[id, index] : pairs)
        Moves::moveTo(one.get(), id, index, areaOne);
    QRectF areaTwo(1, 1, 1, 1);
    Moves::moveAll(two.get(), pairs, areaTwo);
    QCOMPARE(areaTwo, areaOne);

    auto order = [](IDrawPage *page, const QHash<IGraphicBase *, int> &made) {
        QList<IGraphicBase *> all;
        page->getAllGraphics(all, false);
        QList<int> numbers;
        for (IGraphicBase *g : std::as_const(all))
            numbers.append(made.value(g));
        for (int id : TitleIds)
            numbers.append(page->isTopicGraphic(id) ? id : -id);
        return numbers;
    };
    QCOMPARE(order(two.get(), madeTwo), order(one.get(), madeOne));
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix"}))
        return exitCode;
    QGuiApplication app(argc, argv);
    TestPageLookup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagelookup.moc"
