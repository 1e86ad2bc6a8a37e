// The tree's commands against a real store and the real zip plug-in: adding resources and
// resource items made from pictures, and the category commands.
#include "failingfilecalls.h"
#include "galleryviews.h"
#include "pythonprogram.h"
#include "resitemmaker.h"
#include "temproot.h"

#include <QAction>
#include <QDomDocument>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "qaddcategorydialog.h"

namespace {

// Red follows x and green follows y, both wrapping at 256, so x = 300 gives red 44. The same size
// gives the same pixels each time.
QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    return image;
}

// Finds a command by its visible text, first in the context menu and then among the actions the
// tree owns. The first match wins, and null comes back when there is none. Callers trigger the
// result straight away, so the text passed must match the action's exactly.
QAction *entry(QResourcePreTreeWidget *tree, const QString &text)
{
    QList<QAction *> actions = tree->contextMenu()->actions();
    for (QAction *action : tree->findChildren<QAction *>())
        actions << action;
    // as_const keeps the loop from detaching the list, which a range-based for over a non-const Qt
    // container may do.
    for (QAction *action : std::as_const(actions)) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Answers the next file dialog with file (or cancels it for an empty one).
void answerFileDialog(const QString &file)
{
    // The lambda holds its own copy of the path, because this function returns before the dialog
    // appears. It is called ahead of the action that opens the dialog.
    whenShown<QFileDialog>([file](QFileDialog *dialog) {
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(file);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own accept still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
}

// The text is written only when the box appears, after this function has returned, so the caller's
// string must outlive the action that raises the box.
void answerBox(QString *text, QMessageBox::StandardButton button = QMessageBox::Yes)
{
    whenShown<QMessageBox>([text, button](QMessageBox *box) {
        *text = box->windowTitle() + ": " + box->text();
        // The box must offer the button asked for, since QMessageBox::button gives null for one it
        // does not have.
        box->button(button)->click();
    });
}

// Answers every message box shown while it lives with Ok, keeping the last one's title and text.
class BoxWatch : public QObject
{
public:
    BoxWatch()
    {
        // The timer also fires inside the nested event loop of a modal dialog, which is how a box
        // gets closed while the code that opened it is still waiting.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Another modal window, such as the file dialog, fails the cast and is left to its own
            // answerer. A box not yet visible, or without Ok, is looked at again on the next tick.
            if (!box || !box->isVisible() || !box->button(QMessageBox::Ok))
                return;
            // The text is taken before the click, because the click closes the box and its owner
            // may then destroy it.
            seen = box->windowTitle() + ": " + box->text();
            box->button(QMessageBox::Ok)->click();
        });
        m_timer.start(10);
    }
    // Stays empty as long as no box was shown, so comparing it with an empty string proves that
    // none came up.
    QString seen;

private:
    QTimer m_timer;
};

// Unpacks a package with Python's zip reader; false when it cannot read it.
bool unzip(const QString &package, const QString &folder)
{
    QProcess python;
    // With -c, sys.argv[0] is "-c" itself, so the package is argv[1] and the folder argv[2].
    // Passing them as separate arguments spares any quoting of blanks in the paths.
    python.start(pythonProgram(),
        {"-c", "import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])", package, folder});
    // The three checks cover different failures: Python that did not start or took over 30
    // seconds, one that crashed, and one that ended with an exception and therefore a non-zero
    // exit code.
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// Gives the names of the direct children in tree order, without their descendants. A null item
// gives an empty list, as does an item without children.
QStringList childNames(const QTreeWidgetItem *item)
{
    QStringList names;
    for (int i = 0; item && i < item->childCount(); ++i)
        names << item->child(i)->text(0);
    return names;
}

// Hidden entries count too, so a leftover dot file is noticed. QDir sorts by name unless told
// otherwise, which lets callers compare against a fixed list. A folder that does not exist also
// gives an empty list.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Qt Test runs init() and cleanup() around each row of each data table, so rows share neither
// index nor views. The picture folder m_sources is the exception and lives as long as the test
// object. A slot ending in _data fills the table for the slot of the same name without that
// ending.
class TestGalleryCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void baseNames_data();
    void baseNames();
    void packageOfAPicture();
    void failedWriteMakesNoPackage_data();
    void failedWriteMakesNoPackage();
    void addImageCommand();
    void addImageOutcomes_data();
    void addImageOutcomes();
    void targets_data();
    void targets();
    void addCategory_data();
    void addCategory();
    void categoryNameLength();
    void renameInPlace_data();
    void renameInPlace();
    void editorOnlyWhereAllowed_data();
    void editorOnlyWhereAllowed();
    void deleteCategory_data();
    void deleteCategory();
    void exportAndImport();
    void importRefusals_data();
    void importRefusals();
    void exportFailureIsReported();

private:
    // Gives null when the window does not come up, so each test checks the result before using it.
    // The views stay owned by m_views.
    GalleryViews *openViews(const QString &user = "bob", bool admin = false);
    QString userIndex(const QString &user = "bob") const
    {
        // Read from disk on each call, so the tests compare what was really stored and not what
        // the tree holds in memory.
        return QString::fromUtf8(GalleryFolder::read(m_folder->userRoot(user) + "/GalleryIndex.xml"));
    }
    // Declared before m_views, so that even without cleanup() the views would be destroyed first.
    std::unique_ptr<GalleryFolder> m_folder;
    std::unique_ptr<GalleryViews> m_views;
    // Not emptied between tests. Each test writes the picture it needs again, since photo.jpg is
    // 640 x 480 in one test and 64 x 48 in others.
    QTemporaryDir m_sources;
};

void TestGalleryCommands::init()
{
    m_folder = std::make_unique<GalleryFolder>();
    // ResitemMaker::make is given this application folder, so the built plug-in has to be there
    // before any test makes a package.
    QVERIFY(QFile::link(QString(KARVELO_BIN_DIR) + "/Packrell.so", m_folder->app() + "/Packrell.so"));
    // The file attribute names the folder of a category below its root, so an entry in the index
    // needs a matching folder: Maps goes with G1 here, and Dogs with G2 in the personal galleries
    // below.
    m_folder->writePublic(R"(<Catalog name="Maps" file="G1" type="0"/>)");
    QVERIFY(QDir().mkpath(m_folder->publicRoot() + "/G1"));
    // Both users that appear in the tables get the same three categories. Tests count on their
    // order: My Library, Dogs, Owls.
    for (const QString user : {"bob", "Administrator"}) {
        m_folder->writeUser(
            R"(<Catalog name="My Library" file="G1" type="0"/><Catalog name="Dogs" file="G2" type="0"/>)"
            R"(<Catalog name="Owls" file="G3" type="0"/>)",
            user);
        for (const char *folder : {"/G1", "/G2", "/G3"})
            QVERIFY(QDir().mkpath(m_folder->userRoot(user) + folder));
    }
}

void TestGalleryCommands::cleanup()
{
    // The views were built on the folder, so they have to go while it still exists.
    m_views.reset();
    m_folder.reset();
}

GalleryViews *TestGalleryCommands::openViews(const QString &user, bool admin)
{
    // Any earlier views are replaced, so a pointer from a previous call is no longer valid after
    // this one.
    m_views = std::make_unique<GalleryViews>(*m_folder, user, admin);
    m_views->host.show();
    // Mouse, keyboard and focus tests need a window that is really on screen, not merely asked to
    // show.
    if (!QTest::qWaitForWindowExposed(&m_views->host))
        return nullptr;
    return m_views.get();
}

void TestGalleryCommands::baseNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::newRow("plain") << "/pictures/photo.jpg"
                           << "photo";
    // The file's last suffix is removed wherever it occurs in the name, not just at the end, so
    // both ".jpg" go.
    QTest::newRow("suffix twice") << "a.jpg.jpg"
                                  << "a";
    // Taking ".jpg" out of "x.jpgz.jpg" twice leaves "x" and "z", which close up to "xz".
    QTest::newRow("suffix inside a word") << "x.jpgz.jpg"
                                          << "xz";
    // The suffix looked for is the last one, ".jpg", so the ".png" before it stays.
    QTest::newRow("another suffix kept") << "/x/map.png.jpg"
                                         << "map.png";
    QTest::newRow("no dot") << "/x/README"
                            << "README";
    // The match heeds capitals: ".jpg" is removed from the end while ".JPG" stays.
    QTest::newRow("capitals differ") << "a.JPG.jpg"
                                     << "a.JPG";
}

