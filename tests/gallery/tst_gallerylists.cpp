// The preview box and its thumbnail lists: fitting, framing, the menu, drags, renaming, deleting
// and the section layout.
#include "galleryviews.h"
#include "qcustlabel.h"
#include "tagresourceitems.h"

#include <QAbstractButton>
#include <QDrag>

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

namespace {

// One flat, opaque colour, so that a single pixel tells whether the picture or something else was
// drawn at a point.
QImage solid(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Records as the store lists them; the box takes the images it shows.
struct Records
{
    QList<tagResourceItems *> list;
    // The default argument is evaluated at each call, so no two records share an image. The record
    // owns its image until the box takes it.
    void add(int type, const QString &name, QImage *image = new QImage(solid(Qt::darkCyan, QSize(40, 30))))
    {
        auto *record = new tagResourceItems;
        record->type = type;
        record->name = name;
        record->image = image;
        list.append(record);
    }
    ~Records()
    {
        // The box sets the pointer to null in a record whose image it takes. What is freed here is
        // therefore only what it left behind, and deleting a null pointer does nothing.
        for (tagResourceItems *r : std::as_const(list)) {
            delete r->image;
            delete r;
        }
    }
};

// Separators are left out, so the tests compare the entries and their order but not how they are
// grouped.
QStringList menuEntries(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// Closes the next warning box with the button given and notes its text.
void answerBox(QMessageBox::StandardButton button, QString *text)
{
    // Has to be called before the step that opens the box, because a modal box does not return
    // until it is closed. The string must live until then, and the box must offer the given
    // button, as button() returns null for one it lacks.
    whenShown<QMessageBox>([button, text](QMessageBox *box) {
        *text = box->windowTitle() + ": " + box->text();
        box->button(button)->click();
    });
}

} // namespace

// Some tests hand Records straight to a box of their own, with no store behind it. The others call
// openViews() and select a category in the tree, which fills the lists from the files seed()
// wrote. Rows are found and clicked by their place on screen, so these tests wait until the window
// is exposed.
class TestGalleryLists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fit_data();
    void fit();
    void thumbnails();
    void blankThumbnailForUnreadablePicture();
    void largePictureKeptAsThumbnail();
    void payload();
    void sections_data();
    void sections();
    void folding();
    void kindsAndIndexes();
    void menu_data();
    void menu();
    void dragNeedsOneQuickStep();
    void noDragAfterRefillEmptied();
    void rename();
    void deletion();
    void captionLength();

private:
    void seed();
    GalleryViews *openViews(const QString &user = "bob", bool admin = false);
    QToolBoxList *templates() const { return m_views->box()->list(QResourcePreToolBox::Template); }
    // In viewport coordinates, as the simulated clicks expect. The row must exist, because item()
    // returns null for one out of range.
    QPoint rowCentre(int row) const { return templates()->visualItemRect(templates()->item(row)).center(); }
    // Declared before the views built on it, so that it is destroyed after them.
    std::unique_ptr<GalleryFolder> m_folder;
    std::unique_ptr<GalleryViews> m_views;
};

void TestGalleryLists::init()
{
    m_folder = std::make_unique<GalleryFolder>();
    // The store lists nothing without the zip plug-in beside it.
    QVERIFY(QFile::link(QString(KARVELO_BIN_DIR) + "/Packrell.so", m_folder->app() + "/Packrell.so"));
    seed();
}

void TestGalleryLists::cleanup()
{
    // The views work on files in the folder, so they go before the folder does.
    m_views.reset();
    m_folder.reset();
}

void TestGalleryLists::seed()
{
    m_folder->writePublic(R"(<Catalog name="Shared" file="G1" type="0">)"
                          R"(<node name="sky" type="2" file="sky.png" thumbnail="sky_small.png"/></Catalog>)");
    // The three items have type 2, which the box shows in its Template section; templates() relies
    // on that. Rows 0, 1 and 2 are red, green and blue, and the tests name them by these numbers.
    // The category Empty is there to refill the list with nothing.
    m_folder->writeUser(R"(<Catalog name="My Library" file="G1" type="0">)"
                        R"(<node name="red" type="2" file="red.png" thumbnail="red_small.png"/>)"
                        R"(<node name="green" type="2" file="green.png" thumbnail="green_small.png"/>)"
                        R"(<node name="blue" type="2" file="blue.png" thumbnail="blue_small.png"/>)"
                        R"(</Catalog><Catalog name="Empty" file="G2" type="0"/>)");
    QVERIFY(QDir().mkpath(m_folder->userRoot() + "/G2"));
    QVERIFY(QDir().mkpath(m_folder->publicRoot() + "/G1"));
    // The item names double as colour names for QColor, so each picture has the colour it is
    // called after. The _small files match the thumbnail attributes in the index.
    for (const char *name : {"red", "green", "blue"}) {
        QVERIFY(QDir().mkpath(m_folder->userRoot() + "/G1"));
        QVERIFY(solid(QColor(name), QSize(40, 30)).save(m_folder->userRoot() + "/G1/" + name + ".png"));
        QVERIFY(solid(QColor(name), QSize(100, 75)).save(m_folder->userRoot() + "/G1/" + name + "_small.png"));
    }
    QVERIFY(solid(Qt::cyan, QSize(40, 30)).save(m_folder->publicRoot() + "/G1/sky.png"));
    QVERIFY(solid(Qt::cyan, QSize(100, 75)).save(m_folder->publicRoot() + "/G1/sky_small.png"));
}

GalleryViews *TestGalleryLists::openViews(const QString &user, bool admin)
{
    m_views = std::make_unique<GalleryViews>(*m_folder, user, admin);
    m_views->host.show();
    // QVERIFY cannot be used here, since on failure it returns without a value. A null result
    // tells the caller instead, and each caller checks it.
    if (!QTest::qWaitForWindowExposed(&m_views->host))
        return nullptr;
    return m_views.get();
}

void TestGalleryLists::fit_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("expected");

