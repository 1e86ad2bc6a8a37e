// The gallery in the real main window with the real drawing core: the side panel, resources
// inserted by kind, drawn objects filed by a drop, gallery items dropped on the page, and the
// commands that bring the user's library forward.
#include "idrawfacade.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "mainwindow.h"
#include "privateappfolder.h"
#include "qfloattoolbar.h"
#include "qform.h"
#include "qgalleryresourcemgr.h"
#include "qresourcepretoolbox.h"
#include "qresourcepretreewidget.h"
#include "qtoolboxlist.h"
#include "qtreewidgetitemcustom.h"
#include "resitemmaker.h"
#include "smalldisk.h"
#include "tagresourceitems.h"

#include <QDataStream>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Red follows x and green follows y, both modulo 256, while blue stays at 60; the pixel at x =
// 300, y = 10 is therefore (44, 10, 60). RGB32 has no alpha channel, which suits saving as JPEG as
// well as PNG.
QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 60));
    return image;
}

// Filled by collect(). The list sits at namespace scope because a Qt message handler is a plain
// function and cannot carry state of its own. It grows until cleared, so a test clears it before
// installing the handler.
QStringList warnings;
void collect(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Messages of other types are dropped while this handler is installed, since nothing is passed
    // on to the previous one.
    if (type == QtWarningMsg)
        warnings << text;
}

// Encodes a string as QDataStream does: a 32-bit byte count, then UTF-16. "9999" becomes 4 + 8 =
// 12 bytes. The stream version is pinned so that the bytes do not vary with the Qt version the
// test is built against.
QByteArray streamed(const QString &text)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_4);
    stream << text;
    return bytes;
}

} // namespace

// All tests share one window, one user and one gallery. fresh() replaces only the document, so
// items filed by one test are still in the category when the next one runs. For that reason tests
// work with the index file() returns, never with a fixed position.
class TestGalleryShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sidePanel();
    void insertionByKind_data();
    void insertionByKind();
    void pictureBecomesImageObject();
    void pictureWithNoRoomIsTold_data();
    void pictureWithNoRoomIsTold();
    void drawnObjectsDroppedOnTheGallery();
    void galleryItemDroppedOnThePage_data();
    void galleryItemDroppedOnThePage();
    void userLibraryForward();

private:
    // Counts on the current page, so a value taken before fresh() says nothing about the page that
    // follows it.
    int graphics() const { return m_facade->getCurPage()->getGraphicsCount(); }
    // A new document; the last one is let go without the question to save it.
    void fresh()
    {
        m_facade->setFileModified(false);
        m_facade->newFile(QSize(-1, -1));
    }
    // Files source in the user's first category and returns its item index.
    int file(const QString &source, int type);
    // Created in initTestCase() and deleted in cleanupTestCase(). The three pointers below are
    // obtained from the window and are not deleted here.
    MainWindow *m_window = nullptr;
    IDrawFacade *m_facade = nullptr;
    QResourcePreTreeWidget *m_tree = nullptr;
    QResourcePreToolBox *m_box = nullptr;
    // Holds the source pictures for the whole run and goes with the test object. Tests use
    // different file names, or overwrite a picture with the same content.
    QTemporaryDir m_sources;
};

// The order matters: the public index must be on disk before the window exists, the user is loaded
// before userLoaded() is called, and the tree and box are fetched last. Each test relies on all of
// it having succeeded.
void TestGalleryShell::initTestCase()
{
    // A public gallery with one category: the store files nothing while either library is missing.
    const QString publicRoot = QCoreApplication::applicationDirPath() + "/Gallerys";
    QVERIFY(QDir().mkpath(publicRoot + "/G1"));
    QFile index(publicRoot + "/GalleryIndex.xml");
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("<?xml version='1.0'?>\n<content><Catalog name=\"Maps\" file=\"G1\" type=\"0\"/></content>\n");
    // Closing flushes the buffered bytes, so the window finds a complete index.
    index.close();
    m_window = new MainWindow;
    QVERIFY(m_window->init());
    m_facade = m_window->drawFacade();
#if defined(__SANITIZE_ADDRESS__)
    // The window's release() frees what the facade holds; the object itself stays to the end.
    __lsan_ignore_object(m_facade);
#endif
    // The user name becomes the text of the user's root and the first part of category paths;
    // "Guest/My Library" in the tests below depends on it.
    QCOMPARE(m_facade->load(QStringLiteral("Guest"), QString()), 0);
    m_window->userLoaded();
    m_window->show();
    // Some later checks need a window that is really on screen, such as the one on the visible
    // region of the tabs.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_tree = m_window->resourceTree();
    m_box = m_window->resourceBox();
    QVERIFY(m_tree && m_box);
}

