#ifndef FULLDISKFIXTURE_H
#define FULLDISKFIXTURE_H

// What the tests of a full cache share: the loaded drawing plug-in with the real object, command,
// package and zip plug-ins, and the working folders on a small file system of the test's own,
// mounted in a mount namespace of its own (which needs root) and filled up to leave a chosen
// number of blocks free.
#include "enginefixture.h"
#include "smalldisk.h"

#include <QDir>
#include <QObject>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace FullDisk {

inline QStringList pageTitles(EngineFixture &fixture)
{
    QStringList titles;
    IDrawDoc *doc = fixture.engine()->getDrawDoc();
    for (int i = 0; IDrawPage *page = doc->getPageByIndex(i, false); ++i)
        titles << page->getPageTitle();
    return titles;
}

// A full cache prints a warning at every step that fails; only the outcome matters here.
inline void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        qFatal("%s", qPrintable(message));
}

} // namespace FullDisk

class FullDiskFixture : public QObject
{
protected:
    // From initTestCase: the small file system over the cache.
    void mountSmallDisk()
    {
        m_strSmall = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY(QDir().mkpath(m_strSmall));
        if (!SmallDisk::ownMounts())
            QSKIP("A small file system of the test's own needs root (a mount namespace and tmpfs).");
        // Inodes are plenty: only blocks run out.
        m_disk = std::make_unique<SmallDisk>(m_strSmall, "size=4m,nr_inodes=20000,mode=0700");
        QVERIFY(m_disk->isMounted());
        QVERIFY(m_disk->blockSize() > 0);
    }

    // From init: a new document of the loaded drawing plug-in.
    void startEngine()
    {
        if (!m_disk || !m_disk->isMounted())
            QSKIP("no small file system");
        m_fixture = new EngineFixture;
        QString error;
        QVERIFY2(m_fixture->open(&error), qPrintable(error));
        QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
    }

    // From cleanup: the room back, the plug-in gone.
    void stopEngine()
    {
        if (m_disk)
            m_disk->dropFiller();
        delete m_fixture;
        m_fixture = nullptr;
    }

    EngineFixture *m_fixture = nullptr;
    // The small file system: it holds the working folders, and a folder for packages.
    QString m_strSmall;
    std::unique_ptr<SmallDisk> m_disk;
};

#endif // FULLDISKFIXTURE_H