    const QRect whole(0, 0, 100, 75);
    QTest::newRow("the thumbnail's own shape") << QSize(100, 75) << whole;
    // 102 / 75 is 1.36 against 100 / 75, about 1.333. The difference of 0.027 is within the
    // tolerance, so the picture is stretched over the whole area.
    QTest::newRow("within 0.05 of it") << QSize(102, 75) << whole;
    // 104 / 75 is about 1.387, off by 0.053, so the shape is kept: 100 wide gives a height of
    // 72.1, cut to 72, and half of the remaining 2.9 puts the top at 1. The corner points of a
    // QRect are inclusive, so rows 1 to 72 are 72 rows.
    QTest::newRow("just outside") << QSize(104, 75) << QRect(QPoint(0, 1), QPoint(99, 72));
    // Scaled to 100 by 50. Half of the 25 spare rows is 12.5, cut to 12, and 50 rows from there
    // end at 61.
    QTest::newRow("wide") << QSize(200, 100) << QRect(QPoint(0, 12), QPoint(99, 61));
    // Scaled to 37.5 by 75, cut to 37 columns. Half of the spare 62.5 is 31.25, so they run from
    // 31 to 67.
    QTest::newRow("tall") << QSize(50, 100) << QRect(QPoint(31, 0), QPoint(67, 74));
    // A side of zero has no usable ratio; the answer is a null rectangle.
    QTest::newRow("no width") << QSize(0, 40) << QRect();
    QTest::newRow("no height") << QSize(40, 0) << QRect();
}

void TestGalleryLists::fit()
{
    QFETCH(QSize, image);
    QFETCH(QRect, expected);
    QCOMPARE(QToolBoxList::fitRect(image, QRect(0, 0, 100, 75)), expected);
}

void TestGalleryLists::thumbnails()
{
    // A 2:1 picture fills rows 12 to 61 of the thumbnail, as in the "wide" row of fit_data(). That
    // leaves bands above and below it where the background can be examined.
    const QImage wide = solid(Qt::blue, QSize(200, 100));
    const QImage plain = QToolBoxList::thumbnail(&wide, false).toImage();
    QCOMPARE(plain.size(), QSize(100, 75));
    QCOMPARE(plain.pixelColor(50, 5).alpha(), 0); // above the fitted picture
    QCOMPARE(plain.pixelColor(50, 37), QColor(Qt::blue));
    QCOMPARE(plain.pixelColor(1, 1).alpha(), 0);

    const QImage framed = QToolBoxList::thumbnail(&wide, true).toImage();
    // One point on the left edge and one near the bottom edge lie on the frame. Row 5 is in the
    // band above the picture, which is filled with the window colour in a framed thumbnail instead
    // of staying transparent.
    QCOMPARE(framed.pixelColor(1, 37), QColor(Qt::red));
    QCOMPARE(framed.pixelColor(50, 73), QColor(Qt::red));
    QCOMPARE(framed.pixelColor(50, 5), QPalette().color(QPalette::Window));
    // The menu marker at the top right, inside the frame.
    const QImage marker = QImage(":/GraphicMenu.png").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(marker.size(), QSize(16, 16));
    // The marker covers columns 82 to 97 and rows 2 to 17, so its pixel (8, 8) lands on (90, 10).
    // rgb() leaves the alpha out of the comparison.
    QCOMPARE(framed.pixelColor(98 - 16 + 8, 2 + 8).rgb(), marker.pixelColor(8, 8).rgb());
}