void TestGalleryCommands::baseNames()
{
    QFETCH(QString, path);
    QFETCH(QString, base);
    QCOMPARE(ResitemMaker::baseName(path), base);
}

void TestGalleryCommands::failedWriteMakesNoPackage_data()
{
    // How many writes succeed before one fails: 0 breaks the first file, 3 lets three files
    // through and breaks the fourth.
    QTest::addColumn<int>("passing");
    // The files of the package in the order they are written, each in one piece.
    QTest::newRow("the picture") << 0;
    QTest::newRow("the preview") << 1;
    QTest::newRow("the manifest") << 2;
    QTest::newRow("the page") << 3;
}

// A file of a picture's package that cannot be written whole (a full disk)
// makes no package: the failure is told, never a package that lacks it.
void TestGalleryCommands::failedWriteMakesNoPackage()
{
    QFETCH(int, passing);
    const QString photo = m_sources.filePath("photo.png");
    QVERIFY(gradient(QSize(64, 48)).save(photo, "PNG"));
    QTemporaryDir work;
    // The package's files are gathered in a folder named after the picture, here "photo" below the
    // work folder. The failure is tied to that path, given as bytes in the file system's encoding.
    const QByteArray folder = QFile::encodeName(work.filePath("photo"));
    FailingFileCalls::failNext(folder.constData(), FailingFileCalls::Call::Write, ENOSPC, passing);
    const QString package = ResitemMaker::make(m_folder->app(), photo, work.path());
    // Reset before the first check, because a failed QCOMPARE leaves the function at once and the
    // simulated failure would stay armed for later tests.
    FailingFileCalls::reset();
    QCOMPARE(package, QString());
    // An empty return value is not enough: no partly written package may stay behind under the
    // final name either.
    QVERIFY(!QFileInfo::exists(work.filePath("photo.resitem")));
}

