// The document's resource registry over the real package: kinds by name, one stored copy per
// file, and sharing only between files with the same bytes.

#include "privateappfolder.h"

#include "ifolvaneument.h"
#include "iwbresmgr.h"
#include "pathguard.h"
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
    void failedCopyIsNotRegistered_data();
    void failedCopyIsNotRegistered();
    void attachmentsKeepTheirNames_data();
    void attachmentsKeepTheirNames();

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

void TestResMgr::failedCopyIsNotRegistered_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("folder");
    QTest::newRow("picture") << "photo.png" << 1 << "images";
    QTest::newRow("fill block") << "flood.fil" << 7 << "fillblocks";
}

// A file that cannot be copied into the working folder (a file stands where its folder goes) is
// not registered, and the stored path stays as it came: nothing names a copy that is not there.
void TestResMgr::failedCopyIsNotRegistered()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, folder);
    const QString source = writeFile(name, "bytes of the teacher's file");
    const QString working = m_pDoc->getFolvane()->getWBResMgr()->getTempPath();
    const QString blocked = working + "/" + folder;
    QVERIFY(PathGuard::removeTreeInside(working, blocked));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a folder") > 0);
    file.close();
    QString stored = QStringLiteral("as given");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not copied into"));
    QCOMPARE(m_pRes->queryResource(source, stored, ResType(kind)), ResType(kind));
    QCOMPARE(stored, QStringLiteral("as given"));
    QCOMPARE(m_pRes->getResList(ResType(kind))->size(), 0);
}

void TestResMgr::attachmentsKeepTheirNames_data()
{
    // The lesson's attachments ("name:bytes", "name/" a folder), each registered as a page read
    // registers it; then the one file registered, "@name" one of those or "name:bytes" a file from
    // elsewhere ("name!" one that is gone); and the attachment it is stored as.
    QTest::addColumn<QStringList>("lesson");
    QTest::addColumn<QString>("registered");
    QTest::addColumn<QString>("stored"); // "as given": left as the caller gave it
    QTest::newRow("in place, the same bytes as another")
        << QStringList {"real.txt:same", "same.txt:same"} << "@same.txt"
        << "same.txt";
    QTest::newRow("in place, two empty ones") << QStringList {"empty.txt:", "blank.txt:"} << "@blank.txt"
                                              << "blank.txt";
    QTest::newRow("in place, a folder") << QStringList {"real2.txt/"} << "@real2.txt"
                                        << "real2.txt";
    QTest::newRow("from elsewhere, empty beside an empty one") << QStringList {"empty.txt:"} << "blank.txt:"
                                                               << "blank.txt";
    QTest::newRow("from elsewhere, the same bytes as another") << QStringList {"real.txt:same"} << "same.txt:same"
                                                               << "same.txt";
    QTest::newRow("from elsewhere, a backslash in its name") << QStringList() << "a\\b.txt:x"
                                                             << "a_b.txt";
    QTest::newRow("from elsewhere, gone") << QStringList() << "gone.txt!"
                                          << "as given";
}

// An attachment is known by its name: it is never merged with another that holds the same bytes,
// a name in place is kept even when no plain file is there (and that is said), a name a package
// cannot hold is made one it can, and a file that could not be copied leaves the caller's path.
void TestResMgr::attachmentsKeepTheirNames()
{
    QFETCH(QStringList, lesson);
    QFETCH(QString, registered);
    QFETCH(QString, stored);
    const QString attachments = m_pDoc->getDocPath() + "/attachments/";
    QVERIFY(QDir().mkpath(attachments));
    for (const QString &file : std::as_const(lesson)) {
        if (file.endsWith('/')) {
            QVERIFY(QDir().mkpath(attachments + file));
            continue;
        }
        const QString name = file.section(':', 0, 0);
        QFile out(attachments + name);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.section(':', 1).toUtf8());
        out.close();
        QString path = attachments + name;
        QCOMPARE(m_pRes->queryResource(attachments + name, path, RES_ATTACHMENT), RES_ATTACHMENT);
        QCOMPARE(path, attachments + name);
    }
    QString source;
    if (registered.startsWith('@'))
        source = attachments + registered.mid(1);
    else if (registered.endsWith('!'))
        source = m_files.filePath(registered.chopped(1));
    else
        source = writeFile(registered.section(':', 0, 0), registered.section(':', 1).toUtf8());
    if (stored == "real2.txt")
        QTest::ignoreMessage(
            QtWarningMsg, "The attachment real2.txt is not a plain file: its links keep its name, it is not carried.");
    if (stored == "as given")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("gone.txt: not there; not copied"));
    QString path = QStringLiteral("as given");
    QCOMPARE(m_pRes->queryResource(source, path, RES_ATTACHMENT), RES_ATTACHMENT);
    QCOMPARE(path, stored == "as given" ? stored : attachments + stored);
    if (stored == "as given" || stored == "real2.txt")
        return;
    QVERIFY(PathGuard::isPlainName(stored));
    QFile copy(path);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QFile original(source);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), original.readAll());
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
