// Hostile pages for the fill and the group: references out of the document, devices, FIFOs,
// fill blocks that lie about their size, groups nested without end. Each reads quickly without
// a crash, and a packaged save afterwards carries no file from outside the document.
#include "fakes/folvanepackage.h"
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"
#include "fakes/sombrixplugin.h"

#include "fillblockfile.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "iwbfrontpage.h"
#include "tagioparam.h"
#include "temproot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

using GraphicPtr = std::unique_ptr<IGraphicBase, ReleaseGraphic>;

// The marker that ends secret.fil. hostilePage() looks for it in every packaged file, so a copy is
// found whatever name it was given.
const QByteArray Secret("outside the document");

// Makes missing parent folders first, so a path may name a subfolder such as fillblocks before it
// exists. False means the open failed or not all bytes were written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void storeFill(RecordingWBObject *element, const QString &href)
{
    element->setClass("Flood");
    element->setBound(QRectF(0, 0, 10, 10));
    element->setStroke(Qt::red);
    element->setWBObjectAttribute("xlink:href", href);
}

} // namespace

class TestFloodHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hostilePage_data();
    void hostilePage();

private:
    SombrixPlugin m_sombrix;
    FolvanePlugin m_folvane;
    QTemporaryDir m_outside;
};

void TestFloodHostile::initTestCase()
{
    QVERIFY2(m_sombrix.load(), qPrintable(m_sombrix.errorString()));
    QVERIFY2(m_folvane.load(), qPrintable(m_folvane.errorString()));
    QVERIFY(m_outside.isValid());
    // An encoded fill block comes first and the marker after it, so a reader that follows the
    // reference meets a block and not plain rubbish.
    QVERIFY(writeBytes(m_outside.path() + "/secret.fil", FillBlockFile::encode({QLine(1, 1, 5, 1)}) + Secret));
}

void TestFloodHostile::cleanupTestCase()
{
    m_sombrix.releaseFactory();
}

void TestFloodHostile::hostilePage_data()
{
    // The page element is built in the working folder `w`; the outside folder is `o`.
    using Build = std::function<void(RecordingWBObject *, const QString &w, const QString &o)>;
    // QFETCH checks the stored type against the fetched one, so this alias and the one in
    // hostilePage() must stay the same type.
    QTest::addColumn<Build>("build");
    QTest::addColumn<bool>("read");
    // Whether the packaged save of the object can be made: something odd standing where the
    // working folder's own file was is a file the save must name, not leave out in silence.
    QTest::addColumn<bool>("saves");

    const QByteArray good = FillBlockFile::encode({QLine(1, 1, 4, 1), QLine(1, 2, 4, 2)});
    QTest::newRow("href climbing out") << Build([](RecordingWBObject *e, const QString &w, const QString &o) {
        // With w as /tmp/k/hostile-1 and o as /tmp/out, the href becomes ../../out/secret.fil.
        storeFill(e, QDir(w).relativeFilePath(o + "/secret.fil"));
    }) << true << true;
    QTest::newRow("href /etc/passwd") << Build([](RecordingWBObject *e, const QString &, const QString &) {
        storeFill(e, "/etc/passwd");
    }) << true << true;
    QTest::newRow("href outside, absolute")
        << Build([](RecordingWBObject *e, const QString &, const QString &o) { storeFill(e, o + "/secret.fil"); })
        << true << true;
    // /dev/zero never reports an end, so code that reads until the end of the file would not come
    // back from this row.
    QTest::newRow("href /dev/zero") << Build([](RecordingWBObject *e, const QString &, const QString &) {
        storeFill(e, "/dev/zero");
    }) << true << true;
    QTest::newRow("fifo") << Build([](RecordingWBObject *e, const QString &w, const QString &) {
        // mkfifo() does not create parent folders. Opening a FIFO for reading blocks until a
        // writer comes, and none does here, so a plain open would hang.
        QDir().mkpath(w + "/fillblocks");
        ::mkfifo(QFile::encodeName(w + "/fillblocks/fifo.fil").constData(), 0600);
        storeFill(e, "fillblocks/fifo.fil");
    }) << true << false;
    QTest::newRow("link leading out") << Build([](RecordingWBObject *e, const QString &w, const QString &o) {
        QDir().mkpath(w + "/fillblocks");
        // The href itself stays inside the working folder; only following the link shows that the
        // file is outside.
        QFile::link(o + "/secret.fil", w + "/fillblocks/link.fil");
        storeFill(e, "fillblocks/link.fil");
    }) << true << false;
    QTest::newRow("0xFFFFFFFF spans") << Build([good](RecordingWBObject *e, const QString &w, const QString &) {
        // Bytes 16 to 19 are replaced and the rest kept, so the file has its usual length and two
        // real spans behind the huge count.
        writeBytes(w + "/fillblocks/huge.fil", good.left(16) + QByteArray("\xff\xff\xff\xff") + good.mid(20));
        storeFill(e, "fillblocks/huge.fil");
    }) << true << true;
    QTest::newRow("truncated") << Build([good](RecordingWBObject *e, const QString &w, const QString &) {
        writeBytes(w + "/fillblocks/short.fil", good.left(good.size() - 5));
        storeFill(e, "fillblocks/short.fil");
    }) << true << true;
    QTest::newRow("group holding outside fills") << Build([](RecordingWBObject *e, const QString &, const QString &o) {
        e->setClass("group");
        e->setBound(QRectF(0, 0, 10, 10));
        storeFill(e->addChild("g"), "/etc/passwd");
        storeFill(e->addChild("g"), o + "/secret.fil");
    }) << true << true;
    QTest::newRow("group 10,000 deep") << Build([](RecordingWBObject *e, const QString &, const QString &o) {
        RecordingWBObject *element = e;
        // Each turn makes the current element a group and steps into its new child. After 10,000
        // turns the innermost child has no class yet, and storeFill() makes it the fill.
        for (int i = 0; i < 10000; ++i) {
            element->setClass("group");
            element->setBound(QRectF(0, 0, 10, 10));
            element = element->addChild("g");
        }
        storeFill(element, o + "/secret.fil");
    }) << true << true;
}

