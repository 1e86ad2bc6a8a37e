// The document's resource registry over the real package: kinds by name, one stored copy per
// file, and sharing only between files with the same bytes.

#include "privateappfolder.h"

#include "ifolvaneument.h"
#include "qdrawdoc.h"
#include "qresmgr.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

class TestResMgr : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void kinds_data();
    void kinds();
    void sameFileOnce();
    void sharing_data();
    void sharing();
    void neverShared_data();
    void neverShared();
    void notCopied();

private:
    QString writeFile(const QString &name, const QByteArray &bytes, const QDateTime &time = QDateTime()) const;

    QDrawDoc *m_pDoc = nullptr;
    QResMgr *m_pRes = nullptr;
    QTemporaryDir m_files;
};

void TestResMgr::init()
{
    m_pDoc = new QDrawDoc;
    QVERIFY(m_pDoc->init());
    QVERIFY(m_pDoc->newFile(QSize(640, 480)));
    m_pRes = new QResMgr(m_pDoc->getFolvane()->getWBResMgr());
}

void TestResMgr::cleanup()
{
    delete m_pRes;
    m_pRes = nullptr;
    m_pDoc->release();
    m_pDoc = nullptr;
}

QString TestResMgr::writeFile(const QString &name, const QByteArray &bytes, const QDateTime &time) const
{
    const QString path = m_files.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return QString();
    if (time.isValid())
        file.setFileTime(time, QFileDevice::FileModificationTime);
    return path;
}

void TestResMgr::kinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("png") << "photo.png" << 1;
    QTest::newRow("capitals") << "photo.PNG" << 8;
    QTest::newRow("jpeg") << "photo.jpeg" << 8;
    QTest::newRow("no dot") << "README" << 0;
    QTest::newRow("midi") << "song.midi" << 5;
    QTest::newRow("resitem") << "lesson.resitem" << 99;
    QTest::newRow("dot in a folder") << "/data/version2.0/notes" << 8;
    QTest::newRow("fill block") << "a.fil" << 7;
}

void TestResMgr::kinds()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QCOMPARE(int(m_pRes->getResourceType(name)), kind);
}

void TestResMgr::sameFileOnce()
{
    const QString source = writeFile("a.png", "PNG bytes of a picture");
    QString first;
    QString second;
    QCOMPARE(m_pRes->queryResource(source, first, RES_NONE), RES_IMAGE);
    QCOMPARE(m_pRes->queryResource(source, second, RES_NONE), RES_IMAGE);
    QCOMPARE(second, first);
    QVERIFY(first.startsWith(m_pDoc->getDocPath()));
    QCOMPARE(m_pRes->getResList(RES_IMAGE)->size(), 1);
    QCOMPARE(m_pRes->getResList(RES_IMAGE)->first()->getRefCount(), 2);
    m_pRes->delResRef(first, RES_NONE);
    QCOMPARE(m_pRes->getResList(RES_IMAGE)->first()->getRefCount(), 1);
}

void TestResMgr::sharing_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("shared");
    // Equal at 0, size / 2 and size - 3, with the same size and time: still two pictures.
    QTest::newRow("equal probes, other bytes") << QByteArray("abXdefghi") << QByteArray("abYdefghi") << false;
    QTest::newRow("same bytes") << QByteArray("abcdefghi") << QByteArray("abcdefghi") << true;
    QTest::newRow("two bytes, same") << QByteArray("ab") << QByteArray("ab") << true;
    QTest::newRow("two bytes, other") << QByteArray("ab") << QByteArray("ac") << false;
    QTest::newRow("one byte, other") << QByteArray("a") << QByteArray("b") << false;
}

void TestResMgr::sharing()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, shared);
    const QDateTime time = QDateTime::currentDateTime().addDays(-1);
    const QString first = writeFile("one/pic.png", a, time);
    const QString second = writeFile("two/other.png", b, time);
    QString storedFirst;
    QString storedSecond;
    m_pRes->queryResource(first, storedFirst, RES_IMAGE);
    m_pRes->queryResource(second, storedSecond, RES_IMAGE);
    QCOMPARE(storedSecond == storedFirst, shared);
    QFile stored(storedSecond);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), b);
}

void TestResMgr::neverShared_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("fill block") << "flood.fil" << 7;
    QTest::newRow("ppm") << "picture.PPM" << 1;
}

void TestResMgr::neverShared()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    const QString source = writeFile(name, "fill block data");
    QString stored;
    m_pRes->queryResource(source, stored, ResType(kind));
    m_pRes->queryResource(source, stored, ResType(kind));
    QCOMPARE(m_pRes->getResList(ResType(kind))->size(), 2);
}

// Sound, video and flash files are not the registry's: the stored path stays as given.
void TestResMgr::notCopied()
{
    const QString source = writeFile("song.mp3", "ID3");
    QString stored = QStringLiteral("as given");
    QCOMPARE(m_pRes->queryResource(source, stored, RES_NONE), RES_AUDIO);
    QCOMPARE(stored, QStringLiteral("as given"));
    QCOMPARE(m_pRes->queryResource(QStringLiteral("README"), stored, RES_NONE), RES_NONE);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Folvane"}))
        return exitCode;
    QGuiApplication app(argc, argv);
    TestResMgr test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resmgr.moc"
