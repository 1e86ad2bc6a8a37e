// The attachments a packaged save takes along from the working folder. A picture is copied by the
// page that shows it and stored under whatever name is free, the page keeping that name; a link
// names its attachment by its path alone, and the side panel lists files no link names, so every
// attachment is carried as a whole folder, sub-folders too, each file under its own path. What is
// carried is what the save's last check looks for: a listed attachment that cannot be carried (a
// link, a name no package can hold or that reads as no UTF-8, a copy that fails) is named, never
// left out in silence.

#include "fileidentity.h"
#include "pathguard.h"
#include "plainfile.h"
#include "qfolvaneument.h"
#include "samecontents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString AttachmentsFolder = QStringLiteral("attachments");
// The carry tells how far it has come every so many files: often enough for a bar that moves,
// seldom enough to cost nothing beside the copies.
constexpr int CarryProgressEvery = 64;

QString attachmentEntry(const QString &name)
{
    return AttachmentsFolder + '/' + name;
}

// A path below the attachments folder that a package can hold and its reader unpacks again: clean
// parts, none of them "." or "..", no backslash (the reader takes it for a separator), no NUL.
bool isCarriableName(const QString &name)
{
    if (name.isEmpty() || name.startsWith('/') || name.endsWith('/'))
        return false;
    const QStringList parts = name.split('/');
    return std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) { return PathGuard::isPlainName(part); });
}

// What lstat finds at path: nothing, a plain file, a folder, or anything else (a link, a FIFO, a
// device), which is never opened.
enum class Kind { None, File, Folder, Other };

Kind kindOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Kind::None;
    return S_ISREG(st.st_mode) ? Kind::File : S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

// The relative path's first part that is not a folder of its own (a link standing in for one):
// the path leads through it, and nothing behind it is read.
bool leadsThroughOther(const QString &base, const QString &relative)
{
    QString path = base;
    const QStringList parts = relative.split('/');
    for (int i = 0; i + 1 < parts.size(); ++i) {
        path += '/' + parts.at(i);
        const Kind kind = kindOf(path);
        if (kind == Kind::None)
            return false;
        if (kind != Kind::Folder)
            return true;
    }
    return false;
}

// The entries of the folder fd (taken over and closed), then those of its sub-folders, nothing
// followed through a link: visit gets the entry's path, its name below the walk's folder, what
// lstat finds there, and whether every part of the name reads as UTF-8. A name that does not has
// no path of its own in a QString (the one given is a stand-in, for naming it only): Qt's own
// listing passes over it, and a file under it would be left out without a word.
template<typename Visit>
void walkFolder(int fd, const QString &path, const QString &prefix, bool readable, Visit &visit)
{
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    // Every name first: visit may delete what it is given.
    QList<QByteArray> raws;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw != "." && raw != "..")
            raws.append(raw);
    }
    std::sort(raws.begin(), raws.end());
    for (const QByteArray &raw : std::as_const(raws)) {
        struct stat st;
        if (::fstatat(::dirfd(dir), raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString name = QFile::decodeName(raw);
        const bool entryReadable = readable && QFile::encodeName(name) == raw;
        visit(path + '/' + name, prefix + name, st.st_mode, entryReadable);
        if (!S_ISDIR(st.st_mode))
            continue;
        const int sub = ::openat(::dirfd(dir), raw.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0)
            walkFolder(sub, path + '/' + name, prefix + name + '/', entryReadable, visit);
    }
    ::closedir(dir);
}

// Every entry below the attachments folder, sub-folders too, as walkFolder gives them.
template<typename Visit> void walkAttachments(const QString &folder, Visit visit)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        walkFolder(fd, folder, QString(), true, visit);
}

// Copies a plain file's bytes into a new file through the replacing save: the source is opened
// without following a link and must be a plain file, nothing waits on a FIFO, and a failed or
// killed copy leaves no file under the name. Nothing is synced: the save folder is only where the
// archive is made, and the archive is synced whole before it takes the lesson file's place. errno
// tells why a copy failed.
bool copyPlainFile(const QString &from, const QString &to)
{
    int error = 0;
    const PlainFile::Result copied
        = PlainFile::copy(from, to, PlainFile::Links::Refused, QString(), DiskSync::Skip, &error);
    switch (copied) {
    case PlainFile::Result::Ok:
        return true;
    case PlainFile::Result::Missing:
        errno = ENOENT;
        break;
    case PlainFile::Result::Folder:
        errno = EISDIR;
        break;
    case PlainFile::Result::Failed:
    case PlainFile::Result::NotWritten:
        errno = error;
        break;
    default:
        errno = EINVAL;
    }
    return false;
}

} // namespace

