// The category tree against a real store: roots, presses, the menu and its rights, the default
// selection and the drops of drawn objects.
#include "galleryviews.h"

#include <QAction>
#include <QDataStream>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace {

// Writes the text as QDataStream does: a 32-bit byte count, then two bytes per UTF-16 unit.
// "exportObjectsToGallery" has 22 characters, so the payload is 4 + 44 = 48 bytes. Raw text put
// into the mime data would lack the count.
QByteArray streamed(const QString &text)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Pins the layout of the stream, which would otherwise follow the Qt the test is built with.
    stream.setVersion(QDataStream::Qt_4_4);
    stream << text;
    return bytes;
}

QImage solid(QColor colour, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The visible entries of the tree's menu, in order.
QStringList visibleEntries(QMenu *menu)
{
    // Hidden actions are left out, so the list tells what the user can choose, and comparing it
    // checks the order as well.
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// The three lists are the outcomes menuRights() expects: the full menu on a category the user may
// change, kRootRow on such a root, kPublicRow where he may change nothing.
const QStringList kAll = {"Add Resource", "Add Category", "Rename Category", "Delete Category",
    "Import to Resource Library", "Export from Resource Library"};
// A root takes no resources and cannot be renamed or deleted, so those three entries drop out of
// kAll.
const QStringList kRootRow = {"Add Category", "Import to Resource Library", "Export from Resource Library"};
const QStringList kPublicRow = {"Export from Resource Library"};

} // namespace

// Nothing is carried from one test to the next. QtTest runs init() and cleanup() around each row
// of a data-driven test too, so a row finds a new store, and a test calls seed() itself because
// the user and the index differ.
class TestGalleryTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roots();
    void onlyTheUsersRoot();
    void pressFetchesOnce();
    void menuIcon();
    void menuRights_data();
    void menuRights();
    void defaultSelection_data();
    void defaultSelection();
    void rememberedItemComesBack();
    void drops_data();
    void drops();

private:
    // Seeds the public library (Maps with Europe, Rivers) and the user's (My Library, Dogs).
    void seed(const QString &user);
    // The views of a test are a local of its function, so they are gone before cleanup() removes
    // the folder they were opened on.
    std::unique_ptr<GalleryFolder> m_folder;
};

void TestGalleryTree::init()
{
    m_folder = std::make_unique<GalleryFolder>();
    // The store lists nothing without the zip plug-in beside it.
    QVERIFY(QFile::link(QString(KARVELO_BIN_DIR) + "/Packrell.so", m_folder->app() + "/Packrell.so"));
}

void TestGalleryTree::cleanup()
{
    // Dropped here and not left to the next init(), so that a failed or last test clears its
    // folder too.
    m_folder.reset();
}

// Writes the two indexes first, then the folders and pictures they name. The user's name decides
// where his library lies, so it has to be the one the views are opened with afterwards.
void TestGalleryTree::seed(const QString &user)
{
    m_folder->writePublic(R"(<Catalog name="Maps" file="G1" type="0"><Catalog name="Europe" file="G1" type="0"/>)"
                          R"(</Catalog><Catalog name="Rivers" file="G2" type="0"/>)");
    // Folders nest as the catalogues do: Europe's G1 lies inside that of Maps, and one mkpath
    // makes both.
    QVERIFY(QDir().mkpath(m_folder->publicRoot() + "/G1/G1"));
    QVERIFY(QDir().mkpath(m_folder->publicRoot() + "/G2"));
    m_folder->writeUser(R"(<Catalog name="My Library" file="G1" type="0">)"
                        R"(<node name="red" type="2" file="red.png" thumbnail="red_small.png"/>)"
                        R"(<node name="green" type="2" file="green.png" thumbnail="green_small.png"/>)"
                        R"(</Catalog><Catalog name="Dogs" file="G2" type="0"/>)",
        user);
    // The G1 of My Library in the index above, where its two resources are looked for.
    const QString library = m_folder->userRoot(user) + "/G1";
    QVERIFY(QDir().mkpath(m_folder->userRoot(user) + "/G2"));
    QVERIFY(QDir().mkpath(library));
    // The name serves as the colour and as the file name: "red" gives a red picture in red.png and
    // its thumbnail in red_small.png, the two names the index holds.
    for (const char *name : {"red", "green"}) {
        const QColor colour(name);
        QVERIFY(solid(colour).save(library + "/" + name + ".png"));
        QVERIFY(solid(colour, QSize(100, 75)).save(library + "/" + name + "_small.png"));
    }
}

