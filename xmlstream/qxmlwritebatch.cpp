#include "qxmlwritebatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

struct Batch
{
    QList<QString> targets; // in the order of their first write
    QHash<QString, QString> temps; // target -> temporary file
    QSet<QString> newTargets; // never replace a file that appeared meanwhile
};

QHash<QString, Batch> &batches()
{
    static QHash<QString, Batch> running;
    return running;
}

QString folderKey(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString targetKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

Batch *batchOf(const QString &path)
{
    auto it = batches().find(QFileInfo(targetKey(path)).path());
    return it == batches().end() ? nullptr : &it.value();
}

// One sync of the file system that holds folder, for every file written there.
bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

// Whether an error says the file system lacks the call or the flag, not that the call failed.
bool isRefused(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Gives temp the name `name` only while nothing has that name. Some file systems (user-space and
// network ones) know no rename flags: a hard link is refused as well when the name is taken. Where
// links are refused too (vfat), a plain rename follows a check that the name is free; the writer
// of the batch is the only one that makes these names, so nothing takes it in between but another
// program. -1 with errno set when the name is taken or nothing could be done.
int placeNew(const char *temp, const char *name)
{
    if (::renameat2(AT_FDCWD, temp, AT_FDCWD, name, RENAME_NOREPLACE) == 0)
        return 0;
    if (!isRefused(errno))
        return -1;
    if (::link(temp, name) == 0) {
        // The page is in place; a temporary name left over only costs a stray file.
        ::unlink(temp);
        return 0;
    }
    // vfat answers a link with EPERM.
    if (!isRefused(errno) && errno != EPERM)
        return -1;
    struct stat st;
    if (::lstat(name, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT)
        return -1;
    return std::rename(temp, name);
}

void removeTemps(const Batch &batch)
{
    for (const QString &temp : batch.temps)
        QFile::remove(temp);
}

} // namespace

namespace QXmlWriteBatch {

bool begin(const QString &folder)
{
    const QString key = folderKey(folder);
    if (batches().contains(key))
        return false;
    batches().insert(key, Batch());
    return true;
}

bool commit(const QString &folder)
{
    const auto it = batches().find(folderKey(folder));
    if (it == batches().end())
        return false;
    const Batch batch = it.value();
    batches().erase(it);
    if (batch.targets.isEmpty())
        return true;
    if (!syncFolder(folderKey(folder))) {
        removeTemps(batch);
        return false;
    }
    bool ok = true;
    for (const QString &target : batch.targets) {
        const QByteArray temp = QFile::encodeName(batch.temps.value(target));
        const QByteArray name = QFile::encodeName(target);
        const int renamed = batch.newTargets.contains(target) ? placeNew(temp.constData(), name.constData())
                                                              : std::rename(temp.constData(), name.constData());
        if (renamed != 0) {
            QFile::remove(QFile::decodeName(temp));
            ok = false;
        }
    }
    return ok;
}

void discard(const QString &folder)
{
    const auto it = batches().find(folderKey(folder));
    if (it == batches().end())
        return;
    removeTemps(it.value());
    batches().erase(it);
}

bool isRunning(const QString &folder)
{
    return batches().contains(folderKey(folder));
}

bool isBatched(const QString &path)
{
    return batchOf(path) != nullptr;
}

bool stage(const QString &path, const std::function<bool(QIODevice &)> &write, Target kind)
{
    Batch *batch = batchOf(path);
    if (!batch)
        return false;
    const QString target = targetKey(path);
    QTemporaryFile temp(target + ".XXXXXX");
    temp.setAutoRemove(false);
    if (!temp.open())
        return false;
    const bool written = write(temp) && temp.flush();
    temp.close();
    if (!written) {
        temp.remove();
        return false;
    }
    const QString previous = batch->temps.value(target);
    if (previous.isEmpty()) {
        batch->targets << target;
        if (kind == Target::New)
            batch->newTargets.insert(target);
    } else
        QFile::remove(previous);
    batch->temps.insert(target, temp.fileName());
    return true;
}

QString pendingFile(const QString &path)
{
    const Batch *batch = batchOf(path);
    return batch ? batch->temps.value(targetKey(path)) : QString();
}

} // namespace QXmlWriteBatch
