// Images and stamps through the real document package: packaged saves carry their files into
// the package under the names it gives, pages saved into the working folder and read back keep
// showing the same pictures, and references to files outside the document are never opened or
// carried along.
#include "fakes/pagepackage.h"
#include "fakes/paintimage.h"
#include "fakes/recordingwbobject.h"
#include "tst_image_util.h"

#include "qfilereference.h"
#include "qsombrix.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

void releaseAll(QList<IGraphicBase *> &objects)
{
    for (IGraphicBase *g : std::as_const(objects))
        g->release();
    objects.clear();
}

// The "xlink:href" of every object element of the package's first page, in order.
QStringList storedReferences(const QString &folder)
{
    QStringList refs;
    QFile file(folder + "/page1.svg");
    QDomDocument dom;
    if (!file.open(QIODevice::ReadOnly) || !dom.setContent(&file))
        return refs;
    const QDomNodeList elements = dom.elementsByTagName("g");
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement e = elements.at(i).toElement();
        if (e.hasAttribute("xlink:href"))
            refs << e.attribute("xlink:href");
    }
    return refs;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
}

QImage paintAll(const QList<IGraphicBase *> &objects)
{
    QImage image = whiteImage(240, 160);
    QPainter painter(&image);
    for (IGraphicBase *g : objects)
        g->draw(&painter, nullptr, true);
    return image;
}

QImage filled(const QColor &color)
{
    QImage picture(12, 12, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

} // namespace

class TestImageFolvane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void packagedSaveCarriesTheFiles();
    void workingFolderRoundTrip();
    void hostileReference_data();
    void hostileReference();
    void failedCopyFailsTheSave();

private:
    FolvanePlugin m_folvane;
    QSombrix m_factory;
    QTemporaryDir m_outside;
    std::unique_ptr<QTemporaryDir> m_users;
};

void TestImageFolvane::initTestCase()
{
    QVERIFY2(m_folvane.load(), qPrintable(m_folvane.errorString()));
    QVERIFY(m_outside.isValid());
    QDir().mkpath(QFileReference::usersRoot());
    m_users = std::make_unique<QTemporaryDir>(QFileReference::usersRoot() + "/media-XXXXXX");
    QVERIFY(m_users->isValid());
}

void TestImageFolvane::init()
{
    // Every case starts from an empty temporary root.
    const QString root = karveloTempRoot();
    const QStringList entries = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : entries)
        PathGuard::removeTreeInside(root, root + name);
}

void TestImageFolvane::packagedSaveCarriesTheFiles()
{
    const QString red = m_outside.filePath("a/cat.png");
    const QString blue = m_outside.filePath("b/cat.png");
    QVERIFY(savePicture(filled(Qt::red), red));
    QVERIFY(savePicture(filled(Qt::blue), blue));
    ImagePtr first = makeImage(red, QRect(10, 10, 40, 40));
    SigilPtr second = makeSigil(blue, QSize(40, 40), QPointF(100, 30));
    ImagePtr again = makeImage(red, QRect(150, 10, 40, 40));

    PagePackage save(m_folvane.entry());
    QVERIFY(save.create("media-save"));
    QVERIFY(save.writePage({first.get(), second.get(), again.get()}, IO_CONTENT | IO_PACKAGED));
    // Two files of one name stay two files; one file used twice is stored once.
    QCOMPARE(storedReferences(save.folder()), QStringList({"images/cat.png", "images/cat1.png", "images/cat.png"}));
    QCOMPARE(filesIn(save.folder() + "/images"), QStringList({"cat.png", "cat1.png"}));
    QCOMPARE(bytesOf(save.folder() + "/images/cat.png"), bytesOf(red));
    QCOMPARE(bytesOf(save.folder() + "/images/cat1.png"), bytesOf(blue));
    const QString kvd = m_outside.filePath("lesson.kvd");
    QVERIFY(save->saveFile(kvd, true));

    // Opened again, each element shows its own picture.
    PagePackage reopened(m_folvane.entry());
    QVERIFY(reopened.open(kvd));
    QList<IGraphicBase *> objects = reopened.readPage(&m_factory);
    QCOMPARE(objects.size(), 3);
    const QImage painted = paintAll(objects);
    QCOMPARE(painted, paintAll({first.get(), second.get(), again.get()}));
    QCOMPARE(painted.pixelColor(30, 30), QColor(Qt::red));
    QCOMPARE(painted.pixelColor(100, 30), QColor(Qt::blue));
    QCOMPARE(painted.pixelColor(170, 30), QColor(Qt::red));
    releaseAll(objects);
}