void TestGalleryTree::roots()
{
    seed("bob");
    GalleryViews views(*m_folder, "bob", false);
    QResourcePreTreeWidget *tree = views.tree();
    QCOMPARE(tree->topLevelItemCount(), 2);
    // The order of the roots is part of the check: the public library comes before the user's.
    QCOMPARE(tree->publicRoot(), tree->topLevelItem(0));
    QCOMPARE(tree->userRoot(), tree->topLevelItem(1));
    QCOMPARE(tree->userRoot()->text(0), QString("bob"));
    QVERIFY(tree->publicRoot()->isExpanded() && tree->userRoot()->isExpanded());
    // The path is followed through a nested category, so this shows that the build goes deeper
    // than the first level.
    QVERIFY(views.item("Public Gallery/Maps/Europe"));
    // Nothing current after the build, and the box empty.
    QVERIFY(!tree->currentItem());
    // An empty string stands for an empty box; a filled one reads like "Template:red,green".
    QCOMPARE(views.shown(), QString());
    QCOMPARE(tree->isHeaderHidden(), true);
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// Without a public index the user's library is the only root: it is still known as the user's,
// and nothing is taken for the public library.
void TestGalleryTree::onlyTheUsersRoot()
{
    seed("bob");
    // seed() writes both indexes. Only the public one is taken away, while its folders stay on the
    // disk.
    QVERIFY(QFile::remove(m_folder->publicRoot() + "/GalleryIndex.xml"));
    GalleryViews views(*m_folder, "bob", false);
    QResourcePreTreeWidget *tree = views.tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QVERIFY(!tree->publicRoot());
    QCOMPARE(tree->userRoot(), tree->topLevelItem(0));
    // A null item asks for the default. My Library exists already, so it is chosen and its two
    // resources fill the box, with no new category made.
    tree->setCurrentCustomItem(nullptr);
    QCOMPARE(tree->currentItem(), views.item("bob/My Library"));
    QCOMPARE(views.shown(), QString("Template:red,green"));
    // The one root left counts as the user's own, so he has the rights to change it and to drop on
    // it.
    QCOMPARE(tree->updateActions(), 1);
    QVERIFY(tree->isCanAcceptDrop());
}

void TestGalleryTree::pressFetchesOnce()
{
    seed("bob");
    GalleryViews views(*m_folder, "bob", false);
    // The host has to be on the screen before the presses, as they are aimed at the rectangles of
    // laid-out rows.
    views.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&views.host));
    QResourcePreTreeWidget *tree = views.tree();
    // Clicks the middle of the item's row in the viewport, since visualItemRect() is given in the
    // viewport's coordinates and not in the tree's.
    auto press = [tree](QTreeWidgetItem *item) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    };
    QTreeWidgetItemCustom *library = views.item("bob/My Library");
    press(library);
    QCOMPARE(tree->currentItem(), library);
    QCOMPARE(tree->getTreeNodeStrPath(), QString("bob/My Library"));
    QCOMPARE(views.shown(), QString("Template:red,green"));

    // A resource added behind the tree's back shows only when the category is fetched again.
    const QString blue = m_folder->dir.filePath("blue.png");
    QVERIFY(solid(Qt::blue).save(blue));
    QVERIFY(tree->store()->addResitemInClassify("bob/My Library", blue, 2));
    // The category is current already, so the box keeps its two resources although the store holds
    // three by now.
    press(library);
    QCOMPARE(views.shown(), QString("Template:red,green"));
    // Leaving for Dogs, which is empty, makes the next press on My Library a change of category.
    // That press fetches again, and blue appears.
    press(views.item("bob/Dogs"));
    QCOMPARE(views.shown(), QString());
    press(library);
    QCOMPARE(views.shown(), QString("Template:red,green,blue"));
}