QStringList QFolvaneument::carriableAttachments(const QSet<QString> &leftOut, QStringList &refused) const
{
    refused.clear();
    const QString folder = filePath(AttachmentsFolder);
    const QStringList &listed = m_manifest.getAttachmentsList();
    const QSet<QString> listedSet(listed.cbegin(), listed.cend());
    const Kind folderKind = kindOf(folder);
    // Walked without following a link: a file is carried when it is a plain file of the folder
    // itself, under a name the package can hold. A file of the folder under a name no package can
    // hold is named; a link or anything else is named when the lesson lists it, passed over with a
    // word when it does not (nothing of the lesson's own is lost).
    QStringList files;
    QSet<QString> carriable;
    QSet<QString> others;
    QSet<QString> refusedSet;
    const auto refuse = [&](const QString &entry) {
        if (leftOut.contains(entry) || refusedSet.contains(entry))
            return;
        refusedSet.insert(entry);
        refused.append(entry);
    };
    if (folderKind == Kind::Other) {
        qWarning("The attachments of %s are a link: not carried.", qPrintable(m_strDocPath));
    } else if (folderKind == Kind::Folder) {
        walkAttachments(folder, [&](const QString &, const QString &name, mode_t mode, bool readable) {
            if (S_ISDIR(mode))
                return;
            if (!S_ISREG(mode)) {
                others.insert(name);
                if (!listedSet.contains(attachmentEntry(name)))
                    qWarning(S_ISLNK(mode) ? "The attachment %s is a link: not carried."
                                           : "The attachment %s is no plain file: not carried.",
                        qPrintable(name));
            } else if (!readable || !isCarriableName(name)) {
                qWarning("The attachment %s has a name no package can hold: not carried.", qPrintable(name));
                refuse(attachmentEntry(name));
            } else {
                files.append(name);
                carriable.insert(name);
            }
        });
    }
    QStringList names;
    QSet<QString> named;
    for (const QString &entry : listed) {
        const QString name = entry.mid(AttachmentsFolder.size() + 1);
        if (!entry.startsWith(AttachmentsFolder + '/') || named.contains(name) || refusedSet.contains(entry))
            continue;
        if (carriable.contains(name)) {
            named.insert(name);
            names.append(name);
        } else if (folderKind == Kind::Other || others.contains(name)
            || (isCarriableName(name) && leadsThroughOther(folder, name))) {
            // The lesson lists it, and what stands there is not a file of its own.
            qWarning("The attachment %s is a link or no plain file: not carried.", qPrintable(entry));
            refuse(entry);
        } else {
            qWarning("The attachment %s is listed but not there: not carried.", qPrintable(entry));
        }
    }
    std::sort(files.begin(), files.end());
    for (const QString &name : std::as_const(files)) {
        if (!named.contains(name)) {
            named.insert(name);
            names.append(name);
        }
    }
    QStringList kept;
    kept.reserve(names.size());
    for (const QString &name : std::as_const(names))
        if (!leftOut.contains(attachmentEntry(name)))
            kept.append(name);
    return kept;
}

// Deletes what the attachments folder holds beyond the kept names (sub-folders too), and every
// folder left empty, the attachments folder itself among them: a fresh package has no resource
// folder without files.
bool QFolvaneument::dropOtherAttachments(const QStringList &kept)
{
    const QString folder = filePath(AttachmentsFolder);
    const QSet<QString> keep(kept.cbegin(), kept.cend());
    // The folders on the way to a kept file stay.
    QSet<QString> ways;
    for (const QString &name : kept)
        for (int slash = name.indexOf('/'); slash > 0; slash = name.indexOf('/', slash + 1))
            ways.insert(name.left(slash));
    bool ok = true;
    if (kindOf(folder) == Kind::Other) {
        ok = PathGuard::removeTreeInside(m_strDocPath, folder);
    } else if (kindOf(folder) == Kind::Folder) {
        QStringList folders;
        walkAttachments(folder, [&](const QString &path, const QString &name, mode_t mode, bool readable) {
            // A name of no UTF-8 was never carried here, and has no path to delete it by.
            if (!readable)
                return;
            const bool isFolder = S_ISDIR(mode);
            if (isFolder && ways.contains(name)) {
                folders.prepend(path);
                return;
            }
            if (!isFolder && keep.contains(name))
                return;
            if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
                return; // inside a folder deleted already
            m_carriedAttachments.remove(name);
            if (!PathGuard::removeTreeInside(m_strDocPath, path)) {
                qWarning("Cannot delete %s from %s.", qPrintable(path), qPrintable(m_strDocPath));
                ok = false;
            }
        });
        // Deepest first: a folder emptied here goes, one still holding files stays.
        std::sort(
            folders.begin(), folders.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &path : std::as_const(folders))
            QDir().rmdir(path);
    }
    if (kept.isEmpty())
        QDir().rmdir(folder);
    return ok;
}