// A picture that cannot be read still has its row, with a blank thumbnail.
void TestGalleryLists::blankThumbnailForUnreadablePicture()
{
    QResourcePreToolBox box;
    Records records;
    // An image object without content, as opposed to a null pointer, which gets no row at all in
    // kindsAndIndexes().
    records.add(2, "broken", new QImage);
    records.add(2, "fine");
    box.showResources(records.list);
    QToolBoxList *list = box.list(QResourcePreToolBox::Template);
    QCOMPARE(list->count(), 2);
    const QImage icon = list->item(0)->icon().pixmap(QSize(100, 75)).toImage();
    QCOMPARE(icon.pixelColor(50, 37).alpha(), 0);
    // The box took this image like any other, although there was nothing in it to draw.
    QVERIFY(!records.list.at(0)->image);
}

// Whoever lists a category, the box keeps no more than the thumbnail of a large picture.
void TestGalleryLists::largePictureKeptAsThumbnail()
{
    QResourcePreToolBox box;
    Records records;
    records.add(2, "large", new QImage(solid(Qt::darkCyan, QSize(2000, 1000))));
    box.showResources(records.list);
    // value() gives null rather than failing when nothing was kept, so the check below can report
    // it.
    const QImage *kept = box.list(QResourcePreToolBox::Template)->images().value(0);
    QVERIFY(kept);
    // Both sides shrink by the same factor of ten, which keeps the 2:1 shape.
    QCOMPARE(kept->size(), QSize(200, 100));
    QCOMPARE(kept->pixelColor(100, 50), QColor(Qt::darkCyan));
}

void TestGalleryLists::payload()
{
    // The index is sent as text in the form QDataStream gives a QString: a four-byte length in
    // bytes, then big-endian UTF-16. For 12 that is length 4, then 0031 and 0032 for the two
    // digits.
    QCOMPARE(QToolBoxList::dragPayload(12),
        QByteArray::fromHex("000000040031"
                            "0032"));
    QCOMPARE(QToolBoxList::dragPayload(0),
        QByteArray::fromHex("0000000200"
                            "30"));
}

void TestGalleryLists::sections_data()
{
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<int>("extra"); // the Image list's height over the bottom of its last row

    QTest::newRow("images alone") << QList<int> {1, 1, 1} << 6;
    QTest::newRow("images and one other") << QList<int> {1, 3} << 6;
    QTest::newRow("images and three others") << QList<int> {1, 1, 2, 4, 99} << 16;
    QTest::newRow("images and five others") << QList<int> {1, 2, 3, 5, 6, 100} << 26;
    // -1 is a filler: with no images the Image list is hidden, and the test moves on before it
    // uses the value.
    QTest::newRow("no images") << QList<int> {2, 3} << -1;
}