// A press on the icon beside the current category opens the menu; the same press elsewhere does
// not. Collapsing the branch of the current category hides the icon.
void TestGalleryTree::menuIcon()
{
    seed("bob");
    GalleryViews views(*m_folder, "bob", false);
    views.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&views.host));
    QResourcePreTreeWidget *tree = views.tree();
    QTreeWidgetItemCustom *dogs = views.item("bob/Dogs");
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(dogs).center());
    QVERIFY(tree->isMenuIconShown());
    // repaint() paints at once, where update() would wait for the event loop, so the rectangle
    // below is read after a paint with Dogs current.
    tree->viewport()->repaint();
    const QRect icon = tree->menuIconRect();
    QCOMPARE(icon.size(), QSize(16, 16));
    // The icon sits in the row of the current category: level with its top and to the right of its
    // left edge.
    QCOMPARE(icon.top(), tree->visualItemRect(dogs).top());
    QVERIFY(icon.left() > tree->visualItemRect(dogs).left());

    QStringList seen;
    // Set up before the click, as the menu opens because of it. The handler notes the entries and
    // closes the menu, so that the test can go on.
    whenShown<QMenu>([&seen](QMenu *menu) {
        seen = visibleEntries(menu);
        menu->close();
    });
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, icon.center());
    // Polls until the handler has run instead of expecting the menu during the click. Dogs is
    // bob's own category, so the full menu is due.
    QTRY_COMPARE(seen, kAll);

    // Emptied so that the entries of the first menu cannot be taken for a second opening.
    seen.clear();
    whenShown<QMenu>([&seen](QMenu *menu) {
        seen << "opened";
        menu->close();
    });
    // Same height as the icon but 40 pixels beyond its right edge, so only the horizontal distance
    // decides.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(icon.right() + 40, icon.center().y()));
    // Gives a menu that opened late the time to show up before its absence is checked.
    QTest::qWait(50);
    QCOMPARE(seen, QStringList());

    tree->collapseItem(tree->userRoot());
    QVERIFY(!tree->isMenuIconShown());
    // Dogs is still the current category, so opening the branch again brings the icon back without
    // another press.
    tree->expandItem(tree->userRoot());
    QVERIFY(tree->isMenuIconShown());
}

// The result and the entries go together: the rows that expect 0 are those with kPublicRow, the
// rows that expect 1 have kRootRow or kAll. An empty current path means that no category is
// chosen.
void TestGalleryTree::menuRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("result");

    QTest::newRow("guest, public root") << "Guest" << false << "Public Gallery" << kPublicRow << 0;
    QTest::newRow("guest, public category") << "Guest" << false << "Public Gallery/Maps/Europe" << kPublicRow << 0;
    QTest::newRow("guest, own root") << "Guest" << false << "Guest" << kRootRow << 1;
    QTest::newRow("guest, own category") << "Guest" << false << "Guest/Dogs" << kAll << 1;
    // With nothing current the guest gets the same menu and result as on his own root.
    QTest::newRow("guest, nothing current") << "Guest" << false << "" << kRootRow << 1;
    // The administrator's right to change the public library shows in this row and the next: the
    // guest gets kPublicRow for the same places.
    QTest::newRow("administrator, public root") << "Administrator" << true << "Public Gallery" << kRootRow << 1;
    QTest::newRow("administrator, public category") << "Administrator" << true << "Public Gallery/Maps" << kAll << 1;
    QTest::newRow("administrator, own root") << "Administrator" << true << "Administrator" << kRootRow << 1;
    QTest::newRow("administrator, own category") << "Administrator" << true << "Administrator/Dogs" << kAll << 1;
    // The library of a user whose name begins with the public root's is his own.
    QTest::newRow("Public Gallery2, own category") << "Public Gallery2" << false << "Public Gallery2/Dogs" << kAll << 1;
    // The other way round, a name that begins like the public root's gives no right to the public
    // library itself.
    QTest::newRow("Public Gallery2, public root") << "Public Gallery2" << false << "Public Gallery" << kPublicRow << 0;
}

