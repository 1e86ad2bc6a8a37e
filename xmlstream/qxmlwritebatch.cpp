#include "qxmlwritebatch.h"

#include "replacingsave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <utility>

namespace {

// The mark of a batch's waiting files: ".NAME.karvelo-batch-XXXXXX".
const QString kBatchKind = QStringLiteral("batch");

struct Batch
{
    QList<QString> targets; // in the order of their first write
    // target -> its finished file, waiting under its marked name for the commit
    std::map<QString, std::unique_ptr<ReplacingSave::File>> files;
    // Targets first written as new files: every later write of them is still placed only while
    // the name is free, as nothing stood there when the batch made them.
    QSet<QString> newTargets;
};

// Not shared: a batch's files are its own.
std::map<QString, Batch> &batches()
{
    static std::map<QString, Batch> running;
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
    return it == batches().end() ? nullptr : &it->second;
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

// What a killed batch left in folder: the waiting files of no running batch, which nobody holds.
// Only one batch runs in a folder, and only this process writes its working folders.
void removeLeftOvers(const QString &folder)
{
    MarkedTemporary::removeStaleFilesOfKind(folder, kBatchKind);
}

} // namespace

namespace QXmlWriteBatch {

bool begin(const QString &folder)
{
    const QString key = folderKey(folder);
    if (batches().count(key) != 0)
        return false;
    removeLeftOvers(key);
    batches().emplace(key, Batch());
    return true;
}

bool commit(const QString &folder)
{
    const auto it = batches().find(folderKey(folder));
    if (it == batches().end())
        return false;
    // Dropped at the end: whatever was not put in place goes with it.
    const Batch batch = std::move(it->second);
    batches().erase(it);
    if (batch.targets.isEmpty())
        return true;
    if (!syncFolder(folderKey(folder)))
        return false;
    bool ok = true;
    for (const QString &target : batch.targets) {
        if (!batch.files.at(target)->place())
            ok = false;
    }
    return ok;
}

void discard(const QString &folder)
{
    batches().erase(folderKey(folder));
}

bool isRunning(const QString &folder)
{
    return batches().count(folderKey(folder)) != 0;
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
    const bool isNew = kind == Target::New || batch->newTargets.contains(target);
    // Synced once for the whole batch at the commit. The mode stays the one these files always had.
    auto file = std::make_unique<ReplacingSave::File>(target, ReplacingSave::File::Permissions::OwnerOnly,
        DiskSync::Skip, isNew ? ReplacingSave::File::Placement::New : ReplacingSave::File::Placement::Replace);
    // A second write of a target waits beside the first until it is whole: the first then goes.
    if (!file->open(kBatchKind, ReplacingSave::File::LeftOvers::Keep) || !write(*file->device()) || !file->finish())
        return false;
    const auto previous = batch->files.find(target);
    if (previous == batch->files.end()) {
        batch->targets << target;
        if (isNew)
            batch->newTargets.insert(target);
        batch->files.emplace(target, std::move(file));
    } else {
        previous->second = std::move(file);
    }
    return true;
}

QString pendingFile(const QString &path)
{
    const Batch *batch = batchOf(path);
    if (!batch)
        return QString();
    const auto it = batch->files.find(targetKey(path));
    return it == batch->files.end() ? QString() : it->second->waitingPath();
}

} // namespace QXmlWriteBatch
