// A lesson that cannot be opened for want of room in the working folder, from the main window
// with the real drawing core: the box names the folder and the room, never calls the lesson
// damaged, and a crash copy that takes the room is offered first, to restore or to keep. The
// working folders live on a small file system of the test's own (a tmpfs in a mount namespace of
// its own, which needs root). The boxes are answered with keys sent the way the window system
// sends them.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "mainwindow.h"
#include "pathguard.h"
#include "qform.h"
#include "shelltesthelpers.h"
#include "smalldisk.h"
#include "tagresourceitem.h"
#include "temproot.h"

#include <QDirIterator>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

namespace {

QString writeNoise(const QString &path, quint32 seed)
{
    QImage image(256, 256, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    }
    return image.save(path, "PNG") ? path : QString();
}

bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
            return false;
    }
    return true;
}

// Answers each box that comes with a key, pressed and released on the box's window as the window
// system delivers it, and keeps what the box said.
class KeyTeacher : public QObject
{
public:
    explicit KeyTeacher(Qt::Key key) : m_key(key)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start();
    }
    QStringList boxObjects;
    QStringList texts;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_answered || !box->windowHandle())
            return;
        m_answered = box;
        boxObjects << box->objectName();
        texts << box->text() + " | " + box->informativeText();
        QTest::keyClick(box->windowHandle(), m_key);
    }

    Qt::Key m_key;
    QTimer m_timer;
    QPointer<QWidget> m_answered;
};

} // namespace

class ShellOpenRoomTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noRoomIsNamedAndTheCopyOffered_data();
    void noRoomIsNamedAndTheCopyOffered();

private:
    std::unique_ptr<SmallDisk> m_disk;
    MainWindow *m_window = nullptr;
    QTemporaryDir m_dir;
};

void ShellOpenRoomTest::initTestCase()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QVERIFY(QDir().mkpath(cache));
    if (!SmallDisk::ownMounts())
        QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
    m_disk = std::make_unique<SmallDisk>(cache, "size=8m,nr_inodes=20000,mode=0700");
    QVERIFY(m_disk->isMounted());
}

void ShellOpenRoomTest::init()
{
    if (!m_disk)
        QSKIP("no small file system");
    m_window = newGuestWindow();
    QVERIFY(m_window);
    m_window->slotToWindowMode();
    QTRY_VERIFY(m_window->form()->isVisible());
}

void ShellOpenRoomTest::cleanup()
{
    if (m_disk)
        m_disk->dropFiller();
    closeGuestWindow(m_window);
    const QString root = karveloTempRoot();
    for (const QString &name : QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        PathGuard::removeTreeInside(root, root + name);
}

void ShellOpenRoomTest::noRoomIsNamedAndTheCopyOffered_data()
{
    QTest::addColumn<bool>("copy"); // a crash copy of an earlier run takes room in the working folder
    QTest::addColumn<int>("key"); // the teacher's answer
    QTest::newRow("no crash copy, Return") << false << int(Qt::Key_Return);
    QTest::newRow("crash copy restored with Return") << true << int(Qt::Key_Return);
    QTest::newRow("crash copy kept with Escape") << true << int(Qt::Key_Escape);
}

// A good lesson whose pictures find no room in the working folder: one box names the folder, what
// the lesson needs there and what is free, and says the lesson is not damaged; where a crash copy
// takes that room, it is offered in the same box: Return restores it (it is then the document,
// changed and unsaved), Escape keeps it as it is. The lesson file is never touched.
void ShellOpenRoomTest::noRoomIsNamedAndTheCopyOffered()
{
    QFETCH(bool, copy);
    QFETCH(int, key);
    IDrawFacade *facade = m_window->drawFacade();
    const QString lesson = m_dir.filePath(QStringLiteral("lesson %1.kvd").arg(QTest::currentDataTag()));
    for (int i = 0; i < 4; ++i) {
        tagResourceItem item;
        item.strSourcePath = writeNoise(m_dir.filePath(QStringLiteral("noise%1.png").arg(i)), quint32(i + 1));
        QVERIFY(!item.strSourcePath.isEmpty());
        item.pos = QPoint(100 + 40 * i, 100);
        facade->insertResourceFile(&item, false);
    }
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    const QByteArray bytes = fileBytes(lesson);
    const QString root = karveloTempRoot();
    const QString crashCopy = root + QStringLiteral("lesson7");
    if (copy) {
        // What a killed run leaves: its working folder, with a stroke the lesson file lacks.
        m_window->slotNormalPen1();
        drawStroke(m_window->form(), QPoint(60, 300), QPoint(160, 340));
        QVERIFY(facade->saveDocFile());
        QVERIFY(copyFolder(facade->getDocPath(), crashCopy));
    }
    QCOMPARE(facade->newFile(QSize(-1, -1)), 0);
    const qint64 free = m_disk->freeBlocks();
    // Room for a third of the pictures.
    QVERIFY(m_disk->leaveFree(qint64(bytes.size()) / m_disk->blockSize() / 3));
    QVERIFY(m_disk->freeBlocks() < free);

    KeyTeacher teacher {Qt::Key(key)};
    QVERIFY(!m_window->openDocument(lesson, m_window));
    QTRY_COMPARE(teacher.boxObjects.size(), 1);
    QTRY_VERIFY(!m_window->isHardToolBarLocked());
    const QString shownRoot = QDir::toNativeSeparators(QDir::cleanPath(root));
    QCOMPARE(teacher.boxObjects,
        QStringList {copy ? QStringLiteral("openNoRoomRestoreQuestion") : QStringLiteral("openNoRoomBox")});
    const QString text = teacher.texts.constFirst();
    QVERIFY2(
        text.startsWith("The lesson could not be opened: there is not enough space in " + shownRoot + ". It needs "),
        qPrintable(text));
    QVERIFY2(text.contains("The lesson file is not damaged"), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("corrupted")));
    QVERIFY(text.endsWith(" | " + QDir::toNativeSeparators(lesson)));
    QCOMPARE(text.contains("A lesson kept from a run that ended without saving takes "), copy);
    QCOMPARE(fileBytes(lesson), bytes);

    const bool restored = copy && key == Qt::Key_Return;
    QCOMPARE(QDir::cleanPath(facade->getDocPath()) == QDir::cleanPath(crashCopy), restored);
    QCOMPARE(QFileInfo::exists(crashCopy + QStringLiteral("/manifest.xml")), copy);
    if (restored) {
        // The crash copy's work, unsaved, guarded by the save question from now on.
        QVERIFY(facade->isFileModified());
        QCOMPARE(facade->getCurPage()->getGraphicsCount(), 5);
    } else {
        QVERIFY(facade->isFileUntitle());
        QVERIFY(!facade->isFileModified());
    }
}

int main(int argc, char **argv)
{
    // Before any thread: the whole test program then has a mount namespace of its own.
    SmallDisk::ownMounts();
    return runWindowTest<ShellOpenRoomTest>(argc, argv);
}

#include "tst_shellopenroom.moc"
