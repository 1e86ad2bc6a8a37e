// Mail: the message writer's base64 of a 20 MiB attachment, in the chunks the client reads,
// and one whole send of that attachment to a local SMTP server (tests/output/smtpserver.py),
// login in clear on the loopback address. Each figure is printed once; the send blocks the
// GUI thread for its whole length, so it should stay well under two seconds.

#include "qemaillib.h"
#include "qmailmessagewriter.h"
#include "smtptestserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {
// This process's CPU time: set against the wall time it shows how long the send waited for the server.
qint64 cpuMs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kSize = 20 * 1024 * 1024;
    QByteArray data(kSize, Qt::Uninitialized);
    for (int i = 0; i < kSize; ++i)
        data[i] = char((uint(i) * 131u + uint(i) / 977u) & 0xffu);

    QElapsedTimer clock;
    clock.start();
    qsizetype written = 0;
    for (qsizetype pos = 0; pos < data.size(); pos += QMailMessageWriter::AttachmentChunk) {
        const QByteArray chunk = QByteArray::fromRawData(
            data.constData() + pos, qMin<qsizetype>(QMailMessageWriter::AttachmentChunk, data.size() - pos));
        written += QMailMessageWriter::base64Lines(chunk, QMailMessageWriter::AttachmentLineInput).size();
    }
    std::printf(
        "base64 of 20 MiB in 522,240-byte chunks: %lld ms, %lld bytes out\n", qint64(clock.elapsed()), qint64(written));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.kvd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::printf("cannot write the attachment\n");
        return 1;
    }
    file.close();

    SmtpTestServer server;
    SmtpTestServer::Options options;
    options.user = QStringLiteral("teacher");
    options.password = QStringLiteral("secret");
    options.cleartextAuth = true;
    QString error;
    if (!server.start(dir.filePath(QStringLiteral("records")), options, &error)) {
        std::printf("the SMTP server did not start: %s\n", qPrintable(error));
        return 1;
    }
    QEmailLib lib;
    lib.set_image_filename(path);
    clock.restart();
    const qint64 cpuBefore = cpuMs();
    const int result = lib.send_mail_to_user(server.address(), QStringLiteral("secret"), QStringLiteral("teacher"),
        QStringLiteral("pupil@x.org"), QStringLiteral("The lesson."), QStringLiteral("Week 3"),
        QStringLiteral("Ms Teacher"), QStringLiteral("teacher@x.org"));
    std::printf("whole send of 20 MiB to the loopback server: %lld ms (client CPU %lld ms), result %d %s\n",
        qint64(clock.elapsed()), cpuMs() - cpuBefore, result, qPrintable(lib.lastError()));
    return result == 0 ? 0 : 1;
}