// A picture becomes a one-page resource item that Python's zip reader opens: the picture as it
// was, a 100 x 75 preview, the manifest's eight lists and the page that holds the picture.
void TestGalleryCommands::packageOfAPicture()
{
    const QString photo = m_sources.filePath("photo.jpg");
    QVERIFY(gradient(QSize(640, 480)).save(photo, "JPG"));
    QTemporaryDir work;
    const QString package = ResitemMaker::make(m_folder->app(), photo, work.path());
    QCOMPARE(package, work.path() + "/photo.resitem");
    QTemporaryDir out;
    QVERIFY(unzip(package, out.path()));
    // Compares the bytes, so a picture that was decoded and saved again would fail even if it
    // looked the same.
    QCOMPARE(GalleryFolder::read(out.filePath("images/photo.jpg")), GalleryFolder::read(photo));
    // 640 x 480 divided by 6.4 gives 100 x 75, so the preview keeps the picture's proportions.
    QCOMPARE(QImage(out.filePath("preview.png")).size(), QSize(100, 75));

    QDomDocument manifest;
    QVERIFY(manifest.setContent(GalleryFolder::read(out.filePath("manifest.xml"))));
    const QDomElement root = manifest.documentElement();
    QCOMPARE(root.tagName(), QString("manifest"));
    QCOMPARE(root.attribute("identifier"), QString("kvd"));
    QCOMPARE(root.attribute("version"), QString("6.0.0"));
    QStringList lists;
    // Turns each list into one string: its identifier, plus "=" and the href of its first file if
    // it has one. An images list with a file becomes "images=images/photo.jpg", an empty one stays
    // as "sounds".
    for (QDomElement r = root.firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
        QString text = r.attribute("identifier");
        const QDomElement file = r.firstChildElement("file");
        if (!file.isNull())
            text += "=" + file.attribute("href");
        lists << text;
    }
    // The order is checked as well as the content, and lists without files must still be present.
    QCOMPARE(lists,
        QStringList({"pages=page0.svg", "records", "images=images/photo.jpg", "sounds", "flashes", "avmedia",
            "fillblocks", "attachments"}));

    QDomDocument page;
    QVERIFY(page.setContent(GalleryFolder::read(out.filePath("page0.svg"))));
    const QDomElement svg = page.documentElement();
    // The page is 50 larger than the picture each way: 640 + 50 = 690 and 480 + 50 = 530.
    QCOMPARE(svg.attribute("width"), QString("690"));
    QCOMPARE(svg.attribute("height"), QString("530"));
    const QDomElement image = svg.firstChildElement("image");
    // The bound holds x, y, width and height in one attribute and has to agree with the separate
    // attributes checked below.
    QCOMPARE(image.attribute("bound"), QString("200,200,640,480"));
    QCOMPARE(image.attribute("x"), QString("200"));
    QCOMPARE(image.attribute("width"), QString("640"));
    // The same relative path as in the manifest, so page and manifest point to one file in the
    // package.
    QCOMPARE(image.attribute("xlink:href"), QString("images/photo.jpg"));
    // Nothing but the package is left in the folder the caller gave, besides the package folder.
    QCOMPARE(entriesOf(work.path()), QStringList({"photo", "photo.resitem"}));
}