// As a page is unloaded and loaded again: saved into the working folder, read back from it,
// then saved as a package and opened again.
void TestImageFolvane::workingFolderRoundTrip()
{
    const QString source = m_outside.filePath("photo.png");
    QVERIFY(savePicture(quarters(60, 40), source));
    const QString star = m_users->filePath("stamps/star.png");
    QVERIFY(savePicture(quarters(20, 20, 128), star));

    PagePackage work(m_folvane.entry());
    QVERIFY(work.create("media-work"));
    QString registered;
    QVERIFY(work->getWBResMgr()->addImageFile(source, registered));
    QVERIFY(registered.startsWith(work.folder() + "/"));
    ImagePtr image = makeImage(registered, QRect(10, 10, 124, 84));
    image->rotate(20);
    SigilPtr sigil = makeSigil(star, QSize(40, 40), QPointF(180, 60));
    sigil->setHFlip(true);
    const QImage original = paintAll({image.get(), sigil.get()});

    QVERIFY(work.writePage({image.get(), sigil.get()}, IO_CONTENT));
    // A working save keeps the full paths.
    QCOMPARE(storedReferences(work.folder()), QStringList({registered, star}));
    QList<IGraphicBase *> unloaded = work.readPage(&m_factory);
    QCOMPARE(unloaded.size(), 2);
    QCOMPARE(paintAll(unloaded), original);

    const QString kvd = m_outside.filePath("round.kvd");
    {
        PagePackage save(m_folvane.entry());
        QVERIFY(save.create("media-work/temp/save"));
        QVERIFY(save.writePage(unloaded, IO_CONTENT | IO_PACKAGED));
        QCOMPARE(storedReferences(save.folder()), QStringList({"images/photo.png", "images/star.png"}));
        QVERIFY(save->saveFile(kvd, true));
    }
    releaseAll(unloaded);

    PagePackage reopened(m_folvane.entry());
    QVERIFY(reopened.open(kvd));
    QList<IGraphicBase *> objects = reopened.readPage(&m_factory);
    QCOMPARE(objects.size(), 2);
    QCOMPARE(paintAll(objects), original);
    releaseAll(objects);
}

void TestImageFolvane::hostileReference_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("href");
    for (const char *cls : {"image", "sigil"}) {
        QTest::addRow("%s climbing out", cls) << cls << "../../x.png";
        QTest::addRow("%s system file", cls) << cls << "/etc/passwd";
        QTest::addRow("%s fifo", cls) << cls << "images/fifo.png";
        QTest::addRow("%s endless device", cls) << cls << "/dev/zero";
    }
}

// A page naming files outside the document reads, draws and saves without opening them, and a
// packaged save carries none of them along. A FIFO under a name of the document is something the
// document needs and no save can carry: the packaged save fails and names it.
void TestImageFolvane::hostileReference()
{
    QFETCH(QString, cls);
    QFETCH(QString, href);
    PagePackage page(m_folvane.entry());
    QVERIFY(page.create("media-hostile"));
    // What the references name exists, so that opening them would show.
    QVERIFY(savePicture(filled(Qt::red), page.folder() + "/../../x.png"));
    QDir().mkpath(page.folder() + "/images");
    QVERIFY(::mkfifo(QFile::encodeName(page.folder() + "/images/fifo.png").constData(), 0600) == 0);
    {
        IWBFrontPage *front = page->insertFrontPage(0, 1);
        IWBRecordPage *record = page->insertRecPage(0, 1);
        QVERIFY(front && record && front->setForeground(true));
        IWBObject *element = front->newWBObject("g");
        element->setClass(cls);
        element->setWBObjectAttribute("x", 10);
        element->setWBObjectAttribute("y", 10);
        element->setWBObjectAttribute("width", 40);
        element->setWBObjectAttribute("height", 40);
        element->setWBObjectAttribute("xlink:href", href);
        element->release();
        QVERIFY(front->saveFile() && record->saveFile());
        front->release();
        record->release();
    }

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opened"));
    QList<IGraphicBase *> objects = page.readPage(&m_factory);
    QCOMPARE(objects.size(), 1);
    QCOMPARE(paintAll(objects), whiteImage(240, 160));
    QCOMPARE(objects.first()->hittest(QPointF(30, 30)), 1);

    PagePackage save(m_folvane.entry());
    QVERIFY(save.create("media-hostile-save"));
    const bool fifo = href == "images/fifo.png";
    if (fifo)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not copied|could not copy"));
    QCOMPARE(save.writePage(objects, IO_CONTENT | IO_PACKAGED), !fifo);
    if (fifo)
        QCOMPARE(save->notCarried(), QStringList({href}));
    else
        QCOMPARE(storedReferences(save.folder()), QStringList({href}));
    QVERIFY(filesIn(save.folder() + "/images").isEmpty());
    releaseAll(objects);
}

void TestImageFolvane::failedCopyFailsTheSave()
{
    const QString gone = m_outside.filePath("gone.png");
    QVERIFY(savePicture(filled(Qt::red), gone));
    ImagePtr image = makeImage(gone, QRect(0, 0, 20, 20));
    SigilPtr sigil = makeSigil(gone, QSize(20, 20), QPointF(10, 10));
    QVERIFY(QFile::remove(gone));
    PagePackage save(m_folvane.entry());
    QVERIFY(save.create("media-failed"));
    for (IGraphicBase *g : {static_cast<IGraphicBase *>(image.get()), static_cast<IGraphicBase *>(sigil.get())}) {
        RecordingWBObject element;
        tagIoParam io;
        io.pNode = &element;
        io.pWBResMgr = save->getWBResMgr();
        io.nFlags = IO_CONTENT | IO_PACKAGED;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not copy"));
        QVERIFY(!g->save(&io));
        QVERIFY(!element.has("xlink:href"));
    }
}

QTEST_MAIN(TestImageFolvane)
#include "tst_image_folvane.moc"
