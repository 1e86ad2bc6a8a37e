// Two windows opening lessons of the same name at once: the working folder name one of them found
// free is taken by the other before its own mkdir. The open then takes the next free name; it never
// fails for that, and never works in the other's folder.
#include "folvanefixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

// The folder another window makes the moment before this one's mkdir of the same name; empty: none.
QByteArray g_takenFirst;
std::atomic<int> g_taken {0};

} // namespace

// The C library's mkdir, put in front of the real one by this program.
extern "C" __attribute__((visibility("default"))) int mkdir(const char *path, mode_t mode)
{
    static const auto real = reinterpret_cast<int (*)(const char *, mode_t)>(dlsym(RTLD_NEXT, "mkdir"));
    if (!g_takenFirst.isEmpty() && g_takenFirst == path) {
        g_takenFirst.clear();
        ++g_taken;
        real(path, 0700);
    }
    return real(path, mode);
}

class TestOpenRace : public FolvaneFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { loadFolvane(); }
    void init() { clearRoot(); }

    void openTakesTheNextFreeName();
};

void TestOpenRace::openTakesTheNextFreeName()
{
    QTemporaryDir tmp;
    const QString lesson = tmp.filePath("lesson.kvd");
    QVERIFY(makePackage(lesson, {1, 2}));
    const QString others = m_strRoot + "lesson";
    g_takenFirst = QFile::encodeName(others);
    FolvaneDoc doc(newDoc());
    QVERIFY(doc->openFile(lesson));
    QCOMPARE(g_taken.load(), 1);
    QVERIFY(QDir::cleanPath(doc->getDocPath()) != QDir::cleanPath(others));
    QCOMPARE(doc->getPagesCount(), 2);
    // The other window's folder is left as it made it.
    QVERIFY(QDir(others).isEmpty());
}

QTEST_MAIN(TestOpenRace)
#include "tst_openrace.moc"