void TestGalleryLists::sections()
{
    QFETCH(QList<int>, kinds);
    QFETCH(int, extra);
    QResourcePreToolBox box;
    box.resize(300, 500);
    // Shown before it is filled, because isVisible() is true only if the parents are visible as
    // well.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    Records records;
    for (int i = 0; i < kinds.size(); ++i)
        records.add(kinds.at(i), QString("item%1").arg(i));
    box.showResources(records.list);

    int total = 0;
    for (int s = 0; s < QResourcePreToolBox::SectionCount; ++s) {
        QToolBoxList *list = box.list(s);
        const bool filled = list->count() > 0;
        QCOMPARE(box.header(s)->isVisible(), filled);
        QCOMPARE(list->isVisible(), filled);
        if (!filled) {
            QCOMPARE(box.sectionHeight(s), 0);
            continue;
        }
        // The expected height is measured from the laid out last row, so it holds for however many
        // rows the items wrap into.
        const int bottom = list->visualItemRect(list->item(list->count() - 1)).bottom();
        if (s == QResourcePreToolBox::Picture)
            QCOMPARE(list->height(), bottom + extra);
        else
            QCOMPARE(list->height(), bottom + 6);
        // The 25 pixels are the section's header. The sum over the filled sections must equal the
        // container's height, which leaves no room for gaps between them.
        QCOMPARE(box.sectionHeight(s), list->height() + 25);
        total += box.sectionHeight(s);
    }
    QCOMPARE(box.container()->height(), total);

    // An empty category hides all twelve widgets.
    QList<tagResourceItems *> none;
    box.showResources(none);
    // isHidden() asks about the widget itself, while isVisible() would also be false because of a
    // hidden parent.
    for (int s = 0; s < QResourcePreToolBox::SectionCount; ++s)
        QVERIFY(box.header(s)->isHidden() && box.list(s)->isHidden());
    QCOMPARE(box.container()->height(), 0);
}

// A header press folds its section to the header's 25 pixels and the next unfolds it; showing a
// category unfolds everything again.
void TestGalleryLists::folding()
{
    QResourcePreToolBox box;
    box.resize(300, 500);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    Records records;
    records.add(1, "a");
    records.add(3, "b");
    box.showResources(records.list);
    QCustLabel *header = box.header(QResourcePreToolBox::Sound);
    const int open = box.sectionHeight(QResourcePreToolBox::Sound);
    QTest::mouseClick(header, Qt::LeftButton);
    QCOMPARE(box.sectionHeight(QResourcePreToolBox::Sound), 25);
    QVERIFY(box.list(QResourcePreToolBox::Sound)->isHidden());
    // Mind the sense of isFolded(): it is false while the section is closed and true while its
    // list is open.
    QVERIFY(!header->isFolded());
    // The container shrinks with the section, leaving the whole Image section and one bare header.
    QCOMPARE(box.container()->height(), box.sectionHeight(QResourcePreToolBox::Picture) + 25);
    QTest::mouseClick(header, Qt::LeftButton);
    QCOMPARE(box.sectionHeight(QResourcePreToolBox::Sound), open);
    QVERIFY(header->isFolded());

    // Folded once more, so that the refill below has something to unfold.
    QTest::mouseClick(header, Qt::LeftButton);
    Records again;
    again.add(3, "c");
    box.showResources(again.list);
    QVERIFY(box.list(QResourcePreToolBox::Sound)->isVisible());
    QVERIFY(header->isFolded());
}

// Records of kinds no section shows, and records without a picture, take their positions: the
// rows after them keep their own item indexes.
void TestGalleryLists::kindsAndIndexes()
{
    QResourcePreToolBox box;
    box.init(nullptr, nullptr);
    box.resize(300, 500);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    Records records;
    records.add(1, "first");
    records.add(7, "fill");
    records.add(0, "none");
    // A picture's kind but no picture: it gets no row, yet it uses up position 3.
    records.add(1, "bare", nullptr);
    records.add(1, "fourth");
    records.add(5, "clip");
    box.showResources(records.list);
    QToolBoxList *pictures = box.list(QResourcePreToolBox::Picture);
    QCOMPARE(pictures->count(), 2);
    // The records the box did not show keep their pictures for the caller to free.
    QVERIFY(records.list.at(1)->image && records.list.at(2)->image);
    QVERIFY(!records.list.at(0)->image && !records.list.at(4)->image);
    QTest::mouseClick(pictures->viewport(), Qt::LeftButton, {}, pictures->visualItemRect(pictures->item(1)).center());
    // The second row shown is the fifth record, so its index is 4. Using the row number instead
    // would address the record at position 1, which is another item.
    QCOMPARE(pictures->getXmlIndex(), 4);
    QToolBoxList *media = box.list(QResourcePreToolBox::Media);
    QTest::mouseClick(media->viewport(), Qt::LeftButton, {}, media->visualItemRect(media->item(0)).center());
    QCOMPARE(media->getXmlIndex(), 5);
    // Only the list pressed last keeps a frame.
    QVERIFY(media->isHadSelected());
    QVERIFY(!pictures->isHadSelected());
}