void TestGalleryTree::menuRights()
{
    QFETCH(QString, user);
    QFETCH(bool, admin);
    QFETCH(QString, current);
    QFETCH(QStringList, entries);
    QFETCH(int, result);
    // Seeded under the row's user, so that paths such as "Guest/Dogs" lead to an item.
    seed(user);
    GalleryViews views(*m_folder, user, admin);
    if (!current.isEmpty()) {
        QTreeWidgetItemCustom *item = views.item(current);
        QVERIFY(item);
        views.tree()->setCurrentCustomItem(item);
    }
    // Called before the menu is read, so the entries compared next are those it leaves visible for
    // the current category.
    QCOMPARE(views.tree()->updateActions(), result);
    QCOMPARE(visibleEntries(views.tree()->contextMenu()), entries);
    // With nothing current the path is empty, which matches the empty column of that row.
    QCOMPARE(views.tree()->getTreeNodeStrPath(), current);
}

void TestGalleryTree::defaultSelection_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("children");

    QTest::newRow("empty library") << QByteArray() << "bob/My Library" << QStringList {"My Library"};
    QTest::newRow("with categories") << QByteArray(
        R"(<Catalog name="Birds" file="G1"/><Catalog name="Cats" file="G2"/>)")
                                     << "bob/Birds" << QStringList {"Birds", "Cats"};
}

// With no item, the user's own library is selected: its first category, made first when the
// library has none.
void TestGalleryTree::defaultSelection()
{
    QFETCH(QByteArray, index);
    QFETCH(QString, selected);
    QFETCH(QStringList, children);
    // An empty public index keeps the choice to the user's own library.
    m_folder->writePublic("");
    m_folder->writeUser(index);
    QVERIFY(QDir().mkpath(m_folder->userRoot() + "/G1"));
    QVERIFY(QDir().mkpath(m_folder->userRoot() + "/G2"));
    GalleryViews views(*m_folder, "bob", false);
    QResourcePreTreeWidget *tree = views.tree();
    if (index.isEmpty()) {
        // The build gave the empty library its first category; it goes again.
        QVERIFY(tree->store()->removeClassify("bob/My Library"));
        // removeClassify() changes the store, not the items of the tree. takeChildren() hands the
        // items over, so they are deleted here.
        qDeleteAll(tree->userRoot()->takeChildren());
        // The folder of the first category is gone at this point, so the isDir() check further
        // down proves that a new one was made.
        QVERIFY(!QFileInfo::exists(m_folder->userRoot() + "/G1"));
    }
    tree->setCurrentCustomItem(nullptr);
    QCOMPARE(QResourcePreTreeWidget::displayPath(tree->currentItem()), selected);
    // The default is remembered as well as current, so a later paint has this item to return to.
    QCOMPARE(tree->currentCustomItem(), tree->currentItem());
    QCOMPARE(tree->getTreeNodeStrPath(), selected);
    QStringList names;
    for (int i = 0; i < tree->userRoot()->childCount(); ++i)
        names << tree->userRoot()->child(i)->text(0);
    QCOMPARE(names, children);
    QVERIFY(QFileInfo(m_folder->userRoot() + "/G1").isDir());
    // The category has to be in the index on the disk too, not in the tree alone: for the empty
    // library the text looked for is name="My Library.
    QVERIFY(
        GalleryFolder::read(m_folder->userRoot() + "/GalleryIndex.xml").contains("name=\"" + names.first().toUtf8()));
}

// The remembered item is made current again at the next paint; a press on empty space forgets it.
void TestGalleryTree::rememberedItemComesBack()
{
    seed("bob");
    GalleryViews views(*m_folder, "bob", false);
    views.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&views.host));
    QResourcePreTreeWidget *tree = views.tree();
    QTreeWidgetItemCustom *dogs = views.item("bob/Dogs");
    tree->setCurrentCustomItem(dogs);
    // setCurrentItem() moves the current row but leaves the remembered item as it was, so Dogs and
    // Rivers differ until the paint.
    tree->setCurrentItem(views.item("Public Gallery/Rivers"));
    tree->viewport()->repaint();
    QCOMPARE(tree->currentItem(), dogs);
    QVERIFY(dogs->isSelected());

    // A point 5 pixels in and 3 above the bottom edge, below the last row, so the press hits no
    // item.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(5, tree->viewport()->height() - 3));
    QVERIFY(!tree->currentCustomItem());
    // The same two steps as above, now with nothing remembered: the paint leaves Rivers current.
    tree->setCurrentItem(views.item("Public Gallery/Rivers"));
    tree->viewport()->repaint();
    QCOMPARE(tree->currentItem(), views.item("Public Gallery/Rivers"));
}