// "Image" of the menu files the picture as a resource item, under a free name each time, and
// leaves nothing in the working folders.
void TestGalleryCommands::addImageCommand()
{
    GalleryViews *views = openViews();
    QVERIFY(views);
    views->tree()->setCurrentCustomItem(views->item("bob/Dogs"));
    const QString photo = m_sources.filePath("photo.jpg");
    QVERIFY(gradient(QSize(64, 48)).save(photo, "JPG"));
    // Taken just before the commands run, so entries that were already in the shared temp root do
    // not disturb the comparison.
    const QStringList tempBefore = entriesOf(karveloTempRoot());
    // The same picture is added twice on purpose: the first keeps the name "photo", the second
    // finds it taken and becomes "photo~0".
    for (int i = 0; i < 2; ++i) {
        answerFileDialog(photo);
        entry(views->tree(), "Image")->trigger();
    }
    QCOMPARE(views->shown(), QString("Image:photo,photo~0"));
    QVERIFY(userIndex().contains(R"(name="photo~0")"));
    QVERIFY(QFileInfo(m_folder->userRoot() + "/G2/photo.resitem").isFile());
    QCOMPARE(entriesOf(karveloTempRoot()), tempBefore);
    // One hide and one show for each run of the command, in that order, so the host is visible
    // again after both.
    QCOMPARE(views->host.calls, QStringList({"hide", "show", "hide", "show"}));
}

// The teacher's own gallery takes a picture whatever the public gallery's state, and every refusal
// is told with its reason, the index left as it was. The file dialog starts in the teacher's home,
// then where the last file was found.
void TestGalleryCommands::addImageOutcomes_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("told"); // empty: the picture was added
    QTest::newRow("all in place") << ""
                                  << "";
    QTest::newRow("no public gallery") << "no public index"
                                       << "";
    QTest::newRow("category folder gone")
        << "no category folder"
        << "The file could not be copied into the gallery (it is missing, or its name is taken, or the disk is full).";
    QTest::newRow("personal index damaged") << "damaged personal index"
                                            << "Your gallery's index is damaged; nothing is added until it is mended.";
}

void TestGalleryCommands::addImageOutcomes()
{
    QFETCH(QString, breakage);
    QFETCH(QString, told);
    // The damage is done before the views are opened, so they start from the broken gallery
    // instead of one loaded whole.
    if (breakage == "no public index")
        QVERIFY(QFile::remove(m_folder->publicRoot() + "/GalleryIndex.xml"));
    else if (breakage == "no category folder")
        QVERIFY(QDir(m_folder->userRoot() + "/G2").removeRecursively());
    else if (breakage == "damaged personal index")
        QVERIFY(GalleryFolder::write(m_folder->userRoot() + "/GalleryIndex.xml", "<content><Catalog"));
    GalleryViews *views = openViews();
    QVERIFY(views);
    // With a damaged index the test does not count on a Dogs item being there, so the user's root
    // is made current instead.
    if (breakage == "damaged personal index")
        views->tree()->setCurrentCustomItem(views->tree()->userRoot());
    else
        views->tree()->setCurrentCustomItem(views->item("bob/Dogs"));
    // Read after the views are open, so only a change made by the command itself would show up as
    // a difference.
    const QString indexBefore = userIndex();
    const QString photo = m_sources.filePath("photo.jpg");
    QVERIFY(gradient(QSize(64, 48)).save(photo, "JPG"));

    QStringList startFolders;
    // Two rounds are needed to see both start folders: the home folder first, then the folder of
    // the picture chosen in the first round.
    for (int i = 0; i < 2; ++i) {
        // Watches every row, so that a box where none belongs is seen, not waited on.
        BoxWatch boxes;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            // Read before selectFile, which can itself move the dialog to another folder.
            startFolders << dialog->directory().absolutePath();
            dialog->selectFile(photo);
            static_cast<QDialog *>(dialog)->accept();
        });
        entry(views->tree(), "Image")->trigger();
        // The watcher is new in each round, so a refusal has to be told both times and not just
        // the first.
        QCOMPARE(
            boxes.seen, told.isEmpty() ? QString() : "KARVELO: The resource was not added to the gallery.\n" + told);
    }
    QCOMPARE(startFolders, QStringList({QDir::homePath(), QFileInfo(photo).absolutePath()}));
    if (told.isEmpty()) {
        QCOMPARE(views->shown(), QString("Image:photo,photo~0"));
        QVERIFY(QFileInfo(m_folder->userRoot() + "/G2/photo.resitem").isFile());
    } else {
        // A refusal must leave the index byte for byte as it was, which for the damaged row means
        // that the broken text is not overwritten.
        QCOMPARE(userIndex(), indexBefore);
    }
}