void TestFloodHostile::hostilePage()
{
    using Build = std::function<void(RecordingWBObject *, const QString &, const QString &)>;
    QFETCH(Build, build);
    QFETCH(bool, read);
    QFETCH(bool, saves);

    // The working folder of the open document, where the program keeps its working folders; the
    // package is the document being saved.
    QTemporaryDir working(karveloTempRoot() + QStringLiteral("hostile-XXXXXX"));
    QVERIFY(working.isValid());
    RecordingWBObject element;
    build(&element, working.path(), m_outside.path());
    QString cls;
    element.getClass(cls);

    ISombrix *factory = m_sombrix.factory();
    GraphicPtr g(factory->newGraphic(cls));
    QVERIFY(g);
    tagIoParam io;
    io.pNode = &element;
    io.pSombrix = factory;
    io.strTempPath = working.path();
    io.nFlags = IO_REGISTER_ON_READ;
    // Every row expects true: a bad reference must not make the page unreadable.
    QCOMPARE(g->read(&io), read);

    FolvanePackage package(m_folvane.entry());
    QVERIFY(package.isReady());
    IWBFrontPage *page = package->insertFrontPage(0, 1);
    QVERIFY(page);
    IWBObject *out = page->newWBObject("g");
    // The same io serves the save: the working folder and factory stay as they were for the read,
    // while node, resource manager and flags are replaced.
    io.pNode = out;
    io.pWBResMgr = package->getWBResMgr();
    io.nFlags = IO_PACKAGED;
    // The result is compared only after out is released, because a failing QCOMPARE returns at
    // once.
    const bool saved = g->save(&io);
    out->release();
    QCOMPARE(saved, saves);
    // The page is saved even when the object's save was refused, so the search below covers those
    // rows too.
    QVERIFY(page->saveFile());
    page->release();

    // Nothing from outside the working folder travelled into the package.
    QDirIterator files(package->getDocPath(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // The System filter lists FIFOs as well, so this check has to come before open(), which
        // would block on one.
        QVERIFY(QFileInfo(path).isFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(Secret), qPrintable(path));
        // /etc/passwd, the FIFO and /dev/zero do not hold the marker, so only their names can give
        // them away.
        QVERIFY2(!path.contains("passwd") && !path.contains("fifo") && !path.endsWith("/zero"), qPrintable(path));
    }
}

QTEST_MAIN(TestFloodHostile)
#include "tst_flood_hostile.moc"