// The copy holds the original's bytes when this returns true; one with other bytes is replaced.
bool QFolvaneument::copyAttachment(const QString &original, const QString &copy)
{
    if (kindOf(copy) == Kind::File && sameFileContents(original, copy))
        return true;
    if (kindOf(copy) != Kind::None && !PathGuard::removeTreeInside(m_strDocPath, copy))
        return false;
    // The folders on its way: below this package, made here if missing.
    const QString parent = QFileInfo(copy).path();
    if (kindOf(parent) != Kind::Folder && (!QDir().mkpath(parent) || !PathGuard::isInside(m_strDocPath, parent)))
        return false;
    errno = 0;
    return copyPlainFile(original, copy);
}

bool QFolvaneument::carryAttachmentsFrom(IFolvaneument *source)
{
    auto *from = dynamic_cast<QFolvaneument *>(source);
    m_carriedEntries.clear();
    if (!from || from == this || m_strDocPath.isEmpty() || !m_manifest.isOpen() || from->m_strDocPath.isEmpty())
        return false;
    QStringList refused;
    const QStringList names = from->carriableAttachments(m_leftOut, refused);
    bool ok = true;
    for (const QString &entry : std::as_const(refused)) {
        qWarning("Cannot carry the attachment %s into %s.", qPrintable(entry), qPrintable(m_strDocPath));
        m_notCarried.append(entry);
        m_carriedEntries.append(entry);
        ok = false;
    }
    // What the working folder no longer holds goes first: its name may come back with other bytes.
    if (!dropOtherAttachments(names))
        ok = false;
    const QString folder = filePath(AttachmentsFolder);
    if (!names.isEmpty() && (!QDir().mkpath(folder) || !PathGuard::isInside(m_strDocPath, folder))) {
        qWarning("Cannot make the attachments folder of %s.", qPrintable(m_strDocPath));
        return false;
    }
    // The walks above take a tenth of the carry; the copies the rest.
    tellSaveProgress(0.1);
    QStringList entries;
    entries.reserve(names.size());
    // An attachment as the lesson file holds it is taken from there by the archive, still
    // compressed: nothing is copied for it, and a copy an earlier save made goes.
    const bool lessonUnchanged = from->isOpenedPackageUnchanged();
    for (const QString &name : names) {
        if (entries.size() % CarryProgressEvery == 0)
            tellSaveProgress(0.1 + 0.9 * double(entries.size()) / double(names.size()));
        const QString original = from->filePath(attachmentEntry(name));
        const QString copy = filePath(attachmentEntry(name));
        entries.append(attachmentEntry(name));
        if (takesFromLesson(from, attachmentEntry(name), lessonUnchanged)) {
            m_carriedAttachments.remove(name);
            if (kindOf(copy) != Kind::None && !PathGuard::removeTreeInside(m_strDocPath, copy)) {
                qWarning("Cannot delete %s from %s.", qPrintable(copy), qPrintable(m_strDocPath));
                ok = false;
            }
            takeFromLesson(from, attachmentEntry(name));
            continue;
        }
        m_fromLesson.remove(attachmentEntry(name));
        const QByteArray originalId = fileIdentity(original);
        const auto carried = m_carriedAttachments.constFind(name);
        if (carried != m_carriedAttachments.constEnd() && carried->first == originalId
            && carried->second == fileIdentity(copy))
            continue;
        m_carriedAttachments.remove(name);
        if (!copyAttachment(original, copy)) {
            const int error = errno;
            if (error == ENOSPC || error == EDQUOT)
                m_bLackedRoom = true;
            // The copy is made in the working folder: its room, or a file of it that cannot be read.
            noteFault(error == ENOSPC || error == EDQUOT ? Fault::WorkingFolder : Fault::SourceFile, error);
            qWarning("Cannot carry the attachment %s into %s.", qPrintable(name), qPrintable(m_strDocPath));
            m_notCarried.append(attachmentEntry(name));
            ok = false;
            continue;
        }
        m_carriedAttachments.insert(name, {originalId, fileIdentity(copy)});
    }
    // An attachment the working folder no longer holds is not taken from the lesson file either.
    const QSet<QString> now(entries.cbegin(), entries.cend());
    for (auto it = m_fromLesson.begin(); it != m_fromLesson.end();) {
        if (it->startsWith(AttachmentsFolder + '/') && !now.contains(*it))
            it = m_fromLesson.erase(it);
        else
            ++it;
    }
    m_carriedEntries += entries;
    if (m_manifest.getAttachmentsList() != entries && !(m_manifest.setAttachmentsList(entries) && saveManifest()))
        ok = false;
    tellSaveProgress(1.0);
    return ok;
}