void TestGalleryCommands::targets_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("emptyLibrary");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("shown"); // the category current afterwards

    // With nothing or the own root current, the resource goes into the first category. A current
    // category is used itself, as the "bob/Owls" row shows.
    QTest::newRow("nothing current") << "bob" << false << "" << false << true << "bob/My Library";
    // The library has been emptied here, yet "bob/My Library" is expected, so adding has to create
    // that category first.
    QTest::newRow("nothing current, no category") << "bob" << false << "" << true << true << "bob/My Library";
    QTest::newRow("own root") << "bob" << false << "bob" << false << true << "bob/My Library";
    QTest::newRow("own root, no category") << "bob" << false << "bob" << true << true << "bob/My Library";
    QTest::newRow("a category") << "bob" << false << "bob/Owls" << false << true << "bob/Owls";
    // A refused add also leaves the current item where it was.
    QTest::newRow("public root, guest") << "bob" << false << "Public Gallery" << false << false << "Public Gallery";
    QTest::newRow("public root, administrator")
        << "Administrator" << true << "Public Gallery" << false << true << "Public Gallery/Maps";
}

void TestGalleryCommands::targets()
{
    QFETCH(QString, user);
    QFETCH(bool, admin);
    QFETCH(QString, current);
    QFETCH(bool, emptyLibrary);
    QFETCH(bool, added);
    QFETCH(QString, shown);
    GalleryViews *views = openViews(user, admin);
    QVERIFY(views);
    QResourcePreTreeWidget *tree = views->tree();
    // The categories are taken out of the store and out of the tree separately, so that both agree
    // the library is empty. childNames() returns a copy, so removing while looping is harmless.
    if (emptyLibrary) {
        for (const QString &name : childNames(tree->userRoot()))
            QVERIFY(tree->store()->removeClassify(user + "/" + name));
        // takeChildren hands ownership to the caller, so the items must be deleted here.
        qDeleteAll(tree->userRoot()->takeChildren());
    }
    if (!current.isEmpty())
        tree->setCurrentCustomItem(views->item(current));
    else
        tree->setCurrentItem(nullptr); // the focus gave the first item
    const QString picture = m_sources.filePath("tile.png");
    QVERIFY(gradient(QSize(30, 20)).save(picture));
    // A refusal is told, with its reason.
    QString told;
    if (!added)
        answerBox(&told, QMessageBox::Ok);
    QCOMPARE(tree->addResource(picture, 2), added);
    QCOMPARE(told,
        added ? QString()
              : QString("KARVELO: The resource was not added to the gallery.\n"
                        "Only the Administrator can add to the Public Gallery."));
    // After a successful add the category that received the resource is current, even if its root
    // or nothing was current before.
    QCOMPARE(QResourcePreTreeWidget::displayPath(tree->currentItem()), shown);
    QCOMPARE(views->shown(), added ? QString("Template:tile") : QString());
}

