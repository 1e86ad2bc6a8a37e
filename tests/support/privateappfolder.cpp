#include "privateappfolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {
const char *const kFolderVariable = "KARVELO_PRIVATE_APP_FOLDER";

// A second name for the file where the file system allows one: no bytes are written, which
// matters when a whole suite starts at once (tens of megabytes of sanitizer plug-ins a test).
// Tests only rename what is in their folder, never write into it. A copy elsewhere.
bool place(const QString &from, const QString &to)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to);
}
} // namespace

namespace PrivateAppFolder {

QString folder()
{
    return qEnvironmentVariable(kFolderVariable);
}

bool runFromPrivateFolder(int argc, char **argv, int *exitCode, const QStringList &plugins)
{
    if (qEnvironmentVariableIsSet(kFolderVariable))
        return false;
    QCoreApplication app(argc, argv);
    // Beside the build's programs rather than in /tmp, which may forbid running programs.
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + "/app-test-XXXXXX");
    const QString self = QCoreApplication::applicationFilePath();
    const QString copy = dir.path() + "/" + QFileInfo(self).fileName();
    bool ready = dir.isValid() && place(self, copy);
    for (const QString &name : plugins) {
        if (!ready)
            break;
        const QString file = name + ".so";
        ready = place(QStringLiteral(KARVELO_BIN_DIR) + "/" + file, dir.path() + "/" + file);
        if (!ready)
            qWarning("Cannot copy %s into the private application folder.", qPrintable(file));
    }
    if (!ready) {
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

} // namespace PrivateAppFolder