void TestGalleryShell::cleanupTestCase()
{
    // With the flag cleared there is no changed document to ask about, so closing does not wait
    // for an answer.
    m_facade->setFileModified(false);
    m_window->close();
    delete m_window;
}

// Returns -1 when the store refuses the file. Otherwise the index is the record count less one, as
// a new record goes to the end: with two items already filed, the third makes the count 3 and the
// result 2.
int TestGalleryShell::file(const QString &source, int type)
{
    const QString category = m_tree->getUserName() + "/My Library";
    if (!m_tree->store()->addResitemInClassify(category, source, type))
        return -1;
    // insertResource() is given an index and no category, so the category the item was filed in
    // has to be the selected one before a test uses the index.
    m_tree->setCurrentCustomItem(static_cast<QTreeWidgetItemCustom *>(m_tree->userRoot()->child(0)));
    QList<tagResourceItems *> records;
    m_tree->store()->getFileInfoByClassifyName(category, records);
    const int index = records.size() - 1;
    // The records and their images belong to the caller once the list is filled, so both are
    // deleted here. Deleting a null image does nothing.
    for (tagResourceItems *r : std::as_const(records)) {
        delete r->image;
        delete r;
    }
    return index;
}

void TestGalleryShell::sidePanel()
{
    // Object names are compared letter for letter, so this spelling has to match the one the
    // window gives the widget.
    auto *tab = m_window->findChild<QWidget *>("Resousece");
    QVERIFY(tab);
    QVERIFY(tab->isAncestorOf(m_tree) && tab->isAncestorOf(m_box));
    QCOMPARE(m_box->objectName(), QString("widget"));
    // A splitter is the parent of the widgets placed in it, so the tree's parent leads to it; the
    // cast gives null if the tree was laid out in anything else.
    auto *splitter = qobject_cast<QSplitter *>(m_tree->parentWidget());
    QVERIFY(splitter);
    QCOMPARE(splitter->orientation(), Qt::Vertical);
    QCOMPARE(splitter->widget(0), m_tree);
    QCOMPARE(splitter->widget(1), m_box);
    QCOMPARE(m_tree->topLevelItemCount(), 2);
    QCOMPARE(m_tree->publicRoot()->text(0), QString("Public Gallery"));
    QCOMPARE(m_tree->userRoot()->text(0), QString("Guest"));
    QCOMPARE(m_tree->userRoot()->child(0)->text(0), QString("My Library"));
}

// The last two columns separate the outcomes. In each row just one of them happens: the page gains
// a graphic (1, false) or gets a template (0, true).
void TestGalleryShell::insertionByKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("added"); // graphics the page gains
    QTest::addColumn<bool>("background"); // the page gets a template

    QTest::newRow("a picture") << "tree.png" << 1 << 1 << false;
    QTest::newRow("a page template") << "lines.png" << 2 << 0 << true;
    QTest::newRow("a resource item") << "photo.resitem" << 100 << 1 << false;
    // Not taken for a resource item: the page gets it as its template.
    QTest::newRow("capital suffix, kind 2") << "shout.RESITEM" << 2 << 0 << true;
}

void TestGalleryShell::insertionByKind()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, added);
    QFETCH(bool, background);
    // A template set by one row would still be on the page in the next, where an empty one may be
    // expected, so each row starts with its own document.
    fresh();
    const QString source = m_sources.filePath(name);
    // The comparison is case-sensitive and both ".resitem" and ".RESITEM" end up in the other
    // branch. There a real package is built from a picture and copied under the row's name, so
    // only the name differs between those rows.
    if (name.endsWith(".png")) {
        QVERIFY(gradient(QSize(80, 60)).save(source));
    } else {
        const QString picture = m_sources.filePath("photo.png");
        QVERIFY(gradient(QSize(80, 60)).save(picture));
        QTemporaryDir work;
        const QString package = ResitemMaker::make(QCoreApplication::applicationDirPath(), picture, work.path());
        QVERIFY(!package.isEmpty());
        // QFile::copy() does not overwrite, so a file of that name has to go first. The result is
        // ignored because usually there is none.
        QFile::remove(source);
        QVERIFY(QFile::copy(package, source));
    }
    const int index = file(source, type);
    QVERIFY(index >= 0);
    const int before = graphics();
    QVERIFY(m_box->insertResource(index));
    QCOMPARE(graphics(), before + added);
    QCOMPARE(!m_facade->getCurPage()->getBgTemplate().isEmpty(), background);
}