void TestGalleryTree::drops_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("boxEnters"); // the box looks at the rights alone until the drop

    const QString ours = "application/karveloGallery";
    const QString objects = "exportObjectsToGallery";
    QTest::newRow("guest, own category") << ours << objects << "Guest" << false << "Guest/Dogs" << true << true;
    QTest::newRow("guest, own root") << ours << objects << "Guest" << false << "Guest" << true << true;
    QTest::newRow("guest, public category")
        << ours << objects << "Guest" << false << "Public Gallery/Maps" << false << false;
    // Stricter than the menu: with nothing current updateActions() still gives 1, but a drop has
    // no category to go to. The administrator's row below expects the same.
    QTest::newRow("guest, nothing current") << ours << objects << "Guest" << false << "" << false << false;
    QTest::newRow("administrator, public category")
        << ours << objects << "Administrator" << true << "Public Gallery/Maps" << true << true;
    QTest::newRow("administrator, nothing current")
        << ours << objects << "Administrator" << true << "" << false << false;
    QTest::newRow("Public Gallery2, own category")
        << ours << objects << "Public Gallery2" << false << "Public Gallery2/Dogs" << true << true;
    QTest::newRow("Public Gallery2, public category")
        << ours << objects << "Public Gallery2" << false << "Public Gallery/Rivers" << false << false;
    // The format is right and the category is the guest's own, so the box lets the drag in. The
    // string is looked at on the drop, which is refused.
    QTest::newRow("another string") << ours << "exportPagesToGallery"
                                    << "Guest" << false << "Guest/Dogs" << false << true;
    // This format begins with the accepted one, so a comparison of the beginning alone would let
    // it through.
    QTest::newRow("another format") << "application/karveloGallerytoView" << objects << "Guest" << false << "Guest/Dogs"
                                    << false << true;
}

// Drawn objects dropped on the tree or the box are filed through the main window, once per drop
// and as a move; any other drag, or a category the user may not change, is refused.
void TestGalleryTree::drops()
{
    QFETCH(QString, format);
    QFETCH(QString, payload);
    QFETCH(QString, user);
    QFETCH(bool, admin);
    QFETCH(QString, current);
    QFETCH(bool, accepted);
    QFETCH(bool, boxEnters);
    seed(user);
    GalleryViews views(*m_folder, user, admin);
    if (!current.isEmpty())
        views.tree()->setCurrentCustomItem(views.item(current));
    QMimeData data;
    data.setData(format, streamed(payload));

    // Qt delivers the drags over a scroll area to its viewport, so the tree is addressed there and
    // the box directly. The cast gives both entries of the list one type.
    for (QWidget *target : {views.tree()->viewport(), static_cast<QWidget *>(views.box())}) {
        // Cleared for each target, so that one "add" below means one filing per drop and not the
        // sum of both.
        views.host.calls.clear();
        const QPoint at(20, 20);
        // Copy and move are both offered, so the move checked at the end is the choice of the
        // receiver.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QCOMPARE(enter.isAccepted(), target == views.box() ? boxEnters : accepted);
        // Sent even when the enter was refused, which a real drag would not do, so the drop's own
        // check is tested too.
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        QCOMPARE(views.host.calls, accepted ? QStringList {"add"} : QStringList());
        if (accepted)
            QCOMPARE(drop.dropAction(), Qt::MoveAction);
    }

    // The box refuses drops while one of its own lists is pressed or dragging.
    views.host.calls.clear();
    // Comes after the loop because it closes the box for every row, also for those whose drag was
    // let in a moment ago.
    views.box()->setChildIsDragging(true);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(views.box(), &enter);
    QVERIFY(!enter.isAccepted());
}

// Makes the application object and runs the slots. The store needs nothing prepared before that,
// as init() sets up a folder for each test.
QTEST_MAIN(TestGalleryTree)
#include "tst_gallerytree.moc"
