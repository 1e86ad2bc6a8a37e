#ifndef PATHGUARD_H
#define PATHGUARD_H

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Checks for paths that come from outside (archive entries, names inside documents,
// datagrams) and deletes that never leave the folder they were meant for.
namespace PathGuard {

// A single path part: not empty, not "." or "..", no separators, no NUL.
inline bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\')
        && !name.contains(QChar(0));
}

// A name that isPlainName takes for a file called name: each character it refuses becomes "_".
// Files are stored under such a name, so that a package never holds a name it cannot give back.
inline QString plainNameFor(const QString &name)
{
    QString plain = name;
    plain.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    plain.replace(QChar(0), QLatin1Char('_'));
    if (plain.isEmpty() || plain == QLatin1String(".") || plain == QLatin1String(".."))
        plain = QStringLiteral("_");
    return plain;
}

// The canonical form of a path that may not exist yet: its deepest existing ancestor
// canonicalised, the rest appended after cleaning.
inline QString canonicalOf(const QString &path)
{
    QString rest;
    QString cur = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!cur.isEmpty()) {
        const QFileInfo fi(cur);
        if (fi.exists() || fi.isSymLink()) {
            const QString canon = fi.canonicalFilePath();
            if (canon.isEmpty())
                return QString();
            return rest.isEmpty() ? canon : QDir::cleanPath(canon + "/" + rest);
        }
        const int slash = cur.lastIndexOf('/');
        if (slash < 0)
            return QString();
        const QString part = cur.mid(slash + 1);
        rest = rest.isEmpty() ? part : part + "/" + rest;
        cur = slash == 0 ? QStringLiteral("/") : cur.left(slash);
        if (cur == "/" && !QFileInfo::exists(cur))
            return QString();
    }
    return QString();
}

// True when path (existing or not) resolves to folder itself or to something below it.
inline bool isInside(const QString &folder, const QString &path, bool allowSelf = false)
{
    const QString base = canonicalOf(folder);
    const QString target = canonicalOf(path);
    if (base.isEmpty() || target.isEmpty())
        return false;
    if (target == base)
        return allowSelf;
    const QString prefix = base.endsWith('/') ? base : base + "/";
    return target.startsWith(prefix);
}

// Deletes folder and everything in it, but only when it lies below root; symbolic links
// are removed themselves, never followed.
inline bool removeTreeInside(const QString &root, const QString &folder)
{
    const QFileInfo fi(folder);
    if (!fi.exists() && !fi.isSymLink())
        return true;
    if (fi.isSymLink())
        return isInside(root, fi.absolutePath(), true) && QFile::remove(fi.absoluteFilePath());
    if (!isInside(root, folder))
        return false;
    if (!fi.isDir())
        return QFile::remove(fi.absoluteFilePath());
    bool ok = true;
    QDir dir(fi.absoluteFilePath());
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isDir())
            ok = QFile::remove(entry.absoluteFilePath()) && ok;
        else
            ok = removeTreeInside(root, entry.absoluteFilePath()) && ok;
    }
    return dir.rmdir(fi.absoluteFilePath()) && ok;
}

} // namespace PathGuard

#endif // PATHGUARD_H