// A picture filed through "Image" is a resource item the drawing core reads: inserted, it is one
// image object of the picture's size.
void TestGalleryShell::pictureBecomesImageObject()
{
    fresh();
    const QString photo = m_sources.filePath("big.jpg");
    QVERIFY(gradient(QSize(640, 480)).save(photo, "JPG"));
    QTemporaryDir work;
    // The package is written below the temporary folder, which must live until file() has handed
    // it to the store.
    const QString package = m_tree->makeResitem(photo, work.path());
    QVERIFY(!package.isEmpty());
    const int index = file(package, 1);
    QVERIFY(index >= 0);
    QVERIFY(m_box->insertResource(index));
    QList<IGraphicBase *> all;
    m_facade->getCurPage()->getAllGraphics(all, false);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first()->getGraphicSubType(), QString("image"));
    // The bound is in floating point; toSize() rounds it to whole units before the comparison.
    QCOMPARE(all.first()->getGraphicBound().size().toSize(), QSize(640, 480));

    // A missing file is refused and named.
    warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    int kind = 0;
    QString name, stored;
    QSize size;
    QVERIFY(m_tree->store()->getFileInfoByIndex("Guest/My Library", index, kind, name, stored, size));
    // Removes the gallery's own file, whose path the store has just given, and leaves the index
    // entry in place. The source in m_sources is untouched, so the refusal comes from the stored
    // file being gone.
    QVERIFY(QFile::remove(stored));
    const bool inserted = m_box->insertResource(index);
    // The result is kept in a variable so that the earlier handler is back before it is checked,
    // because a failing QVERIFY leaves the function at once.
    qInstallMessageHandler(previous);
    QVERIFY(!inserted);
    // The list was read before the second insert and holds one object, so this shows that the
    // refused insert added nothing.
    QCOMPARE(all.size(), graphics());
    QVERIFY(warnings.join('\n').contains("big.resitem is not exists!"));
}

// A picture or a template the working folder has no room for is not inserted, and a box says so once the
// insert is over, naming the picture and the folder.
void TestGalleryShell::pictureWithNoRoomIsTold_data()
{
    QTest::addColumn<int>("type"); // how the gallery files it: 1 a picture, 2 a template
    QTest::addColumn<QString>("told"); // how the box begins
    QTest::newRow("picture") << 1 << "The picture could not be inserted: ";
    QTest::newRow("template") << 2 << "The template could not be put on the page: ";
}

void TestGalleryShell::pictureWithNoRoomIsTold()
{
    QFETCH(int, type);
    QFETCH(QString, told);
    if (!SmallDisk::ownMounts())
        QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    fresh();
    const QString picture = m_sources.filePath("roomless.png");
    QVERIFY(gradient(QSize(300, 200)).save(picture));
    // Filed before the small disk is mounted, so that filing succeeds and only the later insert
    // runs out of room.
    const int index = file(picture, type);
    QVERIFY(index >= 0);
    int kind = 0;
    QString name, stored;
    QSize size;
    QVERIFY(m_tree->store()->getFileInfoByIndex("Guest/My Library", index, kind, name, stored, size));
    const QString images = m_facade->getDocPath() + "/images";
    // The folder has to exist to serve as a mount point.
    QVERIFY(QDir().mkpath(images));
    const SmallDisk disk(images, "size=1m,nr_inodes=100,mode=0700");
    QVERIFY(disk.isMounted());
    // Uses up the space of the mounted disk, so that writing the picture into the document's
    // images folder fails.
    QVERIFY(disk.fill());
    QStringList shown;
    QTimer answer;
    answer.setInterval(20);
    // The box is modal and would wait for a click, so the timer looks for it every 20 ms while
    // events are being processed. It ignores boxes with another object name, records the text, and
    // clicks the first button to let the run go on.
    connect(&answer, &QTimer::timeout, &answer, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->objectName() != QLatin1String("copyFailedBox"))
            return;
        shown << box->text() + " | " + box->informativeText();
        box->buttons().constFirst()->click();
    });
    answer.start();
    m_box->insertResource(index);
    // The box may come up only after insertResource() has returned, so this keeps processing
    // events until its text has been recorded.
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown.constFirst(),
        told + "there is not enough space in the working folder "
            + QDir::toNativeSeparators(m_facade->getDocPath()) + ". | " + QDir::toNativeSeparators(stored));
    QCOMPARE(graphics(), 0);
}