void TestGalleryLists::menu_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("entries");

    // bob is not an administrator here. In his own library he can change items, while in the
    // public one he can only insert them.
    QTest::newRow("own category") << "bob"
                                  << "bob/My Library"
                                  << QStringList {"Insert to Page", "Edit Caption", "Delete this Resource"};
    QTest::newRow("public category") << "bob"
                                     << "Public Gallery/Shared" << QStringList {"Insert to Page"};
}

// The marker of a framed row opens the menu at the first left click (after a refill the first row
// counts as framed); another row needs a click to frame it first. A right click opens it on the
// pressed row, never over empty space.
void TestGalleryLists::menu()
{
    QFETCH(QString, user);
    QFETCH(QString, category);
    QFETCH(QStringList, entries);
    GalleryViews *views = openViews(user);
    QVERIFY(views);
    // Selecting the category is what fills the lists, so rows and marker zones are meaningful only
    // from here on.
    views->tree()->setCurrentCustomItem(views->item(category));
    QToolBoxList *list = templates();
    QVERIFY(list->count() > 0);

    QStringList seen;
    // Has to be armed before the click that opens a menu. It notes the entries and closes the menu
    // so that the test can go on.
    auto watch = [&seen] {
        whenShown<QMenu>([&seen](QMenu *menu) {
            seen = menuEntries(menu);
            menu->close();
        });
    };
    watch();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->markerZone(0).center());
    QTRY_COMPARE(seen, entries);

    seen.clear();
    watch();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowCentre(0));
    QTRY_COMPARE(seen, entries);

    seen.clear();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(list->viewport()->width() - 3, 3));
    QTest::qWait(50);
    QCOMPARE(seen, QStringList());

    // The public category has a single row, so the part about a second row runs for bob's own
    // category only.
    if (list->count() < 2)
        return;
    // Armed once for both clicks below: the first only frames row 1 and must open nothing, which
    // the wait gives time to show. The second, at the same place, opens the menu.
    watch();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->markerZone(1).center());
    QTest::qWait(50);
    QCOMPARE(seen, QStringList());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->markerZone(1).center());
    QTRY_COMPARE(seen, entries);
}

// A pointer that creeps never starts a drag, however far it goes; one quick step does.
void TestGalleryLists::dragNeedsOneQuickStep()
{
    GalleryViews *views = openViews();
    QVERIFY(views);
    views->tree()->setCurrentCustomItem(views->item("bob/My Library"));
    QToolBoxList *list = templates();
    const QPoint start = rowCentre(0);
    // Half the drag distance per move, at least one pixel. With a distance of 10, the 40 moves of
    // 5 cover 200 pixels, so a drag measured from the press would have started long before the
    // end.
    const int step = qMax(1, QApplication::startDragDistance() / 2);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
    QVERIFY(views->box()->isChildDragging());
    for (int i = 1; i <= 40; ++i)
        QTest::mouseMove(list->viewport(), start + QPoint(i * step, 0));
    QVERIFY(list->isPressed());
    // isChildDragging() is true right after the press and no longer so once the pointer has crept,
    // while the button still counts as pressed.
    QVERIFY(!views->box()->isChildDragging());

    // The drag runs modally; a key ends it wherever the platform runs one, once it runs.
    auto *escape = new QTimer(list);
    connect(escape, &QTimer::timeout, list, [list, escape] {
        if (!list->findChild<QDrag *>())
            return;
        // deleteLater() because this is the timer's own slot; stop() keeps it from firing again
        // until then.
        escape->deleteLater();
        escape->stop();
        QTest::keyClick(list, Qt::Key_Escape);
    });
    escape->start(5);
    // Three drag distances in one move, counted from where the last small step ended.
    QTest::mouseMove(list->viewport(), start + QPoint(40 * step + 3 * QApplication::startDragDistance(), 0));
    QVERIFY(!list->isPressed());
    QVERIFY(!views->box()->isChildDragging());
}

