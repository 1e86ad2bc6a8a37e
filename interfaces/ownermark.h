#ifndef OWNERMARK_H
#define OWNERMARK_H

#include "pathguard.h"
#include "plainfile.h"
#include "replacingsave.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Working folders of every login of one user account share one temporary root. The login
// that auto-saves a folder records its name in a file of fixed name inside that folder, so
// another login's start and clean-up leave that crash copy alone. The name is only ever
// file contents, never part of a path.
namespace OwnerMark {

// Damaged: something that is no plain file stands in the mark's place (a link, a FIFO, a
// device, a folder), as a kill or a stray program may leave it. The program only ever writes a
// plain file there, so such a thing is nobody's mark: this login's folder with it is offered
// (and marked afresh), while clean-ups leave it, as they leave another login's.
enum class Owner { None, Same, Other, Damaged };

// Longer contents are no mark of ours.
constexpr qint64 kMaxBytes = 1024;

inline QString fileName()
{
    return QStringLiteral(".owner");
}

inline QString pathIn(const QString &folder)
{
    return folder + QLatin1Char('/') + fileName();
}

// Never read through a link and never waited on (a FIFO); a plain file that cannot be read as
// a mark of this login counts as another login's: keeping a folder too long costs little,
// deleting someone's only copy costs the work.
inline Owner ownerOf(const QString &folder, const QString &login)
{
    const QFileInfo info(pathIn(folder));
    if (!info.exists() && !info.isSymLink())
        return Owner::None;
    QByteArray contents;
    switch (PlainFile::read(info.filePath(), contents, kMaxBytes + 1)) {
    case PlainFile::Result::Ok:
        break;
    case PlainFile::Result::Missing:
        return Owner::None;
    case PlainFile::Result::Folder:
    case PlainFile::Result::NotPlain:
        return Owner::Damaged;
    default:
        return Owner::Other;
    }
    if (login.isEmpty() || contents.size() > kMaxBytes)
        return Owner::Other;
    return contents == login.toUtf8() ? Owner::Same : Owner::Other;
}

// Clean-ups leave such a folder: another login's, or one whose mark cannot tell.
inline bool isTakenByOther(const QString &folder, const QString &login)
{
    const Owner owner = ownerOf(folder, login);
    return owner == Owner::Other || owner == Owner::Damaged;
}

// Marks folder, a working folder below root, as login's; whole or not at all.
inline bool write(const QString &root, const QString &folder, const QString &login)
{
    if (login.isEmpty() || !QFileInfo(folder).isDir() || !PathGuard::isInside(root, folder))
        return false;
    const QString path = pathIn(folder);
    const QFileInfo info(path);
    // Whatever else stands in its place in this login's own folder (a link, a FIFO, a folder) is
    // replaced by the mark, never written through or waited on: left there, it would keep the
    // work from being offered after a crash.
    if (info.isDir() && !info.isSymLink() && !PathGuard::removeTreeInside(folder, path))
        return false;
    if (info.isFile() && !info.isSymLink() && ownerOf(folder, login) == Owner::Same)
        return true;
    return ReplacingSave::writeReplacing(path, login.toUtf8());
}

// Takes the mark (or a link, a FIFO or a device in its place) out of folder, a working folder
// below root.
inline void remove(const QString &root, const QString &folder)
{
    const QString path = pathIn(folder);
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && (!info.isDir() || info.isSymLink()) && PathGuard::isInside(root, folder))
        QFile::remove(path);
}

} // namespace OwnerMark

#endif // OWNERMARK_H