void TestGalleryShell::drawnObjectsDroppedOnTheGallery()
{
    fresh();
    const QString picture = m_sources.filePath("drawn.png");
    QVERIFY(gradient(QSize(50, 40)).save(picture));
    const int index = file(picture, 1);
    QVERIFY(m_box->insertResource(index));
    m_window->slotSeleteAll();
    // The index is that of the last record, so one more is the count before the drop: index 4
    // means 5 records, and 6 are expected afterwards.
    const int before = index + 1;

    QMimeData data;
    data.setData("application/karveloGallery", streamed("exportObjectsToGallery"));
    // The drop goes where the drag entered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    // Item views receive drag and drop events through their viewport, so the events are sent there
    // and not to the tree itself.
    QCoreApplication::sendEvent(m_tree->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_tree->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    // Both copy and move were offered; the tree has to settle on move.
    QCOMPARE(drop.dropAction(), Qt::MoveAction);
    QList<tagResourceItems *> records;
    m_tree->store()->getFileInfoByClassifyName("Guest/My Library", records);
    QCOMPARE(records.size(), before + 1);
    QVERIFY(records.last()->file.endsWith(".resitem"));
    for (tagResourceItems *r : std::as_const(records)) {
        delete r->image;
        delete r;
    }
}

void TestGalleryShell::galleryItemDroppedOnThePage_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("payload"); // "#" stands for the filed item's index
    QTest::addColumn<bool>("accepted");
    QTest::newRow("an item of the shown category") << "application/karveloGallerytoView"
                                                   << "#" << true;
    QTest::newRow("no such item") << "application/karveloGallerytoView"
                                  << "9999" << false;
    QTest::newRow("another string") << "application/karveloGallerytoView"
                                    << "first" << false;
}

void TestGalleryShell::galleryItemDroppedOnThePage()
{
    QFETCH(QString, format);
    QFETCH(QString, payload);
    QFETCH(bool, accepted);
    fresh();
    const QString picture = m_sources.filePath("dropped.png");
    QVERIFY(gradient(QSize(30, 30)).save(picture));
    const int index = file(picture, 1);
    QVERIFY(index >= 0);
    QMimeData data;
    const QString text = payload == "#" ? QString::number(index) : payload;
    // The accepted row uses the payload the gallery list itself makes for a drag, so sender and
    // receiver are checked against each other. The other rows stream a plain string, which lets
    // them carry an index that does not exist or text that is no number.
    data.setData(format, payload == "#" ? QToolBoxList::dragPayload(index) : streamed(text));
    const int before = graphics();
    QDragEnterEvent enter(QPoint(120, 90), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_window->form(), &enter);
    QDropEvent drop(QPointF(120, 90), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_window->form(), &drop);
    QCOMPARE(drop.isAccepted(), accepted);
    // A refused drop must also leave the page as it was, hence the expected gain of 0.
    QCOMPARE(graphics(), before + (accepted ? 1 : 0));
}

// The resource commands of the menu and of the palette bring the gallery forward with the user's
// own library shown.
void TestGalleryShell::userLibraryForward()
{
    m_window->slotPagePreview();
    // Moves the selection away from the user's library, so that finding it there afterwards proves
    // the command did it. The same is done again before the palette's turn.
    m_tree->setCurrentCustomItem(m_tree->publicRoot());
    m_window->slotMediaFromRes();
    auto *tabs = qobject_cast<QTabWidget *>(m_window->findChild<QWidget *>("tabWidget"));
    QVERIFY(tabs);
    QCOMPARE(tabs->currentWidget()->objectName(), QString("Resousece"));
    QCOMPARE(QResourcePreTreeWidget::displayPath(m_tree->currentItem()), QString("Guest/My Library"));

    m_tree->setCurrentCustomItem(m_tree->publicRoot());
    QPushButton button;
    button.setObjectName("mediaFromRes");
    // A real click gives the slot a sender, whose object name is "mediaFromRes".
    connect(&button, &QPushButton::clicked, m_window->floatBar(), &QFloatToolBar::btnFloatBarClicked);
    button.click();
    QCOMPARE(QResourcePreTreeWidget::displayPath(m_tree->currentItem()), QString("Guest/My Library"));
    QVERIFY(m_window->isSidePreview());
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->widget(0)->objectName(), QString("Resousece"));
    // The same preview asked for again while it shows leaves it, in the mode it was asked from.
    const int mode = m_window->workMode();
    // visibleRegion() is empty while a widget is hidden, and the request below counts as a repeat
    // only when the preview is showing, so this waits for it.
    QTRY_VERIFY(!tabs->visibleRegion().isEmpty());
    m_window->sideWidgetPreview(1);
    QVERIFY(!m_window->isSidePreview());
    QCOMPARE(m_window->workMode(), mode);
    QCOMPARE(m_window->floatBar()->m_nMode, mode);
    // Side preview left one tab; leaving it brings the count back to three.
    QCOMPARE(tabs->count(), 3);
}

// Runs before any QApplication exists. When runFromPrivateFolder() returns true, the tests are not
// run in this process and rc is its exit code.
int main(int argc, char **argv)
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc,
            {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "Morvish", "Lettrova", "Protractor",
                "Tallimer", "Clock"}))
        return rc;
    QApplication app(argc, argv);
    TestGalleryShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_galleryshell.moc"
