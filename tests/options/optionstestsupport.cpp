#include "optionstestsupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {
const char *const kFolderVariable = "KARVELO_OPTIONS_TEST_FOLDER";
}

namespace OptionsTestSupport {

bool runFromPrivateFolder(int argc, char **argv, int *exitCode)
{
    if (qEnvironmentVariableIsSet(kFolderVariable))
        return false;
    QCoreApplication app(argc, argv);
    // Beside the build's programs rather than in /tmp, which may forbid running programs.
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + "/options-test-XXXXXX");
    const QString self = QCoreApplication::applicationFilePath();
    const QString copy = dir.path() + "/" + QFileInfo(self).fileName();
    if (!dir.isValid() || !QFile::copy(self, copy)
        || !QFile::copy(QStringLiteral(KARVELO_BIN_DIR "/Options.so"), dir.path() + "/Options.so")) {
        qWarning("Cannot prepare a private application folder for the test.");
        *exitCode = 1;
        return true;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kFolderVariable), dir.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(copy, app.arguments().mid(1));
    child.waitForFinished(-1);
    *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
    return true;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && f.write(content) == content.size();
}

QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

} // namespace OptionsTestSupport