void TestGalleryCommands::addCategory_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("byEnter"); // Enter in the name field instead of a click on Ok
    QTest::newRow("new") << "Birds"
                         << "" << false;
    QTest::newRow("new, Enter") << "Birds"
                                << "" << true;
    // Names are compared with capitals, so "dogs" may stand beside "Dogs".
    QTest::newRow("other capitals") << "dogs"
                                    << "" << false;
    // Blanks at the ends are not trimmed, which makes " Dogs " a different name from "Dogs".
    QTest::newRow("blanks kept") << " Dogs "
                                 << "" << false;
    QTest::newRow("same name") << "Dogs"
                               << "Add Category: The category name had existed!" << false;
    QTest::newRow("same name, Enter") << "Dogs"
                                      << "Add Category: The category name had existed!" << true;
    QTest::newRow("slash") << "Birds/Owls"
                           << "Add Category: The category name can't contain \"/\"!" << false;
    QTest::newRow("empty") << ""
                           << "Add Category: The category name can't be empty!" << false;
}

void TestGalleryCommands::addCategory()
{
    QFETCH(QString, name);
    QFETCH(QString, warning);
    QFETCH(bool, byEnter);
    GalleryViews *views = openViews();
    QVERIFY(views);
    QResourcePreTreeWidget *tree = views->tree();
    tree->setCurrentCustomItem(tree->userRoot());
    const QString before = userIndex();
    QString seen;
    bool stayedOpen = false;
    // Capturing by reference works because trigger() below returns only after the dialog has
    // closed, while these locals still exist.
    whenShown<QAddCategoryDialog>([&](QAddCategoryDialog *dialog) {
        QCOMPARE(dialog->m_pLedParentName->text(), QString("bob"));
        dialog->m_pLedNewCategoryName->setText(name);
        // The warning comes up on top of the open dialog, so its answer has to be prepared before
        // Ok or Enter sets it off.
        if (!warning.isEmpty())
            answerBox(&seen);
        if (byEnter)
            QTest::keyClick(dialog->m_pLedNewCategoryName, Qt::Key_Return);
        else
            dialog->findChild<QPushButton *>("pBtnOk")->click();
        // A refused name keeps the dialog open for another try. It is then rejected here, since
        // otherwise trigger() would not return.
        stayedOpen = dialog->isVisible();
        if (stayedOpen)
            dialog->reject();
    });
    entry(tree, "Add Category")->trigger();
    QCOMPARE(seen, warning);
    QCOMPARE(stayedOpen, !warning.isEmpty());
    if (!warning.isEmpty()) {
        QCOMPARE(userIndex(), before);
        QCOMPARE(childNames(tree->userRoot()), QStringList({"My Library", "Dogs", "Owls"}));
        return;
    }
    QCOMPARE(childNames(tree->userRoot()), QStringList({"My Library", "Dogs", "Owls", name}));
    // init() gives three categories, so index 3 is the new one: it is added at the end and becomes
    // current.
    QCOMPARE(tree->currentItem(), tree->userRoot()->child(3));
    QVERIFY(userIndex().contains("name=\"" + name + "\""));
    QCOMPARE(views->host.calls, QStringList({"hide", "show"}));
}

void TestGalleryCommands::categoryNameLength()
{
    QAddCategoryDialog dialog;
    // Typed key by key like a user would: of 129 characters the field takes 128 and drops the
    // last.
    QTest::keyClicks(dialog.m_pLedNewCategoryName, QString(129, 'n'));
    QCOMPARE(dialog.m_pLedNewCategoryName->text().size(), 128);
    QCOMPARE(dialog.size(), QSize(410, 279));

    GalleryViews *views = openViews();
    QVERIFY(views);
    views->tree()->setCurrentCustomItem(views->item("bob/Dogs"));
    entry(views->tree(), "Rename Category")->trigger();
    // Item views create their editors as children of the viewport, so the line edit is looked for
    // there.
    auto *editor = views->tree()->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    // The in-place editor has the same limit as the dialog, so renaming cannot give a name that
    // adding would have cut short.
    QCOMPARE(editor->maxLength(), 128);
}

void TestGalleryCommands::renameInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("kept");
    QTest::newRow("new name") << "Wolves"
                              << ""
                              << "Wolves";
    // The item itself does not count as a clash, so confirming an unchanged name gives no warning.
    QTest::newRow("same name again") << "Dogs"
                                     << ""
                                     << "Dogs";
    QTest::newRow("a sibling's name") << "Owls"
                                      << "KARVELO: The name had existed!"
                                      << "Dogs";
    QTest::newRow("empty") << ""
                           << "KARVELO: The name can't be empty!"
                           << "Dogs";
    QTest::newRow("slash") << "Big/Small"
                           << "KARVELO: The category name can't contain \"/\"!"
                           << "Dogs";
}

