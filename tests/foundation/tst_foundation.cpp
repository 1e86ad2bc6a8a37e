#include "pathguard.h"
#include "qmodulelibrary.h"
#include "temproot.h"

#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

class TestFoundation : public QObject
{
    Q_OBJECT

private slots:
    void loadsEntryPointAndUnloads();
    void reportsLoadFailures_data();
    void reportsLoadFailures();
    void tempRootIsPrivate();
    void plainNames_data();
    void plainNames();
    void insideChecks();
    void removeTreeStaysInsideAndKeepsLinkTargets();
};

void TestFoundation::loadsEntryPointAndUnloads()
{
    const QByteArray path = QModuleLibrary::pathOf("karvelo_testmodule").toLocal8Bit();
    {
        QModuleLibrary lib("karvelo_testmodule");
        QVERIFY2(lib.load(), qPrintable(lib.errorString()));
        auto entry = lib.entryPoint<int *(*)()>();
        QVERIFY(entry);
        QCOMPARE(*entry(), 42);
        void *probe = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
        QVERIFY(probe != nullptr);
        dlclose(probe); // a successful probe holds a reference of its own
    }
    QVERIFY(dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD) == nullptr);
}

void TestFoundation::reportsLoadFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loads");
    QTest::newRow("missing file") << "no_such_module" << false;
    QTest::newRow("no entry point") << "karvelo_testmodule_noentry" << true;
}

void TestFoundation::reportsLoadFailures()
{
    QFETCH(QString, name);
    QFETCH(bool, loads);
    QModuleLibrary lib(name);
    QCOMPARE(lib.load(), loads);
    if (!loads) {
        QVERIFY(lib.errorString().contains(name));
        QVERIFY(lib.entryPoint<int *(*)()>() == nullptr);
        return;
    }
    QVERIFY(lib.entryPoint<int *(*)()>() == nullptr);
    QVERIFY(lib.errorString().contains("get_interface"));
}

void TestFoundation::tempRootIsPrivate()
{
    const QString root = karveloTempRoot();
    QVERIFY(root.endsWith("/Temp/"));
    QVERIFY(root.startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
    QVERIFY(QFileInfo(root).isDir());
    const auto perms = QFileInfo(root).permissions();
    QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)));
}

void TestFoundation::plainNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("simple") << "photo.png" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dotdot") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("nul") << QString("a") + QChar(0) + "b" << false;
    QTest::newRow("dots inside") << "a..b" << true;
}

void TestFoundation::plainNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(PathGuard::isPlainName(name), plain);
}

void TestFoundation::insideChecks()
{
    QTemporaryDir tmp;
    const QString base = tmp.path() + "/root";
    QVERIFY(QDir().mkpath(base + "/sub"));
    QVERIFY(QDir().mkpath(tmp.path() + "/outside"));
    QVERIFY(QFile::link(tmp.path() + "/outside", base + "/escape"));

    QVERIFY(PathGuard::isInside(base, base + "/sub/new/file.txt"));
    QVERIFY(PathGuard::isInside(base, base + "/sub"));
    QVERIFY(!PathGuard::isInside(base, base));
    QVERIFY(PathGuard::isInside(base, base, true));
    QVERIFY(!PathGuard::isInside(base, base + "/../outside/x"));
    QVERIFY(!PathGuard::isInside(base, base + "/escape/x"));
    QVERIFY(!PathGuard::isInside(base, tmp.path() + "/rootother"));
}

void TestFoundation::removeTreeStaysInsideAndKeepsLinkTargets()
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/root";
    const QString doc = root + "/doc";
    const QString outside = tmp.path() + "/outside";
    QVERIFY(QDir().mkpath(doc + "/images"));
    QVERIFY(QDir().mkpath(outside));
    QFile f(outside + "/keep.txt");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QVERIFY(QFile::link(outside, doc + "/images/linkdir"));
    QVERIFY(QFile::link(outside + "/keep.txt", doc + "/linkfile"));

    QVERIFY(!PathGuard::removeTreeInside(root, outside));
    QVERIFY(QFileInfo::exists(outside + "/keep.txt"));

    QVERIFY(PathGuard::removeTreeInside(root, doc));
    QVERIFY(!QFileInfo::exists(doc));
    QVERIFY(QFileInfo::exists(outside + "/keep.txt"));
}

QTEST_GUILESS_MAIN(TestFoundation)
#include "tst_foundation.moc"
