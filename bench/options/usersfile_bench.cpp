// The users file read at every login: the peak memory of reading users files near and beyond
// the bounds (4 MB, 10000 users), each read in a child process of its own since the peak of a
// process only grows. Each figure is printed once.

#include "quserstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

qint64 peakKb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Users of count elements, each with a note that makes the file about bytes long in all.
QByteArray usersFile(int count, qint64 bytes)
{
    QByteArray out = "<users>\n";
    const qint64 per = qMax<qint64>(0, bytes / count - 32);
    const QByteArray note(per, 'n');
    for (int i = 0; i < count; ++i)
        out += "<user name=\"u" + QByteArray::number(i) + "\" note=\"" + note + "\"/>\n";
    return out + "</users>\n";
}

int readOnce(const QString &dir)
{
    const qint64 before = peakKb();
    QElapsedTimer clock;
    clock.start();
    QUserStore store(dir);
    store.reload();
    std::printf("%s, %lld ms, peak grew by %lld KB\n", store.isDamaged() ? "refused" : "read", qint64(clock.elapsed()),
        peakKb() - before);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--read")
        return readOnce(QString::fromLocal8Bit(argv[2]));

    struct Case
    {
        const char *name;
        int count;
        qint64 bytes;
    };
    const Case cases[] = {{"10 users, 1 KB", 10, 1024}, {"10000 users, 4 MB", 10000, 4000000},
        {"100000 users, 4 MB", 100000, 4000000}, {"40 users, 10 MB", 40, 10 * 1024 * 1024}};
    QTemporaryDir dir;
    for (const Case &c : cases) {
        QFile file(dir.filePath(QStringLiteral("Users.xml")));
        const QByteArray content = usersFile(c.count, c.bytes);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
            std::printf("cannot write the users file\n");
            return 1;
        }
        file.close();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), dir.path()});
        if (!child.waitForFinished(120000)) {
            std::printf("%s: the read did not finish\n", c.name);
            return 1;
        }
        std::printf("%s (%lld bytes): %s", c.name, qint64(content.size()), child.readAllStandardOutput().constData());
    }
    return 0;
}