void TestGalleryCommands::renameInPlace()
{
    QFETCH(QString, name);
    QFETCH(QString, warning);
    QFETCH(QString, kept);
    GalleryViews *views = openViews();
    QVERIFY(views);
    QTreeWidgetItemCustom *dogs = views->item("bob/Dogs");
    views->tree()->setCurrentCustomItem(dogs);
    QString seen;
    if (!warning.isEmpty())
        answerBox(&seen);
    // An editor's delegate stores its text through the same edit role, so this reaches the name
    // checks without opening an editor.
    dogs->setData(0, Qt::EditRole, name);
    QCOMPARE(seen, warning);
    // A refused name leaves the old one in the tree, and the next check expects the same name in
    // the stored index.
    QCOMPARE(dogs->text(0), kept);
    QVERIFY(userIndex().contains("name=\"" + kept + "\""));
}

void TestGalleryCommands::editorOnlyWhereAllowed_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("editor");
    QTest::newRow("own category") << "bob" << false << "bob/Dogs" << true;
    QTest::newRow("own root") << "bob" << false << "bob" << false;
    QTest::newRow("public category, guest") << "bob" << false << "Public Gallery/Maps" << false;
    QTest::newRow("public category, administrator") << "Administrator" << true << "Public Gallery/Maps" << true;
    // Roots are not editable for anyone in this table, not even the administrator.
    QTest::newRow("public root, administrator") << "Administrator" << true << "Public Gallery" << false;
}

// A double click opens the editor only on a category the user may change.
void TestGalleryCommands::editorOnlyWhereAllowed()
{
    QFETCH(QString, user);
    QFETCH(bool, admin);
    QFETCH(QString, current);
    QFETCH(bool, editor);
    GalleryViews *views = openViews(user, admin);
    QVERIFY(views);
    QResourcePreTreeWidget *tree = views->tree();
    QTreeWidgetItemCustom *item = views->item(current);
    tree->setCurrentCustomItem(item);
    // visualItemRect is in viewport coordinates, so the mouse events have to go to the viewport
    // and not to the tree.
    const QPoint at = tree->visualItemRect(item).center();
    // A double click as the platform delivers it: a click, then the second press.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(tree->viewport()->findChild<QLineEdit *>() != nullptr, editor);
}

void TestGalleryCommands::deleteCategory_data()
{
    QTest::addColumn<QString>("victim");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QStringList>("left");
    // After a delete the next sibling becomes current. Only the bottom category has none, so there
    // the one before it is taken: deleting Owls leads to Dogs.
    QTest::newRow("first of several") << "bob/My Library" << int(QMessageBox::Yes) << "bob/Dogs"
                                      << QStringList {"Dogs", "Owls"};
    QTest::newRow("middle") << "bob/Dogs" << int(QMessageBox::Yes) << "bob/Owls" << QStringList {"My Library", "Owls"};
    QTest::newRow("bottom") << "bob/Owls" << int(QMessageBox::Yes) << "bob/Dogs" << QStringList {"My Library", "Dogs"};
    QTest::newRow("cancelled") << "bob/Dogs" << int(QMessageBox::Cancel) << "bob/Dogs"
                               << QStringList {"My Library", "Dogs", "Owls"};
}

void TestGalleryCommands::deleteCategory()
{
    QFETCH(QString, victim);
    QFETCH(int, answer);
    QFETCH(QString, next);
    QFETCH(QStringList, left);
    GalleryViews *views = openViews();
    QVERIFY(views);
    QResourcePreTreeWidget *tree = views->tree();
    tree->setCurrentCustomItem(views->item(victim));
    QString question;
    answerBox(&question, QMessageBox::StandardButton(answer));
    entry(tree, "Delete Category")->trigger();
    // section('/', 1) drops the root, so "bob/Dogs" is asked about as "Dogs".
    QCOMPARE(question, "Delete Classify: Do you want to delete the classify:" + victim.section('/', 1) + " ?");
    QCOMPARE(childNames(tree->userRoot()), left);
    QCOMPARE(QResourcePreTreeWidget::displayPath(tree->currentItem()), next);
    // The tree's own accessor must agree with Qt's current item, so that the next command does not
    // act on the deleted category.
    QCOMPARE(tree->currentCustomItem(), tree->currentItem());
}

