#ifndef REPLACINGSAVE_H
#define REPLACINGSAVE_H

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// The rules every "save under a typed name" shares: the question is asked about the name that
// will really be written (after an extension was added), and a file at that name is replaced,
// never written through when it is a symbolic link the program did not make.
namespace ReplacingSave {

// Whether saving to path would replace something: a file, a folder, or a link, even one to nothing.
inline bool wouldReplace(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The question asked before an existing name is replaced.
inline QString replaceQuestion(const QString &path)
{
    return path.mid(path.lastIndexOf('/') + 1) + " already exists.\n" + "Do you want to replace it?";
}

// Writes bytes to a new file in path's folder and renames it over path: a link at path is replaced
// by the file, the file it pointed to stays as it was, and a failure leaves path untouched. The new
// file gets the permissions a newly made file gets.
inline bool writeReplacing(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    if (target.fileName().isEmpty() || target.isDir())
        return false;
    QTemporaryFile file(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    if (!file.open())
        return false;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool written = file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0
        && ::fchmod(file.handle(), 0666 & ~mask) == 0;
    file.close();
    if (!written)
        return false;
    // rename(2) replaces the directory entry itself, a link included, in one step.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

} // namespace ReplacingSave

#endif // REPLACINGSAVE_H