// After a refill emptied the list, a quick step names no row: nothing is dragged.
void TestGalleryLists::noDragAfterRefillEmptied()
{
    GalleryViews *views = openViews();
    QVERIFY(views);
    views->tree()->setCurrentCustomItem(views->item("bob/My Library"));
    QToolBoxList *list = templates();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
    QCOMPARE(list->curIndex(), 2);
    views->tree()->setCurrentCustomItem(views->item("bob/Empty"));
    QCOMPARE(list->count(), 0);
    // The refill does not reset the number, so it now points past the end of an empty list. The
    // drag code has to cope with that.
    QCOMPARE(list->curIndex(), 2);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(list->viewport(), QPoint(10 + 3 * QApplication::startDragDistance(), 10));
    // After a drag the list no longer counts as pressed, as dragNeedsOneQuickStep() shows, so a
    // press still held means that none started.
    QVERIFY(list->isPressed()); // no drag ran
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
}

void TestGalleryLists::rename()
{
    GalleryViews *views = openViews();
    QVERIFY(views);
    views->tree()->setCurrentCustomItem(views->item("bob/My Library"));
    QToolBoxList *list = templates();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QListWidgetItem *green = list->item(1);

    QString warning;
    // Armed first, because setting the text opens the warning before setData() returns.
    answerBox(QMessageBox::Yes, &warning);
    // Setting the edit role is what the caption editor does when it is confirmed. The name red
    // belongs to row 0, so the old text has to come back.
    green->setData(Qt::EditRole, "red");
    QTRY_COMPARE(warning, QString("KARVELO: The name had existed!"));
    QCOMPARE(green->text(), QString("green"));

    warning.clear();
    answerBox(QMessageBox::Yes, &warning);
    green->setData(Qt::EditRole, QString(""));
    QTRY_COMPARE(warning, QString("KARVELO: The name can't be empty!"));

    // The same item pointer is used after both refusals, so a refused rename must put the text
    // back without replacing the row. This time the name is free, and the change must reach the
    // file and the index.
    green->setData(Qt::EditRole, "lime");
    QCOMPARE(green->text(), QString("lime"));
    QVERIFY(QFileInfo::exists(m_folder->userRoot() + "/G1/lime.png"));
    QVERIFY(GalleryFolder::read(m_folder->userRoot() + "/GalleryIndex.xml").contains("name=\"lime\""));
}

void TestGalleryLists::deletion()
{
    GalleryViews *views = openViews();
    QVERIFY(views);
    views->tree()->setCurrentCustomItem(views->item("bob/My Library"));
    QToolBoxList *list = templates();
    // The click makes row 1, green, the one that slotDelResource() acts on.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));

    QString question;
    // The box is modal, so once slotDelResource() returns, the question has been answered and
    // noted. Cancel must leave the three rows.
    answerBox(QMessageBox::Cancel, &question);
    list->slotDelResource();
    QCOMPARE(question, QString("Delete resource item: Are you sure you want to delete this resource:green ?"));
    QCOMPARE(views->shown(), QString("Template:red,green,blue"));

    answerBox(QMessageBox::Yes, &question);
    list->slotDelResource();
    QCOMPARE(views->shown(), QString("Template:red,blue"));
    QVERIFY(!QFileInfo::exists(m_folder->userRoot() + "/G1/green.png"));

    // An item that went behind the list's back cannot be removed again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
    // Row 1 is blue by now, at position 1 in the store as well. Removing it there leaves the list
    // showing an item that the store no longer has.
    QVERIFY(views->tree()->store()->removeResource("bob/My Library", 1));
    QString error;
    // The question first, then the warning: the second box is looked for once the first is answered.
    whenShown<QMessageBox>([&question, &error](QMessageBox *box) {
        question = box->windowTitle() + ": " + box->text();
        box->button(QMessageBox::Yes)->click();
        answerBox(QMessageBox::Yes, &error);
    });
    list->slotDelResource();
    QTRY_COMPARE(error, QString("KARVELO: Error to remove resource!"));
    // The failed removal leaves the list as it was, with the row for blue still shown.
    QCOMPARE(views->shown(), QString("Template:red,blue"));
}

// The caption editor takes 17 characters in a list.
void TestGalleryLists::captionLength()
{
    GalleryViews *views = openViews();
    QVERIFY(views);
    views->tree()->setCurrentCustomItem(views->item("bob/My Library"));
    QToolBoxList *list = templates();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
    list->slotRename();
    // An item view makes its editor a child of the viewport, and it exists only while a row is
    // being edited, hence the call to slotRename() first.
    auto *editor = list->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->maxLength(), 17);
}

QTEST_MAIN(TestGalleryLists)
#include "tst_gallerylists.moc"