// A category travels as a package: exported under a name without suffix it gets ".kvc", and the
// package comes back as a new category below the current one.
void TestGalleryCommands::exportAndImport()
{
    GalleryViews *views = openViews();
    QVERIFY(views);
    QResourcePreTreeWidget *tree = views->tree();
    const QString picture = m_sources.filePath("tile.png");
    QVERIFY(gradient(QSize(30, 20)).save(picture));
    tree->setCurrentCustomItem(views->item("bob/Dogs"));
    QVERIFY(tree->addResource(picture, 2));

    QTemporaryDir out;
    // Given without a suffix to show that the export adds it: "dogs" is written as "dogs.kvc".
    answerFileDialog(out.filePath("dogs"));
    entry(tree, "Export from Resource Library")->trigger();
    QVERIFY(QFileInfo(out.filePath("dogs.kvc")).isFile());

    tree->setCurrentCustomItem(views->item("bob/Owls"));
    answerFileDialog(out.filePath("dogs.kvc"));
    entry(tree, "Import to Resource Library")->trigger();
    // The new category is named after the package file, "dogs", and not after the exported
    // category "Dogs".
    QCOMPARE(childNames(views->item("bob/Owls")), QStringList({"dogs"}));
    QCOMPARE(QResourcePreTreeWidget::displayPath(tree->currentItem()), QString("bob/Owls/dogs"));
    // The resource travelled with the category, and the view already shows the imported one.
    QCOMPARE(views->shown(), QString("Template:tile"));
    QCOMPARE(views->host.calls, QStringList({"hide", "show", "hide", "show"}));
}

void TestGalleryCommands::importRefusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("warning");
    // The suffix check heeds capitals, so ".KVC" is refused with the same words as a missing file.
    QTest::newRow("capital suffix") << "pack.KVC" << QByteArray("PK")
                                    << "KARVELO: The file hasn't existed or it's suffix isn't kvc!";
    QTest::newRow("missing") << "" << QByteArray() << "KARVELO: The file hasn't existed or it's suffix isn't kvc!";
    // The box says why, not only that it failed.
    QTest::newRow("damaged") << "pack.kvc" << QByteArray("not a zip at all")
                             << "KARVELO: The resources could not be imported!\n"
                                "The file is not a resource package, or it is damaged.";
}

void TestGalleryCommands::importRefusals()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, warning);
    GalleryViews *views = openViews();
    QVERIFY(views);
    QResourcePreTreeWidget *tree = views->tree();
    tree->setCurrentCustomItem(views->item("bob/Owls"));
    // The empty name stands for a missing file. nowhere.kvc is written by no test, while m_sources
    // keeps files from earlier rows.
    QString path = m_sources.filePath(file.isEmpty() ? QString("nowhere.kvc") : file);
    if (!file.isEmpty())
        QVERIFY(GalleryFolder::write(path, bytes));
    const QString before = userIndex();
    QString seen;
    answerFileDialog(path);
    answerBox(&seen);
    entry(tree, "Import to Resource Library")->trigger();
    // Waits for the text instead of comparing once, so the box may also appear after trigger() has
    // returned.
    QTRY_COMPARE(seen, warning);
    QCOMPARE(userIndex(), before);
    QCOMPARE(childNames(views->item("bob/Owls")), QStringList());
    // G3 is the folder of Owls. A refused import must leave no half-unpacked files there, besides
    // adding nothing to index or tree.
    QCOMPARE(entriesOf(m_folder->userRoot() + "/G3"), QStringList());
}

void TestGalleryCommands::exportFailureIsReported()
{
    GalleryViews *views = openViews();
    QVERIFY(views);
    views->tree()->setCurrentCustomItem(views->item("bob/Dogs"));
    QString seen;
    // A folder that is a file: nothing can be written below it.
    QVERIFY(GalleryFolder::write(m_sources.filePath("plain"), "x"));
    // A path below a plain file fails for every user, while a write-protected folder would not
    // stop a test run as root.
    answerFileDialog(m_sources.filePath("plain/dogs.kvc"));
    answerBox(&seen);
    entry(views->tree(), "Export from Resource Library")->trigger();
    QTRY_COMPARE(seen, QString("KARVELO: The resources could not be exported!"));
}

// Builds a QApplication, which the widgets need, and runs all test slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGalleryCommands)
#include "tst_gallerycommands.moc"
